/*
 * Opens non-blocking TCP client sockets over the POSIX calls and parses, resolves and prints
 * addresses. TcpSocket owns one descriptor from its constructor to Close; Connect, Poll, Receive,
 * Send and localEndPoint fetch it through Open, so after Close they raise a StateError. A failed
 * connect, send or receive becomes a SocketError built from errno. A caller starts with Connect,
 * normally gets kWouldBlock while the handshake runs, and polls until the socket is writable or
 * failed.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/base/format.h"

namespace Brask::Engine {
namespace {

int SystemFamily(AddressFamily family) { return family == AddressFamily::V4 ? AF_INET : AF_INET6; }

// Folds three codes into kWouldBlock, so callers test one value: a Connect under way gives
// EINPROGRESS and arrives as 10035, while ECONNREFUSED keeps its own code. errno is read first
// because later calls may overwrite it.
[[noreturn]] void ThrowSystemError() {
  const int code = errno;
  const bool pending = code == EAGAIN || code == EINPROGRESS || code == EINTR;
  throw SocketError(pending ? SocketError::kWouldBlock : code, std::generic_category().message(code));
}

union SystemAddress {
  sockaddr any;
  sockaddr_in v4;
  sockaddr_in6 v6;
};

// Zeroes the larger member first, so fields left unset, such as the scope of version 6, are 0.
// Only the port needs converting; the address bytes are in network order already.
SystemAddress ToSystem(const EndPoint& endPoint) {
  SystemAddress system{.v6 = {}};
  if (endPoint.address.family == AddressFamily::V4) {
    system.v4.sin_family = AF_INET;
    system.v4.sin_port = htons(endPoint.port);
    std::memcpy(&system.v4.sin_addr, endPoint.address.bytes.data(), sizeof system.v4.sin_addr);
  } else {
    system.v6.sin6_family = AF_INET6;
    system.v6.sin6_port = htons(endPoint.port);
    std::memcpy(&system.v6.sin6_addr, endPoint.address.bytes.data(), sizeof system.v6.sin6_addr);
  }
  return system;
}

EndPoint FromSystem(const SystemAddress& system) {
  EndPoint endPoint;
  if (system.any.sa_family == AF_INET) {
    endPoint.port = ntohs(system.v4.sin_port);
    std::memcpy(endPoint.address.bytes.data(), &system.v4.sin_addr, sizeof system.v4.sin_addr);
  } else {
    endPoint.address.family = AddressFamily::V6;
    endPoint.port = ntohs(system.v6.sin6_port);
    std::memcpy(endPoint.address.bytes.data(), &system.v6.sin6_addr, sizeof system.v6.sin6_addr);
  }
  return endPoint;
}

class TcpSocket final : public ISocket {
 public:
  explicit TcpSocket(AddressFamily family)
      : descriptor_(socket(SystemFamily(family), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    if (descriptor_ == kClosed) ThrowSystemError();
    const int on = 1;
    setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  TcpSocket(const TcpSocket&) = delete;
  ~TcpSocket() override { Close(); }

  void Connect(const EndPoint& remote) override {
    const SystemAddress address = ToSystem(remote);
    if (connect(Open(), &address.any, sizeof address) == 0) return;
    // An earlier attempt is still running or has succeeded, so the socket's state rules the call
    // out.
    if (errno == EALREADY || errno == EISCONN) throw StateError("The socket is connected or connecting already");
    ThrowSystemError();
  }

  // A failed poll reports nothing ready instead of raising. POLLERR and POLLHUP arrive without
  // being asked for.
  Readiness Poll() override {
    pollfd query{.fd = Open(), .events = POLLIN | POLLOUT, .revents = 0};
    if (poll(&query, 1, 0) < 0) return {};
    return {.failed = (query.revents & (POLLERR | POLLHUP)) != 0,
            .readable = (query.revents & POLLIN) != 0,
            .writable = (query.revents & POLLOUT) != 0};
  }

  size_t Receive(std::span<char> buffer) override { return Checked(recv(Open(), buffer.data(), buffer.size(), 0)); }

  // Returns how many bytes were taken, which may be fewer than given. Without MSG_NOSIGNAL, a
  // connection closed by the peer would raise SIGPIPE and by default end the process.
  size_t Send(std::span<const char> bytes) override {
    return Checked(send(Open(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
  }

  void Close() override {
    if (descriptor_ == kClosed) return;
    shutdown(descriptor_, SHUT_RDWR);
    // The descriptor is cleared as it is closed, so a second Close, or the destructor's, cannot
    // close a number the system has since reused.
    close(std::exchange(descriptor_, kClosed));
  }

  bool connected() const override {
    SystemAddress peer;
    socklen_t size = sizeof peer;
    return descriptor_ != kClosed && getpeername(descriptor_, &peer.any, &size) == 0;
  }

  EndPoint localEndPoint() const override {
    SystemAddress address;
    socklen_t size = sizeof address;
    Checked(getsockname(Open(), &address.any, &size));
    return FromSystem(address);
  }

 private:
  static constexpr int kClosed = -1;

  static size_t Checked(ssize_t result) {
    if (result < 0) ThrowSystemError();
    return static_cast<size_t>(result);
  }

  int Open() const {
    if (descriptor_ == kClosed) throw StateError("The socket is closed");
    return descriptor_;
  }

  int descriptor_;
};

}  // namespace

std::optional<IpAddress> IpAddress::Parse(const std::string& text) {
  for (const AddressFamily family : {AddressFamily::V4, AddressFamily::V6}) {
    IpAddress address{.family = family};
    // A dotted literal matches in the first pass, "::1" in the second, and a host name in neither.
    if (inet_pton(SystemFamily(family), text.c_str(), address.bytes.data()) == 1) return address;
  }
  return std::nullopt;
}

IpAddress IpAddress::Resolve(const std::string& hostName) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* first = nullptr;
  // These codes are getaddrinfo's own and not errno values, hence gai_strerror.
  if (const int code = getaddrinfo(hostName.c_str(), nullptr, &hints, &first))
    throw SocketError(code, gai_strerror(code));
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> answer(first, freeaddrinfo);

  SystemAddress address{.v6 = {}};
  std::memcpy(&address, answer->ai_addr, std::min<size_t>(answer->ai_addrlen, sizeof address));
  return FromSystem(address).address;
}

std::string IpAddress::ToString() const {
  char text[INET6_ADDRSTRLEN];
  return inet_ntop(SystemFamily(family), bytes.data(), text, sizeof text);
}

std::string EndPoint::ToString() const {
  // Brackets keep the port apart from the colons of version 6: port 80 of ::1 prints as [::1]:80.
  return Format(address.family == AddressFamily::V4 ? "{0}:{1}" : "[{0}]:{1}", address, port);
}

Shared<ISocket> OpenTcpSocket(AddressFamily family) { return MakeShared<TcpSocket>(family); }

}  // namespace Brask::Engine
