// The records that come from outside the battle, as wire bytes and as JSON, read and written back.
#include <cstdint>
#include <string_view>

#include "battle/host/record/battle_info.h"
#include "battle/host/record/replay_records.h"
#include "battle/host/record/simulator_records.h"
#include "core/base/error.h"
#include "core/record/json_format.h"
#include "core/record/wire_format.h"
#include "fuzz/fuzz_input.h"

using namespace Brask;

namespace {

template <RecordStruct T>
void ReadAndWrite(bool json, std::span<const uint8_t> content) {
  T record{};
  try {
    if (json) {
      JsonSerialize::DeserializeValue(TypeOf<T>(), Fuzz::FuzzInput::Text(content), &record);
    } else {
      BinSerialize::DeserializeClass(TypeOf<T>(), content, &record);
    }
  } catch (const Error&) {
    return;
  }
  // What was read is written again in both forms, and the bytes read back.
  const Bytes bytes = BinSerialize::Serialize(record);
  JsonSerialize::SerializeValue(TypeOf<T>(), &record);
  BinSerialize::Deserialize<T>(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const bool json = choice & 1;
  const auto content = input.Rest();
  switch ((choice >> 1) % 3) {
    case 0: ReadAndWrite<BattleInfoAll>(json, content); break;
    case 1: ReadAndWrite<CSBattleReplay>(json, content); break;
    default: ReadAndWrite<CsBattleSimulatorReq>(json, content); break;
  }
  return 0;
}
