/*
 * Checks how influence nodes held by a creature change damage and shields. A test adds nodes
 * through Add, which passes a shared copy to AddDamageInfluence, and then compares Calc with the
 * plain result of 1000. The lists are kept per creature and type and have a size limit. Some nodes
 * cool down, wear out or grow from one Calc to the next, so the order of the calls is part of what
 * is tested.
 */
#include "battle/damage/damage_influence_svc.h"
#include "battle/damage/effect/base_rate_change.h"
#include "config/battle/spell_effect_target_condition.h"
#include "tests/battle/damage/damage_test.h"

namespace Brask {
namespace {

using namespace BattleDamageInfluenceSvc;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using Type = DamageInfluenceType;

constexpr int32_t kTargetIs = ToInt(SpellConditionType::TargetDescId);

class InfluenceTest : public DamageTest {
 protected:
  static bool Add(BattleHero& holder, Type type, const DamageInfluenceNode& node) {
    return AddDamageInfluence(holder, type, MakeShared<DamageInfluenceNode>(node));
  }
};

TEST_F(InfluenceTest, AListHoldsTenNodesOfDifferentKeys) {
  EXPECT_TRUE(Add(hero, Type::shieldGain, {.index = 0}));
  EXPECT_FALSE(Add(hero, Type::shieldGain, {.index = 0}));
  // Index 0 is already in, so 1 to 9 fill the list and 10 would be the eleventh. The duplicate
  // above is refused without a log entry, which is why two errors are expected and not three.
  for (int32_t index = 1; index <= 10; ++index) EXPECT_EQ(Add(hero, Type::shieldGain, {.index = index}), index < 10);
  EXPECT_FALSE(Add(hero, Type::max, {}));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("too many, limit 10"), HasSubstr("invalid opType")));

  RemoveDamageInfluence(hero, Type::shieldGain, 0, 4);
  EXPECT_FALSE(GetDamageInfluence(hero, Type::shieldGain, 0, 4));
  EXPECT_TRUE(GetDamageInfluence(hero, Type::shieldGain, 0, 5));
}

TEST_F(InfluenceTest, RefusedChangesAreLoggedWithTheirType) {
  for (int32_t index = 0; index <= 10; ++index) Add(hero, Type::norSpellProp, {.index = index});
  Add(hero, Type::min, {});
  RemoveDamageInfluence(hero, Type::max, 0, 0);
  EXPECT_THAT(
      scene.TakeErrors(),
      ElementsAre(EndsWith("BattleDamageInfluenceSvc.AddDamageInfluence opType norSpellProp too many, limit 10"),
                  EndsWith("BattleDamageInfluenceSvc.AddDamageInfluence invalid opType min"),
                  EndsWith("BattleDamageInfluenceSvc.RemoveDamageInfluence invalid opType max")));
}

TEST_F(InfluenceTest, ARelativePropertyNeedsAConditionAndCoolsDown) {
  // Three layers at 100 each turn 1000 into 1300. The node without a condition adds nothing, so
  // its 77 must not show.
  const auto buff = scene.Buff(hero, {.layerMax = 5}, {}, {.layers = 3});
  Add(hero, Type::relativeProp, {.index = 0, .param1 = ToInt(Prop::Atk), .param2 = 77});
  Add(hero, Type::relativeProp,
      {.buffId = buff->DescId,
       .index = 1,
       .cond = kTargetIs,
       .condParam1 = kEqual,
       .condParam2 = foe.DescId,
       .param1 = ToInt(Prop::Atk),
       .param2 = 100,
       .cdMs = 99,
       .byBuffLayer = 1});
  scene.Frames(5);

  EXPECT_EQ(Calc(*scene.CastParam(hero, &scene.Monster())).damage, 1000);
  EXPECT_EQ(Calc(*cast).damage, 1300);
  // The hit on another creature did not start the cooldown, but the hit on foe did. Two frames of
  // 33 ms are 66 of the 99, and the third completes it.
  scene.Frames(2);
  EXPECT_EQ(Calc(*cast).damage, 1000);
  scene.Frames(1);
  EXPECT_EQ(Calc(*cast).damage, 1300);
}

TEST_F(InfluenceTest, TheFirstActiveDistanceNodeDecidesAgainstRangedAttackers) {
  DamageInfluenceNode node{
      .effectSpellType = 1, .limit = 8000, .param1 = 2000, .param2 = 50, .param3 = 1400, .param4 = 100};
  Add(foe, Type::dmgDebuffs, {.index = 1, .effectSpellType = 1, .limit = 99999, .param2 = 77});
  node.cond = 1;
  Add(foe, Type::dmgDebuffs, node);
  // Sits behind an active node and must stay unasked, even when that node yields nothing because
  // foe is beyond its limit.
  Add(foe, Type::dmgDebuffs, {.index = 2, .cond = 1, .effectSpellType = 1, .limit = 99999, .param2 = 77});
  EXPECT_EQ(Calc(*cast).damage, 1000);

  hero.rangeType = HeroRangeType::Remote;
  EXPECT_EQ(Calc(*cast).damage, 800);
  scene.Place(foe, 6000, 18000);
  EXPECT_EQ(Calc(*cast).damage, 1000);
}

TEST_F(InfluenceTest, BothSpeedListsAreUsedUpWhateverTheDamageType) {
  Set(hero, {{Prop::NormalSpellSpeed, 350}});
  const auto charge = [&] {
    for (const Type type : {Type::dmgBuffs, Type::realDmgBuffs}) {
      Add(hero, type,
          {.buffId = scene.Buff(hero, {})->DescId,
           .cond = 1,
           .effectSpellType = 1,
           .limit = 900,
           .param1 = 100,
           .param2 = 100,
           .param3 = 100,
           .param4 = 50});
    }
  };
  charge();
  EXPECT_EQ(Calc(*cast).damage, 1000) << "only for normal attacks";

  cast->spellObj->specialEffectTag = SpecialEffectTag::NormalAttack;
  EXPECT_EQ(Calc(*cast).damage, 1200);
  EXPECT_THAT(BuffsOf(hero), ElementsAre());
  // The ordinary hit used up the realDmgBuffs node along with its own and took both buffs, so
  // nothing is left for this one.
  EXPECT_EQ(Calc(*cast, SpellDamageType::Real).damage, 1000);
  charge();
  // Real damage takes both lists, one on top of the other: 1000 x 1.2 x 1.2 = 1440.
  EXPECT_EQ(Calc(*cast, SpellDamageType::Real).damage, 1440);
}

TEST_F(InfluenceTest, ATotalBlockGrowsEvenWithHitsThatItDoesNotCover) {
  Set(foe, {{Prop::SpellHit, 100}});
  Add(foe, Type::dmgBuffsTotalBlock, {.param2 = ToInt(Prop::SpellHit)});
  EXPECT_EQ(Calc(*cast).damage, 900);
  EXPECT_EQ(Calc(*cast, SpellDamageType::Real).damage, 1000);
  // The block gains 100 with each hit, the uncovered one included: 100, 200, then 300 off 1000.
  EXPECT_EQ(Calc(*cast).damage, 700);
}

TEST_F(InfluenceTest, ShieldGainsAddUp) {
  Set(hero, {{Prop::Hp, 2500}});
  Add(hero, Type::shieldGain, {.index = 0, .cond = 1, .param1 = 100, .param2 = 500});
  Add(hero, Type::shieldGain, {.index = 1, .cond = 1, .param1 = 100, .param2 = 500, .param3 = 200});
  Add(hero, Type::shieldGain, {.index = 2, .param1 = 77});
  EXPECT_EQ(CalcShieldGain(hero, 1000), 1550);
}

TEST_F(InfluenceTest, ABaseRateNodeMatchesItsFirstThreeSpellsOnly) {
  AddRow(SpellEffectTargetCondition{.id = 7}).targetCond[0] = {
      .Cond = kTargetIs, .Param1 = kEqual, .Param2 = foe.DescId};
  // The spell ids fill three places, so 14 in the fourth is not matched. Of the pairs that follow,
  // the negative rate is left out: 100 + 20 = 120.
  SpellEffectChangeDmgBaseRate::AddAllNode(hero, 1, Effect(EffectType::None, {11, 12, 13, 14, 7, 100, 7, -77, 7, 20}));
  cast->spellObj->DescId = 13;
  EXPECT_EQ(Calc(*cast).damage, 1120);
  cast->spellObj->DescId = 14;
  EXPECT_EQ(Calc(*cast).damage, 1000);
}

}  // namespace
}  // namespace Brask
