/*
 * Checks NetworkManager from Lua scripts that connect to a game server running in its own process.
 * Handlers append their arguments to the Lua table calls; Await steps the client until enough have
 * come in, then returns and clears them. Lobby, game and chat handlers get a state first, while
 * the version session has one callback for the connection and another for messages. SilentServer
 * stands in where a session has to stay unfinished.
 */
#include "client/net/network_manager.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/base/error.h"
#include "tests/support/client/client_test.h"
#include "tests/support/platform/server_process.h"

namespace Brask {
namespace {

using Engine::LogLevel;
using testing::Contains;
using testing::HasSubstr;

// Takes connections and says nothing, so a session that reaches it stays without a key.
class SilentServer {
 public:
  SilentServer() {
    // The port is left at 0, so the system picks one and getsockname reads it back.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener_, any, size) || listen(listener_, 4) || getsockname(listener_, any, &size))
      throw Error("No port");
    port = ntohs(address.sin_port);
  }
  // A copy would close the same descriptor twice.
  SilentServer(const SilentServer&) = delete;
  ~SilentServer() { close(listener_); }

  // Takes the oldest waiting connection and reads it to its end. False when either takes more than two seconds.
  bool OldestConnectionEnds() const {
    // The system completes connections in the backlog by itself, so clients get through before
    // this accept.
    const int connection = Await(listener_) ? accept(listener_, nullptr, nullptr) : -1;
    if (connection < 0) return false;
    char bytes[256];
    // Starts above 0 to enter the loop. Afterwards 0 is an orderly end and -1 a reset, and both
    // count as ended; a positive count means that the wait ran out.
    ssize_t count = 1;
    while (count > 0 && Await(connection)) count = recv(connection, bytes, sizeof bytes, 0);
    close(connection);
    return count <= 0;
  }

  int port = 0;

 private:
  static bool Await(int descriptor) {
    pollfd query{.fd = descriptor, .events = POLLIN, .revents = 0};
    constexpr int kPatience = 2000;  // Milliseconds.
    // poll returns 0 on a timeout and -1 on an error, so 1 means the descriptor is ready.
    return poll(&query, 1, kPatience) == 1;
  }

  int listener_ = socket(AF_INET, SOCK_STREAM, 0);
};

// Scripts talk to game_server.py. The handler `note` writes each of its calls into `calls`.
class NetworkManagerTest : public ClientTest {
 protected:
  NetworkManagerTest() {
    StartClient();
    SetGlobal("port", port_);
    SetGlobal("deadPort", FreePort());
    // The numbers are message types that the server acts on. Once a test has set long, note writes
    // "<long>" for a text equal to it, which checks the content and keeps the expectations short.
    RunLua(R"(
      ECHO, SEND_SPLIT, SEND_OVERSIZE, SEND_DAMAGED, TRICKLE, RESET, SEND_THREE = 1, 2, 3, 4, 5, 6, 7
      net, calls = Brask.xFrame.NetworkManager.Instance, {}
      function note(...)
        local words = {...}
        for i, word in ipairs(words) do words[i] = word == long and "<long>" or tostring(word) end
        calls[#calls + 1] = table.concat(words, " ")
      end)");
  }

  // The three extra frames give surplus calls a chance to show up, so Await(0) can check that
  // nothing was reported.
  std::string Await(int callCount) {
    EXPECT_TRUE(StepUntil([&] { return std::stoi(RunLua("return #calls")) >= callCount; }));
    StepFrames(3);
    return RunLua("local all = table.concat(calls, ', ') calls = {} return all");
  }

  void ConnectLobby(const std::string& handler = "note") {
    // The spaces around the address must not keep it from connecting.
    RunLua("net:ConnectLobby(' 127.0.0.1 ', port, " + handler + ")");
    ASSERT_EQ(Await(1), "CONNECTED");
  }

 private:
  int port_ = FreePort();
  // Declared after port_, which it needs. Both are set up before the constructor body runs.
  ServerProcess server_{{BRASK_PYTHON, BRASK_GAME_SERVER, std::to_string(port_)}, port_};
};

TEST_F(NetworkManagerTest, MessagesCrossEncryptedSplitAndCompressed) {
  ConnectLobby();

  // Thirteen bytes do not fill whole 8-byte XTEA blocks, and the empty text fills none.
  RunLua(
      "net:SendMsgToLobby(ECHO, 'thirteen byte') net:SendMsgToLobby(ECHO, '') net:SendMsgToLobby(TRICKLE, 'slowly')");
  EXPECT_EQ(Await(3), "RECEIVED 100 thirteen byte, RECEIVED 100 , RECEIVED 500 slowly");

  // Squares make the text differ along its length, so swapped or lost parts would show. The reply
  // 201 arrives while 200 is still incomplete, so it is reported first.
  RunLua("long = '' for i = 1, 5000 do long = long .. i * i end net:SendMsgToLobby(SEND_SPLIT, long)");
  EXPECT_EQ(Await(2), "RECEIVED 201 in between, RECEIVED 200 <long>");

  RunLua("long = string.rep('x', 65512) net:SendMsgToLobby(ECHO, long)");
  EXPECT_EQ(Await(1), "RECEIVED 100 <long>");
}

TEST_F(NetworkManagerTest, ABrokenConnectionIsReportedOnceAfterWhatArrived) {
  const std::pair<const char*, const char*> cases[] = {
      {"SEND_OVERSIZE, ''", "RECEIVED 300 last words, DISCONNECTED"},
      {"RESET, ''", "DISCONNECTED"},
      {"ECHO, string.rep('x', 65529)", "DISCONNECTED"},
  };
  for (const auto& [message, calls] : cases) {
    ConnectLobby();
    RunLua(std::string("net:SendMsgToLobby(") + message + ")");
    EXPECT_EQ(Await(1), calls) << message;
  }
  // Closing a slot whose connection has already ended reports nothing more.
  RunLua("net:CloseLobby()");
  EXPECT_EQ(Await(0), "");
}

TEST_F(NetworkManagerTest, ADamagedPayloadOrAFailingHandlerCostsOnlyItsMessage) {
  // The assert comes before note, so message 600 leaves a log entry and no call.
  ConnectLobby("function(state, type, ...) assert(type ~= 600, 'no 600') note(state, type, ...) end");

  RunLua("net:SendMsgToLobby(SEND_DAMAGED, '') net:SendMsgToLobby(SEND_THREE, '')");

  EXPECT_EQ(Await(3), "RECEIVED 401 still here, RECEIVED 601 , RECEIVED 602 ");
  EXPECT_THAT(TakeLog(LogLevel::Error), testing::ElementsAre(testing::_, HasSubstr("no 600")));
}

TEST_F(NetworkManagerTest, AHandlerMayCloseOrReconnectItsOwnSlot) {
  ConnectLobby("function(state, ...) note(state, ...) if state == 'RECEIVED' then net:CloseLobby() end end");
  RunLua("net:SendMsgToLobby(SEND_THREE, '')");
  // The server sends 600, 601 and 602, but closing inside the first call keeps the other two from
  // the handler.
  EXPECT_EQ(Await(1), "RECEIVED 600 ");
  EXPECT_THROW(RunLua("net:SendMsgToLobby(ECHO, '')"), Lua::ScriptError);

  // The handler replaces the session that is calling it, in the same slot.
  RunLua(
      "net:ConnectGame('127.0.0.1', deadPort, function(state) note(state) net:ConnectGame('127.0.0.1', port, note) "
      "end)");
  EXPECT_EQ(Await(2), "CONNECT_FAILED, CONNECTED");
}

TEST_F(NetworkManagerTest, ABadHostIsReportedForLobbyAndChatAndRaisedForTheOthers) {
  // 70000 lies beyond the highest port, 65535.
  RunLua("net:ConnectLobby('no..host', port, note) net:ConnectChat('127.0.0.1', 70000, note)");
  EXPECT_EQ(Await(2), "CONNECT_FAILED, CONNECT_FAILED");
  EXPECT_THROW(RunLua("net:ConnectGame('no..host', port, note)"), Lua::ScriptError);
  EXPECT_THROW(RunLua("net:ConnectVersion('', port, note, note)"), Lua::ScriptError);

  // The bar separates hosts, and a bad first one gives way to the next.
  RunLua("net:ConnectChat('no..host|127.0.0.1', port, note)");
  EXPECT_EQ(Await(1), "CONNECTED");
}

TEST_F(NetworkManagerTest, TheVersionSessionIsPlainAndClosesAtTheEndOfTheUpdate) {
  RunLua("net:ConnectVersion('127.0.0.1', deadPort, note, note)");
  EXPECT_EQ(Await(1), "false");

  // DisconnectVersion is called during message 600, yet 601 and 602 still reach the handler,
  // because the session closes at the end of the update.
  RunLua("net:ConnectVersion('127.0.0.1', port, note, function(type) note(type) net:DisconnectVersion() end)");
  EXPECT_EQ(Await(1), "true");
  RunLua("net:SendMsgToVersion(SEND_THREE, 'not encrypted')");
  EXPECT_EQ(Await(1), "600, 601, 602");
  EXPECT_THAT(TakeLog(LogLevel::Info), Contains("SendMsgToVersion:7"));
  EXPECT_THROW(RunLua("net:SendMsgToVersion(ECHO, '')"), Lua::ScriptError);

  // Sends without waiting for the connection. When the server then breaks it off, neither callback
  // is told.
  RunLua("net:ConnectVersion('127.0.0.1', port, note, note) net:SendMsgToVersion(SEND_OVERSIZE, '')");
  EXPECT_EQ(Await(2), "true, 300 last words");
}

TEST_F(NetworkManagerTest, ASessionThatIsReplacedOrClosedWhileConnectingLetsItsConnectionGo) {
  const SilentServer lobby;
  const SilentServer version;
  SetGlobal("lobbyPort", lobby.port);
  SetGlobal("versionPort", version.port);

  RunLua("net:ConnectLobby('127.0.0.1', lobbyPort, note)");
  // Enough frames for the connection to be made; without a key the session still does not count as
  // connected.
  StepFrames(3);
  RunLua("net:ConnectLobby('127.0.0.1', lobbyPort, note)");
  // Connections are accepted in order, so this is the replaced one, not its successor.
  EXPECT_TRUE(lobby.OldestConnectionEnds());

  // Not one frame has polled it, so it is still connecting.
  RunLua("net:ConnectVersion('127.0.0.1', versionPort, note, note) net:CloseVersion()");
  EXPECT_TRUE(version.OldestConnectionEnds());
  EXPECT_EQ(Await(0), "");
}

}  // namespace
}  // namespace Brask
