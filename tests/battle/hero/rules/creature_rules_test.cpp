// Queries, deaths and the ways into a cast.
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using namespace BattleHeroSvc;
using testing::ElementsAre;

class CreatureRulesTest : public CreatureTest {};

TEST_F(CreatureRulesTest, ThoseNearDeathAreFoundOnlyByASpellThatMaySelectThem) {
  auto& hero = scene.Hero();
  auto& ally = scene.Hero();
  auto& outlaw = scene.Monster({.side = BattleSide::AllEnemy});
  auto& rival = scene.Monster({.side = BattleSide::AllEnemy});
  HeroStateSvc::AddState(rival, HeroStateID::MoribundState);
  BattleObj& battle = scene.battle();

  EXPECT_TRUE(CheckIsFriend(outlaw, outlaw));
  EXPECT_FALSE(CheckIsFriend(outlaw, rival));
  EXPECT_THAT(GetAliveFriend(battle, hero), ElementsAre(&hero, &ally));
  EXPECT_THAT(GetAliveFriendNoSelf(battle, hero), ElementsAre(&ally));
  EXPECT_THAT(GetAliveEnemy(battle, hero), ElementsAre(&outlaw));

  hero.spellCastingInst._castingSpell = &scene.Spell(hero);
  hero.spellCastingInst._castingSpell->isCanSelectMoribund = true;
  EXPECT_THAT(GetAliveEnemy(battle, hero), ElementsAre(&outlaw, &rival));
}

TEST_F(CreatureRulesTest, AroundAPointOnlyOverlappingCirclesCount) {
  auto& hero = scene.Hero({.x = 5000, .z = 10000});
  scene.Hero({.x = 6000, .z = 10000});
  scene.Monster({.x = 5000, .z = 12000});
  scene.Monster({.x = 5000, .z = 13000}).specialType = HeroSpecialType::NoCalAroundPos;
  scene.Monster({.x = 5000, .z = 13500});  // Its circle only touches the one asked about.
  BattleObj& battle = scene.battle();

  EXPECT_EQ(GetEnemyAroundPos(battle, hero, 5000, 12000, 1000), 1);
  EXPECT_EQ(GetEnemyAroundPos(battle, hero, 5000, 13000, 1000), 2);
  EXPECT_EQ(GetFriendAroundPos(battle, hero, 5500, 10000, 100), 1) << "the creature itself is not counted";
}

TEST_F(CreatureRulesTest, LookupsFindTheSidesCommanderAndOnlyTheLivingWhenAsked) {
  auto& ours = scene.Commander();
  auto& theirs = scene.Commander({.side = BattleSide::SideB});
  auto& monster = scene.Monster();
  BattleObj& battle = scene.battle();

  EXPECT_EQ(GetCommander(battle, monster), &theirs);
  EXPECT_EQ(GetCommander(battle, ours), &ours);
  EXPECT_EQ(GetHeroBySide(battle, BattleSide::All), &battle.creatures);
  EXPECT_EQ(GetHeroBySide(battle, 3), nullptr);

  monster.isDead = true;
  EXPECT_EQ(GetHeroByObjID(battle, monster.objId, false), &monster);
  EXPECT_EQ(GetHeroByObjID(battle, monster.objId, true), nullptr);
  EXPECT_THAT(GetHeroByDescId(battle, monster.DescId), testing::IsEmpty());
}

TEST_F(CreatureRulesTest, StarsMapToColoursWithAGapAtTwelve) {
  auto& hero = scene.Hero();
  std::string colors;
  for (int32_t star = 0; star <= 24; ++star) {
    hero.SetStar(star);
    colors += std::to_string(ToInt(GetHeroColorType(hero)));
  }
  EXPECT_EQ(colors, "0122334445550666667777770");
}

TEST_F(CreatureRulesTest, ATargetExactlyAtReachIsOutOfRange) {
  auto& hero = scene.Hero({.x = 5000, .z = 10000});
  hero.normalSpell = &scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal), .maxDist = 3000});
  auto& monster = scene.Monster({.x = 5000});

  monster.posZ = hero.posZ + GetHeroAttackDist(hero) + monster.ModelRadius;
  EXPECT_FALSE(InAttackRange(hero, monster));
  --monster.posZ;
  EXPECT_TRUE(InAttackRange(hero, monster));
}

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
  EXPECT_FALSE(puppet.isDead);
  scene.Kill(last);
  EXPECT_TRUE(puppet.isDead);
  EXPECT_EQ(puppet.dieReason, HeroDieReason::None);
  EXPECT_FALSE(SideHeroAllDead(scene.battle(), BattleSide::SideB));
}

TEST_F(CreatureRulesTest, ARemovalTellsFriendsOnceAndLeavesSummonsOutOfTheMonsterCount) {
  auto& monster = scene.Monster();
  auto& pet = scene.Summon(monster);
  const auto mourning = Listen(pet, BuffEffectEvent::FriendDie);
  const auto gloating = Listen(scene.Hero(), BuffEffectEvent::FriendDie);

  RemoveHero(monster, HeroDieReason::SKillRemove);
  RemoveHero(monster, HeroDieReason::FallDeath);
  EXPECT_EQ(std::tuple(mourning->execCount, gloating->execCount), std::tuple(1, 0));
  EXPECT_EQ(monster.dieReason, HeroDieReason::SKillRemove);
  EXPECT_TRUE(IsMonsterAllDead(scene.battle()));
}

TEST_F(CreatureRulesTest, ASymbiontFollowsAHerosManualCastButNotACommanders) {
  auto& monster = scene.Monster({.x = 9000, .z = 10000});
  for (BattleHero* host : {&scene.Hero({.x = 5000, .z = 10000}), &scene.Commander({.x = 4000, .z = 10000})}) {
    const SpellDesc manual{.categoryParam = ToInt(SpellCategoryParam::Manual), .testEffectAreaType = 1};
    auto& symbiont = scene.Summon(*host);
    host->symbiont = &symbiont;
    symbiont.manualActiveSpell = &scene.Spell(symbiont, manual);
    auto& spell = scene.Spell(*host, manual);
    spell.castOrientation = SpellCastOrientation::Target;
    const auto cast = scene.CastParam(*host, spell, &monster);

    HeroCastActiveSpell(scene.battle(), *cast, spell);
    EXPECT_TRUE(cast->isHeroCastManualSpell);
    EXPECT_NEAR(host->facing, 90, 1);
    EXPECT_EQ(symbiont.aiData._action == HeroActionType::Attacking, host->heroType == HeroType::Hero);
  }
}

}  // namespace
}  // namespace Brask
