// Small steps that spell effects of every family take.
#pragma once

#include <string_view>

#include "battle/spell/effect/effect.h"

namespace Brask::SpellSteps {

// As a buff's duration.
inline constexpr int32_t RowDuration = 0;

// `SpellEffectAddBuff::AddBuff` from the effect's caster, under its cast and hit.
Shared<BattleBuff> GiveBuff(const EffectContext& context, BattleHero& receiver, int32_t buffId, int32_t level = 1,
                            int32_t layers = 1, int32_t duration = RowDuration);
// `SpellBuffCreator::CreateBuff` under the effect's cast and hit.
Shared<BattleBuff> CreateBuff(const EffectContext& context, BattleHero& caster, BattleHero& receiver, int32_t buffId,
                              int32_t level, int32_t layers, int32_t duration);
// Removes layers in the name of the cast's spell.
void TakeLayers(const EffectContext& context, BattleHero& owner, int32_t buffId, int32_t layers,
                int32_t spellStage = 1);
// Unlike `GetBuffLayer`, an ended buff that is still listed hides a live one behind it.
int32_t LayersOfFirstListed(const BattleHero& hero, int32_t buffId);

// None when the cast has no trigger, or does not run a buff.
Ptr<BattleHero> TriggerCaster(const SpellCastParam& cast);
Ptr<BattleHero> TriggerTarget(const SpellCastParam& cast);
Ptr<BattleHero> BuffOwner(const SpellCastParam& cast);

// A cast of another spell by the same caster, under the running cast's number.
Shared<SpellCastParam> NewSubCast(const EffectContext& context, BattleSpell& spell);

// Writes a trace line whose placeholders are the caster's id and row, then the target's.
void TraceTarget(const EffectContext& context, std::string_view format, const BattleHero& target);

}  // namespace Brask::SpellSteps
