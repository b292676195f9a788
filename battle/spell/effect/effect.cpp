/*
 * Supplies the fallbacks behind the effect interface: no targets, no buff side, and no action for
 * a form that a derived class leaves out. SpellEffectOnTarget passes a creature on to
 * DoEffectInner and drops positions, while SpellEffectNone just writes a trace.
 */
#include "battle/spell/effect/effect.h"

#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"

namespace Brask {

HeroList IEffect::SelectEffectTargetList(BattleObj&, SpellCastParam&, BattleSpell&, const NewSpellEffectDesc&) const {
  return {};
}

HeroList IEffect::SelectEffectTargetList(BattleObj&, SpellCastParam&, BattleBuff&, EffectArgs&,
                                         const NewSpellEffectDesc&) const {
  return {};
}

Ptr<const IBuffEffect> IEffect::asBuffEffect() const { return nullptr; }

void SpellEffectBase::DoEffect(const EffectContext&, BattleHero&) const {}

void SpellEffectBase::DoEffect(const EffectContext&, int32_t, int32_t) const {}

// This override is final, so a derived class puts its work in DoEffectInner.
void SpellEffectOnTarget::DoEffect(const EffectContext& context, BattleHero& target) const {
  DoEffectInner(context, target);
}

void SpellEffectOnTarget::DoEffect(const EffectContext&, int32_t, int32_t) const {}

// For rows that only select targets or add their follow-up buff.
class SpellEffectNone : public SpellEffectBase {
 public:
  // Both forms are overridden because the base versions would return without leaving a trace.
  void DoEffect(const EffectContext& context, BattleHero&) const override { Trace(context); }
  void DoEffect(const EffectContext& context, int32_t, int32_t) const override { Trace(context); }

 private:
  static void Trace(const EffectContext& context) {
    BATTLE_TRACE(context.battle, "SpellEffectNone.DoEffect do nothing");
  }
};
// The catalogue's row for EffectType::None needs this instantiation to link.
BRASK_EFFECT(SpellEffectNone);

}  // namespace Brask
