// The commands of brask-battle. Each gives its exit status, or throws an error that names the file at fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "apps/driver/battle_driver.h"

namespace Brask::Commands {

// In rising order of gravity.
enum class ExitStatus { Done = 0, ReplayDiffers = 1, BadInput = 2 };

// What the command line says. An empty path was not given.
struct Arguments {
  std::filesystem::path data;
  bool json = false;
  int32_t maxFrames = kDefaultMaxFrames;

  std::filesystem::path record;
  std::optional<int32_t> seed;
  std::filesystem::path events;
  std::filesystem::path saveReplay;

  // Points into the process's arguments, so that ten thousand names cost no more than the command line.
  // A name "-" stands for the names on standard input, one a line.
  std::span<char* const> replays;
  std::filesystem::path request;
};

ExitStatus Play(const Arguments& arguments);
ExitStatus Replay(const Arguments& arguments);
ExitStatus Simulate(const Arguments& arguments);

// One line on standard error.
void Complain(std::string_view message);

}  // namespace Brask::Commands
