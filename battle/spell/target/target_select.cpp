/*
 * Turns a spell's or effect row's settings into an ordered list of targets. Both main paths fill a
 * pool and then thin it by life, creature type, condition and filter; the aiming path also checks
 * distance, while the row path adds a forced target, stealth and a limit on the number. The steps
 * pass one list along and change it in place, so each sees only what the earlier ones left, and
 * its order matters because surplus targets are cut from the back. Rows that aim at a position or
 * let their effect choose bypass that pipeline.
 */
#include "battle/spell/target/target_select.h"

#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/vocabulary.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/cast/multi_condition.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_filter.h"
#include "battle/spell/target/target_list.h"
#include "battle/spell/target/target_picks.h"
#include "battle/spell/target/target_pool.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list_sort.h"

namespace Brask::TargetSelectSvc {
namespace {

using BattleHeroSvc::AppendLiving;
using BattleHeroSvc::Living;

// The set is fetched once and its slots are tested against each creature in turn.
// `CheckMultiCondition` decides how the slot results combine; this function only supplies the test
// of one slot. `cast` is null while a spell is still being aimed.
void KeepByConditionSet(BattleObj& battle, BattleHero& caster, int32_t setId, Ptr<SpellCastParam> cast,
                        HeroList& list) {
  const auto set = SpellEffectTargetConditionMgr::Instance().GetConfig(setId);
  KeepIf(list, [&](BattleHero& hero) {
    return BattleSpellSvc::CheckMultiCondition(set, [&](const auto& slot) {
      return SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &hero, slot.Cond, slot.Param1, slot.Param2,
                                                           cast, slot.Param3);
    });
  });
}

// By the single condition of a spell or of an effect row.
template <class Rule>
void KeepByCondition(BattleObj& battle, BattleHero& caster, const Rule& rule, Ptr<SpellCastParam> cast,
                     HeroList& list) {
  // A condition below 1 means that there is none, so the list stays as it is.
  if (rule.targetCond < 1) return;
  KeepIf(list, [&](BattleHero& hero) {
    return SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &hero, rule.targetCond, rule.targetCondParam1,
                                                         rule.targetCondParam2, cast);
  });
}

// Ranks the whole list instead of testing creatures one by one, so the survivors also come out in
// ascending order of hit points. With hit points 50, 10, 30 and a count of 2, the list becomes 10,
// 30.
void KeepLeastHp(HeroList& list, int32_t count) {
  // Equal hit points compare as greater; recorded battles depend on it.
  ListSort(list, [](auto a, auto b) { return BattleHeroExt::GetHp(*a) < BattleHeroExt::GetHp(*b) ? -1 : 1; });
  // The clamp keeps `resize` from growing the list with null entries or taking a negative size. A
  // count of 0 or less empties the list, and a count above its size keeps everyone.
  list.resize(std::clamp(count, 0, Count(list)));
}

// The creature that an earlier run of the row chose for this one, or its body unit that was chosen last.
Ptr<BattleHero> ForcedTarget(const BattleObj& battle, const EffectArgs& args, const NewSpellEffectDesc& desc) {
  // An object id of 0 means that no target is forced.
  if (args.ForceNextEffectTarget == 0) return nullptr;
  const auto hero = BattleObjExt::GetHeroByObjId(battle, args.ForceNextEffectTarget);
  const auto parts = args.ArgListMap.find(args.ForceNextEffectTarget);
  // The creature itself is the answer unless the row counts body units and a list is stored under
  // that creature's id. A creature that is no longer found gives null here, which also guards the
  // walk over its body below.
  if (!hero || desc.CountLargeSummoner < 1 || parts == args.ArgListMap.end()) return hero;
  // A stored but empty list forces nothing, unlike a missing one, which forces the creature
  // itself.
  if (parts->second.empty()) return nullptr;
  for (const auto part : hero->Body) {
    if (part->objId == parts->second.front()) return part;
  }
  // The stored unit is no longer part of the body; the whole creature is not used in its place.
  return nullptr;
}

// The forced target may then be listed twice.
void DoForceTargetByEffectIdx(const BattleObj& battle, const SpellCastParam& cast, const NewSpellEffectDesc& desc,
                              HeroList& list) {
  if (!cast.spellObj || Count(cast.spellObj->EffectArgs) < desc.effectNo) return;
  if (CountLargeSummoner{desc.CountLargeSummoner} == CountLargeSummoner::OnceEffectBody) return;
  for (const auto& args : cast.spellObj->EffectArgs) {
    // Type and index must both match. The first match ends the search, even when it yields no
    // forced target.
    if (args->effectType != desc.effectType || args->index != desc.effectNo) continue;
    // The front is the place that the later cut by number reaches last.
    if (const auto forced = ForcedTarget(battle, *args, desc)) list.insert(list.begin(), forced);
    return;
  }
}

// The first of the hidden goes to the end of the list, and the others out of it.
void DemoteStealthed(const BattleHero& caster, HeroList& list) {
  Ptr<BattleHero> firstHidden;
  KeepIf(list, [&](BattleHero& hero) {
    const bool seen = HeroStateSvc::CanSelectedWithStealth(hero, &caster);
    if (!seen) firstHidden = &hero;
    return seen;
  });
  if (firstHidden) list.push_back(firstHidden);
}

// The order of the steps carries meaning. The forced target enters after the life, type, condition
// and filter steps, so none of them can remove it, but before stealth and the cut by number, which
// do apply to it. The list must arrive empty.
void RunPipeline(BattleObj& battle, SpellCastParam& cast, const NewSpellEffectDesc& desc, HeroList& list) {
  BattleHero& caster = *cast.caster;
  if (EffectAreaType{desc.areaType} == EffectAreaType::P2P) {
    SelectP2P(battle, cast, desc, list);
    // A point-to-point row may keep a caster that acts on its own death; the area branch below
    // uses the plain test, which makes no such exception. A row with `selectDead` set skips both.
    if (desc.selectDead == 0) SelectAliveP2P(battle, cast, list);
  } else {
    SelectArea(battle, cast, desc, list);
    if (desc.selectDead == 0) SelectAlive(battle, list);
  }
  if (!SkipsHeroTypeCheck(cast, desc)) SelectByHeroType(cast.spellObj.get(), list);
  SelectByTargetCond(battle, caster, desc, list, &cast);
  TargetFilterSvc::FilterTarget(battle, caster, cast.spellObj.get(), TargetFliterType{desc.targetFilter},
                                desc.targetFilterParam1, list, &cast);
  DoForceTargetByEffectIdx(battle, cast, desc, list);

  const EffectTargetType type{desc.targetType};
  // Rows with other target types keep hidden creatures in their place. Here a hidden one put back
  // at the end is the first to go when there are too many targets, and is still hit when there is
  // room.
  if (type == EffectTargetType::All || type == EffectTargetType::Enemy) DemoteStealthed(caster, list);
  // With 7 creatures left and a maximum of 3, the last 4 are removed. With 2 left the difference
  // is -1, and nothing is removed.
  DeleteTargetByNum(battle, list, Count(list) - CalcTargetNum(desc), desc);
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectEffectTargetInner valid target num {0}", Count(list));
}

// Keeps the order and length of the list: a null entry becomes a default target and is not
// dropped.
EffectTargetList ToEffectTargets(const HeroList& heroes, EffectTargetType type) {
  EffectTargetList targets;
  targets.reserve(heroes.size());
  for (const auto hero : heroes) targets.push_back(BattleHeroToEffectTarget(hero, type));
  return targets;
}

// The source of the cast picks the overload, a spell before a buff. A cast with neither has no
// targets.
HeroList LetEffectDecide(BattleObj& battle, SpellCastParam& cast, const NewSpellEffectDesc& desc) {
  if (const auto spell = cast.Spell()) return SelectEffectDecideTarget(battle, cast, *spell, desc);
  if (const auto buff = cast.Buff()) return SelectEffectDecideTarget(battle, cast, *buff, desc);
  return {};
}

// The rotation keeps the others in order: moving C in A, B, C, D gives C, A, B, D. A creature that
// is not in the list is not added.
void MoveToFront(HeroList& list, Ptr<BattleHero> hero) {
  const auto found = std::find(list.begin(), list.end(), hero);
  if (found != list.end()) std::rotate(list.begin(), found, found + 1);
}

// Only fills the pool. The caster, its summons and its creator go in without a test of life, which
// the caller makes afterwards.
void AppendCastPool(BattleObj& battle, BattleHero& caster, const BattleSpell& spell, HeroList& list) {
  switch (spell.castTargetType) {
    case SpellCastTargetType::Enemy: return AppendLiving(Living::Enemies, caster, list);
    case SpellCastTargetType::Friend: return AppendLiving(Living::Friends, caster, list);
    case SpellCastTargetType::FriendExcludeSelf:
      AppendLiving(Living::Friends, caster, list);
      Remove(list, &caster);
      return;
    case SpellCastTargetType::Self: return list.push_back(&caster);
    // Replaces the list where the other cases append, so it relies on the list being empty on
    // entry.
    case SpellCastTargetType::SpecialSummon: return list.assign(caster.summons.begin(), caster.summons.end());
    case SpellCastTargetType::All: return SelectAllSides(battle, list);
    case SpellCastTargetType::AllExcludeSelf:
      SelectAllSides(battle, list);
      Remove(list, &caster);
      return;
    case SpellCastTargetType::Creator:
      if (caster.creator) list.push_back(caster.creator);
      return;
    // An unknown type is logged and leaves the pool empty, so the spell finds no target.
    default:
      BattleLogExtension::Error(battle,
                                "TargetSelectSvc.SelectSpellCastTarget battle {0} spell {1} invalid targetType {2}",
                                battle.BattleId(), spell.DescId, spell.castTargetType);
  }
}

}  // namespace

HeroList SelectSpellCastTarget(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> aiEnemy, BattleSpell& spell) {
  ScratchList list(battle);
  // This filter builds the list by itself, and none of the steps below are applied to its result.
  if (spell.targetFilter == TargetFliterType::DirectionByCaster) {
    TargetFilterSvc::FilterDirectionByCaster(caster, &spell, *list, spell.targetFilterParam1);
    return *list;
  }

  const SpellCastTargetType type = spell.castTargetType;
  AppendCastPool(battle, caster, spell, *list);
  // The AI's preferred enemy goes first before anything is removed, so it leads the list only if
  // it passes the tests that follow. Other target types ignore `aiEnemy`.
  if (type == SpellCastTargetType::Enemy) {
    MoveToFront(*list, aiEnemy);
    SelectCanSelected(battle, caster, spell, *list);
  }
  SelectAlive(battle, *list);
  // The caster and its summons are exempt from the type test.
  if (type != SpellCastTargetType::Self && type != SpellCastTargetType::SpecialSummon) SelectByHeroType(&spell, *list);
  SelectDistance(caster, spell, *list);
  // No cast exists yet at this stage, so the filter and the conditions below receive null for it.
  TargetFilterSvc::FilterTarget(battle, caster, &spell, spell.targetFilter, spell.targetFilterParam1, *list, nullptr);
  // A condition set replaces the single condition; the two are never combined.
  if (spell.castCondMulti > 0) {
    KeepByConditionSet(battle, caster, spell.castCondMulti, nullptr, *list);
  } else {
    KeepByCondition(battle, caster, spell, nullptr, *list);
  }
  return *list;
}

EffectTargetList SelectEffectTarget(BattleObj& battle, SpellCastParam& castParam,
                                    const NewSpellEffectDesc& effectDesc) {
  const EffectTargetType type{effectDesc.targetType};
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectEffectTarget caster {0} spell {1} {2} selectPos {3}",
               castParam.CasterId(), castParam.SpellId(), type, castParam.selectPosition);
  switch (type) {
    // Such a row has no pool to select from: its caller has to supply the targets, so the call is
    // logged and yields nothing.
    case EffectTargetType::None:
      BattleLogExtension::Error(battle,
                                "TargetSelectSvc.SelectEffectTarget caster {0} spell {1} targetType is None, you need "
                                "calc target before call this function!",
                                castParam.CasterId(), castParam.SpellId());
      return {};
    case EffectTargetType::Position:
    case EffectTargetType::PositionCasterCond: {
      // Both position types give exactly one target of type `Position`, with no creature and only
      // the x and z of the aim point.
      const Vector3IntFloat aim = AimPoint(castParam);
      return {MakeShared<EffectTarget>(EffectTargetType::Position, nullptr, aim.x, aim.z)};
    }
    // The effect's choice is used as it stands: no life test, condition, filter or limit from the
    // pipeline is applied here.
    case EffectTargetType::EffectDecide: return ToEffectTargets(LetEffectDecide(battle, castParam, effectDesc), type);
    default: {
      ScratchList heroes(battle);
      RunPipeline(battle, castParam, effectDesc, *heroes);
      return ToEffectTargets(*heroes, type);
    }
  }
}

// Runs the pipeline whatever the row's target type, without the special cases of
// `SelectEffectTarget`, and returns creatures in place of effect targets.
HeroList SelectEffectTargetInner(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& effectDesc) {
  ScratchList heroes(battle);
  RunPipeline(battle, castParam, effectDesc, *heroes);
  return *heroes;
}

HeroList SelectEffectDecideTarget(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell,
                                  const NewSpellEffectDesc& effectDesc) {
  const auto effect = EffectMgr::GetEffect(effectDesc.effectType);
  if (effect) return effect->SelectEffectTargetList(battle, castParam, spell, effectDesc);
  BattleLogExtension::Error(battle,
                            "TargetSelectSvc.SelectEffectDecideTarget spell {0} index {1} invalid effect type {2}",
                            spell.DescId, effectDesc.GetEffectIdx(), effectDesc.effectType);
  return {};
}

HeroList SelectEffectDecideTarget(BattleObj& battle, SpellCastParam& castParam, BattleBuff& buff,
                                  const NewSpellEffectDesc& effectDesc) {
  const int32_t index = effectDesc.GetEffectIdx();
  const auto effect = EffectMgr::GetEffect(effectDesc.effectType);
  if (!effect) {
    BattleLogExtension::Error(battle,
                              "TargetSelectSvc.SelectEffectDecideTarget buff {0} index {1} invalid effect type {2}",
                              buff.DescId, index, effectDesc.effectType);
    return {};
  }
  // A buff's effect works with stored arguments for its row, so they are created on first use,
  // before the effect is asked. If that fails, the row gets no targets.
  const auto args = BattleSpellSvc::CreateEffectArgsIfNull(battle, buff, index, effectDesc.effectType);
  if (!args) {
    BattleLogExtension::Error(battle, "TargetSelectSvc.SelectEffectDecideTarget buff {0} invalid effectIdx {1}",
                              buff.DescId, index);
    return {};
  }
  return effect->SelectEffectTargetList(battle, castParam, buff, *args, effectDesc);
}

// Exactly one branch runs. A condition set wins over `targetCond`, and two conditions are handled
// here because they work on the list: one ranks it, the other removes the caster. The rest are
// tested creature by creature.
void SelectByTargetCond(BattleObj& battle, BattleHero& caster, const NewSpellEffectDesc& desc, HeroList& targetList,
                        Ptr<SpellCastParam> castParam) {
  const int32_t oldCount = Count(targetList);
  const SpellConditionType condition{desc.targetCond};
  if (desc.targetCondMulti > 0) {
    KeepByConditionSet(battle, caster, desc.targetCondMulti, castParam, targetList);
  } else if (condition == SpellConditionType::LeastHp) {
    // For this condition the first parameter is the number of creatures to keep.
    KeepLeastHp(targetList, desc.targetCondParam1);
  } else if (condition == SpellConditionType::TargetNotCaster) {
    Remove(targetList, &caster);
  } else {
    KeepByCondition(battle, caster, desc, castParam, targetList);
  }
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectByTargetCond caster {0} cond {1} targetNum old {2} new {3}", caster.objId,
               desc.targetCond, oldCount, Count(targetList));
}

Shared<EffectTarget> BattleHeroToEffectTarget(Ptr<BattleHero> hero, EffectTargetType targetType) {
  if (!hero) return MakeShared<EffectTarget>();
  // A probe of the direction filter has no object id, and stands only for its position.
  return MakeShared<EffectTarget>(targetType, hero->objId != 0 ? hero : nullptr, hero->posX, hero->posZ);
}

Maybe<HeroList> GetSpellSelectTargets(BattleObj& battle, SpellCastParam& castParam) {
  // Index 0 matches no row, since `SelectTargetList` counts from 1, so a cast that is not manual
  // ends with a trace and no value.
  if (!castParam.isManualCast) return SelectTargetList(battle, castParam, 0);
  const auto attacker = castParam.Attacker();
  // No attacker gives no value, while an attacker who chose nothing gives an empty list; callers
  // can tell the two apart.
  if (!attacker) return std::nullopt;
  HeroList heroes;
  for (const auto& target : attacker->_manualSpellSelectTarget) {
    // Choices that carry no creature are left out.
    if (target->hero) heroes.push_back(target->hero);
  }
  return heroes;
}

Maybe<HeroList> SelectTargetList(BattleObj& battle, SpellCastParam& castParam, int32_t hitIdx) {
  const auto& trigger = castParam.effectTrigger;
  const auto group =
      trigger ? NewSpellEffectDescMgr::Instance().GetGroup(castParam.SpellId(), castParam.SpellLevel()) : nullptr;
  // `hitIdx` counts from 1 and the group from 0: with 3 rows, 1 to 3 are accepted, and 3 reads the
  // entry at 2. The `contains` test comes before `at` because an index within the count may still
  // have no row.
  if (group && hitIdx >= 1 && hitIdx <= Count(*group) && group->contains(hitIdx - 1)) {
    return SelectEffectTargetInner(battle, castParam, *group->at(hitIdx - 1));
  }
  BATTLE_TRACE(battle,
               "TagrtSelectSvc.SelectTargetList:【ERROR】：Can't Find Target By Auto Cast Spell:{0}, effectIdx:{1}",
               trigger ? std::optional(trigger->triggerSpellId) : std::nullopt, hitIdx);
  return std::nullopt;
}

// A maximum of 0 or less still allows one target.
int32_t CalcTargetNum(const NewSpellEffectDesc& effectDesc) { return std::max(effectDesc.targetNumMax, 1); }

void DeleteTargetByNum(BattleObj& battle, HeroList& targetList, int32_t deleteNum,
                       const NewSpellEffectDesc& effectDesc) {
  // Removal starts at the back, so the best-placed targets survive. A negative number removes
  // nothing, and one above the size stops at an empty list.
  for (; deleteNum > 0 && !targetList.empty(); --deleteNum) {
    BATTLE_TRACE(battle, "TargetSelectSvc.DeleteTargetByNum target {0} removed ,For effectType:{1}",
                 targetList.back()->objId, effectDesc.effectType);
    targetList.pop_back();
  }
}

}  // namespace Brask::TargetSelectSvc
