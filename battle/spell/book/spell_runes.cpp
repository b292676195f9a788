/*
 * Keeps a creature's rune counters as a list of id and value pairs. An entry is made by the first
 * `AddRune` for its id, while reading leaves the list alone and gives 0 for an unknown rune.
 */
#include "battle/spell/book/spell_runes.h"

#include <algorithm>

#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"

namespace Brask::BattleSpellRuneSvc {
namespace {

int32_t& RuneCounter(BattleHero& hero, int32_t runeId) {
  auto& runes = hero.spellRuneInfo.spellRuneList;
  for (IDValue32IL& rune : runes) {
    if (rune.id == runeId) return rune.value;
  }
  // The result refers into the list, so the caller should be done with it before another rune is
  // added.
  runes.push_back({.id = runeId});
  return runes.back().value;
}

}  // namespace

int32_t GetRuneValue(const BattleHero& hero, int32_t runeId) {
  for (const IDValue32IL& rune : hero.spellRuneInfo.spellRuneList) {
    if (rune.id == runeId) return rune.value;
  }
  return 0;
}

void AddRune(BattleHero& hero, int32_t runeId, int32_t amount) {
  int32_t& value = RuneCounter(hero, runeId);
  // Taking 5 from a value of 2 stores 0, and the missing 3 are not carried over.
  value = std::max(value + amount, 0);
  BATTLE_TRACE(hero.Battle, "BattleSpellRuneSvc.AddRune hero {0} add rune {1} value {2} new value {3}", hero.objId,
               runeId, amount, value);
  // Carries the new total and not the change, and is sent even when the value stayed at 0.
  const ChangeSpellRuneOutput output{.heroObjId = hero.objId, .runeId = runeId, .newValue = value};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::ChangeSpellRune, output);
}

}  // namespace Brask::BattleSpellRuneSvc
