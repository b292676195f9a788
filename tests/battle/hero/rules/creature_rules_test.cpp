// Queries, deaths and the ways into a cast.
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/team_props.h"
#include "battle/spell/condition/condition_type.h"
#include "config/battle/spell_effect_desc.h"
#include "config/battle/spell_effect_target_condition.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using namespace BattleHeroSvc;
using testing::ElementsAre;

class CreatureRulesTest : public CreatureTest {};

// The same query is asked twice with the same arguments. Only the state of the asking creature
// differs between the two calls, so a change to how a cast is stored can change who is found here.
TEST_F(CreatureRulesTest, ThoseNearDeathAreFoundOnlyByASpellThatMaySelectThem) {
  auto& hero = scene.Hero();
  auto& ally = scene.Hero();
  auto& outlaw = scene.Monster({.side = BattleSide::AllEnemy});
  auto& rival = scene.Monster({.side = BattleSide::AllEnemy});
  HeroStateSvc::AddState(rival, HeroStateID::MoribundState);
  BattleObj& battle = scene.battle();

  // Being on AllEnemy makes no allies: a creature of that side is a friend to itself but not to
  // another creature of the same side.
  EXPECT_TRUE(CheckIsFriend(outlaw, outlaw));
  EXPECT_FALSE(CheckIsFriend(outlaw, rival));
  // ElementsAre checks the order too, so these lists must keep the order in which the creatures
  // were added to the scene.
  EXPECT_THAT(GetAliveFriend(battle, hero), ElementsAre(&hero, &ally));
  EXPECT_THAT(GetAliveFriendNoSelf(battle, hero), ElementsAre(&ally));
  EXPECT_THAT(GetAliveEnemy(battle, hero), ElementsAre(&outlaw));

  // The permission is read from the spell that the asker is casting. With the flag set, the rival
  // near death joins the result of the call above.
  hero.spellCastingInst._castingSpell = &scene.Spell(hero);
  hero.spellCastingInst._castingSpell->isCanSelectMoribund = true;
  EXPECT_THAT(GetAliveEnemy(battle, hero), ElementsAre(&outlaw, &rival));
}

// Distances are measured between centres and compared with the asked radius plus the creature's
// own, which is 500 here. The comparison is strict, so 1500 against 1000 + 500 does not count.
TEST_F(CreatureRulesTest, AroundAPointOnlyOverlappingCirclesCount) {
  auto& hero = scene.Hero({.x = 5000, .z = 10000});
  scene.Hero({.x = 6000, .z = 10000});
  scene.Monster({.x = 5000, .z = 12000});
  scene.Monster({.x = 5000, .z = 13000}).specialType = HeroSpecialType::NoCalAroundPos;
  scene.Monster({.x = 5000, .z = 13500});  // Its circle only touches the one asked about.
  BattleObj& battle = scene.battle();

  // The monster at 12000 is counted. The one at 13000 is near enough but is left out by its
  // special type, and the one at 13500 lies exactly 1500 away.
  EXPECT_EQ(GetEnemyAroundPos(battle, hero, 5000, 12000, 1000), 1);
  // Moving the point to 13000 brings in the creature at 13500, now 500 away, beside the one at
  // 12000. The flagged creature stands on the point itself and is still skipped.
  EXPECT_EQ(GetEnemyAroundPos(battle, hero, 5000, 13000, 1000), 2);
  // Both heroes are 500 from this point and within 100 + 500, so the result of 1 shows that the
  // asker was dropped.
  EXPECT_EQ(GetFriendAroundPos(battle, hero, 5500, 10000, 100), 1) << "the creature itself is not counted";
}

TEST_F(CreatureRulesTest, LookupsFindTheSidesCommanderAndOnlyTheLivingWhenAsked) {
  auto& ours = scene.Commander();
  auto& theirs = scene.Commander({.side = BattleSide::SideB});
  auto& monster = scene.Monster();
  BattleObj& battle = scene.battle();

  EXPECT_EQ(GetCommander(battle, monster), &theirs);
  EXPECT_EQ(GetCommander(battle, ours), &ours);
  // For All the answer is the address of the battle's own list, not a filtered copy, so changing
  // it through the pointer would change the battle. A side without a list gives null.
  EXPECT_EQ(GetHeroBySide(battle, BattleSide::All), &battle.creatures);
  EXPECT_EQ(GetHeroBySide(battle, 3), nullptr);

  // Setting the flag directly skips the rules of death, so the creature stays in the battle and
  // the lookups themselves must filter it. By object id the last argument decides; the lookup by
  // DescId leaves the dead out without being asked.
  monster.isDead = true;
  EXPECT_EQ(GetHeroByObjID(battle, monster.objId, false), &monster);
  EXPECT_EQ(GetHeroByObjID(battle, monster.objId, true), nullptr);
  EXPECT_THAT(GetHeroByDescId(battle, monster.DescId), testing::IsEmpty());
}

TEST_F(CreatureRulesTest, StarsMapToColoursWithAGapAtTwelve) {
  auto& hero = scene.Hero();
  std::string colors;
  for (int32_t star = 0; star <= 24; ++star) {
    // Each star appends one digit, so the position in the string is the star: 2 and 3 give 2, 9 to
    // 11 give 5, 13 to 17 give 6 and 18 to 23 give 7. Stars 0, 12 and 24 give 0.
    hero.SetStar(star);
    colors += std::to_string(ToInt(GetHeroColorType(hero)));
  }
  EXPECT_EQ(colors, "0122334445550666667777770");
}

TEST_F(CreatureRulesTest, ATargetExactlyAtReachIsOutOfRange) {
  auto& hero = scene.Hero({.x = 5000, .z = 10000});
  hero.normalSpell = &scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal), .maxDist = 3000});
  auto& monster = scene.Monster({.x = 5000});

  // Both share the same x, so the gap lies along z alone. The reach is the hero's attack distance
  // plus the target's model radius, and the comparison is strict: one unit closer is enough.
  monster.posZ = hero.posZ + GetHeroAttackDist(hero) + monster.ModelRadius;
  EXPECT_FALSE(InAttackRange(hero, monster));
  --monster.posZ;
  EXPECT_TRUE(InAttackRange(hero, monster));
}

// The puppet stands on the hero's side but was made from a monster that has left the ground. It
// must go once no creature of that monster's side is left standing there.
TEST_F(CreatureRulesTest, TheLastDeathOnTheGroundSendsTransformedEnemiesBack) {
  auto& hero = scene.Hero();
  auto& away = scene.Monster();
  auto& first = scene.Monster();
  auto& last = scene.Monster();
  away.isLeave = true;
  auto& puppet = scene.Summon(hero);
  puppet.isTransformSummon = true;
  puppet.originalHero = &away;

  scene.Kill(first);
  // One monster still stands, so the first death changes nothing for the puppet.
  EXPECT_FALSE(puppet.isDead);
  scene.Kill(last);
  EXPECT_TRUE(puppet.isDead);
  // The puppet goes without a reason of death, unlike a creature that was killed. Its original is
  // away but alive, which is why the side does not count as all dead.
  EXPECT_EQ(puppet.dieReason, HeroDieReason::None);
  EXPECT_FALSE(SideHeroAllDead(scene.battle(), BattleSide::SideB));
}

TEST_F(CreatureRulesTest, ARemovalTellsFriendsOnceAndLeavesSummonsOutOfTheMonsterCount) {
  auto& monster = scene.Monster();
  auto& pet = scene.Summon(monster);
  const auto mourning = Listen(pet, BuffEffectEvent::FriendDie);
  const auto gloating = Listen(scene.Hero(), BuffEffectEvent::FriendDie);

  RemoveHero(monster, HeroDieReason::SKillRemove);
  // The second removal finds the monster already gone. It neither raises the event again nor
  // replaces the first reason.
  RemoveHero(monster, HeroDieReason::FallDeath);
  EXPECT_EQ(std::tuple(mourning->execCount, gloating->execCount), std::tuple(1, 0));
  EXPECT_EQ(monster.dieReason, HeroDieReason::SKillRemove);
  EXPECT_TRUE(IsMonsterAllDead(scene.battle()));
}

TEST_F(CreatureRulesTest, ASymbiontFollowsAHerosManualCastButNotACommanders) {
  auto& monster = scene.Monster({.x = 9000, .z = 10000});
  // The list is built before the first pass, so both hosts are in the battle throughout. Each
  // stands at the monster's z with a smaller x, which makes the direction to it 90 degrees.
  for (BattleHero* host : {&scene.Hero({.x = 5000, .z = 10000}), &scene.Commander({.x = 4000, .z = 10000})}) {
    const SpellDesc manual{.categoryParam = ToInt(SpellCategoryParam::Manual), .testEffectAreaType = 1};
    auto& symbiont = scene.Summon(*host);
    host->symbiont = &symbiont;
    symbiont.manualActiveSpell = &scene.Spell(symbiont, manual);
    auto& spell = scene.Spell(*host, manual);
    // With this orientation the cast turns its caster towards the target, which the check of the
    // facing below relies on.
    spell.castOrientation = SpellCastOrientation::Target;
    const auto cast = scene.CastParam(*host, spell, &monster);

    HeroCastActiveSpell(scene.battle(), *cast, spell);
    EXPECT_TRUE(cast->isHeroCastManualSpell);
    EXPECT_NEAR(host->facing, 90, 1);
    // One comparison covers both passes: the symbiont must be attacking for the hero and must not
    // be for the commander.
    EXPECT_EQ(symbiont.aiData._action == HeroActionType::Attacking, host->heroType == HeroType::Hero);
  }
}

TEST_F(CreatureRulesTest, CasterConditionsOfPassiveSpellsAndEffectRows) {
  auto& hero = scene.Hero();
  constexpr int32_t kHpRate = ToInt(SpellConditionType::CasterHpRate);
  constexpr int32_t kEqual = 0;
  // An unhurt hero has a rate of 1000, in thousandths, so equality with 1000 holds and equality
  // with 999 fails.
  const SpellEffectTargetCondition::TargetCond holds{kHpRate, kEqual, 1000};
  const SpellEffectTargetCondition::TargetCond fails{kHpRate, kEqual, 999};
  // The first slot stays empty and only the second is filled, with a condition that fails. The row
  // is expected to hold all the same.
  AddRow(SpellEffectTargetCondition{.id = 70, .overlayRelationship = 1}).targetCond[1] = fails;
  // Relationship 1 needs one condition to hold. Two failing ones make the row fail, and the empty
  // slot after them does not rescue it.
  AddRow(SpellEffectTargetCondition{.id = 71, .overlayRelationship = 1}).targetCond = {fails, fails};
  // Without a relationship every filled slot must hold, so one failure is enough. Row 73 shows
  // that an empty slot in the middle does no harm.
  AddRow(SpellEffectTargetCondition{.id = 72}).targetCond = {holds, fails};
  AddRow(SpellEffectTargetCondition{.id = 73}).targetCond = {holds, {}, holds};

  struct Case {
    int32_t multi;
    SpellEffectTargetCondition::TargetCond single;
    bool holds;
  };
  // A multi id other than 0 replaces the single condition. In those cases the single one would
  // give the opposite answer, so reading the wrong one fails the test. No row 69 is added, and an
  // unknown id counts as holding.
  const Case cases[] = {
      {0, {}, true},     {0, holds, true},   {0, fails, false},  {69, fails, true},
      {70, fails, true}, {71, holds, false}, {72, holds, false}, {73, fails, true},
  };
  for (const Case& c : cases) {
    // Each case is asked twice, once through the columns of a passive spell and once through those
    // of an effect row. Both must agree.
    BattleSpell& spell = scene.Spell(hero, {.castCondMulti = c.multi,
                                            .castCondType = c.single.Cond,
                                            .castCondParam1 = c.single.Param1,
                                            .castCondParam2 = c.single.Param2});
    EXPECT_EQ(CheckCastPassiveSpell(scene.battle(), hero, spell), c.holds) << c.multi << " " << c.single.Param2;

    NewSpellEffectDesc row{.targetCond = c.single.Cond,
                           .targetCondParam1 = c.single.Param1,
                           .targetCondParam2 = c.single.Param2,
                           .targetCondMulti = c.multi};
    EXPECT_EQ(CheckConditionInterface(scene.battle(), hero, row), c.holds) << c.multi << " " << c.single.Param2;
  }
}

TEST_F(CreatureRulesTest, SmallMeasuresOfACreature) {
  auto& hero = scene.Hero();
  for (const auto& [hp, full] : {std::pair(999, false), std::pair(1000, true)}) {
    BattleHeroExt::SetHp(hero, hp);
    EXPECT_EQ(IsFullHp(hero), full) << hp;
  }
  // A radius of up to 900 becomes 400 in grid mode; from 901 on it is used as it is.
  for (const auto& [radius, gridRadius] : {std::pair(0, 400), std::pair(900, 400), std::pair(901, 901)}) {
    hero.ModelRadius = radius;
    EXPECT_EQ(GetModelRadiusGridMode(hero), gridRadius) << radius;
  }
  for (const auto& [profType, valid] :
       {std::pair(-1, false), std::pair(0, true), std::pair(7, true), std::pair(8, false)}) {
    EXPECT_EQ(IsVaildProfType(profType), valid) << profType;
  }
}

TEST_F(CreatureRulesTest, SideChecksSkipTheDeadTheDepartedAndAidHeroes) {
  auto& hero = scene.Hero();
  auto& boss = scene.Monster({.isBoss = true});
  auto& deputy = scene.Monster({.isBoss = true});
  BattleObj& battle = scene.battle();
  EXPECT_EQ(GetAliveBoss(battle, BattleSide::SideB), &boss);
  // An unknown side has no boss and, having nobody alive, counts as all dead.
  EXPECT_EQ(GetAliveBoss(battle, 7), nullptr);
  EXPECT_TRUE(SideHeroAllDead(battle, 7));

  // No hit points are enough to be passed over, so the next boss takes its place.
  BattleHeroExt::SetHp(boss, 0);
  EXPECT_EQ(GetAliveBoss(battle, BattleSide::SideB), &deputy);
  deputy.isLeave = true;
  // Leaving clears the ground but does not kill, so the two checks differ for the deputy.
  EXPECT_TRUE(SideHeroOnGroudAllDead(battle, BattleSide::SideB));
  EXPECT_FALSE(SideHeroAllDead(battle, BattleSide::SideB));
  EXPECT_FALSE(SideHeroOnGroudAllDead(battle, BattleSide::SideA));

  HeroList list{&hero, &boss, &deputy};
  DeleteDeathHeroFromList(battle, list);
  // The boss at zero is taken out of the list, while the deputy, who merely left, stays in it.
  EXPECT_THAT(list, ElementsAre(&hero, &deputy));
}

}  // namespace
}  // namespace Brask
