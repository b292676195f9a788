/*
 * Checks that one battle gives the same statistics however it is driven: played straight through,
 * watched, rerun from its replay, or run by the host machine. Each test plays a sample record with
 * the driver, takes the outcome as the expected value and compares a second run with it through
 * FirstDifference, so that a failure names the member that differs. Fought first clears the two
 * members that may differ between such runs. The tests with a host release the driver before they
 * set one up. The last test looks at the battles themselves, over several seeds.
 */
#include "apps/driver/battle_driver.h"

#include "apps/driver/manual_player.h"
#include "apps/driver/record_difference.h"
#include "battle/host/machine/ai_machine.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/input_records.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "core/base/arith.h"
#include "tests/support/battle/host_rig.h"
#include "tests/support/sample/sample_test.h"

namespace Brask {
namespace {

using namespace testing;

// The first difference in words, and nothing between equals.
template <class Record>
std::string Contrast(const Record& expected, const Record& actual) {
  const auto difference = FirstDifference(expected, actual);
  return difference ? difference->ToString() : "";
}

// Without the members that tell how the battle was driven.
BattleStatistics Fought(BattleStatistics stats) {
  stats.TotalCpuTime = 0;
  stats.RealInputCount = 0;
  return stats;
}

TEST(RecordDifferenceTest, NamesTheFirstMemberThatDiffers) {
  const BattleBriefStatistics base{.Attacker = {.Nick = "a", .HeroList = {{.Damage = 5}, {.Damage = 6}}}};
  // TotalFrame is changed every time, besides the change under test. A difference within Attacker
  // therefore has to be found before it, and only the empty change lets TotalFrame come up.
  const auto after = [&](auto change) {
    BattleBriefStatistics changed = base;
    change(changed.Attacker);
    changed.TotalFrame = 1;
    return Contrast(base, changed);
  };

  EXPECT_EQ(Contrast(base, base), "");
  EXPECT_EQ(after([](auto&) {}), "TotalFrame is 1, not 0");
  EXPECT_EQ(after([](auto& side) { side.HeroList[1].Damage = 7; }), "Attacker.HeroList[1].Damage is 7, not 6");
  // The elements that are left are equal, so the lengths themselves have to be compared.
  EXPECT_EQ(after([](auto& side) { side.HeroList.pop_back(); }), "Attacker.HeroList.size is 1, not 2");
  EXPECT_EQ(after([](auto& side) { side.Nick.reset(); }), R"(Attacker.Nick is null, not "a")");
}

using BattleDriverTest = SampleTest;

TEST_F(BattleDriverTest, EveryRecordIsTheSameWatchedUnwatchedAndRerun) {
  // Caps each battle at 1800 frames; all three runs stop at the same point or the statistics would
  // differ.
  const PlayOptions minute{.maxFrames = 1800};
  for (const std::string& name : SampleRecordNames()) {
    SCOPED_TRACE(name);
    const BattleOutcome played = driver->Play(SampleRecord(name), minute);
    EXPECT_EQ(Contrast(Fought(played.stats), Fought(Watch(SampleRecord(name), minute).stats)), "");
    EXPECT_EQ(Contrast(Fought(played.stats), Fought(driver->Rerun(played.replay).stats)), "");
  }
}

TEST_F(BattleDriverTest, ManualCastsAreRecordedAndRerun) {
  for (const char* name : {"campaign", "arena", "raid"}) {
    SCOPED_TRACE(name);
    const BattleOutcome played = Watch(SampleRecord(name), {.automatic = false, .player = CastReadySpell});

    int32_t casts = 0;
    for (const auto& info : played.stats.HerosInfo) casts += info->Hero.ManualCastCount;
    // Without a few casts the comparisons below would hold for a battle that had no manual input
    // at all.
    EXPECT_GE(casts, 3);
    // Two independent counts have to agree: the casts that the heroes' statistics report and the
    // cast inputs that the replay recorded.
    EXPECT_EQ(
        std::ranges::count(played.replay.BattleInput, ToInt(BattleIOType::HeroCastSpell), &CSBattleJsonInput::Type),
        casts);
    EXPECT_EQ(Contrast(Fought(played.stats), Fought(driver->Rerun(played.replay).stats)), "");
  }
}

TEST_F(BattleDriverTest, TheHostSimulatesTheSameBattle) {
  const BattleStatistics played = driver->Play(SampleRecord("arena")).stats;
  // The statistics were copied out above, so they outlive the driver.
  driver.reset();

  // Declared before the host and so destroyed after it, which keeps the scratch folder's owner
  // alive as long as the host.
  const MemoryHostClient scratch;
  AIMachine::SetClient(MakeShared<FolderHostClient>(SampleFolder(), scratch.dataFolder));
  // These switches are static and keep their values after a test, so they are set here and not
  // taken as found.
  AIMachine::useBuildInMonoBattleLogic = true;
  AIMachine::useThreadRunILRuntime = false;
  AIMachine host;
  host.SetLogLevelByLua(LogLevel::Error);
  host.SetUseInterpType(0, 0);

  BattleStatistics simulated;
  host.SimulateBattle(SampleRecord("arena"), simulated);
  EXPECT_EQ(Contrast(Fought(played), Fought(simulated)), "");
}

// By placement (built in or not) and serializer (binary or not).
class HostReplayTest : public SampleTest, public WithParamInterface<std::tuple<bool, bool>> {};

INSTANTIATE_TEST_SUITE_P(, HostReplayTest, Combine(Bool(), Bool()));

TEST_P(HostReplayTest, TheHostReplaysRecordedManualCastsToTheSameStatistics) {
  const auto [builtIn, binary] = GetParam();
  const BattleOutcome played = Watch(SampleRecord("arena"), {.automatic = false, .player = CastReadySpell});
  // Stops the test if nothing was cast by hand, since the replay would then prove nothing about
  // recorded casts.
  ASSERT_THAT(played.replay.BattleInput,
              Contains(testing::Field(&CSBattleJsonInput::Type, ToInt(BattleIOType::HeroCastSpell))));
  driver.reset();

  const MemoryHostClient scratch;
  AIMachine::SetClient(MakeShared<FolderHostClient>(SampleFolder(), scratch.dataFolder));
  AIMachine::useBuildInMonoBattleLogic = builtIn;
  // Set before the replay is serialized for the host below. The check on the end event's data
  // shows that the choice took hold.
  AIMachine::SetIsUseBinSerialize(binary);
  AIMachine host;
  host.SetLogLevelByLua(LogLevel::Error);
  host.InitReplayBattle(SerializeObj::Serialize(played.replay));
  host.StartBattle();
  host.SetUseInterpType(builtIn ? 0 : 1, 1);

  // As a client does once the freeze of a manual spell has been shown.
  const auto resume = [&](const HostEvent& event) {
    // Every other event passes without an answer. For a freeze, the caster named in the event is
    // sent back as the one to resume.
    if (event.code != BattleIOType::SuperSpellTimeFreeze) return;
    const auto freeze = SerializeObj::DeSerialize<SuperSpellTimeFreezeOutput>(event.data);
    host.SendJsonInput(ToInt(BattleIOType::ResumePauseBattle),
                       SerializeObj::Serialize(ResumePauseBattleInput{.casterId = freeze.heroObjId}));
  };
  const auto events = PollUntil(host, BattleIOType::BattleEnd, /*stepping=*/true, resume);
  const auto end = std::find_if(events.begin(), events.end(),
                                [](const HostEvent& event) { return event.code == BattleIOType::BattleEnd; });
  // Polling may have ended without the event, and end must not be dereferenced then.
  ASSERT_NE(end, events.end());
  EXPECT_EQ(std::holds_alternative<Bytes>(end->data), binary);
  const auto replayed = SerializeObj::DeSerialize<BattleEndOutput>(end->data);
  EXPECT_EQ(Contrast(Fought(played.stats), Fought(replayed.battleStats)), "");
  EXPECT_EQ(Contrast(played.replay.BriefStats, replayed.briefStatistics), "");
}

TEST_F(BattleDriverTest, TheTwoMainBattlesLastUnderAMinuteAndTurnOnTheSeed) {
  for (const char* name : {"campaign", "arena"}) {
    BattleInfoAll record = SampleRecord(name);
    std::vector<int32_t> results;
    // The record's own seed is the loop counter, so the ten battles differ in nothing else.
    for (record.RandomSeed = 1; record.RandomSeed <= 10; ++record.RandomSeed) {
      const BattleStatistics stats = driver->Play(record).stats;
      // Battle time, not the time the test takes: the number of frames times the length of one,
      // between 20 and 60 seconds.
      EXPECT_THAT(stats.TotalFrame * BattleConst::LogicFrameMs, AllOf(Ge(20'000), Le(60'000))) << name;
      results.push_back(stats.Result);
    }
    // Both results have to turn up among the ten seeds, so neither battle is decided in advance.
    EXPECT_THAT(results, IsSupersetOf({1, 2})) << name;
  }
}

}  // namespace
}  // namespace Brask
