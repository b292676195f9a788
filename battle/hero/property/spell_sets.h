// The spells with which creatures enter a battle. Lists of spells hold ids and levels.
#pragma once

#include <span>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct CommanderDesc;
struct MainlandSpawnDesc;
struct MonsterBaseDesc;
struct MonsterDynRatioDesc;

namespace BattleSpellInitSvc {

// A spell falls back to the highest level that has a row. False when there is none; those added before it stay.
bool InitHeroSpell(BattleObj& battle, BattleHero& hero);

// These two log a spell without a row, and skip it.
void InitMonsterSpell(BattleHero& hero, const MonsterBaseDesc& desc, int32_t propId, Ptr<BattleHero> creator,
                      Ptr<const MainlandSpawnDesc> spawnDesc, std::span<const int32_t> suitIds,
                      Ptr<const MonsterDynRatioDesc> dynRatio);
void InitCommanderSpell(BattleHero& hero, const CommanderDesc& desc);

// All that the hero's row lists, whatever its progression.
std::vector<IDValue32> GetHeroAllSpellTest(const HeroInfo& heroInfo);

// The groups that these heroes complete, and the spells that they earn by it.
std::vector<int32_t> GetFettreGroup(const std::vector<int32_t>& heroDescIds);
std::vector<IDValue32> GetHeroFetterSpell(const std::vector<int32_t>& heroDescIds);

// A `spellLv` of 0 follows the talent steps of the hero that the monster stands for, and may stay 0.
int32_t CalcMonsterDynamicSpellLevel(const BattleHero& hero, const MonsterBaseDesc& desc, int32_t spellId,
                                     int32_t spellLv);

// Up to 5 the argument is a level, and above that the spell of the creator whose level is taken.
int32_t CalcMonsterShadowSpellLevel(int32_t creatorSpellId, const BattleHero& creator);

}  // namespace BattleSpellInitSvc
}  // namespace Brask
