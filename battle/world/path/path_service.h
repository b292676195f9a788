// The queue in front of the path engine.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/world/container/binary_heap.h"
#include "battle/world/path/path_request.h"
#include "battle/world/path/pathing_engine.h"

namespace Brask {

// Serves requests by priority, and equal priorities in the order they came.
class PathService {
 public:
  static constexpr int32_t StartQueueSize = 10;
  // The search steps that each request gets in one frame; any number of shorter requests finish in the same frame.
  static constexpr int32_t maxStepsPerFrame = 500;

  explicit PathService(std::unique_ptr<IPathingEngine> engine);

  void QueueRequest(Shared<PathRequestBase> request, int32_t priority = 0);
  // Once a frame: works until the queue is empty or a request has used up its steps.
  void ProcessRequests();
  // Drops the queued requests without completing them.
  void Dispose() { _queue.Clear(); }

 private:
  Shared<PathRequestBase> GetNext();

  PriorityQueueFifo<Shared<PathRequestBase>> _queue{StartQueueSize, QueueType::Max};
  std::unique_ptr<IPathingEngine> _engine;
  Shared<PathRequestBase> _runningRequest;
};

}  // namespace Brask
