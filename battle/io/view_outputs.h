// What the battle tells the view. Nothing is built or sent while outputs are off.
#pragma once

#include "battle/fwd.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

struct AddBuffOutput;
struct EnterHeroInfo;
struct LeaveHeroInfo;
struct OneActorPos;
struct RemoveBuffOutput;
struct SpellInfoOne;

namespace BattleIOSvc {

void OnBattleInit(BattleObj& battle);
void OnBattleEnd(BattleObj& battle);
void OnBattleSkip(BattleObj& battle);  // An end without statistics.
void OnBattleWaveStart(BattleObj& battle);
void OnBattleTDWaveEnd(BattleObj& battle, const std::vector<int32_t>& rewardList);
void OnSubDelayEnterTime(BattleObj& battle, int32_t subTime);
void OnGlobalSignChange(BattleObj& battle);  // Side B's signs only.

// Outputs on or off, these make each creature's maximum hit points its initial ones and raise AliveHeroChange.
void OnHeroEnter(BattleObj& battle, const HeroList& heroes);
void OnHeroEnterOne(BattleObj& battle, BattleHero& hero);

void OnCommanderEnter(BattleObj& battle, BattleHero& commander);
void OnHeroDie(BattleObj& battle, BattleHero& hero);
void OnHeroLeave(BattleObj& battle, BattleHero& hero, int32_t reason);
void OnHeroLeave(BattleObj& battle, const std::vector<LeaveHeroInfo>& heroes, int32_t reason);
void OnHeroStartMove(BattleObj& battle, BattleHero& hero, const Fixed64Vector3& targetPos);
void OnHeroStopMove(BattleObj& battle, BattleHero& hero);
void OnHeroPropStateOutput(BattleObj& battle, BattleHero& hero, CSPropIDType propId);

void OnAddBuff(BattleObj& battle, const AddBuffOutput& output);
void OnRemoveBuff(BattleObj& battle, const RemoveBuffOutput& output);

void NotifySpellInfoOnHeroEnter(BattleHero& hero);
void NotifyAddSpell(BattleHero& hero, BattleSpell& spell);
void NotifyReplaceManualSpell(BattleHero& hero, BattleSpell& spell);  // Nothing for a spell that is not manual.

// These only fill records, whatever the output switch says.
void MakeEnterHeroInfo(BattleHero& hero, EnterHeroInfo& info);
void MakeLeaveHeroInfo(const BattleHero& hero, LeaveHeroInfo& info);
void MakeHeroSyncPosInfo(BattleObj& battle, BattleHero& hero, OneActorPos& entry);
SpellInfoOne MakeSpellInfoOne(BattleObj& battle, Ptr<BattleHero> hero, BattleSpell& spell);

}  // namespace BattleIOSvc
}  // namespace Brask
