/*
 * Checks that a property buff changes its holder by the right amount, follows its layers, and
 * takes back exactly what it gave. Give puts the buff on, Dispel removes a layer or the whole
 * buff, and the property is read after each step. The last two tests follow the icons that such
 * buffs show: a bit mask per buff in propIconData, and a list sent to the view when the set of
 * icons changes.
 */
#include "battle/buff/effect/property/add_prop.h"

#include "battle/buff/effect/property/prop_icons.h"
#include "battle/host/record/hero_outputs.h"
#include "config/battle/prop_type_desc.h"
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class AddPropTest : public BuffEffectScene {
 protected:
  std::vector<std::vector<int32_t>> IconLists() {
    std::vector<std::vector<int32_t>> lists;
    for (const auto& output : scene.Outputs<HeroPropIconOutput>(BattleIOType::HeroPropIconList)) {
      lists.push_back(output.iconList);
    }
    return lists;
  }
};

TEST_F(AddPropTest, FollowsItsLayersAndLosesTheAddRateWithOne) {
  // A rate in thousandths: 200 raises what the buff adds by a fifth.
  auto& hero = scene.Hero({.props = {{Prop::DoPositiveAddRate, 200}}});
  const auto buff = Give(hero, Type::AddProp, {ToInt(Prop::ExtraAtk), 50, 9999, 1, 0, 0, 0, 0, ToInt(Prop::Steal), -10},
                         OfType(BuffType::Positive, {.relation = kStacks, .layerMax = 3}), {.layers = 2});
  // 100 + 50 * 2 layers * 1.2 = 220. With the third layer below it becomes 100 + 50 * 3 * 1.2 =
  // 280, and the rate also deepens the negative amount: -10 * 3 * 1.2 = -36.
  EXPECT_EQ(PropOf(hero, Prop::Atk), 220);

  scene.AddBuff(hero, buff->DescId);
  EXPECT_EQ(PropOf(hero, Prop::Atk), 280);
  EXPECT_EQ(PropOf(hero, Prop::Steal), -36);

  Dispel(*buff, 1);
  // Two layers again, but 200 and not 220: taking a layer off recomputes the amount without the
  // add rate.
  EXPECT_EQ(PropOf(hero, Prop::Atk), 200);

  Dispel(*buff);
  EXPECT_EQ(PropOf(hero, Prop::Atk), 100);
  EXPECT_EQ(PropOf(hero, Prop::Steal), 0);
}

TEST_F(AddPropTest, UndoesOnlyWhatWasAccepted) {
  auto& hero = scene.Hero();
  hero.HeroCannotHasPropMap[Prop::Steal] = 0;
  const auto buff = Give(hero, Type::AddProp, {ToInt(Prop::Steal), 70});
  // Lifted before the buff ends, so that subtracting the refused 70 would show up as -70.
  hero.HeroCannotHasPropMap.clear();

  Dispel(*buff);
  EXPECT_EQ(PropOf(hero, Prop::Steal), 0);

  // The cache says the buff last applied Def, so a call for Steal is logged and changes nothing;
  // mixing the two would corrupt what is undone later.
  int64_t propIdCache = ToInt(Prop::Def);
  int64_t applied = 0;
  BuffEffectAddProp::AddProp(scene.battle(), *buff, Prop::Steal, 5, propIdCache, applied, true, true);
  ExpectError("not match");
  EXPECT_EQ(PropOf(hero, Prop::Steal), 0);
}

TEST_F(AddPropTest, OnlyABoonFillsTheMaximumThatItAdds) {
  // Both types raise the maximum to 1300, but just the positive one also heals the 300.
  for (const auto& [type, filled] : {std::pair(BuffType::Positive, 300), std::pair(BuffType::Other, 0)}) {
    auto& hero = scene.Hero();
    const auto buff = Give(hero, Type::AddProp, {ToInt(Prop::ExtraHpMax), 300}, OfType(type));
    EXPECT_EQ(HpMaxOf(hero), 1300);
    EXPECT_EQ(HpOf(hero), 1000 + filled);
    // A record goes out even when nothing is filled, with a change of 0.
    EXPECT_EQ(scene.Hurts().back().chgHp, filled);

    Dispel(*buff);
    EXPECT_EQ(HpMaxOf(hero), 1000);
    // The filled 300 go with the maximum, so the positive buff leaves no health behind.
    EXPECT_EQ(HpOf(hero), 1000);
  }

  auto& barred = scene.Hero();
  barred.HeroCannotHasPropMap[Prop::ExtraHpMax] = 0;
  const size_t sent = scene.Hurts().size();
  Give(barred, Type::AddProp, {ToInt(Prop::ExtraHpMax), 300}, OfType(BuffType::Positive));
  EXPECT_EQ(HpMaxOf(barred), 1000);
  // The refused property still sends its record, so the view gets one more entry with a change of
  // 0.
  ASSERT_EQ(scene.Hurts().size(), sent + 1);
  EXPECT_EQ(scene.Hurts().back().chgHp, 0);
}

TEST_F(AddPropTest, DeviationBuffsShareTheFirstReduction) {
  auto& hero = scene.Hero();
  const auto row = Tagged(BuffType2::DamageDeviation);
  const auto first = Give(hero, Type::AddProp, {ToInt(Prop::ALLReductionDmgRate), 300}, row);
  const auto second = Give(hero, Type::AddProp, {ToInt(Prop::ALLReductionDmgRate), 500}, row);
  // The second buff neither adds its 500 nor replaces the 300; it joins the value that the first
  // one set.
  EXPECT_EQ(PropOf(hero, Prop::ALLReductionDmgRate), 300);

  Dispel(*first);
  // The shared value outlives the buff that brought it and goes with the last holder.
  EXPECT_EQ(PropOf(hero, Prop::ALLReductionDmgRate), 300);
  Dispel(*second);
  EXPECT_EQ(PropOf(hero, Prop::ALLReductionDmgRate), 0);
}

TEST_F(AddPropTest, IconsAreSentOnlyWhenTheirSetChanges) {
  AddRow(PropTipTypeDesc{.PropID = ToInt(Prop::ExtraAtk), .TipType = 1});
  AddRow(PropTipTypeDesc{.PropID = ToInt(Prop::ExtraDef), .TipType = 2});
  auto& hero = scene.Hero({.def = 500});
  const SpellBuffDesc shown{.needNotifyView = 1};

  // Given without needNotifyView, so it sends no icons although it does change the property.
  Give(hero, Type::AddProp, {ToInt(Prop::ExtraDef), 10});
  const auto mixed = Give(hero, Type::AddProp, {ToInt(Prop::ExtraAtk), 10, ToInt(Prop::ExtraDef), -10}, shown);
  const auto plain = Give(hero, Type::AddProp, {ToInt(Prop::ExtraAtk), 10}, shown);
  Dispel(*mixed);
  Dispel(*plain);

  // A rise shows the row's TipType and a fall shows it plus 10, so Def going down is 12. The plain
  // buff sends nothing, since icon 1 is already there, and icon 1 also survives the end of the
  // mixed buff.
  EXPECT_THAT(IconLists(), ElementsAre(ElementsAre(1, 12), ElementsAre(1), IsEmpty()));
}

// A slot's bit is its row's index times 3 plus the slot, so slot 3 of row 0 and slot 0 of row 1 share bit 3.
TEST_F(AddPropTest, NeighbouringRowsShareIconBitsAndTheMaskEndsAtBit31) {
  AddRow(PropTipTypeDesc{.PropID = ToInt(Prop::ExtraAtk), .TipType = 1});
  AddRow(PropTipTypeDesc{.PropID = ToInt(Prop::Steal), .TipType = 3});
  auto& hero = scene.Hero();
  const int32_t atk = ToInt(Prop::ExtraAtk);
  // Row 0 raises attack in slot 3 (0 * 3 + 3) and row 1 lowers it in slot 0 (1 * 3 + 0). The later
  // fall takes bit 3 away from the up list, although the two amounts cancel out in the property.
  const auto buff = scene.Buff(
      hero, {.needNotifyView = 1},
      {Effect(Type::AddProp, {0, 0, 0, 0, 0, 0, atk, 10, ToInt(Prop::Steal), 10}), Effect(Type::AddProp, {atk, -10})});
  EXPECT_EQ(PropOf(hero, Prop::Atk), 100);
  EXPECT_THAT(hero.propIconData.atkUpBuffList, IsEmpty());
  EXPECT_THAT(hero.propIconData.atkDownBuffList, ElementsAre(testing::Pair(buff->objId, 1U << 3)));

  // 9 * 3 + 4 = 31 is the last bit that fits. The next call gives 10 * 3 + 2 = 32, which is logged
  // and leaves the mask as it was.
  PropIconSvc::OnAddProp(hero.propIconData, Prop::ExtraAtk, 10, *buff, /*effectIndex=*/9, /*slot=*/4);
  PropIconSvc::OnAddProp(hero.propIconData, Prop::ExtraAtk, 10, *buff, /*effectIndex=*/10, /*slot=*/2);
  EXPECT_THAT(hero.propIconData.atkUpBuffList, ElementsAre(testing::Pair(buff->objId, 1U << 31)));
  ExpectError(Format("OnAddProp buff {0} error bitIndex 10 2", buff->DescId));

  Dispel(*buff);
  // The two direct calls above changed the data without sending a list. Ending the buff drops its
  // whole entry, bit 31 included.
  EXPECT_THAT(IconLists(), ElementsAre(ElementsAre(1), ElementsAre(11), IsEmpty()));
}

}  // namespace
}  // namespace Brask
