/*
 * Keeps one session slot per server and passes session events on to Lua handlers. A connect call
 * stores the handler, resolves the host, creates a session, subscribes to its events and starts
 * it; OnUpdate then polls the sessions, and most events are raised from there. The listeners refer
 * to the handler slot and not to a copy, so an event reaches whatever handler the slot holds at
 * that moment. Dropping a session unsubscribes first, so closing is silent.
 */
#include "client/net/network_manager.h"

#include <utility>

#include "client/net/dns_cache.h"
#include "core/base/format.h"
#include "core/table/string_utils.h"

namespace Brask {
namespace {

using NetWork::ClientSession;
using NetWork::IMessageTrans;
using NetWork::SessionEventArgs;

constexpr int32_t kBufferSize = 56000;
constexpr int32_t kGameBufferSize = 512000;

Engine::EndPoint FindEndPoint(const std::string& host, int32_t port) {
  const auto address = NetWork::DnsCache::Hostname2ip(std::string(StringUtils::Trim(host)));
  if (!address) throw ArgumentError(Format("The host \"{0}\" has no address", host));
  // Accepts 0 to 65535; -1 or 65536 would otherwise be cut to another port by the cast below.
  if (!std::in_range<uint16_t>(port)) throw ArgumentError(Format("{0} is not a port", port));
  return {*address, static_cast<uint16_t>(port)};
}

// The copy keeps the handler while it runs, as it may close its own slot.
void Report(Lua::Value handler, const auto&... args) {
  if (handler) handler.Call(args...);
}

}  // namespace

void NetworkManager::ConnectLobby(const std::string& host, int32_t port, const Lua::Value& handler) {
  // Stored before the attempt, because a failure is reported through this slot.
  _lobbyLuaHandler = handler;
  ConnectOrReport(_sessionLobby, _lobbyLuaHandler, host, port);
}

void NetworkManager::ConnectGame(const std::string& host, int32_t port, const Lua::Value& handler) {
  _gameLuaHandler = handler;
  // Nothing is caught here, so a bad host or port reaches the caller as an ArgumentError.
  Connect(_sessionGame, _gameLuaHandler, {kGameBufferSize, FindEndPoint(host, port), _needCryptoMessage});
}

void NetworkManager::ConnectChat(const std::string& host, int32_t port, const Lua::Value& handler) {
  _chatLuaHandler = handler;
  ConnectOrReport(_sessionChat, _chatLuaHandler, host, port);
}

void NetworkManager::ConnectOrReport(Session& session, Lua::Value& handler, const std::string& host, int32_t port) {
  try {
    Connect(session, handler, {kBufferSize, FindEndPoint(host, port), _needCryptoMessage});
  } catch (const std::exception& error) {
    Engine::LogError(error.what());
    Report(handler, STATE_CONNECT_FAILED);
  }
}

void NetworkManager::Connect(Session& session, Lua::Value& handler, const NetWork::ClientSessionSettings& settings) {
  // Created before the old session is dropped, so an exception from the constructor leaves the
  // session slot as it was.
  const auto opened = MakeShared<ClientSession>(settings);
  Drop(session);
  session = opened;

  // The captured handler is a member of this manager and the state text is a constant, so both are
  // still valid after Connect has returned.
  const auto reportState = [&handler](const char* state) {
    return [&handler, state](IMessageTrans&, const SessionEventArgs&) { Report(handler, state); };
  };
  opened->Connected.Add(*this, reportState(STATE_CONNECTED));
  opened->ConnectFail.Add(*this, reportState(STATE_CONNECT_FAILED));
  opened->Disconnected.Add(*this, reportState(STATE_DISCONNECTED));
  opened->DataReceived.Add(*this, [&handler](IMessageTrans&, const SessionEventArgs& event) {
    Report(handler, STATE_RECEIVED, event.Message.Header.Type, event.Message.Data);
  });
  // Comes after the subscriptions, because a connect that is refused at once raises ConnectFail
  // inside this call. The local share keeps the session alive if the handler closes the slot
  // meanwhile.
  opened->Connect();
}

void NetworkManager::ConnectVersion(const std::string& host, int32_t port, const Lua::Value& connectedHandler,
                                    const Lua::Value& dataHandler) {
  // Must precede the assignments below, as it clears both handlers. It also cancels a pending
  // DisconnectVersion, which would otherwise close the new session at the next update.
  CloseVersion();
  // CryptoMessage stays false, so Connected is raised as soon as the socket is connected, without
  // waiting for a session key.
  const auto opened = MakeShared<ClientSession>(NetWork::ClientSessionSettings{kBufferSize, FindEndPoint(host, port)});
  _sessionVersion = opened;
  _versionConnectedHandler = connectedHandler;
  _versionDataHandler = dataHandler;

  opened->Connected.Add(*this, [this](IMessageTrans&, const SessionEventArgs&) {
    Engine::LogInfo("connect version server success");
    Report(_versionConnectedHandler, true);
  });
  opened->ConnectFail.Add(*this, [this](IMessageTrans&, const SessionEventArgs&) {
    Engine::LogInfo("connect version server CONNECT_FAILED");
    Report(_versionConnectedHandler, false);
  });
  opened->DataReceived.Add(*this, [this](IMessageTrans&, const SessionEventArgs& event) {
    Engine::LogInfo("new version info RECEIVED");
    Report(_versionDataHandler, event.Message.Header.Type, event.Message.Data);
  });
  opened->Connect();
}

void NetworkManager::Send(const Session& session, int32_t type, std::string payload) {
  // A session that lost its connection by itself stays in its slot and passes this check; only a
  // slot that was never filled or has been dropped raises.
  if (!session) throw StateError(Format("There is no session to send message {0} on", type));
  session->Send(NetWork::MessageData::Of(type, std::move(payload)));
}

void NetworkManager::SendMsgToVersion(int32_t type, std::string payload) {
  Engine::LogInfo(Format("SendMsgToVersion:{0}", type));
  Send(_sessionVersion, type, std::move(payload));
}

void NetworkManager::Drop(Session& session) {
  if (!session) return;
  // The session can outlive its slot while OnUpdate holds a share of it. Without its listeners it
  // can no longer reach the handlers.
  for (auto* event : {&session->Connected, &session->ConnectFail, &session->Disconnected, &session->DataReceived}) {
    event->RemoveOwnedBy(*this);
  }
  session->Close();
  session.reset();
}

void NetworkManager::Close(Session& session, Lua::Value& handler) {
  Drop(session);
  handler = {};
}

void NetworkManager::CloseVersion() {
  Close(_sessionVersion, _versionConnectedHandler);
  _versionDataHandler = {};
  _disconnectVersionFlag = false;
}

void NetworkManager::OnUpdate() {
  for (const Session* slot : {&_sessionLobby, &_sessionGame, &_sessionChat, &_sessionVersion}) {
    // The copy keeps the session alive when a handler closes or replaces its slot during Update.
    if (const Shared<ClientSession> session = *slot) session->Update();
  }
  // Checked after the loop, so the version session is polled once more before it closes and a
  // message queued earlier still has a chance to be written.
  if (_disconnectVersionFlag) CloseVersion();
}

void NetworkManager::OnDestroy() {
  CloseLobby();
  CloseGame();
  CloseChat();
  CloseVersion();
}

}  // namespace Brask
