// Receiving encrypted messages over a loopback connection, against reading the same bytes; and an idle session.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/allocation_count.h"
#include "client/framework/log/xlog.h"
#include "client/net/session/client_session.h"
#include "client/net/session/rsa.h"
#include "core/base/arith.h"

namespace Brask::NetWork {
namespace {

constexpr int32_t kMessageLength = 1024;
// One batch carries 60 * 1024 = 61440 payload bytes plus headers. The thread that writes it also
// reads it afterwards, so it must fit in the socket buffers or the blocking write would never
// return.
constexpr int32_t kMessagesPerBatch = 60;

std::string Frame(int32_t type, const std::string& payload) {
  return ProtoBufPacker().PackHeader({Count(payload), type}) + payload;
}

// A session that has its key, and the server's end of its connection.
class Connection {
 public:
  // The listener must be up before the session connects, and the key must be sent before the last
  // loop, which updates the session until it reports itself connected.
  Connection() {
    XLog::sOutputEngine = false;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so the system picks a free one and getsockname reads it back for
    // the session to use.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener, any, size) || listen(listener, 1) || getsockname(listener, any, &size)) throw Error("No port");

    const Engine::EndPoint remote{*Engine::IpAddress::Parse("127.0.0.1"), ntohs(address.sin_port)};
    session.emplace(ClientSessionSettings{.RemoteEndPoint = remote, .CryptoMessage = true}, socket);
    session->Connect();
    // Blocks until a connection arrives, which is why Connect comes first.
    server_ = accept(listener, nullptr, nullptr);
    close(listener);
    session->Update();
    Send(Frame(ToInt(SpecialMessageType::SessionKey), RSABigIntegerUtils::Instance().EncryptBytesPublic("key")));
    while (!session->IsConnected()) session->Update();
  }
  ~Connection() { close(server_); }

  void Send(const std::string& bytes) const {
    if (write(server_, bytes.data(), bytes.size()) != std::ssize(bytes)) throw Error("Short write");
  }

  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // socket and outlives it.
  Engine::Runtime engine;
  Shared<Engine::ISocket> socket = Engine::OpenTcpSocket(Engine::AddressFamily::V4);
  // Optional because its settings need the port, which is known only inside the constructor.
  std::optional<ClientSession> session;

 private:
  int server_;
};

// Both forms include the server's write.
void MeasureBatches(benchmark::State& state, const Connection& connection, auto receive) {
  std::string batch;
  for (int32_t i = 0; i < kMessagesPerBatch; ++i) batch += Frame(1, std::string(kMessageLength, 'x'));
  for (auto _ : state) {
    connection.Send(batch);
    receive(batch.size());
  }
  state.SetBytesProcessed(state.iterations() * std::ssize(batch));
}

void BareRead(benchmark::State& state) {
  Connection connection;
  std::array<char, NetSession::kBufferLength> buffer;
  // A poll that finds nothing readable subtracts zero and tries again, until the whole batch has
  // been read.
  MeasureBatches(state, connection, [&](size_t left) {
    while (left > 0) left -= connection.socket->Poll().readable ? connection.socket->Receive(buffer) : 0;
  });
}
BENCHMARK(BareRead);

void ReceiveAndDecrypt(benchmark::State& state) {
  Connection connection;
  int32_t received = 0;
  connection.session->DataReceived.Add([&](IMessageTrans&, const SessionEventArgs&) { ++received; });
  MeasureBatches(state, connection, [&](size_t) {
    // The count restarts with each batch, and the session is updated until the handler has seen
    // all 60 messages.
    for (received = 0; received < kMessagesPerBatch;) connection.session->Update();
  });
}
BENCHMARK(ReceiveAndDecrypt);

void IdleSession(benchmark::State& state) {
  Connection connection;
  // Read after the connection is set up, so the average covers only the updates, and only
  // allocations made on this thread.
  const int64_t before = AllocationCount();
  for (auto _ : state) connection.session->Update();
  const auto allocated = static_cast<double>(AllocationCount() - before);
  state.counters["allocations"] = {allocated, benchmark::Counter::kAvgIterations};
}
BENCHMARK(IdleSession);

}  // namespace
}  // namespace Brask::NetWork
