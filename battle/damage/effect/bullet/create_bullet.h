// The effect that fires one bullet of the running spell.
#pragma once

#include "battle/spell/effect/effect.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class SpellEffectCreateBullet : public SpellEffectBase {
 public:
  // A bullet of the cast's spell, whose bullet fields stay as they are. Under a buff it logs an error instead.
  static void CreateBulletToPos(BattleObj& battle, BattleHero& caster, SpellBulletType bulletType, int32_t bulletSpeed,
                                const Vec3Ref& createPos, int32_t posX, int32_t posZ, const SpellCastParam& castParam,
                                int32_t bulletHitIndex);

  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;
};

}  // namespace Brask
