/*
 * Keeps pixels in memory and fills, samples, copies and encodes them. A texture of one colour
 * needs only fill_; the first differing SetPixel allocates the whole pixel vector, and Fill
 * empties it again. Reads therefore have to allow for an empty vector. Writes pass through
 * InFormat, so the format's alpha rule holds for every stored pixel.
 */
#include "platform/render/texture.h"

#include <stb_image_write.h>

#include <algorithm>

#include "core/base/arith.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {
namespace {

constexpr int32_t kMaxSide = 16384;
constexpr int kChannels = 4;
constexpr int kJpegQuality = 75;

void AppendBytes(void* text, void* bytes, int size) {
  // The encoder may deliver a file in several pieces, so each is appended to the string that was
  // passed as its context.
  static_cast<std::string*>(text)->append(static_cast<const char*>(bytes), size);
}

}  // namespace

// InFormat reads format_, which is already set because it is declared before fill_. An Rgb24
// texture thus starts with an alpha of 255.
Texture::Texture(int32_t width, int32_t height, TextureFormat format, int32_t mipCount)
    : width_(width), height_(height), format_(format), mipCount_(mipCount), fill_(InFormat({})) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw ArgumentError(Format("A texture cannot be {0} by {1} pixels", width, height));
  }
}

Texture& Texture::White() {
  struct WhiteTexture : Handle<Texture> {};
  Handle<Texture>& white = State<WhiteTexture>();
  if (!white) {
    white = Create<Texture>(1, 1);
    white->Fill(kWhite);
  }
  return *white;
}

Color32 Texture::GetPixel(int32_t x, int32_t y) const {
  if (pixels_.empty()) return fill_;
  return pixels_[std::clamp(y, 0, height_ - 1) * width_ + std::clamp(x, 0, width_ - 1)];
}

Color32 Texture::Sample(const Vec2& uv) const {
  // A uv.x of 1 gives x = width, which GetPixel limits to the last column.
  return GetPixel(SaturateCast<int32_t>(uv.x * width_), SaturateCast<int32_t>(uv.y * height_));
}

void Texture::SetPixel(int32_t x, int32_t y, Color32 color) {
  color = InFormat(color);
  // Writing the colour that is already there must not allocate the pixels. For Rgb24, colours that
  // differ only in alpha are equal by now.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || color == GetPixel(x, y)) return;
  pixels_.resize(width_ * height_, fill_);
  pixels_[y * width_ + x] = color;
}

void Texture::Fill(const Color& color) {
  fill_ = InFormat(ToColor32(color));
  pixels_ = {};
}

void Texture::StretchCopy(const Texture& source, const Rect& area) {
  if (source.pixels_.empty() && area == Rect{0, 0, 1, 1}) return Fill(ToColor(source.fill_));
  const Vec2 size(width_, height_);
  const Vec2 from = area.min() * size;
  const Vec2 to = area.max() * size;
  for (int32_t y = std::max(RoundToInt(from.y), 0); y < std::min(RoundToInt(to.y), height_); ++y) {
    for (int32_t x = std::max(RoundToInt(from.x), 0); x < std::min(RoundToInt(to.x), width_); ++x) {
      // The 0.5 samples at pixel centres. The corner is left unclipped, so a part outside the
      // target is cut off and not squeezed: with an area from -0.5 to 0.5 on a width of 100, x = 0
      // reads 50.5 / 100 = 0.505, the source's middle. An empty area runs no loop, so nothing is
      // divided by zero.
      SetPixel(x, y, source.Sample((Vec2(x, y) + 0.5f - from) / (to - from)));
    }
  }
}

void Texture::ReadBack(const Texture& source, int32_t left, int32_t bottom) {
  if (source.pixels_.empty()) return StretchCopy(source);
  for (int32_t y = 0; y < height_; ++y) {
    // Past the source's edge, GetPixel repeats the edge pixels.
    for (int32_t x = 0; x < width_; ++x) SetPixel(x, y, source.GetPixel(left + x, bottom + y));
  }
}

std::string Texture::EncodePng() const {
  std::string file;
  if (!stbi_write_png_to_func(AppendBytes, &file, width_, height_, kChannels, RowsFromTheTop().data(), 0)) {
    throw Error("The texture could not be encoded as PNG");
  }
  return file;
}

std::string Texture::EncodeJpeg() const {
  std::string file;
  if (!stbi_write_jpg_to_func(AppendBytes, &file, width_, height_, kChannels, RowsFromTheTop().data(), kJpegQuality)) {
    throw Error("The texture could not be encoded as JPEG");
  }
  return file;
}

Color32 Texture::InFormat(Color32 color) const {
  if (format_ == TextureFormat::Rgb24) color.a = 255;
  return color;
}

std::vector<Color32> Texture::RowsFromTheTop() const {
  std::vector<Color32> rows(width_ * height_, fill_);
  for (int32_t y = 0; y < height_ && !pixels_.empty(); ++y) {
    // Stored row 0 is the bottom one, so at a height of 3 it lands in output row 2. A texture of
    // one colour skips the loop, since the rows already hold fill_.
    std::copy_n(pixels_.begin() + y * width_, width_, rows.end() - (y + 1) * width_);
  }
  return rows;
}

Sprite::Sprite(Texture& texture)
    : texture(texture), rect{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())} {}

Vec4 Sprite::outerUv() const {
  if (!texture) return {};
  const Vec2 size(texture->width(), texture->height());
  // A rectangle from 0 to 50 in a texture 100 wide, with 5 pixels of padding at each side, gives
  // 0.05 and 0.45.
  return {(rect.min() + Vec2(padding.x, padding.y)) / size, (rect.max() - Vec2(padding.z, padding.w)) / size};
}

}  // namespace Brask::Engine
