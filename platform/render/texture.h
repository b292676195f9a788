// Textures and sprites. Pixel rows run from the bottom up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/shapes.h"
#include "platform/scene/object.h"

namespace Brask::Engine {

// Only stored, except that Rgb24 drops the alpha; pixels are always kept as 8-bit RGBA.
enum class TextureFormat { Rgba32, Rgb24, Rg32, HighDynamicRange };
enum class FilterMode { Point, Bilinear };

class Texture : public Object {
 public:
  // Raises an ArgumentError for a side outside 1 to 16384.
  Texture(int32_t width, int32_t height, TextureFormat format = TextureFormat::Rgba32, int32_t mipCount = 1);

  static Texture& White();

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  TextureFormat format() const { return format_; }
  int32_t mipCount() const { return mipCount_; }

  // Coordinates are limited to the texture.
  Color32 GetPixel(int32_t x, int32_t y) const;
  // The nearest pixel to a point of the unit square.
  Color32 Sample(const Vec2& uv) const;
  void SetPixel(int32_t x, int32_t y, Color32 color);
  void Fill(const Color& color);
  // Stretches the whole source over a rectangle of the unit square.
  void StretchCopy(const Texture& source, const Rect& area = {0, 0, 1, 1});
  // Copies the source's pixels from (x, y) on, as many as this texture holds.
  void ReadBack(const Texture& source, int32_t x, int32_t y);

  std::string EncodePng() const;
  std::string EncodeJpeg() const;

  FilterMode filterMode = FilterMode::Bilinear;

 private:
  Color32 InFormat(Color32 color) const;
  std::vector<Color32> RowsFromTheTop() const;

  int32_t width_;
  int32_t height_;
  TextureFormat format_;
  int32_t mipCount_;
  Color32 fill_;
  std::vector<Color32> pixels_;  // Empty while all are fill_, so that screen-sized targets cost nothing.
};

// A texture that cameras and commands draw into. A temporary one is made and destroyed like any other.
class RenderTexture final : public Texture {
 public:
  RenderTexture(int32_t width, int32_t height, int32_t depthBits = 0, TextureFormat format = TextureFormat::Rgba32)
      : Texture(width, height, format), depthBits(depthBits) {}

  int32_t depthBits;
};

// Records which texture was copied into each slice.
class TextureArray final : public Texture {
 public:
  TextureArray(int32_t width, int32_t height, int32_t sliceCount, TextureFormat format, int32_t mipCount)
      : Texture(width, height, format, mipCount), slices(sliceCount) {}

  std::vector<Handle<Texture>> slices;
};

// A rectangle of a texture, in pixels.
class Sprite final : public Object {
 public:
  explicit Sprite(Texture& texture);

  // Left, bottom, right and top of the rectangle without its padding, in the unit square.
  Vec4 outerUv() const;

  Handle<Texture> texture;
  Rect rect;
  Vec2 pivot{0.5f};
  Vec4 padding;  // Empty pixels at the left, bottom, right and top.
  float pixelsPerUnit = 100;
};

}  // namespace Brask::Engine
