// The demos in which many units get in one another's way.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/nav_demo/demo_unit.h"

namespace Brask::Examples {

// Two pairs of groups cross. Orange and blue avoid one neighbour at a time, green and red all of them at once.
class ExampleAvoidance_AccumulateVsSingle : public Engine::Component {
 public:
  ObjectHandle orangeAgent;
  ObjectHandle blueAgent;
  ObjectHandle greenAgent;
  ObjectHandle redAgent;
  float unitSpace = 2;

 protected:
  void OnStart() override;

 private:
  enum class Avoidance { Single, Accumulate };

  // Its target is the start point mirrored in z.
  void CreateGroup(const Engine::SceneObject& mold, const Engine::Vec3& start, int32_t facing, Avoidance avoidance);
  SteerableUnit& CreateMember(Engine::SceneObject& object, int32_t facing, Avoidance avoidance);

  int32_t _unitId = 0;  // The last one given.
};

// Units on a ring swap places with those opposite.
class ExampleCircleResolution : public Engine::Component {
 public:
  ObjectHandle unitMold;
  int32_t unitCount = 40;

 protected:
  void OnStart() override;

 private:
  std::vector<Ptr<SteerableUnit>> _units;
};

// A heavy horse gallops to each click, through a crowd of footmen.
class ExamplePush : public Engine::Component {
 public:
  ObjectHandle horse;  // Used as it stands in the scene.
  ObjectHandle footman;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void CreateHorse();

  Ptr<SteerableUnit> _horse;
};

// Many wanderers under a rain of boxes, each of which becomes a unit once it lies still.
class ExampleWanderPerformance : public Engine::Component {
 public:
  void CreateOneAgent(float x, float z);
  // Scenery, without a unit.
  void SpawnStatic(const Engine::Vec3& position) const;
  void SpawnMoving(const Engine::Vec3& position, float height, bool addForce);
  // Turns at most one box into a unit.
  void CheckBlockList();

  ObjectHandle obstacleMold;
  ObjectHandle movingMold;
  ObjectHandle agentMold;
  int32_t agentSize = 10;  // The side of the square of wanderers.
  float scaleRangeMin = 0.5f;
  float scaleRangeMax = 3;
  bool spawnObstacleRain = false;
  float rainRadius = 30;

 protected:
  void OnStart() override;
  void OnUpdate() override { CheckBlockList(); }

 private:
  struct BlockInfo {
    ObjectHandle go;
    float createTime = 0;
    Engine::Vec3 lastPosition{};
  };

  Engine::Routine ObstacleRain();
  float RandomScale() const;
  void CreateObstacle(Engine::SceneObject& object);

  int32_t unitId = 0;  // The last one given.
  std::vector<BlockInfo> _blockList;
};

}  // namespace Brask::Examples
