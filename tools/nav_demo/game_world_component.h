// The world driver of the navigation demos: a map world without a battle.
#pragma once

#include "core/math/fixed64.h"
#include "platform/scene/scene_object.h"

namespace Brask {

class DefaultSteeringTransientUnitGroup;
class GameApp;
class SteerableUnit;

// Sits beside the grid's scene component, and works only with the built-in battle logic. It steps the registered
// groups and units in logic frames and copies their positions to their objects. Each enabling makes a new map world.
class GameWorldComponent : public Engine::Component {
 public:
  // Raises a NullError before the first world.
  static GameApp& game();

  // Raises an ArgumentError for an object that is registered already. Units are stepped in the order of the registry,
  // where a new one takes the place freed last.
  static void AddUnit(SteerableUnit& unit, Engine::SceneObject& object);
  static void RemoveUnit(const Engine::SceneObject& object);
  static Ptr<SteerableUnit> GetUnit(const Engine::SceneObject& object);
  static void AddGroup(Shared<DefaultSteeringTransientUnitGroup> group);

  static void UpdateOneFrame();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  bool allowed_ = false;
  Fixed64 _deltaTimePass;  // Frame time not yet spent in logic frames.
};

}  // namespace Brask
