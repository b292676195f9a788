// What a game server sends, cut into reads of any size: frames, the session key, split and compressed messages.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/net/session/client_session.h"
#include "fuzz/fuzz_input.h"
#include "platform/scene/runtime.h"

using namespace Brask;

namespace {

// A connection whose peer sends the fuzzer's bytes, a chosen number at a time, then closes.
class ScriptedSocket final : public Engine::ISocket {
 public:
  explicit ScriptedSocket(Fuzz::FuzzInput& input) : input_(input) {}

  void Connect(const Engine::EndPoint&) override { connected_ = true; }
  Readiness Poll() override { return {.readable = connected_, .writable = connected_}; }
  size_t Receive(std::span<char> buffer) override {
    const size_t wanted = 1 + input_.Byte() % 255;
    const auto piece = input_.Take(std::min(wanted, buffer.size()));
    if (!piece.empty()) std::memcpy(buffer.data(), piece.data(), piece.size());
    return piece.size();
  }
  size_t Send(std::span<const char> bytes) override { return bytes.size(); }
  void Close() override { connected_ = false; }
  bool connected() const override { return connected_; }
  Engine::EndPoint localEndPoint() const override { return {}; }

  bool drained() const { return input_.empty(); }

 private:
  Fuzz::FuzzInput& input_;
  bool connected_ = false;
};

// The session's key pair lives with the engine, so one engine runs for the whole process and the key is made once.
std::unique_ptr<Engine::Runtime> engine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  engine = std::make_unique<Engine::Runtime>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::FuzzInput input(data, size);
  const bool encrypted = input.Byte() & 1;
  auto socket = std::make_shared<ScriptedSocket>(input);
  NetWork::ClientSession session({.CryptoMessage = encrypted}, socket);
  session.Connect();
  // One read an update; a session that ends early stops being polled.
  for (int32_t updates = 0; updates < 4096 && !socket->drained(); ++updates) {
    session.Update();
    session.Send(NetWork::MessageData::Of(1, "ping"));
  }
  session.Close();
  return 0;
}
