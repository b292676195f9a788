// Areas: each function removes the creatures whose bodies lie outside its shape.
#pragma once

#include "battle/fwd.h"
#include "core/math/int_position.h"

namespace Brask::TargetSelectSvc {

void SelectCircle(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                  int32_t radius, HeroList& targets, int32_t special);

// The rectangle's centre lies a full `length` from the caster, toward `selectPos`.
void SelectRect(BattleObj& battle, BattleHero& caster, Vector3IntFloat selectPos, int32_t width, int32_t length,
                HeroList& targets);

}  // namespace Brask::TargetSelectSvc
