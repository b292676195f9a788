/*
 * Starts active, passive and symbiont casts and faces the creature toward the cast point. An
 * active cast arrives with its parameters prepared, while passive and symbiont casts build theirs
 * in NewCast; all of them end in StartCast. A hero's manual cast then sets off a second,
 * independent cast by its symbiont. Passive spells and effect rows share one check of caster
 * conditions.
 */
#include "battle/hero/rules/hero_casting.h"

#include "battle/ai/move/walking.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/cast_checks.h"
#include "battle/spell/cast/cast_start.h"
#include "battle/spell/cast/multi_condition.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"
#include "core/math/game_utils.h"

namespace Brask::BattleHeroSvc {
namespace {

Shared<SpellCastParam> NewCast(BattleObj& battle, BattleHero& caster, BattleSpell& spell, Ptr<BattleHero> target,
                               Vector3IntFloat position) {
  const auto cast = MakeShared<SpellCastParam>(battle);
  cast->caster = &caster;
  cast->spellObj = Share(spell);
  cast->selectTarget = target;
  // The height is dropped: (1200, 50, 3400) is stored as (1200, 0, 3400).
  cast->selectPosition = Vector3IntFloat(position.x, 0, position.z);
  return cast;
}

// A cast of the creature's own begins a new chain of buff events.
void StartCast(BattleObj& battle, SpellCastParam& castParam) {
  // The counter belongs to the whole battle, so it has to be reset before CastSpell, whose events
  // then count from zero. A symbiont's cast resets it again.
  battle._stackOverFlowCallCounter = 0;
  BattleSpellSvc::CastSpell(battle, castParam);
}

bool CasterConditionsHold(BattleObj& battle, BattleHero& hero, int32_t multiId, int32_t cond, int32_t param1,
                          int32_t param2) {
  // A set id of 1 or more replaces the single condition entirely. With multiId 0 and cond 0
  // nothing is asked and the answer is true; with multiId 0 and cond 5 only condition 5 is
  // checked; with multiId 7 cond is ignored.
  if (multiId < 1) return cond < 1 || SpellConditionSvc::CheckCasterCondition(battle, hero, cond, param1, param2);

  const auto set = SpellEffectTargetConditionMgr::Instance().GetConfig(multiId);
  return BattleSpellSvc::CheckMultiCondition(set, [&](const auto& slot) {
    return SpellConditionSvc::CheckCasterCondition(battle, hero, slot.Cond, slot.Param1, slot.Param2, slot.Param3);
  });
}

}  // namespace

void TurnToCastPoint(BattleHero& hero, const SpellCastParam& castParam, const BattleSpell& spell) {
  // The map actor is read only after this test, so a creature that passes it must have one.
  if (!BattleHeroExt::NeedTurnOnMoveAttack(hero) || spell.castOrientation != SpellCastOrientation::Target) return;

  AIMapActor& actor = *hero.MapActor;
  const Fixed64Vector3 point = GameUtils::IntFloatToFixedPos(castParam.selectPosition->x, castParam.selectPosition->z);
  const Fixed64Vector3 direction = point - *actor.WorldPos();
  // A creature standing on the point has no direction to face and keeps its old facing and
  // alignment.
  if (direction.IsNearlyZero()) return;

  const Fixed64 facing = GameUtils::Vec3ToFacing(direction);
  // The creature keeps an integer facing and the actor the fixed-point one, so both must be set
  // together.
  hero.facing = facing.AsInt();
  actor.SetFacing(facing);
  actor.SetAlignWithTarget(point);
}

void HeroCastActiveSpell(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell) {
  BattleHero& hero = *castParam.caster;
  const bool isManual = BattleSpellSvc::IsManualSpell(spell);
  // A cast on itself gives no direction to turn to.
  if (castParam.selectTarget != &hero) TurnToCastPoint(hero, castParam, spell);
  // The flag must be set before StartCast so that the cast sees it. Commanders get it as well, but
  // only a hero's manual cast goes on to the symbiont below.
  if (isManual && (hero.heroType == HeroType::Hero || hero.heroType == HeroType::Commander)) {
    castParam.isHeroCastManualSpell = true;
  }

  StartCast(battle, castParam);
  SpellBuffEvent::RemoveBuffOnEvent(battle, &hero, BuffRemoveEvent::CastSpell, spell.DescId, castParam.CastSeq);
  // Runs once the hero's own cast has been started, and hands on the same target and position.
  if (isManual && hero.heroType == HeroType::Hero && CheckSymbiont(hero)) {
    DealSymbiontCastManualSpell(battle, *hero.symbiont, castParam.selectTarget, *castParam.selectPosition);
  }
}

bool CheckSymbiont(const BattleHero& hero) {
  // The null test comes first because the other two read through the symbiont.
  return hero.symbiont && !BattleHeroExt::IsDead(*hero.symbiont) && hero.symbiont->manualActiveSpell;
}

void DealSymbiontCastManualSpell(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> selectHero,
                                 Vector3IntFloat selectPosition) {
  const auto spell = caster.manualActiveSpell;
  if (!spell) return;

  // This cast goes straight to StartCast and not through HeroCastActiveSpell, so no further
  // symbiont follows it.
  const auto cast = NewCast(battle, caster, *spell, selectHero, selectPosition);
  cast->casterPosOnStart = BattleHeroExt::GetPosition(caster);
  cast->isHeroCastManualSpell = true;

  // The symbiont may be walking or in the middle of another spell. Both are ended before it turns
  // and casts, so the new cast does not compete with them.
  if (caster.aiData._moving) AIHeroMoveSvc::StopMove(caster, true);
  BattleHeroExt::SetAIAction(caster, HeroActionType::Attacking);
  if (caster.spellCastingInst._castingSpell) {
    BattleSpellControl::InterruptSpell(battle, caster, SpellInterruptEvent::SystemInterrup, &caster);
  }
  if (cast->selectTarget != &caster) TurnToCastPoint(caster, *cast, *spell);
  StartCast(battle, *cast);
}

void HeroCastPassiveSpell(BattleObj& battle, BattleHero& hero) {
  // Walks by index and reads the size anew each time, so a cast that changes the list does not
  // leave a stale iterator. Passives appended by a cast are reached in the same walk.
  for (int32_t i = 0; i < Count(hero.passiveSpellList); ++i) {
    BattleSpell& spell = *hero.passiveSpellList[i];
    // Checked right before each cast, so what an earlier passive changed already counts for the
    // later ones.
    if (!CheckCastPassiveSpell(battle, hero, spell)) continue;

    BATTLE_TRACE(battle, "BattleHeroSvc.HeroCastPassiveSpell hero {0}-{1} spell {2}", hero.objId, hero.DescId,
                 spell.DescId);
    const auto cast = NewCast(battle, hero, spell, &hero, BattleHeroExt::GetPosition(hero));
    StartCast(battle, *cast);
  }
}

bool CheckCastPassiveSpell(BattleObj& battle, BattleHero& hero, const BattleSpell& spell) {
  // The ban for the mainland is asked first and holds whatever the conditions say.
  if (BattleSpellSvc::ForbiddenInThisMainland(battle, spell)) return false;
  return CasterConditionsHold(battle, hero, spell.castCondMulti, spell.castCond, spell.castCondParam1,
                              spell.castCondParam2);
}

bool CheckConditionInterface(BattleObj& battle, BattleHero& hero, const NewSpellEffectDesc& desc) {
  return CasterConditionsHold(battle, hero, desc.targetCondMulti, desc.targetCond, desc.targetCondParam1,
                              desc.targetCondParam2);
}

}  // namespace Brask::BattleHeroSvc
