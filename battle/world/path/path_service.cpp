#include "battle/world/path/path_service.h"

#include <utility>

#include "battle/world/container/ensure.h"

namespace Brask {

PathService::PathService(std::unique_ptr<IPathingEngine> engine) : _engine(std::move(engine)) {
  Ensure::ArgumentNotNull(_engine, "engine");
}

void PathService::QueueRequest(Shared<PathRequestBase> request, int32_t priority) {
  Ensure::ArgumentNotNull(request, "request");
  _queue.Enqueue(std::move(request), priority);
}

Shared<PathRequestBase> PathService::GetNext() {
  while (_queue.hasNext()) {
    Shared<PathRequestBase> request = _queue.Dequeue();
    if (!request->hasDecayed()) return request;
    request->Complete(MakeShared<PathResult>(PathingStatus::Decayed, nullptr, 0, request));
  }
  return nullptr;
}

void PathService::ProcessRequests() {
  // Held in a local, so that a request whose delivery raises an error is not tried again in every later frame.
  Shared<PathRequestBase> request = _runningRequest ? std::exchange(_runningRequest, nullptr) : GetNext();
  for (; request; request = GetNext()) {
    _engine->ProcessRequest(request, maxStepsPerFrame);
    if (_engine->IsRunning()) {
      _runningRequest = std::move(request);
      return;
    }
  }
}

}  // namespace Brask
