// Graphics that show a sprite or a texture.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace Brask::Engine {

class Image : public Graphic, public SizeSource {
 public:
  const Handle<Sprite>& sprite() const { return sprite_; }
  void SetSprite(Handle<Sprite> sprite);
  // Sprite pixels for each unit of the rectangle.
  float pixelsPerUnit() const;
  // Left, bottom, right and top of the rectangle less the sprite's padding.
  Vec4 DrawingEdges() const;
  virtual void SetNativeSize();

  Texture& mainTexture() const override;
  std::optional<float> PreferredSize(Axis axis) const override;
  bool IsHitValid(const Vec2& screenPoint, Ptr<const Camera> camera) const override;

  float minimumHitAlpha = 0;

 protected:
  void BuildMesh(UiGeometry& geometry) override;

 private:
  Handle<Sprite> sprite_;
};

class RawImage : public Graphic {
 public:
  const Handle<Texture>& texture() const { return texture_; }
  void SetTexture(Handle<Texture> texture);
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& rect);
  // One unit for each pixel shown.
  void SetNativeSize();

  Texture& mainTexture() const override { return texture_ ? *texture_ : Texture::White(); }

 protected:
  void BuildMesh(UiGeometry& geometry) override;

 private:
  Handle<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Brask::Engine
