// A battle's outcome for a person to read.
#pragma once

#include <string>

namespace Brask {

struct BattleOutcome;

// The result, the length and a table for each side, without a final line break. Names come from the loaded tables.
std::string Summary(const BattleOutcome& outcome);

}  // namespace Brask
