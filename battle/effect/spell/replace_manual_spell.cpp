/*
 * Swaps the manual spell of a creature for the one in the row's param1. DoEffectInner only unpacks
 * the row; ReplaceManualSpell does the work and, being static, can be called without an effect.
 * Both failures are logged and leave the current manual spell in place.
 */
#include "battle/effect/spell/replace_manual_spell.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

void SpellEffectReplaceManualSpell::ReplaceManualSpell(BattleObj& battle, BattleHero& hero, int32_t spellId) {
  const auto oldSpell = hero.manualActiveSpell;
  if (!oldSpell) {
    BattleLogExtension::Error(battle,
                              "SpellEffectReplaceManualSpell.ReplaceManualSpell hero {0}-{1} no manualActiveSpell",
                              hero.objId, hero.DescId);
    return;
  }
  // The old spell must exist by now, because its level is the one asked for.
  const auto newSpell = BattleSpellSvc::GetOrCreateValidHeroSpell(battle, hero, spellId, oldSpell->Level);
  if (!newSpell || !BattleSpellSvc::IsManualSpell(*newSpell)) {
    BattleLogExtension::Error(
        battle,
        "SpellEffectReplaceManualSpell.ReplaceManualSpell hero {0}-{1} GetOrCreateValidHeroSpell {2} {3} failed",
        hero.objId, hero.DescId, spellId, oldSpell->Level);
    return;
  }
  // The old spell is marked before the new one is cleared. Should both be the same object, the
  // last write wins and the active spell does not stay marked as replaced.
  oldSpell->beReplace = true;
  newSpell->category = SpellCategory::Active;
  newSpell->beReplace = false;
  hero.manualActiveSpell = newSpell;
  // Told last, once the creature already holds the new spell.
  BattleIOSvc::NotifyReplaceManualSpell(hero, *newSpell);
}

void SpellEffectReplaceManualSpell::DoEffectInner(const EffectContext& context, BattleHero& target) const {
  ReplaceManualSpell(context.battle, target, context.desc.param1);
}
BRASK_EFFECT(SpellEffectReplaceManualSpell);

}  // namespace Brask
