#include "client/framework/script/coroutine_runner.h"

namespace Brask {
namespace {

Engine::Routine CallAfter(Engine::Wait wait, std::function<void()> callback) {
  co_await std::move(wait);
  if (callback) callback();
}

// The caller keeps its share in the routine, to read what that yielded.
Engine::Routine Drive(Shared<Engine::Routine> routine) {
  while (routine->Advance()) co_await Engine::NextFrame();
}

}  // namespace

void CoroutineRunner::YieldAndCallback(Engine::Wait to_yield, std::function<void()> callback) {
  StartRoutine(CallAfter(std::move(to_yield), std::move(callback)));
}

void CoroutineRunner::YieldAndCallback(Shared<Engine::Routine> to_yield, std::function<void()> callback) {
  YieldAndCallback(StartRoutine(Drive(std::move(to_yield))).Ended(), std::move(callback));
}

}  // namespace Brask
