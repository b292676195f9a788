// brask-battle: plays, re-runs and simulates battles. docs/battle-program.md describes it.

#include <CLI/CLI.hpp>
#include <iostream>

#include "apps/battle/commands.h"
#include "core/log/trace_log.h"

namespace Brask::Commands {
namespace {

constexpr char kFooter[] = R"(A file whose name ends in .json is JSON, and any other is wire bytes.
Exit status: 0 done, 1 a replay differs, 2 bad usage, a bad file or a battle that cannot be set up.

Examples:
  brask-battle                                      the sample campaign battle
  brask-battle play --seed 7 sample/records/arena.json
  brask-battle play --events events.jsonl --save-replay battle.replay
  brask-battle replay battle.replay
  find replays -type f -print0 | xargs -0 -n 100 -P 8 brask-battle replay
  brask-battle simulate --json sample/requests/arena.json)";

// The build puts the sample beside the folder of the programs.
std::filesystem::path SampleFolder() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "sample";
}

CLI::App& AddCommand(CLI::App& app, Arguments& arguments, const std::string& name, const std::string& purpose,
                     const std::string& jsonHelp = "Print the statistics as JSON") {
  CLI::App& command = *app.add_subcommand(name, purpose);
  command.add_option("--data", arguments.data, "Folder with SvrDesc/ and MapGridFile/ (default: the sample)")
      ->type_name("DIR");
  command.add_flag("--json", arguments.json, jsonHelp);
  command.add_option("--max-frames", arguments.maxFrames, "Stop a battle after this many frames, 30 to a second")
      ->check(CLI::Range(1, INT32_MAX).description(""))
      ->type_name("N")
      ->capture_default_str();
  return command;
}

void Describe(CLI::App& app, Arguments& arguments) {
  app.footer(kFooter);
  app.require_subcommand(0, 1);

  CLI::App& play = AddCommand(app, arguments, "play", "Fight a battle on automatic");
  play.add_option("--seed", arguments.seed, "Replace the record's random seed")->type_name("N");
  play.add_option("--events", arguments.events, "Write every output event as a line of JSON")->type_name("FILE");
  play.add_option("--save-replay", arguments.saveReplay, "Write the record, the inputs and the brief statistics")
      ->type_name("FILE");
  play.add_option("RECORD", arguments.record, "A BattleInfoAll (default: DIR/records/campaign.json)")->type_name("");

  AddCommand(app, arguments, "replay", "Re-run replays and compare their brief statistics",
             "Print each verdict as a line of JSON")
      .add_option("REPLAY", arguments.replays, "Each a CSBattleReplay")
      ->type_name("")
      ->required();

  AddCommand(app, arguments, "simulate", "Fight a battle between heroes described by their levels")
      .add_option("REQUEST", arguments.request, "A CsBattleSimulatorReq")
      ->type_name("")
      ->required();
}

ExitStatus Run(int argc, char** argv) {
  Arguments arguments{.data = SampleFolder()};
  CLI::App app("Plays, re-runs and simulates Brask's battles.", "brask-battle");
  Describe(app, arguments);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    app.exit(help);
    return ExitStatus::Done;
  } catch (const CLI::ParseError& error) {
    Complain(std::string(error.what()) + " (try --help)");
    return ExitStatus::BadInput;
  }

  TraceLog::SetListener(LogLevel::Error,
                        [](int32_t, const std::string& line) { std::cerr << "error: " + line + '\n'; });
  if (app.got_subcommand("replay")) return Replay(arguments);
  if (app.got_subcommand("simulate")) return Simulate(arguments);
  return Play(arguments);
}

}  // namespace
}  // namespace Brask::Commands

int main(int argc, char** argv) {
  using namespace Brask::Commands;
  try {
    const ExitStatus status = Run(argc, argv);
    if (std::cout.flush()) return static_cast<int>(status);
    Complain("cannot write to standard output");
  } catch (const std::exception& error) {
    Complain(error.what());
  }
  return static_cast<int>(ExitStatus::BadInput);
}
