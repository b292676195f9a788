// The buff effect that opens the boss space.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// Divides the map for as long as its buff lasts.
class BuffEffectBossSpace : public BuffEffectBase {
 public:
  // Whether a selection may cross the border: only between friends, and only at level 1.
  static bool IsCanSelect(const BattleHero& hero, const BattleHero& target, int32_t level);

  // Whether the caster's spell or buff may take the target while the space is open.
  static bool IsValidTargetHeroSpecialType(Ptr<const ISpellObj> spellObj, BattleHero& target, BattleHero& caster);

  // The farthest point on the way to `pos` that lies inside the space; else where the creature stands.
  static Fixed64Vector3 ToBossSpacePos(BattleHero& hero, const Fixed64Vector3& pos);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
