#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Clamp, Repeat };

// An RGBA8 image kept in memory and uploaded to GL when first drawn (so textures can be
// made before, or without, a GL context). Shared by materials, sprites and UI images.
class Texture {
 public:
  // From a PNG (or other stb_image format) file. Null, with a log line, when unreadable.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // "Sprites/ball" -> <asset root>/Sprites/ball.png (or, when it is not there, the same path in the
  // build tree's generated assets), cached. Paths that leave the root are refused.
  static std::shared_ptr<Texture> LoadAsset(const std::string& assetPath);
  // From tightly packed RGBA8 pixels, rows from the top.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  // A 1x1 white texture, the default for untextured materials.
  static std::shared_ptr<Texture> White();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  const std::vector<uint8_t>& pixels() const { return _pixels; }
  Color32 GetPixel(int x, int y) const;  // x from the left, y from the top
  // Replaces the pixels; the GL copy is refreshed on next use.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  std::string name;
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;

  // GL texture name, uploading first if needed. Needs a current GL context.
  unsigned BindableId();

 private:
  Texture() = default;

  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
  unsigned _glId = 0;
  bool _dirty = true;
  // The context the GL name belongs to; a name from a closed context is never deleted.
  uint64_t _contextGeneration = 0;
  // Sampling applied to the GL copy, so later changes of `filter` and `wrap` take effect.
  TextureFilter _appliedFilter = TextureFilter::Linear;
  TextureWrap _appliedWrap = TextureWrap::Clamp;
};

}  // namespace engine
