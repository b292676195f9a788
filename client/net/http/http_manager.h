// HTTP requests and downloads for the scripts. Start-up does not add it; whoever uses it does.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "client/framework/util/singleton.h"
#include "client/net/http/downloader.h"

namespace Brask {

// Callbacks run on the main thread.
class HttpManager : public Engine::Component, public ComponentInstance<HttpManager> {
 public:
  // Only a success has a body.
  using Callback = std::function<void(Http::NetState, const std::string& url, const std::optional<std::string>& body)>;

  // While a request for a URL is in flight, another for it is ignored and gets no callback.
  void Get(const std::string& url, Callback callback);
  void Post(const std::string& url, const std::map<std::string, std::string>& form, Callback callback);

  // While the URL is being downloaded, this gives that downloader and drops the callback.
  Shared<Http::Downloader> DownFile(const std::string& url, const std::string& filePath,
                                    Http::Downloader::Callback callback);
  void RemoveDownloader(const std::string& url) { _downloaderDict.erase(url); }

 protected:
  void OnCreate() override { BecomeInstance(*this); }
  void OnDestroy() override;

 private:
  void Start(Engine::HttpOptions options, Callback callback);
  Engine::Routine Await(std::string url, Callback callback);

  Engine::Transient<std::map<std::string, Shared<Http::Downloader>>> _downloaderDict;
  Engine::Transient<std::map<std::string, Shared<Engine::HttpRequest>>> _requestDict;
};

}  // namespace Brask
