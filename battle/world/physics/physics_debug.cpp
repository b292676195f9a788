/*
 * Sends diagnostic lines to one logger shared by the whole process, a console logger until
 * SetLogger installs another. The three log functions differ only in the member pointer that they
 * hand to Log, which holds the shared mutex while the logger writes. Swapping the logger takes the
 * same mutex, so a swap from another thread waits for the line in progress.
 */
#include "battle/world/physics/physics_debug.h"

#include <unistd.h>

#include <iostream>
#include <mutex>
#include <utility>

namespace Brask {
namespace {

constexpr std::string_view kGray = "\x1b[37m";
constexpr std::string_view kYellow = "\x1b[93m";
constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kDefaultColour = "\x1b[39m";

void WriteLine(std::string_view colour, std::string_view prefix, std::string_view message) {
  const bool coloured = isatty(STDOUT_FILENO) != 0;
  if (coloured) std::cout << colour;
  std::cout << prefix << message;
  if (coloured) std::cout << kDefaultColour;
  std::cout << std::endl;
}

struct DebugOutput {
  // Recursive, so that a logger may log or swap the logger from inside its own write without a
  // deadlock.
  std::recursive_mutex mutex;
  Shared<IPhysicsDebugLogger> logger = MakeShared<PhysicsConsoleLogger>();
};

// Built on first use, so that static initialisers elsewhere can already log.
DebugOutput& Output() {
  static DebugOutput output;
  return output;
}

void Log(void (IPhysicsDebugLogger::*write)(std::string_view), std::string_view message) {
  const std::scoped_lock lock(Output().mutex);
  // The copy keeps the logger alive to the end of the call, even if the call replaces it.
  if (const auto logger = Output().logger) (*logger.*write)(message);
}

}  // namespace

void PhysicsConsoleLogger::LogMessage(std::string_view message) { WriteLine(kGray, "INFO: ", message); }
void PhysicsConsoleLogger::LogWarning(std::string_view message) { WriteLine(kYellow, "WARNING: ", message); }
void PhysicsConsoleLogger::LogError(std::string_view message) { WriteLine(kRed, "ERROR: ", message); }

namespace PhysicsDebug {

void SetLogger(Shared<IPhysicsDebugLogger> logger) {
  const std::scoped_lock lock(Output().mutex);
  Output().logger = std::move(logger);
}

void ResetLogger() { SetLogger(MakeShared<PhysicsConsoleLogger>()); }

void LogMessage(std::string_view message) { Log(&IPhysicsDebugLogger::LogMessage, message); }
void LogWarning(std::string_view message) { Log(&IPhysicsDebugLogger::LogWarning, message); }
void LogError(std::string_view message) { Log(&IPhysicsDebugLogger::LogError, message); }

}  // namespace PhysicsDebug
}  // namespace Brask
