/*
 * Runs the three battle commands: it plays a record, re-runs replay files, or fights a battle made
 * from a simulator request. Each command builds a BattleDriver from the data folder, reads its
 * input, and prints results on standard output, while complaints and the file count go to standard
 * error. Blaming ties an error inside a battle to its input file. Play and Simulate let such
 * errors pass to their caller, but Replay has Check turn them into verdicts, so that one bad file
 * does not end the run.
 */
#include "apps/battle/commands.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "apps/battle/summary.h"
#include "apps/driver/record_difference.h"
#include "apps/files/files.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/simulator_records.h"
#include "battle/io/request/simulator.h"
#include "core/record/json_format.h"

namespace Brask::Commands {
namespace {

using std::filesystem::path;

// An output event as the host hands it on, behind the frame that made it and the name of its code.
struct EventLine {
  int32_t frame = 0;
  std::string name;
  AIViewEventType eventType = AIViewEventType::JsonIO;
  int32_t IOType = 0;
  Payload DataJson;

  BRASK_FIELDS(frame, name, eventType, IOType, DataJson)
};

// The verdict on one replay file.
struct Verdict {
  std::string file;
  std::string status;  // "match", "differs" or "error".
  // Path of the first member that differs; empty for a match and for an error.
  std::string member;
  // The difference in words, or the error's text; empty for a match.
  std::string detail;

  BRASK_FIELDS(file, status, member, detail)
};

// Counts files on the last line of a terminal, and is silent anywhere else. A total of 0 is not known.
class Progress {
 public:
  // A single file needs no count. A total of 0 still shows a running number, without the "/total"
  // part.
  explicit Progress(size_t total) : total_(total), shown_(total != 1 && isatty(STDERR_FILENO)) {}

  // The cursor is left at the start of the line, so that an error line overwrites the count.
  void Show(size_t number) const {
    if (!shown_) return;
    std::cerr << (total_ == 0 ? fmt::format("{}\r", number) : fmt::format("{}/{}\r", number, total_));
  }
  void Hide() const {
    // The escape clears from the cursor to the end of the line, and Show left the cursor at the
    // start. Without it, the tail of a long count would stay behind a shorter message.
    if (shown_) std::cerr << "\x1b[K";
  }

 private:
  size_t total_;
  bool shown_;
};

// Whatever goes wrong in a battle is blamed on the file that it came from.
template <class Work>
BattleOutcome Blaming(const path& file, Work work) {
  try {
    return work();
  } catch (const std::exception& error) {
    // Fail must throw, since no outcome could be returned after it.
    Files::Fail(file, error.what());
  }
}

// In one write, so that the lines of programs that share a pipe do not mix.
void PrintLine(const std::string& line) { std::cout << line + '\n' << std::flush; }

void Report(const Arguments& arguments, const BattleOutcome& outcome) {
  PrintLine(arguments.json ? JsonSerialize::Serialize(outcome.stats) : Summary(outcome));
}

// Takes the options by value, because it adds its own callback. That callback refers to locals of
// this function, so it must not outlive the call.
BattleOutcome PlayWithEvents(BattleDriver& driver, const BattleInfoAll& record, PlayOptions options, const path& source,
                             const path& eventFile) {
  // Opened before the battle, so that a path that cannot be written fails at once and not after a
  // long fight.
  std::ofstream events(eventFile);
  if (!events) Files::Fail(eventFile, std::strerror(errno));
  // The switch is process-wide and has to be off before the battle makes its first event, or the
  // payloads would not be the text that a line of JSON needs.
  SerializeObj::is_Use_BinSerialize = false;
  options.onEvent = [&](const AVE_JsonIO& event) {
    // The frame is read when the event is handed on. The driver hands events on after the start
    // and after each update, so the output of an input sent between two updates bears the number
    // reached after the second.
    const EventLine line{BattleObjExt::GetLogicFrame(driver.battle()), ToString(BattleIOType{event.IOType}),
                         event.eventType, event.IOType, event.DataJson};
    events << JsonSerialize::Serialize(line) << '\n';
  };

  BattleOutcome outcome = Blaming(source, [&] { return driver.Play(record, options); });
  // Buffered lines may reach the disk only here, so a full disk can show up as late as this. A
  // failed stream stays failed, so the test also covers earlier writes.
  events.close();
  if (!events) Files::Fail(eventFile, std::strerror(errno));
  return outcome;
}

ExitStatus Check(BattleDriver& driver, const path& file, int32_t maxFrames, Verdict& verdict) {
  try {
    const auto replay = Files::ReadRecord<CSBattleReplay>(file);
    const BattleOutcome outcome = Blaming(file, [&] { return driver.Rerun(replay, maxFrames); });
    // The replay's claim goes first, as the expected side. If it claims a TotalFrame of 900 and
    // the re-run gives 870, with all before it equal, the detail reads "TotalFrame is 870, not
    // 900".
    const auto difference = FirstDifference(replay.BriefStats, outcome.replay.BriefStats);
    if (!difference) {
      verdict = {file.string(), "match"};
      return ExitStatus::Done;
    }
    verdict = {file.string(), "differs", difference->member, difference->ToString()};
    return ExitStatus::ReplayDiffers;
  } catch (const std::exception& error) {
    // The member stays empty, so LineOf gives the status alone; Replay sends the detail to
    // standard error.
    verdict = {file.string(), "error", "", error.what()};
    return ExitStatus::BadInput;
  }
}

bool IsStandardInput(std::string_view name) { return name == "-"; }

bool HasStandardInput(std::span<char* const> names) { return std::any_of(names.begin(), names.end(), IsStandardInput); }

// Gives "a.replay: match", or "a.replay: differs: TotalFrame is 870, not 900" when a member is
// named.
std::string LineOf(const Verdict& verdict) {
  const std::string line = fmt::format("{}: {}", verdict.file, verdict.status);
  return verdict.member.empty() ? line : fmt::format("{}: {}", line, verdict.detail);
}

}  // namespace

ExitStatus Play(const Arguments& arguments) {
  BattleDriver driver(arguments.data);
  const path source = arguments.record.empty() ? arguments.data / "records/campaign.json" : arguments.record;
  auto record = Files::ReadRecord<BattleInfoAll>(source);
  // Replaced in the record itself, before the battle, so that a saved replay carries the seed that
  // was really fought with.
  record.RandomSeed = arguments.seed.value_or(record.RandomSeed);

  const PlayOptions options{.maxFrames = arguments.maxFrames};
  const BattleOutcome outcome = arguments.events.empty()
                                    ? Blaming(source, [&] { return driver.Play(record, options); })
                                    : PlayWithEvents(driver, record, options, source, arguments.events);
  // Written before the report, so that an error thrown here leaves no summary that looks like
  // success.
  if (!arguments.saveReplay.empty()) Files::WriteRecord(arguments.saveReplay, outcome.replay);
  Report(arguments, outcome);
  return ExitStatus::Done;
}

ExitStatus Replay(const Arguments& arguments) {
  BattleDriver driver(arguments.data);
  // With "-" among the names the number of files cannot be known in advance, hence the total of 0.
  const Progress progress(HasStandardInput(arguments.replays) ? 0 : arguments.replays.size());
  ExitStatus worst = ExitStatus::Done;
  size_t number = 0;
  // Each file's battle and verdict are gone before the next file is read.
  const auto check = [&](const path& file) {
    progress.Show(++number);
    Verdict verdict;
    const ExitStatus status = Check(driver, file, arguments.maxFrames, verdict);
    // The count has to go before either stream prints its line.
    progress.Hide();

    if (status == ExitStatus::BadInput) Complain(verdict.detail);
    PrintLine(arguments.json ? JsonSerialize::Serialize(verdict) : LineOf(verdict));
    // Relies on ExitStatus rising with gravity: a match, a bad file and then a difference end as
    // BadInput.
    worst = std::max(worst, status);
  };

  for (const char* name : arguments.replays) {
    if (!IsStandardInput(name)) {
      check(name);
      continue;
    }
    // A line is one whole name, spaces included. It goes straight to check, so a line "-" means a
    // file of that name here.
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty()) check(line);
    }
    // getline stops alike at the end of input and at a read error; ferror tells them apart as long
    // as std::cin stays synchronised with stdin.
    if (std::ferror(stdin)) {
      Complain(fmt::format("standard input: {}", std::strerror(errno)));
      // BadInput is the gravest status, so plain assignment cannot hide a worse one.
      worst = ExitStatus::BadInput;
    }
  }
  return worst;
}

ExitStatus Simulate(const Arguments& arguments) {
  BattleDriver driver(arguments.data);
  auto request = Files::ReadRecord<CsBattleSimulatorReq>(arguments.request);
  // The request is turned into a record inside the work, so that an error in the conversion is
  // blamed on the request file too.
  Report(arguments, Blaming(arguments.request, [&] {
           return driver.Play(BattleSimulatorSvc::GetBattleInfoBySimulatorReq(request),
                              {.maxFrames = arguments.maxFrames});
         }));
  return ExitStatus::Done;
}

void Complain(std::string_view message) { std::cerr << fmt::format("brask-battle: {}\n", message); }

}  // namespace Brask::Commands
