// Small components that the layouts put on buttons, images and effect objects.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/math/random_source.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"

namespace Brask {

// Switches a button and greys its graphics while it is off. A switch before the start is applied at the start.
class ButtonControl : public Engine::Component {
 public:
  void SetEnabled(bool enabled);

  Engine::Handle<Engine::Material> grayMat;
  Engine::Handle<Engine::Button> m_btn;
  std::vector<Engine::Handle<Engine::Graphic>> m_graphics;
  bool isEnabled = true;
  bool isStart = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
};

// Drops clicks that follow the last accepted one within `guardDelta` real seconds.
class ButtonGuarder : public Engine::Component {
 public:
  void Guard();

  float guardDelta = 0.3f;
  Engine::Handle<Engine::Button> _button;
  Engine::Event<> _originalEvent;
  float _lastInvokeTime = 0;

 protected:
  void OnStart() override;
};

// Fires for a press outside its rectangle, or for a press and a release both outside.
class OuterClicker : public Engine::Component {
 public:
  bool CkeckClickOut() const;

  bool isClickDown = false;
  Engine::Event<> onClick;
  Engine::Handle<Engine::Canvas> mCanvas;
  Engine::Handle<Engine::UiTransform> mRectTrans;
  bool isClickOut = false;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

// Moves a marker to where the screen is touched and restarts its effects.
class TouchEffect : public Engine::Component {
 public:
  Engine::Handle<Engine::UiTransform> tsfEffectTouch;
  Engine::Handle<Engine::Camera> uiCamera;
  Engine::Vec2 pos;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

// Asks the scripts to play a sound for the pointer events chosen.
class SoundTrigger : public Engine::Component, public Engine::PointerHandler {
 public:
  bool Handles(Engine::PointerEventKind kind) const override;
  void OnPointerEvent(Engine::PointerEventKind kind, const Engine::PointerData& data) override;

  std::string eventName = "PlaySound";
  std::string soundFile = "UI/Click";
  bool pointerUp = false;
  bool pointerDown = false;
  bool pointerClick = true;
};

// Points of the sprite less opaque than the threshold take no pointer hits.
class UIImageAlphaHitTreshold : public Engine::Component {
 public:
  float alpahThreshold = 0.5f;

 protected:
  void OnCreate() override;
};

// An invisible hit area shaped by the polygon collider of its object.
class UIPolygonRaycastTargert : public Engine::Image {
 public:
  bool IsHitValid(const Engine::Vec2& screenPoint, Ptr<const Engine::Camera> camera) const override;

 protected:
  void BuildMesh(Engine::UiGeometry& geometry) override;

 private:
  mutable Engine::Handle<Engine::PolygonCollider> _polygon;
};

// Plays an enter or an exit clip on the object's clip player.
class UIAnimation : public Engine::Component {
 public:
  enum class AnimationType : int32_t { Enter = 0, Exit = 1 };

  float GetAnimClipLength(AnimationType type) const;
  void Play(AnimationType type);
  void PlayInFixedTime(AnimationType type, float fixedTime);
  void OnEnterAnimClipChanged();
  void OnExitAnimClipChanged();

  Engine::Handle<Engine::ClipPlayer> anima;
  Engine::Handle<Engine::AnimationClip> enterAnimClip;
  Engine::Handle<Engine::AnimationClip> exitAnimClip;

 protected:
  void OnCreate() override;

 private:
  Ptr<Engine::AnimationClip> ClipOf(AnimationType type) const;
  // False, with an error, when there is no player.
  bool AddToPlayer(Engine::AnimationClip& clip) const;
  void PlayClip(AnimationType type, const float* fixedTime);
};

// Selects a frame of a sprite sheet through the vertex colours of its quad.
class FrameAnimation : public Engine::Component {
 public:
  void ModifyMeshColor();

  Engine::Vec2Int textureAltasSize{1, 1};
  int32_t subTextureIndex = 0;
  Engine::Vec2Int subTextureSize{0, 0};
  Engine::Handle<Engine::Mesh> mMesh;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

// Strengthens a trail material while the object moves, and lets it fade while it rests.
class TrailMove : public Engine::Component {
 public:
  Engine::Handle<Engine::Transform> trans;
  Engine::Handle<Engine::Material> material;
  bool isCutDown = true;
  float maxstrength = 3;
  Engine::Vec3 lastPosition;
  Engine::Vec3 newPosition;
  float strength = 0;
  float oldstrength = 0;
  float speed = 2.5f;  // Strength lost each second.

 protected:
  void OnEnable() override;
  void OnUpdate() override;
};

// The look of a tab button in its two states.
class TabBtnSourceData : public Engine::Component {
 public:
  std::string selectedTabBtnBgPath;
  std::string unSelectedTabBtnBgPath;
  std::vector<std::string> selectedTabIconPath;
  std::vector<std::string> unSelectedTabIconPath;
  Engine::Color selectedTabTipColor = Engine::kWhite;
  Engine::Color unSelectedTabTipColor = Engine::kBlack;
};

// Removes its own object as soon as it is made, when so configured.
class UIEditorSceneEnable : public Engine::Component {
 public:
  bool destroyImmediate = false;

 protected:
  void OnCreate() override;
};

}  // namespace Brask
