/*
 * Both graphics draw one quad and leave the timing of rebuilds to their base, giving it only their
 * own mesh and texture. Image fits its quad to the sprite less its padding, offers the sprite's
 * size to the layout and can refuse hits on pixels that are too transparent. RawImage fills its
 * rectangle with the part of a texture that uvRect_ selects.
 */
#include "platform/ui/image.h"

#include <glm/common.hpp>

namespace Brask::Engine {

void Image::SetSprite(Handle<Sprite> sprite) {
  sprite_ = std::move(sprite);
  SetAllDirty();
}

float Image::pixelsPerUnit() const {
  constexpr float kReferencePixelsPerUnit = 100;
  // A sprite with 200 pixels per unit gives 2, so 100 of its pixels take up 50 units.
  return sprite_ ? sprite_->pixelsPerUnit / kReferencePixelsPerUnit : 1;
}

Vec4 Image::DrawingEdges() const {
  const Rect rect = uiTransform().rect();
  if (!sprite_) return {rect.min(), rect.max()};
  const Vec2 pixels = glm::roundEven(sprite_->rect.size());
  const Vec4& padding = sprite_->padding;
  // Padding is in sprite pixels and is scaled along with the rectangle: 10 on the left and 20 on
  // the right of a 100 pixel sprite, in a rectangle from 0 to 200, leave 20 to 160.
  return {rect.min() + rect.size() * Vec2(padding.x, padding.y) / pixels,
          rect.min() + rect.size() * (pixels - Vec2(padding.z, padding.w)) / pixels};
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  // With equal anchors the parent's size drops out of rect(), so that sizeDelta alone is the size.
  uiTransform().anchorMax = uiTransform().anchorMin;
  uiTransform().sizeDelta = sprite_->rect.size() / pixelsPerUnit();
  SetAllDirty();
}

Texture& Image::mainTexture() const { return sprite_ && sprite_->texture ? *sprite_->texture : Texture::White(); }

std::optional<float> Image::PreferredSize(Axis axis) const {
  return sprite_ ? sprite_->rect.size()[axis] / pixelsPerUnit() : 0;
}

bool Image::IsHitValid(const Vec2& screenPoint, Ptr<const Camera> camera) const {
  // At the default threshold of 0 the texture is not sampled at all.
  if (minimumHitAlpha <= 0 || !sprite_) return true;
  const auto local = uiTransform().ScreenToLocal(screenPoint, camera);
  if (!local) return false;
  const Rect rect = uiTransform().rect();
  // The point's share of the rectangle is carried over to the sprite's part of the texture:
  // halfway across a sprite 40 wide that starts at pixel 100 is pixel 120.
  const Vec2 pixel = sprite_->rect.min() + (*local - rect.min()) / rect.size() * sprite_->rect.size();
  const Texture& texture = mainTexture();
  return ToColor(texture.Sample(pixel / Vec2(texture.width(), texture.height()))).a >= minimumHitAlpha;
}

void Image::BuildMesh(UiGeometry& geometry) {
  geometry.AddQuad(DrawingEdges(), ToColor32(color()), sprite_ ? sprite_->outerUv() : Vec4(0, 0, 1, 1));
}

void RawImage::SetTexture(Handle<Texture> texture) {
  texture_ = std::move(texture);
  SetAllDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
  if (std::exchange(uvRect_, rect) != rect) SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  if (!texture_) return;
  uiTransform().anchorMax = uiTransform().anchorMin;
  // Half the width of a 256 pixel texture gives 128 units.
  uiTransform().sizeDelta = glm::roundEven(Vec2(texture_->width(), texture_->height()) * uvRect_.size());
}

void RawImage::BuildMesh(UiGeometry& geometry) {
  const Rect rect = uiTransform().rect();
  geometry.AddQuad({rect.min(), rect.max()}, ToColor32(color()), {uvRect_.min(), uvRect_.max()});
}

}  // namespace Brask::Engine
