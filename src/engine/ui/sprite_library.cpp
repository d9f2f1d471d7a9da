/*
 * Collects PNG pictures and RGBA bitmaps under names, packs them into square atlas pages and looks
 * them up by name or by sheet index. Loading a folder first records its pictures, sheets and
 * borders, then packs once, while adding a single picture repacks the whole atlas. The library
 * keeps a copy of each picture's pixels, because packing redraws the pages from those copies.
 * Sprites and pages live on the heap and are reused, so a pointer from a lookup outlives a repack,
 * but the sprite's texture coordinates may change; the pack version tells callers when to read
 * them again.
 */
#include "engine/ui/sprite_library.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr int PageSize = 1024;
// Kept between neighbours and along the page edges, so the largest side a picture may have is 1024
// - 2 * 2 = 1020 pixels.
constexpr int Padding = 2;

// Asks stb_image for 4 channels whatever the file holds, so the result meets the RGBA check in
// AddWithoutPacking. The decoded buffer belongs to stb_image and is freed once copied.
std::optional<Bitmap> LoadPng(const std::filesystem::path& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  if (!data) return std::nullopt;
  Bitmap b;
  b.Resize(w, h, 4);
  std::copy(data, data + b.pixels.size(), b.pixels.begin());
  stbi_image_free(data);
  return b;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Instance() {
  static SpriteLibrary library;
  return library;
}

bool SpriteLibrary::EnsureLoaded() {
  if (_loaded) return !_sprites.empty();
  // Set before loading, so a load that finds nothing is not tried again on later calls.
  _loaded = true;
  // The asset root goes first: a picture of the same name in the folder loaded after it replaces
  // this one.
  int count = LoadFolder(AssetDatabase::Instance().root() / "sprites");
#ifdef PLUXO_BUILT_SPRITES_DIR
  count += LoadFolder(PLUXO_BUILT_SPRITES_DIR);
#endif
  if (count == 0) Log::Error("[Sprite] No sprites found; images draw as plain rectangles");
  return count > 0;
}

int SpriteLibrary::LoadFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Warning("[Sprite] No sprite folder at " + folder.string());
    return 0;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no specified order; sorting keeps the load and its log lines in a
  // repeatable one.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& path : files) {
    std::string file = path.filename().string();
    constexpr std::string_view SheetSuffix = ".sheet.json";
    constexpr std::string_view SettingsSuffix = ".sprite.json";
    // "hero.sprite.json" sets up the sprite "hero". The strict size check passes over a file named
    // only ".sprite.json", which would leave no name.
    if (file.size() > SettingsSuffix.size() && file.ends_with(SettingsSuffix)) {
      if (LoadSettings(path, file.substr(0, file.size() - SettingsSuffix.size()))) ++loaded;
    } else if (file.size() > SheetSuffix.size() && file.ends_with(SheetSuffix)) {
      std::ifstream in(path);
      // With exceptions turned off, malformed JSON comes back as a discarded value that the next
      // check catches.
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Error("[Sprite] Sheet " + path.string() + " is not {\"sprites\": [names]}");
        continue;
      }
      std::vector<std::string> names;
      // An entry that is not text still takes a place, so the later ones keep their index: in
      // ["a", 5, "c"], "c" stays at 2.
      for (const auto& n : j["sprites"]) names.push_back(n.is_string() ? n.get<std::string>() : std::string());
      AddSheet(file.substr(0, file.size() - SheetSuffix.size()), std::move(names));
      ++loaded;
    } else if (path.extension() == ".png") {
      auto pixels = LoadPng(path);
      if (!pixels) {
        Log::Error("[Sprite] Cannot read " + path.string() + ": " + stbi_failure_reason());
        continue;
      }
      AddWithoutPacking(path.stem().string(), *pixels);
      ++loaded;
    }
  }
  // Once for the whole folder, since each pack redraws the pages in use.
  Pack();
  return loaded;
}

bool SpriteLibrary::LoadSettings(const std::filesystem::path& file, const std::string& spriteName) {
  std::ifstream in(file);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("[Sprite] Settings " + file.string() + " are not a JSON object");
    return false;
  }
  auto border = j.find("border");
  // A file without a border is valid and counts as loaded.
  if (border == j.end()) return true;
  if (!border->is_array() || border->size() != 4 ||
      !std::all_of(border->begin(), border->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
    Log::Error("[Sprite] Settings " + file.string() + ": \"border\" is not [left, bottom, right, top]");
    return false;
  }
  SetBorder(spriteName, {(*border)[0].get<float>(), (*border)[1].get<float>(), (*border)[2].get<float>(),
                         (*border)[3].get<float>()});
  return true;
}

// The border is stored even when no such sprite exists yet; AddWithoutPacking applies it when the
// picture arrives, so settings and pictures may load in either order.
void SpriteLibrary::SetBorder(std::string name, SpriteBorder border) {
  auto it = _borders.insert_or_assign(std::move(name), border).first;
  if (auto sprite = _sprites.find(it->first); sprite != _sprites.end()) ApplyBorder(it->first, *sprite->second.sprite);
}

void SpriteLibrary::ApplyBorder(const std::string& name, Sprite& sprite) {
  // Cleared first, so a missing or rejected border leaves the sprite unsliced. On a picture 64
  // wide, left 40 and right 30 add up to 70 and are rejected; 34 and 30 just fit.
  sprite.border = {};
  auto it = _borders.find(name);
  if (it == _borders.end()) return;
  const SpriteBorder& b = it->second;
  if (b.left < 0 || b.bottom < 0 || b.right < 0 || b.top < 0 || b.left + b.right > sprite.size.x ||
      b.bottom + b.top > sprite.size.y) {
    Log::Error("[Sprite] The border of " + name + " does not fit its " +
               std::to_string(static_cast<int>(sprite.size.x)) + "x" + std::to_string(static_cast<int>(sprite.size.y)) +
               " picture; it draws unsliced");
    return;
  }
  sprite.border = b;
}

void SpriteLibrary::Add(std::string name, const Bitmap& rgba) {
  AddWithoutPacking(std::move(name), rgba);
  Pack();
}

void SpriteLibrary::AddWithoutPacking(std::string name, const Bitmap& rgba) {
  if (rgba.channels != 4 || rgba.width <= 0 || rgba.height <= 0 || rgba.width > PageSize - 2 * Padding ||
      rgba.height > PageSize - 2 * Padding) {
    Log::Error("[Sprite] " + name + " must be RGBA and fit an atlas page");
    return;
  }
  // A known name keeps its Sprite object and only gets new pixels and size, so pointers already
  // handed out show the new picture. Its atlas place is out of date until Pack runs.
  auto it = _sprites.find(name);
  if (it == _sprites.end()) {
    Source s;
    s.sprite = std::make_unique<Sprite>();
    s.sprite->name = name;
    it = _sprites.emplace(name, std::move(s)).first;
  }
  it->second.pixels = rgba;
  it->second.sprite->size = {static_cast<float>(rgba.width), static_cast<float>(rgba.height)};
  ApplyBorder(it->first, *it->second.sprite);
}

void SpriteLibrary::AddSheet(std::string name, std::vector<std::string> spriteNames) {
  _sheets[std::move(name)] = std::move(spriteNames);
}

// Shelf packing, tallest first; a sprite that does not fit the page opens a new page.
void SpriteLibrary::Pack() {
  ++_packVersion;
  std::vector<Source*> order;
  for (auto& [name, s] : _sprites) order.push_back(&s);
  // The map yields names in order and the sort is stable, so equal heights stay in name order and
  // the same pictures pack the same way.
  std::stable_sort(order.begin(), order.end(),
                   [](const Source* a, const Source* b) { return a->pixels.height > b->pixels.height; });
  // Pages are reused in place so that sprites keep valid atlas pointers.
  size_t page = 0;
  auto nextPage = [&]() -> Bitmap& {
    if (page >= _pages.size()) _pages.push_back(std::make_unique<Bitmap>());
    Bitmap& b = *_pages[page++];
    b.Resize(PageSize, PageSize, 4);
    return b;
  };
  if (order.empty()) return;
  Bitmap* target = &nextPage();
  int x = Padding, y = Padding, shelf = 0;
  for (Source* s : order) {
    const Bitmap& p = s->pixels;
    // With pictures 500 wide, the first lies at x = 2 and the second at 504; the third would start
    // at 1006 and overrun 1024, so it begins a new shelf.
    if (x + p.width + Padding > PageSize) {
      x = Padding;
      y += shelf + Padding;
      shelf = 0;
    }
    // Tested after the shelf break, which may have moved y. A fresh page takes any accepted
    // picture, as 2 + 1020 + 2 = 1024.
    if (y + p.height + Padding > PageSize) {
      target = &nextPage();
      x = y = Padding;
      shelf = 0;
    }
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(p.width) * 4;
    for (int row = 0; row < p.height; ++row)
      std::copy_n(p.pixels.begin() + row * rowBytes, rowBytes,
                  target->pixels.begin() + (static_cast<ptrdiff_t>(y + row) * PageSize + x) * 4);
    s->sprite->atlas = target;
    s->sprite->uv = {static_cast<float>(x) / PageSize, static_cast<float>(y) / PageSize,
                     static_cast<float>(p.width) / PageSize, static_cast<float>(p.height) / PageSize};
    x += p.width + Padding;
    shelf = std::max(shelf, p.height);
  }
}

// Entries are never erased, so the pointer stays valid as long as the library.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
  auto it = _sprites.find(name);
  return it == _sprites.end() ? nullptr : it->second.sprite.get();
}

// Names are resolved at each call, so a sheet may be added before its pictures; a listed name
// without a sprite also gives nullptr.
const Sprite* SpriteLibrary::FromSheet(std::string_view sheet, int index) const {
  auto it = _sheets.find(sheet);
  if (it == _sheets.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
  return Find(it->second[static_cast<size_t>(index)]);
}

}  // namespace engine
