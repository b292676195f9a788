// Second chances for path requests that failed.
#pragma once

#include <cstdint>

#include "battle/world/path/path_request.h"

namespace Brask {

class SteerForPathComponent;

// Sees each path result before the path steering does, in ascending `processingOrder`.
class IProcessPathResults {
 public:
  virtual ~IProcessPathResults() = default;

  // True when the result has been dealt with.
  virtual bool HandleResult(const PathResult& result, SteerForPathComponent& steerer) = 0;

  int32_t processingOrder = 0;
};

// Sends the unit to the nearest free cell when its destination is blocked.
class SteerForPathReplanWhenBlocked final : public IProcessPathResults {
 public:
  bool HandleResult(const PathResult& result, SteerForPathComponent& steerer) override;

  int32_t maxCellDistanceForNewDestination = 3;
};

// Asks again a little later when there is no route.
class SteerForPathReplanWhenNoRoute final : public IProcessPathResults {
 public:
  bool HandleResult(const PathResult& result, SteerForPathComponent& steerer) override;

  Fixed64 retryDelay = Fixed64::FromFloat(0.1f);
  int32_t maxRetries = 3;

 private:
  int32_t _retries = 0;
};

}  // namespace Brask
