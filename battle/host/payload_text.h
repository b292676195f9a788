// A serialised record as text, for log lines and for the external runtime.
#pragma once

#include <string>

#include "core/base/base64.h"
#include "core/record/payload.h"

namespace Brask {

// JSON as it is, wire bytes as Base64, and nothing as the empty text.
inline std::string PayloadAsText(Payload payload) {
  if (const auto* bytes = std::get_if<Bytes>(&payload)) return ToBase64(*bytes);
  if (auto* text = std::get_if<std::string>(&payload)) return std::move(*text);
  return {};
}

}  // namespace Brask
