/*
 * Drives a ClientSession over a scripted socket and checks the exact bytes it sends and the
 * messages it delivers. Connect only begins the connection; each Update call then moves the
 * traffic on. Incoming frames are built by Frame and FirstPart and pushed through Feed, while the
 * DataReceived handler records every message as "type:data". Errors are checked through the log.
 */
#include "client/net/session/client_session.h"

#include "client/framework/log/xlog.h"
#include "client/net/session/rsa.h"
#include "tests/support/client/scripted_socket.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::NetWork {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// Types with a meaning to the session: the start of a split message, its continuation, and the
// session key.
constexpr int kFirstPart = 32752;
constexpr int kNextPart = 32753;
constexpr int kSessionKey = 32761;

std::string Frame(int type, const std::string& payload) {
  return ProtoBufPacker().PackHeader({Count(payload), type}) + payload;
}

// The payload opens with a second header that holds the real type, 9, followed by the total as
// four little-endian bytes. The total counts the chunks alone: "ab" and "cd" make 4.
std::string FirstPart(int32_t total, const std::string& chunk) {
  std::string payload = ProtoBufPacker().PackHeader({.Type = 9});
  PackUtils::AppendLittleEndian(payload, total, 4);
  return Frame(kFirstPart, payload + chunk);
}

class ClientSessionTest : public EngineTest {
 protected:
  // The logger is a singleton and would carry its state into the next test.
  ~ClientSessionTest() override { XLog::Instance().Reset(); }

  ClientSession& Connect(bool encrypted = false) {
    session_.emplace(ClientSessionSettings{.CryptoMessage = encrypted}, socket);
    session_->DataReceived.Add([this](IMessageTrans&, const SessionEventArgs& event) {
      received.push_back(Format("{0}:{1}", event.Message.Header.Type, event.Message.Data));
    });
    session_->Connect();
    return *session_;
  }

  // Updates until the session has taken all the bytes, so it has to be one that still reads.
  void Feed(const std::string& bytes) {
    socket->incoming = bytes;
    while (!socket->incoming.empty()) session_->Update();
  }

  Shared<ScriptedSocket> socket = MakeShared<ScriptedSocket>();
  std::vector<std::string> received;

 private:
  std::optional<ClientSession> session_;
};

TEST_F(ClientSessionTest, ShortAndRefusedWritesLoseNothing) {
  ClientSession& session = Connect();
  socket->bytesPerCall = 0;
  session.Update();
  session.Send(MessageData::Of(0x0102, "123456789"));

  socket->bytesPerCall = 4;
  // The two frames are 10 + 17 = 27 bytes, which at 4 a call take at least 7 writes. The 10 polls
  // below are the refused update and these nine.
  for (int frame = 0; frame < 9; ++frame) session.Update();

  // A frame is length, type, check sum and counter, two little-endian bytes apiece, then the
  // payload. The first is the public key, of type 0x7ff8 and counter 1.
  EXPECT_EQ(socket->sent,
            "\x02\x00\xf8\x7f\xdb\x86\x01\x00\x0a\x1a"s + "\x09\x00\x02\x01\x4b\x37\x02\x00"s + "123456789");
  EXPECT_EQ(socket->polls, 10);
  EXPECT_TRUE(session.IsConnected());
}

TEST_F(ClientSessionTest, WhatIsSentWhileConnectingGoesAheadOfTheKey) {
  ClientSession& session = Connect();
  session.Send(MessageData::Of(5, ""));
  session.Update();

  // The early message takes counter 1 and the key 2. The key's check sum is still db 86, so the
  // counter is no part of it.
  EXPECT_EQ(socket->sent, "\x00\x00\x05\x00\x00\x00\x01\x00"s + "\x02\x00\xf8\x7f\xdb\x86\x02\x00\x0a\x1a"s);
}

// The public key is message 1; each empty frame's Seq is its counter above a check sum of 0.
TEST_F(ClientSessionTest, TheCounterFillsTheHighHalfOfSeqAndWraps) {
  ClientSession& session = Connect();
  session.Update();
  for (int message = 2; message <= 65537; ++message) session.Send(MessageData::Of(3, ""));
  for (int frame = 0; frame < 100; ++frame) session.Update();
  ASSERT_EQ(socket->sent.size(), 10 + 65536 * 8);

  const auto seqOf = [&](int message) {
    // Skips the 10-byte key frame and 8 bytes for each earlier message; Seq starts 4 bytes into
    // the header.
    return PackUtils::ReadLittleEndian(socket->sent, 10 + (message - 2) * 8 + 4, 4);
  };
  EXPECT_EQ(seqOf(2), 0x0002'0000u);
  EXPECT_EQ(seqOf(32768), 0x8000'0000u);
  EXPECT_EQ(seqOf(65535), 0xFFFF'0000u);
  // The 16-bit counter wraps to 0 and does not skip it.
  EXPECT_EQ(seqOf(65536), 0u);
  EXPECT_EQ(seqOf(65537), 0x0001'0000u);
}

TEST_F(ClientSessionTest, AFullQueueDropsMessagesAndKeepsTheSession) {
  ClientSession& session = Connect();
  session.Update();
  // The header alone claims the full length, with no data behind it, and that is enough to fill
  // the queue.
  session.Send({.Header = {.Length = NetSession::BUFFER_LENGTH_MAX, .Type = 1}});
  session.Send(MessageData::Of(2, "late"));

  EXPECT_THAT(TakeLog(Engine::LogLevel::Error), ElementsAre(HasSubstr("send buff full drop msg type 2, length 4")));
  EXPECT_TRUE(session.IsConnected());
}

TEST_F(ClientSessionTest, PartsThatCannotCompleteDoNotBlockTheNextMessage) {
  Connect();
  // In order: a continuation without a start, a start too short for its inner header, totals of
  // zero, below zero and far too large, and chunks of 2 + 2 bytes that overshoot a total of 3.
  for (const std::string& damaged :
       {Frame(kNextPart, "orphan"), Frame(kFirstPart, "short"), FirstPart(0, ""), FirstPart(-5, "a"),
        FirstPart(INT32_MAX, "a"), FirstPart(3, "ab") + Frame(kNextPart, "cd")}) {
    // An empty continuation does no harm, and a first part that already holds its whole total
    // needs no other.
    Feed(damaged + FirstPart(4, "ab") + Frame(kNextPart, "") + Frame(kNextPart, "cd") + FirstPart(2, "ef"));

    EXPECT_THAT(std::exchange(received, {}), ElementsAre("9:abcd", "9:ef"));
    EXPECT_THAT(TakeLog(Engine::LogLevel::Error), ElementsAre(HasSubstr("TryGetFullBigDataMessage error")));
  }
}

TEST_F(ClientSessionTest, OnlyAKeyThatFitsSixteenBytesIsAccepted) {
  ClientSession& session = Connect(true);
  session.Update();
  const RSABigIntegerUtils& keyPair = RSABigIntegerUtils::Instance();

  // A refused key leaves the session unconnected, yet the plain message behind it is still
  // delivered.
  Feed(Frame(kSessionKey, keyPair.EncryptBytesPublic("seventeen bytes !")) + Frame(7, "before the key"));
  EXPECT_THAT(TakeLog(Engine::LogLevel::Error), ElementsAre(HasSubstr("BraskXTEAKey key length must is 16")));
  EXPECT_THAT(received, ElementsAre("7:before the key"));
  EXPECT_FALSE(session.IsConnected());

  Feed(Frame(kSessionKey, keyPair.EncryptBytesPublic("sixteen bytes !!")));
  EXPECT_TRUE(session.IsConnected());
  EXPECT_EQ(keyPair.DecryptStringPrivite(keyPair.EncryptStringPublic("a text")), "a text");
}

TEST_F(ClientSessionTest, WithoutEncryptionTheKeyTypeIsAnOrdinaryMessage) {
  Connect();
  Feed(Frame(kSessionKey, "key"));
  EXPECT_THAT(received, ElementsAre("32761:key"));
}

}  // namespace
}  // namespace Brask::NetWork
