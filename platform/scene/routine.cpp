/*
 * Steps coroutines and delayed calls once a frame, in the Completions phase. StartRoutine runs the
 * first step at once and leaves the rest to the Scheduler, which holds the routines while handles
 * refer to them only weakly. A routine is over when it is stopped, when its owner is gone or when
 * the owner's epoch has moved on; it is then dropped at the end of the routine pass.
 */
#include "platform/scene/routine.h"

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::Engine {

struct Detail::RunningRoutine {
  Routine routine;
  Handle<Component> owner;
  int64_t ownerEpoch;
  int64_t lastFrame = 0;
  bool stopped = false;

  // A routine started at epoch 3 is over once StopAllRoutines raises the owner's epoch to 4; those
  // started later carry 4 and go on.
  bool IsOver() const { return stopped || !owner || owner->routineEpoch_ != ownerEpoch; }

  void Advance() {
    lastFrame = Time().frameCount();
    bool goesOn = false;
    Guarded([&] { goesOn = routine.Advance(); });
    // An exception leaves goesOn false, so a routine that fails is not stepped again.
    if (!goesOn) stopped = true;
  }
};

namespace {

struct DelayedCall {
  Handle<Component> owner;
  double gameTime;
  std::function<void()> call;
};

// A stopped routine is only marked, and dropped here, because a routine may stop itself.
struct Scheduler : Service {
  std::vector<std::shared_ptr<Detail::RunningRoutine>> routines;
  std::vector<DelayedCall> delayedCalls;

  void Run(Phase phase) override {
    if (phase != Phase::Completions) return;
    // Iterates over a copy, because a step may start routines and so grow the list. The frame
    // check keeps a routine started earlier in this frame from taking a second step in it.
    for (const auto& routine : std::vector(routines)) {
      if (!routine->IsOver() && routine->lastFrame != Time().frameCount()) routine->Advance();
    }
    std::erase_if(routines, [](const auto& routine) { return routine->IsOver(); });

    // The list is emptied first, so a call that schedules another adds to the new list; even with
    // a delay of 0 that one waits for the next frame.
    for (DelayedCall& entry : std::exchange(delayedCalls, {})) {
      if (!entry.owner) continue;
      if (entry.gameTime <= Time().preciseTime()) {
        Guarded(entry.call);
      } else {
        delayedCalls.push_back(std::move(entry));
      }
    }
  }
};

}  // namespace

Wait Seconds(float seconds) {
  const double end = Time().preciseTime() + seconds;
  return Until([end] { return Time().preciseTime() >= end; });
}

Routine::~Routine() {
  if (frame_) frame_.destroy();
}

bool Routine::Advance() {
  if (!frame_ || frame_.done()) return false;
  promise_type& promise = frame_.promise();
  // An unmet condition keeps the routine suspended; an empty one, as after NextFrame or co_yield,
  // lets it go on.
  if (promise.wait.until && !promise.wait.until()) return true;
  promise.wait = {};
  // An awaited routine is stepped before its outer one, which resumes only when the inner has
  // ended. If the outer then awaits another routine, the loop starts that one in the same frame.
  // An error of the inner routine leaves through here without resuming the outer.
  do {
    if (promise.inner && promise.inner->Advance()) return true;
    promise.inner.reset();
    frame_.resume();
    if (promise.error) std::rethrow_exception(promise.error);
  } while (promise.inner);
  return !frame_.done();
}

Handle<Object> Routine::current() const { return frame_ ? frame_.promise().current : nullptr; }

bool RoutineHandle::running() const {
  const auto routine = routine_.lock();
  return routine && !routine->IsOver();
}

void RoutineHandle::Stop() const {
  if (const auto routine = routine_.lock()) routine->stopped = true;
}

Wait RoutineHandle::Ended() const {
  return Until([*this] { return !running(); });
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed() || !object().activeInHierarchy()) {
    LogError("A routine cannot start on the inactive object " + name());
    return {};
  }
  const auto running =
      std::make_shared<Detail::RunningRoutine>(Detail::RunningRoutine{std::move(routine), *this, routineEpoch_});
  // Listed before its first step, so routines started within that step come after it.
  State<Scheduler>().routines.push_back(running);
  running->Advance();
  return RoutineHandle(running);
}

void Component::CallLater(float seconds, std::function<void()> call) {
  State<Scheduler>().delayedCalls.push_back({*this, Time().preciseTime() + seconds, std::move(call)});
}

}  // namespace Brask::Engine
