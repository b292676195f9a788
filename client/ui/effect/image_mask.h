// Images that build their own meshes: one cut by a mask sprite, one drawn twice, mirrored.
#pragma once

#include "platform/ui/image.h"

namespace Brask {

// Cuts the image's quad into a frame and an inner quad where the mask lies. The inner quad carries the mask sprite's
// coordinates in uv1, so that the mask shader shows the image through the sprite, or the opposite when reversed.
class ImageMaskEffect : public Engine::MeshModifier {
 public:
  static constexpr const char* kShader = "UI/Custom/ImageMaskEffect";

  const Engine::Handle<Engine::Sprite>& maskSprite() const { return _maskSprite; }
  // None is ignored.
  void SetMaskSprite(Engine::Handle<Engine::Sprite> sprite);
  // From the image's bottom-left corner to the mask's pivot, in the image's local units.
  const Engine::Vec2& maskPos() const { return _maskPos; }
  void SetMaskPos(const Engine::Vec2& position);
  const Engine::Vec2& maskSize() const { return _maskSize; }
  void SetMaskSize(const Engine::Vec2& size);
  // A fraction of the mask's size.
  const Engine::Vec2& maskPivot() const { return _maskPivot; }
  void SetMaskPivot(const Engine::Vec2& pivot);
  bool reverse() const { return _reverse; }
  void SetReverse(bool reverse);
  // Made on first use.
  Engine::Material& maskMaterial();
  Ptr<Engine::Shader> maskShader();

  // The size of the mask sprite in pixels.
  void SetMaskNativeSize();
  void ModifyMesh(Engine::UiGeometry& geometry) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MarkGraphic() const;

  Engine::Handle<Engine::Sprite> _maskSprite;
  Engine::Vec2 _maskPos{0, 0};
  Engine::Vec2 _maskSize{0, 0};
  Engine::Vec2 _maskPivot{0.5f, 0.5f};
  bool _reverse = false;
  Engine::Handle<Engine::Material> _maskMaterial;
  Engine::Handle<Engine::Shader> _maskShader;
};

enum class MirrorType : int32_t { LeftToRight = 0, RightToLeft = 1, UpToDown = 2, DownToUp = 3 };

// Draws its sprite into one half of its rectangle and the sprite mirrored into the other half.
class ImageMirror : public Engine::Image {
 public:
  MirrorType mirrorType() const { return m_mirrorType; }
  void SetMirrorType(MirrorType type);

  std::optional<float> PreferredSize(Engine::Axis axis) const override;
  void SetNativeSize() override;

 protected:
  void BuildMesh(Engine::UiGeometry& geometry) override;

 private:
  bool MirroredAlong(Engine::Axis axis) const;
  void GenerateMirroSprite(Engine::UiGeometry& geometry) const;

  MirrorType m_mirrorType = MirrorType::LeftToRight;
};

}  // namespace Brask
