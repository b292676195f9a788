/*
 * Drives magic fields through their own update and checks how they travel, circle and go away.
 * Field makes one at the creator's place with a chosen movement, the test sets the aiData values
 * that movement reads, and Run takes the steps. The creator stays involved afterwards: its level
 * changes an orbit, and its stun or death can remove a field.
 */
#include "battle/ai/behavior/magic_field_behavior.h"
#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

class MagicFieldTest : public AITest {
 protected:
  // It moves 99 a step and never runs out.
  BattleHero& Field(MagicFieldMoveType move = MagicFieldMoveType::None) {
    auto& field = scene.MagicField(creator, {.x = 5000, .z = 10000});
    field.survieTime = -1;
    field.aiData._magicFieldMoveType = move;
    return field;
  }
  static void Run(BattleHero& field, int32_t steps = 1) {
    for (int32_t i = 0; i < steps; ++i) AIMagicFieldBehavior::Update(field);
  }

  BattleHero& creator = scene.Hero({.x = 5000, .z = 10000});
};

// The first run, with the target alive, lets the field learn where to go; the late one first runs
// after the death and stays put. The field takes seven steps of 99 to 10693 and then idles 307
// short of the target, although runs are left over.
TEST_F(MagicFieldTest, HeadsForTheLastPlaceOfADeadTarget) {
  auto& target = Enemy(5000, 11000);
  auto& field = Field(MagicFieldMoveType::MoveToTarget);
  auto& late = Field(MagicFieldMoveType::MoveToTarget);
  field.aiData._targetInView = late.aiData._targetInView = &target;
  Run(field);
  target.isDead = true;

  Run(field, 20);
  Run(late);

  EXPECT_THAT(field, IsAt(5000, 10693));
  EXPECT_EQ(field.aiData._action, HeroActionType::Idle);
  EXPECT_THAT(late, IsAt(5000, 10000));
}

// With _moveDirType unset the field stays where it is. Set to 1, it goes out seven steps to 10693,
// then comes back four, to 10297, and stops 297 from its start with runs to spare.
TEST_F(MagicFieldTest, BackAndForthNeedsItsOutwardPhase) {
  auto& field = Field(MagicFieldMoveType::MoveBackAndForth);
  field.aiData._targetInView = &Enemy(5000, 11000);
  Run(field);
  EXPECT_THAT(field, IsAt(5000, 10000));

  field.aiData._moveDirType = 1;
  Run(field, 8);
  EXPECT_THAT(field, IsAt(5000, 10693));
  Run(field, 8);
  EXPECT_THAT(field, IsAt(5000, 10297));
}

// Below level 60 the aim is 2000 wherever the enemy is. From 60 on it follows the distance, 3125
// giving 3100, but stays at 2000 for 3000 and is capped at 8000. The radius moves 100 a step
// towards the aim, from 2500 to 2600 or 2400.
TEST_F(MagicFieldTest, OrbitFollowsTheEnemyFromLevelSixty) {
  auto& enemy = Enemy(0, 0);
  for (const auto& [level, distance, aim] :
       {std::tuple{59, 5000, 2000}, {60, 3000, 2000}, {60, 3125, 3100}, {60, 9000, 8000}}) {
    creator.level = level;
    scene.Place(enemy, 5000, 10000 + distance);
    auto& field = Field(MagicFieldMoveType::MoveRoundOwner);
    field.aiData._moveRoundRadius = 2500;
    // One run brings this angle round to 0, so the field stands straight along +z from its owner.
    field.aiData._moveDirType = 357;
    Run(field);
    EXPECT_EQ(field.aiData._newmoveRoundRadius, aim);
    EXPECT_THAT(field, IsAt(5000, aim > 2500 ? 12600 : 12400));
  }
}

// The speed of 90000 makes a quarter turn in one run, to +x or, when negative, to -x. Both ways
// the field is then heading along -z; 180 and -180 are the same facing, hence the absolute value.
TEST_F(MagicFieldTest, CirclesAPointFacingItsWay) {
  for (const auto& [speed, x] : {std::pair{90000, 7000}, {-90000, 3000}}) {
    auto& field = Field(MagicFieldMoveType::MoveRoundPos);
    field.aiData._targetMovePos = Point(5000, 20000);
    field.aiData._moveRoundRadius = 2000;
    field.aiData._moveRoundSpeed = speed;
    Run(field);
    EXPECT_THAT(field, IsAt(x, 20000));
    EXPECT_NEAR(std::abs(field.facing), 180, 1);
  }
}

// In the first round no condition is met: the point is 2125 away against a limit of 2000, the
// enemy is 1000 away, and 34 leaves 1 after a step of 33. Then the point moves to exactly 2000,
// which already counts as arrival.
TEST_F(MagicFieldTest, EachDestroyEventHasItsMomentAndReason) {
  auto& enemy = Enemy(5000, 11000);
  const auto waiting = [&](MagicFieldDestroyEvent event) -> BattleHero& {
    auto& field = Field();
    field.aiData._magicFieldDestroyEvent = event;
    field.aiData._magicFieldDestroyEventParam1 = 2000;
    field.aiData._targetMovePos = Point(5000, 12125);
    return field;
  };
  auto& arriving = waiting(MagicFieldDestroyEvent::ArriveTargetPos);
  auto& lonely = waiting(MagicFieldDestroyEvent::NoEnemyAround);
  auto& controlled = waiting(MagicFieldDestroyEvent::OwnerBeControled);
  auto& timed = Field();
  timed.survieTime = 34;
  auto& bound = Field();
  bound.aiData._destoryOnOwnerDie = 1;

  const HeroList fields{&arriving, &lonely, &controlled, &timed, &bound};
  for (const auto field : fields) Run(*field);
  for (const auto field : fields) EXPECT_FALSE(field->isDead);

  arriving.aiData._targetMovePos = Point(5000, 12000);
  scene.Place(enemy, 5000, 20000);
  HeroStateSvc::AddState(creator, HeroStateID::Stun);
  for (const auto field : fields) Run(*field);
  creator.isDead = true;
  Run(bound);

  for (auto* field : {&arriving, &lonely, &controlled}) EXPECT_EQ(field->dieReason, HeroDieReason::SKillRemove);
  EXPECT_EQ(timed.dieReason, HeroDieReason::SurvieTimeLimit);
  EXPECT_EQ(bound.dieReason, HeroDieReason::CreatorDie);
}

}  // namespace
}  // namespace Brask
