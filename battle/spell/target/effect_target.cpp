// Turning a creature into the target of an effect row.
#include "battle/hero/state/battle_hero.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"

namespace Brask::TargetSelectSvc {

Shared<EffectTarget> BattleHeroToEffectTarget(Ptr<BattleHero> hero, EffectTargetType targetType) {
  if (!hero) return MakeShared<EffectTarget>();
  // A probe of the direction filter has no object id, and stands only for its position.
  return MakeShared<EffectTarget>(targetType, hero->objId != 0 ? hero : nullptr, hero->posX, hero->posZ);
}

}  // namespace Brask::TargetSelectSvc
