// What the AI's steps share: reading a creature's body on the map, and turning it.
#pragma once

#include <string>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "core/math/game_utils.h"

namespace Brask::AIBody {

// The creature's own vector, and a copy of it.
inline Vec3Ref LivePos(const BattleHero& hero) { return hero.MapActor->WorldPos(); }
inline Fixed64Vector3 Pos(const BattleHero& hero) { return *LivePos(hero); }

inline bool IsCasting(const BattleHero& hero) { return static_cast<bool>(hero.spellCastingInst._castingSpell); }

// Whether it takes up room on the map.
inline bool HasBody(const BattleHero& hero) {
  return hero.heroType != HeroType::MagicField && !hero.isLeave && !BattleHeroExt::IsDead(hero) &&
         !HeroStateSvc::IsInState(hero, HeroStateID::AllNotSelect);
}

// Neither bodies nor the boss space are looked at.
inline bool IsOnMap(const BattleObj& battle, const Fixed64Vector3& pos) {
  return AIMapSvc::IsValidPos(*battle._game, pos, battle.polygonVertex.get());
}

// The point `distance` thousandths from the centre along a facing.
inline Fixed64Vector3 OffsetPoint(const Fixed64Vector3& center, int32_t facing, int32_t distance) {
  return center + GameUtils::FacingToVec3(facing) * distance / 1000;
}

// Both do nothing for a creature that may not turn.
inline void Face(BattleHero& hero, const BattleHero& target) {
  if (BattleHeroExt::NeedTurnOnMoveAttack(hero)) hero.MapActor->SetAlignWithTarget(Pos(target));
}
inline void DropFacingTarget(BattleHero& hero) {
  if (BattleHeroExt::NeedTurnOnMoveAttack(hero)) hero.MapActor->SetAlignWithTarget(Fixed64Vector3::InvalidValue);
}

inline void ForgetTarget(BattleHero& hero) {
  hero.aiData._targetInView = nullptr;
  hero.aiData._nearestEnemyTarget = nullptr;
  DropFacingTarget(hero);
}

// For log lines; empty when it has never had one.
inline std::string DestinationText(const BattleHero& hero) {
  return hero.aiData._targetMovePos ? hero.aiData._targetMovePos->ToString() : std::string();
}

}  // namespace Brask::AIBody
