// Components that place or size interface elements: followers of scene objects, camera-facing objects, sizes taken
// from other elements, wrapping texts, insets for wide screens, scale-to-fit and parallax images.
#pragma once

#include <vector>

#include "client/view/environment/parallax.h"
#include "platform/render/camera.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace Brask {

class SyncUIPositionGroup;

// Keeps an element over a scene object on screen.
class SyncUIPosition : public Engine::Component {
 public:
  void UpdatePosition();

  Engine::Handle<Engine::Camera> mainCamera;
  Engine::Handle<Engine::Camera> uiCamera;
  Engine::Handle<Engine::Transform> target;
  Engine::Vec3 offset{0, 0, 0};
  bool enableSort = true;
  float screenZ = 0;  // The last depth in front of the main camera.
  Engine::Handle<Engine::UiTransform> _parent;
  Engine::Vec2 _outPos{-2000, -2000};  // Off screen, for a target behind the camera.
  Engine::Handle<SyncUIPositionGroup> syncGroup;
  float tweenMoveDistance = 0;  // World units of bobbing, up and down once a second each way.
  float currentMoveDistance = 0;
  float currentMoveDir = 1;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindGroup();
};

// Updates its followers after all updates and draws the nearer ones over the farther ones.
class SyncUIPositionGroup : public Engine::Component {
 public:
  void AddSyncObj(Ptr<SyncUIPosition> obj);
  void RemoveSyncObj(Ptr<SyncUIPosition> obj);

  std::vector<Engine::Handle<SyncUIPosition>> _syncList;

 protected:
  void OnLateUpdate() override;
};

// Turns an object toward the camera, leaving the frozen axes as they were at the start.
class LookAtCamera : public Engine::Component {
 public:
  enum class FrontTowards : int32_t { X = 0, Y = 1, Z = 2 };

  FrontTowards towards = FrontTowards::Y;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;
  bool faceToCamera = false;
  Engine::Handle<Engine::Transform> _cameraTransform;
  Engine::Quat _forwardChange{1, 0, 0, 0};
  Engine::Vec3 _originalEuler{0, 0, 0};

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

// Sizes its element after another one, plus padding.
class AssociateSizeFitter : public Engine::Component {
 public:
  Engine::Handle<Engine::UiTransform> associatedTransform;
  Engine::Vec2 padding{0, 0};

 protected:
  void OnUpdate() override;
};

// Lets a text grow up to a maximum width, and wrap beyond it.
class TextWrapFitter : public Engine::Component {
 public:
  float maxWidth = 0;
  Engine::Handle<Engine::TextGraphic> _text;
  Engine::Handle<Engine::SizeFitter> _sizeFitter;
  std::string _lastTextString;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

// Insets a full-width panel on screens wider than 1920 by 1080.
class UIAdaptiveMaxWidth : public Engine::Component {
 public:
  static constexpr int32_t STANDARD_WIDTH = 1920;
  static constexpr int32_t STANDARD_HEIGHT = 1080;

  int32_t maxIndentWidth();
  int32_t indentWidth();
  // Clamped to 0 ... maxIndentWidth, and applied.
  void SetIndentWidth(int32_t width);
  void AdaptiveMaxWidth();

  Engine::Vec2 offset{0, 0};

 private:
  int32_t _indentWidth = -1;
  int32_t _maxIndentWidth = -1;
};

// Shrinks an element to fit a reference; it never enlarges it.
class AdaptControl : public Engine::Component {
 public:
  enum class AdaptMode : int32_t { Width = 0, Height = 1 };

  AdaptMode adaptMode = AdaptMode::Height;
  Engine::Handle<Engine::UiTransform> relativeTransform;
  float orginalRatio = 1;
  Engine::Handle<Engine::UiTransform> rectTransform;

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

// Shifts a graphic's vertices with the parallax of the nearest root above it.
class ParallaxImage : public Engine::MeshModifier, public IParallaxChild {
 public:
  void OnCameraMove() override;
  void ModifyMesh(Engine::UiGeometry& geometry) override;

  Engine::Curve horizontalCurve;
  Engine::Curve verticalCurve;
  float scale = 1;
  Engine::Handle<ParallaxRoot> parallaxRoot;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Brask
