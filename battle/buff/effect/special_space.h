// The buff effect that opens a space which enemies cannot enter by a skill movement.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/state/battle_spaces.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// The geometry of a space. Integers are thousandths of a map unit.
class ISpecialSpaceShape {
 public:
  virtual ~ISpecialSpaceShape() = default;

  // A body counts as inside a round space when all of it is, and inside a rectangle when it touches it.
  virtual bool InArea(int32_t x, int32_t z, int32_t bodyRadius, SpaceType shapeType) const = 0;
  bool InArea(const Fixed64Vector3& pos, int32_t bodyRadius, SpaceType shapeType) const {
    return InArea(pos.x.AsThousandths(), pos.z.AsThousandths(), bodyRadius, shapeType);
  }

  // Steps back from `pos` toward the body at `worldPos`, also given as x and z, to the first point outside.
  virtual Fixed64Vector3 GetSpaceBorder(const Fixed64Vector3& worldPos, int32_t x, int32_t z, int32_t bodyRadius,
                                        const Fixed64Vector3& pos, SpaceType shapeType) const = 0;
};

// A circle, or a rectangle of `radius` along x and `lenght` along z.
class SpecialSpaceRound : public ISpecialSpaceShape {
 public:
  SpecialSpaceRound(int32_t x, int32_t z, int32_t radiusOrWidth, int32_t length)
      : radius(radiusOrWidth), centerX(x), centerZ(z), lenght(length) {}

  using ISpecialSpaceShape::InArea;
  bool InArea(int32_t x, int32_t z, int32_t bodyRadius, SpaceType shapeType) const override;
  Fixed64Vector3 GetSpaceBorder(const Fixed64Vector3& worldPos, int32_t x, int32_t z, int32_t bodyRadius,
                                const Fixed64Vector3& pos, SpaceType shapeType) const override;

  int32_t radius;
  int32_t centerX;
  int32_t centerZ;
  int32_t lenght;
};

class BuffEffectSpecialSpace : public BuffEffectBase {
 public:
  // `pos` itself, or the point where the way to it meets an open hostile space. Also raises the buff event of each
  // hostile line that a body at `pos` touches.
  static Vec3Ref GetSpaceBorderWithType(BattleHero& hero, const Vec3Ref& pos);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
