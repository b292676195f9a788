/*
 * Tests the logging hub, the console and file loggers attached to it, and the crash reporter. A
 * line enters through the static XLog calls, is formatted once and handed to the attached loggers,
 * which keep or write it according to their own level. The tests read the results back as hub
 * text, console traces, log files or requests received by a local HTTP server.
 */
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "client/framework/log/crash_helper.h"
#include "client/framework/log/xloggers.h"
#include "tests/support/platform/engine_test.h"
#include "tests/support/platform/http_server.h"
#include "tests/support/senders.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LoggingTest : public EngineTest {
 protected:
  // The hub is shared by the whole process, so loggers added here would otherwise stay attached in
  // later tests.
  ~LoggingTest() override { XLog::Instance().Reset(); }
};

TEST_F(LoggingTest, TheHubKeepsTheLatestLinesAndGivesErrorsTheirStack) {
  const auto console = MakeShared<ConsoleXLogger>(2);
  XLog::Instance().AddLogger(console);
  XLog::sMsgCount = 2;

  XLog::LogDebug("dropped");
  XLog::LogWarning("a.b {0}");
  XLog::LogError("axb {0}", 5);

  EXPECT_THAT(XLog::Instance().ToString(),
              testing::MatchesRegex("\\[W\\].*:a.b \\{0\\}\\[E\\].*:axb 5\nError Callback:\n.+"));
  EXPECT_EQ(console->GetLogCount(), 2);
  // As a pattern a.b would match axb too; one hit shows that the dot is taken literally.
  EXPECT_THAT(console->GetTraceByRex("a.b"), testing::SizeIs(1));
  EXPECT_THAT(TakeLog(Engine::LogLevel::Warning), ElementsAre("a.b {0}"));
}

TEST(StackFrameTest, AFrameReadsAsTypeMethodAndParameterTypes) {
  // The split into type and method falls at the last :: outside brackets and before the
  // parameters. Return type, trailing const and ABI tags go, and main, which has no type, leaves
  // nothing before the dot.
  const struct {
    std::string_view signature;
    std::string_view text;
  } cases[] = {
      {"Brask::XLog::Log(Brask::XLogType, std::string const&)",
       "Brask::XLog.Log(Brask::XLogType, std::string const&) (at :0)"},
      {"void Brask::Sort<int, long>(std::vector<int, std::allocator<int> >&) const",
       "Brask.Sort<int, long>(std::vector<int, std::allocator<int> >&) (at :0)"},
      {"(anonymous namespace)::Round(int (*)(int))", "(anonymous namespace).Round(int (*)(int)) (at :0)"},
      {"Brask::Box::operator()(int)", "Brask::Box.operator()(int) (at :0)"},
      {"Brask::XLog::ToString[abi:cxx11]() const", "Brask::XLog.ToString() (at :0)"},
      {"Brask::Name[abi:cxx11](std::string_view)", "Brask.Name(std::string_view) (at :0)"},
      {"main", ".main() (at :0)"},
  };
  for (const auto& [signature, text] : cases) EXPECT_EQ(XLog::FormatStackFrame(signature), text) << signature;
  EXPECT_EQ(XLog::FormatStackFrame("A::B()", "b.cpp", 7), "A.B() (at b.cpp:7)");
}

TEST_F(LoggingTest, OnlyAConsoleLoggerOfTheErrorLevelKeepsTheEnginesErrors) {
  ConsoleXLogger errors(3);
  // Despite its lower level this logger keeps neither message, not even the error.
  ConsoleXLogger warnings(2);
  errors.EnableEngineLogReceiver();
  warnings.EnableEngineLogReceiver();

  Engine::LogWarning("w");
  Engine::LogError("e");

  EXPECT_THAT(errors.GetTraces(), ElementsAre("e\n"));
  EXPECT_THAT(warnings.GetTraces(), testing::IsEmpty());
  TakeLog(Engine::LogLevel::Warning);
  TakeLog(Engine::LogLevel::Error);
}

TEST_F(LoggingTest, AFileRotatesAfterTheLineThatPassesTheLimitAndLosesNothingAtRelease) {
  WriteFile("logs/x_front.log", "too large already");
  // Level 1 and a limit of 10, line ends included: 1234 makes 5, the empty line is skipped, 5678
  // makes 10, and 9 makes 12, which moves the three lines to the back file.
  FileXLogger logger(root() + "/logs", "x", 1, 10);

  logger.Log("below the level", 0);
  for (const char* line : {"1234", "", "5678", "9", "last"}) logger.Log(line, 1);
  logger.Release();
  logger.Log("too late", 3);

  EXPECT_EQ(ReadFile("logs/x_back.log"), "1234\n5678\n9\n");
  EXPECT_EQ(ReadFile("logs/x_front.log"), "last\n");
}

TEST_F(LoggingTest, LinesFromSeveralThreadsReachEveryLoggerOnceAndInOneOrder) {
  constexpr int kSenders = 4;
  constexpr int kEach = 250;
  const auto console = MakeShared<ConsoleXLogger>(1);
  const auto file = MakeShared<FileXLogger>(root() + "/logs", "threads", 1);
  XLog::Instance().AddLogger(console);
  XLog::Instance().AddLogger(file);

  {
    std::vector<std::jthread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
      senders.emplace_back([sender] {
        for (int number = 0; number < kEach; ++number) XLog::LogRelease("s{0} n{1}", sender, number);
      });
    }
    // The scripts read the console while other threads write to it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (console->GetLogCount() < kSenders * kEach && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
  }
  // The senders were joined at the end of the block, so no line can arrive later. Release must
  // come before the file is read, or lines could still be waiting.
  file->Release();

  const std::vector<std::string> kept = console->GetTraces();
  std::vector<SentItem> heard;
  for (const std::string& line : kept) {
    SentItem item{-1, -1};
    // The message follows the last colon of a line. A line that does not parse keeps -1 and cannot
    // pass as a sent item.
    std::sscanf(line.substr(line.rfind(':') + 1).c_str(), "s%d n%d", &item.first, &item.second);
    heard.push_back(item);
  }
  EXPECT_THAT(heard, AllSentOnceInOrder(kSenders, kEach));
  std::vector<std::string> written;
  std::istringstream lines(ReadFile("logs/threads_front.log"));
  for (std::string line; std::getline(lines, line);) written.push_back(line);
  EXPECT_EQ(written, kept);
}

TEST_F(LoggingTest, ReportsAreSentOnlyToAnAddressThatWasSet) {
  const HttpServer server([](const auto&) { return HttpServer::Answer{503}; });
  CrashHelper::ReportError("no address yet");
  CrashHelper::SetServerUrl(server.Url("/report?content="));
  CrashHelper::SetUserId(7);

  CrashHelper::ReportError("é");
  CrashHelper::ReportGameStart("d");
  Restart();

  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  // Letters and digits are percent-encoded as well: %37 is the user id 7, and é turns into its two
  // UTF-8 bytes. The order of the two reports is left open.
  EXPECT_THAT(targets, testing::UnorderedElementsAre(testing::MatchesRegex(".*=%55%49%44%3A%37%0A.*%3A%0A%C3%A9"),
                                                     testing::EndsWith("%7C%64")));
  EXPECT_THAT(TakeLog(Engine::LogLevel::Error), ElementsAre("ConnectUrl:HTTP 503", "ConnectUrl:HTTP 503"));
}

}  // namespace
}  // namespace Brask
