/*
 * Tests spells, the cast in progress and what a cast has hit so far. Who was hurt is kept on a
 * source spell under a sequence number, so the two damage checks first find that spell and then
 * the record for one sequence. Who was struck by a bullet is kept on the bullet itself. A missing
 * spell makes a check false, while a missing hurt record just means that nobody was hurt.
 */
#include "battle/spell/condition/cast_conditions.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/condition/comparison.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::SpellConditionSvc {
namespace {

// These values share one parameter with spell ids, so a spell numbered 0, 1 or 2 could not be
// picked by its id.
enum class SpellChoice { Active = 0, Normal = 1, ActiveButNotNormal = 2 };
enum class ReboundTest { NotSelected = 0, Selected = 1, NotYetHit = 2, AlreadyHit = 3 };

}  // namespace

bool CheckSpellChoice(const BattleSpell& spell, int32_t choice) {
  switch (SpellChoice{choice}) {
    case SpellChoice::Active: return BattleSpellSvc::IsActiveSpell(spell);
    case SpellChoice::Normal: return BattleSpellSvc::IsNormalSpell(spell);
    case SpellChoice::ActiveButNotNormal:
      return BattleSpellSvc::IsActiveSpell(spell) && !BattleSpellSvc::IsNormalSpell(spell);
    default: return spell.DescId == choice;
  }
}

bool KnowsSpell(const BattleHero& hero, int32_t spellId, int32_t minLevel) {
  const auto spell = BattleSpellSvc::GetHeroSpell(hero, spellId);
  return spell && spell->Level >= minLevel;
}

bool IsCasting(const BattleHero& hero, int32_t spellId) {
  const auto spell = hero.spellCastingInst._castingSpell;
  return spell && spell->DescId == spellId;
}

// A selected target is required in every mode, even in the two that look only at the bullet.
bool CheckReboundTarget(const SpellCastParam& cast, const BattleHero& target, int32_t mode) {
  if (!cast.selectTarget) return false;
  // A cast without a bullet has hit nobody, so mode 2 passes and mode 3 fails.
  const bool wasHit = cast.bullet && cast.bullet->_hadHitObjList.contains(target.objId);
  switch (ReboundTest{mode}) {
    case ReboundTest::NotSelected: return cast.selectTarget.get() != &target;
    case ReboundTest::Selected: return cast.selectTarget.get() == &target;
    case ReboundTest::NotYetHit: return !wasHit;
    case ReboundTest::AlreadyHit: return wasHit;
    default: return false;
  }
}

// Reads the sequence the spell is at now. The map has one entry for each creature, so one hurt
// three times counts once. Without a record the count is 0, and a relation such as "less than 1"
// holds.
bool CheckCastingSpellDmgHeroCount(const BattleHero& caster, int32_t relation, int32_t count) {
  const auto spell = BattleSpellSvc::DmgGetSrcSpell(caster, caster.spellCastingInst._castingSpell);
  if (!spell) return false;
  const auto hurts = BattleSpellSvc::GetSpellDmgTargetBySeq(*spell, spell->nowSeq);
  return CompareValue(relation, hurts ? Count(hurts->heroHurtTimesMap) : 0, count);
}

// Uses the sequence of the given cast, not the spell's current one, so the answer stays about that
// cast after the spell is cast again. Without a record the target counts as not hurt, which passes
// when wanted is false.
bool CheckBeHurtBySpellSeq(const BattleHero& caster, const BattleHero& target, const SpellCastParam& cast,
                           bool wanted) {
  const auto spell = BattleSpellSvc::DmgGetSrcSpell(caster, cast.SrcSpell());
  if (!spell) return false;
  const auto hurts = BattleSpellSvc::GetSpellDmgTargetBySeq(*spell, cast.CastSeq);
  return (hurts && hurts->heroHurtTimesMap.contains(target.objId)) == wanted;
}

// Only melee and remote can be asked for; any other value fails even if the object has that very
// range type.
bool CheckSpellObjRangeType(const ISpellObj& spellObj, int32_t rangeType) {
  const SpellRangeType wanted{rangeType};
  return (wanted == SpellRangeType::Melee || wanted == SpellRangeType::Remote) && spellObj.RangeType == wanted;
}

// False when the event has no caster, since there is then nobody to differ from the buff's caster.
bool CheckEventCasterNotBuffCaster(const BattleBuff& buff, Ptr<const EffectTrigger> trigger) {
  return trigger && trigger->triggerCaster && trigger->triggerCaster != buff.caster;
}

}  // namespace Brask::SpellConditionSvc
