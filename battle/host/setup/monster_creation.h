// The one routine that turns a monster row into a creature, for spawns, waves, summons, fields and scripts alike.
#pragma once

#include <span>

#include "battle/fwd.h"

namespace Brask {

struct MainlandSpawnDesc;

// What to create, and where. Positions are thousandths of a map unit.
struct MonsterOrder {
  int32_t monsterId = 0;
  int32_t featureId = 0;  // Properties are calculated only when this and `propId` are above 0.
  int32_t propId = 0;
  int32_t side = 0;
  int32_t posX = 0;  // Pulled back into the battle area when outside it.
  int32_t posZ = 0;
  int32_t facing = 0;
  Ptr<BattleHero> caster{};  // Its summoner, from whom it inherits spell levels and properties.
  bool isEmployee = false;
  int32_t wave = 0;
  Ptr<const MainlandSpawnDesc> spawnDesc{};
  std::span<const int32_t> suitIds{};
};

namespace BattleInitSvc {

// None, and a fatal line, when a row is missing. The creature is in no list and has no creator: the caller files it
// with `BattleControl::HeroEnterMap`.
Ptr<BattleHero> CreateMonster(BattleObj& battle, const MonsterOrder& order);

void SummonDefaultExtendsCasterProppGroup(BattleObj& battle, Ptr<BattleHero> caster, BattleHero& hero);
void SummonGemInfluenced(BattleObj& battle, BattleHero& hero, int32_t gemInfluencedRate);

// Files a monster that arrives during the battle, shows it, gives it its passives and stage buffs, and sets it idle.
// Its record takes the given position, wherever the monster really stands, and no slot.
void EnterLateMonster(BattleObj& battle, BattleHero& hero, int32_t posX, int32_t posZ);

// The monsters of the current stage of a raid.
void BattleStageInitMonster(BattleObj& battle);

// Side A's tower in a tower-defence stage.
void InitTowerBase(BattleObj& battle);

}  // namespace BattleInitSvc
}  // namespace Brask
