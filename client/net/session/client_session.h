// One connection to a game server, polled from the main thread.
#pragma once

#include <optional>
#include <string_view>

#include "client/net/session/net_session.h"
#include "client/net/session/xtea.h"
#include "platform/scene/event.h"

namespace Brask::NetWork {

struct ClientSessionSettings {
  int32_t BufferSize = 0;  // Only recorded: the buffers are fixed.
  Engine::EndPoint RemoteEndPoint;
  bool CryptoMessage = false;
};

class IMessageTrans {
 public:
  virtual ~IMessageTrans() = default;
  virtual void Send(NetSession& session, MessageData message) = 0;
};

struct SessionEventArgs {
  NetSession& Session;
  const MessageData& Message = MessageData::EmptyMessage;
};

using NetEventHandler = Engine::Event<IMessageTrans&, const SessionEventArgs&>;

// It serves one connection attempt, with no time-out of its own. A listener may close the session, but whoever calls
// Update keeps it alive until that returns.
class ClientSession final : public IMessageTrans {
 public:
  explicit ClientSession(const ClientSessionSettings& settings);
  ClientSession(const ClientSessionSettings& settings, Shared<Engine::ISocket> socket);

  void Connect();
  // One poll, and at most one read and one write.
  void Update();
  // Numbers the message, encrypts it if the key has arrived, and queues it whatever the state of the connection.
  void Send(MessageData message) { Send(m_netSession, std::move(message)); }
  void Send(NetSession& session, MessageData message) override;
  // Raises no event.
  void Close();
  void Dispose() { Close(); }

  // With encryption, not before the session key has arrived.
  bool IsConnected() const { return m_isConnected && (!m_clientSettings.CryptoMessage || m_teaKey); }
  const ClientSessionSettings& Settings() const { return m_clientSettings; }
  NetSession& netSession() { return m_netSession; }
  Engine::EndPoint LocalEndPoint() const { return m_socketClient->localEndPoint(); }

  NetEventHandler DataReceived;
  NetEventHandler Connected;
  NetEventHandler ConnectFail;
  NetEventHandler Disconnected;

 private:
  void ConnectComplated();
  void SendPublicKeyToRemote();
  void ReceiveMessages();
  void Deliver(MessageData& message);
  void OnSessionKeyReceive(const MessageData& message);

  void OnConnected();
  void OnConnectFail();
  void OnDisconnected();
  void OnDataReceived(const MessageData& message);
  void CloseSocket();

  Shared<Engine::ISocket> m_socketClient;
  NetSession m_netSession;
  ClientSessionSettings m_clientSettings;
  bool m_isConnecting = false;
  bool m_isConnected = false;
  std::optional<BraskFastXTEAKey> m_teaKey;
  uint16_t m_sendSeq = 0;
};

}  // namespace Brask::NetWork
