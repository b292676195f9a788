/*
 * Plays out the two ways a creature can outlast a deadly hit: reviving, and near death with or
 * without a comeback. A test gives the buff, fells the creature, lets its AI run down the time
 * frame by frame and looks at states, hit points and events on the way. In both states further
 * hits leave 1 hit point. What happens at the end depends on a heal that arrives with the closing
 * event, so most tests decide between life and death by calling RecoverOn or leaving it out.
 */
#include "battle/ai/behavior/hero_behavior.h"
#include "battle/ai/body.h"
#include "battle/buff/effect/revival/moribund.h"
#include "battle/buff/effect/revival/revive.h"
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class RevivalTest : public BuffEffectScene {
 protected:
  using State = HeroStateID;
  static constexpr int32_t kFrames = 3;
  static constexpr int32_t kTime = kFrames * BattleConst::LogicFrameMs;

  // A creature's AI sits out its first frame.
  RevivalTest() { scene.Frames(); }

  // The tag is as necessary as the numbers: without it the effect sets up nothing on the creature.
  Shared<BattleBuff> GiveRevivals(int32_t count) {
    return Give(hero, Type::Revive, {count, kTime, /*Energy.*/ 250, 0, 0, 0, /*Hidden after.*/ 33, 0, -1},
                Tagged(BuffType2::Revival));
  }
  // With comebacks at 0 the state only puts off death.
  Shared<BattleBuff> GiveNearDeath(BattleHero& owner, int32_t comebacks, int32_t time = kTime, int32_t entryBuff = 0) {
    return Give(owner, Type::MoribundInfo, {0, 0, comebacks, time, entryBuff, 2, 5000}, Tagged(BuffType2::Moribund));
  }

  // Heals 400 at each such event.
  void RecoverOn(Event event) { Give(hero, Type::Heal, {4000, ToInt(DamageCalSrcProp::Atk)}, On(event)); }

  // The frame after the hit lets the AI take up the new state. It counts towards the waiting time
  // in the tests.
  void Fell(BattleHero& creature) {
    scene.Hurt(creature, 100000);
    scene.Frames();
  }

  BattleHero& hero = scene.Hero({.ai = true});
  BattleHero& ally = scene.Hero();
};

TEST_F(RevivalTest, ComesBackOncePerRevival) {
  GiveRevivals(2);
  RecoverOn(Event::EndReviving);

  for (int32_t life = 0; life < 2; ++life) {
    Fell(hero);
    // With the frame spent in Fell, three frames have passed and the state still holds. The next
    // one ends it.
    scene.Frames(kFrames - 1);
    EXPECT_TRUE(In(hero, State::RevivingState) && In(hero, State::AllNotSelect) && In(hero, State::HideShow));
    EXPECT_THAT(IdsOf(scene.battle().RevivingHeroList), ElementsAre(hero.objId));
    EXPECT_EQ(PropOf(hero, Prop::Energy), 0);

    scene.Frames();
    EXPECT_FALSE(In(hero, State::RevivingState) || In(hero, State::AllNotSelect) || In(hero, State::HideShow));
    EXPECT_THAT(scene.battle().RevivingHeroList, IsEmpty());
    // 1 hit point left from the fall plus the heal of 400, with room for its spread.
    EXPECT_NEAR(HpOf(hero), 401, 8);
    EXPECT_EQ(PropOf(hero, Prop::Energy), 250);
  }
  Fell(hero);
  EXPECT_TRUE(hero.isDead);
}

TEST_F(RevivalTest, SurvivesEveryHitButDiesUnlessHealedAtTheEnd) {
  GiveRevivals(2);
  Listen(hero, Event::EndReviving);
  Fell(hero);
  // Registered after the fall, so that it counts the second hit alone.
  const auto deadlyHits = Listen(hero, Event::DeadlyHit);
  EXPECT_EQ(scene.Hurt(hero, 500).specialState, 1);
  EXPECT_EQ(HpOf(hero), 1);
  EXPECT_EQ(deadlyHits->execCount, 1);

  scene.Frames(kFrames);
  // There was no heal at the end, so it dies although one of its two revivals is unused.
  EXPECT_TRUE(hero.isDead);
  EXPECT_FALSE(hero.RevivingInfo);
}

TEST_F(RevivalTest, NeedsTheTagAndNeverEndsWithoutItsBuff) {
  // Right types and numbers, but no tags.
  Give(hero, Type::Revive, {1, kTime});
  Give(hero, Type::MoribundInfo, {0, 0, 1, kTime});
  EXPECT_FALSE(hero.RevivingInfo || hero.MoribundInfos);

  const auto revival = GiveRevivals(1);
  Fell(hero);
  // Dispelled during the wait. Twice the time passes, and both creatures remain in their state and
  // cannot be killed by a hit.
  Dispel(*revival);
  auto& fighter = scene.Hero({.ai = true});
  const auto nearDeath = GiveNearDeath(fighter, 0);
  Fell(fighter);
  Dispel(*nearDeath);
  scene.Frames(2 * kFrames);

  EXPECT_TRUE(In(hero, State::RevivingState));
  EXPECT_TRUE(In(fighter, State::MoribundState));
  scene.Hurt(fighter, 500);
  EXPECT_EQ(HpOf(fighter), 1);
}

// A summon that fell earlier in the frame is still listed, and may be drawn.
TEST_F(RevivalTest, TheMoveOntoASummonDrawsAmongTheFallenToo) {
  Give(hero, Type::Revive, {1, kTime, 0, 0, 0, 0, 0, /*Moved at the first check.*/ kTime, -1},
       Tagged(BuffType2::Revival));
  auto& fallen = scene.Summon(hero, {.x = 2000, .z = 3000});
  scene.Summon(hero, {.x = 6000, .z = 7000});
  Fell(hero);
  ASSERT_TRUE(In(hero, State::RevivingState));
  // Hurt directly, not through Fell, which would run a frame. The check is also called by hand
  // below, so that it comes in the same frame as the summon's death.
  scene.Hurt(fallen, 100000);
  ASSERT_TRUE(fallen.isDead);

  // Two candidates, and the first is drawn. The range of 2 is what shows that the fallen summon
  // takes part.
  scene.RigNextDraw(2, 0);
  AIHeroBehavior::CheckRevivingFinish(hero);
  EXPECT_EQ(AIBody::Pos(hero), AIBody::Pos(fallen));
  EXPECT_EQ(scene.TakeDraws(), 1);
}

TEST_F(RevivalTest, NearDeathWithoutAComebackOnlyDelaysTheEnd) {
  const int32_t frenzy = AddBuffRow({.level = 2}).id;
  GiveNearDeath(hero, 0, kTime, frenzy);
  RecoverOn(Event::MoribundFinished);
  Fell(hero);
  ASSERT_TRUE(In(hero, State::MoribundState));
  EXPECT_EQ(SpellBuffSvc::GetBuff(hero, frenzy)->Level, 2);
  // Healing received is lowered by the full 1000 thousandths, and the heal at the end does not
  // save the creature.
  EXPECT_EQ(PropOf(hero, Prop::BeHeal), -1000);

  const auto deadlyHits = Listen(hero, Event::DeadlyHit);
  EXPECT_EQ(scene.Hurt(hero, 500).specialState, 1);
  EXPECT_EQ(HpOf(hero), 1);
  // In contrast to reviving, a hit held off near death does not raise this event.
  EXPECT_EQ(deadlyHits->execCount, 0);

  scene.Frames(kFrames);
  EXPECT_TRUE(hero.isDead);
}

TEST_F(RevivalTest, AComebackRestoresHealingAndIsUsedUp) {
  GiveNearDeath(hero, 1);
  RecoverOn(Event::MoribundFinished);
  const auto returns = Listen(hero, Event::EndReviving);
  Fell(hero);
  scene.Frames(kFrames);
  EXPECT_NEAR(HpOf(hero), 401, 8);
  // The cut in healing is lifted in time for the closing heal to count, hence the 401 above.
  EXPECT_EQ(PropOf(hero, Prop::BeHeal), 0);
  EXPECT_EQ(returns->execCount, 1);

  // The single comeback is spent, so this fall is final.
  Fell(hero);
  EXPECT_TRUE(hero.isDead);
}

TEST_F(RevivalTest, NearDeathEndsWhenTheSideFalls) {
  // 60 seconds, so that time cannot run out within the few frames played here.
  GiveNearDeath(hero, 1, 60000);
  GiveNearDeath(ally, 1, 60000);
  RecoverOn(Event::MoribundFinished);
  Fell(hero);
  EXPECT_FALSE(hero.isDead);

  Fell(ally);
  // The only other creature of the side is already near death, so the ally dies at once despite
  // its own buff. The hero follows a frame later, with its comeback and heal unused.
  EXPECT_TRUE(ally.isDead);
  scene.Frames();
  EXPECT_TRUE(hero.isDead);
}

TEST_F(RevivalTest, TheDirectFormsTakeTheHitPointsOfAProtectedCreatureThemselves) {
  const auto cast = scene.CastParam(scene.Monster());
  const auto revival = GiveRevivals(1);
  GiveNearDeath(ally, 0);
  int64_t change = 0;
  // The forms return false when they have dealt with the blow themselves, so the result is turned
  // round here.
  const auto fell = [&](auto form, BattleHero& target) {
    return !form(scene.battle(), *cast->caster, target, *cast, 1000, 0, *revival, change);
  };

  // Each target has the other kind of protection. The form then only fills in the change, -1000
  // after both calls and not their sum, and leaves hit points and reports alone.
  EXPECT_FALSE(fell(BuffEffectRevive::ImmuneDeadlyByReviving, ally));
  EXPECT_FALSE(fell(BuffEffectMoribundInfo::ImmuneDeadlyByMoribund, hero));
  EXPECT_EQ(change, -1000);
  EXPECT_THAT(scene.Hurts(), IsEmpty());

  EXPECT_TRUE(fell(BuffEffectRevive::ImmuneDeadlyByReviving, hero));
  EXPECT_TRUE(fell(BuffEffectMoribundInfo::ImmuneDeadlyByMoribund, ally));
  // Each lost its full 1000, with one report apiece.
  EXPECT_EQ(HpOf(hero) + HpOf(ally), 0);
  EXPECT_EQ(Count(scene.Hurts()), 2);
}

}  // namespace
}  // namespace Brask
