/*
 * Checks the rotation in which a boss casts its spells and the stages that switch it to another
 * rotation. Starting a sequence or ending its current spell recomputes when the spells come due,
 * by writing their cooldowns. A stage change is first found by CheckCanChangeState and then
 * carried out by OnStageChange, which can run on into further stages.
 */
#include "battle/spell/cast/cast_sequence.h"

#include "config/battle/spell_cast_sequence_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace SpellCastSequenceSvc;
using testing::ElementsAre;
using testing::HasSubstr;

class CastSequenceTest : public BattleTest {
 protected:
  void AddStage(int32_t stage, ChangeStageConditon rule, int32_t param, int32_t next) {
    AddRow(SpellCastSequenceDesc{.sequenceId = 1,
                                 .stage = stage,
                                 .changeStageCondition = {ToInt(rule)},
                                 .changeConditionParam = {param},
                                 .targetStage = {next}});
  }
  int32_t DueStage() {
    // The start value -1 differs from the 0 that means no change is due, so a check that wrote
    // nothing would be noticed.
    int32_t stage = -1;
    CheckCanChangeState(*boss, stage);
    return stage;
  }
  // As the AI does when it starts the next spell of the rotation.
  void CastNext() {
    auto& sequence = *boss->spellCastSequence;
    ++sequence.nowStep;
    sequence.lastCastSpellId = sequence.nextCastSpellId;
    OnSpellEnd(*boss, sequence.lastCastSpellId);
  }

  Ptr<BattleHero> boss = &scene.Monster({.hp = 1000});
};

TEST_F(CastSequenceTest, SpellsComeDueInTurnAndTheRotationWraps) {
  const auto& a = scene.Spell(*boss, {.id = 11, .prepareTime = 500, .attackTime = 300, .hitTime = 200, .cd = 7000});
  const auto& b = scene.Spell(*boss, {.id = 12, .hitTime = 1000});
  const auto& c = scene.Spell(*boss, {.id = 13});
  AddRow(SpellCastSequenceDesc{
      .sequenceId = 1, .stage = 1, .interval = {0, 2000, 1000, 50}, .castSpellId = {11, 12, 13, 12, 0, 11}});
  const auto cooldowns = [&] { return std::vector{a.cd, b.cd, c.cd}; };

  InitSequenceInfo(*boss, 1);
  // Spell 11 lasts 500 + 300 + 200 = 1000, so 12 is due after its interval at 3000. It lasts 1000
  // itself, and with the interval of 1000 spell 13 is due at 5000.
  EXPECT_THAT(cooldowns(), ElementsAre(7000, 3000, 5000));

  CastNext();
  EXPECT_THAT(cooldowns(), ElementsAre(5050, 2000, 4000));
  ++boss->spellCastSequence->nowStep;
  // The last spell cast from the rotation is 11, so the end of 13 does not move it on, even though
  // nowStep has.
  OnSpellEnd(*boss, 13);
  EXPECT_EQ(boss->spellCastSequence->nextCastSpellId, 12);

  // These two casts reach steps 3 and 4. The id 0 at step 4 ends the rotation, which restarts at
  // step 0; the 11 behind it is not reached.
  CastNext();
  CastNext();
  EXPECT_EQ(boss->spellCastSequence->nowStep, 0);
  EXPECT_EQ(boss->spellCastSequence->nextCastSpellId, 11);
}

TEST_F(CastSequenceTest, StagesChangeOnHitPointsTimeAndAFriendsDeath) {
  auto& minion = scene.Monster();
  auto& stranger = scene.Monster();
  AddStage(1, ChangeStageConditon::HpRateBelow, 500, 2);
  AddStage(2, ChangeStageConditon::BattleTimeAbove, 66, 3);
  AddStage(3, ChangeStageConditon::PointFriendDead, minion.DescId, 4);
  InitSequenceInfo(*boss, 1);
  int32_t layer = 1;

  EXPECT_EQ(DueStage(), 0);
  BattleHeroExt::SetHp(*boss, 500);
  // Exactly 500 per thousand is enough for HpRateBelow.
  EXPECT_EQ(DueStage(), 2);

  scene.battle()._showFrame = 2;
  // The time condition of stage 2 already holds at this frame, so the change runs straight on to
  // stage 3.
  OnStageChange(*boss, 2, layer);
  EXPECT_EQ(boss->spellCastSequence->nowStage, 3);

  OnHeroDie(scene.battle(), stranger);
  EXPECT_EQ(DueStage(), 0);
  OnHeroDie(scene.battle(), minion);
  EXPECT_EQ(DueStage(), 4);

  // Stage 4 has no row, which is logged, and afterwards no change is due.
  OnStageChange(*boss, 4, layer);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("error stageInfo 1 4")));
  EXPECT_EQ(DueStage(), 0);
}

TEST_F(CastSequenceTest, ALoopOfStagesStopsAfterEightChanges) {
  for (int32_t stage = 1; stage <= 3; ++stage) AddStage(stage, ChangeStageConditon::HpRateBelow, 1000, stage % 3 + 1);
  InitSequenceInfo(*boss, 1);
  int32_t layer = 1;

  // With full hit points the condition holds in all three stages. The eight changes run 2, 3, 1,
  // 2, 3, 1, 2, 3, and then the recursion limit ends the loop.
  OnStageChange(*boss, 2, layer);

  EXPECT_EQ(boss->spellCastSequence->nowStage, 3);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("recursionLayer 10")));
}

}  // namespace
}  // namespace Brask
