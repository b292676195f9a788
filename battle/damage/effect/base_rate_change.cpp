/*
 * Adds to the rate of certain spells while a condition holds. Both forms of DoEffect only file
 * nodes in the caster's influence list through AddAllNode; no rate changes at that point.
 * GetBaseRateExtraChange later walks the same list for the spell being cast and sums the nodes
 * that match it. That list is the only link between the two halves, so a node counts only for
 * calculations made after it was filed.
 */
#include "battle/damage/effect/base_rate_change.h"

#include "battle/damage/damage_influence_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

constexpr auto kNodeType = DamageInfluenceType::dmgBaseRateChange;

// The fourth spell id of a node is never compared.
bool IsMatchSpellId(const DamageInfluenceNode& node, int32_t spellId) {
  // A column left at 0 matches only a cast whose spell id is 0.
  return spellId == node.param2 || spellId == node.param3 || spellId == node.param4;
}

// The row's first four parameters are the ids of the spells that it changes.
void AddNode(BattleHero& caster, int32_t spellId, int32_t index, int32_t conditionId, int32_t rateChg,
             const NewSpellEffectDesc& desc) {
  // Both halves of a pair must be positive, so a pair left at 0 files nothing and a negative rate
  // cannot lower a spell's rate.
  if (conditionId <= 0 || rateChg <= 0) return;
  // The rate takes the node's param1, which moves the row's ids one place on: desc.param1 becomes
  // node.param2, and so on.
  const DamageInfluenceNode node{.buffId = spellId,
                                 .buffObjId = caster.objId,
                                 .index = index,
                                 .condMulti = conditionId,
                                 .param1 = rateChg,
                                 .param2 = desc.param1,
                                 .param3 = desc.param2,
                                 .param4 = desc.param3,
                                 .param5 = desc.param4};
  BattleDamageInfluenceSvc::AddDamageInfluence(caster, kNodeType, MakeShared<DamageInfluenceNode>(node));
}

}  // namespace

int32_t SpellEffectChangeDmgBaseRate::GetBaseRateExtraChange(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                                             SpellCastParam& castParam) {
  const auto& nodes = BattleDamageInfluenceSvc::GetDmgInfluenceFactor(caster, kNodeType)->infList;
  int32_t change = 0;
  for (int32_t i = 0; i < Count(nodes); ++i) {
    const auto node = nodes[i];
    if (!IsMatchSpellId(*node, castParam.SpellId())) continue;
    // The condition is evaluated only for nodes that name this spell.
    if (!BattleDamageInfluenceSvc::CheckSpellCondition(battle, caster, target, &castParam, *node)) continue;

    // Matches add up instead of the highest winning: rates of 100 and 50 give 150.
    change += static_cast<int32_t>(node->param1);
    BATTLE_TRACE(battle, "SpellEffectChangeDmgBaseRate.GetBaseRateExtraChange spell {0} node {1} rate {2}",
                 castParam.SpellId(), node->index, node->param1);
  }
  return change;
}

void SpellEffectChangeDmgBaseRate::AddAllNode(BattleHero& caster, int32_t spellId, const NewSpellEffectDesc& desc) {
  AddNode(caster, spellId, /*index=*/1, /*conditionId=*/desc.param5, /*rateChg=*/desc.param6, desc);
  AddNode(caster, spellId, /*index=*/2, /*conditionId=*/desc.param7, /*rateChg=*/desc.param8, desc);
  AddNode(caster, spellId, /*index=*/3, /*conditionId=*/desc.param9, /*rateChg=*/desc.param10, desc);
}

void SpellEffectChangeDmgBaseRate::DoEffect(const EffectContext& context, BattleHero&) const {
  AddAllNode(context.caster, context.castParam.SpellId(), context.desc);
}

void SpellEffectChangeDmgBaseRate::DoEffect(const EffectContext& context, int32_t, int32_t) const {
  AddAllNode(context.caster, context.castParam.SpellId(), context.desc);
}

}  // namespace Brask
