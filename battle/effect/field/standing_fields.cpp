/*
 * Works out the points at which a spell's fields appear and has the shared creation routine make
 * them. One effect picks its points by a rule from its row, another shifts, fans out or scatters
 * them from the target's position. The other two only choose a target or an aim and leave the
 * spread to the base field effect. Random points are drawn from the battle's own generator, so the
 * number and order of draws are part of the result and must not change.
 */
#include "battle/effect/field/standing_fields.h"

#include <algorithm>
#include <vector>

#include "battle/ai/body.h"
#include "battle/ai/move/noise_util.h"
#include "battle/ai/move/position_search.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/effect/field/magic_field.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/shapes.h"
#include "battle/spell/target/target_filter.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/int_position.h"
#include "core/record/record_type.h"

namespace Brask {
namespace {

using Points = std::vector<Fixed64Vector3>;

// Read straight from param4. The values start at 1, so a row with 0 there matches no rule and
// yields no points.
enum class PosRule { Ring = 1, BesideTarget, AtTriggerTarget };

// Both the distance and the radius are in thousandths, and two radii must fit between centres:
// with a radius of 500, points 999 apart are crowded and points 1000 apart are not. The product is
// a 32-bit integer, so the radius must not exceed 23170.
bool IsCrowded(const Points& points, const Fixed64Vector3& point, int32_t radius) {
  const Vector3IntFloat a = GameUtils::FixedToIntFloat(point);
  return std::ranges::any_of(points, [&](const Fixed64Vector3& other) {
    const Vector3IntFloat b = GameUtils::FixedToIntFloat(other);
    return BattleMapSvc::GetDistanceSqr(a.x, a.z, b.x, b.z) < 4 * radius * radius;
  });
}

// Without a target creature only the ring is served.
Points PointsByRule(const EffectContext& context, const Fixed64Vector3& center, Ptr<BattleHero> target,
                    int32_t radius) {
  const NewSpellEffectDesc& desc = context.desc;
  const Fixed64Vector3 casterPos = AIBody::Pos(context.caster);
  const PosRule rule{desc.param4};
  if (rule == PosRule::Ring) {
    return SpellEffectNoMoveMagicField::GetPosListByRing(context.battle, casterPos, center, desc.param2, radius,
                                                         desc.param5, desc.param6);
  }
  if (!target) return {};
  if (rule == PosRule::BesideTarget) {
    // With a target the centre is the target's own position, so this is the facing from the caster
    // to the target.
    const int32_t facing = GameUtils::Vec3ToFacing(center - casterPos).AsInt();
    return {*AIHeroMoveSvc::CalcValidPosAroundTarget(context.caster, *target, facing)};
  }
  const auto struck = SpellSteps::TriggerTarget(context.castParam);
  // An unknown rule and a missing trigger target both end as an empty list, which PlaceFields logs
  // as an error.
  if (rule != PosRule::AtTriggerTarget || !struck) return {};
  return {BattleHeroExt::GetPosition(*struck).ToFixed64()};
}

}  // namespace

// Collects up to twelve free points around the centre, plus one straight behind it as seen from
// the caster, then thins them out at random if there are more than wanted. The result may hold
// fewer than totalNum points, or none.
Points SpellEffectNoMoveMagicField::GetPosListByRing(BattleObj& battle, const Fixed64Vector3& casterPos,
                                                     const Fixed64Vector3& centerPos, int32_t totalNum,
                                                     int32_t checkRadius, int32_t minRadius, int32_t maxRadius) {
  constexpr int32_t kAngleStep = 30;
  if (totalNum < 1) return {};

  Points chosen;
  // A centre on the caster gives no direction, and so no point behind it. Otherwise, with the
  // caster at x 0, the centre at x 5 and maxRadius 2000, the point lies at x 7.
  if (centerPos != casterPos) {
    const Fixed64Vector3 behind = centerPos + (centerPos - casterPos).Normalized() * maxRadius / 1000;
    if (AIBody::IsOnMap(battle, behind)) chosen.push_back(behind);
  }
  // Either 0 or 1. The point behind the centre sits first in both lists, and draws start after it,
  // so it is kept for certain and not taken twice.
  const int32_t reserved = Count(chosen);

  Points candidates = chosen;
  const int32_t startAngle = battle.Random.Next(kAngleStep);
  for (int32_t turn = 0; turn < 360; turn += kAngleStep) {
    // Drawn before the point is tested, so a rejected direction uses up a draw as well. Testing
    // first would shift the random numbers of everything that follows.
    const int32_t distance = battle.Random.Next(minRadius, maxRadius);
    const Fixed64Vector3 point = AIBody::OffsetPoint(centerPos, (startAngle + turn) % 360, distance);
    // The candidates already include the point behind the centre, so the ring keeps clear of it
    // too.
    if (!IsCrowded(candidates, point, checkRadius) && AIBody::IsOnMap(battle, point)) candidates.push_back(point);
  }
  // No draw is made when all candidates are used.
  if (totalNum >= Count(candidates)) return candidates;

  // With one point reserved, five candidates and three wanted, the draws take an index from 1 to
  // 3, then from 1 to 2. Since fewer are wanted than there are candidates, at least two unreserved
  // ones remain at each draw and the range is not empty.
  while (Count(chosen) < totalNum && reserved < Count(candidates)) {
    // The last candidate is never drawn; recorded battles depend on it.
    const int32_t index = battle.Random.Next(reserved, Count(candidates) - 1);
    chosen.push_back(candidates[index]);
    // Removing the drawn point keeps two fields from sharing it.
    RemoveAt(candidates, index);
  }
  return chosen;
}

void SpellEffectNoMoveMagicField::PlaceFields(const EffectContext& context, const Fixed64Vector3& center,
                                              Ptr<BattleHero> target) {
  const NewSpellEffectDesc& desc = context.desc;
  const int32_t monsterId = desc.param1;
  const auto monster = MonsterBaseDescMgr::Instance().GetConfig(monsterId);
  if (!monster) {
    BattleLogExtension::Error(context.battle, "SpellEffectNoMoveMagicField.DoEffect error monsterId {0}", monsterId);
    return;
  }
  // The monster's model radius serves as the spacing, so the fields of one ring do not overlap
  // each other.
  const Points points = PointsByRule(context, center, target, monster->modelRadius);
  if (points.empty()) {
    BattleLogExtension::Error(context.battle, "SpellEffectNoMoveMagicField.DoEffect error posRule {0} {1} {2}",
                              desc.param4, desc.param5, desc.param6);
    return;
  }

  BATTLE_TRACE(context.battle, "SpellEffectNoMoveMagicField.DoEffect monster {0} count {1} {2}", monsterId, desc.param2,
               Count(points));
  // The rules other than the ring give a single point however large param2 is, and param2 below 1
  // creates nothing even then.
  for (int32_t i = 0; i < std::min(desc.param2, Count(points)); ++i) {
    // The survive time is passed on as it stands, so a row with 0 gives a field that ends at its
    // first update. A cast on a position has no target, and the caster stands in for it.
    const MagicFieldOrder order{.monsterId = monsterId,
                                .summonPos = points[i],
                                .centerPos = center,
                                .target = target ? target : &context.caster,
                                .survieTime = monster->surviveTime};
    const auto field = DoSummonMagicField(context.battle, context.caster, context.castParam, order);
    // The defaults are level 1 and duration 0, used unless the row lends its own terms.
    GiveFieldBuff(context, field, desc.param3, FieldBuffTerms::Of(desc, {}));
  }
}

void SpellEffectNoMoveMagicField::DoEffect(const EffectContext& context, BattleHero& target) const {
  PlaceFields(context, AIBody::Pos(target), &target);
}

// Without a creature only the ring rule can give points; the other rules end in the logged error.
void SpellEffectNoMoveMagicField::DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const {
  PlaceFields(context, GameUtils::IntFloatToFixedPos(posX, posZ), nullptr);
}
BRASK_EFFECT(SpellEffectNoMoveMagicField);

// One field on the most crowded enemy near the owner of the running buff, or else ahead of the caster.
class SpellEffectMagicFieldDDYZ : public SpellEffectMagicField {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    constexpr int32_t kOnTheTarget = -1;
    const NewSpellEffectDesc& desc = context.desc;
    SpellCastParam& cast = context.castParam;
    const auto owner = SpellSteps::BuffOwner(cast);
    if (!owner) return;

    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, *owner);
    // The search is centred on the buff's owner, while the field is still created for the caster.
    KeepIf(enemies, Shape::Circle{BattleHeroExt::GetPosition(*owner), desc.param2});
    TargetFilterSvc::FilterTarget(context.battle, *cast.caster, cast.spellObj.get(),
                                  TargetFliterType::EnemyNumAroundMore, desc.param3, enemies, &cast);

    // A row for the base effect is built from this one. Its param2 is -1 to put the field on the
    // chosen enemy, or the search radius reused as the distance ahead when nobody is in range.
    // This row's param3 goes to the filter above and must not be passed on.
    const NewSpellEffectDesc row{.effectType = ToInt(EffectType::MagicField),
                                 .param1 = desc.param1,
                                 .param2 = enemies.empty() ? desc.param2 : kOnTheTarget,
                                 .param4 = desc.param4,
                                 .param5 = desc.param5,
                                 .param6 = 1,
                                 .addBuff = desc.addBuff,
                                 .addBuffLv = desc.addBuffLv,
                                 .addBuffTime = desc.addBuffTime};
    // Naming the caster as its own target makes the direction fall back to the caster's facing.
    SpellEffectMagicField::DoEffect({context.battle, context.caster, cast, context.hitIdx, row},
                                    enemies.empty() ? context.caster : *enemies.front());
  }
};
BRASK_EFFECT(SpellEffectMagicFieldDDYZ);

// Creates the row's fields at the caster's last manual position, through the position form of the
// base effect.
class SpellEffectFieldLastManualPos : public SpellEffectMagicField {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    // A position that was never set becomes 0, 0 and is refused, which means the exact origin
    // cannot be used either. A single zero coordinate is accepted.
    const Vector3IntFloat aim = context.caster.lastManualPos.value_or(Vector3IntFloat{});
    if (aim.x == 0 && aim.z == 0) {
      BattleLogExtension::Error(context.battle, "SpellEffectFieldLastManualPos.DoEffect Pos error {0}-{1}", aim.x,
                                aim.z);
      return;
    }
    BATTLE_TRACE(context.battle, "SpellEffectFieldLastManualPos.DoEffect Pos {0}-{1}", aim.x, aim.z);
    SpellEffectMagicField::DoEffect(context, aim.x, aim.z);
  }
};
BRASK_EFFECT(SpellEffectFieldLastManualPos);

// Fields at an offset from the target's position, fanned out about the caster or scattered.
class SpellEffectCreateMagicAnyWhereFromTargetPos : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    DoEffect(context, target.posX, target.posZ);
  }

  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    // All points are worked out before the first field is created, so a new field cannot affect
    // where the next one goes.
    for (const Fixed64Vector3& point : CalcTargetPos(context, posX, posZ)) CreateMagic(context, point);
  }

 private:
  // Chosen by param10 as 0, 1 or 2. Another value leaves the caster as the giver.
  enum class BuffCaster { Caster, Field, CastersCreator };

  static Fixed64Vector3 Shifted(const EffectContext& context, int32_t posX, int32_t posZ) {
    constexpr int32_t kHalfwayToCaster = 6;
    const BattleHero& caster = context.caster;
    // The row counts from 0, so param1 0 to 3 select the four side offsets and 5 the point halfway
    // to the caster. Other values leave the point where it is.
    const int32_t offsetType = context.desc.param1 + 1;
    Fixed64Vector3 point = GameUtils::IntFloatToFixedPos(posX, posZ);
    if (offsetType >= 1 && offsetType <= 4) {
      BattleLinePosSvc::OffsetZByPointToCenter(caster.initSide, Fixed64::FromThousandths(context.desc.param2), point,
                                               offsetType);
    } else if (offsetType == kHalfwayToCaster) {
      // The distance is in thousandths and halved as an integer: 3001 gives 1500, which moves the
      // point 1.5 map units toward the caster.
      const int32_t half = BattleMapSvc::GetDistance(caster.posX, caster.posZ, posX, posZ) / 2;
      point += (AIBody::Pos(caster) - point).Normalized() * half / 1000;
    }
    return point;
  }

  static Points CalcTargetPos(const EffectContext& context, int32_t posX, int32_t posZ) {
    constexpr int32_t kScatter = -1;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t count = desc.param4;
    const int32_t angleStep = desc.param9;
    Points points;
    for (int32_t i = 0; i < count; ++i) {
      // Each field starts from the same shifted point, so with an angle step of 0 they all stand
      // on one spot.
      Fixed64Vector3 point = Shifted(context, posX, posZ);
      if (angleStep > 0) {
        // The fan opens to one side only: three fields with a step of 30 stand at 0, 30 and 60
        // degrees from the shifted point.
        point = GameUtils::RotateAboutPoint2DDegrees(point, AIBody::Pos(context.caster), i * angleStep);
      } else if (angleStep == kScatter) {
        // The seed differs for each field and each cast: with three fields, cast 2 uses 6, 7 and
        // 8, and cast 3 uses 9, 10 and 11. Here param2 sets the reach of the scatter, besides any
        // side offset it already gave.
        NoiseUtil::GetPosNoise(point, i + count * context.castParam.CastSeq, Fixed64::FromThousandths(desc.param2));
      }
      points.push_back(point);
    }
    return points;
  }

  static void CreateMagic(const EffectContext& context, const Fixed64Vector3& point) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // The angle step serves as the movement type too; recorded battles depend on it.
    const MagicFieldOrder order{.monsterId = desc.param5,
                                .summonPos = point,
                                .centerPos = point,
                                .target = &caster,
                                .moveType = MagicFieldMoveType{desc.param9},
                                .survieTime = desc.param3};
    const auto field = SpellEffectMagicField::DoSummonMagicField(context.battle, caster, context.castParam, order);
    // A failed field only loses its buff; the remaining points are still tried.
    if (!field) return;

    Ptr<BattleHero> buffCaster = &caster;
    if (BuffCaster{desc.param10} == BuffCaster::Field) buffCaster = field;
    // A caster without a creator gives the buff itself. In each case the field is the one that
    // receives it.
    if (BuffCaster{desc.param10} == BuffCaster::CastersCreator && caster.creator) buffCaster = caster.creator;
    SpellSteps::CreateBuff(context, *buffCaster, *field, desc.param6, /*level=*/desc.param7, 1,
                           /*duration=*/desc.param8);
  }
};
BRASK_EFFECT(SpellEffectCreateMagicAnyWhereFromTargetPos);

}  // namespace Brask
