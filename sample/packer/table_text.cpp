/*
 * Turns the readable form of a table into the plain one, row by row and cell by cell. The text is
 * split into views of the caller's string, and the first two lines that are neither blank nor
 * comments give the titles and the types. Each later row is rebuilt with the types beside it, so
 * that a cell can be looked up in the enumeration that its column names. One name that cannot be
 * resolved ends the whole conversion.
 */
#include "sample/packer/table_text.h"

#include <fmt/format.h>

#include <map>

#include "battle/buff/state/buff_enums.h"
#include "battle/damage/state/damage_enums.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/state/spell_enums.h"
#include "battle/spell/target/filter_type.h"
#include "core/base/checked.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/table/string_utils.h"

namespace Brask {
namespace {

using Cells = std::vector<std::string_view>;

Ptr<const EnumNames> FindEnumeration(std::string_view name) {
#define ENTRY(Name) \
  { #Name, &NamesOf(Name{}) }
  // The empty value only selects the overload of NamesOf, and the map keeps the address of what
  // that returns. A column type missing from this list is no error: its cells pass through as they
  // are.
  static const std::map<std::string_view, Ptr<const EnumNames>> enumerations{
      ENTRY(BuffCastTargetType), ENTRY(BuffEffectEvent),    ENTRY(BuffRelationType),   ENTRY(BuffType),
      ENTRY(BuffType2),          ENTRY(CSPropIDType),       ENTRY(EffectAreaType),     ENTRY(EffectTargetType),
      ENTRY(EffectType),         ENTRY(HeroRangeType),      ENTRY(HeroStateID),        ENTRY(HeroType),
      ENTRY(MainlandCombatType), ENTRY(MainlandScriptID),   ENTRY(MainlandType),       ENTRY(ProfType),
      ENTRY(RaceType),           ENTRY(SpellBulletType),    ENTRY(SpellCastPosType),   ENTRY(SpellCastTargetType),
      ENTRY(SpellCategory),      ENTRY(SpellCategoryParam), ENTRY(SpellConditionType), ENTRY(SpellDamageType),
      ENTRY(SpellRangeType),     ENTRY(SpellType),          ENTRY(TargetFliterType),
  };
#undef ENTRY
  const auto found = enumerations.find(name);
  return found == enumerations.end() ? nullptr : found->second;
}

std::string CodeOf(std::string_view enumeration, std::string_view member) {
  const auto names = FindEnumeration(enumeration);
  const auto value = names ? names->ValueOf(member) : std::nullopt;
  if (!value) throw DataError(Format("there is no {0}::{1}", enumeration, member));
  return std::to_string(*value);
}

std::string ToPlainCell(std::string_view cell, std::string_view type) {
  // The qualified form goes before the column's type and needs exactly two parts, so "A::B::C"
  // does not count as one.
  if (const Cells name = StringUtils::Split(cell, "::"); name.size() == 2) return CodeOf(name[0], name[1]);
  return !cell.empty() && FindEnumeration(type) ? CodeOf(type, cell) : std::string(cell);
}

std::string ToPlainRow(const Cells& cells, const Cells& types) {
  std::vector<std::string> plain;
  // A row may have more cells than there are types; the test keeps the index within them.
  for (size_t i = 0; i < cells.size(); ++i) plain.push_back(ToPlainCell(cells[i], i < types.size() ? types[i] : ""));
  return fmt::format("{}\n", fmt::join(plain, "\t"));
}

}  // namespace

std::string ToPlainTable(std::string_view text) {
  Cells lines = StringUtils::Split(text, "\n");
  // Has to come before any indexing, so that lines[0] and lines[1] are the titles and the types
  // even below a leading comment.
  std::erase_if(lines, [](std::string_view line) { return line.empty() || line.starts_with('#'); });
  if (lines.size() < 2) throw DataError("a table needs a line of titles and a line of types");

  const Cells types = StringUtils::Split(lines[1], "\t");
  std::string plain = fmt::format("{}\n{}\n", lines[0], lines[1]);
  for (size_t i = 2; i < lines.size(); ++i) plain += ToPlainRow(StringUtils::Split(lines[i], "\t"), types);
  return plain;
}

}  // namespace Brask
