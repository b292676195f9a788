// Narrowing and ordering a list of targets. The single filters are in target_order.h and target_picks.h.
#pragma once

#include "battle/fwd.h"

namespace Brask::TargetFilterSvc {

// Applies one filter in place. Only the two filters that remove by a test touch a list of one creature.
void FilterTarget(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, TargetFliterType fliterType,
                  int32_t fliterParam1, HeroList& targetList, Ptr<SpellCastParam> castParam);

}  // namespace Brask::TargetFilterSvc
