/*
 * Changes the maximum hit points of a buff's owner by two shared routes. ChangeHpMax moves
 * InitHpMax and ExtraHpMax, while ChangeLoseHpMax keeps a running total in LoseHpMax; both then
 * recompute the maximum and check whether the hero has died. BuffEffectAddHpMax computes a value
 * and applies its change through the first route, and BuffEffectLoseHpMaxByRate uses either route
 * or a cut of its own. BuffEffectConditionLoseHpMax changes no property and just files an entry on
 * the owner. Each effect gives `arg1` its own meaning, and removal depends on it.
 */
#include "battle/buff/effect/property/hp_max.h"

#include <algorithm>
#include <optional>

#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/effect/record_list.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

using BattleHeroExt::AddProp;
using BattleHeroExt::GetHp;
using BattleHeroExt::GetHpMax;
using BattleHeroExt::GetInitHpMax;
using BattleHeroExt::GetProp;

// The numbers are read straight from `param1` of the row, so they must stay in step with the
// configuration. An unlisted number yields a value of 0.
enum class HpMaxSource : int32_t {
  OwnerHpMaxWithoutExtra = 1,
  Fixed = 2,
  OwnerAtk = 3,
  UpToCreatorAtk = 4,
  CasterHpMax = 5,
  CasterHp = 6,
  CasterInitHpMax = 7,
  CasterHpMaxAgain = 8,
  CasterAtk = 9,
};

// Whether the value is added to the maximum or becomes it.
enum class HpMaxMode : int32_t { Relative = 0, Absolute = 1 };

// Adds nothing; the call is made so that HpMax is worked out again after the properties behind it
// have changed.
void RecomputeHpMax(BattleHero& hero) { AddProp(hero, CSPropIDType::HpMax, 0); }

// Runs after every change of the maximum. The hit points are marked dirty before they are read,
// and a hero already marked dead is skipped, so death is not raised twice.
void CheckDeath(BattleHero& hero, Ptr<SpellCastParam> castParam) {
  hero.MakeHpDirty();
  if (GetHp(hero) > 0 || hero.isDead) return;

  // The hero is marked dead even without a cast. Only the event is skipped then, because it needs
  // the cast. The hero fills both hero places of the event.
  hero.SetDead(HeroDieReason::Kill);
  if (!castParam) {
    BattleLogExtension::Error(hero.Battle,
                              "BuffEffectAddHpMax.ChangeHpMax:【ERROR】=> hero= {0}-{1}, castParam is not found",
                              hero.objId, hero.DescId);
    return;
  }
  SpellBuffEvent::OnHeroDie(*hero.Battle, hero, hero, castParam, /*hitIdx=*/1);
}

void LowerHpMax(BattleHero& hero, int64_t loss, Ptr<SpellCastParam> castParam) {
  // A loss above the maximum leaves 1 hit point of it: with a maximum of 1000 and a loss of 1200,
  // 999 is taken and the other 201 goes on to ChangeLoseHpMax.
  const int64_t taken = loss > GetHpMax(hero) ? GetHpMax(hero) - 1 : loss;
  AddProp(hero, CSPropIDType::ExtraHpMax, -taken);
  AddProp(hero, CSPropIDType::InitHpMax, -taken);
  RecomputeHpMax(hero);

  // What does not fit counts as a gain against earlier losses; recorded battles depend on it.
  if (loss - taken >= 1) BuffEffectAddHpMax::ChangeLoseHpMax(hero, loss - taken, castParam);
}

// None when the source is a creator that the owner does not have.
std::optional<int64_t> ValuePerLayer(const BattleBuff& buff, HpMaxSource source, int32_t rate) {
  const BattleHero& owner = *buff.owner;
  // A rate of 200 per mille on 5000 gives 1000.
  const auto share = [rate](int64_t value) { return value * rate / PerMille; };
  switch (source) {
    // ChangeHpMax books its gains in ExtraHpMax. Leaving them out keeps the value from growing on
    // its own earlier additions.
    case HpMaxSource::OwnerHpMaxWithoutExtra: return share(GetHpMax(owner) - GetProp(owner, CSPropIDType::ExtraHpMax));
    // Here the rate is a plain number of hit points, not per mille.
    case HpMaxSource::Fixed: return rate;
    case HpMaxSource::OwnerAtk: return share(GetProp(owner, CSPropIDType::Atk));
    case HpMaxSource::UpToCreatorAtk:
      if (!owner.creator) return std::nullopt;
      // Gives the distance to a target. With a creator's Atk of 8000 at 500 per mille and an
      // owner's maximum of 3000, it is 4000 - 3000 = 1000; it is negative when the owner is
      // already above the target.
      return share(GetProp(*owner.creator, CSPropIDType::Atk)) - GetHpMax(owner);
    case HpMaxSource::CasterHpMax:
    case HpMaxSource::CasterHpMaxAgain: return share(GetHpMax(*buff.caster));
    case HpMaxSource::CasterHp: return share(GetHp(*buff.caster));
    case HpMaxSource::CasterInitHpMax: return share(GetInitHpMax(*buff.caster));
    case HpMaxSource::CasterAtk: return share(GetProp(*buff.caster, CSPropIDType::Atk));
    default: return 0;
  }
}

// The change that brings the maximum in line with the value. `arg1` holds what a relative row has applied.
int64_t TakeChange(const BuffEffectContext& context, int64_t value) {
  const NewSpellEffectDesc& desc = context.desc;
  switch (HpMaxMode{desc.param7}) {
    // Stores the new total and subtracts the old one. If 300 was applied and the value is now 450,
    // the change is 150, so repeated runs do not stack.
    case HpMaxMode::Relative: return value - std::exchange(context.args.arg1, value);
    case HpMaxMode::Absolute:
      // `arg1` is not written in this mode, so removal finds no amount to take back.
      if (value >= 0) return value - GetHpMax(*context.buff.owner);
      BattleLogExtension::Error(context.battle,
                                "BuffEffectAddHpMax.DoEffectInner buffId {0} needHpmaxChg {1} hpmaxChg {9} param1 {2} "
                                "param2 {3} param3 {4}param5 {6} param7 {8}",
                                context.buff.DescId, value, desc.param1, desc.param2, desc.param3, desc.param4,
                                desc.param5, desc.param6, desc.param7, value);
      return 0;
    default: return 0;
  }
}

// Applies both ways: the hit points do not follow a rise of the maximum, and removal puts them
// back to what they were.
bool LeavesHpAlone(const NewSpellEffectDesc& desc) { return desc.param8 == 1; }

}  // namespace

// A change of 0 also takes the second branch and still recomputes and checks for death. In the
// state ImmuneDecHpMax a loss is turned into 0, while gains pass as usual.
void BuffEffectAddHpMax::ChangeHpMax(BattleHero& hero, int64_t change, Ptr<SpellCastParam> castParam) {
  if (change >= 1) {
    AddProp(hero, CSPropIDType::InitHpMax, change);
    AddProp(hero, CSPropIDType::ExtraHpMax, change);
  } else {
    LowerHpMax(hero, HeroStateSvc::IsInState(hero, HeroStateID::ImmuneDecHpMax) ? 0 : -change, castParam);
  }
  RecomputeHpMax(hero);
  CheckDeath(hero, castParam);
}

// A negative change raises the recorded loss and a positive one pays it back. A gain larger than
// the recorded loss is dropped whole: with 100 lost, a gain of 150 leaves the 100 in place.
void BuffEffectAddHpMax::ChangeLoseHpMax(BattleHero& hero, int64_t change, Ptr<SpellCastParam> castParam) {
  if (change == 0) return;

  int64_t lost = GetProp(hero, CSPropIDType::LoseHpMax);
  if (change < 0) {
    // Keeps at least 1 of the maximum: a change of -1500 against a maximum of 1000 records a loss
    // of 999. At a maximum of 1 there is nothing left to take.
    const int64_t loss = std::min(-change, GetHpMax(hero) - 1);
    if (loss == 0) return;
    lost += loss;
  } else if (lost >= change) {
    lost -= change;
  }
  BattleHeroExt::SetProp(hero, CSPropIDType::LoseHpMax, lost);
  RecomputeHpMax(hero);
  CheckDeath(hero, castParam);
}

void BuffEffectAddHpMax::DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam,
                                       int32_t hitIdx) const {
  const NewSpellEffectDesc& desc = context.desc;
  BattleBuff& buff = context.buff;
  BattleHero& owner = *buff.owner;
  // Both figures must be read before the maximum changes: the old maximum sets the cap, and the
  // old rate is handed to SyncHpForHpMax.
  const int64_t oldHpMax = GetHpMax(owner);
  const int32_t oldHpRate = BattleHeroExt::GetHpRate(owner);
  // Kept for RemoveEffectInner, which needs a cast to raise the death event if the undo kills the
  // owner.
  buff.CastParam = Share(castParam);

  auto value = ValuePerLayer(buff, HpMaxSource{desc.param1}, /*rate=*/desc.param2);
  if (!value) return;
  // The cap holds for one layer, before layers are multiplied in. With a maximum of 10000 and
  // `param6` at 200, a layer gives at most 2000, so three layers can still reach 6000.
  if (const bool capped = desc.param5 == 1; capped) value = std::min(*value, oldHpMax * desc.param6 / PerMille);
  const int64_t change = TakeChange(context, *value * buff.Layer);
  if (change == 0) return;

  BATTLE_TRACE(context.battle, "BuffEffectAddHpMax.DoEffectInner caster {0} owner {1}-{2} buff {3} chg {4} hpMax {5}",
               buff.caster->objId, owner.objId, owner.DescId, buff.DescId, change, oldHpMax);
  ChangeHpMax(owner, change, &castParam);
  // Only a rise has to be carried over to the hit points here; a loss was dealt with inside
  // ChangeHpMax.
  if (change < 1 || LeavesHpAlone(desc)) return;
  BattleHeroSvc::SyncHpForHpMax(context.battle, owner, buff, castParam, change, /*fixHpRate=*/desc.param4 == 1,
                                /*notShow=*/desc.param3 == 1, hitIdx, oldHpRate);
}

void BuffEffectAddHpMax::RemoveEffectInner(const BuffEffectContext& context) const {
  const BattleBuff& buff = context.buff;
  BattleHero& owner = *buff.owner;
  // Emptied as it is read, so a second removal would undo 0.
  const int64_t applied = std::exchange(context.args.arg1, 0);
  const int64_t oldHp = GetHp(owner);
  // Held in a local, since ChangeHpMax gets only a plain pointer and may raise the death event
  // while using it.
  const auto castParam = buff.CastParam;
  ChangeHpMax(owner, -applied, castParam.get());
  RecomputeHpMax(owner);

  int64_t shownChange = GetHp(owner) - oldHp;
  // The hit points are restored, and the change shown is just the part above the new maximum: 900
  // against a maximum of 800 shows -100, and 700 shows 0.
  if (LeavesHpAlone(context.desc)) {
    BattleHeroExt::SetHp(owner, oldHp);
    shownChange = std::min<int64_t>(GetHpMax(owner) - oldHp, 0);
  }
  const auto record = BattleDamageCalc::CreateDamageData(*buff.caster, owner, *buff.caster, buff.SpellId(), buff.Level,
                                                         SpellDamageType::Physical, SpellLostHpType::Common);
  record->chgHp = shownChange;
  // The stamps come last because they read the owner, whose maximum and hit points must be settled
  // by now.
  HurtRecord::StampMaxima(*record, owner);
  HurtRecord::StampHp(*record, owner);
  BattleObjExt::NotifyHurtOutput(context.battle, *record);
  TraceBuffEffect(context, "BuffEffectAddHpMax.RemoveEffectInner", "undone", applied);
}

BRASK_EFFECT(BuffEffectAddHpMax);

// Takes a share of something off the owner's maximum hit points. Only the transient cut is undone.
class BuffEffectLoseHpMaxByRate : public BuffEffectBase {
 public:
  // The cast is passed on to the shared routes so that a death caused by the loss can be reported.
  // A `param2` outside the four modes does nothing.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    BattleHero& owner = *context.buff.owner;
    if (BattleHeroExt::IsDead(owner)) {
      return TraceBuffEffect(context, "BuffEffectLoseHpMaxByRate.DoEffectInner dead owner");
    }

    const int32_t rate = context.desc.param1;
    const int64_t shareOfMax = GetHpMax(owner) * rate / PerMille;
    switch (Mode{context.desc.param2}) {
      case Mode::Transient: return CutTransiently(context, rate);
      case Mode::ByDamage: {
        // With 5000 new damage at 100 per mille the amount is 500; a cap of 300 brings it down to
        // 300. It is negated because ChangeLoseHpMax treats negative changes as losses.
        const int64_t amount = Capped(context, TakeUncountedDamage(castParam) * rate / PerMille);
        return BuffEffectAddHpMax::ChangeLoseHpMax(owner, -amount, &castParam);
      }
      case Mode::ByHpMax:
        // A negative rate would turn the loss into a gain, so it is stopped here.
        if (rate >= 1) BuffEffectAddHpMax::ChangeLoseHpMax(owner, -Capped(context, shareOfMax), &castParam);
        return;
      case Mode::HpAndHpMax: {
        const int64_t amount = Capped(context, shareOfMax);
        // The hit points drop first, so the death check at the end of ChangeHpMax sees them
        // already lowered.
        BattleHeroExt::AddHp(owner, -amount);
        return BuffEffectAddHpMax::ChangeHpMax(owner, -amount, &castParam);
      }
      default: return;
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const int64_t taken = context.args.arg1;
    if (taken != 0 && Mode{context.desc.param2} == Mode::Transient) {
      AddProp(*context.buff.owner, CSPropIDType::HpMax, taken);
    }
    TraceBuffEffect(context, "BuffEffectLoseHpMaxByRate.RemoveEffectInner", "taken", taken);
  }

 private:
  enum class Mode : int32_t { Transient = 0, ByDamage = 1, ByHpMax = 2, HpAndHpMax = 3 };

  // 0 is no cap.
  static int64_t GetMax(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    // The cap comes from a property of the caster, although the owner bears the loss. A property
    // of 2000 at 150 per mille caps the amount at 300. An invalid property or a rate below 1 means
    // no cap.
    const CSPropIDType propId{desc.param3};
    const int32_t rate = desc.param4;
    return HeroProp::IsValidProp(propId) && rate >= 1 ? GetProp(caster, propId) * rate / PerMille : 0;
  }

  static int64_t Capped(const BuffEffectContext& context, int64_t amount) {
    const int64_t cap = GetMax(*context.buff.caster, context.desc);
    return cap >= 1 ? std::min(amount, cap) : amount;
  }

  // What the spell behind the activating event has dealt since this was last asked.
  static int64_t TakeUncountedDamage(const SpellCastParam& castParam) {
    // Without an activating event that has a spell behind it, there is no damage to count.
    const auto& trigger = castParam.effectTrigger;
    if (!trigger || !trigger->triggerSpellCastParam || !trigger->triggerSpellCastParam->spellObj) return 0;
    ISpellObj& spell = *trigger->triggerSpellCastParam->spellObj;
    // Moves the mark up to the total while subtracting the old mark. With 5000 dealt and 3000
    // already counted, this gives 2000, and asking again before more damage gives 0. The mark
    // lives on the spell, so all callers for that spell share it.
    return spell.TotalValidDamage - std::exchange(spell.afterDamage, spell.TotalValidDamage);
  }

  // Additions to HpMax are offsets from InitHpMax and do not add up, so a second run lifts the cut and the undo
  // overshoots. Recorded battles depend on both.
  static void CutTransiently(const BuffEffectContext& context, int32_t rate) {
    BattleHero& owner = *context.buff.owner;
    int64_t& taken = context.args.arg1;
    // Rounded down for one layer before the layers multiply: 1005 at 100 per mille gives 100, so
    // three layers cut 300, not 301.
    const int64_t loss = context.buff.Layer * (GetInitHpMax(owner) * rate / PerMille);
    const int64_t oldHpMax = GetHpMax(owner);
    AddProp(owner, CSPropIDType::HpMax, taken - loss);
    // Records the fall that was measured, not the one asked for, so a limit on the maximum is
    // reflected in what removal gives back.
    if (loss != taken) taken += oldHpMax - GetHpMax(owner);
  }
};
BRASK_EFFECT(BuffEffectLoseHpMaxByRate);

// Makes hits that meet a condition take maximum hit points. `arg1` holds the key of its entry.
class BuffEffectConditionLoseHpMax : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    if (BattleHeroExt::IsDead(owner)) {
      BATTLE_TRACE(battle, "BuffEffectConditionLoseHpMax.DoEffectInner fail buff:{0} owner:{1}-{2}", buff.DescId,
                   owner.objId, owner.DescId);
      return;
    }
    // A key is already held, so an entry exists. A second one would overwrite the key, and the
    // first could no longer be found for removal.
    if (args.arg1 != 0) {
      BattleLogExtension::Error(battle,
                                "BuffEffectConditionLoseHpMax.DoEffectInner fail buff:{0} owner:{1}-{2} arg1 is had",
                                buff.DescId, owner.objId, owner.DescId);
      return;
    }

    // A `transRate` below 1 in the row stands for the full 1000 per mille. The sequence number
    // drawn from the battle becomes the entry's key.
    const LoseHpMaxData entry{.seq = battle.GenCastSpellSeq(),
                              .conditionType = desc.param1,
                              .param1 = desc.param2,
                              .param2 = desc.param3,
                              .transRate = desc.param4 < 1 ? PerMille : desc.param4};
    owner.loseHpMaxDatas.push_back(MakeShared<LoseHpMaxData>(entry));
    args.arg1 = entry.seq;
    BATTLE_TRACE(battle, "BuffEffectConditionLoseHpMax.DoEffectInner success hero:{0}-{1} buff:{2}", owner.objId,
                 owner.DescId, buff.DescId);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // The key is stored in a wider argument and narrowed back to compare with `seq`. A key of 0
    // means that no entry was filed, for instance because the owner was dead.
    const auto seq = static_cast<int32_t>(context.args.arg1);
    if (seq != 0) RecordList::RemoveLast(context.buff.owner->loseHpMaxDatas, &LoseHpMaxData::seq, seq);
  }
};
BRASK_EFFECT(BuffEffectConditionLoseHpMax);

}  // namespace Brask
