// All that a battle puts out, as a digest and as lines of text.
#pragma once

#include <string>
#include <vector>

#include "tests/proof/digests/corpus/corpus.h"

namespace Brask::Corpus {

// Both play the battle, and cover each output event with its frame and then the closing statistics, which a stopped
// battle does not send. CPU time counts as 0.

// Sixteen hexadecimal digits over the wire bytes.
std::string Digest(BattleDriver& driver, const Battle& battle);
// A line for each: the frame, the code's name and the record as JSON.
std::vector<std::string> Transcript(BattleDriver& driver, const Battle& battle);

}  // namespace Brask::Corpus
