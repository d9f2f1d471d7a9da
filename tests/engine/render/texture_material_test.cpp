/*
 * Exercises textures and materials as plain data, with no window or drawing. Pixel buffers go
 * through PNG files and back, materials are built from JSON or by calls, and shared ones are
 * looked up in MaterialLibrary. Failures come in two styles: texture and library calls return null
 * or keep the old state and log a line, while bad material JSON throws. LogCapture therefore has
 * to exist before the failing call.
 */
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/image_io.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

TEST(TextureFiles, PngRoundTripKeepsPixelsWithRowsFromTheTop) {
  std::filesystem::create_directories("build/test_output");
  PixelBuffer image;
  image.width = 2;
  image.height = 2;
  image.pixels = {255, 0, 0,   255, 0,   255, 0,   255,  // top row: red, green
                  0,   0, 255, 255, 255, 255, 255, 128};
  const std::string path = "build/test_output/texture_round_trip.png";
  ASSERT_TRUE(WritePng(image, path));
  auto t = Texture::Load(path);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->GetPixel(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(t->GetPixel(1, 0), Color32(0, 255, 0, 255));
  // Four bytes per pixel in rows of two, so this one starts at byte (1 * 2 + 1) * 4 = 12.
  EXPECT_EQ(t->GetPixel(1, 1), Color32(255, 255, 255, 128));
  EXPECT_EQ(t->GetPixel(5, 5), Color32()) << "outside reads blank";
}

TEST(TextureFiles, UnreadableFilesGiveNullWithALogLine) {
  std::filesystem::create_directories("build/test_output");
  {
    // This file exists but holds no PNG data, so the failure must come from decoding it and not
    // from finding it.
    std::FILE* f = std::fopen("build/test_output/not_a.png", "wb");
    std::fputs("hello", f);
    std::fclose(f);
  }
  LogCapture log;
  EXPECT_EQ(Texture::Load("build/test_output/missing.png"), nullptr);
  EXPECT_EQ(Texture::Load("build/test_output/not_a.png"), nullptr);
  EXPECT_EQ(log.Count("[Texture] Cannot read"), 2u);
}

TEST(TextureFiles, AssetPathsThatLeaveTheRootAreRefused) {
  LogCapture log;
  for (const char* path : {"../secret", "/etc/passwd", "Sprites/../../x", "Sprites//x", "C:/x", "a\\b", ""}) {
    EXPECT_EQ(Texture::LoadAsset(path), nullptr) << path;
  }
  EXPECT_EQ(log.Count("Refused texture path"), 7u);
}

TEST(TexturePixels, WrongSizedPixelsAreRefusedAndTheOldOnesKept) {
  auto t = Texture::FromPixels(1, 1, {1, 2, 3, 4});
  LogCapture log;
  // 2 x 2 pixels need 16 bytes and only 3 are given. The size must stay along with the pixels, or
  // the two would no longer match.
  t->SetPixels(2, 2, {1, 2, 3});
  EXPECT_EQ(t->width(), 1);
  EXPECT_EQ(t->GetPixel(0, 0), Color32(1, 2, 3, 4));
  EXPECT_TRUE(log.Contains("texture unchanged"));
}

TEST(MaterialJson, ReadsEveryField) {
  auto m = Material::FromJson(
      "Glow", nlohmann::json::parse(
                  R"({"color": "#FF000080", "blend": "Additive", "unlit": true, "emission": [0.1, 0.2, 0.3]})"));
  EXPECT_EQ(m->name, "Glow");
  // The last two hex digits are the alpha: 0x80 is 128 of 255, about 0.502.
  EXPECT_NEAR(m->alpha(), 128 / 255.0f, 1e-3f);
  EXPECT_EQ(m->blend, BlendMode::Additive);
  EXPECT_TRUE(m->unlit);
  EXPECT_FLOAT_EQ(m->emission.g, 0.2f);
  EXPECT_TRUE(m->isTransparent());
}

TEST(MaterialJson, BadBlendIsAnError) {
  EXPECT_THROW(Material::FromJson("X", nlohmann::json::parse(R"({"blend": "Glass"})")), nlohmann::json::exception);
  EXPECT_THROW(Material::FromJson("X", nlohmann::json::parse("[1]")), nlohmann::json::exception);
}

TEST(MaterialCutout, ReadFromJsonAndBadOnesRefused) {
  auto m = Material::FromJson(
      "Track", nlohmann::json::parse(R"({"cutout": {"centre": [1, 0, 2.5], "radius": 0.3, "rim": 0.05}})"));
  ASSERT_TRUE(m->hasCutout());
  EXPECT_EQ(m->cutout().centre, (Vector3{1, 0, 2.5f}));
  EXPECT_FLOAT_EQ(m->cutout().radius, 0.3f);
  EXPECT_FLOAT_EQ(m->cutout().rim, 0.05f);
  EXPECT_FALSE(Material::FromJson("Plain", nlohmann::json::object())->hasCutout());
  // Refused in turn: zero radius, negative radius, negative rim, no centre, a centre with two
  // components. JSON is stricter here than SetCutout, which turns a negative rim into 0.
  for (const char* bad :
       {R"({"cutout": {"centre": [0, 0, 0], "radius": 0}})", R"({"cutout": {"centre": [0, 0, 0], "radius": -1}})",
        R"({"cutout": {"centre": [0, 0, 0], "radius": 1, "rim": -0.1}})", R"({"cutout": {"radius": 1}})",
        R"({"cutout": {"centre": [0, 0], "radius": 1}})"})
    EXPECT_THROW(Material::FromJson("X", nlohmann::json::parse(bad)), nlohmann::json::exception) << bad;
}

TEST(MaterialCutout, ValuesThatMakeNoOpeningLeaveNone) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector3 centre;
    float radius, rim;
    bool open;
    float keptRim;
  };
  // A bad rim costs only the rim, which becomes 0 while the opening stays. A radius that is zero,
  // negative or not finite, or a centre with such a non-finite part, leaves no opening. NaN has
  // its own rows because a plain "radius <= 0" is false for it.
  for (Case c :
       {Case{{0, 0, 0}, 0.5f, 0.1f, true, 0.1f}, Case{{0, 0, 0}, 0.5f, -1, true, 0},
        Case{{0, 0, 0}, 0.5f, nan, true, 0}, Case{{0, 0, 0}, 0, 0.1f, false, 0}, Case{{0, 0, 0}, -0.5f, 0, false, 0},
        Case{{0, 0, 0}, nan, 0, false, 0}, Case{{0, 0, 0}, inf, 0, false, 0}, Case{{nan, 0, 0}, 0.5f, 0, false, 0},
        Case{{0, inf, 0}, 0.5f, 0, false, 0}}) {
    auto m = Material::Create("Track");
    m->SetCutout({1, 1, 1}, 1);  // an earlier opening is replaced either way
    m->SetCutout(c.centre, c.radius, c.rim);
    EXPECT_EQ(m->hasCutout(), c.open) << c.radius;
    EXPECT_FLOAT_EQ(m->cutout().rim, c.keptRim) << c.radius;
  }
}

TEST(MaterialSharing, CloneIsSeparateAndFadedOpaqueMaterialIsDrawnTransparent) {
  auto m = Material::Create("Piece", Color::red());
  auto c = m->Clone("Piece (copy)");
  c->color = Color::blue();
  EXPECT_EQ(m->color, Color::red());
  EXPECT_FALSE(m->isTransparent());
  // Only the alpha changes here, not the blend mode, and that alone makes the material
  // transparent.
  m->SetAlpha(0.5f);
  EXPECT_TRUE(m->isTransparent());
}

TEST(MaterialLibraryTest, RegisteredMaterialsAreSharedAndMissingOnesReportedOnce) {
  MaterialLibrary& library = MaterialLibrary::Instance();
  // The library is one instance shared by the whole test program, so it is emptied before and
  // after to keep materials from leaking between tests.
  library.Clear();
  auto m = Material::Create("LibraryRed", Color::red());
  library.Register(m);
  EXPECT_EQ(library.Get("LibraryRed"), m);
  LogCapture log;
  EXPECT_EQ(library.Get("NoSuchLibraryMaterial"), nullptr);
  EXPECT_EQ(library.Get("NoSuchLibraryMaterial"), nullptr);
  // Two misses but one line: a lookup repeated with the same missing name must not flood the log.
  EXPECT_EQ(log.Count("[Material] No material"), 1u);
  library.Clear();
}
