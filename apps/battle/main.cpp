// brask-battle: plays, re-runs and simulates battles. docs/battle-program.md describes it.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string_view>
#include <vector>

#include "apps/battle/commands.h"
#include "core/log/trace_log.h"

namespace Brask::Commands {
namespace {

// The help ends with this text. Its statuses have to agree with ExitStatus, and its examples with
// the options in Describe.
constexpr char kFooter[] = R"(A file whose name ends in .json is JSON, and any other is wire bytes.
Exit status: 0 done, 1 a replay differs, 2 bad usage, a bad file or a battle that cannot be set up.

Examples:
  brask-battle                                      the sample campaign battle
  brask-battle play --seed 7 sample/records/arena.json
  brask-battle play --events events.jsonl --save-replay battle.replay
  brask-battle replay battle.replay
  find replays -type f | brask-battle replay -      names on standard input
  find replays -type f -print0 | xargs -0 -n 25 -P 8 brask-battle replay
  brask-battle simulate --json sample/requests/arena.json)";

// The build puts the sample beside the folder of the programs.
std::filesystem::path SampleFolder() {
  std::error_code ignored;
  // Takes two steps up from the program: /opt/build/bin/brask-battle gives /opt/build/sample. If
  // the link cannot be read, the path is empty and the result is "sample" in the working
  // directory.
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "sample";
}

// Adds a command with the options that all commands share. The commands write to the same fields,
// which is sound because at most one command is accepted. The options keep references into the
// arguments, so these must outlive the app.
CLI::App& AddCommand(CLI::App& app, Arguments& arguments, const std::string& name, const std::string& purpose,
                     const std::string& jsonHelp = "Print the statistics as JSON") {
  CLI::App& command = *app.add_subcommand(name, purpose);
  command.add_option("--data", arguments.data, "Folder with SvrDesc/ and MapGridFile/ (default: the sample)")
      ->type_name("DIR");
  command.add_flag("--json", arguments.json, jsonHelp);
  // The range refuses 0 and negative limits while parsing, so the driver gets at least one frame.
  // The empty description keeps the range out of the help, and the default shown there is the
  // field's present value.
  command.add_option("--max-frames", arguments.maxFrames, "Stop a battle after this many frames, 30 to a second")
      ->check(CLI::Range(1, INT32_MAX).description(""))
      ->type_name("N")
      ->capture_default_str();
  return command;
}

void Describe(CLI::App& app, Arguments& arguments) {
  app.footer(kFooter);
  // No command at all is allowed too, and Run then plays the sample battle.
  app.require_subcommand(0, 1);

  CLI::App& play = AddCommand(app, arguments, "play", "Fight a battle on automatic");
  play.add_option("--seed", arguments.seed, "Replace the record's random seed")->type_name("N");
  play.add_option("--events", arguments.events, "Write every output event as a line of JSON")->type_name("FILE");
  play.add_option("--save-replay", arguments.saveReplay, "Write the record, the inputs and the brief statistics")
      ->type_name("FILE");
  play.add_option("RECORD", arguments.record, "A BattleInfoAll (default: DIR/records/campaign.json)")->type_name("");

  // The names never reach the parser (see SetNamesApart); this declaration serves the help.
  AddCommand(app, arguments, "replay", "Re-run replays and compare their brief statistics",
             "Print each verdict as a line of JSON")
      .add_option("REPLAY", "Each a CSBattleReplay; - reads more names from standard input, one a line")
      ->type_name("")
      ->expected(0, CLI::detail::expected_max_vector_size)
      ->required();

  AddCommand(app, arguments, "simulate", "Fight a battle between heroes described by their levels")
      .add_option("REQUEST", arguments.request, "A CsBattleSimulatorReq")
      ->type_name("")
      ->required();
}

// A lone "-" is no option, since it stands for standard input. "--" does count as one, so
// SetNamesApart has to test for it.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// Moves the names of `replay`'s files to the end of argv, in their order, and gives the arguments that are left for
// the parser. The parser would keep several copies of each name for the whole run.
std::vector<const char*> SetNamesApart(const CLI::App& replay, int argc, char** argv, Arguments& arguments) {
  // Skips options in front of the command, such as --help. If the first other word is not
  // `replay`, the parser gets all arguments unchanged.
  int command = 1;
  while (command < argc && IsOption(argv[command])) ++command;
  if (command == argc || argv[command] != replay.get_name()) return {argv, argv + argc};

  std::vector<const char*> rest(argv, argv + command + 1);
  int names = command + 1;
  bool optionsEnded = false;
  // Packs the names right behind the command. From "replay a --json b", argv keeps a and b side by
  // side as the names, and the parser gets "replay --json". The write position cannot pass the
  // read position, so no unread argument is overwritten.
  for (int i = command + 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (optionsEnded || !IsOption(argument)) {
      argv[names++] = argv[i];
    } else if (argument == "--") {
      // The marker itself is dropped, and whatever follows is a name, even with a leading dash.
      optionsEnded = true;
    } else {
      rest.push_back(argv[i]);
      // An option's value follows it unless it is given as --option=value.
      const CLI::Option* option = replay.get_option_no_throw(std::string(argument));
      // Keeps an option and its value together: in "--max-frames 900 a.replay" the 900 goes to the
      // parser and not among the names. A flag such as --json expects no value, so the next word
      // stays a name. An unknown option gives null and is left for the parser to refuse.
      if (option && option->get_items_expected_min() > 0 && i + 1 < argc) rest.push_back(argv[++i]);
    }
  }
  // A view into argv, which lasts as long as main.
  arguments.replays = {argv + command + 1, argv + names};
  return rest;
}

ExitStatus Run(int argc, char** argv) {
  // Filled in before parsing, so that --data replaces it only when given.
  Arguments arguments{.data = SampleFolder()};
  CLI::App app("Plays, re-runs and simulates Brask's battles.", "brask-battle");
  Describe(app, arguments);
  CLI::App& replay = *app.get_subcommand("replay");
  try {
    const std::vector<const char*> rest = SetNamesApart(replay, argc, argv, arguments);
    // The parser no longer sees the names and would miss them. Without names the demand stays, so
    // a bare `replay` is still a usage error.
    if (!arguments.replays.empty()) replay.get_option("REPLAY")->required(false);
    app.parse(static_cast<int>(rest.size()), rest.data());
  } catch (const CLI::Success& help) {
    // CLI11 reports a request for help as an exception as well; exit prints the text.
    app.exit(help);
    return ExitStatus::Done;
  } catch (const CLI::ParseError& error) {
    Complain(std::string(error.what()) + " (try --help)");
    return ExitStatus::BadInput;
  }

  // Error lines of the log go to standard error, so that they do not mix with results that another
  // program may read.
  TraceLog::SetListener(LogLevel::Error,
                        [](int32_t, const std::string& line) { std::cerr << "error: " + line + '\n'; });
  if (replay.parsed()) return Replay(arguments);
  if (app.got_subcommand("simulate")) return Simulate(arguments);
  // Reached by `play` and by a command line without a command.
  return Play(arguments);
}

}  // namespace
}  // namespace Brask::Commands

int main(int argc, char** argv) {
  using namespace Brask::Commands;
  try {
    const ExitStatus status = Run(argc, argv);
    // Output that could not be written, for instance to a full disk, must not end in status 0. The
    // stream remembers earlier failures, so one test at the end is enough.
    if (std::cout.flush()) return static_cast<int>(status);
    Complain("cannot write to standard output");
  } catch (const std::exception& error) {
    // Errors that Play and Simulate let through arrive here, as do those from loading the tables,
    // and end in status 2.
    Complain(error.what());
  }
  return static_cast<int>(ExitStatus::BadInput);
}
