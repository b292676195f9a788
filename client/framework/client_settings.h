// What differs from one publisher's build to the next. Neither value has a default; the host fills them in.
#pragma once

#include <string>

#include "platform/scene/runtime.h"

namespace Brask {

struct ClientSettings {
  static ClientSettings& Current() { return Engine::State<ClientSettings>(); }

  std::string reportHost;  // Of the crash-report endpoint.
  std::string guestSalt;   // Must equal the game server's. A secret: never logged, and not shown to scripts.
};

}  // namespace Brask
