/*
 * Puts a buff on a creature, or merges the request into the buff of the same id that it already
 * has. CreateBuff demands a cast and hands over to CreateBuffInner, which finds the row, checks
 * immunity, works out layers and duration, and packs them into an Addition. From there BuildBuff
 * makes and registers a new buff, or AddToExisting applies the row's relation; Announce then
 * raises the creation events. Replacements go back through CreateBuff, so calls can nest. A buff
 * is registered before its creation events, because those may already end it.
 */
#include "battle/buff/rules/buff_creator.h"

#include <algorithm>

#include "battle/buff/rules/buff_activation.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_registry.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/rules/immunity.h"
#include "battle/buff/rules/nesting_scope.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_snapshot.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/world/map/ai_object.h"
#include "battle/world/map/game_app.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask::SpellBuffCreator {
namespace {

constexpr int32_t kMinDurationMs = 100;
constexpr int32_t kLayerPerBodyUnit = -1;  // As a row's `layerMax`.

// One accepted request for a buff.
struct Addition {
  BattleObj& battle;
  BattleHero& caster;
  BattleHero& target;
  const SpellBuffDesc& row;
  SpellCastParam& cast;
  int32_t hitIdx;
  int32_t layerCap;
  int32_t layers;    // As reported to the view, also by the relations that add none.
  int32_t duration;  // With its modifiers.
};

// Sets the cap to the target's body units when the row asks for it: with 4 units the cap becomes
// 4. A target without any keeps the 1 that CreateBuffInner started from, since max(-1, 1) is 1,
// and the request goes on.
void DoBigSummonLayerEvent(const SpellBuffDesc& row, const BattleHero& target, int32_t& layerCap) {
  if (row.layerMax != kLayerPerBodyUnit) return;
  if (target.BigBodySummonUnit >= 1) {
    layerCap = target.BigBodySummonUnit;
    return;
  }
  BattleLogExtension::Error(
      target.Battle,
      "SpellBuffCreator.CreateBuffInner【Error】:BigBodySummon Not Found BodyUnit,Please Check TargetDescId:{0}",
      target.DescId);
}

void CopySpellColumns(BattleBuff& buff, const SpellBuffDesc& row) {
  buff.DescId = row.id;
  buff.Level = row.level;
  buff.CategoryParam = SpellCategoryParam{row.categoryParam};
  buff.spellType = SpellType{row.spellType};
  buff.RangeType = SpellRangeType{row.spellRangeType};
  buff.spellTag = SpellTag{row.tag};
  buff.specialEffectTag = SpecialEffectTag{row.specialEffectTag};
  buff.specialEffectMaxDist = row.specialEffectMaxDist;
  buff.EffectRateIgnoreHit = row.effectRateIgnoreHit == 1;
  buff.CanLifeSteal = row.canLifeSteal == 1;
  buff.LifeStealRate = row.lifeStealRate;
  buff.IgnoreDefRate = row.ignoreDefRate;
  buff.CriRateAdd = row.criRateAdd;
  buff.CriPowerAdd = row.criPowerAdd;
  buff.CostEnergy = row.costEnergy;
  buff.Cost1Type = row.cost1Type;
  buff.Cost1Param1 = row.cost1Param1;
  buff.Cost1Param2 = row.cost1Param2;
  buff.Cost2Type = row.cost2Type;
  buff.Cost2Param1 = row.cost2Param1;
  buff.Cost2Param2 = row.cost2Param2;
}

// `notDispelling` is not copied, so the bulk removals spare no buff; recorded battles depend on it.
void CopyKindColumns(BattleBuff& buff, const SpellBuffDesc& row) {
  buff.buffType = BuffType{row.buffType};
  for (int32_t i = 0; i < BattleBuff::TagSlots; ++i) buff.buffType2[i] = BuffType2{row.buffType2[i]};
  buff.needNotifyView = row.needNotifyView;
  buff.isLinkBuff = row.isLinkBuff > 0;
  buff.attackIdType = BuffAttackIdType{row.attackIdType};
  buff.durationCfg = row.duration;
  // Kept raw: it can be 0 or -1, and StackLayers then uses the cap worked out for the request.
  buff.MaxLayer = row.layerMax;
}

void CopyActivationColumns(BattleBuff& buff, const SpellBuffDesc& row) {
  buff.intervalConfig = row.interval;
  buff.intervalLeftTime = std::max(row.firstActiveDelayTime, 0);
  buff.execLimit = row.execLimitNum;
  buff.targetType = BuffCastTargetType{row.targetType};
  buff.activeCond = row.activeCond;
  buff.activeCondParam1 = row.activeCondParam1;
  buff.activeCondParam2 = row.activeCondParam2;
  buff.activeEventCdConfig = row.activeEventCd;
  buff.notActive = row.notActive;
  buff.totalActiveEvent = BuffEffectEvent{row.totalActiveEvent};
  buff.totalActiveParam1 = row.totalActiveParam1;
  buff.totalActiveParam2 = row.totalActiveParam2;
  // Set if the total slot or any other slot listens to BuffRemove. The loop below can turn it on
  // but not off, and this line needs `totalActiveEvent` already copied.
  buff.activeOnBuffRemove = buff.totalActiveEvent == BuffEffectEvent::BuffRemove;
  for (int32_t i = 0; i < BattleBuff::ActiveSlots; ++i) {
    buff.active_event[i] = BuffEffectEvent{row.active_event[i]};
    if (buff.active_event[i] == BuffEffectEvent::BuffRemove) buff.activeOnBuffRemove = true;
  }
  buff.active_param1 = row.active_param1;
  buff.active_param2 = row.active_param2;
}

void CopyRemovalColumns(BattleBuff& buff, const SpellBuffDesc& row) {
  buff.limitMinCount = row.limitMinCount;
  buff.removeTriggerSpellCd = row.removeTriggerSpellCd;
  for (int32_t i = 0; i < BattleBuff::RemoveSlots; ++i) buff.remove_event[i] = BuffRemoveEvent{row.remove_event[i]};
  buff.remove_param1 = row.remove_param1;
  buff.remove_layer = row.remove_layer;
}

// Baselines for what the owner goes through while it has the buff. LostHpRateSinceAdd subtracts
// the first of them, so calling this again on a refresh makes that count start over from 0; adding
// layers leaves the baselines alone.
void SnapshotOwner(BattleBuff& buff, const BattleHero& owner) {
  buff.ownerLostHpOnBuffAdd = owner.lostHp;
  buff.ownerImmuneDamageOnBuffAdd = owner.totalImmuneDamage;
  buff.ownerAttackedCountOnBuffAdd = owner.attackedCount;
}

// The type, tags and event slots must already be copied, as they decide which lists and maps the
// buff joins. A list added here needs its counterpart on removal, or ended buffs would stay in it.
void Register(const Shared<BattleBuff>& buff, BattleHero& caster, BattleHero& owner) {
  owner.buffList.push_back(buff);
  if (buff->IsHighFreqTickBuff()) owner.highFreqBuffList.push_back(buff);
  SpellBuffSvc::AddBuffDoBuffEventMap(owner, *buff);
  SpellBuffSvc::AddBuffDoRemoveBuffEventMap(owner, *buff);
  if (buff->buffType == BuffType::DissolveHeal) owner.dissolveHealBuff.push_back(buff);
  if (buff->buffType == BuffType::Shield) owner.shieldBuff.push_back(buff);
  if (buff->HasType2(BuffType2::TotalDmg)) owner.TotalDmgBuff = buff;
  if (buff->HasType2(BuffType2::BeDefend)) owner.DefendBuff = buff;
  if (caster.objId != owner.objId) caster.addOthersBuff.push_back(buff);
}

// A group with a row that rewrites other rows is cloned, so that the changes stay on one buff.
Shared<SpellEffectGroup> EffectRowsOf(const SpellBuffDesc& row) {
  const auto group = NewSpellEffectDescMgr::Instance().GetGroup(row.id, row.level);
  if (!group) return MakeShared<SpellEffectGroup>();
  const bool rewritesRows = std::any_of(group->begin(), group->end(), [](const auto& entry) {
    return EffectType{entry.second->effectType} == EffectType::ModifySpellEffectDesc;
  });
  return rewritesRows ? NewSpellEffectDescMgr::CloneGroup(*group) : group;
}

// ParamAttack falls back to the caster when the cast names no attacker. Owner makes the buff's
// target the attacker, and the other kinds give the caster.
Ptr<BattleHero> PickAttacker(BuffAttackIdType attackIdType, const Addition& add) {
  if (attackIdType == BuffAttackIdType::ParamAttack && add.cast.newBuffAttacker) return add.cast.newBuffAttacker;
  return attackIdType == BuffAttackIdType::Owner ? &add.target : &add.caster;
}

// The columns come first because later steps read them back from the buff: PickAttacker the attack
// kind, Register the type, tags and slots. Register follows once the fields are filled in, so no
// list holds a half-made buff.
Shared<BattleBuff> BuildBuff(const Addition& add) {
  const auto buff = MakeShared<BattleBuff>();
  buff->objId = add.battle._game->_aiOjbectMgr->GenNextObjId();
  CopySpellColumns(*buff, add.row);
  CopyKindColumns(*buff, add.row);
  CopyActivationColumns(*buff, add.row);
  CopyRemovalColumns(*buff, add.row);
  buff->newSpellEffectDescGroup = EffectRowsOf(add.row);

  buff->owner = &add.target;
  buff->caster = &add.caster;
  buff->attacker = PickAttacker(buff->attackIdType, add);
  SnapshotOwner(*buff, add.target);
  buff->remainTime = add.duration;
  buff->Layer = add.layers;
  buff->ChangeLayer = add.layers;
  buff->castSpellSeq = add.cast.CastSeq;
  buff->TransParam = add.cast.transParam;
  buff->DmgHealReviseRate = add.cast.newBuffReviseRate;
  if (buff->buffType == BuffType::Damage) {
    buff->casterPropCache = BattleDamageCalc::CreateDamageCalcParam(add.battle, add.caster);
  }

  Register(buff, add.caster, add.target);
  if (buff->buffType == BuffType::ShowCd) BattleObjExt::NotifyBuffCd(add.battle, *buff);
  BATTLE_TRACE(add.battle, "SpellBuffCreator.CreateBuff caster {0} owner {1} buff {2} layer {3} remain {4}",
               add.caster.objId, add.target.objId, buff->DescId, buff->Layer, buff->remainTime);
  return buff;
}

// What follows for a new buff and for a stacked one alike, so stacking runs the creation rows again.
Shared<BattleBuff> Announce(const Addition& add, Shared<BattleBuff> buff) {
  // The shared pointer held here keeps the buff alive to the last line, even when the creation
  // events end it and take it off its lists.
  BattleObj& battle = add.battle;
  if (buff->isLinkBuff) SpellBuffSvc::AddLinkBuff(battle, *buff);
  // The view hears of the buff before the creation events run, and so before anything they set
  // off.
  if (add.row.needNotifyView == 1 && add.target.heroType != HeroType::Commander) {
    BattleIOSvc::OnAddBuff(battle, MakeAddBuffOutput(*buff, add.layers));
  }
  SpellBuffEvent::OnBuffCreate(battle, *buff, &add.cast, add.hitIdx);
  SpellBuffEvent::OnBuffNumChg(battle, add.target, SpellBuffEvent::BuffNumChange::Added);
  MainlandScriptSvc::CreateBuff(battle, *buff);
  BattleSpecialStatisticsSvc::StatistMaxBuffLayer(*buff);
  return buff;
}

void RemoveReplaced(const Addition& add, BattleBuff& oldBuff) {
  SpellBuffSvc::RemoveBuffObj(add.battle, add.target, oldBuff, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove,
                              add.cast.SpellId(), /*spellStage=*/1);
}

// Both replacements count toward the nesting limit: a buff whose end adds it again would be replaced for ever.
Shared<BattleBuff> ReplaceBuffOnLayerMax(const Addition& add, BattleBuff& oldBuff, bool oldBuffEnding) {
  const BuffNestingScope nesting(add.battle);
  // Read before the removal, which can change the count. With `newBuffLayer` 1 a buff that has
  // filled up at 5 passes on 5 layers, which the new row's own cap may cut; otherwise the new buff
  // starts with 1.
  const int32_t layers = add.row.newBuffLayer == 1 ? oldBuff.Layer : 1;
  const int32_t newBuffId = add.row.layerMaxBuff;
  BATTLE_TRACE(add.battle, "SpellBuffCreator.ReplaceBuffOnLayerMax old buff {0} new buff {1},newBuffLayer{2}",
               oldBuff.DescId, newBuffId, layers);
  if (oldBuffEnding) {
    // Its removal is under way. Removing it again would run its end events again, and those can fill it again; the
    // layers just stacked fall away instead.
    oldBuff.Layer = 0;
  } else {
    RemoveReplaced(add, oldBuff);
  }
  // The old buff is still readable after its removal, because CreateBuffInner holds a shared
  // pointer to it. The new one takes over its level, and the duration of 0 lets it use its own
  // row's.
  return CreateBuff(add.battle, add.caster, add.target, newBuffId, oldBuff.Level, layers, /*duration=*/0, &add.cast,
                    add.hitIdx);
}

Shared<BattleBuff> ReplaceBuffByRelation(const Addition& add, BattleBuff& oldBuff) {
  // The old buff is in the middle of its end events: it cannot be removed again, and would be found again.
  if (oldBuff.Layer == 0) return Announce(add, BuildBuff(add));

  const BuffNestingScope nesting(add.battle);
  BATTLE_TRACE(add.battle, "SpellBuffCreator.ReplaceBuffByRelation old buff {0} new buff {1}", oldBuff.DescId,
               add.row.id);
  RemoveReplaced(add, oldBuff);
  // The duration gets its modifiers a second time, and the layers asked for are lost; recorded battles depend on it.
  return CreateBuff(add.battle, add.caster, add.target, add.row.id, add.row.level, /*addLayer=*/1, add.duration,
                    &add.cast, add.hitIdx);
}

// Tells whether the buff is now full.
bool StackLayers(Addition& add, BattleBuff& buff) {
  // `add.layers` is cut to what still fits, so the view is told the real gain. With a cap of 5, 4
  // layers present and 3 asked for, 1 is added and the result is true. A buff that was already
  // full gains 0 and also gives true, so a further request can still set off the replacement.
  const int32_t cap = add.row.layerMax >= 1 ? buff.MaxLayer : add.layerCap;
  if (buff.Layer + add.layers > cap) add.layers = cap - buff.Layer;
  buff.Layer += add.layers;
  buff.ChangeLayer = add.layers;
  buff.TransParam = add.cast.transParam;
  return buff.Layer == cap;
}

// Damage over time stays with the strongest caster that has stacked it.
void TakeOverCaster(const Addition& add, BattleBuff& buff) {
  // Other buffs pass to whoever stacked them last. For damage the comparison is with the attack in
  // the snapshot, not the old caster's current one, and a tie changes nothing: against 500, a
  // caster with 500 is passed over and one with 501 takes the buff.
  if (BuffType{add.row.buffType} != BuffType::Damage) {
    buff.caster = &add.caster;
  } else if (!buff.casterPropCache ||
             BattleHeroExt::GetProp(add.caster, CSPropIDType::Atk) > buff.casterPropCache->atk) {
    buff.caster = &add.caster;
    buff.casterPropCache = BattleDamageCalc::CreateDamageCalcParam(add.battle, add.caster);
  }
}

// A negative time outranks every other and is kept once set. Otherwise the longer time wins: with
// 3000 left, 2000 changes nothing and 5000 gives 5000; a request of -1 gives -1, and after that
// 5000 no longer counts.
void ExtendTime(BattleBuff& buff, int32_t duration) {
  if (duration < 0) {
    buff.remainTime = duration;
  } else if (buff.remainTime >= 0) {
    buff.remainTime = std::max(buff.remainTime, duration);
  }
}

// Takes a copy of the request, since the relations adjust its layers and duration. A relation that
// breaks out of the switch goes on to update caster and time and to announce the buff; one that
// returns skips that for the old buff.
Shared<BattleBuff> AddToExisting(Addition add, const Shared<BattleBuff>& buff) {
  const BuffRelationType relation{add.row.relation};
  switch (relation) {
    case BuffRelationType::Refresh:
      SnapshotOwner(*buff, add.target);
      buff->TransParam = add.cast.transParam;
      SpellBuffSvc::RefreshBuff(add.battle, *buff);
      break;
    case BuffRelationType::AddLayer: {
      // Only a buff in the middle of its end events is found without a layer.
      const bool ending = buff->Layer == 0;
      // StackLayers stands first because it must run whether or not the row names a follow-up
      // buff. `ending` has to be taken before it, as it lifts the count above 0.
      if (StackLayers(add, *buff) && add.row.layerMaxBuff >= 1) return ReplaceBuffOnLayerMax(add, *buff, ending);
      break;
    }
    case BuffRelationType::Unique:
      BATTLE_TRACE(add.battle,
                   "SpellBuffCreator.CreateBuff is UniqueBuff caster {0} target {1} unique buff {2} already exist",
                   add.caster.objId, add.target.objId, add.row.id);
      return nullptr;
    case BuffRelationType::Replace: return ReplaceBuffByRelation(add, *buff);
    case BuffRelationType::AddTime:
      // The sum is handed to ExtendTime, where it wins as the longer time: 3000 left and 2000
      // asked for make 5000. If either is negative nothing is summed.
      if (add.duration >= 1 && buff->remainTime >= 0) add.duration += buff->remainTime;
      break;
    case BuffRelationType::HighLevelCover:
      if (buff->Level < add.row.level) return ReplaceBuffByRelation(add, *buff);
      break;
    // This can also shorten a buff: 8000 left and 3000 asked for leave 3000. ExtendTime then finds
    // both equal.
    case BuffRelationType::CoverRemainTime: buff->remainTime = add.duration; break;
    default: break;
  }

  TakeOverCaster(add, *buff);
  ExtendTime(*buff, add.duration);
  BATTLE_TRACE(
      add.battle,
      "SpellBuffCreator.CreateBuff has old buff , caster {0} owner {1} buff {2} relation {3} layer {4} remain {5} ",
      add.caster.objId, add.target.objId, buff->DescId, relation, buff->Layer, buff->remainTime);
  return Announce(add, buff);
}

Shared<BattleBuff> CreateBuffInner(BattleObj& battle, BattleHero& caster, BattleHero& target, int32_t buffId,
                                   int32_t buffLevel, int32_t addLayer, int32_t duration, SpellCastParam& castParam,
                                   int32_t hitIdx) {
  const auto row = SpellBuffSvc::GetBuffDescDynamicLevel(buffId, buffLevel);
  if (!row) {
    BattleLogExtension::Error(battle, "SpellBuffCreator.CreateBuff buff {0} level {1} no SpellBuffDesc", buffId,
                              buffLevel);
    return nullptr;
  }
  int32_t layerCap = std::max(row->layerMax, 1);
  DoBigSummonLayerEvent(*row, target, layerCap);

  // The check comes before the search for an existing buff, so an immune target gets no added
  // layers or time either.
  if (!CheckBuffCreate(battle, caster, target, *row, buffId)) {
    BATTLE_TRACE(battle, "SpellBuffCreator.CreateBuff target {0}-{1} buff {2} , target is Immune", target.objId,
                 target.DescId, buffId);
    return nullptr;
  }

  // The layers are settled against the cap here: 0 becomes 1, and 8 under a cap of 5 becomes 5.
  // `row` stays in scope for as long as the Addition refers to it.
  const Addition add{.battle = battle,
                     .caster = caster,
                     .target = target,
                     .row = *row,
                     .cast = castParam,
                     .hitIdx = hitIdx,
                     .layerCap = layerCap,
                     .layers = std::min(addLayer == 0 ? 1 : addLayer, layerCap),
                     .duration = GetBuffDuration(caster, target, duration, *row)};
  // The search is given no caster, so a second caster's request goes to the buff that the first
  // one left on the target.
  const auto existing = SpellBuffSvc::GetBuff(target, buffId);
  return existing ? AddToExisting(add, existing) : Announce(add, BuildBuff(add));
}

}  // namespace

Shared<BattleBuff> CreateBuff(BattleObj& battle, BattleHero& caster, BattleHero& target, int32_t buffId,
                              int32_t buffLevel, int32_t addLayer, int32_t duration, Ptr<SpellCastParam> castParam,
                              int32_t hitIdx) {
  if (!castParam) {
    BattleLogExtension::Error(battle, "SpellBuffCreator.CreateBuff error castParam caster {0} {1} buff {2} {3}",
                              caster.objId, caster.DescId, buffId, buffLevel);
    return nullptr;
  }
  auto buff = CreateBuffInner(battle, caster, target, buffId, buffLevel, addLayer, duration, *castParam, hitIdx);
  // Set once the creation is over, so the events raised by Announce do not see this value yet. A
  // buff that was stacked has its earlier value replaced.
  if (buff && castParam->effectTrigger) buff->createEventParam = castParam->effectTrigger->eventValue;
  return buff;
}

Shared<BattleBuff> CreateOwnBuff(BattleHero& hero, int32_t buffId, int32_t buffLevel, int32_t addLayer,
                                 int32_t duration) {
  BattleObj& battle = *hero.Battle;
  // CreateBuff only borrows the plain pointer, so this function holds the cast until that call
  // returns.
  const auto cast = MakeShared<SpellCastParam>(battle);
  cast->caster = &hero;
  return CreateBuff(battle, hero, hero, buffId, buffLevel, addLayer, duration, cast.get(), /*hitIdx=*/1);
}

bool CheckBuffCreate(BattleObj& battle, const BattleHero& caster, BattleHero& target, const SpellBuffDesc& buffDesc,
                     int32_t buffId) {
  // Forced buffs and buffs from friends skip every immunity below, control included.
  if (buffDesc.forceCasting == 1 || BattleHeroSvc::CheckIsFriend(caster, target)) return true;

  if (BuffType{buffDesc.buffType} == BuffType::Control &&
      HeroStateSvc::ImmuneBeControlled(target, /*checkSuper=*/true)) {
    BATTLE_TRACE(
        battle, "SpellBuffCreator.CreateBuff target {0}-{1} buff {2} , target is NoControled, give up add Control buff",
        target.objId, target.DescId, buffId);
    // Refused control raises this event on the target, so that its buffs can react; the refusal by
    // tag below raises none.
    SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::ImmueControlSpell);
    return false;
  }
  for (const int32_t tag : buffDesc.buffType2) {
    if (HeroImmuneStateSvc::IsInState(target, BuffType2{tag})) return false;
  }
  return true;
}

int32_t GetBuffDuration(const BattleHero& caster, const BattleHero& target, int32_t duration,
                        const SpellBuffDesc& buffDesc) {
  // A 0 from the caller means the row's own duration. A negative value, from either, returns
  // before the modifiers and the floor.
  if (duration == 0) duration = buffDesc.duration;
  if (duration < 0) return duration;

  const auto positiveAdd = static_cast<int32_t>(BattleHeroExt::GetProp(caster, CSPropIDType::DoPositiveAddTime));
  const auto controlAdd = static_cast<int32_t>(BattleHeroExt::GetProp(caster, CSPropIDType::DoControlTime));
  const BuffType buffType{buffDesc.buffType};
  // A positive buff of 5000 with 500 from the caster, 0 from the target and a `positiveAdd` of 300
  // lasts 5800. Control takes only the caster's addition, and a type not named here takes none.
  if (buffType == BuffType::Control) {
    duration += controlAdd;
  } else if (buffType == BuffType::Negative) {
    duration += caster.spellExt.addNegativeBuffTime + target.spellExt.beAddNegativeBuffTime;
  } else if (buffType == BuffType::Positive) {
    duration += caster.spellExt.addPositiveBuffTime + target.spellExt.beAddPositiveBuffTime + positiveAdd;
  }
  // A modifier below 0 can eat up the time: 300 with -250 gives 50, which is raised to 100. A row
  // with 0 and no modifiers also ends at 100.
  duration = std::max(duration, kMinDurationMs);
  BATTLE_TRACE(caster.Battle,
               "SpellBuffCreator.GetBuffDuration buff:{0} duration:{1} buffType:{2} positiveAdd:{3} controlAdd:{4}",
               buffDesc.id, duration, buffDesc.buffType, positiveAdd, controlAdd);
  return duration;
}

// Owner, attacker and caster must be set, as all three are read. `addLayer` is the gain and
// `buffLayer` the total after it: 2 added to 4 are reported as 2 and 6.
AddBuffOutput MakeAddBuffOutput(const BattleBuff& buff, int32_t addLayer) {
  return {.type = ToInt(BattleIOType::AddBuff),
          .targetId = buff.owner->objId,
          .hitIdx = 1,
          .attackId = buff.attacker->objId,
          .effectPosX = buff.owner->posX,
          .effectPosZ = buff.owner->posZ,
          .buffId = buff.DescId,
          .buffLevel = buff.Level,
          .buffObjId = buff.objId,
          .addLayer = addLayer,
          .buffLayer = buff.Layer,
          .remainTime = buff.remainTime,
          .casterId = buff.caster->objId,
          .castSpellSeq = buff.castSpellSeq,
          .buffType = ToInt(buff.buffType)};
}

}  // namespace Brask::SpellBuffCreator
