// Nothing but the record and the inputs decides a battle. No case here depends on the recorded digests.

#include <gmock/gmock.h>

#include <set>

#include "apps/driver/record_difference.h"
#include "battle/host/state/battle_const.h"
#include "core/base/arith.h"
#include "tests/proof/digests/corpus/transcript.h"
#include "tests/support/sample/sample_test.h"

namespace Brask::Corpus {
namespace {

// Takes both by value, so that zeroing the CPU time leaves the caller's statistics alone. An empty
// result means that they are equal; otherwise the text shows the first difference, which EXPECT_EQ
// then prints.
std::string Contrast(BattleStatistics expected, BattleStatistics actual) {
  expected.TotalCpuTime = actual.TotalCpuTime = 0;
  const auto difference = FirstDifference(expected, actual);
  return difference ? difference->ToString() : "";
}

// Every line of the battle is formatted and counted while this lives.
class FullTrace {
 public:
  FullTrace() {
    AIScriptBattle::SetLogLevel(BattleConst::LLTraceDetail);
    AIScriptBattle::printViewLog = true;
    AIScriptBattle::printSelectTestLog = true;
    TraceLog::SetListener(LogLevel::TraceDetail, [this](int32_t level, const std::string& line) {
      ++lines;
      // A line at Error or above fails the test that holds the trace, and its text is shown.
      EXPECT_LT(level, LogLevel::Error) << line;
    });
  }
  // The listener holds this object's address, so it must go before the object does.
  ~FullTrace() { TraceLog::SetListener(LogLevel::None, nullptr); }

  int64_t lines = 0;
};

class InvarianceTest : public SampleTest, public testing::WithParamInterface<std::string> {
 protected:
  const std::vector<Battle> battles = Select(GetParam());
};

TEST_P(InvarianceTest, OutputsOffAndARerunGiveTheSameStatistics) {
  for (const Battle& battle : battles) {
    SCOPED_TRACE(battle.Name());
    // Watch keeps the outputs and the second play has them off, so a difference here means that
    // sending outputs changed the battle.
    BattleOutcome watched = Watch(battle.Record(), battle.Options());
    EXPECT_EQ(Contrast(watched.stats, driver->Play(battle.Record(), battle.Options()).stats), "");

    const BattleOutcome rerun = driver->Rerun(watched.replay);
    watched.stats.RealInputCount = 0;  // A re-run does not record its inputs again.
    EXPECT_EQ(Contrast(watched.stats, rerun.stats), "");
    EXPECT_FALSE(FirstDifference(watched.replay.BriefStats, rerun.replay.BriefStats));
  }
}

TEST_P(InvarianceTest, TraceLogsChangeNoEvent) {
  std::vector<std::string> quiet;
  // All quiet digests are taken before the trace begins, since it then lasts to the end of the
  // test.
  for (const Battle& battle : battles) quiet.push_back(Digest(*driver, battle));

  FullTrace trace;
  for (size_t i = 0; i < battles.size(); ++i) {
    // Counted anew for each battle, so that the check below shows that this very battle was
    // logged.
    trace.lines = 0;
    EXPECT_EQ(Digest(*driver, battles[i]), quiet[i]) << battles[i].Name();
    EXPECT_GT(trace.lines, 0) << battles[i].Name();
  }
}

// The record's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Corpus, InvarianceTest, testing::ValuesIn(RecordNames()),
                         [](const auto& info) { return info.param; });

using CorpusTest = SampleTest;

TEST_F(CorpusTest, TheOrderOfBattlesInAProcessChangesNoEvent) {
  const std::vector<Battle> battles = All();
  std::vector<std::string> inOrder;
  for (const Battle& battle : battles) inOrder.push_back(Digest(*driver, battle));

  // A prime stride visits each battle once, and after one of another record.
  constexpr size_t kStride = 37;
  // A multiple of 37 would bring the steps back to the same few battles. With 100 battles they
  // give 37, 74, 11 and so on, and step 100 ends at 0.
  ASSERT_NE(battles.size() % kStride, 0u);
  for (size_t step = 1; step <= battles.size(); ++step) {
    const size_t i = step * kStride % battles.size();
    EXPECT_EQ(Digest(*driver, battles[i]), inOrder[i]) << battles[i].Name();
  }
  // If two battles shared a digest, one played in place of the other would pass the loop above
  // unseen.
  EXPECT_EQ(std::set(inOrder.begin(), inOrder.end()).size(), battles.size()) << "Two battles have one digest";
}

TEST_F(CorpusTest, ItsPlayersCastByHandAndSwitchModes) {
  for (const Battle& battle : Select("arena")) {
    const auto inputs = driver->Play(battle.Record(), battle.Options()).replay.BattleInput;
    const auto sent = [&](BattleIOType type) {
      return std::ranges::count(inputs, ToInt(type), &CSBattleJsonInput::Type);
    };
    // Compares two truths, so it checks both ways: an automatic player must send no cast, and the
    // other two at least one.
    EXPECT_EQ(sent(BattleIOType::HeroCastSpell) > 0, battle.player != Player::Automatic) << battle.Name();
    EXPECT_EQ(sent(BattleIOType::SetAutoFight) > 1, battle.player == Player::Mixed) << battle.Name();
  }
}

}  // namespace
}  // namespace Brask::Corpus
