/*
 * Follows a side's collected value from AddFuncRecordValue to the buffs that UpdateSideFunction
 * hands to that side's summons. Collecting only raises the value and marks the function; the
 * layers change at the next update.
 */
#include "battle/buff/rules/buff_queries.h"
#include "battle/host/rules/side_function_svc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace BattleSideFunctionSvc;
using testing::Pair;

class SideFunctionTest : public BattleTest {
 protected:
  static constexpr auto kTreasure = SideFunctionType::TreasureZPHJ;

  SideFunctionTest() {
    for (const int32_t id : {1, 2})
      AddBuffRow({.id = id, .relation = ToInt(BuffRelationType::AddLayer), .layerMax = 9});
    // Buff param2 gains a layer at each deal, while buff param3 is raised to one layer per param4
    // points, so 7 points give 7 / 3 = 2 layers.
    function->level = 1;
    function->param2 = 1;
    function->param3 = 2;
    function->param4 = 3;
    function->maxRecordValue = 10;
  }

  int32_t Collect(int32_t amount) { return AddFuncRecordValue(battle, BattleSide::SideA, kTreasure, amount); }

  static std::pair<int32_t, int32_t> Layers(const BattleHero& hero) {
    return {SpellBuffSvc::GetBuffLayer(hero, 1), SpellBuffSvc::GetBuffLayer(hero, 2)};
  }

  BattleObj& battle = scene.battle();
  // Declared after battle because its initializer uses it; the constructor body can then fill in
  // the parameters.
  Shared<BattleSideFunction> function = CreateSideFunction(battle, BattleSide::SideA, kTreasure);
};

TEST_F(SideFunctionTest, TheValueIsCappedAndOnlyAChangeMarksTheFunction) {
  EXPECT_EQ(Collect(8), 8);
  // 8 + 8 would be 16, but maxRecordValue stops it at 10.
  EXPECT_EQ(Collect(8), 10);
  UpdateSideFunction(battle);

  EXPECT_EQ(Collect(1), 10);
  EXPECT_FALSE(function->needDeal);
  EXPECT_EQ(CreateSideFunction(battle, BattleSide::SideA, kTreasure), function);
  EXPECT_EQ(AddFuncRecordValue(battle, BattleSide::SideB, kTreasure, 5), 0);
}

TEST_F(SideFunctionTest, OneBuffIsGivenEachTimeAndTheOtherOnlyToppedUp) {
  auto& owner = scene.Hero();
  auto& wolf = scene.Summon(owner);
  auto& enemyWolf = scene.Summon(scene.Monster());
  Collect(7);
  UpdateSideFunction(battle);
  // Nothing changed since the last update, so this one must not add another layer of buff 1.
  UpdateSideFunction(battle);
  EXPECT_THAT(Layers(wolf), Pair(1, 2));

  Collect(2);
  UpdateSideFunction(battle);
  EXPECT_THAT(Layers(wolf), Pair(2, 3));

  auto& latecomer = scene.Summon(owner);
  // A new summon is enough to cause another deal: the wolf gains its third layer of buff 1 but
  // stays at 9 / 3 = 3 layers of buff 2.
  UpdateSideFunction(battle);
  EXPECT_THAT(Layers(wolf), Pair(3, 3));
  EXPECT_THAT(Layers(latecomer), Pair(1, 3));
  EXPECT_THAT(Layers(owner), Pair(0, 0));
  EXPECT_THAT(Layers(enemyWolf), Pair(0, 0));
}

}  // namespace
}  // namespace Brask
