// What the battle test scene and the navigation demos share.
#pragma once

#include <optional>

#include "platform/scene/scene_object.h"

namespace Brask::SceneKit {

// The side of the square ground, in map units. Its centre is the origin.
inline constexpr float kGroundSize = 100;

// Until the engine ends. The built-in logic refuses Android, so the application becomes a desktop one.
void UseBuiltInBattleLogic();

// The camera looks straight down on the origin, with ten pixels to the map unit on the default screen.
void AddGroundAndCamera();
// Gives the object the look and the collider of a unit cube.
Engine::SceneObject& AddBox(Engine::SceneObject& object);

// An active copy of a template.
Engine::SceneObject& Spawn(const Engine::SceneObject& mold, const Engine::Vec3& position,
                           const Engine::Quat& rotation = {});
Engine::SceneObject& SpawnFacingOrigin(const Engine::SceneObject& mold, const Engine::Vec3& position);
inline Engine::Quat Yaw(float degrees) { return Engine::AngleAxis(degrees, Engine::kUp); }

// Where the main camera's ray through the pointer first meets a collider.
std::optional<Engine::Vec3> PointUnderPointer();

}  // namespace Brask::SceneKit
