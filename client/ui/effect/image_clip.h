// Images cut by a mask sprite or with a rectangular hole, and greying of graphics.
#pragma once

#include "platform/ui/image.h"

namespace Brask {

// Puts the mask sprite's coordinates into uv1 of the quad's corners, for the clip shader or its grey form.
class ImageClipEffect : public Engine::MeshModifier {
 public:
  static constexpr const char* kClipShader = "UI/Custom/ImageClipEffect";
  static constexpr const char* kGrayShader = "UI/Custom/ImageClipEffectGray";

  bool enableGray() const { return _enableGray; }
  void SetEnableGray(bool gray);
  const Engine::Handle<Engine::Sprite>& maskSprite() const { return _maskSprite; }
  // None is ignored.
  void SetMaskSprite(Engine::Handle<Engine::Sprite> sprite);
  Engine::Material& maskMaterial();
  Ptr<Engine::Shader> grayShader();
  Ptr<Engine::Shader> clipShader();

  void ModifyMesh(Engine::UiGeometry& geometry) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Handle<Engine::Shader> _grayShader;
  Engine::Handle<Engine::Shader> _clipShader;
  bool _enableGray = false;
  Engine::Handle<Engine::Sprite> _maskSprite;
  Engine::Handle<Engine::Material> _maskMaterial;
};

// Draws its sprite with a hole where the clip rectangle lies.
class ImageInnerClip : public Engine::Image {
 public:
  const Engine::Rect& clipRect() const { return mClipRect; }
  // In the image's local units.
  void SetClipRect(const Engine::Rect& rect);

 protected:
  void BuildMesh(Engine::UiGeometry& geometry) override;

 private:
  Engine::Rect mClipRect{0, 0, 0, 0};
};

// Greys its graphic, and those below it, with one shared material, or through their clip effects.
class UIGray : public Engine::Component {
 public:
  static constexpr const char* kGrayShader = "UI/Custom/ImageGray";

  // Made on first use, and shared by every component for as long as the process lives.
  static Engine::Material& GrayMat();

  void SetGray(bool isGray);
  void SetChildrenGray(bool isGray);
  void ChangeGray() { SetGray(!mIsGray); }
  bool isGray() const { return mIsGray; }
  bool isChildrenGray() const { return mIsChildrenGray; }

  bool isStartGray = true;
  bool isStartChildreGray = true;

 protected:
  void OnStart() override;

 private:
  bool mIsGray = false;
  bool mIsChildrenGray = false;
};

}  // namespace Brask
