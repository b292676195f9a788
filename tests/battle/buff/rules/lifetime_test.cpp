// Buffs that end in the middle of their own work, outlive their creatures, or never stop.
#include "battle/buff/rules/buff_activation.h"
#include "battle/host/machine/ai_machine.h"
#include "battle/host/machine/logic_thread.h"
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class BuffLifetimeTest : public BuffEffectScene {
 protected:
  static constexpr int32_t kReal = ToInt(SpellDamageType::Real);
  static constexpr int32_t kCreate = ToInt(Event::Create);
  static constexpr int32_t kEnd = ToInt(Event::BuffRemove);

  // Real damage from a buff to its own owner, used to spend the one-hit immunity that the same
  // buff grants.
  static NewSpellEffectDesc HitOwnerRow() { return Effect(Type::BuffDmgByDef, {0, kReal, 1000}); }

  BattleHero& knight = scene.Hero();
};

// Every level goes through the hurt rules and a removal, and none through the event guard.
TEST_F(BuffLifetimeTest, AnEndlessChainOfHitsStopsInsideTheLogicThreadsStack) {
  // Creation grants immunity to one hit. The hit spends it and ends the buff, and the removal adds
  // a fresh copy and then hits again. The order of the last two rows matters, since the copy must
  // be in place to take the hit.
  scene.Buff(knight, {.id = 1, .relation = ToInt(BuffRelationType::Replace), .active_event = {kCreate, kEnd, kEnd}},
             {Effect(Type::ImmuneDmg, {1}), AddRowFor(1), HitOwnerRow()});

  {
    // Runs the chain on the stack size the AI threads use. The inner block destroys the thread
    // object before the checks read the battle.
    const LogicThread thread(AIMachine::ThreadStackSize, [&] { scene.Hurt(knight, 10); });
  }

  ExpectError("chain stopped");
  // No tick has run yet, so the ended buffs are still in the list beside the last one.
  EXPECT_EQ(Count(knight.buffList), SpellBuffSvc::MaxActivationDepth + 1);
  EXPECT_EQ(scene.battle().buffActivationDepth, 0);
}

TEST_F(BuffLifetimeTest, TheTickEndsBuffsByTimeAndByRunsAndFiresAnIntervalOnceATick) {
  const auto endless = scene.Buff(knight, {.needNotifyView = 1}, {}, {.duration = -1});
  // Only -1 means no time limit. A duration of -2 counts as run out and ends at the first tick.
  const auto negative = scene.Buff(knight, {.needNotifyView = 1}, {}, {.duration = -2});
  const auto spent = scene.Buff(knight, On(Event::Dodge, 0, 0, {.needNotifyView = 1, .execLimitNum = 1}), {IdleRow()});
  const auto pulse = scene.Buff(knight, On(Event::Interval, 0, 0, {.interval = 90}), {IdleRow()});
  Raise(knight, Event::Dodge);

  scene.Frames(36);  // Twelve ticks of 100 ms.

  // The first tick walks the buffs newest first.
  std::vector<std::pair<int32_t, int32_t>> ended;
  for (const auto& output : Removed()) ended.emplace_back(output.buffId, output.removeEvent);
  EXPECT_THAT(ended, ElementsAre(std::pair(spent->DescId, ToInt(BuffRemoveEvent::ExecCountLimit)),
                                 std::pair(negative->DescId, ToInt(BuffRemoveEvent::DurationLimit))));
  EXPECT_THAT(BuffsOf(knight), ElementsAre(endless->DescId, pulse->DescId));
  EXPECT_EQ(endless->remainTime, -1);
  // Once as it is created and once a tick, as the countdown goes 90, 80 ... 0, -10, -20, -30.
  EXPECT_EQ(pulse->execCount, 13);
  EXPECT_EQ(pulse->intervalLeftTime, -30);
}

TEST_F(BuffLifetimeTest, LaterRowsStillRunOnABuffThatAnEarlierRowEnded) {
  // The hit of the second row is absorbed, which spends the immunity and ends the buff. The third
  // row still runs, and its Silence outlasts the buff's removal from the list.
  const auto buff = scene.Buff(
      knight, {}, {Effect(Type::ImmuneDmg, {1}), HitOwnerRow(), Effect(Type::SetState, {ToInt(HeroStateID::Silence)})});
  EXPECT_TRUE(buff->needRemove);
  EXPECT_EQ(HpOf(knight), 1000);

  scene.Frames(6);
  EXPECT_THAT(knight.buffList, IsEmpty());
  EXPECT_TRUE(In(knight, HeroStateID::Silence));
}

TEST_F(BuffLifetimeTest, TheDeadAreStillReadAndTheirBuffsGoWithTheBattle) {
  auto& witch = scene.Monster();
  // Weak pointers let the test watch the buffs without keeping them alive. The set crosses both
  // creatures as owner and caster.
  const std::vector<std::weak_ptr<BattleBuff>> buffs = {
      GiveTicking(knight, Type::DOT, {0, kReal, 1000}, OfType(BuffType::Damage), {.caster = &witch}).shared(),
      Give(knight, Type::AddHpMax, {2, 100}).shared(),
      Give(witch, Type::AddHpMax, {2, 100}, {}, {.caster = &knight}).shared(),
      Give(witch, Type::AbsorbDmgToSave, {500}).shared(),
  };
  scene.Kill(witch, &knight);
  scene.Frames(6);
  // The dead witch is still the caster of this damage, and the tick must be able to read her.
  EXPECT_EQ(TickDamage(knight), 100);

  // Setting up again drops the old battle. A buff still alive after this would be held by some
  // leftover owning reference, and the message gives its index.
  scene.SetUp();
  for (const auto& buff : buffs) EXPECT_TRUE(buff.expired()) << &buff - buffs.data();
}

}  // namespace
}  // namespace Brask
