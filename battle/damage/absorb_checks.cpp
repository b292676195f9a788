/*
 * Answers two questions about an AbsorbDmgInfo record: whether damage to the target is saved,
 * which the general spell conditions decide, and whether the saved amount goes into a cast, which
 * is decided here by a code.
 */
#include "battle/damage/absorb_checks.h"

#include "battle/damage/state/damage_records.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::AbsorbDmgSvc {

bool CheckCanAbsorbDmg(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                       const AbsorbDmgInfo& absorbDmgInfo) {
  return SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, absorbDmgInfo.conditionType,
                                                       absorbDmgInfo.conditionParam1, absorbDmgInfo.conditionParam2,
                                                       castParam);
}

bool CheckCanAddDmg(Ptr<const SpellCastParam> castParam, const AbsorbDmgInfo& absorbDmgInfo) {
  enum class AddedTo { EverySpell = 0, OneSpell = 1 };
  switch (AddedTo{absorbDmgInfo.absorbDmgType}) {
    case AddedTo::EverySpell: return true;
    case AddedTo::OneSpell:
      // With code 1 and spell id 7, only a cast of spell 7 passes; a null cast or spell fails.
      return castParam && castParam->spellObj && castParam->spellObj->DescId == absorbDmgInfo.absorbDmgParam1;
    default: return false;
  }
}

}  // namespace Brask::AbsorbDmgSvc
