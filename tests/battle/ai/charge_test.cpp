/*
 * Steps a hero through a charge and checks where it and the creatures it meets end up, and which
 * end is recorded. A test fills in the charge record, places the creatures, and calls Start and
 * then Steps. End type 0 marks a charge that ran its course, 1 one that was blocked. A charge
 * replaced by a new Start records no end, so a test can restart it in a loop and read the ends
 * once afterwards.
 */
#include "battle/ai/move/charge.h"

#include "battle/ai/move/skill_moves.h"
#include "battle/host/record/spell_outputs.h"
#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The charger runs along +z at 10 map units a second: 330 a step.
class ChargeTest : public AITest {
 protected:
  ChargeTest() {
    charge->speed = 10;
    charge->effectRadius = 500;
    // The AI steps do not advance this cast, so it stays open behind the charge until a test
    // clears it by hand.
    charge->castParam = scene.CastAt(hero, scene.Spell(hero, {.attackTime = 60000}), 5000, 20000);
  }

  void Start(ChargeType type, int32_t z = 20000) {
    charge->chargeType = type;
    AIHeroMoveSvc::StartCharge(hero, hero, Point(5000, z), 11, 12, charge);
  }

  // Puts the charge in the state of having taken these creatures: listed, pointing back to the
  // charger and stunned. An empty list still gives the charge a TakeInfo with room for two.
  ChargeTakeInfo& Carry(const HeroList& carried) {
    charge->TakeInfo = MakeShared<ChargeTakeInfo>();
    charge->TakeInfo->takeNum = 2;
    for (const auto creature : carried) {
      charge->TakeInfo->TakeHero.Add(creature);
      creature->beTakeSource = &hero;
      HeroStateSvc::AddState(*creature, HeroStateID::Stun);
    }
    return *charge->TakeInfo;
  }

  std::vector<int32_t> Ends() {
    std::vector<int32_t> types;
    for (const auto& end : scene.Outputs<SpellChargeEndOutput>(BattleIOType::SpellChargeEnd))
      types.push_back(end.endType);
    return types;
  }

  BattleHero& hero = scene.Hero({.x = 5000, .z = 10000});
  Shared<ChargeInfo> charge = MakeShared<ChargeInfo>();
};

// Three steps of 330 leave 10 of the 1000. The fourth does not run on to 11320 but puts the hero
// on the destination and records the end.
TEST_F(ChargeTest, LastStepEndsInsteadOfMoving) {
  charge->targetCorrection = true;
  Start(ChargeType::PushBackEnemy, 11000);
  Steps(hero, 3);
  EXPECT_THAT(hero, IsAt(5000, 10990));
  EXPECT_THAT(Ends(), IsEmpty());

  Steps(hero);
  EXPECT_THAT(hero, IsAt(5000, 11000));
  EXPECT_THAT(Ends(), ElementsAre(0));
  EXPECT_EQ(hero.aiData._action, HeroActionType::Attacking);
}

// The destination is the hero's own place, so there is no distance to finish. After 50 steps the
// time left reads -1000 and not 100 - 50 * 33 = -1550, so it is a fixed mark instead of a
// countdown, and the charge waits for its cast to go.
TEST_F(ChargeTest, TimedChargeOnTheSpotLastsAsLongAsItsCast) {
  charge->time = 100;
  Start(ChargeType::PushBackEnemy, 10000);
  Steps(hero, 50);
  EXPECT_EQ(hero.aiData._skillMoveTimeLeft, -1000);

  hero.spellCastingInst.Clear();
  Steps(hero);
  EXPECT_THAT(Ends(), ElementsAre(0));
}

// The charge runs along +x, which is a facing of 90; with the union boss type the same charge
// gives 90 - 90 = 0.
TEST_F(ChargeTest, UnionBossChargerFacesAQuarterTurnLess) {
  charge->chargeType = ChargeType::PushBackEnemy;
  for (const auto& [mainlandType, facing] : {std::pair{0, 90}, {ToInt(MainlandType::UnionBoss), 0}}) {
    scene.stage.mainlandType = mainlandType;
    AIHeroMoveSvc::StartCharge(hero, hero, Point(8000, 10000), 11, 12, charge);
    EXPECT_EQ(hero.MapActor->Facing(), facing) << mainlandType;
  }
}

// The enemy is 750 to the side and 1000 ahead. A push back adds the charger's own step, 330 along
// z. A push around sends it straight away from the charger by a third of that: 110 along (0.6,
// 0.8), which is 66 and 88. The last two types leave it where it was.
TEST_F(ChargeTest, EachTypeMovesTheEnemyItsOwnWay) {
  auto& enemy = Enemy(0, 0);
  for (const auto& [type, x, z] : {std::tuple{ChargeType::PushBackEnemy, 5750, 11330},
                                   {ChargeType::PushAroundEnemy, 5816, 11088},
                                   {ChargeType::PushNMW, 5750, 11330},
                                   {ChargeType::PositionBehindTarget, 5750, 11000},
                                   {ChargeType::PushFriendStopEnemy, 5750, 11000}}) {
    scene.Place(hero, 5000, 10000);
    scene.Place(enemy, 5750, 11000);
    Start(type);
    Steps(hero);
    EXPECT_THAT(enemy, IsAt(x, z)) << ToString(type);
  }
  EXPECT_THAT(Ends(), IsEmpty());
}

// Both steps push the enemy, 11250 + 660 = 11910, but the begin event is raised once. When the
// enemy has become immune, the third step ends the charge without moving either of them.
TEST_F(ChargeTest, BuffComesOnceAndImmuneEnemyBlocksAForwardPush) {
  auto& enemy = Enemy(5000, 11250);
  charge->buffId = PlainBuffId({});
  const auto meetings = Watch(enemy, BuffEffectEvent::BeSkillMoveBegin);
  charge->targetCorrection = true;
  Start(ChargeType::PushNMW);
  Steps(hero, 2);
  EXPECT_THAT(BuffsOf(enemy), testing::Contains(charge->buffId));
  EXPECT_EQ(meetings->execCount, 1);

  HeroStateSvc::AddState(enemy, HeroStateID::ImmuneBeControlled);
  Steps(hero);
  EXPECT_THAT(Ends(), ElementsAre(1));
  EXPECT_THAT(hero, IsAt(5000, 10660));
  EXPECT_THAT(enemy, IsAt(5000, 11910));
}

// Either ignoreBlock or the Shadow type is enough to pass the stopper 750 ahead. A blocked charger
// does not move up to it: the charge ends in that step with the hero still at 10000.
TEST_F(ChargeTest, StopperBlocksUnlessTheChargerIgnoresIt) {
  Enemy(5000, 10750).stopCharge = true;
  for (const auto& [ignoreBlock, shadow, blocked] :
       {std::tuple{true, false, false}, {false, true, false}, {false, false, true}}) {
    scene.Place(hero, 5000, 10000);
    charge->ignoreBlock = ignoreBlock;
    hero.specialType = shadow ? HeroSpecialType::Shadow : HeroSpecialType::None;
    Start(ChargeType::PositionBehindTarget);
    Steps(hero);
    EXPECT_THAT(hero, IsAt(5000, blocked ? 10000 : 10330));
  }
  EXPECT_THAT(Ends(), ElementsAre(1));
}

TEST_F(ChargeTest, ConeWidensAfterAHundredFrames) {
  auto& ahead = Enemy(5000, 11000);
  auto& beside = Enemy(6000, 10000);
  auto& behind = Enemy(5000, 9000);
  Start(ChargeType::PushBackEnemy);
  const auto metAtAge = [&](int32_t frames) {
    HeroList met{&ahead, &beside, &behind};
    // The battle is still at frame 0, so a negative start frame sets the age of the charge.
    hero.aiData._skillMoveStartFrame = -frames;
    // The selection filters the given list in place. At 100 frames the enemy ahead is left; at 101
    // the one at a right angle is too, and the one behind is dropped both times.
    AIHeroBehavior::ChargeSelectAroundHero(scene.battle(), hero, met, 500);
    return met;
  };
  EXPECT_THAT(metAtAge(100), ElementsAre(&ahead));
  EXPECT_THAT(metAtAge(101), ElementsAre(&ahead, &beside));
}

// Five steps bring the charger to 11650, with the first enemy carried on its position. The later
// one is then 350 away and there is room for two, yet it is not taken, because taking closed with
// the frame that took the first.
TEST_F(ChargeTest, TakesOnlyInItsFirstTakingFrame) {
  auto& first = Enemy(5000, 11250);
  auto& later = Enemy(5000, 12000);
  const auto& take = Carry({});
  charge->ignoreBlock = true;
  Start(ChargeType::Take);
  Steps(hero, 5);

  EXPECT_EQ(take.takeSeq, 1);
  EXPECT_THAT(first, IsAt(5000, 11650));
  EXPECT_FALSE(later.beTakeSource);
}

// While captured, the creatures share the charger's position object, so the release has to give
// them positions of their own. Their offsets from 5000, 10330 are -246, -431 and -491, 139, which
// match the NoiseUtil sequence at size 1 for the indexes 2 and 4.
TEST_F(ChargeTest, CapturedCreaturesAreScatteredOnRelease) {
  auto& first = Enemy(1000, 1000);
  auto& second = Enemy(3000, 1000);
  Carry({&first, &second});
  charge->castParam->CastSeq = 0;
  charge->ignoreBlock = true;
  Start(ChargeType::CaptureTake);
  Steps(hero);
  EXPECT_TRUE(AIBody::LivePos(first).SharesWith(AIBody::LivePos(hero)));

  // As the end of the frame would.
  for (auto* creature : {&hero, &first, &second}) creature->MapActor->SetNewPosition(*Point(5000, 10330));
  AIHeroMoveSvc::ChargeEnd(hero);

  EXPECT_THAT(AIBody::LivePos(first), IsAt(4754, 9899));
  EXPECT_THAT(AIBody::LivePos(second), IsAt(4509, 10469));
  EXPECT_FALSE(first.beTakeSource);
  EXPECT_FALSE(HeroStateSvc::IsInState(first, HeroStateID::Stun));
  // Their integer positions still overlap the charger, so it steps aside from its destination.
  EXPECT_THAT(hero, IsAt(4600, 20000));
}

// Releasing the carried creature raises an event whose buff starts a knockback on the charger
// while ChargeEnd is still running. ChargeEnd must then neither record a second end nor overwrite
// the new action.
TEST_F(ChargeTest, EventThatReplacesTheChargeEndsItOnce) {
  auto& carried = Enemy(1000, 1000);
  // This stun is separate from the one Carry adds. The release takes back just one, so the
  // creature is still stunned at the end.
  HeroStateSvc::AddState(carried, HeroStateID::Stun);
  Carry({&carried});
  Watch(carried, BuffEffectEvent::BeSkillMoveEnd);
  scene.script._CreateBuff = [&](BattleObj&, BattleBuff& buff) {
    AIHeroMoveSvc::StartKnockBack(carried, buff, hero, Point(5000, 8000), 300, 11, 12);
    return 0;
  };
  Start(ChargeType::CaptureTake);

  AIHeroMoveSvc::ChargeEnd(hero);

  EXPECT_EQ(hero.aiData._action, HeroActionType::KnockBack);
  EXPECT_THAT(Ends(), ElementsAre(0));
  EXPECT_TRUE(HeroStateSvc::IsInState(carried, HeroStateID::Stun));
}

}  // namespace
}  // namespace Brask
