/*
 * Checks how a hero picks the enemy to attack, when he leaves the current one, and which units the
 * lists behind such choices contain. Reselect runs the timed selection and reads the target in
 * view, while other tests call the plain search or its scoring directly. Both draw on state that
 * the tests set by hand: hurtTimeMap for who has attacked whom, the target in view and the forced
 * target.
 */
#include "battle/ai/select/target_select.h"

#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using namespace AIHeroBehavior;
using namespace AIHeroTargetSelect;
using testing::ElementsAre;

class TargetSelectTest : public AITest {
 protected:
  // Clears the selection timer first; with time left on it, SelectAttackEnemy keeps the old target
  // unless one is forced.
  Ptr<BattleHero> Reselect() {
    hero.aiData._selectTargetTimeLeft = 0;
    SelectAttackEnemy(hero);
    return hero.aiData._targetInView;
  }

  BattleHero& hero = Fighter(5000, 10000);
};

TEST_F(TargetSelectTest, TargetIsLeftOnlyForAClearlyNearerEnemyOrAnAttacker) {
  auto& current = Enemy(5000, 18000);
  ASSERT_EQ(Reselect(), &current);

  // 6125 away against 8000 for the current target: 1875 nearer is not enough to switch, though it
  // is recorded as the nearest.
  auto& other = Enemy(5000, 3875);
  EXPECT_EQ(Reselect(), &current);
  EXPECT_EQ(hero.aiData._nearestEnemyTarget, &other);
  // Now 6000 away, and a lead of 2000 is enough.
  scene.Place(other, 5000, 4000);
  EXPECT_EQ(Reselect(), &other);

  // 5500 away against 6000, a lead too small to switch back until the entry in hurtTimeMap marks
  // this enemy as an attacker.
  scene.Place(current, 5000, 15500);
  EXPECT_EQ(Reselect(), &other);
  hero.hurtTimeMap[current.objId] = 0;
  EXPECT_EQ(Reselect(), &current);
}

TEST_F(TargetSelectTest, StraightAheadWinsButKeepsTheReferenceDistance) {
  Enemy(8000, 14000);  // 5000 away.
  // About 6519 away, farther than the first enemy, but almost straight ahead. It becomes the best
  // while 5000 stays the distance to beat.
  auto& ahead = Enemy(5500, 16500);
  EXPECT_EQ(HeroSelectAITargetNearEnemy(hero), &ahead);
  Enemy(7000, 15125);  // 5500 away: nearer than the best, but not than the reference.
  EXPECT_EQ(HeroSelectAITargetNearEnemy(hero), &ahead);
  // 4000 away beats the reference of 5000, so it wins although it stands to the side.
  auto& nearest = Enemy(9000, 10000);
  EXPECT_EQ(HeroSelectAITargetNearEnemy(hero), &nearest);
}

TEST_F(TargetSelectTest, RightsOutrankDistance) {
  auto& nearest = Enemy(5000, 11000);
  auto& current = Enemy(6500, 10000);
  auto& attacker = Enemy(3250, 10000);
  auto& distant = Enemy(5000, 12000);
  SetAITarget(hero, &current);
  EXPECT_EQ(HeroSelectAITargetNearEnemy(hero), &current);

  hero.hurtTimeMap[attacker.objId] = hero.hurtTimeMap[distant.objId] = 0;
  EXPECT_EQ(HeroSelectAITargetNearEnemy(hero), &attacker);
  // From 2000 away the distant enemy scores 0 despite its entry in hurtTimeMap, while the attacker
  // at 1750 scores 5. The nearest, at 1000, gets just 1.
  EXPECT_THAT((std::vector{GetAiSelectRight(hero, distant), GetAiSelectRight(hero, nearest),
                           GetAiSelectRight(hero, current), GetAiSelectRight(hero, attacker)}),
              ElementsAre(0, 1, 3, 5));

  HeroStateSvc::AddState(attacker, HeroStateID::Stealth);
  HeroStateSvc::AddState(current, HeroStateID::NoSelected);
  // With both leaders unselectable, the score of 1 beats the distant enemy's 0.
  EXPECT_EQ(HeroSelectAITargetNearEnemy(hero), &nearest);
}

TEST_F(TargetSelectTest, ForcedTargetIgnoresTheTimerAndReachesFollowers) {
  auto& nearest = Enemy(5000, 11000);
  auto& taunter = Enemy(5000, 20000);
  auto& follower = scene.Hero();
  auto& turncoat = scene.Monster();
  hero.aiData._herosNeedSyncAttackTarget = {&follower, &turncoat};
  Reselect();

  hero.forceAttackTarget = &taunter;
  // Called without Reselect, so the timer is still running from the selection above.
  SelectAttackEnemy(hero);
  EXPECT_EQ(follower.cooperativeAttackTarget, &taunter);
  EXPECT_EQ(follower.cooperativePartner, &hero);
  // The monster is on the other side, so it is skipped even though it is on the list to be
  // synchronised.
  EXPECT_FALSE(turncoat.cooperativeAttackTarget);

  hero.forceAttackTarget = nullptr;
  SelectAttackEnemy(hero);
  // Lifting the force does not bring back the old choice; the taunter stays in view until the
  // timer allows a new selection.
  EXPECT_EQ(hero.aiData._targetInView, &taunter);
  EXPECT_EQ(Reselect(), &nearest);
}

TEST_F(TargetSelectTest, ListsLeaveOutWhatCannotBeChosen) {
  auto& plain = scene.Monster();
  auto& moribund = scene.Monster();
  auto& away = scene.Summon(plain);
  auto& summon = scene.Summon(plain);
  auto& dead = scene.Monster();
  scene.Summon(plain).specialType = HeroSpecialType::Shadow;
  scene.MagicField(plain);
  HeroStateSvc::AddState(moribund, HeroStateID::MoribundState);
  away.isLeave = true;
  dead.isDead = true;

  EXPECT_EQ(IdsOf(HeroSelectNearHero(hero, true, true, false, false)), IdsOf({&plain, &summon}));
  // These flags let the moribund and the dead in, but the one that left, the shadow and the magic
  // field stay out.
  EXPECT_EQ(IdsOf(HeroSelectNearHero(hero, true, false, true, false)), IdsOf({&plain, &moribund, &summon, &dead}));
  EXPECT_EQ(IdsOf(HeroSelectNearHero(plain, false, true, false, false)), IdsOf({&summon}));
  // Here the one that left is kept, while the moribund and the dead are not.
  EXPECT_EQ(IdsOf(AliveHeroNoCheckBySide(scene.battle(), BattleSide::SideB)), IdsOf({&plain, &away, &summon}));
  EXPECT_EQ(IdsOf(GetSummonBySide(scene.battle(), BattleSide::SideB)), IdsOf({&summon}));
}

TEST_F(TargetSelectTest, OnlyThoseThatKnewTheAttackerGetTheCooldown) {
  auto& victim = scene.Monster();
  auto& stranger = scene.Monster();
  victim.hurtTimeMap[hero.objId] = 0;

  RemoveHurtTimeForTarget(hero, {&victim, &stranger}, 900);

  EXPECT_FALSE(ChenkHurtTime(victim, hero));
  EXPECT_EQ(victim.hurtCd, 900);
  // The stranger had no entry for the hero, so there is nothing to remove and no cooldown starts.
  EXPECT_EQ(stranger.hurtCd, 0);
}

}  // namespace
}  // namespace Brask
