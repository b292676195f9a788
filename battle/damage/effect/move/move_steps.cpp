/*
 * Movement effects reach the hero move service through these thin steps, which take the spell
 * object, id and level from the cast so that callers supply just the mover, the place and the
 * time. Positions from config or a cast become fixed-point vectors here before the service or the
 * map sees them. No state is kept here; changes go to the creature and its map actor.
 */
#include "battle/damage/effect/move/move_steps.h"

#include <utility>

#include "battle/ai/move/position_search.h"
#include "battle/ai/move/skill_moves.h"
#include "battle/ai/move/walking.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::MoveSteps {

void Jump(BattleHero& caster, const SpellCastParam& cast, BattleHero& hero, Vec3Ref pos, int32_t timeMs,
          const JumpOptions& options) {
  AIHeroMoveSvc::StartJumpTo(caster, *cast.spellObj, hero, std::move(pos), timeMs, options.notifyClient, cast.SpellId(),
                             cast.SpellLevel(), options.showSpell, options.endChangeFacing);
}

void KnockBack(BattleHero& caster, const SpellCastParam& cast, BattleHero& hero, Vec3Ref pos, int32_t timeMs) {
  AIHeroMoveSvc::StartKnockBack(caster, *cast.spellObj, hero, std::move(pos), timeMs, cast.SpellId(),
                                cast.SpellLevel());
}

JumpInfo& EnsureJumpInfo(BattleHero& hero) {
  // Made once per creature and then reused, so settings written by an earlier effect are still
  // there on the next call.
  if (!hero.aiData.JumpInfo) hero.aiData.JumpInfo = MakeShared<JumpInfo>();
  return *hero.aiData.JumpInfo;
}

bool CanStand(const BattleHero& hero, const Fixed64Vector3& pos) {
  return AIHeroMoveSvc::PosValidCanStand(hero, pos, AIHeroMoveSvc::StandTolerance, /*ignoreNoBlock=*/true,
                                         /*ignoreSide=*/0);
}

Vec3Ref StandableNear(const BattleHero& hero, const Fixed64Vector3& pos, int32_t radius, int32_t facing) {
  const Vec3Ref wanted(pos);
  // The wide search runs just when `pos` itself fails the fit.
  return CanStand(hero, pos) ? wanted : AIHeroMoveSvc::CalcValidPosAround180(*hero.Battle, wanted, radius, facing);
}

Fixed64Vector3 AimPos(const SpellCastParam& cast) {
  const Vector3IntFloat aim = TargetSelectSvc::AimPoint(cast);
  return GameUtils::IntFloatToFixedPos(aim.x, aim.z);
}

bool InDifferentSpaces(BattleHero& a, BattleHero& b) {
  // With the space closed the answer is false without asking where either stands.
  return a.Battle->booSpace.bOpen && BattleMapSvc::IsInBossSpace(a) != BattleMapSvc::IsInBossSpace(b);
}

void TurnTo(BattleHero& hero, Fixed64 facing, const Fixed64Vector3& lookAt) {
  // hero.facing is an integer, while the map actor gets the full fixed-point angle.
  hero.facing = facing.AsInt();
  hero.MapActor->SetFacing(facing);
  hero.MapActor->SetAlignWithTarget(lookAt);
}

Vec3Ref FirstPosOfGroup(int32_t groupId, int32_t side) {
  const auto group = MainlandPosGroupDescMgr::Instance().GetConfig(groupId, side);
  // A missing row gives null, which callers must test; a row that exists needs at least one point.
  if (!group) return nullptr;
  return Vec3Ref(GameUtils::IntFloatToFixedPos(group->posX[0], group->posZ[0]));
}

}  // namespace Brask::MoveSteps
