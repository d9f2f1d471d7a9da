// Every sprite and font the game's templates name exists: a misspelt name would draw a
// placeholder or fall back to another font with nothing but a log line to show for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/font.hpp"
#include "engine/ui/sprite_library.hpp"

namespace {

// Gathers the sprite and font names from the JSON files under assets and looks each one up in the
// sprite library or among the fonts. A set entry carries its file in brackets, so a failure shows
// where the name is used; the suffix is cut off again before the lookup.
struct Named {
  std::set<std::string> sprites, fonts;
};

// Walks the document depth first, so the two keys are found at any nesting. A non-string value
// under them is not recorded but is still searched.
void Collect(const nlohmann::json& j, const std::string& file, Named& out) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (value.is_string() && key == "sprite") out.sprites.insert(value.get<std::string>() + " (" + file + ")");
      if (value.is_string() && key == "font") out.fonts.insert(value.get<std::string>() + " (" + file + ")");
      Collect(value, file, out);
    }
  } else if (j.is_array()) {
    for (const auto& value : j) Collect(value, file, out);
  }
}

// Turns "star (assets/a.json)" back into "star".
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find(" (")); }

TEST(ScreenArt, EverySpriteAndFontTheTemplatesNameExists) {
  namespace fs = std::filesystem;
  Named named;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PLUXO_SOURCE_DIR) / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions off, bad JSON comes back as a discarded value, so the assertion can name the
    // file.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << entry.path();
    Collect(j, fs::relative(entry.path(), PLUXO_SOURCE_DIR).string(), named);
  }
  // Without this, an empty set would let the sprite loop below pass with nothing checked.
  ASSERT_FALSE(named.sprites.empty()) << "the screens name their sprites";
  engine::SpriteLibrary& library = engine::SpriteLibrary::Instance();
  ASSERT_TRUE(library.EnsureLoaded());
  for (const std::string& sprite : named.sprites) EXPECT_NE(library.Find(NameOf(sprite)), nullptr) << sprite;
  for (const std::string& font : named.fonts) EXPECT_NE(engine::Font::Get(NameOf(font)), nullptr) << font;
}

}  // namespace
