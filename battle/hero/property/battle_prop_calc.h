// The properties with which monsters and commanders enter a battle, and the rates of race and damage type.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

struct MonsterBaseDesc;
struct MonsterDynRatioDesc;

enum class DamageRole : int32_t { Attacker = 0, Defender = 1 };

namespace BattlePropCalcSvc {

// Remembers the attack, defence and maximum hit points that it starts with.
void InitStartProp(BattleHero& hero);

// A missing row fails the set-up and leaves the properties as they are. The first also sets the creature's level.
void InitMonsterProp(BattleHero& hero, const MonsterBaseDesc& desc, int32_t featureId, int32_t propId, bool isEmployee,
                     Ptr<const MonsterDynRatioDesc> dynRatio);
void InitCommanderProp(BattleHero& hero, int32_t featureId, int32_t propId);

// Per mille. A race without a row or a column is logged and gives the neutral 1000.
int64_t GetRaceCounterDamage(const BattleHero& caster, const BattleHero& target);
int32_t GetRaceCounterCri(const BattleObj& battle, RaceType casterRace, RaceType targetRace);

// What an attacker adds to, or a defender takes from, physical or magic damage; 0 for the other types.
int64_t GetHeroPropByDmgType(const BattleHero& hero, SpellDamageType damageType, DamageRole role);

}  // namespace BattlePropCalcSvc
}  // namespace Brask
