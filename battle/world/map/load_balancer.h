// Timed and deferred work on a map world's game time.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/base/checked.h"
#include "core/math/fixed64.h"

namespace Brask {

class GameApp;

// A piece of work for the load balancer.
class IExecuteUpdate {
 public:
  virtual ~IExecuteUpdate() = default;

  // Asked after each run.
  virtual bool repeat() const = 0;
  virtual void ExecuteUpdate(Fixed64 deltaTime, Fixed64 nextInterval) = 0;
};

// Runs an action once, with the time that it has waited.
class OneTimeExecute final : public IExecuteUpdate {
 public:
  explicit OneTimeExecute(std::function<void(Fixed64)> action) : _action(std::move(action)) {}

  bool repeat() const override { return false; }
  void ExecuteUpdate(Fixed64 deltaTime, Fixed64 nextInterval) override { _action(deltaTime); }

 private:
  std::function<void(Fixed64)> _action;
};

// Runs an action once.
class OneTimeExecuteVoid final : public IExecuteUpdate {
 public:
  explicit OneTimeExecuteVoid(std::function<void()> action) : _action(std::move(action)) {}

  bool repeat() const override { return false; }
  void ExecuteUpdate(Fixed64 deltaTime, Fixed64 nextInterval) override { _action(); }

 private:
  std::function<void()> _action;
};

// Work added at time t first runs in the first frame whose time exceeds t + delay + interval. Times are in seconds.
class LoadBalanceMgr {
 public:
  struct ExecuteItem {
    Shared<IExecuteUpdate> _update;
    Fixed64 _lastExecTime;
    Fixed64 _interValTime;
  };

  explicit LoadBalanceMgr(const GameApp& game) : _game(game) {}

  Shared<ExecuteItem> Add(Shared<IExecuteUpdate> update, Fixed64 interval, Fixed64 delayTime);
  void Remove(const IExecuteUpdate& update);
  // Runs the action a tenth of a second after the delay.
  void ExecuteOnce(std::function<void()> action, Fixed64 delay);

  // Runs what is due, newest first. Work that is added meanwhile waits for the next pass.
  void UpdateAll();

 private:
  const GameApp& _game;
  std::vector<Shared<ExecuteItem>> _updateList;
  int32_t cursor_ = -1;  // The item that UpdateAll is at; removals keep it in step.
};

}  // namespace Brask
