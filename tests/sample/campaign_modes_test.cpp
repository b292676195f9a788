// Each mode's sample record, played to the end that marks the mode.

#include <malloc.h>

#include "apps/files/files.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/input/manual_cast.h"
#include "core/base/arith.h"
#include "tests/support/sample/sample_test.h"

namespace Brask {
namespace {

using namespace testing;

constexpr int32_t kUnfinished = 0;
constexpr int32_t kWon = 1;
constexpr int32_t kWyrm = 2005;
constexpr int32_t kFramesPerMinute = 1818;

class CampaignModeTest : public SampleTest {
 protected:
  // The row ids of a side's creatures, in order of entry.
  std::vector<int32_t> Entered(int32_t side) const {
    // Reads the outputs of the battle watched last. One output may bring in several creatures, and
    // those of both sides are mixed, so each is checked for its side.
    std::vector<int32_t> ids;
    for (const auto& output : Outputs<HeroEnterOutput>(BattleIOType::HeroEnter)) {
      for (const EnterHeroInfo& hero : output.heros) {
        if (hero.side == side) ids.push_back(hero.descId);
      }
    }
    return ids;
  }

  int64_t FirstDamageOf(int32_t spellId) const {
    for (const auto& hurt : Outputs<HurtDataOne>(BattleIOType::HeroHurt)) {
      // A loss of health is recorded as a negative damage, so the sign is turned. Zero means that
      // the spell hurt nobody.
      if (hurt.spellId == spellId) return -hurt.damage;
    }
    return 0;
  }
};

TEST_F(CampaignModeTest, AnIdleBattleReachesItsBossAndBeginsAgain) {
  // The idle battle does not end by itself, so the frame limit stops it, here after 3636 frames.
  const BattleStatistics stats = Watch(SampleRecord("idle"), {.maxFrames = 2 * kFramesPerMinute}).stats;

  EXPECT_EQ(stats.Result, kUnfinished);
  // The boss must enter at least twice: the second time shows that the battle went on past it and
  // came round again.
  EXPECT_THAT(Entered(BattleSide::SideB), Contains(kWyrm).Times(Ge(2)));
  for (const auto& info : stats.HerosInfo) {
    if (info->Hero.Side == BattleSide::SideA) {
      EXPECT_EQ(info->Hero.CurrHp, info->Hero.MaxHp);
    }
  }
}

TEST_F(CampaignModeTest, ARaidIsWonAfterItsThirdStage) {
  EXPECT_EQ(Watch(SampleRecord("raid")).stats.Result, kWon);
  // Three stages give only two of these outputs. The last stage shows in the result instead.
  EXPECT_THAT(Outputs<BattleStageEndOutput>(BattleIOType::BattleStageEnd),
              ElementsAre(FieldsAre(1, 3), FieldsAre(2, 3)));
  EXPECT_EQ(Entered(BattleSide::SideB).back(), kWyrm);
}

TEST_F(CampaignModeTest, TheLaneIsClearedOfEverySquadAndNeverEnds) {
  const BattleStatistics stats = Watch(SampleRecord("tower"), {.maxFrames = kFramesPerMinute}).stats;
  // In order of entry: three, three and one make seven, and the kill count below must match, so
  // nobody who entered is left.
  EXPECT_THAT(Entered(BattleSide::SideB), ElementsAre(2006, 2006, 2006, 2002, 2002, 2002, 2001));
  EXPECT_EQ(stats.KillMonsterNum, 7);
  EXPECT_EQ(stats.Result, kUnfinished);
}

TEST_F(CampaignModeTest, TheTowerOutlastsBothWaves) {
  const BattleStatistics stats = Watch(SampleRecord("tower_waves")).stats;
  EXPECT_THAT(Outputs<TDWaveStartOutput>(BattleIOType::TDWaveStart), ElementsAre(FieldsAre(1), FieldsAre(2)));
  EXPECT_EQ(stats.KillMonsterNum, 4);
  EXPECT_EQ(stats.Result, kWon);
}

TEST_F(CampaignModeTest, TheDungeonsEscortComesThrough) {
  const BattleStatistics stats = Watch(SampleRecord("dungeon")).stats;
  EXPECT_EQ(stats.Result, kWon);
  EXPECT_EQ(stats.DungeonTaskFailed, 0);
  EXPECT_EQ(stats.DungeonHeroDescId, 4002);
  EXPECT_GT(stats.DungeonSpecialHeroHp, 0);
}

TEST_F(CampaignModeTest, AGuildHuntEndsAtExactlyItsDamageLimit) {
  const BattleInfoAll record = SampleRecord("guild_boss");
  // Only statistics and the replay are needed here, so the battle is played without keeping
  // outputs.
  const BattleOutcome outcome = driver->Play(record);
  EXPECT_EQ(outcome.stats.Result, kWon);
  // Equality, not a lower bound: damage beyond the limit must not be counted. The boss still has
  // health left, so it is the limit that ends the hunt and not a death.
  EXPECT_EQ(outcome.stats.TotalDamageBossHp, record.HuntInfo.MaxBossDamage);
  EXPECT_EQ(outcome.replay.BriefStats.TotalDamageBossHp, record.HuntInfo.MaxBossDamage);
  EXPECT_GT(outcome.stats.FinalBossHp, 0);
}

TEST_F(CampaignModeTest, AnExpeditionFinishesWhatIsLeftOfItsBoss) {
  const BattleInfoAll record = SampleRecord("guild_expedition");
  const BattleStatistics stats = driver->Play(record).stats;
  EXPECT_EQ(stats.Result, kWon);
  // The boss must start from the health that the record carries over from earlier fights.
  EXPECT_EQ(stats.InitBossHp, record.CurBossHP);
  EXPECT_EQ(stats.FinalBossHp, 0);
}

TEST_F(CampaignModeTest, TutorialsBringTheirHelpers) {
  EXPECT_EQ(Watch(SampleRecord("tutorial_assistant")).stats.Result, kWon);
  EXPECT_THAT(Entered(BattleSide::SideA), ElementsAre(157, 20000));

  // A new Watch replaces the outputs of the one before, so the helper of the first tutorial no
  // longer appears below.
  EXPECT_EQ(Watch(SampleRecord("first_summon")).stats.Result, kWon);
  EXPECT_THAT(Entered(BattleSide::SideA), ElementsAre(157, 4004));
}

TEST_F(CampaignModeTest, TheShowcaseSpellHitsFourTimesAsHard) {
  constexpr int32_t kShowcaseSpell = 155012;
  BattleInfoAll record = SampleRecord("tutorial_spell");
  Watch(record);
  // Must be read before the second Watch, which replaces the outputs.
  const int64_t shown = FirstDamageOf(kShowcaseSpell);

  // Only the script changes between the two plays, so the difference in damage comes from it.
  record.DungeonInfo.BattleScriptDungeon = ToInt(MainlandScriptID::SummonFirstHero);  // Nobody here triggers it.
  Watch(record);
  // Without this, a spell that never hit would pass the next line, since 0 equals 4 times 0.
  ASSERT_GT(shown, 0);
  EXPECT_EQ(shown, 4 * FirstDamageOf(kShowcaseSpell));
}

TEST_F(CampaignModeTest, TheTestScenesHeroCanCastBothItsSpells) {
  // Drives the battle by hand and without the driver. The map file must be in place before the
  // battle is set up on it, and the battle must be started before frames are run.
  AIScriptBattle runner;
  runner.SetGridMapFileContent("sample.grid", Files::Read(SampleFolder() / "MapGridFile/sample.grid"));
  runner.StartNewGameIL();
  runner.InitTestBattle(10);
  runner.OnStartBattle();
  // The loop has no step of its own: UpdateOneFrame moves the counter on.
  for (int32_t frames = 0; frames < 60;) runner.UpdateOneFrame(frames);

  // A refusal is an error line.
  BattleObj& battle = *runner._battle;
  BattleIOSvc::HandleHeroCastSpellSelectTest(battle, {1, 101006, 0, {.posX = 4750, .posZ = 12200}});
  BattleIOSvc::HandleHeroCastSpell(battle, {1, 108002, 0, {.posX = 7000, .posZ = 22000}});
  // Of the two requests above, only one adds to the count.
  EXPECT_EQ(battle.heroStatsMap.at(1)->Hero.ManualCastCount, 1);
}

class IdleMemoryTest : public SampleTest {
 protected:
  struct Use {
    int64_t bytes = 0;
    int64_t creatures = 0;
  };

  static int64_t HeapBytes() {
    // Large blocks are mapped outside the arenas and counted in hblkhd, so both fields are needed
    // for the whole heap.
    const auto heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
  }

  void SetUp() override {
    // Zero bytes in use means that another allocator has taken malloc's place, and then the
    // differences would show nothing.
    if (HeapBytes() == 0) GTEST_SKIP() << "This allocator keeps no count";
  }

  // Over four minutes with outputs on, after a first one in which every list finds its size.
  Use GrowthOf(const std::string& name) {
    // A battle of 9091 frames is measured at each full minute. Frame 1818 sets the first value,
    // frames 3636 to 9090 each overwrite the last, and the extra frame lets 9090 be reached. The
    // result spans 7272 frames.
    Use first;
    Use last;
    const auto measure = [&](BattleDriver& playing) {
      const int32_t frame = BattleObjExt::GetLogicFrame(playing.battle());
      if (frame % kFramesPerMinute != 0) return;
      (frame <= kFramesPerMinute ? first : last) = {HeapBytes(), Count(playing.battle().allCreatures)};
    };
    // The empty listener has the outputs made but keeps none, so they cannot count as growth. The
    // player casts nothing and only measures.
    driver->Play(SampleRecord(name),
                 {.maxFrames = 5 * kFramesPerMinute + 1, .onEvent = [](const AVE_JsonIO&) {}, .player = measure});
    return {last.bytes - first.bytes, last.creatures - first.creatures};
  }
};

TEST_F(IdleMemoryTest, FramesCastsBuffsAndOutputsLeaveNothingBehind) {
  const Use growth = GrowthOf("idle_drill");
  // A creature that stayed would take memory rightly, so the limit below means something only when
  // their number is unchanged.
  ASSERT_EQ(growth.creatures, 0);
  // Over 7272 frames this allows little more than two bytes a frame. A leak of three would come to
  // 21816 and fail.
  EXPECT_LT(growth.bytes, 16 * 1024);
}

TEST_F(IdleMemoryTest, ACreatureCostsAtMost32KiB) {
  const Use growth = GrowthOf("idle");
  // Keeps the division below from a zero divisor, and spreads other growth over enough creatures
  // to make the average mean something.
  ASSERT_GT(growth.creatures, 50);
  EXPECT_LE(growth.bytes / growth.creatures, 32 * 1024);
}

}  // namespace
}  // namespace Brask
