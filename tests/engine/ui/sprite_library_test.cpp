/*
 * Checks SpriteLibrary, which packs pictures into atlas bitmaps and finds them by name, or by
 * sheet name and index. Some tests read pixels back through a sprite's atlas pointer and texture
 * rectangle, which covers lookup and packing together; others add generated pictures or load a
 * folder with broken files. All of them use the one shared instance, so a test that needs the
 * built sprites calls EnsureLoaded first instead of relying on test order.
 */
#include "engine/ui/sprite_library.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scene_fixture.hpp"

using namespace engine;

namespace {

TEST(SpriteLibrary, LoadsTheBuiltSpritesAndTheDefaultSheet) {
  SpriteLibrary& lib = SpriteLibrary::Instance();
  ASSERT_TRUE(lib.EnsureLoaded());
  const Sprite* gem = lib.FromSheet("Default", 0);
  const Sprite* video = lib.FromSheet("Default", 1);
  ASSERT_NE(gem, nullptr);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(gem->name, "gem");
  EXPECT_EQ(video->name, "video");
  EXPECT_EQ(gem->size, Vector2(128, 128));
  // The sheet has two entries, so 2 is the first index past its end. An index out of range, a
  // negative one and an unknown sheet all give null.
  EXPECT_EQ(lib.FromSheet("Default", 2), nullptr);
  EXPECT_EQ(lib.FromSheet("Default", -1), nullptr);
  EXPECT_EQ(lib.FromSheet("NoSheet", 0), nullptr);
  // Each picture keeps the size its source declares: bars are wide.
  ASSERT_NE(lib.Find("bar_bg"), nullptr);
  EXPECT_EQ(lib.Find("bar_bg")->size, Vector2(512, 64));

  // The atlas holds the gem's pixels where its texture coordinates say: the centre is a light,
  // opaque facet (the gem is white, so that a tint colours it).
  const Bitmap& page = *gem->atlas;
  // Texture coordinates are fractions of the page, so the rectangle's centre times the page size
  // gives a pixel column and row.
  auto cx = static_cast<size_t>((gem->uv.x + gem->uv.width * 0.5f) * static_cast<float>(page.width));
  auto cy = static_cast<size_t>((gem->uv.y + gem->uv.height * 0.5f) * static_cast<float>(page.height));
  // Pixels are stored row by row with four bytes each, so p[0] to p[2] are the colour channels and
  // p[3] is alpha.
  const uint8_t* p = &page.pixels[(cy * static_cast<size_t>(page.width) + cx) * 4];
  for (int channel = 0; channel < 3; ++channel) EXPECT_GT(p[channel], 200) << channel;
  EXPECT_EQ(p[3], 255);
}

// The screens' art, rasterised from its SVG sources at build time: each one is in the atlas, at
// the size its source declares and not blank.
TEST(SpriteLibrary, TheScreensArtIsInTheAtlas) {
  SpriteLibrary& lib = SpriteLibrary::Instance();
  ASSERT_TRUE(lib.EnsureLoaded());
  constexpr const char* Names[] = {
      "gem",    "video",    "gear",       "vibration_on", "vibration_off", "star_empty",   "star_full",
      "close",  "lock",     "arrow_left", "arrow_right",  "hand",          "stage_circle", "stage_circle_fill",
      "bar_bg", "bar_fill", "dot"};
  for (const char* name : Names) {
    SCOPED_TRACE(name);
    const Sprite* sprite = lib.Find(name);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->atlas, nullptr);
    EXPECT_GE(sprite->size.x, 64);
    EXPECT_GE(sprite->size.y, 32);
    const Bitmap& page = *sprite->atlas;
    // The corner comes from the texture rectangle and the extent from the sprite's size, so the
    // scan relies on the sprite being stored at one page pixel per unit of size.
    const auto x0 = static_cast<int>(sprite->uv.x * static_cast<float>(page.width));
    const auto y0 = static_cast<int>(sprite->uv.y * static_cast<float>(page.height));
    int opaque = 0;
    for (int y = y0; y < y0 + static_cast<int>(sprite->size.y); ++y)
      for (int x = x0; x < x0 + static_cast<int>(sprite->size.x); ++x)
        opaque +=
            page.pixels[(static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)) * 4 + 3] >
            128;
    // More than a twentieth of the area must have alpha above 128; for a 128 x 128 sprite that is
    // more than 819 of 16384 pixels.
    EXPECT_GT(opaque, static_cast<int>(sprite->size.x * sprite->size.y) / 20) << "drawn, not blank";
  }
}

TEST(SpriteLibrary, PackedSpritesDoNotOverlap) {
  SpriteLibrary& lib = SpriteLibrary::Instance();
  std::vector<const Sprite*> added;
  for (int i = 0; i < 40; ++i) {
    Bitmap b;
    // Widths grow from 30 to 147 while heights jump about between 20 and 69, so the packer meets
    // many mixed shapes.
    b.Resize(30 + i * 3, 20 + (i * 7) % 50, 4);
    lib.Add("pack_test_" + std::to_string(i), b);
  }
  // Lookups wait until all forty are added, so the rectangles compared are those that hold after
  // the last packing step.
  for (int i = 0; i < 40; ++i) added.push_back(lib.Find("pack_test_" + std::to_string(i)));
  for (size_t a = 0; a < added.size(); ++a)
    for (size_t b = a + 1; b < added.size(); ++b) {
      // Coordinates are relative to their own atlas, so rectangles on different pages cannot be
      // compared.
      if (added[a]->atlas != added[b]->atlas) continue;
      const Rect& ra = added[a]->uv;
      const Rect& rb = added[b]->uv;
      // The comparisons are strict: rectangles that merely share an edge do not overlap.
      bool overlap = ra.xMin() < rb.xMax() && rb.xMin() < ra.xMax() && ra.yMin() < rb.yMax() && rb.yMin() < ra.yMax();
      EXPECT_FALSE(overlap) << a << " and " << b;
    }
}

TEST(SpriteLibrary, BadFilesAreLoggedAndSkipped) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "pluxo_sprite_library_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "broken.png") << "not a png";
  std::ofstream(dir / "Odd.sheet.json") << "{\"sprites\": 3}";
  std::ofstream(dir / "Good.sheet.json") << "{\"sprites\": [\"gem_pink\"]}";
  testing_support::LogCapture log;
  SpriteLibrary& lib = SpriteLibrary::Instance();
  // Only Good.sheet.json counts; the broken picture and the sheet whose "sprites" is a number are
  // logged and left out.
  EXPECT_EQ(lib.LoadFolder(dir), 1);
  EXPECT_TRUE(log.Contains("broken.png"));
  EXPECT_TRUE(log.Contains("Odd.sheet.json"));
  EXPECT_EQ(lib.Find("broken"), nullptr);
  lib.EnsureLoaded();
  // A sheet lists names, so its entry must give the same sprite as a lookup by that name.
  EXPECT_EQ(lib.FromSheet("Good", 0), lib.Find("gem_pink"));
  EXPECT_EQ(lib.LoadFolder(dir / "missing"), 0);
  fs::remove_all(dir);
}

}  // namespace
