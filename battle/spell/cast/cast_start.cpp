/*
 * Starts a cast and prepares what its hits will use. CastSpell is the entry: it raises the events,
 * sets the cooldown, pays, and gathers one-time bonuses and buff effects into the cast's
 * transParam. Then the spell either runs to its end within the call or is armed as the caster's
 * running cast, whose stages are advanced later. Bonuses, damage deals and extra buffs wait on the
 * hero with a count of uses, and are removed here when the last use is spent.
 */
#include "battle/spell/cast/cast_start.h"

#include <algorithm>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/damage/pre_cast.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/script/script_svc.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_costs.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::BattleSpellSvc {
namespace {

constexpr int32_t kFirstHit = 1;

enum class BonusFilter { Auto = 1, Manual = 2, AutoDamage = 3, Damage = 4 };
enum class TargetHistory { Same = 1, Other = 2 };  // The value of the event CastDmgSpellToTarget.

// False when an aid hero has used up the spell. Otherwise it shows itself for the cast.
bool AdmitAidHero(BattleHero& caster, const BattleSpell& spell) {
  // CastSpell raises CastCount only after this check, so a CastMaxCount of 2 admits the casts that
  // find 0 and 1 and refuses the third.
  if (caster.heroType != HeroType::AidHero || spell.category == SpellCategory::Passive) return true;
  if (spell.CastCount >= spell.CastMaxCount) return false;
  if (HeroStateSvc::IsInState(caster, HeroStateID::HideShow)) HeroStateSvc::SubState(caster, HeroStateID::HideShow);
  return true;
}

// A chosen point comes before the target, and the target before the caster's own place. The height
// of a chosen point is set to 0.
Vector3IntFloat AimedPosition(const BattleHero& caster, const SpellCastParam& cast) {
  if (cast.selectPosition) return {cast.selectPosition->x, 0, cast.selectPosition->z};
  return BattleHeroExt::GetPosition(cast.selectTarget ? *cast.selectTarget : caster);
}

void RaiseTargetEvents(BattleObj& battle, BattleHero& caster, const BattleSpell& spell, uint32_t targetId) {
  if (IsDamageSpell(spell) && spell.castPosType == SpellCastPosType::Target) {
    // Compared before lastDmgSpellTarget is overwritten below; the other way round, each target
    // would count as the same.
    const auto history = targetId == caster.lastDmgSpellTarget ? TargetHistory::Same : TargetHistory::Other;
    SpellBuffEvent::ActiveBuffOnEvent(battle, caster, BuffEffectEvent::CastDmgSpellToTarget, ToInt(history));
    caster.lastDmgSpellTarget = targetId;
  }
  if (IsNormalSpell(spell) && targetId != caster.lastNormalSpellTarget) {
    // Stored before the event is raised, so whatever the event sets off already finds the new
    // target.
    caster.lastNormalSpellTarget = targetId;
    SpellBuffEvent::ActiveBuffOnEvent(battle, caster, BuffEffectEvent::NormalTargetChange);
  }
}

// The first target of a battle is no change.
void RaiseAiTargetChange(BattleObj& battle, BattleHero& caster) {
  BattleHeroAIData& ai = caster.aiData;
  if (!ai._targetInView) return;

  // Going from 0 to 7 raises nothing, from 7 to 7 nothing, and from 7 to 9 the event.
  const uint32_t previous = std::exchange(ai._lastAiTargetObjId, ai._targetInView->objId);
  if (previous != 0 && previous != ai._lastAiTargetObjId) {
    SpellBuffEvent::ActiveBuffOnEvent(battle, caster, BuffEffectEvent::AiTargetChange);
  }
}

void RaiseCastEvents(BattleObj& battle, BattleHero& caster, const BattleSpell& spell, SpellCastParam& cast) {
  // Held in a local for the whole function, because the event below receives only a bare pointer
  // to it.
  const auto trigger = CreateCastTrigger(caster, cast);
  if (cast.selectTarget) RaiseTargetEvents(battle, caster, spell, cast.selectTarget->objId);
  RaiseAiTargetChange(battle, caster);
  SpellBuffEvent::ActiveBuffOnEvent(battle, caster, BuffEffectEvent::BeforeCastSpell, spell.DescId, trigger.get());
}

void CreateTransParam(BattleHero& caster, BattleSpell& spell, SpellCastParam& cast) {
  const auto transParam = MakeShared<SpellTransParam>();
  transParam->srcSpell = &spell;
  // Attached to the cast before the bonuses and deals run, so code they call can reach it through
  // the cast. Both write into this one object, the waiting bonuses first.
  cast.transParam = transParam;
  OnAddPropBeforeCast(caster, spell, *transParam);
  if (IsDamageSpell(spell)) DoDmgSpellBeforeCast(caster, spell, *transParam);
}

void ArmStages(BattleSpellCastingInst& casting, BattleSpell& spell, SpellCastParam& cast) {
  casting._castingSpell = &spell;
  casting._needHitCount = spell.hitCount;
  // The casting state shares ownership of the cast, which has to outlive the call that started it.
  casting._castParam = Share(cast);
  casting._castStage = SpellCastStage::Prepare;
  // No stage has been timed yet; the marker keeps the time left from being read as a stage that
  // has run out.
  casting._nextStageLeftTime = BattleSpellCastingInst::NotTimed;
  casting._selectHero = cast.selectTarget;
  casting._selectPosition = cast.selectPosition;
}

void AddCastBuff(BattleObj& battle, BattleHero& caster, const BattleSpell& spell, SpellCastParam& cast) {
  // An id of 0 or less means that the spell has no such buff. A level below 1 is raised to 1, and
  // the buff always comes as one layer.
  if (spell.castAddBuff <= 0) return;
  SpellEffectAddBuff::AddBuff(battle, caster, caster, spell.castAddBuff, std::max(spell.castAddBuffLv, 1), 1,
                              spell.castAddBuffTime, &cast, kFirstHit);
}

bool BonusApplies(const NextSpellExtraObj& bonus, const BattleSpell& spell, int32_t frame) {
  if (bonus.targetSpellId != 0 && !CheckSpell(spell, bonus.targetSpellId)) return false;
  // With a cooldown of 30 frames and a last use at frame 100, the bonus is refused at frame 129
  // and applies again at 130. A cooldown or a last use below 1 means that there is nothing to wait
  // for.
  return bonus.configCDFrame < 1 || bonus.lastEffectFrame < 1 || frame >= bonus.configCDFrame + bonus.lastEffectFrame;
}

// Returns a pointer into transParam, so the caller adds to the field in place. For a type without
// a field it returns null.
Ptr<int64_t> RateOf(SpellTransParam& transParam, NextSpellPropType type) {
  switch (type) {
    case NextSpellPropType::DamageAddRate: return &transParam.extraDamageAddRate;
    case NextSpellPropType::CriRate: return &transParam.extraCriRate;
    case NextSpellPropType::CriPower: return &transParam.extraCriPower;
    case NextSpellPropType::IgnoreDefRate: return &transParam.extraIgnoreDefRate;
    case NextSpellPropType::BaseRate: return &transParam.extraBaseRate;
    case NextSpellPropType::HealAddRate: return &transParam.extraHealAddRate;
    case NextSpellPropType::Steal: return &transParam.extraSteal;
    default: return nullptr;
  }
}

// Spends one use and tells whether it was the last. A count below 1 never runs out.
bool SpendUse(int32_t& usesLeft) { return usesLeft > 0 && --usesLeft == 0; }

// Friendship is judged from the caster's side, and whoever is not a friend counts as an enemy.
bool FitsExtraBuff(const ExtraBuffParam& extra, const BattleHero& caster, const BattleHero& target) {
  const bool isFriend = BattleHeroSvc::CheckIsFriend(caster, target);
  return extra.targetType == (isFriend ? ExtraBuffTargetType::Friend : ExtraBuffTargetType::Enemy);
}

}  // namespace

void CastSpell(BattleObj& battle, SpellCastParam& castParam) {
  // The events below can drop other references to the cast, so one is held until the function
  // returns.
  const auto keepAlive = Share(castParam);
  if (!castParam.Spell()) {
    BattleLogExtension::Error(battle, "BattleSpellSvc.CastSpell {0} not BattleSpell", castParam.SpellId());
    return;
  }
  BattleSpell& spell = *castParam.Spell();
  BattleHero& caster = *castParam.caster;
  // A refused aid hero leaves no trace: the count, the cooldown and the costs stay as they were.
  if (!AdmitAidHero(caster, spell)) return;

  ++spell.CastCount;
  BattleLogicUpdate::UpdateSpellSpeedInfo(caster, spell);
  spell.nowSeq = castParam.CastSeq;
  if (IsManualSpell(spell)) caster.lastManualPos = AimedPosition(caster, castParam);

  // Raised before the cooldown is set and the costs are paid, so buffs gained through these events
  // are already on the caster for both.
  RaiseCastEvents(battle, caster, spell, castParam);
  BattleSpellCDSvc::SetSpellCD(caster, spell, 0);
  MainlandScriptSvc::OnCastSpell(caster, spell);
  SpellConsumeSvc::DoConsume(battle, caster, spell, spell);
  // A cast that arrives with a transParam keeps it, and then uses up none of the waiting bonuses
  // or deals.
  if (!castParam.transParam) CreateTransParam(caster, spell, castParam);
  EnergyManager::GetClassByEnumType(caster).OnCastSpell(caster, spell);

  const auto target = castParam.selectTarget;
  BATTLE_TRACE(battle, "BattleSpellSvc.CastSpell caster {0}-{1} spell {2} select target {3} seq {4}", caster.objId,
               caster.DescId, spell.DescId, target ? target->objId : 0, castParam.CastSeq);
  if (target) DoExtraBuffToSelect(caster, *target, castParam, spell);

  if (spell.isInstant == 1) {
    // The buff has to come first, since the next call runs the whole spell and its hits would
    // otherwise miss the buff.
    AddCastBuff(battle, caster, spell, castParam);
    BattleSpellControl::CastInstantSpell(caster, spell, castParam);
  } else {
    // Armed before the buff is added, so anything the buff sets off already finds this cast
    // running.
    ArmStages(caster.spellCastingInst, spell, castParam);
    AddCastBuff(battle, caster, spell, castParam);
  }
}

Shared<EffectTrigger> CreateCastTrigger(BattleHero& caster, SpellCastParam& castParam) {
  auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = &caster;
  trigger->triggerTarget = castParam.selectTarget;
  trigger->triggerSpellCastParam = Share(castParam);
  trigger->triggerSpellCastSeq = castParam.CastSeq;
  // The cast must have a spellObj, as it is dereferenced without a check.
  trigger->SetTriggerSpellObj(*castParam.spellObj);
  return trigger;
}

void OnAddPropBeforeCast(BattleHero& hero, const BattleSpell& spell, SpellTransParam& transParam) {
  // Normal attacks and other spells draw on separate lists, so neither uses up the bonuses of the
  // other.
  auto& bonuses = IsNormalSpell(spell) ? hero.nextNorAtkAddProp : hero.nextSpellAddProp;
  const int32_t frame = BattleObjExt::GetLogicFrame(*hero.Battle);
  for (int32_t i = 0; i < Count(bonuses); ++i) {
    NextSpellExtraObj& bonus = *bonuses[i];
    if (!BonusApplies(bonus, spell, frame)) continue;

    // A type without a field adds nothing, but the use is still recorded and spent below.
    if (const auto rate = RateOf(transParam, bonus.propType)) *rate += bonus.value;
    bonus.lastEffectFrame = frame;
    // The index steps back because the next bonus moves into the freed place. An effectNum of 1
    // drops to 0 and removes the bonus; one that starts at 0 stays for good.
    if (SpendUse(bonus.effectNum)) RemoveAt(bonuses, i--);
  }
}

bool CheckSpell(const BattleSpell& spell, int32_t filter) {
  // The exact id is tried first, so ids 1 to 4 would match a spell of that id as well as the kinds
  // below.
  if (spell.DescId == filter) return true;
  switch (BonusFilter{filter}) {
    case BonusFilter::Auto: return IsAutoSpell(spell);
    case BonusFilter::Manual: return IsManualSpell(spell);
    case BonusFilter::AutoDamage: return IsAutoSpell(spell) && IsDamageSpell(spell);
    case BonusFilter::Damage: return IsDamageSpell(spell);
    default: return false;
  }
}

void DoDmgSpellBeforeCast(BattleHero& hero, BattleSpell& spell, SpellTransParam& transParam) {
  const auto& deals = hero.dmgSpellCastDealInfos;
  // Removal waits until the loop is over, so that a spent buff does not take its deals away while
  // they are still being walked.
  std::vector<uint32_t> spentBuffs;
  uint32_t key = 0;
  // A deal can add and remove buffs, and with them deals, so the next one is found by key.
  for (auto next = deals.begin(); next != deals.end(); next = deals.upper_bound(key)) {
    key = next->first;
    // Copied out of the map, since the entry may be gone when the call below returns. With keys 3,
    // 5 and 8, if the deal at 3 removes 5 and adds 6, the walk goes on at 6.
    const auto deal = next->second;
    // A limit of 0 is a spent deal whose buff has not gone yet; a negative limit never runs out.
    if (deal->limitTimes == 0) continue;

    DmgSepllCastCommon::CastDealDmgSpell(hero, spell, *deal, transParam);
    if (SpendUse(deal->limitTimes)) spentBuffs.push_back(deal->buffObjId);
  }

  for (const uint32_t buffObjId : spentBuffs) {
    const auto buff = SpellBuffSvc::GetBuffByObjId(hero, buffObjId);
    // The buff may have gone by now, for instance when two of its deals ran out in the same cast
    // and its id was listed twice.
    if (!buff) continue;
    SpellBuffSvc::RemoveBuffObj(*hero.Battle, hero, *buff, SpellBuffSvc::AllLayers, BuffRemoveEvent::ExecCountLimit, 0,
                                0);
  }
}

void DoExtraBuffToSelect(BattleHero& caster, BattleHero& target, SpellCastParam& castParam, const BattleSpell& spell) {
  // Tested first because the lookup below uses operator[], which would add an empty list for each
  // kind of spell without extras.
  if (!caster.spellExtraBuffMap.contains(spell.CategoryParam)) return;

  // Adding a buff can change the list and the map.
  const auto extras = [&]() -> auto& { return caster.spellExtraBuffMap[spell.CategoryParam]; };
  for (int32_t i = 0; i < Count(extras()); ++i) {
    const auto extra = extras()[i];
    if (!FitsExtraBuff(*extra, caster, target)) continue;

    SpellEffectAddBuff::AddBuff(*caster.Battle, caster, target, extra->buffId, extra->buffLevel, extra->buffLayer,
                                extra->buffTime, &castParam, kFirstHit);
    if (!SpendUse(extra->effectTimes)) continue;
    // Removed by value rather than by index, since the buff just added may have shifted the list.
    Remove(extras(), extra);
    --i;
  }
}

}  // namespace Brask::BattleSpellSvc
