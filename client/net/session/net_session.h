// The buffers of one connection: cuts the received bytes into messages and packs queued messages for sending.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "client/net/session/message.h"
#include "platform/net/socket.h"

namespace Brask::NetWork {

// It sends no keep-alive of its own. Reading and writing never raise: a failure is logged and sets IsClosed.
class NetSession {
 public:
  static constexpr int32_t BUFFER_LENGTH_MAX = 104857600;  // Of the payloads that wait to be sent.
  static constexpr int32_t kBufferLength = 65536;
  static constexpr int32_t kMaxReceivedPayload = 65512;

  explicit NetSession(Shared<Engine::ISocket> socket) : m_socket(std::move(socket)) {}

  // Drops what is left in the send buffer; the queue stays.
  void Bind(Shared<Engine::ISocket> socket);
  void Reset(int32_t id) { SessionID = id; }
  void Close();
  bool Connected() const { return m_socket && m_socket->connected(); }

  // One read.
  void RecvReadableSocket();
  std::vector<MessageData>& GetReceivedDataList() { return m_recvMessageList; }

  bool IsFull() const { return m_dataLengthInSendQueue >= BUFFER_LENGTH_MAX; }
  void SendMessageToQueue(MessageData message);
  // One write.
  void WriteWriteableSocket();

  int32_t SessionID = 0;
  bool IsClosed = false;  // Never cleared.

 private:
  void TryReadMessageFromBuffer();
  void Keep(MessageData message);
  void CopySendBuffer();
  bool FitsSendBuffer(const MessageData& message, int32_t limit) const;
  void Fail();

  Shared<Engine::ISocket> m_socket;
  std::optional<Engine::EndPoint> m_remoteEndPoint;  // A new socket has none, so the log lines show it empty.

  std::array<char, kBufferLength> m_recvBuffer;  // Always starts at a frame.
  int32_t m_alreadyRecvLength = 0;
  std::deque<MessageData> m_recvBigDataMessageQueue;
  std::vector<MessageData> m_recvMessageList;

  std::deque<MessageData> m_sendMessageQueue;
  int32_t m_dataLengthInSendQueue = 0;
  std::array<char, kBufferLength> m_sendBuffer;
  int32_t m_sendDataLeft = 0;
  int32_t m_sendDataPos = 0;

  const IProtoPacker& m_protoPacker = ProtoPackerFactory::Instance().GetProtoPacker();
  const int32_t m_messageHeaderLength = m_protoPacker.GetHeaderLength();
};

}  // namespace Brask::NetWork
