// Magic fields that stay where a position rule puts them.
#pragma once

#include <vector>

#include "battle/effect/field/magic_field.h"

namespace Brask {

class SpellEffectNoMoveMagicField : public SpellEffectMagicField {
 public:
  // Up to `totalNum` points on the map in twelve directions around the centre, at random distances and two
  // `checkRadius` apart. The point straight behind the centre, as the caster sees it, comes first.
  static std::vector<Fixed64Vector3> GetPosListByRing(BattleObj& battle, const Fixed64Vector3& casterPos,
                                                      const Fixed64Vector3& centerPos, int32_t totalNum,
                                                      int32_t checkRadius, int32_t minRadius, int32_t maxRadius);

  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;

 private:
  static void PlaceFields(const EffectContext& context, const Fixed64Vector3& center, Ptr<BattleHero> target);
};

}  // namespace Brask
