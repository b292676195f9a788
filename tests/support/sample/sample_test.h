// Whole battles of the sample game.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

#include "apps/driver/battle_driver.h"
#include "tests/support/log_capture.h"

namespace Brask {

// Where the build has packed the sample.
std::filesystem::path SampleFolder();

// "campaign" gives the record of records/campaign.json.
BattleInfoAll SampleRecord(const std::string& name);
std::vector<std::string> SampleRecordNames();

// A clean process with the sample loaded. Any error line that the test has not taken fails it.
class SampleTest : public testing::Test {
 protected:
  SampleTest();
  ~SampleTest() override;

  // Plays with outputs on and keeps them in `events`, apart from the positions.
  BattleOutcome Watch(const BattleInfoAll& record, PlayOptions options = {});

  template <class Record>
  std::vector<Record> Outputs(BattleIOType code) const {
    std::vector<Record> records;
    for (const AVE_JsonIO& event : events) {
      if (BattleIOType{event.IOType} == code) records.push_back(SerializeObj::DeSerialize<Record>(event.DataJson));
    }
    return records;
  }

  std::optional<LogCapture> log;
  std::optional<BattleDriver> driver;
  std::vector<AVE_JsonIO> events;
};

}  // namespace Brask
