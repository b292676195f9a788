// A server's check of the battles that its players report: example-server DATA_FOLDER REPLAY...

#include <iostream>

#include "apps/driver/battle_driver.h"
#include "apps/driver/record_difference.h"
#include "apps/files/files.h"

using namespace Brask;

// Take the record from your own store, and only the inputs and the claimed result from the player.
bool IsHonest(BattleDriver& driver, const CSBattleReplay& claim) {
  const BattleOutcome truth = driver.Rerun(claim);
  const auto difference = FirstDifference(claim.BriefStats, truth.replay.BriefStats);
  std::cout << (difference ? "refused: " + difference->ToString() : "accepted") << '\n';
  return !difference;
}

int main(int argc, char** argv) try {
  if (argc < 3) throw std::invalid_argument("usage: example-server DATA_FOLDER REPLAY...");
  BattleDriver driver(argv[1]);  // Loads the tables and grids. One in a process.

  int refused = 0;
  for (int i = 2; i < argc; ++i) {
    if (!IsHonest(driver, Files::ReadRecord<CSBattleReplay>(argv[i]))) ++refused;
  }
  return refused == 0 ? 0 : 1;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 2;
}
