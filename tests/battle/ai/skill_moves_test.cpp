/*
 * Checks the moves a skill imposes on a hero: jumps, knockbacks, flights and forced moves. Jump
 * and KnockBack start a move on the same hero towards a point on its x line, and Steps then
 * carries it out. The speed follows from distance and time, at 33 a step. Starting a move while
 * another runs replaces it, and the kind of move replaced decides what happens to it.
 */
#include "battle/ai/move/skill_moves.h"

#include "battle/host/record/spell_outputs.h"
#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using namespace AIHeroMoveSvc;

// One map unit along x in each frame, as a flight or as a forced move of two frames.
struct Slide : FlyAction, ForceMoveAction {
  void OnTick() override { ++frames; }
  // The result is an absolute place in map units, not an offset, so three ticks put the hero at x
  // 3000.
  Fixed64Vector3 GetNowPos() override { return {frames, 0, 10}; }
  void DoFrameAction(BattleHero&) override { ++frames; }
  bool IsFinished() const override { return frames >= 2; }

  int32_t frames = 0;
};

class SkillMovesTest : public AITest {
 protected:
  void Jump(int32_t z, int32_t time, int32_t showSpell = 0) {
    StartJumpTo(hero, spell, hero, Point(5000, z), time, /*notifyClient=*/true, 11, 12, showSpell, false);
  }
  void KnockBack(int32_t z, int32_t time) { StartKnockBack(enemy, spell, hero, Point(5000, z), time, 11, 12); }

  BattleHero& hero = scene.Hero({.x = 5000, .z = 10000});
  BattleHero& enemy = Enemy(5000, 9000);
  BattleSpell& spell = scene.Spell(hero);
};

TEST_F(SkillMovesTest, JumpLandsOnItsPointUnlessPhysicsHoldsTheBody) {
  scene.Frames();
  hero.aiData.JumpInfo = MakeShared<JumpInfo>(JumpInfo{.endJumpTransientPhysics = 500});
  // A time of 0 is raised to 100, as the recorded jumpTime shows. The 1000 then goes by at 330 a
  // step, and the fourth step lands on 11000.
  Jump(11000, 0, /*showSpell=*/99);
  const auto shown = scene.Outputs<SpellJumpOutput>(BattleIOType::SpellJump).at(0);
  EXPECT_EQ(std::tuple(shown.spellId, shown.spellLv, shown.jumpPosZ, shown.jumpTime), std::tuple(99, 1, 11000, 100));

  Steps(hero, 3);
  EXPECT_THAT(hero, IsAt(5000, 10990));
  Steps(hero);
  EXPECT_THAT(hero, IsAt(5000, 11000));
  EXPECT_EQ(hero.aiData._action, HeroActionType::Attacking);

  // The hold of 500 from the first landing is still running when this jump ends, so the hero is
  // not put on 12000 but stays where four full steps took it: 11000 + 4 * 330 = 12320.
  Jump(12000, 100);
  Steps(hero, 4);
  EXPECT_THAT(hero, IsAt(5000, 12320));
}

// The path to 8000 crosses the enemy at 9000, although 8500 is no valid place to stand. The second
// knockback covers 3000 a step, so after 5000 and 2000 the next place would be -1000, off the map,
// and the move ends at 2000.
TEST_F(SkillMovesTest, KnockBackPassesThroughBodiesAndEndsAtTheEdge) {
  KnockBack(8000, 330);
  Steps(hero, 10);
  EXPECT_THAT(hero, IsAt(5000, 8000));
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
  EXPECT_FALSE(PosValidCanStandKnockBack(hero, 5000, 8500, 200));

  KnockBack(-22000, 330);
  Steps(hero, 3);
  EXPECT_THAT(hero, IsAt(5000, 2000));
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
}

// A replaced jump finishes at once on its destination, 15000, and raises the end event; a replaced
// knockback just stops.
TEST_F(SkillMovesTest, ReplacedJumpLandsButReplacedKnockBackRaisesNoEnd) {
  scene.Frames();
  const auto ends = Watch(hero, BuffEffectEvent::JustSkillMoveEnd);
  KnockBack(8000, 330);
  Jump(15000, 330);
  EXPECT_EQ(ends->execCount, 0);

  KnockBack(8000, 330);
  EXPECT_EQ(ends->execCount, 1);
  EXPECT_THAT(hero, IsAt(5000, 15000));
}

// The flight runs for its 99, three steps, although Slide is finished after two frames. A forced
// move with time 0 ends after one frame; with time left, it runs two frames and ends in the step
// after them.
TEST_F(SkillMovesTest, FlightEndsOnTimeAndForcedMoveWhenItIsDone) {
  StartFly(enemy, hero, spell, MakeShared<Slide>(), 99);
  Steps(hero, 3);
  EXPECT_THAT(hero, IsAt(3000, 10000));
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
  EXPECT_FALSE(hero.aiData._flyActionInfo);

  for (const auto& [time, steps, frames] : {std::tuple{0, 1, 1}, {999, 3, 2}}) {
    const auto move = MakeShared<Slide>();
    StartForcaMove(enemy, hero, spell, move, time);
    Steps(hero, steps - 1);
    EXPECT_EQ(hero.aiData._action, HeroActionType::ForceMove);
    Steps(hero);
    EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
    EXPECT_EQ(move->frames, frames);
  }
}

// The same space on another hero's buff leaves the jump alone; on the enemy's buff it shortens the
// jump from 20250 to 17250.
TEST_F(SkillMovesTest, HostileSpaceStopsAJumpAtItsBorder) {
  const auto space = Effect(EffectType::SpecialSpace, {1, 1, 0, 5000, 20000, 3000});
  scene.Buff(scene.Hero(), {}, {space});
  Jump(20000, 330);
  EXPECT_THAT(hero.aiData._targetMovePos, IsAt(5000, 20000));

  scene.Place(hero, 5000, 10125);
  scene.Buff(enemy, {}, {space});
  Jump(20250, 330);
  EXPECT_THAT(hero.aiData._targetMovePos, IsAt(5000, 17250));
}

}  // namespace
}  // namespace Brask
