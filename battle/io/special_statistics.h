// The counters that a table defines for single heroes of side A, and the summaries that end a battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct BattleStatistics;
struct MainlandDesc;

namespace BattleSpecialStatisticsSvc {

void InitStatist(BattleHero& hero);

void StatistMaxBuffLayer(BattleBuff& buff);
void StatistOnHurtByOther(BattleHero& bearer, const HurtDataOne& hurt);
void StatistSteal(BattleHero& hero, const HurtDataOne& heal);
void StatistManualSpellSelect(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell);

// Also updates the stage score, which may grant buffs to side B.
void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& hurt,
            SpellCastParam& castParam);
void OnHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& heal,
            SpellCastParam& castParam);
void OnHeroDie(BattleObj& battle, BattleHero& dead, BattleHero& killer, Ptr<SpellCastParam> castParam);

// Moves the hero's counters into the battle's statistics, as far as these have room.
void WriteHeroStatist(BattleObj& battle, BattleHero& hero);

// Starts the summary with both players and their line-ups.
void OnBattleInit(BattleObj& battle);

// Rebuilds the hero lists and the stars. Only with `isEnd` does it write times, scores and hit points.
void FillBattleStatisticsInfo(BattleObj& battle, bool isEnd);
void OnBattleEnd(BattleObj& battle);

}  // namespace BattleSpecialStatisticsSvc

namespace BattlePart {

// The stars of an elite stage: bit 0 for the win, and a further bit for each condition that holds.
int32_t UpdateBattleStar(const BattleStatistics& stats, const MainlandDesc& mainland, int32_t sceneId);

}  // namespace BattlePart
}  // namespace Brask
