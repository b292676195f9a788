// The battles whose outputs are pinned by digests: every record of the sample, under many seeds and three players.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/driver/battle_driver.h"

namespace Brask::Corpus {

// Who casts side A's manual spells. `Mixed` changes between the other two every few seconds.
BRASK_ENUM(Player, Automatic = 0, Manual = 1, Mixed = 2);

// One battle of the corpus.
struct Battle {
  std::string recordName;
  int32_t seed = 0;
  Player player = Player::Automatic;

  // Such as "arena/7".
  std::string Name() const;
  BattleInfoAll Record() const;
  // With outputs off.
  PlayOptions Options() const;
};

// Where the build has packed the sample.
std::filesystem::path DataFolder();

std::vector<std::string> RecordNames();
std::vector<Battle> All();
// The battles of a record, or the one battle of that name. Throws ArgumentError when there is none.
std::vector<Battle> Select(const std::string& name);

}  // namespace Brask::Corpus
