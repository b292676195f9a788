/*
 * Pins the exact order, and at times the shortening, that each target filter gives a list of
 * creatures. The fixture builds four enemies who differ in place, slot, hit points and attack; a
 * test changes some state, then runs the filters and compares the names as a string. Beyond the
 * plain orderings, the tests count random draws and raised events, since these side effects are
 * part of the result too. The last three cover filters that run a spell's test selection for each
 * candidate and keep the best.
 */
#include "battle/spell/target/target_filter.h"

#include "battle/buff/rules/immunity.h"
#include "battle/damage/state/bullet.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/target/target_picks.h"
#include "config/battle/spell_buff_group_desc.h"
#include "tests/battle/spell/target/target_test.h"

namespace Brask {
namespace {

using testing::AllOf;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Filter = TargetFliterType;

constexpr int32_t kAtk = ToInt(CSPropIDType::Atk);
constexpr int32_t kMark = 9;

// Four enemies, so that equal keys keep their order.
class TargetFilterTest : public TargetTest {
 protected:
  std::string Filtered(Filter filter, int32_t param, HeroList list) {
    // The filter works in place on this copy of the list, so the names returned show the new order
    // as well as what was dropped or added.
    TargetFilterSvc::FilterTarget(scene.battle(), caster, cast->spellObj.get(), filter, param, list, cast.get());
    return Names(list);
  }
  std::string Filtered(Filter filter, int32_t param = 0) { return Filtered(filter, param, {&a, &b, &c, &d}); }

  struct Case {
    Filter filter;
    int32_t param;
    const char* expected;
  };
  void Expect(std::initializer_list<Case> cases) {
    for (const auto& [filter, param, expected] : cases) {
      EXPECT_EQ(Filtered(filter, param), expected) << ToString(filter) << " " << param;
    }
  }

  // A spell that hits the enemies within 1500 of its aim.
  BattleSpell& Blast() {
    return scene.Spell(caster, {.testEffectTargetType = ToInt(EffectTargetType::Enemy),
                                .testEffectAreaType = ToInt(EffectAreaType::Circle),
                                .testEffectAreaParam1 = 1500});
  }

  // From the caster the distances are b 2000, d 4000, a 6000 and c 7000; by attack the order is c,
  // d, a, b. Changing one of these numbers changes expected strings throughout the tests.
  BattleHero& a = Named('a', scene.Monster({.hp = 400, .atk = 20, .x = kX, .z = kZ + 6000, .slot = 1}));
  BattleHero& b = Named('b', scene.Hero({.hp = 900, .atk = 10, .x = kX + 2000, .z = kZ, .slot = 8, .side = 2}));
  BattleHero& c = Named('c', scene.Summon(a, {.hp = 200, .atk = 40, .x = kX, .z = kZ + 7000, .slot = 6}));
  BattleHero& d = Named('d', scene.Hero({.hp = 300, .atk = 30, .x = kX, .z = kZ - 4000, .slot = 4, .side = 2}));
  Shared<SpellCastParam> cast = scene.CastParam(caster, &d);
};

TEST_F(TargetFilterTest, OrdersByPlaceAndLine) {
  caster.creator = &c;
  // Measured from the creator c, a is 1000 away and b about 7280, hence "cabd". The line filters
  // take slot 1 as the front, 4 and 6 as the middle and 8 as the back, and go by attack within a
  // line, so MidLineHero starts with c at 40 and d at 30. IsSameRow drops creatures instead of
  // moving them back.
  Expect({{Filter::DistanceNear, 0, "bdac"},
          {Filter::DistanceFar, 0, "cadb"},
          {Filter::DistanceCreatorNear, 0, "cabd"},
          {Filter::TopPosition, 0, "dbac"},
          {Filter::PositionByCaster, 1, "dbac"},
          {Filter::PositionByCaster, 0, "cabd"},
          {Filter::EnemyNumAroundMore, 1000, "acbd"},
          {Filter::DistanceFarWhenHavEnemy, 1000, "cadb"},
          {Filter::FrontLineHero, kAtk, "acdb"},
          {Filter::MidLineHero, kAtk, "cdab"},
          {Filter::BackLineHero, kAtk, "bcda"},
          {Filter::SameLineHero, 0, "dcba"},
          {Filter::SameRowLineHero, kAtk, "cdab"},
          {Filter::IsSameRow, 0, "cd"},
          {Filter::FistHeroMidLine, 0, "dbca"},
          {Filter::SpecialBoomTZB, 0, "cdab"}});
  EXPECT_EQ(Filtered(Filter::IsSameRow, 0, {&caster}), "");
}

TEST_F(TargetFilterTest, OrdersByHitPointsAndKind) {
  BattleHeroExt::SetHp(b, 350);
  BattleHeroExt::SetHp(d, 150);
  a.profType = ProfType::Guard;
  a.rangeType = c.rangeType = HeroRangeType::Remote;
  b.profType = ProfType::Warrior;
  c.totalHurt = 5;
  // The hit points are now d 150, c 200, b 350 and a 400, which gives "dcba". By rate b is lowest
  // with 350 of 900, d has half, and a and c are full and keep their order. A DescId that c has
  // cuts the list to c, and the bare number 71 changes nothing.
  Expect({{Filter::HpLess, 0, "dcba"},
          {Filter::HpLess, 1, "cdab"},
          {Filter::HpLess, 3, "abcd"},
          {Filter::HpMore, 0, "abcd"},
          {Filter::HpRateLess, 0, "bdac"},
          {Filter::HpRateMore, 0, "acdb"},
          {Filter::PropHigh, kAtk, "cdab"},
          {Filter::PropLow, kAtk, "badc"},
          {Filter::MeleePropHigh, kAtk, "dbca"},
          {Filter::CreateTime, 0, "dcba"},
          {Filter::SpecialRNBManual, 0, "cdba"},
          {Filter::NoGuardPriority, 0, "bcda"},
          {Filter::NoGuardPriority, 1, "dcba"},
          {Filter::FilterIsWarrior, 1, "bcda"},
          {Filter::TotalHurtHigh, 0, "cabd"},
          {Filter::HpRateLessAndNotSummon, 0, "bdac"},
          {Filter::FistHero, 0, "bdac"},
          {Filter::FistSummon, 0, "cbda"},
          {Filter::FistHeroHpRateLessFistSignLayerLeast, 0, "bdac"},
          {Filter::FistHeroHpLess, 0, "dbca"},
          {Filter::FilterDescIdTargetOrHpLose, 1, "dbac"},
          {Filter::FilterDescIdTargetOrHpLose, c.DescId, "c"},
          {Filter::CanSelectCasterShadow, a.DescId, "abcdc"},
          {Filter::FistSignLayerLeast, 0, "abcd"},
          {Filter{71}, 0, "abcd"}});

  b.defend = &a;
  c.specialType = HeroSpecialType::BigBodySummon;
  HeroStateSvc::AddState(b, HeroStateID::ImmuneDamage);
  Expect({{Filter::NoneFollower_Hero_BigSummon, 0, "dcab"}, {Filter::FilterImmuneBeForceMove, 0, "dca"}});
  HeroList list{&a, &b};
  TargetFilterSvc::FilterHeroState(list, caster, ToInt(HeroStateID::ImmuneDamage));
  EXPECT_EQ(Names(list), "a");
}

// Asking whether a creature is immune to being moved raises an event when it is, so each is asked exactly once.
TEST_F(TargetFilterTest, ImmunityToBeingMovedIsAskedOnceAndHeard) {
  HeroImmuneStateSvc::AddState(b, BuffType2::ForceMove);
  const auto ear = scene.Buff(b, {.totalActiveEvent = ToInt(BuffEffectEvent::ImmueStater)},
                              {Effect(EffectType::AddBuff, {0, 0, 0, 0, -1})});
  // A sort may compare b several times, so asking from inside the comparison could raise the event
  // more than once.
  EXPECT_EQ(Filtered(Filter::FilterImmuneBeForceMove), "dca");  // Three are ordered by three swaps.
  EXPECT_EQ(ear->execCount, 1);

  EXPECT_FALSE(SpellConditionSvc::CheckCasterTargetCondition(
      scene.battle(), caster, &b, ToInt(SpellConditionType::XXFThrowCondition), 0, 0, cast.get()));
  EXPECT_EQ(ear->execCount, 2);
}

TEST_F(TargetFilterTest, OrdersByBuffsAndShields) {
  caster.creator = &a;
  scene.Buff(b, {.id = kMark})->Layer = 3;
  scene.AddBuff(d, kMark, {.caster = &a});
  scene.Buff(a, {.id = 10})->buffType = BuffType::Control;
  AddRow(SpellBuffGroupDesc{.groupId = 1, .num = 2, .spellId = {kMark, 10}});
  scene.Shield(a, 10);
  scene.Shield(d, 50);
  HeroStateSvc::AddState(c, HeroStateID::ImmuneDamage);
  // The mark has three layers on b and one on d. Group 1 holds both the mark and buff 10, so a, b
  // and d count as having a buff of the group and c does not. The shields are 50 on d and 10 on a.
  Expect({{Filter::LessBuffLayer, kMark, "acdb"},
          {Filter::MoreBuffLayer, kMark, "bdac"},
          {Filter::DebuffNumMore, 0, "abcd"},
          {Filter::LessBuffLayerSecondIsSummon, kMark, "cadb"},
          {Filter::FistBuffLayerLeast, kMark, "cadb"},
          {Filter::MoreBuffLayerAndCasrterDistanceNear, 10, "abdc"},
          {Filter::HasBuffAndCaster, kMark, "dbac"},
          {Filter::BuffNoExist, kMark, "acbd"},
          {Filter::NoGroupBuffAtkHight, 1, "cdab"},
          {Filter::HasGroupsAnyBuff, 1, "abdc"},
          {Filter::HasGroupsBuffHighAtk, 1, "dabc"},
          {Filter::FilterHasGroupsOrderBuffDistanceNear, 1, "abdc"},
          {Filter::ShieldCompare, 1, "bcad"},
          {Filter::ShieldMoreAndNoneShieldRandom, 0, "dabc"},
          {Filter::FirstImmuneDmgSecondShield, 0, "cdab"},
          {Filter::FHeroSecondShield, 0, "acbd"}});
  // ShieldMoreAndNoneShieldRandom ran above without a draw, although b and c have no shield. It
  // draws when nobody in the list has one, as the test of the random orders shows.
  EXPECT_EQ(scene.TakeDraws(), 0);

  d.profType = ProfType::Guard;
  EXPECT_EQ(Filtered(Filter::BuffNoExist, kMark, {&b, &d}), "db");
}

TEST_F(TargetFilterTest, OrdersByWhomTheCasterIsAfter) {
  auto& ally = scene.Hero();
  ally.aiData._targetInView = &b;
  caster.creator = &ally;
  caster.aiData._targetInView = &c;
  caster.spellCastingInst._selectHero = &a;
  HeroStateSvc::AddState(d, HeroStateID::NoMove);
  // This summon of the caster stands on the very point of a, so NotEnemyPointSummon puts a last,
  // even behind c, which is farther away.
  const auto& mine = scene.Summon(caster, {.x = kX, .z = kZ + 6000});
  cast->bullet = MakeShared<BattleBulletObj>();
  // The bullet has already hit d, which sends d to the end in NotBeReboundAndNearTarget.
  cast->bullet->_hadHitObjList = {d.objId};
  Expect({{Filter::CasrterAiTarget, 0, "cabd"},
          {Filter::CasrterAiTarget, 1, "cbda"},
          {Filter::CasrterSpellSelect, 1, "abdc"},
          {Filter::CreatorAiTarget, 0, "bacd"},
          {Filter::BeControl, 0, "dcab"},
          {Filter::SpecialBoomTZB, 1, "bacd"},
          {Filter::NotEnemyPointSummon, mine.DescId, "bdca"},
          {Filter::SelectAndLowHp, 0, "dcab"},
          {Filter::NotBeReboundAndNearTarget, 0, "bacd"}});

  c.isDead = true;
  // A dead target no longer counts, and the list keeps its order.
  EXPECT_EQ(Filtered(Filter::CasrterAiTarget), "abcd");
}

// The expected strings here depend on the exact steps of the sort. std::sort demands a strict weak
// ordering, which these comparisons do not give, so using it instead would be undefined behaviour
// and could change who is hit.
TEST_F(TargetFilterTest, InvalidOrderingsFollowTheStepsOfTheSort) {
  // A hero passes a creature that is none in a pair, but not in a longer list, which compares the other way round.
  EXPECT_EQ(Filtered(Filter::FirstHeroLastAttack), "abcd");
  EXPECT_EQ(Filtered(Filter::FirstHeroLastAttack, 0, {&a, &b}), "ba");
  EXPECT_EQ(Filtered(Filter::FirstHeroLastAttack, 0, {&b, &d}), "db");

  a.EnergyType = b.EnergyType = 1;
  c.prop.SetValue(CSPropIDType::Energy, 30, false);
  d.prop.SetValue(CSPropIDType::Energy, 20, false);
  Expect({{Filter::ThisEnergyTypeIsLess, 0, "dcab"},
          {Filter::ThisEnergyTypeIsMore, 0, "cdab"},
          {Filter::HeroAndEnergyOrAngerLess, 0, "dbac"},
          {Filter::SameRowAndEnergyLess, 0, "dcab"}});
  EXPECT_EQ(Filtered(Filter::ThisEnergyTypeIsLess, 0, {&a, &b}), "ba");
}

TEST_F(TargetFilterTest, RandomOrdersTakeFromAShrinkingPool) {
  scene.Buff(c, {.id = kMark});
  const auto drawn = [&] {
    // Works on a copy of the generator, so that predicting the order leaves the battle's own
    // sequence where it is. The prediction has to be made before the filter runs.
    SRandom random = scene.battle().Random;
    std::string pool = "abcd";
    std::string order;
    while (!pool.empty()) {
      const int32_t index = random.Next(Count(pool));
      order += pool[index];
      pool.erase(index, 1);
    }
    return order;
  };
  for (int32_t round = 0; round < 5; ++round) {
    std::string expected = drawn();
    EXPECT_EQ(Filtered(Filter::Random), expected);
    // The last creature left needs no draw, so four take three. The copy above draws a fourth
    // time, which does not matter because it is thrown away.
    EXPECT_EQ(scene.TakeDraws(), 3);

    expected = drawn();
    std::erase(expected, 'c');
    EXPECT_EQ(Filtered(Filter::HasBuffNoneRandom, kMark), "c" + expected);
    // This filter draws for the last creature too. The marked c takes part in the draws and is put
    // in front afterwards, which is why the prediction removes it from a full order of four.
    EXPECT_EQ(scene.TakeDraws(), 4);
  }
  Filtered(Filter::HasBuffNoneRandom, kMark, {&a});
  EXPECT_EQ(scene.TakeDraws(), 0);
  Filtered(Filter::ShieldMoreAndNoneShieldRandom);
  EXPECT_EQ(scene.TakeDraws(), 3);
}

TEST_F(TargetFilterTest, TheTestCastKeepsTheFirstOfTheBestAims) {
  auto& spell = Blast();
  cast->spellObj = Share(spell);
  spell.testEffectTargetDesc->targetNumMax = 9;
  const int32_t seq = scene.battle().castSpellSeq;
  // Here a and c stand 1000 apart, within the radius of 1500, so an aim at either hits both, while
  // b is alone. The tie goes to c, which is listed first. Each of the three aims uses up one
  // castSpellSeq.
  EXPECT_EQ(Filtered(Filter::TestAreaTargetMore, 0, {&b, &c, &a}), "c");
  EXPECT_EQ(scene.battle().castSpellSeq, seq + 3);

  spell.testEffectTargetDesc->targetType = ToInt(EffectTargetType::Summon);
  // The caster has no summon, so no aim hits anyone, and the list comes back whole instead of cut
  // to one.
  EXPECT_EQ(Filtered(Filter::TestAreaTargetMore), "abcd");
}

TEST_F(TargetFilterTest, ATestCastThatNeedsATestCastEnds) {
  auto& spell = Blast();
  cast->spellObj = Share(spell);
  spell.testEffectTargetDesc->targetNumMax = 9;
  spell.testEffectTargetDesc->targetFilter = ToInt(Filter::TestAreaTargetMore);
  // The test selection asks for the same filter again and would never end by itself. It is stopped
  // with an error and the first creature wins. The second round shows that the first leaves
  // nothing behind that changes the outcome.
  for (int32_t use = 0; use < 2; ++use) {
    EXPECT_EQ(Filtered(Filter::TestAreaTargetMore), "a");
    EXPECT_THAT(scene.TakeErrors(), AllOf(Not(IsEmpty()), Each(HasSubstr("in its own test"))));
  }
}

TEST_F(TargetFilterTest, TheDirectionFilterGivesThePositionOfTheBestProbe) {
  auto& spell = Blast();
  spell.castPosType = SpellCastPosType::AnyDirection;
  spell.targetFilter = Filter::DirectionByCaster;
  *spell.testEffectTargetDesc = Row(EffectTargetType::Enemy, EffectAreaType::Rect);
  spell.testEffectTargetDesc->areaParam1 = 500;
  const auto best = [&](int32_t directions, int32_t length) -> std::optional<std::pair<int32_t, int32_t>> {
    spell.targetFilterParam1 = directions;
    spell.testEffectTargetDesc->areaParam2 = length;
    const HeroList probes = TargetSelectSvc::SelectSpellCastTarget(scene.battle(), caster, nullptr, spell);
    if (probes.empty()) return std::nullopt;
    const auto target = TargetSelectSvc::BattleHeroToEffectTarget(probes[0], EffectTargetType::Enemy);
    EXPECT_FALSE(target->hero);
    return std::pair(target->posX - kX, target->posZ - kZ);
  };
  // The rectangle to the north reaches a and c, two hits against one elsewhere. The position lies
  // 1000 from the caster in the winning direction, whatever the length of the rectangle.
  EXPECT_EQ(best(4, 9000), std::pair(0, 1000));
  EXPECT_EQ(best(0, 5000), std::pair(1000, 0));  // East and south hit one each.
  EXPECT_EQ(best(50, 500), std::nullopt);
  // No enemy is within 500, yet a single direction is returned, whereas fifty directions without a
  // hit gave no probe at all.
  EXPECT_EQ(best(1, 500), std::pair(0, 1000));
  // Fifty directions were asked for above, but the battle ends up with twelve probes.
  EXPECT_EQ(Count(scene.battle().filterProbes), 12);
}

}  // namespace
}  // namespace Brask
