// The magic field effect, and the routine through which every field is created.
#pragma once

#include "battle/ai/state/ai_enums.h"
#include "battle/spell/effect/effect.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

struct LinePos;

// What overrides the place that the spread gave a field.
enum class MagicFieldBirthPointType : int32_t {
  None = 0,
  RandomAround = 1,
  BuffListenTargetPos = 2,
  DefinePos = 3,
  TargetDefinePos = 4
};

// One field to create.
struct MagicFieldOrder {
  static constexpr int32_t Endless = -1;

  int32_t monsterId = 0;
  Fixed64Vector3 summonPos{};
  Fixed64Vector3 centerPos{};  // What it moves to or circles, by its movement type.
  Ptr<BattleHero> target{};
  MagicFieldMoveType moveType = MagicFieldMoveType::None;
  int32_t survieTime = 0;       // Milliseconds; with 0 it ends at its first update.
  int32_t moveRoundRadius = 0;  // Thousandths of a map unit.
  int32_t summonNumIndex = 0;   // Its point in the position group of MoveToPosGroup.
};

// The level and duration of a field's buff.
struct FieldBuffTerms {
  // A row whose follow-up buff is negative lends those columns to the field's buff.
  static FieldBuffTerms Of(const NewSpellEffectDesc& desc, FieldBuffTerms byDefault);

  int32_t level = 1;
  int32_t duration = 0;
};

class SpellEffectMagicField : public SpellEffectBase {
 public:
  // None on failure. The field has cast its passives; a buff is for the caller to give.
  static Ptr<BattleHero> DoSummonMagicField(BattleObj& battle, BattleHero& caster, const SpellCastParam& castParam,
                                            const MagicFieldOrder& order);

  // Midway between the two sides.
  static LinePos MapCenter(const BattleObj& battle);

  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;

 protected:
  static void GetSummonPos(const EffectContext& context, BattleHero& target, Fixed64Vector3& centerPos,
                           Fixed64Vector3& summonPos);
  // Spreads the row's fields around the centre, evenly to both sides of the initial position.
  static void SummonSomeMagicFieldInInitPos(const EffectContext& context, const Fixed64Vector3& summonInitPos,
                                            const Fixed64Vector3& centerPos, Ptr<BattleHero> target);

  // A unit vector; toward itself, the caster's facing.
  static Fixed64Vector3 DirectionTo(const BattleHero& caster, const BattleHero& target);
  // Nothing without a field, or when the buff has no row.
  static void GiveFieldBuff(const EffectContext& context, Ptr<BattleHero> field, int32_t buffId, FieldBuffTerms terms);
};

}  // namespace Brask
