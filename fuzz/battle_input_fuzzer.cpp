// Player and script inputs, console commands among them, fed to a running sample battle at chosen frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/driver/battle_driver.h"
#include "apps/files/files.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/battle_info.h"
#include "battle/io/console/gm_switches.h"
#include "core/base/error.h"
#include "fuzz/fuzz_input.h"

using namespace Brask;

namespace {

// Every code that the battle takes as an input, and one that it does not know.
constexpr BattleIOType kInputs[] = {
    BattleIOType::SetAutoFight,
    BattleIOType::HeroCastSpell,
    BattleIOType::GetPlayerBattleHeros,
    BattleIOType::HeroCastSpellSelectTest,
    BattleIOType::ResumePauseBattle,
    BattleIOType::CalcHeroProp,
    BattleIOType::GM,
    BattleIOType::PauseBattle,
    BattleIOType::TDHeroOutInput,
    BattleIOType::GetHeroPropInput,
    BattleIOType::CalcTeamPowerInput,
    BattleIOType::CalcEquipPowerInput,
    BattleIOType::SkipBattle,
    BattleIOType::GMGetHeroDebugInfo,
    BattleIOType::CancelCastSpell,
    BattleIOType::EndingMovieFinish,
    BattleIOType::CalcHeroPropOneSysInput,
    BattleIOType::CalcTeamUpPropInput,
    BattleIOType::CalcUidHeroPropInput,
    BattleIOType::BattleGetStatisticsInput,
    BattleIOType::SimulatorSkipBattle,
    BattleIOType::GetBattleFullOpInput,
    BattleIOType::HeroMoveInput,
};
constexpr int32_t kFrames = 240;

struct TimedInput {
  int32_t frame = 0;
  BattleIOType type = BattleIOType::None;
  Payload payload;
};

std::vector<TimedInput> ReadInputs(Fuzz::FuzzInput& input) {
  std::vector<TimedInput> inputs;
  int32_t frame = 0;
  while (!input.empty()) {
    frame += input.Byte() % 16;
    const uint8_t code = input.Byte();
    const auto content = input.Take(input.Short() % 2048);
    TimedInput& timed = inputs.emplace_back();
    timed.frame = frame;
    timed.type = kInputs[(code >> 1) % std::size(kInputs)];
    if (code & 1) {
      timed.payload = std::string(Fuzz::FuzzInput::Text(content));
    } else {
      timed.payload = Bytes(content.begin(), content.end());
    }
  }
  return inputs;
}

std::unique_ptr<BattleDriver> driver;
BattleInfoAll record;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  driver = std::make_unique<BattleDriver>(BRASK_SAMPLE_FOLDER);
  record = Files::ReadRecord<BattleInfoAll>(BRASK_SAMPLE_FOLDER "/records/campaign.json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::FuzzInput input(data, size);
  const std::vector<TimedInput> inputs = ReadInputs(input);
  size_t next = 0;
  PlayOptions options{.automatic = false, .maxFrames = kFrames};
  options.player = [&](BattleDriver& battleDriver) {
    const int32_t frame = BattleObjExt::GetLogicFrame(battleDriver.battle());
    for (; next < inputs.size() && inputs[next].frame <= frame; ++next) {
      try {
        battleDriver.Dispatch(inputs[next].type, inputs[next].payload);
      } catch (const Error&) {
        // A payload that does not decode is refused, as the host's pass refuses it.
      }
    }
  };
  try {
    driver->Play(record, options);
  } catch (const Error&) {
    // A rule that meets bad data fails the battle at the host's boundary, and the process lives.
  }
  // Console commands set switches for the whole process; each run starts from none.
  ILGmCmdSvc::Reset();
  return 0;
}
