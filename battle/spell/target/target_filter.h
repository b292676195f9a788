// Narrowing and ordering a list of targets.
#pragma once

#include "battle/fwd.h"

namespace Brask::TargetFilterSvc {

// Applies one filter in place.
void FilterTarget(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, TargetFliterType fliterType,
                  int32_t fliterParam1, HeroList& targetList, Ptr<SpellCastParam> castParam);

}  // namespace Brask::TargetFilterSvc
