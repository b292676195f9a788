// Host names to addresses. Despite the name, nothing is kept.
#pragma once

#include <optional>
#include <string>

#include "platform/net/socket.h"

namespace Brask::NetWork::DnsCache {

// "host" or "host|fallback", each a name or an address literal.
std::optional<Engine::IpAddress> Hostname2ip(const std::string& hostText);

}  // namespace Brask::NetWork::DnsCache
