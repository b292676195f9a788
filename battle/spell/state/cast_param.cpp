/*
 * Copies the identity of a spell object into an event's trigger, and reads object ids from casts
 * and triggers, with 0 for a missing creature.
 */
#include "battle/spell/state/cast_param.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/host/state/battle_obj.h"

namespace Brask {
namespace {

uint32_t IdOf(Ptr<BattleHero> hero) { return hero ? hero->objId : 0; }

}  // namespace

// These are copies, so the trigger keeps the level and tag of this moment even if the spell object
// changes later.
void EffectTrigger::SetTriggerSpellObj(const ISpellObj& spellObj) {
  triggerSpellId = spellObj.SpellId();
  triggerSpellLevel = spellObj.Level;
  triggerSpellType = spellObj.Type;
  triggerSpellRangeType = spellObj.RangeType;
  triggerSpellTag = spellObj.spellTag;
}

uint32_t EffectTrigger::TriggerCasterId() const { return IdOf(triggerCaster); }

uint32_t EffectTrigger::TriggerTargetId() const { return IdOf(triggerTarget); }

SpellCastParam::SpellCastParam(BattleObj& battle) : CastSeq(battle.GenCastSpellSeq()) {}

uint32_t SpellCastParam::CasterId() const { return IdOf(caster); }

uint32_t SpellCastParam::AttackerId() const { return IdOf(Attacker()); }

}  // namespace Brask
