// The block of memory in which an input crosses into the external runtime.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/record/battle_traffic.h"

namespace Brask {

// One input in flat form. It is 10 MiB large, so it belongs in static storage, where untouched pages cost nothing.
class InputBlock {
 public:
  static constexpr size_t Size = 10485760;

  // Throws ArgumentError when the payload does not fit.
  void Write(const InputMsg& msg);
  InputMsg Read() const;

 private:
  struct Header {
    InputMsgType type;
    int32_t ioType;
    uint32_t length;
    bool isByteArray;
  };

  Header header_;
  char text_[Size - sizeof(Header)];  // Bytes are held as Base64.
};

}  // namespace Brask
