/*
 * Checks the dynamic property effect, whose numbered rule decides which part of the battle its
 * amount is read from. A table runs the rules one after another against a single prepared battle,
 * and separate tests cover what needs several runs: following a change, never falling, counting
 * from the buff's arrival and the head icon. Amounts are read from the owner's critical power,
 * which has to be back at 0 before the next table row.
 */
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "config/battle/prop_type_desc.h"
#include "config/battle/spell_buff_step_desc.h"
#include "tests/battle/buff/effect/derived/prop_effect_test.h"

namespace Brask {
namespace {

class DynamicPropTest : public PropEffectTest {
 protected:
  Shared<BattleBuff> Dynamic(int32_t rule, int32_t base, int32_t factor, int32_t first = 0, int32_t second = 0) {
    return Give(EffectType::AddPropDynamic, {Power, base, factor, rule, first, second});
  }

  int64_t Amount() { return PropOf(owner, Prop::CriPower); }
};

TEST_F(DynamicPropTest, EachRuleReadsItsOwnSourceAndIsUndone) {
  constexpr int32_t kMark = 5;
  AddBuffRow({.id = kMark, .layerMax = 10});
  scene.AddBuff(caster, kMark, {.layers = 2});
  scene.AddBuff(owner, kMark, {.layers = 4});
  scene.Hero({.x = 12000, .z = 2000});
  // Rule 30 takes 60 * 500 / 1000 = 30 from this marked monster. The marked one with -50 does not
  // lower it, and the unmarked one with 900 is ignored.
  scene.AddBuff(scene.Monster({.props = {{Prop::SpellHit, 60}}, .x = 6500, .z = 14000}), kMark);
  scene.AddBuff(scene.Monster({.props = {{Prop::SpellHit, -50}}}), kMark);
  scene.Monster({.props = {{Prop::SpellHit, 900}}});
  BattleGlobalSignSvc::BattleAddSign(scene.battle(), BattleSide::SideB, 8, 6);
  // Rule 28 looks up the highest step not above the layers: the owner's four layers reach step 3
  // and give 50, without the base.
  for (const auto& [layer, value] : {std::pair{1, 10}, {3, 50}, {5, 80}})
    AddRow(SpellBuffLayerSpecialValueDesc{kMark, layer, value});
  Set(owner, Prop::Hp, 7000);
  Set(owner, Prop::CriRate, 400);
  Set(owner, Prop::UndmgRate, -30);
  Set(owner, Prop::ExtraDef, 50);
  owner.totalHurt = 8000;
  owner.lostHp = 3000;
  owner.creator = &caster;
  Set(caster, Prop::Hp, 500);
  Set(caster, Prop::Energy, 600);
  Set(caster, Prop::NormalSpellSpeed, 250);
  caster.totalHurt = 4000;
  const int32_t undmg = ToInt(Prop::UndmgRate);

  // Every rule with a base of 1.
  const struct {
    // For rule 1 the two heroes opposing the owner give 1 + 50 * 2 = 101. With a radius of 4000
    // only the caster, exactly 4000 away, is left and gives 51.
    int32_t rule, factor, first, second, expected;
  } cases[] = {
      {1, 50, 0, 0, 101},        {1, 50, 4000, 0, 51},      {2, 500, 0, 0, 151},     {2, 500, 99, 0, 99},
      {3, 10, kMark, 0, 21},     {4, 10, kMark, 0, 41},     {5, 10, 0, 0, 31},       {5, 10, 2000, 0, 11},
      {6, 10, 0, 0, 81},         {6, 10, 70, 0, 70},        {7, 100, 0, 0, 101},     {8, 100, 0, 0, 61},
      {9, 100, -99, 0, -49},     {9, 100, -20, 0, -20},     {9, 150, -99, 0, 0},     {11, 10, 8, 0, 61},
      {12, 10, kMark, 0, 11},    {13, 100, 0, 0, 26},       {14, 100, 0, 0, 201},    {15, 0, 0, 0, 151},
      {16, 0, 0, 0, 31},         {17, 1000, undmg, 0, -29}, {17, 1000, 9999, 0, 1},  {18, 1000, undmg, 0, 1},
      {18, 1000, Cri, 300, 300}, {19, 100, 0, 0, 301},      {19, 100, 20, 0, 201},   {20, 500, 300, 0, 51},
      {20, 500, 500, 0, 1},      {21, 100, 0, 0, 51},       {22, 100, 0, 0, -29},    {23, 100, 0, 0, 201},
      {23, 100, 150, 0, 150},    {24, 100, 0, 5, 301},      {24, 100, 0, 1, 1},      {25, 100, Atk, 900, 401},
      {25, 100, 0, 900, 0},      {26, 1000, 100, 0, 151},   {26, 1000, 100, 90, 90}, {27, 1000, 0, 100, 201},
      {27, 1000, 251, 0, 1},     {28, 0, kMark, 0, 50},     {28, 0, 404, 0, 0},      {29, 100, 0, 0, 51},
      {30, 500, kMark, Hit, 31}, {31, 200, Hit, 0, 101},    {32, 10, 1500, 0, 27},   {32, 10, 0, 0, 0},
      {0, 10, 0, 0, 0},          {33, 10, 0, 0, 0},
  };
  for (const auto& row : cases) {
    const auto buff = Dynamic(row.rule, 1, row.factor, row.first, row.second);
    EXPECT_EQ(Amount(), row.expected) << "rule " << row.rule;
    Dispel(*buff);
    ASSERT_EQ(Amount(), 0) << "rule " << row.rule;
  }
}

TEST_F(DynamicPropTest, AnAmountFollowsTheBattleUnlessItsRuleNeverFalls) {
  auto& second = scene.Hero();
  const auto following = Dynamic(1, 0, 1);
  const auto rising = Dynamic(23, 0, 100);
  EXPECT_EQ(Amount(), 202);

  scene.Kill(second);
  Rerun(*following);
  Rerun(*rising);
  // Rule 1 drops from 2 to 1 with the hero's death, while rule 23 keeps its 200.
  EXPECT_EQ(Amount(), 201);
}

TEST_F(DynamicPropTest, TheRuleOfLostHitPointsCountsFromItsArrivalUnseenAndRestsInAStun) {
  AddRow(PropTipTypeDesc{.PropID = Power, .TipType = ToInt(BuffPropIconType::AtkUp)});
  owner.lostHp = 700;
  const auto buff = Dynamic(10, 0, 30, 100, 150);
  buff->needNotifyView = 1;
  scene.ClearOutputs();
  // The 700 lost before the buff do not count: 3500 of 10000 is 350 thousandths, or three full
  // steps of 100, giving 3 * 30 = 90. Six steps would give 180 and are held at 150.
  for (const auto& [lost, expected] : {std::pair{3500, 90}, {6000, 150}}) {
    owner.lostHp = 700 + lost;
    Rerun(*buff);
    EXPECT_EQ(Amount(), expected);
  }
  EXPECT_THAT(owner.propIconData.atkUpBuffList, IsEmpty());
  EXPECT_THAT(scene.OutputCodes(), testing::Not(testing::Contains(BattleIOType::HeroPropChangeOutput)));

  HeroStateSvc::AddState(owner, HeroStateID::Stun);
  Rerun(*buff);
  EXPECT_EQ(Amount(), 0);
}

TEST_F(DynamicPropTest, TheHeadIconFollowsTheSignOfTheAmount) {
  AddRow(PropTipTypeDesc{.PropID = Power, .TipType = ToInt(BuffPropIconType::AtkUp)});
  // The first run reads 500 from the caster's SpellHit. The rerun below gives -5, which puts a
  // property of type AtkUp into the down list.
  const auto buff = Dynamic(31, 0, 1000, Hit);
  buff->needNotifyView = 1;
  Set(caster, Prop::SpellHit, -5);
  Rerun(*buff);
  EXPECT_TRUE(owner.propIconData.atkDownBuffList.contains(buff->objId));
  Dispel(*buff);
  EXPECT_THAT(owner.propIconData.atkDownBuffList, IsEmpty());
}

}  // namespace
}  // namespace Brask
