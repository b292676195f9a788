/*
 * Registers the two network managers, the downloader and its result enum with the Lua binder under
 * their xFrame names. Scripts reach a manager through its static Instance and call the methods
 * from there.
 */
#include "client/net/net_classes.h"

#include "client/lua/binder.h"
#include "client/net/http/http_manager.h"
#include "client/net/network_manager.h"

namespace Brask {

void PublishNetworking(Lua::Binder& binder) {
  // The strings are what scripts look up, so a C++ method can be renamed freely but its string
  // cannot. CloseVersion acts at once, while DisconnectVersion waits for the manager's update.
  binder.Class<NetworkManager, Engine::Component>("xFrame.NetworkManager")
      .StaticProperty("Instance", &NetworkManager::Instance)
      .Method("ConnectLobby", &NetworkManager::ConnectLobby)
      .Method("SendMsgToLobby", &NetworkManager::SendMsgToLobby)
      .Method("CloseLobby", &NetworkManager::CloseLobby)
      .Method("ConnectGame", &NetworkManager::ConnectGame)
      .Method("SendMsgToGame", &NetworkManager::SendMsgToGame)
      .Method("CloseGame", &NetworkManager::CloseGame)
      .Method("ConnectChat", &NetworkManager::ConnectChat)
      .Method("SendMsgToChat", &NetworkManager::SendMsgToChat)
      .Method("CloseChat", &NetworkManager::CloseChat)
      .Method("ConnectVersion", &NetworkManager::ConnectVersion)
      .Method("SendMsgToVersion", &NetworkManager::SendMsgToVersion)
      .Method("DisconnectVersion", &NetworkManager::DisconnectVersion)
      .Method("CloseVersion", &NetworkManager::CloseVersion);

  binder.Class<HttpManager, Engine::Component>("xFrame.HttpManager")
      .StaticProperty("Instance", &HttpManager::Instance)
      .Method("Get", &HttpManager::Get)
      .Method("Post", &HttpManager::Post)
      .Method("DownFile", &HttpManager::DownFile)
      .Method("RemoveDownloader", &HttpManager::RemoveDownloader);

  // Scripts get these values as the first argument of the HTTP and download callbacks.
  binder.Enum<Http::NetState>("xFrame.Http.NetState");
  // StartDown and MergeFile are not published: a script gets a running downloader from
  // HttpManager's DownFile and can only watch or close it.
  binder.Class<Http::Downloader>("xFrame.Http.Downloader")
      .Property("TotalSize", &Http::Downloader::TotalSize)
      .Property("IsDone", &Http::Downloader::IsDone)
      .Property("IsFailed", &Http::Downloader::IsFailed)
      .Property("Progress", &Http::Downloader::Progress)
      .Property("DownloadedSize", &Http::Downloader::DownloadedSize)
      .Method("Close", &Http::Downloader::Close);
}

}  // namespace Brask
