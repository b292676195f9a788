// brask-digests: holds this build's battles against the recorded digests. docs/determinism.md describes it.

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>

#include "apps/files/files.h"
#include "core/base/error.h"
#include "core/log/trace_log.h"
#include "tests/proof/digests/corpus/transcript.h"

namespace Brask::Corpus {
namespace {

constexpr char kUsage[] = R"(usage:
  brask-digests check [RECORD|BATTLE]   compare with the recorded digests
  brask-digests record                  record all digests anew
  brask-digests events BATTLE           print a battle's events, one a line
  brask-digests compare BATTLE          show the first event that differs from those on standard input
Exit status: 0 the same, 1 different, 2 an error.
)";

// These numbers are the process's exit status, as the usage text promises to scripts.
enum class ExitStatus { Same = 0, Different = 1, Failed = 2 };

// Each line of the file is a battle's name, its player and its digest.
std::map<std::string, std::string> ReadDigests() {
  const Bytes content = Files::Read(BRASK_DIGEST_FILE);
  std::istringstream lines(std::string(content.begin(), content.end()));
  std::map<std::string, std::string> digests;
  // The player is read only to step past it. Names must hold no blanks, since >> splits at them.
  // Reading stops at the first entry that lacks one of its three words, and a repeated name keeps
  // its last digest.
  for (std::string name, player, digest; lines >> name >> player >> digest;) digests[name] = digest;
  return digests;
}

std::string DigestOrBlame(BattleDriver& driver, const Battle& battle) {
  try {
    return Digest(driver, battle);
  } catch (const std::exception& error) {
    // Whatever was thrown becomes a DataError that begins with the battle's name, since the
    // message alone would not tell which of many battles failed.
    throw DataError(fmt::format("{}: {}", battle.Name(), error.what()));
  }
}

ExitStatus Check(const std::vector<Battle>& battles) {
  BattleDriver driver(DataFolder());
  const auto recorded = ReadDigests();
  size_t same = 0;
  for (const Battle& battle : battles) {
    const std::string digest = DigestOrBlame(driver, battle);
    const auto found = recorded.find(battle.Name());
    // A digest has sixteen hexadecimal digits, so it can never equal "none", and a battle without
    // a record counts as different.
    const std::string expected = found == recorded.end() ? "none" : found->second;
    if (digest == expected) {
      ++same;
    } else {
      std::cout << fmt::format("{}: the digest is {}, recorded is {}\n", battle.Name(), digest, expected);
    }
  }
  std::cout << fmt::format("{} of {} battles have their recorded digests\n", same, battles.size());
  if (same == battles.size()) return ExitStatus::Same;
  std::cout << "docs/determinism.md tells how to find the first differing event, and how to record anew.\n";
  return ExitStatus::Different;
}

ExitStatus Record() {
  BattleDriver driver(DataFolder());
  // The text is gathered whole and written after the last battle. If a battle throws, the file
  // keeps its former digests.
  std::string text;
  for (const Battle& battle : All()) {
    // The widths only align the columns. The blanks between the fields are what ReadDigests relies
    // on, and they stay even when a name is longer than 32.
    text += fmt::format("{:<32} {:<10} {}\n", battle.Name(), ToString(battle.player), DigestOrBlame(driver, battle));
  }
  Files::Write(BRASK_DIGEST_FILE, Bytes(text.begin(), text.end()));
  return ExitStatus::Same;
}

std::vector<std::string> TranscriptOf(const std::string& name) {
  const Battle battle = Select(name).front();
  // Select also takes a record's name and then gives all its battles. The first one's name then
  // differs from the one asked for, and serves as the example in the message.
  if (battle.Name() != name) throw ArgumentError(fmt::format("name one battle, such as {}", battle.Name()));
  BattleDriver driver(DataFolder());
  return Transcript(driver, battle);
}

ExitStatus PrintEvents(const std::string& name) {
  for (const std::string& line : TranscriptOf(name)) std::cout << line << '\n';
  return ExitStatus::Same;
}

// An event's frame and name, and its record around a column.
std::string Excerpt(const std::string& line, size_t column) {
  constexpr size_t kBefore = 60;
  constexpr size_t kAfter = 30;
  // The tail is cut first, because that moves nothing before the column. Cutting the front first
  // would shift the text, and the column would no longer point at the difference.
  std::string text = line.size() > column + kAfter ? line.substr(0, column + kAfter) + "..." : line;
  const size_t record = text.find('{');
  // With the record at 15 and the column at 200, the 125 characters from 15 on give way to dots,
  // so 60 remain before the column. The condition also keeps the unsigned subtraction from
  // wrapping, and a line without a record is left whole.
  if (record != std::string::npos && column > record + kBefore) text.replace(record, column - kBefore - record, "...");
  return text;
}

ExitStatus Compare(const std::string& name) {
  const std::vector<std::string> own = TranscriptOf(name);
  std::vector<std::string> given;
  // Read to its end before comparing, so the input may come from a pipe, such as another build's
  // events command.
  for (std::string line; std::getline(std::cin, line);) given.push_back(line);

  // Stops at the first unequal pair or at the end of the shorter list, so the two are the same
  // only when both iterators are at their ends.
  const auto [givenLine, ownLine] = std::ranges::mismatch(given, own);
  if (givenLine == given.end() && ownLine == own.end()) {
    std::cout << fmt::format("{}: all {} events are the same\n", name, own.size());
    return ExitStatus::Same;
  }
  const std::string theirs = givenLine == given.end() ? "no more events" : *givenLine;
  const std::string ours = ownLine == own.end() ? "no more events" : *ownLine;
  // Counted from 0: for "10 HeroDie" and "12 HeroDie" it is 1. When one text begins the other, it
  // is the shorter one's length.
  const size_t column = std::ranges::mismatch(theirs, ours).in1 - theirs.begin();
  std::cout << fmt::format("{}: event {} differs\n  input: {}\n  here:  {}\n", name, ownLine - own.begin() + 1,
                           Excerpt(theirs, column), Excerpt(ours, column));
  return ExitStatus::Different;
}

ExitStatus Run(const std::vector<std::string>& arguments) {
  const auto is = [&](std::string_view command, size_t operands) {
    // The number of operands must match exactly, so "check" with two names falls through to the
    // usage text.
    return arguments.size() == 1 + operands && arguments[0] == command;
  };
  if (is("check", 0)) return Check(All());
  if (is("check", 1)) return Check(Select(arguments[1]));
  if (is("record", 0)) return Record();
  if (is("events", 1)) return PrintEvents(arguments[1]);
  if (is("compare", 1)) return Compare(arguments[1]);
  std::cerr << kUsage;
  return ExitStatus::Failed;
}

}  // namespace
}  // namespace Brask::Corpus

int main(int argc, char** argv) {
  using namespace Brask;
  // Errors go to standard error, so that standard output holds nothing but events when it is fed
  // to compare.
  TraceLog::SetListener(LogLevel::Error,
                        [](int32_t, const std::string& line) { std::cerr << "error: " + line + '\n'; });
  try {
    return static_cast<int>(Corpus::Run({argv + 1, argv + argc}));
  } catch (const std::exception& error) {
    std::cerr << "brask-digests: " << error.what() << '\n';
    // An exception ends in status 2, which a caller can tell from 1, a battle that differs.
    return static_cast<int>(Corpus::ExitStatus::Failed);
  }
}
