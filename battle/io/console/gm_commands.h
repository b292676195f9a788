// The console's commands. They act at once on the current battle; docs/battle-io.md lists their parameters.
#pragma once

#include "battle/fwd.h"
#include "battle/io/console/gm_cmd_mgr.h"

namespace Brask::ILGmCmdSvc {

inline constexpr int32_t Done = 0;
inline constexpr int32_t Failed = -1;

// Switches.
int32_t Smash(GmParams params);
int32_t NoCd(GmParams params);
int32_t LongCd(GmParams params);
int32_t Safe(GmParams params);
int32_t CloseDmgFloat(GmParams params);
int32_t TestSpell(GmParams params);
int32_t ShowSpellArea(GmParams params);

// Properties, buffs and spells.
int32_t AddAttack(GmParams params);
int32_t AddEnergyRate(GmParams params);
int32_t AddAngerOnHurt(GmParams params);
int32_t AddProp(GmParams params);
int32_t AddBuff(GmParams params);
int32_t DelBuff(GmParams params);
int32_t AddSpell(GmParams params);
int32_t NextCastSpell(GmParams params);
int32_t PrintProp(GmParams params);

// Creatures and the course of the battle.
int32_t AddMonster(GmParams params);
int32_t KillAllMonster(GmParams params);
int32_t KillHero(GmParams params);
int32_t DeleteHero(GmParams params);
int32_t SetAutoFight(GmParams params);
int32_t EnterNewStage(GmParams params);

// One trace line with the creature's combat properties.
void PrintHeroProp(const BattleHero& hero);

// A cast of the creature's first spell at the target; none when that spell has no row.
Shared<SpellCastParam> MakeGoodsSpellCastParam(BattleObj& battle, BattleHero& hero, BattleHero& target);

}  // namespace Brask::ILGmCmdSvc
