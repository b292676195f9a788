// A small real-time skirmish between the player's side and squads of enemies.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/random_source.h"
#include "tools/nav_demo/rpg_unit.h"

namespace Brask::Examples {

// Begins with the scene's objects "player" and "enemy"; docs/test-scenes.md lists the commands.
class ExampleRpgTest : public Engine::Component {
 public:
  static constexpr bool EnableUnitDynamicBlock = true;
  static constexpr int32_t CreateUnitCountInput = 10;

  // It fights once it is among RpgSides.
  Shared<RpgUnit> CreateUnit(Engine::SceneObject& object, int32_t side, float radius);
  static void DestroyUnit(const RpgUnit& fighter);
  RpgUnit& player() const { return *_player; }

  ObjectHandle friendMod;
  ObjectHandle enemyMod;

  // The demo draws its attack ranges from a source seeded by the clock when it starts; a run that must repeat seeds
  // it before that.
  void SeedRanges(uint64_t seed) {
    _random = Engine::RandomSource(seed);
    _seeded = true;
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Shared<RpgUnit> Enlist(Engine::SceneObject& object, int32_t side);
  void CreateSquad(const Engine::SceneObject& mold, int32_t side, const Engine::Vec3& point);
  void UpdateInput();
  void UpdateUnit();
  void UpdateSide(int32_t side);

  int32_t _lastUnitId = 0;
  Shared<RpgUnit> _player;
  std::vector<Shared<RpgUnit>> _deadList;
  Engine::RandomSource _random;  // Chooses the attack ranges.
  bool _seeded = false;
};

}  // namespace Brask::Examples
