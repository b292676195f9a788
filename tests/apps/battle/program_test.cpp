// Runs the real brask-battle.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "apps/files/files.h"
#include "core/base/format.h"
#include "core/record/json_format.h"
#include "core/table/json_config.h"
#include "core/table/string_utils.h"
#include "tests/support/sample/sample_test.h"

namespace Brask {
namespace {

namespace fs = std::filesystem;
using namespace testing;

struct Ending {
  // The program's exit code, or -1 if the command did not exit normally.
  int status = 0;
  std::string out;
  std::string err;
};

// Empty lines are left out, so the newline at the end of an output adds no element, and blank
// lines go unnoticed by the tests that use this.
std::vector<std::string> LinesOf(const std::string& text) { return StringUtils::SplitToNonEmptyString(text, '\n'); }

// The program runs in an empty folder, beside a link to the sample.
class ProgramTest : public Test {
 protected:
  ProgramTest() {
    // mkdtemp writes the final name over the X's, so it needs a string of its own that it may
    // change.
    std::string pattern = (fs::temp_directory_path() / "brask-XXXXXX").string();
    root = mkdtemp(pattern.data());
    here = root / "here";
    fs::create_directory(here);
    fs::create_directory_symlink(SampleFolder(), root / "sample");
  }
  ~ProgramTest() override { fs::remove_all(root); }

  // The arguments may redirect standard output again.
  Ending Start(const std::string& arguments) const {
    // The redirections are resolved after the cd, so both outputs land in the root, beside the
    // working folder and not in it. They stand before the arguments because the shell applies
    // redirections from left to right: a later one in the arguments wins, and ../out is then left
    // empty.
    const std::string command =
        Format("cd '{0}' && '{1}' >../out 2>../err {2}", here.string(), BRASK_BATTLE, arguments);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text("../out"), Text("../err")};
  }

  // A failure is recorded but does not stop the test, and the output is returned in either case.
  // Anything on standard error counts as a failure too, even when the status is 0.
  std::string Succeed(const std::string& arguments) const {
    const Ending ending = Start(arguments);
    EXPECT_EQ(ending.status, 0) << arguments;
    EXPECT_EQ(ending.err, "") << arguments;
    return ending.out;
  }

  std::string Text(const std::string& name) const { return JsonConfig::ReadText((here / name).string()); }
  void Put(const std::string& name, const std::string& text) const { std::ofstream(here / name) << text; }

  fs::path root;
  fs::path here;
};

TEST_F(ProgramTest, WithoutArgumentsItSumsUpTheSampleBattleAndWritesNoFile) {
  const std::string summary = Succeed("");
  // The captured outputs lie outside this folder, so any entry here would be the program's own.
  EXPECT_TRUE(fs::is_empty(here));

  const auto stats = JsonSerialize::Deserialize<BattleStatistics>(Succeed("play --json"));
  EXPECT_THAT(summary, HasSubstr(stats.Result == 1 ? "Victory in " : "Defeat after "));
  const OneFightInfo& tank = *At(stats.HerosInfo, 1);
  std::string figures = summary;
  // The summary may group digits with commas while the figures from the JSON have none: "12,345"
  // becomes "12345" before the two are compared. In the pattern, " +" stands for one or more
  // blanks of padding.
  std::erase(figures, ',');
  EXPECT_THAT(figures, ContainsRegex(Format("Brannoc the Bulwark +{0} +{1} ", tank.Damage, tank.Hurt)));
  EXPECT_THAT(summary, AllOf(HasSubstr("Marshal Ede"), HasSubstr("Marsh Wyrm")));
}

TEST_F(ProgramTest, TheSeedAloneDecidesTheBytes) {
  const std::string first = Succeed("play --json --seed 7 --save-replay first");
  // Two separate runs have to agree in both the printed statistics and the replay's bytes. The
  // other seed below shows that the seed has an effect at all.
  EXPECT_EQ(Succeed("play --json --seed 7 --save-replay second"), first);
  EXPECT_EQ(Text("second"), Text("first"));
  EXPECT_NE(Succeed("play --json --seed 8"), first);
}

TEST_F(ProgramTest, EventsAreLinesOfJsonThatEndWithTheBattle) {
  auto stats = Succeed("play --json --events events ../sample/records/tutorial_spell.json");

  std::vector<BattleIOType> codes;
  for (const std::string& line : LinesOf(Text("events"))) {
    const auto event = JsonSerialize::Deserialize<AVE_JsonIO_String_Mono>(line);
    codes.push_back(BattleIOType{event.IOType});
    if (codes.back() != BattleIOType::BattleEnd) continue;
    // The event carries its data as JSON within JSON, hence the second Deserialize. Its statistics
    // are serialized again and must equal what the program printed, which ends in a newline.
    EXPECT_EQ(JsonSerialize::Serialize(JsonSerialize::Deserialize<BattleEndOutput>(*event.DataJson).battleStats) + '\n',
              stats);
  }
  using enum BattleIOType;
  // Asks only that each of these codes occurs; their order and any further events are left open.
  EXPECT_THAT(codes, IsSupersetOf({BattleInit, HeroEnter, ActorPosSync, SuperSpellTimeFreeze, SuperSpellTimeResume,
                                   HeroHurt, HeroDie, BattleEnd}));
}

TEST_F(ProgramTest, ASavedReplayHoldsTheUntouchedRecordAndMatches) {
  Succeed("play --save-replay arena.json ../sample/records/arena.json");
  // The frame limit ends this battle early, so the replay below also has to match for a battle
  // that was cut short.
  Succeed("play --save-replay idle.bin --max-frames 200 ../sample/records/idle.json");

  EXPECT_EQ(JsonSerialize::Serialize(Files::ReadRecord<CSBattleReplay>(here / "arena.json").BattleInfoAll),
            JsonSerialize::Serialize(SampleRecord("arena")));
  EXPECT_EQ(Succeed("replay arena.json idle.bin"), "arena.json: match\nidle.bin: match\n");
}

TEST_F(ProgramTest, AChangedReplayDiffersAndABadOneStopsNoOther) {
  Succeed("play --save-replay good ../sample/records/tutorial_spell.json");
  const auto good = Files::ReadRecord<CSBattleReplay>(here / "good");
  auto boasting = good;
  // The old value is kept and the replay then claims one more. With a damage of 500 the file says
  // 501, and the report has to read "is 500, not 501": first what the rerun gave, then what the
  // file holds.
  const int64_t damage = At(boasting.BriefStats.Defender.HeroList, 1).Damage++;
  Files::WriteRecord(here / "boasting", boasting);
  auto idle = good;
  // The statistics stay as they were while the recorded inputs are gone, so the rerun no longer
  // arrives at them.
  idle.BattleInput.clear();
  Files::WriteRecord(here / "idle", idle);

  const Ending changed = Start("replay boasting idle good");
  EXPECT_EQ(changed.status, 1);
  EXPECT_THAT(LinesOf(changed.out),
              ElementsAre(Format("boasting: differs: Defender.HeroList[1].Damage is {0}, not {1}", damage, damage + 1),
                          StartsWith("idle: differs: "), "good: match"));

  const Ending bad = Start("replay --json missing boasting good");
  // A file that cannot be read gives 2 even though another one differs, which alone gives 1 as
  // above. The remaining files are still judged, in the order of the arguments.
  EXPECT_EQ(bad.status, 2);
  EXPECT_THAT(LinesOf(bad.out),
              ElementsAre(HasSubstr(R"("status":"error")"), HasSubstr(R"("member":"Defender.HeroList[1].Damage")"),
                          HasSubstr(R"("file":"good","status":"match")")));
}

TEST_F(ProgramTest, NamesComeInTheirOrderAmongOptionsAndFromStandardInput) {
  Succeed("play --save-replay good ../sample/records/tutorial_spell.json");
  for (const char* copy : {"-odd", "piped"}) fs::copy_file(here / "good", here / copy);
  Put("names", "piped\n\nmissing\n");

  // The lone "-" is replaced on the spot by the names from standard input, whose blank line is
  // skipped. After "--" a leading dash no longer makes an option, so the order is good, piped,
  // missing, -odd.
  const Ending ending = Start("replay good --max-frames 18000 - --json -- -odd <names");
  EXPECT_EQ(ending.status, 2);
  EXPECT_THAT(
      LinesOf(ending.out),
      ElementsAre(HasSubstr(R"("file":"good","status":"match")"), HasSubstr(R"("file":"piped","status":"match")"),
                  HasSubstr(R"("file":"missing","status":"error")"), HasSubstr(R"("file":"-odd","status":"match")")));
  EXPECT_THAT(LinesOf(ending.err), ElementsAre(StartsWith("brask-battle: missing: ")));

  // An empty list of names is a success without output, but an input that cannot be read is an
  // error: the shell opens the folder for "<." and reading from it then fails.
  EXPECT_EQ(Succeed("replay - </dev/null"), "");
  const Ending unreadable = Start("replay - <.");
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_THAT(LinesOf(unreadable.err), ElementsAre(StartsWith("brask-battle: standard input: ")));
}

// The largest resident set of the program, in KiB, given `count` names of files that do not exist, or -1 where it
// cannot be traced. It is read at the program's exit: the usage that wait4 gives would also count this test's own
// memory, which the program's image replaces.
int64_t PeakWithNames(int count, int64_t& argumentBytes) {
  std::vector<std::string> arguments{BRASK_BATTLE, "replay"};
  // Counting from 100000 keeps the names equally long, 21 characters each, so the cost of a name
  // does not depend on the count.
  for (int i = 0; i < count; ++i) arguments.push_back(Format("nowhere/{0}.replay", 100000 + i));
  std::vector<char*> argv;
  argumentBytes = 0;
  // The pointers are taken only once the vector is complete, since its growth may move the
  // strings. Each name counts with its terminator and its pointer in argv: 21 + 1 + 8 = 30 bytes
  // where pointers have 8.
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
    argumentBytes += static_cast<int64_t>(argument.size() + 1 + sizeof(char*));
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    // Makes a successful execv stop the child with a SIGTRAP before the program's first
    // instruction, which gives the parent the moment to set its options.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(BRASK_BATTLE, argv.data());
    // _exit, unlike exit, neither runs the test process's exit handlers nor flushes its copied
    // buffers a second time.
    _exit(127);
  }
  int status = 0;
  int64_t peak = -1;
  waitpid(child, &status, 0);
  // The child ended instead of stopping, so there is nothing to trace and the peak stays -1.
  if (!WIFSTOPPED(status)) return peak;
  // TRACEEXIT stops the program on its way out, while its memory can still be read from /proc.
  // EXITKILL ends it if the test dies first.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  ptrace(PTRACE_CONT, child, nullptr, nullptr);
  while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
    long signal = 0;
    // An event stop carries the event's number above the SIGTRAP, which tells it from a plain
    // signal. It is continued with signal 0, so the program sees nothing of it.
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      std::ifstream memory(Format("/proc/{0}/status", child));
      for (std::string line; std::getline(memory, line);) {
        // VmHWM is the peak of the resident set. stoll skips the blanks after the colon and stops
        // at the unit.
        if (line.starts_with("VmHWM:")) peak = std::stoll(line.substr(6));
      }
    } else {
      // A real signal has been held back by the stop and must be handed on, or the program would
      // never receive it.
      signal = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
  }
  // None of the names exists, so a run that has gone through them ends with 2.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  return peak;
}

TEST(ProgramMemoryTest, TwentyThousandNamesCostNoMoreThanTheirCommandLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "The address sanitizer keeps freed memory";
#elif defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "The thread sanitizer's shadow memory grows with the program's own";
#endif
  int64_t fewBytes = 0;
  int64_t manyBytes = 0;
  // Subtracting the small run removes what the program needs in any case. The other 19,900 names
  // take 30 bytes each, about 583 KiB, so with the allowance of 256 the limit is near 839 KiB; one
  // further copy of each name would go beyond it.
  const int64_t few = PeakWithNames(100, fewBytes);
  const int64_t many = PeakWithNames(20'000, manyBytes);
  if (few < 0) GTEST_SKIP() << "The program cannot be traced here";
  // A copy of each name costs more than 32 bytes a name, 625 KiB in all.
  EXPECT_LE(many - few, (manyBytes - fewBytes) / 1024 + 256);
}

TEST_F(ProgramTest, ARequestIsSimulated) {
  const auto stats =
      JsonSerialize::Deserialize<BattleStatistics>(Succeed("simulate --json ../sample/requests/arena.json"));
  EXPECT_THAT(stats.Result, AnyOf(1, 2));
  EXPECT_THAT(stats.HerosInfo, SizeIs(12));

  // A request without any members still makes a battle: both sides are empty, and that counts as a
  // defeat.
  Put("nobody.json", "{}");
  const std::string summary = Succeed("simulate nobody.json");
  EXPECT_THAT(summary, HasSubstr("Defeat after "));
  EXPECT_THAT(summary, ContainsRegex("Attackers .*\n  nobody\n\nDefenders .*\n  nobody\n$"));
}

TEST_F(ProgramTest, BadFilesGiveOneLineThatNamesThem) {
  // Each bad content is tried with and without the .json ending, so neither kind of name may lead
  // around the report.
  for (const char* name : {"empty", "empty.json"}) Put(name, "");
  for (const char* name : {"garbage", "garbage.json"}) Put(name, "\xff\xfe{ not a battle");
  fs::create_directory(here / "folder");

  for (const std::string command : {"play", "replay", "simulate"}) {
    for (const std::string file : {"missing", "empty", "empty.json", "garbage", "garbage.json", "folder"}) {
      const Ending ending = Start(command + " " + file);
      EXPECT_EQ(ending.status, 2) << command << ' ' << file;
      // Exactly one line is allowed here, so a second message about the same file would fail the
      // test.
      EXPECT_THAT(LinesOf(ending.err), ElementsAre(StartsWith("brask-battle: " + file + ": "))) << command;
    }
  }
}

TEST_F(ProgramTest, EveryOtherFailureIsReportedAsOne) {
  Put("no-stage.json", R"({"MainlandId": 9})");
  Put("no-hero.json", R"({"Type": 1, "MainlandId": 1, "HerosA": {"List": [{"Dbhero": {"DescId": 9}}]}})");
  // Both folders get the tables only. In gridless the battle then finds no grid, while torn has
  // one of its tables cut short below.
  for (const char* folder : {"torn", "gridless"}) {
    fs::create_directory(here / folder);
    fs::copy(SampleFolder() / "SvrDesc", here / folder / "SvrDesc");
  }
  fs::resize_file(here / "torn/SvrDesc/HeroDesc.bin", 100);

  const struct {
    std::string arguments;
    std::string complaint;
    std::string battleError = "";
  } cases[] = {
      {"fight", "fight"},
      {"replay", "REPLAY"},
      {"play --seed many", "--seed"},
      {"play --max-frames 0", "--max-frames"},
      {"play --data nowhere", "nowhere/SvrDesc/"},
      {"play --data torn", "torn/SvrDesc/HeroDesc.bin: "},
      {"play --data gridless ../sample/records/arena.json", "arena.json: ", "no grid file sample.grid"},
      {"play no-stage.json", "no-stage.json: ", "no MainlandDesc"},
      {"play no-hero.json", "no-hero.json: ", "init Fail"},
      {"play --max-frames 1 --events /dev/full", "/dev/full: "},
      {"play --max-frames 1 --save-replay nowhere/replay", "nowhere/replay: "},
      {"play --max-frames 1 >/dev/full", "standard output"},
  };
  // Writes to /dev/full fail for want of space, which stands for a full disk. The limit of one
  // frame keeps the runs short whose failure lies in writing.
  for (const auto& [arguments, complaint, battleError] : cases) {
    const Ending ending = Start(arguments);
    EXPECT_EQ(ending.status, 2) << arguments;
    EXPECT_EQ(ending.out, "") << arguments;
    // Other lines may stand beside the complaint, as the battle can log an error of its own;
    // battleError is looked for in the whole text.
    EXPECT_THAT(LinesOf(ending.err), Contains(AllOf(StartsWith("brask-battle: "), HasSubstr(complaint))));
    EXPECT_THAT(ending.err, HasSubstr(battleError));
  }
  EXPECT_THAT(Succeed("--help"), HasSubstr("Examples:"));
}

}  // namespace
}  // namespace Brask
