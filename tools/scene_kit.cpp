/*
 * Builds a bare battle scene in code and places things on it. AddGroundAndCamera lays the ground
 * as a box with a collider and tags the main camera; PointUnderPointer casts its ray through the
 * main camera, so one must exist before it is called. The spawning functions clone templates into
 * the scene.
 */
#include "tools/scene_kit.h"

#include "battle/host/machine/ai_machine.h"
#include "client/framework/battle_host.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/system/application.h"
#include "platform/system/input.h"

namespace Brask::SceneKit {
namespace {

using Engine::SceneObject;
using Engine::Vec3;

struct UnitCube {
  UnitCube() {
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of the number are x, y and z: corner 5 is binary 101 and lies at (0.5, -0.5,
      // 0.5).
      mesh->vertices.push_back(Vec3(corner & 1, corner >> 1 & 1, corner >> 2) - 0.5f);
    }
    // Twelve triangles, two to a face; the first six indices are the face at z = -0.5.
    mesh->indices = {0, 2, 3, 0, 3, 1, 5, 7, 6, 5, 6, 4, 4, 6, 2, 4, 2, 0,
                     1, 3, 7, 1, 7, 5, 2, 6, 7, 2, 7, 3, 4, 0, 1, 4, 1, 5};
  }

  Engine::Handle<Engine::Mesh> mesh = Engine::Create<Engine::Mesh>();
};

}  // namespace

void UseBuiltInBattleLogic() {
  Engine::Application().platform = Engine::PlatformKind::Linux;
  ConnectBattleHost();
  AIMachine::useBuildInMonoBattleLogic = true;
}

void AddGroundAndCamera() {
  constexpr float kCameraHeight = 50;
  constexpr float kHalfViewHeight = 54;
  SceneObject& ground = SceneObject::Create("Ground");
  ground.layer = Engine::LayerOf("Terrain");
  // Half the box's height of 1, so that its top lies at height 0.
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.transform().SetLocalScale({kGroundSize, 1, kGroundSize});
  AddBox(ground);

  SceneObject& eye = SceneObject::Create("Main Camera");
  eye.tag = Engine::kMainCameraTag;
  eye.transform().SetPosition(Engine::kUp * kCameraHeight);
  // The view runs along the vertical, so up cannot orient it; forward points to the top of the
  // screen instead.
  eye.transform().SetRotation(Engine::LookRotation(Engine::kDown, Engine::kForward));
  auto& camera = eye.AddComponent<Engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kHalfViewHeight;
}

SceneObject& AddBox(SceneObject& object) {
  object.AddComponent<Engine::MeshHolder>().sharedMesh = Engine::State<UnitCube>().mesh;
  object.AddComponent<Engine::MeshRenderer>();
  object.AddComponent<Engine::BoxCollider>();
  return object;
}

SceneObject& Spawn(const SceneObject& mold, const Vec3& position, const Engine::Quat& rotation) {
  SceneObject& copy = mold.Clone(position, rotation);
  copy.SetActive(true);
  return copy;
}

SceneObject& SpawnFacingOrigin(const SceneObject& mold, const Vec3& position) {
  // The negated position is the vector to the origin. At the origin itself it is zero and gives no
  // direction.
  return Spawn(mold, position, Engine::LookRotation(-position));
}

std::optional<Vec3> PointUnderPointer() {
  const auto hit =
      Engine::Physics().Raycast(Engine::Camera::Main()->ScreenPointToRay(Engine::Input().pointerPosition()));
  return hit ? std::optional(hit->point) : std::nullopt;
}

}  // namespace Brask::SceneKit
