// Deaths and removals, and whether a side still stands. The dead stay in the battle's lists until the frame's death
// passes, which also tell the view.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

// Kills the creature and runs every rule that listens to a death.
void OnHeroDie(BattleObj& battle, BattleHero& hero, BattleHero& caster, Ptr<SpellCastParam> castParam, int32_t hitIdx,
               bool skipKillEnergy = false);

// Kills a defender whose hit points are gone.
void DoDefendDead(BattleHero& totalTarget, BattleHero& caster, BattleObj& battle, SpellCastParam& castParam,
                  int32_t hitIdx);

// Takes a living creature out without a kill: only FriendDie and SelfDie are raised.
void RemoveHero(BattleHero& hero, HeroDieReason dieReason);

// Removes what the other sides have made from transformed creatures.
void HandleTransformSummonReturn(BattleObj& battle, const BattleHero& deadHero);

// True when it has no near-death record.
bool CheckMoribundInfoDie(const BattleHero& hero);

// An unknown side is empty, and an empty side is dead. Aid heroes and those that have left are not on the ground.
bool SideHeroOnGroudAllDead(const BattleObj& battle, int32_t side);
bool SideHeroAllDead(const BattleObj& battle, int32_t side);
Ptr<BattleHero> GetAliveBoss(const BattleObj& battle, int32_t side);

// Of side B; its heroes and summons do not count.
bool IsMonsterAllDead(const BattleObj& battle);

void DeleteDeathHeroFromList(const BattleObj& battle, HeroList& list);

}  // namespace Brask::BattleHeroSvc
