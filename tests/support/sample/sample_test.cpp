/*
 * Finds the sample's records and gives each test a fresh battle process with a log capture and a
 * driver. Watch plays a record through that driver and gathers its events.
 */
#include "tests/support/sample/sample_test.h"

#include <set>

#include "apps/files/files.h"
#include "tests/support/battle/battle_rows.h"

namespace Brask {

std::filesystem::path SampleFolder() { return BRASK_SAMPLE_FOLDER; }

BattleInfoAll SampleRecord(const std::string& name) {
  return Files::ReadRecord<BattleInfoAll>(SampleFolder() / "records" / (name + ".json"));
}

std::vector<std::string> SampleRecordNames() {
  // Directory order is unspecified; the set makes the names sorted.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SampleFolder() / "records")) {
    names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

SampleTest::SampleTest() {
  ResetBattleProcess();
  log.emplace(LogLevel::Error);
  driver.emplace(SampleFolder());
}

SampleTest::~SampleTest() {
  // Has to come before log.reset(), and sees only errors logged before the driver is torn down.
  EXPECT_THAT(log->Errors(), testing::IsEmpty()) << "Unexpected error lines";
  driver.reset();
  log.reset();
  ResetBattleProcess();
}

BattleOutcome SampleTest::Watch(const BattleInfoAll& record, PlayOptions options) {
  events.clear();
  // Replaces any onEvent the caller has set, in this call's own copy of the options.
  options.onEvent = [this](const AVE_JsonIO& event) {
    if (BattleIOType{event.IOType} != BattleIOType::ActorPosSync) events.push_back(event);
  };
  return driver->Play(record, options);
}

}  // namespace Brask
