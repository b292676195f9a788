/*
 * Runs the logging code against real files in a temporary folder and reads the results back.
 * Messages pass from TraceLog or a Logger to the writer thread, which appends them to the files;
 * LinesOf and FileNames close that thread first, so that what they read is complete. Lines logged
 * after such a close are dropped until a new logger starts the thread, so tests must log first and
 * read last. The last two tests bypass the thread and drive LogFiles directly with times they
 * choose.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log/log_files.h"
#include "core/log/log_write_thread.h"
#include "core/log/logger.h"
#include "core/log/trace_log.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;

auto Timed(const std::string& tag, const std::string& text) {
  // Both arguments are regular expressions inside a pattern that must match the whole line, so
  // literal braces and other special characters in them need escaping.
  return MatchesRegex(R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\])" + tag + "\\|" + text);
}

class LogTest : public testing::Test {
 protected:
  void SetUp() override { TraceLog::Reset(); }
  void TearDown() override {
    TraceLog::Reset();
    TraceLog::SetNoSeparateLogFile();
    TraceLog::SetNoBattleSeparateLogFile();
    std::filesystem::remove_all(folder);
  }

  std::vector<std::string> LinesOf(const std::string& name) const {
    Log::LogWriteThread::Instance().ForceClose();
    // A file that was never created fails to open and gives an empty list.
    std::ifstream file(folder + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> FileNames() const {
    Log::LogWriteThread::Instance().ForceClose();
    std::vector<std::string> names;
    // The iterator throws if the folder is missing and visits the entries in no fixed order.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }

  // The process id keeps test programs that run at the same time out of each other's folder, which
  // TearDown deletes.
  const std::string folder = testing::TempDir() + "brask_log_" + std::to_string(getpid());
};

TEST(LogLevelTest, NamesAndTags) {
  // Case does not matter, and unknown or empty names fall back to 3, the level of debug.
  const std::pair<const char*, int32_t> names[] = {{"TraceDetail", 1}, {"trace", 2}, {"DEBUG", 3}, {"error", 4},
                                                   {"Fatal", 5},       {"none", 10}, {"warn", 3},  {"", 3}};
  for (const auto& [name, level] : names) EXPECT_EQ(LogLevel::ParseFromString(name), level) << name;

  std::string tags;
  for (int32_t level = 0; level <= 10; ++level) tags += LogLevel::LevelToString(level);
  EXPECT_EQ(tags, "LTDEF");
}

TEST_F(LogTest, MessagesReachTheFilesOfTheirLevelAndBattle) {
  TraceLog::SetLogFilePath(folder, LogLevel::Trace);
  TraceLog::TraceDetail("too fine");
  // The text brings its own newline, and the file must not get a blank line after it.
  TraceLog::Trace("ends in a newline\n");
  TraceLog::Error("e{0}", 1);
  TraceLog::BattleTraceDetail(5, 77, 11, "too fine");
  // The second number names the battle file, and the third appears in brackets at the start of its
  // lines, in place of the time.
  TraceLog::BattleDebug(5, 77, 12, "d{0}", 2);
  TraceLog::BattleError(5, 78, 13, "e{0}", 3);

  EXPECT_THAT(LinesOf("ai_battle.log"),
              ElementsAre(Timed("T", "ends in a newline"), Timed("E", "e1"), Timed("D", "d2"), Timed("E", "e3")));
  EXPECT_THAT(LinesOf("ai_battle.error"), ElementsAre(Timed("E", "e1"), Timed("E", "e3")));
  EXPECT_THAT(LinesOf("ai_bt_77.log"), ElementsAre("[12]D|d2"));
  EXPECT_THAT(LinesOf("ai_bt_78.log"), ElementsAre("[13]E|e3"));
}

TEST_F(LogTest, SwitchesChooseTheFiles) {
  TraceLog::SetMonoLogFilePath(folder, LogLevel::Debug);
  TraceLog::SetNoSeparateLogFile();
  TraceLog::BattleError(0, 1, 0, "battle file only");
  TraceLog::SetSeparateLogFile();
  TraceLog::SetNoBattleSeparateLogFile();
  TraceLog::BattleDebug(0, 2, 0, "main file only");

  EXPECT_THAT(FileNames(), UnorderedElementsAre("ai_mono_bt_1.log", "ai_mono_battle.log"));
}

TEST_F(LogTest, ErrorFileIgnoresTheOpeningLevelButFollowsSetLogLevel) {
  TraceLog::SetLogFilePath(folder, LogLevel::None);
  TraceLog::Error("kept");
  TraceLog::SetLogLevel(LogLevel::Fatal);
  TraceLog::Error("dropped");

  EXPECT_THAT(FileNames(), ElementsAre("ai_battle.error"));
  EXPECT_THAT(LinesOf("ai_battle.error"), ElementsAre(Timed("E", "kept")));
}

TEST_F(LogTest, ExternalFunctionGetsEveryLevel) {
  std::vector<std::string> lines;
  TraceLog::SetLogFilePath(folder, LogLevel::Debug);
  TraceLog::SetExternalLogFunction([&](const std::string& line) { lines.push_back(line); });
  // Trace is below the Debug level of the files, so only the external function gets this line.
  TraceLog::BattleTrace(1, 2, 3, "x{0}", 4);

  EXPECT_THAT(lines, ElementsAre(Timed("", "x4\n")));
  EXPECT_THAT(FileNames(), IsEmpty());
}

TEST_F(LogTest, BadFormatIsReportedInFilesAndPassedOnAsItIs) {
  std::string external;
  TraceLog::SetLogFilePath(folder, LogLevel::Debug);
  TraceLog::SetExternalLogFunction([&](const std::string& line) { external = line; });
  TraceLog::BattleDebug(0, 9, 0, "{0} and {1}", 1);

  EXPECT_THAT(external, EndsWith("]|{0} and {1}\n"));
  // The second matcher leaves the prefix open, because a line starts with the time in the main
  // file but with a bracketed number in the battle file.
  const auto report = ElementsAre(HasSubstr("does not fit"), EndsWith("]D|{0} and {1}"), Timed("D", " at .*"));
  EXPECT_THAT(LinesOf("ai_battle.log"), report);
  EXPECT_THAT(LinesOf("ai_bt_9.log"), report);
}

TEST_F(LogTest, TraceArgumentsAreEvaluatedOnlyWhenWanted) {
  int evaluations = 0;
  TraceLog::SetLogFilePath(folder, LogLevel::Debug);
  BRASK_TRACE("{0}", ++evaluations);
  EXPECT_EQ(evaluations, 0);

  LogCapture log(LogLevel::Trace);
  BRASK_TRACE_DETAIL("{0}", ++evaluations);
  BRASK_TRACE("{0}", ++evaluations);
  // The result is 1, not 2, because the argument of the detail line was not evaluated.
  EXPECT_THAT(log.Lines(), ElementsAre("1"));
}

TEST_F(LogTest, LinesOfSeveralThreadsArriveWholeAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 200;
  TraceLog::SetLogFilePath(folder, LogLevel::Debug);
  {
    // The threads join at the end of this block; anything they logged after LinesOf closed the
    // writer would be lost.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([thread] {
        for (int i = 0; i < kLinesEach; ++i) TraceLog::BattleDebug(0, 1, thread, "line {0}", i);
      });
    }
  }

  std::vector<int> seen(kThreads);
  for (const std::string& line : LinesOf("ai_bt_1.log")) {
    // The thread number is read as a single digit, so kThreads must not exceed ten.
    const auto thread = static_cast<size_t>(line.at(1) - '0');
    ASSERT_EQ(line, Format("[{0}]D|line {1}", thread, seen.at(thread)++));
  }
  EXPECT_THAT(seen, testing::Each(kLinesEach));
}

TEST_F(LogTest, QueuedLinesAreWrittenAtExit) {
  const auto logAndExit = [&] {
    TraceLog::SetLogFilePath(folder, LogLevel::Debug);
    for (int i = 0; i < 500; ++i) TraceLog::Debug("{0}", i);
    std::exit(0);
  };
  // The lambda runs in a child process. With the default fork style the child inherits the folder
  // name, so the parent can read the file it wrote.
  EXPECT_EXIT(logAndExit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(LinesOf("ai_battle.log").size(), 500u);
}

TEST_F(LogTest, ClosedWriterDropsLinesUntilANewLoggerStartsIt) {
  const Log::Logger logger(folder, "x", LogLevel::Debug);
  Log::LogWriteThread::Instance().ForceClose();
  logger.LogFatal("dropped");
  // Constructing this logger restarts the writer, which also lets the older logger write again.
  const Log::BattleLogger perUser(folder, "ai", LogLevel::Debug, Log::BattleLogger::FilePer::User);
  logger.LogDebugNoFormat("{kept}");
  perUser.LogFatal(-5, 1, 7, "f{0}", 1);

  EXPECT_THAT(LinesOf("x"), ElementsAre(Timed("D", "\\{kept\\}")));
  EXPECT_THAT(LinesOf("ai_uid_-5.log"), ElementsAre("[7]F|f1"));
}

TEST_F(LogTest, RotationKeepsTwoOlderFiles) {
  std::filesystem::create_directories(folder);
  Log::LogFiles files({.fileSize = 2});
  // A file exactly at the limit takes one more line.
  for (const char* line : {"a\n", "b\n", "c\n", "d\n", "e\n", "f\n", "g\n"}) {
    // Each line is two bytes, the limit itself: a and b fill the file to four, c moves them to
    // x.01, e moves them on to x.02, and g pushes them out.
    files.WriteLogRecord({folder + "/x", line}, 0);
    files.WriteLogRecord({folder + "/unrotated", line, false}, 0);
  }

  EXPECT_THAT(FileNames(), UnorderedElementsAre("x", "x.01", "x.02", "unrotated"));
  EXPECT_THAT(LinesOf("x"), ElementsAre("g"));
  EXPECT_THAT(LinesOf("x.01"), ElementsAre("e", "f"));
  EXPECT_THAT(LinesOf("x.02"), ElementsAre("c", "d"));
}

TEST_F(LogTest, FilesAreRetriedReopenedAndForgottenOnSchedule) {
  Log::LogFiles files;
  const auto writeAt = [&](int64_t now) {
    files.TickCloseTimeoutFile(now);
    files.WriteLogRecord({folder + "/x", std::to_string(now) + "\n"}, now);
  };

  writeAt(1000);  // No folder yet.
  std::filesystem::create_directories(folder);
  // Only 29 after the failed attempt, this line is lost; 30 after it, the next write tries again.
  writeAt(1029);
  writeAt(1030);
  std::filesystem::rename(folder + "/x", folder + "/moved");
  // The open file follows the rename, so 1059 goes to its new name; at 1060, 30 after opening, the
  // original path is opened anew.
  writeAt(1059);
  writeAt(1060);
  EXPECT_THAT(LinesOf("moved"), ElementsAre("1030", "1059"));
  EXPECT_THAT(LinesOf("x"), ElementsAre("1060"));

  // Last written at 1060, the file is still known 59 later and forgotten by the tick at 1149.
  files.TickCloseTimeoutFile(1119);
  EXPECT_EQ(files.KnownFileCount(), 1u);
  files.TickCloseTimeoutFile(1149);
  EXPECT_EQ(files.KnownFileCount(), 0u);
}

}  // namespace
}  // namespace Brask
