// Buff effects that give further buffs: with later casts, to several creatures at once, or in steps of a resource.
#include <algorithm>
#include <string>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/rules/buff_conditions.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/resource/rage_svc.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

// The entry goes into the owner's list for `category`, which `[]` creates if it does not exist
// yet. `srcBuffId` records which buff registered the entry, and RemoveExtraBuffParam later finds
// it by that id.
void AddExtraBuffParam(const BattleBuff& buff, SpellCategoryParam category, const NewSpellEffectDesc& desc) {
  const ExtraBuffParam entry{.srcBuffId = buff.DescId,
                             .effectTimes = desc.param1,
                             .targetType = ExtraBuffTargetType{desc.param2},
                             .buffId = desc.param3,
                             .buffLevel = desc.param4,
                             .buffLayer = desc.param5,
                             .buffTime = desc.param6};
  buff.owner->spellExtraBuffMap[category].push_back(MakeShared<ExtraBuffParam>(entry));
}

// Entries are matched by the buff's `DescId`, so one call clears what several runs have
// registered: after three runs of the same buff the list holds three entries, and all three go
// together.
void RemoveExtraBuffParam(const BattleBuff& buff, SpellCategoryParam category) {
  const auto entries = buff.owner->spellExtraBuffMap.find(category);
  // `find` is used because `[]` would insert an empty list for a category that has none.
  if (entries == buff.owner->spellExtraBuffMap.end()) return;
  std::erase_if(entries->second, [&](const Shared<ExtraBuffParam>& entry) { return entry->srcBuffId == buff.DescId; });
}

}  // namespace

// The owner's later casts of one category give a buff to the target they choose. Every run registers another entry.
template <SpellCategoryParam Category>
class BuffEffectAddExtraBuff : public BuffEffectBase {
 public:
  // No buff is given at this point. The run just files the row's parameters on the owner, so the
  // cast and the hit index are not needed.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const final {
    BATTLE_TRACE(context.battle, "BuffEffect{0}AddExtraBuff.DoEffectInner hero {1} buff {2}", Category,
                 context.buff.owner->objId, context.buff.DescId);
    AddExtraBuffParam(context.buff, Category, context.desc);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const final {
    BATTLE_TRACE(context.battle, "BuffEffect{0}AddExtraBuff.RemoveEffectInner hero {1} buff {2}", Category,
                 context.buff.owner->objId, context.buff.DescId);
    RemoveExtraBuffParam(context.buff, Category);
  }
};

// The three classes differ in the template argument alone. It picks the list in the owner's map
// and appears in the trace, so adding and removing use the same category.
class BuffEffectNormalAddExtraBuff : public BuffEffectAddExtraBuff<SpellCategoryParam::Normal> {};
BRASK_EFFECT(BuffEffectNormalAddExtraBuff);

class BuffEffectAutoAddExtraBuff : public BuffEffectAddExtraBuff<SpellCategoryParam::Auto> {};
BRASK_EFFECT(BuffEffectAutoAddExtraBuff);

class BuffEffectManualAddExtraBuff : public BuffEffectAddExtraBuff<SpellCategoryParam::Manual> {};
BRASK_EFFECT(BuffEffectManualAddExtraBuff);

// Each target of the triggering spell gets the next buff of a series.
class BuffEffectOnceAddDifferentBuff : public BuffEffectBase {
 public:
  // Targets are found first, then the ids, and then the two lists are paired by position. Both
  // lists are complete before the first buff is given, so a series with a missing row gives
  // nothing instead of a part.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t duration = desc.param3;
    const int32_t level = desc.param4;
    const bool includeOwner = desc.param5 == 1;
    // The two target helpers below dereference `effectTrigger` without a test of their own, so
    // this check has to come before them.
    if (!castParam.effectTrigger) return;

    HeroList heroes = GetSpellSelectTargets(battle, castParam, buff, desc);
    // The owner is appended further down, so without a target of the spell the owner gets nothing
    // either, even when `param5` is 1.
    if (heroes.empty()) return;
    const std::vector<int32_t> ids = CheckBuffIdIsOk(desc, /*maxCount=*/desc.param6, battle);
    if (ids.empty()) return;
    // Being last, the owner takes the id that follows those of the targets. With two targets and
    // three ids it gets the third; with three targets and three ids none is left for it.
    if (includeOwner) heroes.push_back(buff.owner);

    // The shorter list decides: five heroes and three ids serve the first three heroes, and two
    // heroes and three ids leave the last id unused.
    for (int32_t i = 0; i < std::min(Count(heroes), Count(ids)); ++i) {
      // An id of 0 still uses up its position, so the next hero takes the next id and not this
      // one.
      if (ids[i] == 0) continue;
      SpellEffectAddBuff::AddBuff(battle, *buff.owner, *heroes[i], ids[i], level, 1, duration, &castParam, hitIdx);
      // The id is noted in the effect's own state because RemoveEffectInner has no other record of
      // what was given.
      args.argList.push_back(ids[i]);
    }
    BATTLE_TRACE(battle, "BuffEffectOnceAddDifferentBuff.DoEffectInner hero {0}-{1} buff {2} series {3}",
                 buff.owner->objId, buff.owner->DescId, buff.DescId, Joined(ids));
  }

  // Only the owner loses them; the others keep what they were given.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto& [battle, buff, args, desc] = context;
    // The list holds ids without their receivers, so each positive one is tried on the owner, with
    // all of its layers.
    for (int32_t i = 0; i < Count(args.argList); ++i) {
      const auto id = static_cast<int32_t>(args.argList[i]);
      if (id <= 0) continue;
      SpellBuffSvc::RemoveBuff(battle, *buff.owner, id, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove, 0, 0);
    }
  }

 private:
  // A trigger without a cast does not count as a manual one.
  static HeroList GetSpellSelectTargets(BattleObj& battle, SpellCastParam& castParam, const BattleBuff& buff,
                                        const NewSpellEffectDesc& desc) {
    // For a manual cast the player's chosen targets are read from the owner. In the other cases,
    // including a trigger without a cast, the targets come from running a selection again.
    const auto triggerCast = castParam.effectTrigger->triggerSpellCastParam;
    if (!triggerCast || !triggerCast->isManualCast) return SelectTargetList(battle, castParam, desc);

    HeroList heroes;
    for (const auto& target : buff.owner->_manualSpellSelectTarget) {
      // A chosen entry can be without a hero. It is dropped here because the caller dereferences
      // each element of the list.
      if (target->hero) heroes.push_back(target->hero);
    }
    return heroes;
  }

  // Runs the selection of one row of the triggering spell again.
  static HeroList SelectTargetList(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& desc) {
    // The row number is turned into a key by taking off 1: `param10` of 2 reads the row under key
    // 1. A value of 0 is refused, and so is one above the number of rows.
    const int32_t rowNumber = desc.param10;  // Counted from 1.
    const EffectTrigger& trigger = *castParam.effectTrigger;
    const auto rows = NewSpellEffectDescMgr::Instance().GetGroup(trigger.triggerSpellId, trigger.triggerSpellLevel);
    // The range test alone is not enough, as the group is looked up by key and may lack one inside
    // the range; `contains` guards the `at` that follows.
    if (rows && rowNumber > 0 && rowNumber <= Count(*rows) && rows->contains(rowNumber - 1)) {
      return TargetSelectSvc::SelectEffectTargetInner(battle, castParam, *rows->at(rowNumber - 1));
    }
    BATTLE_TRACE(
        battle,
        "SpellEffectOnceAddDifferentBuff.SelectTargetList:【ERROR】：Can't Find Target By Auto Cast Spell:{0}, "
        "effectIdx:{1}",
        trigger.triggerSpellId, rowNumber);
    return {};
  }

  // The ids of the series; none unless each has a row at the level.
  static std::vector<int32_t> CheckBuffIdIsOk(const NewSpellEffectDesc& desc, int32_t maxCount, BattleObj& battle) {
    // Id number i is `firstId + i * idStep`. A first id of 5001, a step of 10 and a count of 3
    // give 5001, 5011 and 5021. A count of 0 or less gives an empty list, at which the caller
    // stops.
    const int32_t firstId = desc.param1;
    const int32_t idStep = desc.param2;
    const int32_t level = desc.param4;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < maxCount; ++i) {
      const int32_t id = firstId + i * idStep;
      if (!SpellBuffDescMgr::Instance().GetConfig(id, level)) {
        BATTLE_TRACE(battle,
                     "SpellEffectOnceAddDifferentBuff.CheckBuffIdIsOk:【ERROR】！：NotFound buffId:{0}, buffLayer:{1}, "
                     "BuffRootId:{2}, NeedAddCount:{3}, rootIncrease{4}",
                     id, level, firstId, maxCount, idStep);
        // The ids collected so far are dropped as well, which makes the series all or nothing.
        return {};
      }
      ids.push_back(id);
    }
    return ids;
  }

  // The comma goes in front of each id but the first, which is recognised by the text still being
  // empty.
  static std::string Joined(const std::vector<int32_t>& ids) {
    std::string text;
    for (const int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
  }
};
BRASK_EFFECT(BuffEffectOnceAddDifferentBuff);

// A layer for each share of the maximum hit points that the owner has lost since the buff was added.
class BuffEffectPerLostHpAddBuff : public BuffEffectBase {
 public:
  // The effect compares the loss since the buff was added with the steps already paid for, and
  // gives just the difference. It can therefore run after each hit without giving a layer twice.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t stepRate = desc.param1;
    const bool toWeakestFriend = desc.param2 == 1;
    BattleHero& owner = *buff.owner;
    BATTLE_TRACE(battle, "BuffEffectPerLostHpAddBuff.DoEffectInner hero {0}-{1} buff {2}", owner.objId, owner.DescId,
                 buff.DescId);

    // This is a reference into the effect's state, so the count lasts from one run to the next.
    int64_t& stepsGranted = args.arg1;
    const int64_t lostRate = SpellBuffSvc::LostHpRateSinceAdd(buff);
    // With a step of 100, a loss of 300 gives 3 layers and sets the count to 3. When the loss
    // reaches 500, the sum is 500 - 3 * 100 = 200, which gives 2 more.
    const auto layers = static_cast<int32_t>(Div(lostRate - stepsGranted * stepRate, stepRate));
    if (layers < 1) {
      BATTLE_TRACE(battle, "BuffEffectPerLostHpAddBuff.DoEffectInner hero {0}-{1} buff {2} lose {3} not enough",
                   owner.objId, owner.DescId, buff.DescId, lostRate);
      return;
    }
    // The steps are counted before the buff is given. If AddBuff leads to another run of this
    // effect, that run already sees them as granted.
    stepsGranted += layers;

    BattleHero& receiver = toWeakestFriend ? WeakestFriend(battle, owner) : owner;
    // The new buff is credited to the caster of this one, who need not be the owner.
    SpellEffectAddBuff::AddBuff(battle, *buff.caster, receiver, /*buffId=*/desc.param3, /*buffLevel=*/desc.param4,
                                layers, /*duration=*/desc.param5, &castParam, hitIdx);
  }

  // Layers that were given stay when this buff ends; the step count belongs to this effect's state
  // and needs no cleanup.
  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // The owner, and then the earlier friend, wins a tie.
  static BattleHero& WeakestFriend(BattleObj& battle, BattleHero& owner) {
    Ptr<BattleHero> weakest = &owner;
    // Rates are compared, not hit points, so a friend with more hit points left can still be the
    // weakest. The strict `<` is what makes the earlier one win a tie.
    for (const Ptr<BattleHero> other : BattleHeroSvc::GetAliveFriend(battle, owner)) {
      if (BattleHeroExt::GetHpRate(*other) < BattleHeroExt::GetHpRate(*weakest)) weakest = other;
    }
    return *weakest;
  }
};
BRASK_EFFECT(BuffEffectPerLostHpAddBuff);

// A layer for each fixed amount of hit points that the owner has lost since the buff was added.
class BuffEffectPerLostHpValueAddBuff : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    int64_t& stepsGranted = args.arg1;
    // `lostHp` is a running total on the owner, and the buff holds its value from the moment it
    // was added. A total of 5000 then and 7000 now is a loss of 2000.
    const int64_t lost = owner.lostHp - buff.ownerLostHpOnBuffAdd;
    const int64_t steps = Div(lost, desc.param1);
    // With `param1` at 1000, a loss of 2000 makes 2 steps and gives 2 layers. At a loss of 3000
    // there are 3 steps, 2 of them already granted, so 1 layer follows.
    const auto layers = static_cast<int32_t>(steps - stepsGranted);
    if (layers < 1) {
      BATTLE_TRACE(battle, "BuffEffectPerLostHpValueAddBuff.DoEffectInner hero {0}-{1} buff {2} lose {3} not enough",
                   owner.objId, owner.DescId, buff.DescId, lost);
      return;
    }
    stepsGranted = steps;
    // Unlike BuffEffectPerLostHpAddBuff, the receiver is fixed to the owner and the duration
    // passed is 0, not a parameter of the row.
    SpellEffectAddBuff::AddBuff(battle, *buff.caster, owner, /*buffId=*/desc.param2, /*buffLevel=*/desc.param3, layers,
                                /*duration=*/0, &castParam, hitIdx);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectPerLostHpValueAddBuff);

// A layer for each share of the maximum zhen qi gained. The remainder is kept on the owner, for all such buffs.
class BuffEffectGetZhenQiAddBuff : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    constexpr int32_t kStepIsShareOfMaximum = 1;
    const auto& [battle, buff, args, desc] = context;
    // The amount gained arrives as the event value of the trigger; without a trigger it counts as
    // 0 and the run ends.
    const int64_t gain = castParam.effectTrigger ? castParam.effectTrigger->eventValue : 0;
    if (gain < 1) return;

    BattleHero& owner = *buff.owner;
    const int64_t step = desc.param2 * BattleRageSvc::GetRageMax(owner, RageType::ZhenQi) / PerMille;
    // A step below 1 must stop here, since `stored` is divided by it below. It arises when the
    // share is 0 or so small that the division by `PerMille` rounds down to 0.
    if (desc.param1 != kStepIsShareOfMaximum || step < 1) {
      BattleLogExtension::Error(battle,
                                "BuffEffectGetZhenQiAddBuff.DoEffectInner buff:{0} hero:{1}-{2} checkValue error",
                                buff.DescId, owner.objId, owner.DescId);
      return;
    }

    // The remainder of earlier gains is added first. With a step of 100, 70 stored and 260 gained
    // make 330, which gives 3 layers and leaves 30.
    int64_t stored = BattleHeroExt::GetProp(owner, CSPropIDType::ZhenQiEffectValue) + gain;
    const auto layers = static_cast<int32_t>(stored / step);
    if (layers > 0) {
      SpellBuffCreator::CreateBuff(battle, *buff.caster, owner, /*buffId=*/desc.param3, /*buffLevel=*/desc.param4,
                                   layers, /*duration=*/desc.param5, &castParam, hitIdx);
      stored %= step;
    }
    // The value is written even when no layer was due, so small gains add up: with a step of 100,
    // gains of 40 and 70 reach 110, for 1 layer and a remainder of 10.
    BattleHeroExt::SetProp(owner, CSPropIDType::ZhenQiEffectValue, stored);
    BATTLE_TRACE(battle, "BuffEffectGetZhenQiAddBuff.DoEffectInner hero {0}-{1} buff {2} layers {3} remainder {4}",
                 owner.objId, owner.DescId, buff.DescId, layers, stored);
  }

  // The remainder is left alone on purpose of its sharing: clearing it would take progress from
  // the owner's other buffs of this kind.
  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectGetZhenQiAddBuff);

}  // namespace Brask
