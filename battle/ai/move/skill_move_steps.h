// The steps that the charge shares with the other skill movements.
#pragma once

#include "battle/ai/body.h"

namespace Brask::AIBody {

// What the buff events of the movement are told about it.
inline void RecordSkillMove(BattleHero& hero, HeroActionType type, const BattleHero& caster, int32_t spellId,
                            int32_t spellLv) {
  BattleHeroAIData& ai = hero.aiData;
  ai._thisSkillMoveType = type;
  ai._skillMoveSpellId = spellId;
  ai._skillMoveSpellLv = spellLv;
  ai._skillMoveCasterObjid = caster.objId;
}

// Unlike `DropFacingTarget`, also for a creature that may not turn.
inline void ClearTargetFacing(BattleHero& hero) { hero.MapActor->SetAlignWithTarget(Fixed64Vector3::InvalidValue); }

// Writes the action directly, and gives the creature back to the steering, at rest.
inline void LeaveSkillMove(BattleHero& hero, HeroActionType next) {
  hero.aiData._action = next;
  hero.MapActor->StopMove(/*setSpeedToZero=*/true);
  hero.MapActor->SetToWalk(BattleHeroExt::GetMoveSpeedFixed(hero));
}

}  // namespace Brask::AIBody
