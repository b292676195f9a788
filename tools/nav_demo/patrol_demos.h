// The demos whose units patrol the scene's routes "PatrolRoute1" and "PatrolRoute2". An object that a demo looks up
// and does not find raises an error that names it.
#pragma once

#include "tools/nav_demo/demo_unit.h"

namespace Brask::Examples {

// Two units on routes that cross.
class ExamplePatrolling : public Engine::Component {
 public:
  ObjectHandle orangeAgent;
  ObjectHandle greenAgent;

 protected:
  void OnStart() override;
};

// The door of "DoorToggle" is an obstacle to all but the orange team.
class ExampleDoors : public Engine::Component {
 public:
  ObjectHandle orangeAgent;
  ObjectHandle greenAgent;

 protected:
  void OnStart() override;
};

// A unit replans around an obstacle that patrols across its route.
class ExampleMovingDynamicObstacle : public Engine::Component {
 public:
  ObjectHandle orangeAgent;
  ObjectHandle dynamicObstacle;

 protected:
  void OnStart() override;
};

// A route through pause zones.
class ExamplePausing : public Engine::Component {
 public:
  ObjectHandle orangeAgent;

 protected:
  void OnStart() override;
};

}  // namespace Brask::Examples
