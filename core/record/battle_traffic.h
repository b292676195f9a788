// What passes between the battle host and the battle logic: queued inputs, output events and file lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record/fields.h"
#include "core/record/named_enum.h"
#include "core/record/payload.h"

namespace Brask {

// What a queued input asks for.
BRASK_ENUM(InputMsgType, UpdateOneFrame = 0, JsonInput = 1, InitTestBattle = 2, StartBattle = 3, BattleInit = 4,
           MapGridFileContent = 5, UpdateAllFrame = 6, ReplayBattleInit = 7, ReplayInput = 8, HangupBattleInit = 9,
           SimulatorBattleReq = 10);

// Where the battle logic runs. The in-editor interpreter of the first mode is not part of this program, so the
// external placement runs in the second, the external script runtime, whichever is asked for.
enum class UseInterpType : int32_t { ILRunTime = 0, UseExMono = 1 };

// The kind of an output event.
BRASK_ENUM(AIViewEventType, JsonIO = 2);

// One input on its way to the logic thread. The external runtime takes only text, so there bytes travel as Base64.
struct InputMsg {
  InputMsg(bool byteArray, InputMsgType type, UseInterpType useType)
      : _type(type), isByteArray(byteArray), UseInterpT(useType) {}

  // Throws DataError if the text should be Base64 and is not.
  Payload data() const;
  // Throws ArgumentError if the message is for the external runtime and the payload's form is not `isByteArray`.
  void SetData(Payload payload);

  InputMsgType _type;
  int32_t IOType = 0;  // The BattleIOType of a JsonInput.
  bool isByteArray;
  UseInterpType UseInterpT;
  std::string _data_UseInterpType01;  // The payload for the external runtime.
  Payload _data_UseInterpType3;       // The payload for the built-in logic.
};

// One output event.
struct AVE_JsonIO {
  AIViewEventType eventType = AIViewEventType::JsonIO;
  int32_t IOType = 0;  // A BattleIOType.
  Payload DataJson{};

  BRASK_FIELDS(eventType, IOType, DataJson)
};

// The output events of one pass.
struct IAIViewEventArray {
  std::vector<AVE_JsonIO> events{};

  BRASK_FIELDS(events)
};

// A serialised event whose payload is known to be text.
struct AVE_JsonIO_String_Mono {
  AIViewEventType eventType = AIViewEventType::JsonIO;
  int32_t IOType = 0;
  std::optional<std::string> DataJson{};

  BRASK_FIELDS(eventType, IOType, DataJson)
};

// A serialised event whose payload is known to be bytes.
struct AVE_JsonIO_Bytes_Mono {
  AIViewEventType eventType = AIViewEventType::JsonIO;
  int32_t IOType = 0;
  std::optional<Bytes> DataJson{};

  BRASK_FIELDS(eventType, IOType, DataJson)
};

// The shape in which a batch from the external runtime is read in JSON mode.
struct IAIViewEventArray_String {
  std::vector<AVE_JsonIO_String_Mono> events{};

  // Nothing for an empty batch.
  std::optional<IAIViewEventArray> ToIAIViewEventArray() const;

  BRASK_FIELDS(events)
};

// The shape in which a batch from the external runtime is read in binary mode.
struct IAIViewEventArray_Bytes {
  std::vector<AVE_JsonIO_Bytes_Mono> events{};

  // Nothing for an empty batch.
  std::optional<IAIViewEventArray> ToIAIViewEventArray() const;

  BRASK_FIELDS(events)
};

// A list of file names.
struct IListString {
  std::vector<std::string> list{};

  BRASK_FIELDS(list)
};

}  // namespace Brask
