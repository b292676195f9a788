// The settings that steer the search for a path and the walk along it.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask {

// When a unit that follows a path asks for a new one. `Dynamic`: when the grid around it has changed.
enum class ReplanMode { AtInterval, Dynamic, NoReplan };

// How a path is searched for.
struct PathFinderOptions {
  int32_t pathingPriority = 0;  // Higher is served first.
  int32_t maxEscapeCellDistanceIfOriginBlocked = 10;
  bool escapeCellSearchOneRound = false;
  bool usePathSmoothing = true;
  bool optimizeUnobstructedPaths = true;  // Try a straight line before searching.
  bool allowCornerCutting = false;
  bool preventDiagonalMoves = false;
  bool navigateToNearestIfBlocked = false;
};

// How a path is followed.
struct PathNavigationOptions {
  Fixed64 nextNodeDistance = Fixed64::One;  // A node this near counts as reached.
  Fixed64 requestNextWaypointDistance = Fixed64(2);
  bool announceAllNodes = false;
  ReplanMode replanMode = ReplanMode::Dynamic;
  Fixed64 replanInterval = Fixed64::Half;  // Seconds.
};

// Both sets as every unit has them.
struct PathOptionsComponent : PathFinderOptions, PathNavigationOptions {
  PathOptionsComponent() { escapeCellSearchOneRound = true; }
};

}  // namespace Brask
