/*
 * Sends the caster on a charge, either at a creature or at a point. Both forms build a charge
 * description from the config row, work out the length of the run and its flags, shorten the run
 * until it ends on the map, and start the movement. The description is shared with the caster's AI
 * data as soon as it is built, so tests that should leave a running charge alone come before that.
 * The flags must be final before the run starts.
 */
#include "battle/damage/effect/move/charge_effect.h"

#include <algorithm>

#include "battle/ai/move/charge.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

using namespace EffectGeometry;
using namespace EffectLog;

// `param7`. A charge at a creature knows the second and the last; one at a position all but the second.
enum class ChargeVariant : int32_t { ExactLength = 1, IgnoreBlock = 2, EndOnPoint = 3, RectangleAhead = 4 };

// It replaces the caster's present one.
Shared<ChargeInfo> NewChargeInfo(const EffectContext& context, ChargeType type) {
  const NewSpellEffectDesc& desc = context.desc;
  const auto info = MakeShared<ChargeInfo>();
  info->chargeType = type;
  // A new parameter object with the same cast sequence, caster and spell object. Other fields of
  // the original, such as the selected position, are not copied.
  info->castParam = MakeShared<SpellCastParam>(context.castParam.CastSeq);
  info->castParam->caster = &context.caster;
  info->castParam->spellObj = context.castParam.spellObj;
  info->effectRadius = desc.param2;
  info->speed = desc.param5;
  info->param = desc.param6;
  info->time = desc.param8;

  // `param3` and `param4` change meaning here: they describe the carrying for a charge that takes
  // creatures along, and name a buff and its level for one that does not.
  if (info->Carries()) {
    info->TakeInfo = MakeShared<ChargeTakeInfo>();
    info->TakeInfo->AccActiveTake = desc.param3;
    info->TakeInfo->IsUnlimitedTake = desc.param4 > 0;
    info->TakeInfo->takeNum = desc.param9;
    info->TakeInfo->CanTakeSign = desc.param10;
    if (ChargeVariant{desc.param7} == ChargeVariant::RectangleAhead) info->TakeInfo->RadiusType = desc.param7;
  } else {
    info->buffId = desc.param3;
    info->buffLevel = desc.param4;
  }
  context.caster.aiData._chargeInfo = info;
  return info;
}

// Every enemy with the caster's sign loses it, even one for which there is no room.
void CaptureSigned(const ChargeTakeInfo& take, BattleHero& caster) {
  for (const Ptr<BattleHero> enemy : BattleHeroSvc::GetAliveEnemy(*caster.Battle, caster)) {
    const auto sign = BattleSignSvc::GetSign(*enemy, caster.objId, take.CanTakeSign);
    if (!sign) continue;
    // Taking stops once the caster holds `takeNum` creatures, but the loop goes on to remove the
    // remaining signs.
    if (Count(take.TakeHero) < take.takeNum) SpellEffectCharge::TakeSourceChange(enemy->beTakeSource, caster, *enemy);
    Remove(enemy->signList, sign);
  }
}

void TakeInit(ChargeInfo& info, BattleHero& caster) {
  if (!info.Carries()) return;
  if (info.chargeType == ChargeType::CaptureTake) CaptureSigned(*info.TakeInfo, caster);
  // Set for carrying charges of any type, and read when the run starts.
  info.ignoreBlock = true;
}

// Gives the length of the run, and sets the flags that go with its type.
int32_t PrepareRunAt(ChargeInfo& info, BattleHero& caster, const BattleHero& target) {
  const int32_t distance = Apart(caster, target);
  const int32_t bodies = caster.ModelRadius + target.ModelRadius;
  switch (info.chargeType) {
    case ChargeType::PositionBehindTarget: return distance + std::max(info.param, bodies);
    case ChargeType::PushFriendStopEnemy:
    case ChargeType::PushNMW: return info.param;
    case ChargeType::PushCQBZ: info.targetCorrection = true; [[fallthrough]];
    case ChargeType::TargetDirectionIgnoreBlock: info.ignoreBlock = true; return info.param;
    case ChargeType::PushAroundEnemyAndIgnorBlock: info.ignoreBlock = true; return distance - info.param;
    default: TakeInit(info, caster); return distance - bodies;
  }
}

// The same for a run at a point, where the variant decides.
int32_t PrepareRunTo(ChargeInfo& info, const EffectContext& context, const BattleSpell& spell, Vector3IntFloat aim) {
  const BattleHero& caster = context.caster;
  const ChargeVariant variant{context.desc.param7};
  if (variant == ChargeVariant::EndOnPoint) return BattleMapSvc::GetDistance(caster.posX, caster.posZ, aim.x, aim.z);
  // RectangleAhead counts only for a charge that carries. Without `TakeInfo` it falls through to
  // the spell's maximum distance, as unlisted variants do.
  if (variant == ChargeVariant::ExactLength || (variant == ChargeVariant::RectangleAhead && info.TakeInfo)) {
    info.ignoreBlock = true;
    info.targetCorrection = variant == ChargeVariant::ExactLength;
    return info.param;
  }
  return BattleSpellSvc::GetSpellMaxDist(caster, spell, /*isTestCast=*/false);
}

Vec3Ref OnMapOrInPlace(const BattleHero& caster, const Fixed64Vector3& pos) {
  if (IsOnMap(*caster.Battle, pos)) return Vec3Ref(pos);
  TraceOne("SpellEffectCharge.DoEffectInner caster {0}-{1} charge to can not find valid targetPos, use caster pos {2} ",
           caster, Pos(caster));
  return LivePos(caster);
}

// The two forms shorten the run in different units, which round differently.
Vec3Ref EndOfRunAt(const BattleHero& caster, const BattleHero& target, int32_t length) {
  constexpr int32_t kShortenStep = 200;
  // Negative when the bodies already overlap: a distance of 900 less 1200 is -300, and the caster
  // stays where it is.
  if (length < 0) return LivePos(caster);
  // A creature has no direction to itself, so a charge at oneself runs straight ahead.
  const Fixed64Vector3 direction = caster.objId == target.objId ? Forward(caster) : Direction(caster, target);
  while (length > 0 && !IsOnMap(*caster.Battle, Advance(Pos(caster), direction, length))) length -= kShortenStep;
  // The loop can also end because the length has run out, so the last point is tested once more.
  return OnMapOrInPlace(caster, Advance(Pos(caster), direction, length));
}

Vec3Ref EndOfRunTo(const BattleHero& caster, Vector3IntFloat aim, Fixed64 length) {
  const Fixed64Vector3 direction = Direction(Pos(caster), GameUtils::IntFloatToFixedPos(aim.x, aim.z));
  while (length > 0 && !IsOnMap(*caster.Battle, Pos(caster) + direction * length)) length -= MoveSteps::ShortenStep;
  // Length is in whole map units here, not thousandths.
  return OnMapOrInPlace(caster, Pos(caster) + direction * length);
}

Vector3IntFloat OneUnitTowardEnemy(const BattleHero& caster) {
  Vector3IntFloat pos = GameUtils::FixedToIntFloat(Pos(caster));
  // SideA runs toward higher z and the other side toward lower z.
  pos.z += caster.initSide == BattleSide::SideA ? 1000 : -1000;
  return pos;
}

void StartRun(const EffectContext& context, const Shared<ChargeInfo>& info, const Vec3Ref& destination) {
  BattleHero& caster = context.caster;
  int32_t& physicsEndTime = caster.MapActor->_forcePhsicsSyncEndTime;
  // The reference writes to the map actor itself. A run that ignores blocks cancels a forced
  // physics sync that is still set.
  if (info->ignoreBlock && physicsEndTime > 0) physicsEndTime = 0;
  AIHeroMoveSvc::StartCharge(caster, caster, destination, context.castParam.SpellId(), context.castParam.SpellLevel(),
                             info);
}

}  // namespace

void SpellEffectCharge::DoEffect(const EffectContext& context, BattleHero& target) const {
  BattleHero& caster = context.caster;
  TracePair("SpellEffectCharge.DoEffectInner caster {0}-{1} charge to target {2}-{3}", caster, target);
  // Tested before the new description is made, so a refused charge leaves the present one in
  // place.
  if (MoveSteps::InDifferentSpaces(caster, target)) {
    TracePair("SpellEffectCharge.DoEffectInner caster {0}-{1}， target {2}-{3} not in the same space ", caster, target);
    return;
  }

  const auto info = NewChargeInfo(context, ChargeType{context.desc.param1});
  const int32_t length = PrepareRunAt(*info, caster, target);
  // Can only switch the flag on; a charge type that has set it keeps it.
  if (ChargeVariant{context.desc.param7} == ChargeVariant::IgnoreBlock) info->ignoreBlock = true;
  StartRun(context, info, EndOfRunAt(caster, target, length));
}

void SpellEffectCharge::DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const {
  BattleHero& caster = context.caster;
  TraceOne("SpellEffectCharge.DoEffectInner caster {0}-{1} charge to pos {2}  Pos {3} {4} caster {5}", caster,
           context.castParam.selectPosition, posX, posZ, Pos(caster));

  // Tested first, so that a running charge keeps its description.
  const auto spell = context.castParam.Spell();
  if (!spell) return ErrorOne("SpellEffectCharge.DoEffectInner caster {0}-{1} need BattleSpell", caster);

  const ChargeType type{context.desc.param1};
  // TakeForceZ runs as an ordinary Take, but along the z axis, and the given position is not used
  // as its aim.
  const bool alongZ = type == ChargeType::TakeForceZ;
  const auto info = NewChargeInfo(context, alongZ ? ChargeType::Take : type);
  const Vector3IntFloat aim = alongZ ? OneUnitTowardEnemy(caster) : Vector3IntFloat(posX, 0, posZ);
  const int32_t length = PrepareRunTo(*info, context, *spell, aim);
  // Called here because `PrepareRunTo` does not do it, unlike the default case of `PrepareRunAt`.
  // It has to precede `StartRun`, which reads the block flag.
  TakeInit(*info, caster);
  // The length is in thousandths, so 3500 becomes 3.5 map units.
  StartRun(context, info, EndOfRunTo(caster, aim, Fixed64::FromThousandths(length)));
}

BRASK_EFFECT(SpellEffectCharge);

}  // namespace Brask
