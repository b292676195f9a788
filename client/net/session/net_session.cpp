/*
 * Moves bytes between one socket and the message lists. A read appends to the receive buffer, cuts
 * off the complete frames and shifts the remainder to the front; parts of big messages go through
 * a queue of their own. A write sends what is left in the send buffer and refills it from the
 * queue once it is empty. Close drops the socket without setting IsClosed, while Fail sets
 * IsClosed and keeps the socket.
 */
#include "client/net/session/net_session.h"

#include <cstring>

#include "client/net/session/big_data_message.h"
#include "client/net/trace_log.h"

namespace Brask::NetWork {

void NetSession::Bind(Shared<Engine::ISocket> socket) {
  m_socket = std::move(socket);
  // The rest of a half-sent frame would reach the new connection without its beginning.
  m_sendDataLeft = 0;
  m_sendDataPos = 0;
}

void NetSession::Close() {
  m_alreadyRecvLength = 0;
  if (m_socket) m_socket->Close();
  m_socket.reset();
}

void NetSession::Fail() {
  IsClosed = true;
  m_alreadyRecvLength = 0;
}

void NetSession::RecvReadableSocket() {
  if (!m_socket) return;
  try {
    const size_t count = m_socket->Receive(std::span(m_recvBuffer).subspan(m_alreadyRecvLength));
    // The server's orderly close shows only when a poll or a write fails; scripts may rely on that.
    if (count == 0) return;
    m_alreadyRecvLength += static_cast<int32_t>(count);
    TryReadMessageFromBuffer();
  } catch (const std::exception& error) {
    TraceLog::Debug("socket session {0} receive erro, message {1}", SessionID, error.what());
    Fail();
  }
}

void NetSession::TryReadMessageFromBuffer() {
  std::string_view rest(m_recvBuffer.data(), m_alreadyRecvLength);
  while (Count(rest) >= m_messageHeaderLength) {
    const MessageHeader header = m_protoPacker.UnPackHeader(rest, 0);
    // A frame has at most 8 + 65512 = 65520 bytes, so an incomplete one leaves at least 17 bytes
    // of the buffer free for the next read.
    if (header.Length > kMaxReceivedPayload) {
      TraceLog::Debug("recv a invalid length {0} packet,close session {1}, remote {2}", header.Length, SessionID,
                      m_remoteEndPoint);
      IsClosed = true;
      // Close has already emptied the receive buffer, so the shift below must not run. Messages
      // cut before this frame stay in the list.
      return Close();
    }
    const int32_t frameLength = m_messageHeaderLength + header.Length;
    if (Count(rest) < frameLength) break;
    // A frame of type 0 is consumed but not kept. The payload is copied because the buffer is
    // about to be overwritten.
    if (header.Type != 0) Keep({header, std::string(rest.substr(m_messageHeaderLength, header.Length))});
    rest.remove_prefix(frameLength);
  }
  if (Count(rest) == m_alreadyRecvLength) return;
  // The two ranges may overlap, hence memmove. With 30 bytes received and a first frame of 20, the
  // last 10 move to the front.
  std::memmove(m_recvBuffer.data(), rest.data(), rest.size());
  m_alreadyRecvLength = Count(rest);
}

void NetSession::Keep(MessageData message) {
  // Refers into message, so it must not be read after either move.
  const MessageHeader& header = message.Header;
  if (header.Is(SpecialMessageType::BigMessageStart) || header.Is(SpecialMessageType::BigMessageTrans)) {
    m_recvBigDataMessageQueue.push_back(std::move(message));
    BigDataMessage::TryGetFullBigDataMessage(m_recvBigDataMessageQueue, m_recvMessageList);
  } else {
    m_recvMessageList.push_back(std::move(message));
  }
}

void NetSession::SendMessageToQueue(MessageData message) {
  if (IsFull()) {
    return TraceLog::Error("send buff full drop msg type {0}, length {1} remote {2}", message.Header.Type,
                           message.Header.Length, m_remoteEndPoint);
  }
  // CopySendBuffer subtracts the same field, so Header.Length must not change while the message
  // waits. The limit is tested before adding, so the last message accepted may carry the sum past
  // it.
  m_dataLengthInSendQueue += message.Header.Length;
  m_sendMessageQueue.push_back(std::move(message));
}

void NetSession::WriteWriteableSocket() {
  if (!m_socket) return;
  try {
    if (m_sendDataLeft == 0) CopySendBuffer();
    if (m_sendDataLeft == 0) return;
    const auto count =
        static_cast<int32_t>(m_socket->Send(std::span(m_sendBuffer).subspan(m_sendDataPos, m_sendDataLeft)));
    // The socket may take less than offered: of 1000 bytes it takes 600, then 400 are left at
    // position 600 for the next call.
    m_sendDataLeft -= count;
    m_sendDataPos = m_sendDataLeft == 0 ? 0 : m_sendDataPos + count;
  } catch (const Engine::SocketError& error) {
    // The position and the rest are unchanged, so the next call offers the same bytes again.
    if (error.code() == Engine::SocketError::kWouldBlock) {
      return TraceLog::Trace("socket session WriteWriteableSocket session {0} send erro, errorcode WouldBlock",
                             SessionID);
    }
    TraceLog::Debug("socket session WriteWriteableSocket session {0} send erro, errorcode {1} message {2}", SessionID,
                    error.code(), error.what());
    Fail();
  } catch (const std::exception& error) {
    TraceLog::Debug("socket session WriteWriteableSocket session {0} send erro, message {1}", SessionID, error.what());
    Fail();
  }
}

bool NetSession::FitsSendBuffer(const MessageData& message, int32_t limit) const {
  return m_sendDataLeft + m_messageHeaderLength + std::ssize(message.Data) <= limit;
}

// Nothing is split on sending. Only the first message may fill the buffer to its last byte.
void NetSession::CopySendBuffer() {
  if (m_sendMessageQueue.empty()) return;
  if (!FitsSendBuffer(m_sendMessageQueue.front(), kBufferLength)) {
    throw ArgumentError(Format("A payload of {0} bytes is too large to send", m_sendMessageQueue.front().Data.size()));
  }
  // m_sendDataLeft doubles as the write position, which holds only because the buffer is empty and
  // m_sendDataPos is 0 when filling starts.
  const auto append = [this](const std::string& bytes) {
    m_sendDataLeft += static_cast<int32_t>(bytes.copy(m_sendBuffer.data() + m_sendDataLeft, bytes.size()));
  };
  do {
    const MessageData& message = m_sendMessageQueue.front();
    append(m_protoPacker.PackHeader(message.Header));
    append(message.Data);
    // Must come before pop_front, which destroys what message refers to.
    m_dataLengthInSendQueue -= message.Header.Length;
    m_sendMessageQueue.pop_front();
  } while (!m_sendMessageQueue.empty() && FitsSendBuffer(m_sendMessageQueue.front(), kBufferLength - 1));
}

}  // namespace Brask::NetWork
