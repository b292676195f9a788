/*
 * Keeps an input's payload in one of two members chosen by UseInterpT, and reads typed event
 * batches into the general event form. SetData and data() test the same two flags, so changing
 * UseInterpT or isByteArray between the calls makes data() look in the wrong member or decode
 * wrongly.
 */
#include "core/record/battle_traffic.h"

#include <utility>

#include "core/base/base64.h"
#include "core/base/error.h"

namespace Brask {
namespace {

// An absent payload counts as an empty one.
template <class Form>
Form TakeAs(Payload payload) {
  if (std::holds_alternative<std::monostate>(payload)) return {};
  Form* const form = std::get_if<Form>(&payload);
  if (!form) throw ArgumentError("InputMsg payload is not of the form that isByteArray names");
  return std::move(*form);
}

template <class Event>
std::optional<IAIViewEventArray> ToBatch(const std::vector<Event>& events) {
  if (events.empty()) return std::nullopt;
  IAIViewEventArray batch;
  batch.events.reserve(events.size());
  for (const Event& event : events) {
    // An absent DataJson becomes an empty Payload variant, while an empty text or byte list stays
    // one, so the two remain distinct.
    batch.events.push_back({event.eventType, event.IOType, event.DataJson ? Payload(*event.DataJson) : Payload()});
  }
  return batch;
}

}  // namespace

Payload InputMsg::data() const {
  if (UseInterpT == UseInterpType::ILRunTime) return _data_UseInterpType3;
  if (isByteArray) return FromBase64(_data_UseInterpType01);
  return _data_UseInterpType01;
}

void InputMsg::SetData(Payload payload) {
  if (UseInterpT == UseInterpType::ILRunTime) {
    _data_UseInterpType3 = std::move(payload);
  } else if (isByteArray) {
    // For example, the bytes 1, 2, 3 are kept as "AQID", which data() decodes again.
    _data_UseInterpType01 = ToBase64(TakeAs<Bytes>(std::move(payload)));
  } else {
    _data_UseInterpType01 = TakeAs<std::string>(std::move(payload));
  }
}

std::optional<IAIViewEventArray> IAIViewEventArray_String::ToIAIViewEventArray() const { return ToBatch(events); }

std::optional<IAIViewEventArray> IAIViewEventArray_Bytes::ToIAIViewEventArray() const { return ToBatch(events); }

}  // namespace Brask
