/*
 * Loads or accepts RGBA8 pixels, keeps them in memory and copies them to GL when BindableId is
 * called. SetPixels only stores the image and marks it dirty, so it needs no context. BindableId
 * uploads again after a context change, which the kept pixels make possible, and leaves the
 * texture bound. LoadAsset shares one texture per asset path for as long as something holds it.
 */
#include "engine/render/texture.hpp"

#include <stb_image.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/asset_path.hpp"
#include "engine/core/gl.hpp"
#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb_image deliver RGBA whatever the file holds; `channels` receives the file's own
  // count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("[Texture] Cannot read \"" + path +
               "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  auto t = FromPixels(w, h, std::move(pixels));
  t->name = path;
  return t;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& assetPath) {
  // Weak entries do not keep a texture alive: a path whose texture has gone is loaded afresh and
  // its entry overwritten. Failed loads are not stored, so they are tried again.
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  if (!IsSafeAssetPath(assetPath)) {
    Log::Error("[Texture] Refused texture path \"" + assetPath + "\"");
    return nullptr;
  }
  if (auto it = cache.find(assetPath); it != cache.end())
    if (auto t = it->second.lock()) return t;
  std::filesystem::path file = AssetDatabase::Instance().root() / (assetPath + ".png");
#ifdef PLUXO_BUILT_ASSETS_DIR
  // Textures drawn at build time live in the build tree, beside the rasterised sprites.
  if (std::error_code ec; !std::filesystem::exists(file, ec)) {
    const std::filesystem::path built = std::filesystem::path(PLUXO_BUILT_ASSETS_DIR) / (assetPath + ".png");
    if (std::filesystem::exists(built, ec)) file = built;
  }
#endif
  auto t = Load(file.string());
  if (!t) return nullptr;
  t->name = assetPath;
  cache[assetPath] = t;
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  std::shared_ptr<Texture> t(new Texture());
  t->SetPixels(width, height, std::move(rgba));
  return t;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = [] {
    auto t = FromPixels(1, 1, {255, 255, 255, 255});
    t->name = "white";
    return t;
  }();
  return white;
}

Texture::~Texture() {
  if (_glId && _contextGeneration == GraphicsContext::generation() && GraphicsContext::available())
    glDeleteTextures(1, &_glId);
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  // Four bytes per pixel, row after row: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4 +
  // 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
  return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // Checked before anything changes, so the size and the pixels stay in agreement, which
  // GetPixel's indexing relies on.
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("[Texture] Pixel data of " + std::to_string(rgba.size()) + " bytes does not fit " +
               std::to_string(width) + "x" + std::to_string(height) + "; texture unchanged");
    return;
  }
  _width = width;
  _height = height;
  _pixels = std::move(rgba);
  _dirty = true;
}

unsigned Texture::BindableId() {
  // A name from an earlier context is dropped without a delete, and the dirty mark forces a full
  // upload under a new one.
  if (_contextGeneration != GraphicsContext::generation()) {
    _glId = 0;
    _contextGeneration = GraphicsContext::generation();
    _dirty = true;
  }
  if (!_glId) glGenTextures(1, &_glId);
  glBindTexture(GL_TEXTURE_2D, _glId);
  if (_dirty) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored top first; GL's t=0 is the bottom, so uv (0,0) maps to the bottom left.
    std::vector<uint8_t> flipped(_pixels.size());
    size_t row = static_cast<size_t>(_width) * 4;
    // Row y goes to height - 1 - y: with 3 rows, row 0 lands in row 2 and row 1 stays.
    for (int y = 0; y < _height; ++y)
      std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                  flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(_height - 1 - y)));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  }
  // Dirty counts here too, since a new GL name starts with GL's own sampling defaults, whose
  // minifying filter expects mipmaps that are not made.
  if (_dirty || filter != _appliedFilter || wrap != _appliedWrap) {
    GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    _appliedFilter = filter;
    _appliedWrap = wrap;
    _dirty = false;
  }
  return _glId;
}

}  // namespace engine
