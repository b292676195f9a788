/*
 * Thin helpers that fill in the parts of a call which follow from the running effect: its battle,
 * caster, cast and hit index. Buffs are given, created and removed through them, so the result
 * stays tied to the cast that caused it. The other helpers read a cast's trigger or buff without
 * requiring that there is one, or prepare a follow-up cast. They keep no state of their own.
 */
#include "battle/effect/spell_steps.h"

#include <string_view>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::SpellSteps {

Shared<BattleBuff> GiveBuff(const EffectContext& context, BattleHero& receiver, int32_t buffId, int32_t level,
                            int32_t layers, int32_t duration) {
  return SpellEffectAddBuff::AddBuff(context.battle, context.caster, receiver, buffId, level, layers, duration,
                                     &context.castParam, context.hitIdx);
}

// Unlike GiveBuff, this lets the buff's caster be someone other than the effect's caster, and it
// goes to the creator directly instead of through SpellEffectAddBuff.
Shared<BattleBuff> CreateBuff(const EffectContext& context, BattleHero& caster, BattleHero& receiver, int32_t buffId,
                              int32_t level, int32_t layers, int32_t duration) {
  return SpellBuffCreator::CreateBuff(context.battle, caster, receiver, buffId, level, layers, duration,
                                      &context.castParam, context.hitIdx);
}

void TakeLayers(const EffectContext& context, BattleHero& owner, int32_t buffId, int32_t layers, int32_t spellStage) {
  SpellBuffSvc::RemoveBuff(context.battle, owner, buffId, layers, BuffRemoveEvent::SpellRemove,
                           context.castParam.SpellId(), spellStage);
}

// The search stops at the first entry with this id, whatever its state. Zero is also the answer
// when the buff is not listed.
int32_t LayersOfFirstListed(const BattleHero& hero, int32_t buffId) {
  for (const auto& buff : hero.buffList) {
    if (buff->DescId == buffId) return buff->Layer;
  }
  return 0;
}

Ptr<BattleHero> TriggerCaster(const SpellCastParam& cast) {
  return cast.effectTrigger ? cast.effectTrigger->triggerCaster : nullptr;
}

Ptr<BattleHero> TriggerTarget(const SpellCastParam& cast) {
  return cast.effectTrigger ? cast.effectTrigger->triggerTarget : nullptr;
}

Ptr<BattleHero> BuffOwner(const SpellCastParam& cast) { return cast.Buff() ? cast.Buff()->owner : nullptr; }

// Only the sequence number, caster and spell are filled in. The running cast's trigger is not
// carried over, so a caller that needs one must set it.
Shared<SpellCastParam> NewSubCast(const EffectContext& context, BattleSpell& spell) {
  auto cast = MakeShared<SpellCastParam>(context.castParam.CastSeq);
  cast->caster = &context.caster;
  cast->spellObj = Share(spell);
  return cast;
}

void TraceTarget(const EffectContext& context, std::string_view format, const BattleHero& target) {
  BATTLE_TRACE(context.battle, format, context.caster.objId, context.caster.DescId, target.objId, target.DescId);
}

}  // namespace Brask::SpellSteps
