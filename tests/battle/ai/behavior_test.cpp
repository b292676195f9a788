/*
 * Runs a creature's own decisions one step at a time and checks the action, timers, position and
 * removal reason they leave behind. A test sets up the scene, forces the AI fields it needs, and
 * then advances either with Steps, which calls the hero update alone, or with scene.Frames, which
 * lets casts and hits run as well. Some tests call a single stage directly, such as UpdateMove or
 * CheckRevivingFinish. A step takes 33 off a timer and a walking hero covers 99 in it, which is
 * where many of the expected numbers come from.
 */
#include "battle/ai/behavior/hero_actions.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/select/target_select.h"
#include "battle/spell/condition/condition_type.h"
#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using namespace AIHeroBehavior;

class BehaviorTest : public AITest {};

// The gap is 6000 and the attack reaches 1500, so about 4500 has to be walked. At 99 a step that
// takes some 46 of the 90 frames, which leaves time for a hit to land.
TEST_F(BehaviorTest, WalksToItsEnemyAndAttacks) {
  auto& hero = Fighter(5000, 10000);
  auto& enemy = Enemy(5000, 16000);

  scene.Frames(2);
  EXPECT_EQ(hero.aiData._action, HeroActionType::MoveToTargetPos);
  scene.Frames(90);

  EXPECT_EQ(hero.aiData._action, HeroActionType::Attacking);
  EXPECT_TRUE(TargetInAttackRange(hero));
  EXPECT_LT(HpOf(enemy), 1000);
  EXPECT_EQ(hero.aiData._targetInView, &enemy);
}

// The first step covers 99 and leaves the hero 51 short of the stop at 10150, so the entry goes
// on; the second, whose length reaches beyond the stop, ends it.
TEST_F(BehaviorTest, EntryWalkDrawsASpeedEachStepAndEndsPastTheStop) {
  scene.lineUp.enterMapStopDistance = 1000;
  auto& hero = Fighter(5000, 10000);
  hero.aiData._action = HeroActionType::EnterMap;
  *hero.enterMapStopPos = *Point(5000, 10150);
  scene.TakeDraws();
  // The draw has the bound 100, and its middle value 50 gives the plain speed: 3000 a second, or
  // 99 in 33 ms.
  scene.RigNextDraw(100, 50);

  Steps(hero);
  EXPECT_THAT(hero, IsAt(5000, 10099));
  EXPECT_EQ(scene.TakeDraws(), 1);
  EXPECT_EQ(hero.aiData._action, HeroActionType::EnterMap);

  Enemy(5000, 20000);
  Steps(hero);
  EXPECT_EQ(hero.aiData._action, HeroActionType::MoveToTargetPos);
  // This step's draw is not rigged, so the speed is checked with a margin around 3000.
  EXPECT_NEAR(hero.MapActor->Velocity().z.AsThousandths(), 3000, 51);
}

// This test sets no stop position. With an enemy 500 away, inside the stop distance of 1000, the
// first step ends the entry and also sets the walk's recalculation time.
TEST_F(BehaviorTest, CrowdedStopIsLeftAtOnce) {
  scene.lineUp.enterMapStopDistance = 1000;
  auto& hero = Fighter(5000, 10000);
  hero.aiData._action = HeroActionType::EnterMap;
  Enemy(5000, 10500);

  Steps(hero);

  EXPECT_EQ(hero.aiData._action, HeroActionType::MoveToTargetPos);
  EXPECT_THAT(hero.aiData._moveTargetRecalcTimeLeft, testing::AllOf(testing::Ge(300), testing::Lt(500)));
}

// Each hold has already lost one step of 33 when it is read: 200 - 33 = 167 for the idle hero, 500
// - 33 = 467 for the one in a cast. The caster also still has its dead target after the step,
// while the idler has dropped it.
TEST_F(BehaviorTest, LostTargetHoldsTheWalkLongerDuringACast) {
  auto& idler = Fighter(5000, 10000);
  auto& caster = Fighter(7000, 10000);
  auto& enemy = Enemy(6000, 11000);
  SetAITarget(idler, &enemy);
  SetAITarget(caster, &enemy);
  scene.Cast(caster, *caster.normalSpell, enemy);
  enemy.isDead = true;

  Steps(idler);
  Steps(caster);

  EXPECT_EQ(idler.aiData._forceNoMoveTimeLeft, 167);
  EXPECT_FALSE(idler.aiData._targetInView);
  EXPECT_EQ(caster.aiData._forceNoMoveTimeLeft, 467);
  EXPECT_EQ(caster.aiData._targetInView, &enemy);
}

// The interval is the least value plus a draw below the spread. The draw is rigged to its highest
// result, so a remote hero gets 100 + 399 = 499 and a melee hero 4000 away gets 60 + 59 = 119.
// Closer in, at 3875 and at 1500, it is 15 + 14 = 29.
TEST_F(BehaviorTest, RecalcIntervalIsDrawnEvenWhenTheWalkEnds) {
  struct Case {
    HeroRangeType range;
    int32_t enemyZ, spread, least;
  };
  auto& hero = Fighter(5000, 10000);
  auto& enemy = Enemy(5000, 20000);
  Steps(hero);
  for (const Case& c : {Case{HeroRangeType::Remote, 14000, 400, 100},
                        {HeroRangeType::Melee, 14000, 60, 60},
                        {HeroRangeType::Melee, 13875, 15, 15},
                        {HeroRangeType::Melee, 11500, 15, 15}}) {
    hero.rangeType = c.range;
    hero.aiData._moveTargetRecalcTimeLeft = 0;
    scene.Place(enemy, 5000, c.enemyZ);
    scene.RigNextDraw(c.spread, c.spread - 1);
    UpdateMove(hero);
    EXPECT_EQ(hero.aiData._moveTargetRecalcTimeLeft, c.least + c.spread - 1) << c.enemyZ;
  }
  // The last case, 1500 away, is within reach and ends the walk, yet its interval was drawn all
  // the same.
  EXPECT_EQ(hero.aiData._action, HeroActionType::Attacking);
}

TEST_F(BehaviorTest, RouteIsRenewedOnlyWhenTheTargetHasDrifted) {
  auto& hero = Fighter(5000, 10000);
  auto& enemy = Enemy(5000, 20000);
  Steps(hero);
  // Clears the timer so that UpdateMove looks at the route again, and returns the target position
  // the route was last planned for.
  const auto plannedForAfter = [&](int32_t z) {
    scene.Place(enemy, 5000, z);
    hero.aiData._moveTargetRecalcTimeLeft = 0;
    UpdateMove(hero);
    return hero.aiData._targetInViewOldPos.z.AsThousandths();
  };
  // The drift counts from the planned 20000 and not from the enemy's previous place: 750 keeps the
  // route, and 875 renews it although the enemy has moved just 125 since the last call.
  EXPECT_EQ(plannedForAfter(20750), 20000);
  EXPECT_EQ(plannedForAfter(20875), 20875);
}

// A velocity of 2 along z still counts as sliding and holds back the cast, while 1 lets it start.
// The enemy stays 1500 away, so the speed alone makes the difference.
TEST_F(BehaviorTest, SlidingDelaysTheCast) {
  auto& hero = Fighter(5000, 10000);
  Enemy(5000, 11500);
  hero.aiData._action = HeroActionType::Attacking;
  hero.MapActor->ForceSetVelocity({0, 0, 2});
  Steps(hero);
  EXPECT_FALSE(AIBody::IsCasting(hero));

  hero.MapActor->ForceSetVelocity({0, 0, 1});
  Steps(hero);
  EXPECT_TRUE(AIBody::IsCasting(hero));
}

// The hero may stop anywhere within the check radius of 500, hence the wide margin. With the
// default arrive action it stands still in OnlyMove and keeps the order.
TEST_F(BehaviorTest, OrderedPointIsHeldOrLeftOnArrival) {
  auto& hero = Fighter(5000, 10000);
  const auto order = MakeShared<MoveToPosParam>(MoveToPosParam{.posX = 5000, .posZ = 13000, .checkRadius = 500});
  hero.aiData._destination = order;
  scene.Frames(60);
  EXPECT_NEAR(hero.posZ, 13000, 500);
  EXPECT_EQ(hero.aiData._action, HeroActionType::OnlyMove);
  EXPECT_FALSE(hero.aiData._moving);

  // The AI holds the same order object, so this change reaches it without a new order.
  order->arriveAction = ArrivePosAction::FaceForwardAndIdle;
  Steps(hero);
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
  EXPECT_FALSE(hero.aiData._destination);
}

TEST_F(BehaviorTest, StealthGoesStraightThroughBodiesUntilItEnds) {
  auto& hero = Fighter(5000, 10000);
  scene.Hero({.x = 5000, .z = 11000});
  Enemy(5000, 20000);
  HeroStateSvc::AddState(hero, HeroStateID::Stealth);

  // The first step plans and the other ten move 99 each: 10000 + 990 = 10990, with no detour
  // around the hero that stands at 11000.
  Steps(hero, 11);
  EXPECT_THAT(hero, IsAt(5000, 10990));

  HeroStateSvc::SubState(hero, HeroStateID::Stealth);
  Steps(hero);
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
}

TEST_F(BehaviorTest, RemovalsHaveTheirReasons) {
  auto& owner = scene.Hero();
  auto& timed = scene.Summon(owner);
  timed.isHaveSurvieTime = true;
  // 66 is two steps of 33, so the summon outlives the first round and expires in the second.
  timed.survieTime = 66;
  auto& rider = scene.Summon(owner);
  rider.aiData._vehicleData = MakeShared<VehicleData>(owner, false);
  auto& bound = scene.Summon(owner);
  // The rider meets two conditions when the owner dies, and its VehicleDead reason shows that the
  // vehicle takes precedence over the creator.
  rider.aiData._destoryOnOwnerDie = bound.aiData._destoryOnOwnerDie = 1;
  auto& transformed = scene.Summon(scene.Monster());
  transformed.isTransformSummon = true;
  transformed.originalHero = transformed.creator;

  const HeroList all{&timed, &rider, &bound, &transformed};
  for (const auto hero : all) Steps(*hero);
  for (const auto hero : all) EXPECT_FALSE(hero->isDead);
  owner.isDead = true;
  for (const auto hero : all) Steps(*hero);

  EXPECT_EQ(timed.dieReason, HeroDieReason::SurvieTimeLimit);
  EXPECT_EQ(rider.dieReason, HeroDieReason::VehicleDead);
  EXPECT_EQ(bound.dieReason, HeroDieReason::CreatorDie);
  EXPECT_EQ(transformed.dieReason, HeroDieReason::SKillRemove);
}

TEST_F(BehaviorTest, RiderKeepsItsPlaceInTheVehiclesFrame) {
  auto& vehicle = scene.Hero({.x = 5000, .z = 10000});
  vehicle.facing = 90;
  auto& rider = scene.Summon(vehicle);
  rider.aiData._vehicleData = MakeShared<VehicleData>(vehicle, false);
  // The offset lies in the vehicle's own frame: 2 units ahead of a vehicle facing 90 is 2000 along
  // +x, hence 5000 + 2000 = 7000 with z unchanged.
  rider.aiData._vehicleData->offsetVec = {0, 0, 2};

  UpdatePosByVehicle(rider);

  EXPECT_THAT(rider, IsAt(7000, 10000));
  EXPECT_NEAR(rider.MapActor->Facing(), 90, 1);
}

// No buff 77 is put on the hero, and the revival still runs its course. The sustain time of 99
// lasts three calls of 33. Both delays are 33, yet the hiding takes effect in the first call and
// the move to the summon's place in the second.
TEST_F(BehaviorTest, RevivalRunsItsTimersAndOutlivesItsBuff) {
  auto& hero = scene.Hero();
  scene.Summon(hero, {.x = 2000, .z = 3000});
  hero.RevivingInfo = MakeShared<RevivingInfo>(RevivingInfo{._revivingCount = 1,
                                                            .buffId = 77,
                                                            ._revivingSustainTime = 99,
                                                            ._revivingCondMoment = 1,
                                                            ._revivingCondInitMoment = 1,
                                                            ._lateHidView = 33,
                                                            ._needChangePos = 33});
  HeroStateSvc::AddState(hero, HeroStateID::RevivingState);

  EXPECT_FALSE(CheckRevivingFinish(hero));
  EXPECT_EQ(hero.RevivingInfo->_revivingCondMoment, -1);
  EXPECT_TRUE(HeroStateSvc::IsInState(hero, HeroStateID::HideShow));
  EXPECT_THAT(hero, testing::Not(IsAt(2000, 3000)));
  EXPECT_FALSE(CheckRevivingFinish(hero));
  EXPECT_THAT(hero, IsAt(2000, 3000));
  EXPECT_TRUE(CheckRevivingFinish(hero));
}

// With the buff kept, the condition is tested against its caster, the healer, and holds, so the
// time just drops by a step: 1000 - 33 = 967. Without the buff the hero counts as its own caster,
// the condition fails, and the revival finishes at once with the time at 0 and the count at -1.
TEST_F(BehaviorTest, RevivalWithoutItsBuffTestsTheConditionOnTheCreatureItself) {
  // The condition holds only for a caster other than the reviving creature.
  for (const bool buffKept : {true, false}) {
    auto& hero = scene.Hero();
    auto& healer = scene.Hero();
    const auto buff = scene.Buff(hero, {}, {}, {.caster = &healer});
    hero.RevivingInfo =
        MakeShared<RevivingInfo>(RevivingInfo{._revivingCount = 1,
                                              .buffId = buffKept ? buff->DescId : FreshRowId(),
                                              ._revivingSustainTime = 1000,
                                              ._revivingCondId = ToInt(SpellConditionType::TargetNotCaster)});
    HeroStateSvc::AddState(hero, HeroStateID::RevivingState);

    EXPECT_EQ(CheckRevivingFinish(hero), !buffKept) << buffKept;
    EXPECT_EQ(hero.RevivingInfo->_revivingSustainTime, buffKept ? 967 : 0) << buffKept;
    EXPECT_EQ(hero.RevivingInfo->_revivingCount, buffKept ? 1 : -1) << buffKept;
  }
}

// The chosen enemy is found in the cast, in _selectHero, while the commander's own _targetInView
// stays empty, so a commander's target cannot be read from the latter.
TEST_F(BehaviorTest, CommanderCastsWithoutATargetOfItsOwn) {
  auto& commander = scene.Commander({.ai = true});
  auto& enemy = scene.Monster();
  scene.Spell(commander, {.attackTime = 300});

  AICommanderBehavior::Update(commander);

  EXPECT_EQ(commander.aiData._action, HeroActionType::Attacking);
  EXPECT_EQ(commander.spellCastingInst._selectHero, &enemy);
  EXPECT_FALSE(commander.aiData._targetInView);
}

}  // namespace
}  // namespace Brask
