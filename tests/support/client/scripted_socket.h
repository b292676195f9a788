// A socket whose traffic a test dictates.
#pragma once

#include <limits>
#include <string>

#include "platform/net/socket.h"

namespace Brask {

// It connects at once.
struct ScriptedSocket : Engine::ISocket {
  void Connect(const Engine::EndPoint&) override { open = true; }
  Readiness Poll() override {
    ++polls;
    // Writable even when bytesPerCall is 0, so a caller can be told to send and still find the
    // socket full.
    return {.readable = !incoming.empty(), .writable = true};
  }
  size_t Receive(std::span<char> buffer) override {
    // With ten bytes waiting and bytesPerCall at 4, successive calls give 4, 4 and 2 bytes.
    // Nothing waiting gives 0 rather than an error.
    const size_t count = incoming.copy(buffer.data(), std::min(buffer.size(), bytesPerCall));
    incoming.erase(0, count);
    return count;
  }
  size_t Send(std::span<const char> bytes) override {
    // A limit of 0 plays a full send buffer; any other limit below the size of the data makes a
    // partial send.
    if (bytesPerCall == 0) throw Engine::SocketError(Engine::SocketError::kWouldBlock, "full");
    const size_t count = std::min(bytes.size(), bytesPerCall);
    sent.append(bytes.data(), count);
    return count;
  }
  void Close() override { open = false; }
  bool connected() const override { return open; }
  Engine::EndPoint localEndPoint() const override { return {}; }

  std::string incoming;
  std::string sent;
  size_t bytesPerCall = std::numeric_limits<size_t>::max();
  int polls = 0;
  bool open = false;
};

}  // namespace Brask
