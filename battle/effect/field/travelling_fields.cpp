// Magic fields that travel along a line or an arc.
#include <optional>

#include "battle/ai/body.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/field/magic_field.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/base/maybe.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/il_math.h"

namespace Brask {

// Runs along the target's facing.
class SpellEffectMagicFieldJGFD : public SpellEffectMagicField {
 public:
  // Both ends of the run lie on the target's facing and are fixed here, from where the target
  // stands and looks at this moment.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const auto ahead = [&](int32_t distance) {
      return AIBody::OffsetPoint(AIBody::Pos(target), target.facing, distance);
    };
    // param3 is the length of the run, not its end: with param2 = 2000 and param3 = 5000 the field
    // appears 2000 ahead of the target and runs to 7000 ahead of it.
    const MagicFieldOrder order{.monsterId = desc.param1,
                                .summonPos = ahead(desc.param2),
                                .centerPos = ahead(desc.param2 + desc.param3),
                                .target = &target,
                                .moveType = MagicFieldMoveType::MoveToCenterPos,
                                .survieTime = desc.param4};
    const auto terms = FieldBuffTerms::Of(desc, {context.castParam.SpellLevel(), BattleBuff::Endless});
    const auto field = DoSummonMagicField(context.battle, context.caster, context.castParam, order);
    GiveFieldBuff(context, field, desc.param5, terms);
  }
};
BRASK_EFFECT(SpellEffectMagicFieldJGFD);

// Runs straight from the caster, and lives for as long as the way takes.
class SpellEffectMoveMagicField : public SpellEffectMagicField {
 public:
  // The field is summoned first and gets its lifetime last, because the lifetime depends on the
  // move speed of the summoned field itself.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const auto direction = DirectionOf(Heading{desc.param2}, context.caster, target);
    // A heading number that the config does not define gives no direction, and then no field is
    // summoned.
    if (!direction) return;

    const int32_t start = desc.param6;
    const int32_t end = desc.param3;
    // Distances count in thousandths of the direction vector, so 2500 goes two and a half times
    // its length. Multiplying before dividing keeps the fraction.
    const auto along = [&](int32_t distance) { return AIBody::Pos(context.caster) + *direction * distance / 1000; };
    // Endless is a placeholder here; the real lifetime replaces it below, once the speed is known.
    const MagicFieldOrder order{.monsterId = desc.param1,
                                .summonPos = along(start),
                                .centerPos = along(end),
                                .target = &target,
                                .moveType = MagicFieldMoveType::MoveToCenterPos,
                                .survieTime = MagicFieldOrder::Endless};
    const auto field = DoSummonMagicField(context.battle, context.caster, context.castParam, order);
    if (!field) return;
    GiveFieldBuff(context, field, desc.param4, FieldBuffTerms::Of(desc, {}));

    const int32_t speed = desc.param5;
    // Must come before the lifetime, so that the move speed read there is the new one. With param5
    // at 0 or below the field keeps the speed it was summoned with.
    if (speed > 0) field->prop.SetValueNoCheck(CSPropIDType::Speed, speed, true);
    const bool endless = desc.param7 == 1;
    // Way divided by speed, in milliseconds: from 1000 to 7000 at speed 3000 it is 6000 * 1000 /
    // 3000 = 2000.
    field->survieTime =
        endless ? MagicFieldOrder::Endless : Div((end - start) * 1000, BattleHeroExt::GetMoveSpeed(*field));
  }

 private:
  // The numbers are those of param2 and start at 1, so an unset 0 is no heading.
  enum class Heading { ToTarget = 1, Forward, Backward };

  // The target matters for ToTarget alone; the two other headings follow the caster's facing,
  // wherever the target is.
  static Maybe<Fixed64Vector3> DirectionOf(Heading heading, const BattleHero& caster, const BattleHero& target) {
    switch (heading) {
      case Heading::ToTarget: return DirectionTo(caster, target);
      case Heading::Forward: return GameUtils::FacingToVec3(caster.facing);
      case Heading::Backward: return -GameUtils::FacingToVec3(caster.facing);
      default: return std::nullopt;
    }
  }
};
BRASK_EFFECT(SpellEffectMoveMagicField);

// Flies to the target on an arc of random depth that bends to a random side.
class SpellEffectRandomRadianMagicField : public SpellEffectMagicField {
 public:
  // The way from the start to the target is taken as the chord of a circle, and half of the angle
  // over that chord is drawn at random. Radius, centre and lifetime all follow from this half
  // angle: a small one gives a flat arc on a large circle, a larger one a deeper bend.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    const int32_t angularSpeed = desc.param5;  // Thousandths of a degree per frame.
    const int32_t startDistance = desc.param6;
    const Fixed64Vector3 start = AIBody::Pos(caster) + DirectionTo(caster, target) * startDistance / 1000;
    const Fixed64Vector3 middle = (start + BattleHeroExt::GetPosition(target).ToFixed64()) / 2;

    // The upper bound of Next is exclusive, hence the + 1: 30 and 60 give whole degrees from 30 to
    // 60. This draw and the next one share the battle's generator, so their number and order
    // decide what later draws return.
    const int32_t halfAngle = battle.Random.Next(desc.param3, desc.param4 + 1);
    const int32_t side = battle.Random.Next(2) != 0 ? 1 : -1;

    // The centre is offset across the caster's facing, not across the chord.
    const int32_t chord = static_cast<int32_t>(BattleMapSvc::GetDistance(caster, target)) - startDistance;
    // Half the chord over the sine, which is in thousandths: a chord of 6000 and a half angle of
    // 30 give 6000 * 500 / 500 = 6000.
    const int32_t radius = Div(chord * (PerMille / 2), ILMath::Sin(halfAngle));
    // With that radius of 6000 and a cosine of 866 the centre lies 5196 from the middle; the sign
    // of side picks the flank.
    const Fixed64Vector3 center =
        AIBody::OffsetPoint(middle, caster.facing + 90, ILMath::Cos(halfAngle) * radius / PerMille * side);
    // The arc spans twice the half angle. For 30 degrees that is 60000 thousandths, which at a
    // speed of 2000 takes 30 frames, turned into milliseconds by the frame length.
    const int32_t lifetime = Div(2 * halfAngle * 1000 * BattleConst::LogicFrameMs, angularSpeed);

    const MagicFieldOrder order{.monsterId = desc.param1,
                                .summonPos = start,
                                .centerPos = center,
                                .target = &target,
                                .moveType = MagicFieldMoveType::MoveRoundPos,
                                .survieTime = lifetime,
                                .moveRoundRadius = radius};
    const auto field = DoSummonMagicField(battle, caster, context.castParam, order);
    if (!field) return;
    // The angle is the direction from the centre to the start, and the sign of the speed carries
    // the side on which the field circles.
    StartCircling(*field, GameUtils::Vec3ToFacing((start - center).Normalized()).AsInt(), side * angularSpeed);
    if (desc.param2 > 0) SpellSteps::CreateBuff(context, caster, *field, desc.param2, 1, 1, SpellSteps::RowDuration);
  }

 private:
  // Angle and speed must share one unit, thousandths of a degree, which is why the whole degrees
  // of the angle are multiplied by 1000.
  static void StartCircling(BattleHero& field, int32_t angleOnCircle, int32_t angularSpeed) {
    field.aiData._moveRoundSpeed = angularSpeed;
    field.aiData._moveDirType = angleOnCircle * 1000;
    // The field looks along its path, at a right angle to the radius: ahead of its angle when the
    // speed is positive, behind it otherwise.
    const int32_t toTangent = angularSpeed < 1 ? -90 : 90;
    // Adding 360 first keeps the remainder from going negative: angle 20 with -90 gives 290, not
    // -70.
    field.MapActor->SetFacing((angleOnCircle + 360 + toTangent) % 360);
  }
};
BRASK_EFFECT(SpellEffectRandomRadianMagicField);

}  // namespace Brask
