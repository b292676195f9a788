// The operations of a creature that reach into the rules.
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/hero_outputs.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using namespace BattleHeroExt;

class CreatureHooksTest : public CreatureTest {};

TEST_F(CreatureHooksTest, HitPointsStayInRangeAndOnlyRealChangesAreAnnounced) {
  auto& hero = scene.Hero({.hp = 1000});
  const auto listener = Listen(hero, BuffEffectEvent::HpChg);

  // At full health both calls end at the old 1000, so nothing is announced. Lowering the maximum
  // pulls the hit points down to 900 without an HpChg event.
  AddHp(hero, 50);
  SetHp(hero, 2000);
  SetHpMax(hero, 900);
  EXPECT_EQ(HpOf(hero), 900);
  EXPECT_EQ(listener->execCount, 0);

  // First 900 goes to 800, then 5000 is cut to 900: two changes, two events.
  AddHp(hero, -100);
  SetHp(hero, 5000);
  EXPECT_EQ(HpOf(hero), 900);
  EXPECT_EQ(listener->execCount, 2);

  AddHp(hero, -5000);
  EXPECT_EQ(HpOf(hero), 0);
}

TEST_F(CreatureHooksTest, ADefenderThatIsNamedAgainDies) {
  auto& vehicle = scene.Hero();
  auto& guard = scene.Summon(vehicle);
  vehicle.SetDefend(&guard);
  EXPECT_EQ(vehicle.GetDefend(), &guard);

  // Naming the defender that is already in place removes it: the link is cleared along with the
  // guard's life.
  vehicle.SetDefend(&guard);
  EXPECT_FALSE(vehicle.GetDefend());
  EXPECT_EQ(HpOf(guard), 0);
  EXPECT_EQ(guard.dieReason, HeroDieReason::SKillRemove);
}

TEST_F(CreatureHooksTest, OnlyTheLivingSendTheirChangedHitPoints) {
  auto& living = scene.Hero();
  auto& dead = scene.Hero();
  dead.SetDead(HeroDieReason::Kill);
  for (BattleHero* hero : {&living, &dead}) {
    // The flag is cleared for the dead hero too; just its output is withheld.
    hero->MakeHpDirty();
    hero->ModifySynHp();
    EXPECT_FALSE(hero->makeHpDirty);
  }
  EXPECT_THAT(scene.Outputs<SynHeroHpOutput>(BattleIOType::SynHeroHpOutput),
              testing::ElementsAre(testing::Field(&SynHeroHpOutput::heroObjId, living.objId)));
}

TEST_F(CreatureHooksTest, TheLastDeathOfASideEndsItsNearDeathStatesUnlessAFriendRevives) {
  auto& fallen = scene.Hero();
  auto& fading = scene.Hero();
  auto& reviving = scene.Hero();
  fading.MoribundInfos = MakeShared<MoribundInfo>();
  fading.MoribundInfos->canRevivalCount = 2;
  // Neither a near-death hero nor one in AllNotSelect counts as alive, so RevivingHeroList alone
  // holds the end back in the first check.
  HeroStateSvc::AddState(fading, HeroStateID::MoribundState);
  HeroStateSvc::AddState(reviving, HeroStateID::AllNotSelect);
  fallen.SetDead(HeroDieReason::Kill);

  scene.battle().RevivingHeroList = {&reviving};
  EXPECT_FALSE(fallen.CheckThisHeroFriendAlive());
  EXPECT_EQ(fading.MoribundInfos->canRevivalCount, 2);

  // With the list empty the result turns true, and the count of revivals drops from 2 to -1.
  scene.battle().RevivingHeroList.clear();
  EXPECT_TRUE(fallen.CheckThisHeroFriendAlive());
  EXPECT_EQ(fading.MoribundInfos->canRevivalCount, -1);
}

TEST_F(CreatureHooksTest, ImposedTargetsGiveWayInOrder) {
  auto& hero = scene.Hero();
  auto& taunter = scene.Monster();
  auto& shared = scene.Monster();
  auto& locked = scene.Hero();
  hero.forceAttackTarget = &taunter;
  hero.cooperativeAttackTarget = &shared;
  hero.lockAttackTarget = &locked;
  EXPECT_EQ(GetForceAttackTarget(hero), &taunter);

  // forceAttackTarget still points to the taunter; its death is what passes the choice on.
  taunter.SetDead(HeroDieReason::Kill);
  EXPECT_EQ(GetForceAttackTarget(hero), &shared);

  // A partner's target must be an enemy; a locked one need not be.
  shared.fightSide = hero.fightSide;
  EXPECT_EQ(GetForceAttackTarget(hero), &locked);
}

TEST_F(CreatureHooksTest, LeavingTheEntryDrawsTheFirstCooldownOnce) {
  auto& hero = scene.Hero();
  hero.normalSpell = &scene.Spell(hero);
  hero.enterRandomNormalCd = 500;
  // The state is set directly, so that no step has run yet. EnterMap to EnterMap is no change, and
  // it is the step to Idle that draws the 123 and raises the event.
  hero.aiData._action = HeroActionType::EnterMap;
  const auto listener = Listen(hero, BuffEffectEvent::EnterMapEnd);
  scene.RigNextDraw(500, 123);

  SetAIAction(hero, HeroActionType::EnterMap);
  EXPECT_EQ(listener->execCount, 0);

  SetAIAction(hero, HeroActionType::Idle);
  EXPECT_EQ(hero.normalSpell->cd, 123);
  EXPECT_EQ(listener->execCount, 1);
}

TEST_F(CreatureHooksTest, OnlyADeadCreatorHearsThatItsSummonHasEntered) {
  auto& owner = scene.Hero();
  const auto listener = Listen(owner, BuffEffectEvent::SelfSummonEnterMapEnd);
  // Each call makes a new summon and takes it from EnterMap to Idle. The two runs differ in the
  // owner's state: alive it gets no event, dead it gets one.
  const auto enter = [&] {
    auto& summon = scene.Summon(owner);
    summon.aiData._action = HeroActionType::EnterMap;
    SetAIAction(summon, HeroActionType::Idle);
  };

  enter();
  EXPECT_EQ(listener->execCount, 0);

  owner.SetDead(HeroDieReason::Kill);
  enter();
  EXPECT_EQ(listener->execCount, 1);
}

TEST_F(CreatureHooksTest, AChangeOfAnyComponentOfDefenceIsAnnounced) {
  auto& hero = scene.Hero();
  const auto listener = Listen(hero, BuffEffectEvent::PropChg);

  AddProp(hero, CSPropIDType::TotalAtk, 10);
  SetProp(hero, CSPropIDType::Hit, 10);
  EXPECT_EQ(listener->execCount, 0);

  // Two of these four calls change a component, TotalRateDef and the first ExtraDef. Setting 10
  // again and adding 0 leave the value as it was.
  AddProp(hero, CSPropIDType::TotalRateDef, 10);
  SetProp(hero, CSPropIDType::ExtraDef, 10);
  SetProp(hero, CSPropIDType::ExtraDef, 10);
  AddProp(hero, CSPropIDType::BaseDef, 0);
  EXPECT_EQ(listener->execCount, 2);
}

TEST_F(CreatureHooksTest, BodyUnitsAreMadeOnceAndStayOutOfTheBattlesLists) {
  auto& giant = scene.Monster();
  HeroBodyManager::AddBodyUnit(scene.battle(), giant, 2);
  // The body is already made, so the 5 is ignored: two units remain, with the ids right after the
  // giant's, and neither is in the battle's creatures.
  HeroBodyManager::AddBodyUnit(scene.battle(), giant, 5);

  EXPECT_THAT(IdsOf(giant.Body), testing::ElementsAre(giant.objId + 1, giant.objId + 2));
  EXPECT_TRUE(HeroStateSvc::IsInState(*giant.Body[0], HeroStateID::OnlyImmuneDamage));
  EXPECT_THAT(scene.battle().creatures, testing::ElementsAre(&giant));
}

}  // namespace
}  // namespace Brask
