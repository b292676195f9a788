/*
 * Turns a host text into an address, trying the part before the bar and then, if that fails, the
 * rest. Literals are parsed without a lookup, and a lookup that ends in a SocketError is logged
 * and gives no address.
 */
#include "client/net/dns_cache.h"

#include "client/net/trace_log.h"

namespace Brask::NetWork::DnsCache {
namespace {

std::optional<Engine::IpAddress> Find(const std::string& host, const char* failureLine) {
  // For "|backup" the first part is empty and gives none here, with no lookup or log line, and the
  // fallback is tried.
  if (host.empty()) return std::nullopt;
  if (const auto literal = Engine::IpAddress::Parse(host)) return literal;
  try {
    return Engine::IpAddress::Resolve(host);
  } catch (const Engine::SocketError& error) {
    TraceLog::Debug(failureLine, host, error.what());
    return std::nullopt;
  }
}

}  // namespace

std::optional<Engine::IpAddress> Hostname2ip(const std::string& hostText) {
  const size_t bar = hostText.find('|');
  const auto address = Find(hostText.substr(0, bar), "DnsCache parse hostname {0} error,url dns error, {1}");
  if (address || bar == std::string::npos) return address;
  return Find(hostText.substr(bar + 1), "DnsCache parse hostname {0} error,ip error, {1}");
}

}  // namespace Brask::NetWork::DnsCache
