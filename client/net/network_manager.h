// The scripts' only door to the game servers: one session each for lobby, game, chat and version.
#pragma once

#include <string>

#include "client/framework/util/singleton.h"
#include "client/lua/value.h"
#include "client/net/session/client_session.h"
#include "platform/scene/component.h"

namespace Brask {

// A host is "name" or "name|fallback". A lobby, game or chat handler gets a state text, and after "RECEIVED" the
// message's type and payload. Connecting again closes the slot's earlier session without a report.
class NetworkManager : public Engine::Component, public ComponentInstance<NetworkManager> {
 public:
  static constexpr const char* STATE_CONNECTED = "CONNECTED";
  static constexpr const char* STATE_CONNECT_FAILED = "CONNECT_FAILED";
  static constexpr const char* STATE_DISCONNECTED = "DISCONNECTED";
  static constexpr const char* STATE_RECEIVED = "RECEIVED";

  // For lobby and chat a bad host is "CONNECT_FAILED"; for game and version it raises an Error.
  void ConnectLobby(const std::string& host, int32_t port, const Lua::Value& handler);
  void ConnectGame(const std::string& host, int32_t port, const Lua::Value& handler);
  void ConnectChat(const std::string& host, int32_t port, const Lua::Value& handler);
  // The first handler gets true or false, the second a type and a payload. A lost connection is not reported.
  void ConnectVersion(const std::string& host, int32_t port, const Lua::Value& connectedHandler,
                      const Lua::Value& dataHandler);

  // What is sent before "CONNECTED" goes out unencrypted.
  void SendMsgToLobby(int32_t type, std::string payload) { Send(_sessionLobby, type, std::move(payload)); }
  void SendMsgToGame(int32_t type, std::string payload) { Send(_sessionGame, type, std::move(payload)); }
  void SendMsgToChat(int32_t type, std::string payload) { Send(_sessionChat, type, std::move(payload)); }
  void SendMsgToVersion(int32_t type, std::string payload);

  void CloseLobby() { Close(_sessionLobby, _lobbyLuaHandler); }
  void CloseGame() { Close(_sessionGame, _gameLuaHandler); }
  void CloseChat() { Close(_sessionChat, _chatLuaHandler); }
  void CloseVersion();
  // Closes it at the end of the manager's update.
  void DisconnectVersion() { _disconnectVersionFlag = true; }

 protected:
  void OnCreate() override { BecomeInstance(*this, "NetworkManager is a Singleton Class!"); }
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  using Session = Engine::Transient<Shared<NetWork::ClientSession>>;

  void Connect(Session& session, Lua::Value& handler, const NetWork::ClientSessionSettings& settings);
  void ConnectOrReport(Session& session, Lua::Value& handler, const std::string& host, int32_t port);
  static void Send(const Session& session, int32_t type, std::string payload);
  void Close(Session& session, Lua::Value& handler);
  void Drop(Session& session);

  bool _needCryptoMessage = true;
  Session _sessionLobby;
  Lua::Value _lobbyLuaHandler;
  Session _sessionGame;
  Lua::Value _gameLuaHandler;
  Session _sessionChat;
  Lua::Value _chatLuaHandler;
  Session _sessionVersion;
  Lua::Value _versionConnectedHandler;
  Lua::Value _versionDataHandler;
  bool _disconnectVersionFlag = false;
};

}  // namespace Brask
