// The scenes of the navigation demos. Each has the ground and camera of tools/scene_kit.h, and bakes its own grid.
#pragma once

#include <functional>

namespace Brask::Examples {

// What `furnish` puts on the layer "Block" is baked into the grid.
void BuildDemoWorld(const std::function<void()>& furnish);

void BuildAvoidanceDemo();
void BuildRingDemo();
void BuildDoorDemo();
void BuildMovingObstacleDemo();
void BuildPatrolDemo();
void BuildPauseDemo();
void BuildPushDemo();
void BuildWanderDemo();
void BuildSkirmishDemo();
void BuildPickupDemo();

}  // namespace Brask::Examples
