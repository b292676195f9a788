// When a creature saves the damage that it takes.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace AbsorbDmgSvc {

bool CheckCanAbsorbDmg(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                       const AbsorbDmgInfo& absorbDmgInfo);

// Whether what it has saved is added to the damage of this cast.
bool CheckCanAddDmg(Ptr<const SpellCastParam> castParam, const AbsorbDmgInfo& absorbDmgInfo);

}  // namespace AbsorbDmgSvc
}  // namespace Brask
