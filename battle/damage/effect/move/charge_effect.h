// The spell effect that starts a charge.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectCharge : public SpellEffectBase {
 public:
  // Being carried counts as one stun. False for a charge that carries nobody.
  static bool ChargeTakeHero(Ptr<const ChargeInfo> chargeInfo, BattleHero& target, bool isAdd);

  // Passes the target from its present carrier, if any, to `newCaster`. A carrier may keep it.
  static void TakeSourceChange(Ptr<BattleHero> caster, BattleHero& newCaster, BattleHero& target);

  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;
};

}  // namespace Brask
