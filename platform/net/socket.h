// Non-blocking TCP client sockets and name resolution.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/base/checked.h"
#include "core/base/error.h"

namespace Brask::Engine {

enum class AddressFamily { V4, V6 };

struct IpAddress {
  AddressFamily family = AddressFamily::V4;
  std::array<uint8_t, 16> bytes{};  // In network order; version 4 uses the first four.

  // Nothing unless the text is an address literal.
  static std::optional<IpAddress> Parse(const std::string& text);
  // The first address of the answer. It blocks, and raises a SocketError when there is none.
  static IpAddress Resolve(const std::string& hostName);
  std::string ToString() const;
};

struct EndPoint {
  IpAddress address;
  uint16_t port = 0;

  std::string ToString() const;
};

class SocketError : public Error {
 public:
  // The call cannot complete yet. Every other code is the system's own.
  static constexpr int32_t kWouldBlock = 10035;

  SocketError(int32_t code, const std::string& message) : Error(message), code_(code) {}
  int32_t code() const { return code_; }

 private:
  int32_t code_;
};

// Calls raise a SocketError when the system refuses them, and a StateError when the socket's state rules them out.
class ISocket {
 public:
  struct Readiness {
    bool failed = false;  // A refused connection is writable too, so this counts first.
    bool readable = false;
    bool writable = false;
  };

  virtual ~ISocket() = default;

  virtual void Connect(const EndPoint& remote) = 0;
  // Does not wait.
  virtual Readiness Poll() = 0;
  // 0 once the peer has closed its side.
  virtual size_t Receive(std::span<char> buffer) = 0;
  virtual size_t Send(std::span<const char> bytes) = 0;
  // Shuts both directions down and closes. It never raises and may be repeated.
  virtual void Close() = 0;

  virtual bool connected() const = 0;
  virtual EndPoint localEndPoint() const = 0;
};

// Non-blocking, and allowed to reuse its address.
Shared<ISocket> OpenTcpSocket(AddressFamily family);

}  // namespace Brask::Engine
