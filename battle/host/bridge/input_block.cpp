#include "battle/host/bridge/input_block.h"

#include "battle/host/payload_text.h"
#include "core/base/error.h"

namespace Brask {

void InputBlock::Write(const InputMsg& msg) {
  // An input that was queued before the mode was chosen still holds its payload in the built-in form.
  const bool isText = msg.UseInterpT != UseInterpType::ILRunTime;
  const std::string text = isText ? msg._data_UseInterpType01 : PayloadAsText(msg.data());
  if (text.size() > sizeof(text_)) throw ArgumentError("The input is too large for the external runtime");

  header_ = {msg._type, msg.IOType, static_cast<uint32_t>(text.size()), msg.isByteArray};
  text.copy(text_, text.size());
}

InputMsg InputBlock::Read() const {
  InputMsg msg(header_.isByteArray, header_.type, UseInterpType::UseExMono);
  msg.IOType = header_.ioType;
  msg._data_UseInterpType01.assign(text_, header_.length);
  return msg;
}

}  // namespace Brask
