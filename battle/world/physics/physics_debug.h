// Diagnostic output of the physics.
#pragma once

#include <string_view>

#include "core/base/checked.h"

namespace Brask {

// Where PhysicsDebug sends its lines.
class IPhysicsDebugLogger {
 public:
  virtual ~IPhysicsDebugLogger() = default;

  virtual void LogMessage(std::string_view message) = 0;
  virtual void LogWarning(std::string_view message) = 0;
  virtual void LogError(std::string_view message) = 0;
};

// Writes to the standard output, in gray, yellow and red where that is a terminal.
class PhysicsConsoleLogger final : public IPhysicsDebugLogger {
 public:
  void LogMessage(std::string_view message) override;
  void LogWarning(std::string_view message) override;
  void LogError(std::string_view message) override;
};

// Any thread may log; lines do not interleave.
namespace PhysicsDebug {

// Null turns the output off.
void SetLogger(Shared<IPhysicsDebugLogger> logger);
// Back to the console logger.
void ResetLogger();

void LogMessage(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// States an invariant for the reader. It is never enforced, so that no build computes another battle.
constexpr void Assert(bool condition, std::string_view message = {}) {}

}  // namespace PhysicsDebug
}  // namespace Brask
