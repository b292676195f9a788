/*
 * Lists the battles of the corpus: each record in the data folder, paired with sixteen seeds and a
 * way of playing. All builds the full list and Select narrows it by name. A Battle holds only its
 * record name, seed and player; Record and Options derive the rest on demand.
 */
#include "tests/proof/digests/corpus/corpus.h"

#include <set>

#include "apps/driver/manual_player.h"
#include "apps/files/files.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask::Corpus {
namespace {

constexpr int32_t kSeedsPerRecord = 16;
constexpr int32_t kMaxFrames = 1800;  // A minute; only the endless modes get that far.
constexpr int32_t kMixedTurnFrames = 120;

// Small seeds first, then ones with high bits and with a sign.
int32_t SeedOf(int32_t number) {
  constexpr uint32_t kScatter = 0x9E3779B9;
  // Unsigned multiplication wraps, where a signed overflow would be undefined. Number 9 becomes
  // -1879881855 and number 10 becomes 774553914.
  return number <= kSeedsPerRecord / 2 ? number : static_cast<int32_t>(static_cast<uint32_t>(number) * kScatter);
}

Player PlayerOf(int32_t number) {
  // Sixteen numbers give eight automatic battles, four manual and four mixed.
  constexpr Player kTurns[] = {Player::Mixed, Player::Automatic, Player::Manual, Player::Automatic};
  return kTurns[number % std::ssize(kTurns)];
}

void PlayMixed(BattleDriver& driver, int32_t frame) {
  const bool automatic = frame / kMixedTurnFrames % 2 == 0;
  // The switch is sent only when a turn begins: on at frame 0, off at 120, on again at 240.
  if (frame % kMixedTurnFrames == 0) driver.Send(BattleIOType::SetAutoFight, SetAutoFightInput{.bAuto = automatic});
  if (!automatic) CastReadySpell(driver);
}

}  // namespace

std::string Battle::Name() const { return Format("{0}/{1}", recordName, seed); }

BattleInfoAll Battle::Record() const {
  auto record = Files::ReadRecord<BattleInfoAll>(DataFolder() / "records" / (recordName + ".json"));
  record.RandomSeed = seed;
  return record;
}

PlayOptions Battle::Options() const {
  PlayOptions options{.automatic = player == Player::Automatic, .maxFrames = kMaxFrames};
  if (player == Player::Manual) options.player = CastReadySpell;
  // The function counts its own calls, and each call of Options starts a new count.
  if (player == Player::Mixed)
    options.player = [frame = 0](BattleDriver& driver) mutable { PlayMixed(driver, frame++); };
  return options;
}

std::filesystem::path DataFolder() { return BRASK_SAMPLE_FOLDER; }

std::vector<std::string> RecordNames() {
  // Directory order is unspecified; the set sorts the names, so the list of battles keeps its
  // order between runs.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "records")) {
    names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

std::vector<Battle> All() {
  std::vector<Battle> battles;
  for (const std::string& name : RecordNames()) {
    for (int32_t number = 1; number <= kSeedsPerRecord; ++number) {
      battles.push_back({name, SeedOf(number), PlayerOf(number)});
    }
  }
  return battles;
}

std::vector<Battle> Select(const std::string& name) {
  std::vector<Battle> battles = All();
  // A record name keeps all its battles, while "record/seed" keeps the one battle with that seed.
  std::erase_if(battles, [&](const Battle& battle) { return battle.recordName != name && battle.Name() != name; });
  if (battles.empty()) throw ArgumentError(Format("the corpus has no record or battle {0}", name));
  return battles;
}

}  // namespace Brask::Corpus
