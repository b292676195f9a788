// Evaluating the conditions that tables name.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellConditionSvc {

// Without a target and without a cast.
bool CheckCasterCondition(BattleObj& battle, BattleHero& caster, int32_t condType, int32_t param1, int32_t param2,
                          int32_t param3 = 0);
bool CheckCasterTargetCondition(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> target, int32_t condType,
                                int32_t param1, int32_t param2, Ptr<SpellCastParam> castParam, int32_t param3 = 0);

// A set of conditions, tested last first. A missing or empty set is false, unlike in cast/multi_condition.h.
bool CheckCasterMultiCondition(BattleObj& battle, BattleHero& caster, int32_t multiCondId);
bool CheckCasterTargetMultiCondition(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> target, int32_t multiCondId,
                                     Ptr<SpellCastParam> castParam);

// The catalogue that all of the above reach. A condition is false without something that it reads. One draws a random
// number, and three leave their count in the cast's `ConditionParam`.
bool CheckConditionInner(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> target, int32_t condType,
                         int32_t param1, int32_t param2, Ptr<SpellCastParam> castParam, int32_t param3);

// Whether the caster stands from `left` up to `right` degrees off the target's facing.
bool CheckCasterWithTargetFacingOffsetAngle(Ptr<BattleHero> caster, Ptr<BattleHero> target, int32_t left,
                                            int32_t right);

}  // namespace Brask::SpellConditionSvc
