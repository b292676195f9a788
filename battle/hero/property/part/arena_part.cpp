/*
 * Multiplies the day's bonus properties by the number of recommended heroes that are present, and
 * adds such a list to a hero.
 */
#include "battle/hero/property/part/arena_part.h"

#include "battle/hero/property/prop_list.h"
#include "config/world/arena_rule_desc.h"
#include "core/containers/list.h"

namespace Brask::ArenaPart {

std::optional<std::vector<IDValue32>> GetAddProps(int32_t seasonNum, int32_t day, const std::vector<int32_t>& heros) {
  const auto rule = ArenaExplorationDailyRuleDescMgr::Instance().GetConfig(seasonNum, day);
  if (!rule) return std::nullopt;

  int32_t present = 0;
  for (const int32_t id : rule->recommendHeros) {
    // The first id below 1 ends the list.
    if (id < 1) break;
    if (Contains(heros, id)) ++present;
  }

  std::vector<IDValue32> props;
  for (size_t i = 0; i < rule->addPropIds.size() && rule->addPropIds[i] > 0; ++i) {
    // Ids and values are paired by index. Two heroes and a value of 30 give 60; with no hero
    // present the entry stays, with 0.
    props.push_back({rule->addPropIds[i], present * rule->addPropValue[i]});
  }
  return props;
}

void AddProps(HeroProp& heroProp, const std::vector<IDValue32>& props) {
  for (const auto& [id, value] : props) AddTableProp(heroProp, id, value);
}

}  // namespace Brask::ArenaPart
