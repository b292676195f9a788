/*
 * Small per-frame components that read a camera or target and write to their own object.
 * SimpleFollow copies position, rotation and view settings, while GroundFollow jumps in whole
 * steps through StepUnder, so that a repeating pattern seems to stand still. BossMoveGround hands
 * a camera's matrix to a material, and SkeletonFaceToCamera copies a camera's orientation.
 * PaticleDisapearController acts only when it is disabled.
 */
#include "client/view/track/followers.h"

#include <cmath>

#include "platform/render/renderer.h"

namespace Brask {
namespace {

using namespace Engine;

// The ground's coordinate, stepped until the camera's is inside the rule's window.
float StepUnder(float camera, float ground, const Vec4& rule, float widen) {
  const float step = rule.z;
  // A step of 0 or less would never end the loops. With a window of -10 to 10 and a step of 20, a
  // camera at 35 moves the ground from 0 to 40, which leaves an offset of -5. The window must be
  // at least as wide as the step, or the result can fall outside it.
  if (rule.w <= 0 || step <= 0) return ground;
  while (camera - ground < rule.x - widen) ground -= step;
  while (camera - ground > rule.y + widen) ground += step;
  return ground;
}

}  // namespace

Ptr<Camera> SimpleFollow::targetCamera() {
  // While the target has no camera, the search is repeated at each call.
  if (!_targetCamera) _targetCamera = target->object().GetComponent<Camera>();
  return _targetCamera;
}

void SimpleFollow::OnUpdate() {
  if (!target) return;
  const Vec3 wanted = target->position() + followOffset;
  // Starting from its own position keeps the axes that are not followed.
  Vec3 position = transform().position();
  if (followAxis & FollowAxis::X) position.x = wanted.x;
  if (followAxis & FollowAxis::Y) position.y = wanted.y;
  if (followAxis & FollowAxis::Z) position.z = wanted.z;
  transform().SetPosition(position);
  if (followRotation) transform().SetRotation(target->rotation());

  const Ptr<Camera> followed = followCamera && seflCamera ? targetCamera() : nullptr;
  if (!followed) return;
  seflCamera->viewport = followed->viewport;
  seflCamera->fieldOfView = followed->fieldOfView;
  seflCamera->nearClip = followed->nearClip;
  seflCamera->farClip = followed->farClip;
}

void GroundFollow::OnUpdate() {
  if (!cam) return;
  const Vec3 camera = cam->position();
  const Vec3 ground = transform().position();
  // At a distance of 50 along z and a factor of 0.1, the window for x grows by 5 on each side.
  const float widen = std::abs(camera.z - ground.z) * offsetX.w;
  transform().SetPosition(
      {StepUnder(camera.x, ground.x, offsetX, widen), ground.y, StepUnder(camera.z, ground.z, offsetZ, 0)});
}

void BossMoveGround::OnStart() {
  if (const auto renderer = object().GetComponent<Renderer>()) groundMaterial = renderer->sharedMaterial();
  if (groundMaterial && viewCamera) {
    groundMaterial->SetVector("_CameraInitialPos", Vec4(viewCamera->transform().position(), 0));
  }
}

void BossMoveGround::OnLateUpdate() {
  if (!groundMaterial) return;
  if (viewCamera) camerViewMat = viewCamera->projection() * viewCamera->worldToCamera();
  groundMaterial->SetVector("_ViewMatU", Row(camerViewMat, 0));
  groundMaterial->SetVector("_ViewMatV", Row(camerViewMat, 1));
  // Row 2, the depth, is left out: x and y divided by w are enough for a place on the screen.
  groundMaterial->SetVector("_ViewMatW", Row(camerViewMat, 3));
}

void SkeletonFaceToCamera::OnUpdate() {
  if (!cam) cam = Camera::Main();
  // It takes the camera's own orientation, not the direction to it, so figures at different places
  // stay parallel.
  if (cam) transform().SetRotation(LookRotation(cam->transform().forward(), cam->transform().up()));
}

void PaticleDisapearController::OnDisable() {
  // Walks a copy, as activating an object can run code that changes the list.
  for (const Handle<SceneObject>& hidden : std::vector(needToDisApear)) {
    if (hidden) hidden->SetActive(true);
  }
}

}  // namespace Brask
