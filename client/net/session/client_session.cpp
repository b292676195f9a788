/*
 * Drives one connection by polling. Connect starts the attempt, and Update learns from the socket
 * whether it has succeeded, failed or has data, and raises the events. Once connected, the session
 * sends its public key, or a marker when encryption is off. With encryption, Connected waits until
 * the server's session key has arrived, and payloads are encrypted both ways from then on.
 * Connecting and connected are never set together, and with neither set Update does nothing. Any
 * listener may call Close, so the state is checked again after events.
 */
#include "client/net/session/client_session.h"

#include "client/framework/util/zip_utils.h"
#include "client/net/session/crc.h"
#include "client/net/session/rsa.h"
#include "client/net/trace_log.h"
#include "core/base/arith.h"

namespace Brask::NetWork {
namespace {

std::string PublicKeyPayload() {
  const RSAParameters key = RSABigIntegerUtils::Instance().GetRSAParameters();
  TraceLog::Trace("clientsession ExportParameters");
  // Two bytes of modulus length, lowest first, then the modulus and the exponent. A 128-byte
  // modulus starts with 80 00. The exponent's length is not sent: it is whatever remains.
  std::string payload;
  PackUtils::AppendLittleEndian(payload, Count(key.Modulus), 2);
  return payload + key.Modulus + key.Exponent;
}

std::string NoEncryptionPayload() {
  constexpr uint32_t kMarker = 6666;
  TraceLog::Trace("clientsession ExportParameters no key");
  std::string payload;
  // Sent as 0A 1A, in the place where the other payload has its modulus length.
  PackUtils::AppendLittleEndian(payload, kMarker, 2);
  return payload;
}

void UnzipMessageData(MessageData& message) {
  const size_t deflatedLength = message.Data.size();
  message.Data = ZipUtils::DecompressBytes(message.Data);
  TraceLog::Trace("UnzipMessageData message {0} zip len {1} unzip len {2}", message.Header.Type, deflatedLength,
                  message.Data.size());
  // Brings the header in line with the inflated data, so that listeners see the real length and no
  // compression flag.
  message.Header.Length = Count(message.Data);
  message.Header.Seq &= ~MessageHeader::kCompressed;
}

}  // namespace

ClientSession::ClientSession(const ClientSessionSettings& settings)
    : ClientSession(settings, Engine::OpenTcpSocket(settings.RemoteEndPoint.address.family)) {}

ClientSession::ClientSession(const ClientSessionSettings& settings, Shared<Engine::ISocket> socket)
    : m_socketClient(socket), m_netSession(socket), m_clientSettings(settings) {}

void ClientSession::Connect() {
  TraceLog::Trace("clientsession begin connect");
  m_sendSeq = 0;
  m_isConnecting = true;
  m_isConnected = false;
  try {
    // A SocketError is only logged and leaves the session connecting, so the next polls decide the
    // outcome. A StateError ends the attempt at once.
    m_socketClient->Connect(m_clientSettings.RemoteEndPoint);
  } catch (const Engine::SocketError& error) {
    TraceLog::Trace("connect to {0},wait connected finish SocketErrorCode {1},", m_clientSettings.RemoteEndPoint,
                    error.code());
  } catch (const StateError&) {
    OnConnectFail();
  }
}

void ClientSession::Update() {
  if (!m_socketClient || !(m_isConnecting || m_isConnected)) return;
  if (m_isConnected && m_netSession.IsClosed) return OnDisconnected();

  const Engine::ISocket::Readiness socket = m_socketClient->Poll();
  if (m_isConnecting) {
    if (socket.failed) return OnConnectFail();
    if (socket.writable) ConnectComplated();
    // Covers two cases: the socket is not writable yet, or a Connected listener has just closed
    // the session.
    if (!m_isConnected) return;
  }
  if (socket.failed) return OnDisconnected();
  if (socket.readable) {
    ReceiveMessages();
    // A listener closed the session during delivery. Going on could report a deliberate close as a
    // lost connection.
    if (!m_isConnected) return;
    if (m_netSession.IsClosed) return OnDisconnected();
  }
  if (socket.writable) m_netSession.WriteWriteableSocket();
}

void ClientSession::ConnectComplated() {
  TraceLog::Trace("ClientSession.ConnectComplated");
  m_isConnecting = false;
  m_isConnected = true;
  m_netSession.Bind(m_socketClient);
  // Queued before Connected can be raised, so the key goes ahead of whatever a listener sends.
  SendPublicKeyToRemote();
  OnConnected();
}

void ClientSession::SendPublicKeyToRemote() {
  TraceLog::Trace("clientsession SendPublicKeyToRemote");
  // The key pair is shared by all sessions: it is generated once, when none exists yet, and then
  // reused.
  if (RSABigIntegerUtils& keyPair = RSABigIntegerUtils::Instance(); !keyPair.HasKey()) {
    keyPair.GenRSAKey();
    TraceLog::Trace("clientsession RSABigIntegerUtils.GenRSAKey");
  }
  // Send encrypts whenever a key is set, and this message has to go out in the clear.
  m_teaKey.reset();
  Send(MessageData::Of(ToInt(SpecialMessageType::PublicKey),
                       m_clientSettings.CryptoMessage ? PublicKeyPayload() : NoEncryptionPayload()));
  TraceLog::Trace("clientsession SendPublicKeyToRemote end");
}

void ClientSession::Send(NetSession& session, MessageData message) {
  // Encrypting first makes the check sum cover the bytes that are actually sent.
  if (m_teaKey) BraskFastXTEA::Encrypt(message.Data, *m_teaKey);
  ++m_sendSeq;
  const uint16_t checkSum = message.Data.empty() ? 0 : CRC::CRC16(message.Data);
  // Counter in the upper half, check sum in the lower: the third message with check sum 0x374B
  // gets 0x0003374B. The counter starts at 1 and wraps from 65535 to 0.
  message.Header.Seq = uint32_t{m_sendSeq} << 16 | checkSum;
  session.SendMessageToQueue(std::move(message));
}

void ClientSession::ReceiveMessages() {
  m_netSession.RecvReadableSocket();
  // The list is taken out of the session first, so nothing a listener does to the session can
  // disturb this loop.
  for (MessageData& message : std::exchange(m_netSession.GetReceivedDataList(), {})) {
    // A listener has closed the session, and the key has gone with it.
    if (!m_isConnected) return;
    // Caught per message, so one that cannot be decoded, or whose listener throws, does not hold
    // up the rest.
    try {
      Deliver(message);
    } catch (const std::exception& error) {
      TraceLog::Exception(error);
    }
  }
}

// Neither the check sum nor the counter of a received message is verified.
void ClientSession::Deliver(MessageData& message) {
  // Decryption comes first, since it is the compressed bytes that were encrypted.
  if (m_teaKey) BraskFastXTEA::Decrypt(message.Data, *m_teaKey);
  if (message.Header.Seq & MessageHeader::kCompressed) UnzipMessageData(message);
  OnDataReceived(message);
}

void ClientSession::OnDataReceived(const MessageData& message) {
  // Consumed here and not shown to listeners. Without encryption a message of this type is
  // delivered like any other.
  if (m_clientSettings.CryptoMessage && message.Header.Is(SpecialMessageType::SessionKey)) {
    return OnSessionKeyReceive(message);
  }
  DataReceived.Invoke(*this, {m_netSession, message});
}

void ClientSession::OnSessionKeyReceive(const MessageData& message) {
  TraceLog::Trace("clientsession OnSessionKeyReceive");
  const RSABigIntegerUtils& keyPair = RSABigIntegerUtils::Instance();
  if (!keyPair.HasKey()) return;

  // As an integer the key has lost its leading zero bytes.
  std::string key = keyPair.DecryptBytesPrivite(message.Data);
  if (key.size() < BraskFastXTEAKey::kLength) key.insert(0, BraskFastXTEAKey::kLength - key.size(), '\0');
  // Set before the event, so that what a Connected listener sends is already encrypted.
  m_teaKey = BraskFastXTEAKey(key);
  Connected.Invoke(*this, {m_netSession});
}

void ClientSession::OnConnected() {
  TraceLog::Trace("clientsession connect {0} success", m_clientSettings.RemoteEndPoint);
  if (m_clientSettings.CryptoMessage) {
    return TraceLog::Trace("clientsession need cryptomessage,so wait sessionkey message");
  }
  Connected.Invoke(*this, {m_netSession});
}

void ClientSession::OnConnectFail() {
  TraceLog::Trace("clientsession connect {0} failed", m_clientSettings.RemoteEndPoint);
  // Raised before Close, so the listener still finds the session as it was. If the listener closes
  // it itself, the second Close finds no socket and does no harm.
  ConnectFail.Invoke(*this, {m_netSession});
  Close();
}

void ClientSession::OnDisconnected() {
  TraceLog::Trace("clientsession connection lost {0} ", m_clientSettings.RemoteEndPoint);
  Disconnected.Invoke(*this, {m_netSession});
  Close();
}

void ClientSession::Close() {
  m_isConnecting = false;
  m_isConnected = false;
  CloseSocket();
}

void ClientSession::CloseSocket() {
  TraceLog::Trace("clientsession CloseSocket {0} ", m_clientSettings.RemoteEndPoint);
  m_teaKey.reset();
  m_sendSeq = 0;
  m_netSession.Bind(nullptr);
  if (m_socketClient) m_socketClient->Close();
  m_socketClient.reset();
}

}  // namespace Brask::NetWork
