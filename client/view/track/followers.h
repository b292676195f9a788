// Components that keep their object in step with a camera or another object.
#pragma once

#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

namespace Brask {

// Axes as bits.
struct FollowAxis {
  enum : int32_t { None = 0, X = 1, Y = 2, Z = 4 };
};

// Copies chosen axes of a target's position, and optionally its rotation and its camera's view.
class SimpleFollow : public Engine::Component {
 public:
  Engine::Handle<Engine::Transform> target;
  bool followRotation = false;
  int32_t followAxis = FollowAxis::None;
  Engine::Vec3 followOffset;
  bool followCamera = true;

 protected:
  void OnStart() override { seflCamera = object().GetComponent<Engine::Camera>(); }
  void OnUpdate() override;

 private:
  // It is kept once found, also when the target changes.
  Ptr<Engine::Camera> targetCamera();

  Engine::Handle<Engine::Camera> seflCamera;
  Engine::Handle<Engine::Camera> _targetCamera;
};

// Keeps a repeating ground under the camera by moving it in whole steps.
class GroundFollow : public Engine::Component {
 public:
  Engine::Handle<Engine::Transform> cam;
  // The lowest and highest offset of the camera from the ground, the step, and a switch that is on above 0. For x the
  // switch is also how much the window widens with each unit of distance along z.
  Engine::Vec4 offsetX;
  Engine::Vec4 offsetZ;

 protected:
  void OnUpdate() override;
};

// Gives the ground's shared material the rows of a camera's view-projection, for a shader that works in screen space.
class BossMoveGround : public Engine::Component {
 public:
  Engine::Handle<Engine::Camera> viewCamera;

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  Engine::Handle<Engine::Material> groundMaterial;
  Engine::Mat4 camerViewMat{0};
};

// Turns a flat figure as a camera is turned.
class SkeletonFaceToCamera : public Engine::Component {
 public:
  Engine::Handle<Engine::Camera> cam;  // The main one when none is set.

 protected:
  void OnUpdate() override;
};

// Brings back, for the next use of an effect, the objects that were hidden during this one.
class PaticleDisapearController : public Engine::Component {
 public:
  std::vector<Engine::Handle<Engine::SceneObject>> needToDisApear;

 protected:
  void OnDisable() override;
};

}  // namespace Brask
