#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/bitmap.hpp"
#include "engine/ui/sprite.hpp"

namespace engine {

// Every sprite of the game by name, packed into atlas pages, and the sprite sheets that
// rich-text labels index with <sprite=N>. A folder holds NAME.png pictures,
// NAME.sheet.json sheets ({"sprites": ["first", "second"]}, index order) and
// NAME.sprite.json settings of one sprite: {"border": [left, bottom, right, top]}, the edges a
// sliced image keeps unscaled in pixels of the picture, and "size", the pixel size the SVG is
// rasterised at (read by sprites.cmake; 128 when absent). A border that does not fit its
// picture is logged and dropped.
class SpriteLibrary {
 public:
  static SpriteLibrary& Instance();

  // Loads the authored sheets under the asset root and the pictures rasterised at build
  // time, once. Returns false (and logs) when nothing could be loaded.
  bool EnsureLoaded();
  // Loads the pictures and sheets of one folder and repacks the atlas. A bad file logs
  // one line and is skipped; sprites already loaded stay.
  int LoadFolder(const std::filesystem::path& folder);
  // Adds or replaces one sprite from RGBA pixels and repacks the atlas.
  void Add(std::string name, const Bitmap& rgba);
  void AddSheet(std::string name, std::vector<std::string> spriteNames);
  // Sets the slicing border of sprite `name`, now or when it is added.
  void SetBorder(std::string name, SpriteBorder border);

  const Sprite* Find(std::string_view name) const;
  // Sprite `index` of `sheet`; nullptr when the sheet or the index does not exist.
  const Sprite* FromSheet(std::string_view sheet, int index) const;
  size_t spriteCount() const { return _sprites.size(); }
  const std::vector<std::unique_ptr<Bitmap>>& pages() const { return _pages; }
  // Grows whenever sprites move in the atlas, so cached layouts know to refresh.
  uint32_t packVersion() const { return _packVersion; }

 private:
  void AddWithoutPacking(std::string name, const Bitmap& rgba);
  void Pack();
  bool LoadSettings(const std::filesystem::path& file, const std::string& spriteName);
  // Gives the sprite its authored border, when that fits its picture.
  void ApplyBorder(const std::string& name, Sprite& sprite);

  struct Source {
    Bitmap pixels;
    std::unique_ptr<Sprite> sprite;  // stable address handed to images
  };
  std::map<std::string, Source, std::less<>> _sprites;
  std::map<std::string, std::vector<std::string>, std::less<>> _sheets;
  std::map<std::string, SpriteBorder, std::less<>> _borders;
  std::vector<std::unique_ptr<Bitmap>> _pages;
  bool _loaded = false;
  uint32_t _packVersion = 0;
};

}  // namespace engine
