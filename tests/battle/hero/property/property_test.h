// What the tests of the property calculation share.
#pragma once

#include <utility>
#include <vector>

#include "battle/hero/state/hero_prop.h"
#include "tests/support/battle/scene.h"

namespace Brask {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;
using Lines = std::vector<std::string>;
using Ids = std::vector<int32_t>;

template <class List>
Pairs PairsOf(const List& list) {
  Pairs pairs;
  for (const auto& [id, value] : list) pairs.emplace_back(id, value);
  return pairs;
}

// One hero, of level 1 and one star, with a row of its own: 1000 hit points, attack 100, the first race, profession 2.
class PropertyTest : public BattleTest {
 protected:
  using enum CSPropIDType;

  static constexpr int32_t kHero = 7;
  static constexpr int32_t kUnknown = 404;
  static constexpr int32_t kProfession = 2;

  // Properties that nothing but a test's own rows feeds, as table cells.
  static constexpr int32_t kAtk = ToInt(TotalAtk);
  static constexpr int32_t kDef = ToInt(TotalDef);
  static constexpr int32_t kHp = ToInt(TotalHpMax);

  PropertyTest() { row.profType = kProfession; }

  // Gives what the set has gained, and empties it.
  int64_t Take(CSPropIDType id) { return std::exchange(prop, {}).GetValue(id); }

  HeroDesc& row = AddHeroRow(kHero);
  HeroInfo info = SampleHeroInfo(1, kHero);
  DBHero& stored = info.Dbhero;
  HeroProp prop;
};

}  // namespace Brask
