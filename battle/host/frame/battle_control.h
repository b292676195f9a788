// The start and the end of a battle. The rules that decide its result are in finish_rules.h.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask::BattleControl {

// Opening passives, stage buffs, the first tower-defence wave and start energy.
void StartBattle(BattleObj& battle);

void CommanderCastPassiveSpell(BattleObj& battle);
void CastAllInitHeroPassiveSpell(BattleObj& battle);
void CastAllInitAidHeroPassiveSpell(BattleObj& battle);

// The buffs of the record, of the stage, of its boss and of the hundred-tower line-up, in that order.
void InitMainlandAddBuff(BattleObj& battle);

// The group id and index of each hundred-tower buff row that side A's line-up has earned.
std::vector<IDValue32> GetHundredTowerBuffDescList(const BattleObj& battle);
void HundredTowerAddBuff(BattleHero& hero, const std::vector<IDValue32>& buffRows);

// Gives a creature that enters later the stage buffs that it is due.
void AddMainlandBuff(BattleHero& hero);

// The list is installed whether or not `isAuto` is set. With it, an empty list stands for all commanders and heroes
// of side A.
void SetBattleAutoFight(BattleObj& battle, bool isAuto, std::vector<uint32_t> heroList);

// The three ways in which a battle ends. Each sends BattleEnd.
void OnBattleFinished(BattleObj& battle);
void OnBattleSkip(BattleObj& battle);
void OnBattleInitFail(BattleObj& battle);

// The time that the player sees; it stands still while a super spell freezes the battle.
int32_t GetBattleShowTimeMs(const BattleObj& battle);

}  // namespace Brask::BattleControl
