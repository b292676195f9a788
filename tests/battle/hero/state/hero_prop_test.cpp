/*
 * Checks the property table of a creature, in which a final value such as attack is derived from
 * base, equipment, total and extra components. Writing a component recalculates its final value
 * only when the call asks for it, so the slots can disagree for a while. The tests cover the
 * formula and its limits, the relations that tie components to a final value, multiplying nodes,
 * and copying from a caster. Most start from With, which recalculates after each write.
 */
#include "battle/hero/state/hero_prop.h"

#include <map>
#include <set>

#include "core/base/error.h"
#include "tests/battle/hero/state/bare_battle.h"

namespace Brask {
namespace {

using enum CSPropIDType;

class HeroPropTest : public BareBattleTest {
 protected:
  static HeroProp With(std::initializer_list<std::pair<CSPropIDType, int64_t>> values) {
    HeroProp prop;
    // Pairs are written in order, so a final value given last overwrites the one derived from
    // earlier components.
    for (const auto& [id, value] : values) prop.SetValue(id, value, true);
    return prop;
  }
};

TEST_F(HeroPropTest, FinalValueFollowsItsComponentsDownToTheFloor) {
  HeroProp prop = With({{BaseAtk, 1000},
                        {BaseRateAtk, 200},
                        {EquipAtk, 500},
                        {EquipRateAtk, 100},
                        {TotalAtk, 50},
                        {TotalRateAtk, 100},
                        {ExtraAtk, 10}});
  // (1000 x 1.2 + 500 x 1.1 + 50) x 1.1 + 10 = 1990: base and equipment have their own rates, the
  // total rate covers their sum, and the extra is added last.
  EXPECT_EQ(prop.GetValue(Atk), 1990);

  // Now the formula gives 1800 x 0.01 + 10 = 28, below the floor of 50 per mille of 1800, which is
  // 90.
  prop.SetValue(TotalRateAtk, -990, true);
  EXPECT_EQ(prop.GetValue(Atk), 90);
  EXPECT_EQ(prop.GetPropMinValue(ExtraAtk), 90);
  // A minimum of 0 here does not mean the value is held at 0: the maximum can be derived as
  // negative, as the next test shows.
  EXPECT_EQ(prop.GetPropMinValue(HpMax), 0);
}

TEST_F(HeroPropTest, EachRelationHasItsOwnBounds) {
  // The sum would be 1, so the battle parameter's 200 per mille of 1000 applies.
  EXPECT_EQ(With({{BaseDef, 1000}, {TotalRateDef, -999}}).GetValue(Def), kDefFloor);
  EXPECT_EQ(With({{BaseSpeed, 1000}, {TotalRateSpeed, -2000}}).GetValue(Speed), 50);
  EXPECT_EQ(With({{BaseHpMax, 1000}, {TotalRateHpMax, -2000}}).GetValue(HpMax), -1000);
  EXPECT_EQ(With({{TotalSpellHit, -5}}).GetValue(SpellHit), 0);
  EXPECT_EQ(With({{TotalHit, -5}}).GetValue(Hit), -5);
  // Normal attack speed is capped at ten million; cast speed is not.
  EXPECT_EQ(With({{BaseNormalSpellSpeed, 12'345'678}}).GetValue(NormalSpellSpeed), 10'000'000);
  EXPECT_EQ(With({{BaseCastSpellSpeed, 12'345'678}}).GetValue(CastSpellSpeed), 12'345'678);
}

// The names say which final property a component belongs to, so they check the table independently.
TEST_F(HeroPropTest, RelationsAgreeWithTheNamesOfTheirComponents) {
  std::set<CSPropIDType> finals;
  // Starts at 0 and includes SlotCount, so ids just outside the table are looked up too.
  for (int32_t id = 0; id <= HeroProp::SlotCount; ++id) {
    const auto relation = HeroProp::GetPropRelation(CSPropIDType{id});
    // Several ids lead to the same relation, and only the first of them is checked.
    if (!relation || !finals.insert(relation->PropFinal).second) continue;

    const std::string name = ToString(relation->PropFinal);
    // A name that does not exist becomes 0, and the relation must then hold 0 in that place.
    const auto named = [](const std::string& text) { return CSPropIDType{NamesOf(None).ValueOf(text).value_or(0)}; };
    EXPECT_THAT(*relation, testing::FieldsAre(relation->PropFinal, named("Base" + name), named("BaseRate" + name),
                                              named("Equip" + name), named("EquipRate" + name), named("Total" + name),
                                              named("TotalRate" + name), named("Extra" + name),
                                              named("Extra" + name + "Rate"), testing::_, testing::_))
        << name;
  }
  EXPECT_EQ(finals.size(), 33u);
  EXPECT_TRUE(HeroProp::IsRelatedProp(ExtraAtkRate, BaseAtk));
  // Hp belongs to no relation, so it is not even related to itself.
  EXPECT_FALSE(HeroProp::IsRelatedProp(Hp, Hp));
}

// A negative sum shows the floor: attack, magic defence and speed keep 50 per mille of it, defence the battle
// parameter's share, spell hit 0, and every other final property the sum itself.
TEST_F(HeroPropTest, OnlyFiveFinalPropertiesHaveAFloor) {
  const std::map<CSPropIDType, int64_t> floors{
      {Atk, -50}, {MagicDef, -50}, {Speed, -50}, {Def, -kDefFloor}, {SpellHit, 0}};
  std::set<CSPropIDType> finals;
  for (int32_t id = 1; id < HeroProp::SlotCount; ++id) {
    const auto relation = HeroProp::GetPropRelation(CSPropIDType{id});
    if (!relation || !finals.insert(relation->PropFinal).second) continue;

    const CSPropIDType final = relation->PropFinal;
    const auto floor = floors.find(final);
    // The total is the only component set, so the sum is -1000. For attack 50 per mille of that is
    // -50, which is higher and therefore wins.
    EXPECT_EQ(With({{relation->PropTotal, -1000}}).GetValue(final), floor == floors.end() ? -1000 : floor->second)
        << ToString(final);
  }
  EXPECT_EQ(finals.size(), 33u);
}

TEST_F(HeroPropTest, FinalValueIsStaleOrOverwrittenUntilAComponentRecalculates) {
  // The written 7 replaces the derived 100 and survives the equipment change, which does not
  // recalculate. The next write does: 100 + 20 + 3 = 123, and the 7 is lost.
  HeroProp prop = With({{BaseAtk, 100}, {Atk, 7}});
  prop.AddValue(EquipAtk, 20, false);
  EXPECT_EQ(prop.GetValue(Atk), 7);
  prop.AddValue(TotalAtk, 3, true);
  EXPECT_EQ(prop.GetValue(Atk), 123);
}

TEST_F(HeroPropTest, RefusesInvalidIdsAndBlockedAttackSpeed) {
  HeroProp prop = With({{TotalAtkSpeedRate, 30}});
  // The block is set after the 30 was written. From then on writes and copies of this property are
  // refused and the 30 stays.
  prop.IsBlockPublicSpeed = true;
  const auto before = prop.m_Prop;

  for (const auto id : {None, Max, CSPropIDType{-1}, TotalAtkSpeedRate}) {
    EXPECT_FALSE(prop.AddValue(id, 5, true));
    EXPECT_FALSE(prop.SetValue(id, 5, true));
  }
  // This call skips the check of the id, so a slot past the end throws instead of returning false.
  EXPECT_THROW(prop.SetValueNoCheck(Max, 5, false), IndexError);
  prop.DoCopyProp(*HeroProp::GetPropRelation(AtkSpeedRate), With({{TotalAtkSpeedRate, 99}}));
  EXPECT_EQ(prop.m_Prop, before);
}

TEST_F(HeroPropTest, OnlySettingHitPointsCutsGreyHitPoints) {
  HeroProp prop = With({{HpMax, 1000}, {GrepHp, 300}});
  // 800 + 300 exceeds the maximum, but adding leaves grey hit points alone. Setting 900 cuts them
  // to the 100 that are missing.
  prop.AddValue(Hp, 800, true);
  EXPECT_EQ(prop.GetValue(GrepHp), 300);
  prop.SetValue(Hp, 900, true);
  EXPECT_EQ(prop.GetValue(GrepHp), 100);
}

TEST_F(HeroPropTest, NodesMultiplyAndOnlyEverRaiseTheInitialMaximum) {
  HeroProp prop = With({{BaseHpMax, 1000}, {InitHpMax, 1000}});
  // The nodes multiply: 1.2 x 0.7 = 0.84, stored as -160. The initial maximum rose to 1200 with
  // the first node and does not fall with the second.
  prop.SetMulitiNodeValue(ExtraHpMaxRate, 10, 200);
  prop.SetMulitiNodeValue(ExtraHpMaxRate, 11, -300);
  EXPECT_EQ(prop.GetValue(ExtraHpMaxRate), -160);
  EXPECT_EQ(prop.GetValue(HpMax), 840);
  EXPECT_EQ(prop.GetValue(InitHpMax), 1200);

  // Node 12 does not exist, so removing it recalculates nothing and the overwritten 5 stays.
  // Removing node 10 leaves the factor 0.7 and gives 700.
  prop.SetValue(HpMax, 5, true);
  prop.RemoveMultiNode(ExtraHpMaxRate, 12);
  EXPECT_EQ(prop.GetValue(HpMax), 5);
  prop.RemoveMultiNode(ExtraHpMaxRate, 10);
  EXPECT_EQ(prop.GetValue(HpMax), 700);

  prop.SetMulitiNodeValue(ExtraMagicDefRate, 10, 200);
  EXPECT_EQ(prop.GetValue(ExtraMagicDefRate), 0);

  // The factor is summed in 32 bits: 2,147,483,647 + 1000 wraps to -2,147,482,649.
  HeroProp wrapped;
  wrapped.SetMulitiNodeValue(ExtraAtkRate, 10, INT32_MAX);
  // Taking off the neutral 1000 gives a value below the 32-bit range, so this last step is done in
  // 64 bits.
  EXPECT_EQ(wrapped.GetValue(ExtraAtkRate), -2'147'483'649);
}

TEST_F(HeroPropTest, InheritsAttackDefenceAndHitPointsAtTheRateAndTheRestWhole) {
  HeroProp caster = With({{BaseAtk, 1000}, {ExtraAtk, 100}, {BaseHpMax, 4000}, {BaseCriRate, 70}, {DmgConvRate, 9}});
  caster.SetMulitiNodeValue(ExtraAtkRate, 10, 200);

  HeroProp half;
  half.CopyFrom(caster, 500, false);
  // Half of the caster's 1000 x 1.2 + 100 = 1300.
  EXPECT_EQ(half.GetValue(Atk), 650);
  EXPECT_EQ(half.GetValue(Hp), 2000);
  EXPECT_EQ(half.GetValue(InitHpMax), 2000);
  EXPECT_EQ(half.GetValue(CriRate), 70);
  EXPECT_EQ(half.GetValue(DmgConvRate), 9);

  HeroProp least;
  least.CopyFrom(caster, 30, true);
  // 30 per mille of 4000 would be 120; the result is 200, which is 50 per mille.
  EXPECT_EQ(least.GetValue(HpMax), 200);
  EXPECT_EQ(least.GetValue(CriRate), 0);
}

// At the full rate nothing is scaled, so each final property is either the caster's or untouched.
TEST_F(HeroPropTest, InheritanceCopiesItsListOfFinalProperties) {
  const std::set<CSPropIDType> rated{Atk, Def, HpMax};
  const std::set<CSPropIDType> whole{Atk,     Def,       HpMax,     CriRate,    CriPower,
                                     DmgRate, UndmgRate, BlockRate, BlockPower, Hit};
  HeroProp caster;
  std::vector<CSPropIDType> finals;
  for (int32_t id = 1; id < HeroProp::SlotCount; ++id) {
    const auto relation = HeroProp::GetPropRelation(CSPropIDType{id});
    if (!relation || relation->PropFinal != CSPropIDType{id}) continue;
    finals.push_back(relation->PropFinal);
    // Each property gets a different value, so a copy taken from the wrong one is noticed.
    caster.SetValue(relation->PropTotal, 100 + id, true);
  }

  for (const bool onlyInheritAtkDefHp : {false, true}) {
    HeroProp heir;
    heir.CopyFrom(caster, 1000, onlyInheritAtkDefHp);
    for (const CSPropIDType final : finals) {
      const bool copied = (onlyInheritAtkDefHp ? rated : whole).contains(final);
      EXPECT_EQ(heir.GetValue(final), copied ? caster.GetValue(final) : 0)
          << ToString(final) << " " << onlyInheritAtkDefHp;
    }
  }
}

TEST_F(HeroPropTest, InheritsOneRelationOrSaysWhyNot) {
  const HeroProp caster = With({{BaseMagicDef, 100}, {ExtraMagicDef, 40}, {BaseAtk, 5}});
  HeroProp prop;
  std::string rest;

  // A table cannot inherit from itself, as it would be changed while being read. The reason comes
  // back in the text argument.
  prop.CopyFrom(prop, 500, Atk, rest, false);
  EXPECT_EQ(rest, "target or caster HeroProp is same!");
  prop.CopyFrom(caster, 500, Energy, rest, false);
  EXPECT_EQ(rest, "this prop not is onlyProp:Energy");

  // Magic defence has no nodes, so only its flat extra is scaled.
  prop.CopyFrom(caster, 500, MagicDef, rest, false);
  EXPECT_EQ(rest, "");
  // 100 + 40 x 0.5 = 120. Attack stays at 0 because one relation is copied, not the whole table.
  EXPECT_EQ(prop.GetValue(MagicDef), 120);
  EXPECT_EQ(prop.GetValue(Atk), 0);
}

TEST_F(HeroPropTest, DampingSubtractsAmountsWithinRangeAndRefills) {
  HeroProp prop = With({{BaseHpMax, 5000}, {BaseAtk, 2000}});
  // Only the first entry takes effect: 5000 - 999 = 4001, a plain amount and not a share. Amounts
  // of 1000, 0 and -5 are passed over, as are the ids -1 and 371, without throwing.
  const IDValue32 damping[] = {{2, 999}, {4, 1000}, {4, 0}, {4, -5}, {-1, 5}, {371, 5}};
  prop.DampingProp(damping);

  EXPECT_EQ(prop.GetValue(Atk), 2000);
  // Hit points are filled up to the reduced maximum, and the initial maximum follows it.
  EXPECT_EQ(prop.GetValue(Hp), 4001);
  EXPECT_EQ(prop.GetValue(InitHpMax), 4001);
}

}  // namespace
}  // namespace Brask
