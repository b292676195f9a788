// Rearranging whole sides onto position groups, and sending the caster on a walk.
#include <algorithm>

#include "battle/ai/move/walking.h"
#include "battle/ai/select/target_select.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/rules/death.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {

using namespace EffectLog;

namespace {

bool IsPresent(const BattleHero& hero) { return !BattleHeroExt::IsDead(hero) && !hero.isLeave; }

// Symbiont summons are spared. The loop goes by index and rereads the size on each round, so no
// iterator is held while RemoveHero runs.
void RemoveAllSummon(BattleObj& battle) {
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (IsPresent(hero) && hero.heroType == HeroType::Summon && !hero.symbiont) {
      BattleHeroSvc::RemoveHero(hero, HeroDieReason::SKillRemove);
    }
  }
}

// Collects those who may be moved aside, in the order of battle.creatures, which later decides who
// gets which place. Summons are skipped here even if they are symbionts, so one spared by
// RemoveAllSummon stays where it stands. The caster is left out, but a spell's target is not.
HeroList GetNeedTransHero(const BattleObj& battle, const BattleHero& caster) {
  HeroList heroes;
  for (const Ptr<BattleHero> hero : battle.creatures) {
    if (hero == &caster || !IsPresent(*hero)) continue;
    if (hero->heroType == HeroType::Summon || hero->heroType == HeroType::MagicField) continue;
    if (!HeroStateSvc::IsInState(*hero, HeroStateID::AllNotSelect)) heroes.push_back(hero);
  }
  return heroes;
}

// The spell is broken off while the creature is still at its old place, with the caster named as
// the cause; the new position is set afterwards.
void InterruptAndPlace(BattleHero& caster, BattleHero& hero, const Vec3Ref& pos) {
  BattleSpellControl::InterruptSpell(*hero.Battle, hero, SpellInterruptEvent::SystemInterrup, &caster);
  BattleMapSvc::ForceSetPosition(hero, pos);
}

// Hands out the points of one side's position group in order.
class FreePlaces {
 public:
  // Holds a reference, so the config row must outlive this object.
  explicit FreePlaces(const MainlandPosGroupDesc& group) : group_(group) {}

  // None once all are taken.
  Vec3Ref Take() {
    // The length of posX sets the limit, so posZ must be at least as long. With three points the
    // first three calls return indexes 0 to 2 and the fourth returns null.
    if (taken_ == Count(group_.posX)) return nullptr;
    const int32_t index = taken_++;
    return Vec3Ref(GameUtils::IntFloatToFixedPos(group_.posX[index], group_.posZ[index]));
  }

 private:
  const MainlandPosGroupDesc& group_;
  int32_t taken_ = 0;
};

void OnForceTransfer(BattleObj& battle, BattleHero& caster, const HeroList& heroes, int32_t posGroupId) {
  const auto groupA = MainlandPosGroupDescMgr::Instance().GetConfig(posGroupId, BattleSide::SideA);
  const auto groupB = MainlandPosGroupDescMgr::Instance().GetConfig(posGroupId, BattleSide::SideB);
  // Both rows are required before anyone is touched, even if all heroes belong to one side. A
  // missing row therefore leaves the whole list unmoved.
  if (!groupA || !groupB) {
    BattleLogExtension::Error(battle, "SpellEffectZCLYForceTransfer.OnForceTransfer error pos {0}", posGroupId);
    return;
  }

  FreePlaces placesA(*groupA);
  FreePlaces placesB(*groupB);
  for (const Ptr<BattleHero> hero : heroes) {
    // Comes before the tests of side and place, so a hero that gets no place is halted all the
    // same.
    if (hero->aiData._moving) AIHeroMoveSvc::StopMove(*hero, /*setSpeedToZero=*/true);
    if (hero->initSide != BattleSide::SideA && hero->initSide != BattleSide::SideB) continue;
    const Vec3Ref pos = (hero->initSide == BattleSide::SideA ? placesA : placesB).Take();
    // With four heroes of one side and three points, the fourth is just stopped: it keeps its
    // position, its AI target and its current spell.
    if (!pos) continue;

    hero->aiData._targetInView = nullptr;
    InterruptAndPlace(caster, *hero, pos);
    // Set last, so that idling is the action left in force after the interrupt and the move.
    BattleHeroExt::SetAIAction(*hero, HeroActionType::Idle);
  }
}

}  // namespace

// A duel: the target is put opposite the caster, and everybody else is moved out of the way.
class SpellEffectZCLYForceTransfer : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const int32_t onlookerGroupId = context.desc.param1;
    const int32_t duelGroupId = context.desc.param3;
    const int32_t duelBuffId = context.desc.param4;
    const int32_t onlookerBuffId = context.desc.param5;
    TracePair("SpellEffectZCLYForceTransfer.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    // Both sides need a row in the duel group before anything changes. The caster's point is
    // merely tested for; the caster itself is not repositioned here.
    const Vec3Ref duelPos = MoveSteps::FirstPosOfGroup(duelGroupId, target.initSide);
    if (!duelPos || !MoveSteps::FirstPosOfGroup(duelGroupId, caster.initSide)) return;

    RemoveAllSummon(context.battle);
    AIHeroBehavior::SetAITarget(caster, &target);
    AIHeroBehavior::SetAITarget(target, &caster);
    AddBuff(context, caster, caster, duelBuffId);
    AddBuff(context, caster, target, duelBuffId);
    InterruptAndPlace(caster, target, duelPos);

    HeroList onlookers = GetNeedTransHero(context.battle, caster);
    // GetNeedTransHero leaves out the caster but not the target. Left in, the target would get the
    // onlookers' buff, lose the AI target set above and be moved off its duel position.
    Remove(onlookers, &target);
    // Each onlooker is the source of its own buff, whereas both duel buffs come from the caster.
    // The buff is given before places are handed out, so an onlooker for whom none is left has it
    // too.
    for (const Ptr<BattleHero> hero : onlookers) AddBuff(context, *hero, *hero, onlookerBuffId);
    OnForceTransfer(context.battle, caster, onlookers, onlookerGroupId);
  }

 private:
  static void AddBuff(const EffectContext& context, BattleHero& from, BattleHero& to, int32_t buffId) {
    SpellEffectAddBuff::AddBuff(context.battle, from, to, buffId, /*buffLevel=*/1, /*addLayer=*/1, /*duration=*/0,
                                &context.castParam, context.hitIdx);
  }
};
BRASK_EFFECT(SpellEffectZCLYForceTransfer);

class SpellEffectSSSForceTransfer : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const int32_t groupId = context.desc.param1;
    const Scope scope{context.desc.param2};
    TracePair("SpellEffectSSSForceTransfer.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);

    if (scope == Scope::Target) {
      // The filter of GetNeedTransHero does not apply to a single target, and summons stay in the
      // battle. Being alone in the list, the target gets the first point of its side.
      OnForceTransfer(context.battle, caster, {&target}, groupId);
    } else if (scope == Scope::Everybody) {
      RemoveAllSummon(context.battle);
      OnForceTransfer(context.battle, caster, GetNeedTransHero(context.battle, caster), groupId);
    }
  }

 private:
  // The row's param2 holds these numbers: 0 moves everybody but the caster, 1 just the target. Any
  // other value moves no one.
  enum class Scope : int32_t { Everybody, Target };
};
BRASK_EFFECT(SpellEffectSSSForceTransfer);

// The caster walks to a creature whose desc id is `param1`, whatever the row's target is.
class SpellEffectMoveToTarget : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override { SendCaster(context); }
  void DoEffect(const EffectContext& context, int32_t, int32_t) const override { SendCaster(context); }

 private:
  enum class Choice : int32_t { First, Nearest, Farthest, Random };

  static void SendCaster(const EffectContext& context) {
    constexpr int32_t kArrivalGap = 500;
    BattleHero& caster = context.caster;
    HeroList candidates;
    for (const Ptr<BattleHero> hero : context.battle.creatures) {
      if (hero != &caster && hero->DescId == context.desc.param1 && !BattleHeroExt::IsDead(*hero)) {
        candidates.push_back(hero);
      }
    }
    // Choose needs at least one candidate, and without one the caster's AI target and destination
    // stay as they were.
    if (candidates.empty()) return;

    const BattleHero& goal = *Choose(Choice{context.desc.param2}, caster, candidates);
    caster.aiData._targetInView = nullptr;
    // Copies the goal's position as it is now, so the destination does not follow a creature that
    // moves on. The radius counts from centre to centre: with model radii of 300 and 400 it is 300
    // + 400 + 500 = 1200.
    caster.aiData._destination = MakeShared<MoveToPosParam>(MoveToPosParam{
        .posX = goal.posX, .posZ = goal.posZ, .checkRadius = goal.ModelRadius + caster.ModelRadius + kArrivalGap});
  }

  static Ptr<BattleHero> Choose(Choice choice, const BattleHero& caster, const HeroList& candidates) {
    // Returns before the random branch, so a lone candidate uses up no random number; drawing one
    // would shift later rolls of the battle.
    if (candidates.size() == 1) return candidates[0];
    // Serves both searches, and on equal distances both return the candidate that comes first in
    // the list.
    const auto nearer = [&](Ptr<BattleHero> a, Ptr<BattleHero> b) {
      return BattleMapSvc::GetDistanceSqr(caster, *a) < BattleMapSvc::GetDistanceSqr(caster, *b);
    };
    switch (choice) {
      case Choice::Nearest: return *std::min_element(candidates.begin(), candidates.end(), nearer);
      case Choice::Farthest: return *std::max_element(candidates.begin(), candidates.end(), nearer);
      case Choice::Random: return candidates[caster.Battle->Random.Next(Count(candidates))];
      default: return candidates[0];
    }
  }
};
BRASK_EFFECT(SpellEffectMoveToTarget);

}  // namespace Brask
