/*
 * Decides whether another spell is cast in place of the one asked for. `CheckGetRepalceSpell` goes
 * through the spell's conditions in order, and `CheckCondition` hands each to the check for its
 * type. The first one that holds leads to `GetOrAddReplacement`, which takes the replacement from
 * the caster's spells or adds it there. The checks compare what is present with a minimum, and the
 * rune check reads the counter without spending from it.
 */
#include "battle/spell/book/spell_replacement.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/state/battle_spell.h"

namespace Brask::BattleSpellReplaceSvc {
namespace {

Ptr<BattleSpell> GetOrAddReplacement(BattleObj& battle, BattleHero& caster, const BattleSpell& spell) {
  // Without a level of its own the replacement takes that of the replaced spell: `replaceSpellLv`
  // 0 and `Level` 3 add it at 3. A replacement that the caster already has keeps its present
  // level.
  const int32_t level = spell.replaceSpellLv > 0 ? spell.replaceSpellLv : spell.Level;
  auto replacement = BattleSpellSvc::GetHeroSpell(caster, spell.replaceSpellId);
  if (!replacement) replacement = BattleSpellInitSvc::AddSpell(caster, spell.replaceSpellId, level, true);
  if (!replacement) {
    BattleLogExtension::Error(battle, "BattleSpellReplaceSvc.CheckGetRepalceSpell AddSpell spellId {0} level {1} fail",
                              spell.replaceSpellId, level);
    return nullptr;
  }
  BATTLE_TRACE(battle, "BattleSpellReplaceSvc.CheckGetRepalceSpell old spell {0} new spell {1}", spell.DescId,
               replacement->DescId);
  return replacement;
}

}  // namespace

Ptr<BattleSpell> CheckGetRepalceSpell(BattleObj& battle, BattleHero& caster, const BattleSpell& spell) {
  if (spell.replaceSpellId <= 0) return nullptr;

  for (const BattleSpell::ReplaceCond& cond : spell.replaceSpellCond) {
    // One condition that holds is enough, and an empty list never replaces the spell.
    if (!CheckCondition(battle, caster, cond.Type, cond.Param1, cond.Param2)) continue;
    BATTLE_TRACE(
        battle,
        "BattleSpellReplaceSvc.CheckGetRepalceSpell spellId {0}, cond {1} {2} {3} success, use replaceSpellId {4}",
        spell.DescId, cond.Type, cond.Param1, cond.Param2, spell.replaceSpellId);
    // Ends the search even when adding the spell failed, since every condition leads to the same
    // replacement.
    return GetOrAddReplacement(battle, caster, spell);
  }
  return nullptr;
}

// `param1` says which thing is meant and `param2` how much of it is needed. An unknown type counts
// as not met, so the original spell stays.
bool CheckCondition(BattleObj&, BattleHero& caster, SpellReplaceCondType type, int32_t param1, int32_t param2) {
  switch (type) {
    case SpellReplaceCondType::ConsumeRune: return CheckConsumeRune(caster, param1, param2);
    case SpellReplaceCondType::BuffExist: return CheckBuffExist(caster, param1, param2);
    case SpellReplaceCondType::DescIdGE: return CheckDescIdGE(caster, param1, param2);
    case SpellReplaceCondType::SummonCount: return CheckSummonCount(caster, param1, param2);
    case SpellReplaceCondType::CasterPropGE: return CheckCasterPropGE(caster, param1, param2);
    case SpellReplaceCondType::ExistSign: return CheckExistSign(caster, param1, param2);
    default: return false;
  }
}

bool CheckConsumeRune(BattleHero& caster, int32_t runeId, int32_t value) {
  // An id below 1 asks for no rune and passes. A rune that the caster never received reads as 0.
  return runeId < 1 || BattleSpellRuneSvc::GetRuneValue(caster, runeId) >= value;
}

bool CheckBuffExist(BattleHero& caster, int32_t buffId, int32_t layers) {
  const auto buff = SpellBuffSvc::GetBuff(caster, buffId);
  // A missing buff fails even when `layers` is 0.
  return buff && buff->Layer >= layers;
}

bool CheckDescIdGE(BattleHero& caster, int32_t descId, int32_t count) {
  const HeroList& creatures = caster.Battle->creatures;
  // Counts over the whole battle without regard to side, and nothing leaves out the caster itself.
  // Two living creatures and a dead one with the id meet a count of 2 but not of 3.
  const auto counts = [&](Ptr<BattleHero> hero) { return hero->DescId == descId && !BattleHeroExt::IsDead(*hero); };
  return std::count_if(creatures.begin(), creatures.end(), counts) >= count;
}

bool CheckSummonCount(BattleHero& caster, int32_t descId, int32_t count) {
  const auto counts = [&](Ptr<BattleHero> summon) {
    // Dead summons that are still in the caster's list do not count.
    return (descId == 0 || summon->DescId == descId) && !BattleHeroExt::IsDead(*summon);
  };
  return std::count_if(caster.summons.begin(), caster.summons.end(), counts) >= count;
}

bool CheckCasterPropGE(BattleHero& caster, int32_t propId, int32_t value) {
  return caster.prop.GetValue(CSPropIDType{propId}) >= value;
}

bool CheckExistSign(BattleHero& caster, int32_t signId, int32_t count) {
  const auto sign = BattleSignSvc::GetSignBySignId(caster, signId);
  // As with buffs, a missing sign fails even for a count of 0, whereas the two creature counts
  // pass at 0.
  return sign && sign->count >= count;
}

}  // namespace Brask::BattleSpellReplaceSvc
