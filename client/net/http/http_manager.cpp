/*
 * Runs HTTP work on behalf of a component and keeps what is in flight in two dictionaries keyed by
 * URL. Get and Post both go through Start, which registers the request, and Await, which sends it,
 * waits for its end, unregisters it and reports. DownFile leaves the work to a Downloader, whose
 * callback takes the entry out again.
 */
#include "client/net/http/http_manager.h"

#include <vector>

namespace Brask {
namespace {

// Lets the requests of a destroyed manager run to their end.
struct UnattendedRequests : Engine::Service {
  void Run(Engine::Phase) override {
    std::erase_if(requests, [](const auto& request) { return request->done(); });
  }

  // A share held here keeps a request alive once the manager has let go of it.
  std::vector<Shared<Engine::HttpRequest>> requests;
};

}  // namespace

void HttpManager::Get(const std::string& url, Callback callback) { Start({.url = url}, std::move(callback)); }

void HttpManager::Post(const std::string& url, const std::map<std::string, std::string>& form, Callback callback) {
  Start({.url = url, .method = Engine::HttpMethod::Post, .form = {form.begin(), form.end()}}, std::move(callback));
}

void HttpManager::Start(Engine::HttpOptions options, Callback callback) {
  const std::string url = options.url;
  // The URL alone is the key, so a Post is also ignored while a Get for the same URL runs.
  if (_requestDict.contains(url)) return;
  _requestDict[url] = MakeShared<Engine::HttpRequest>(std::move(options));
  StartRoutine(Await(url, std::move(callback)));
}

Engine::Routine HttpManager::Await(std::string url, Callback callback) {
  // This share outlives the erase below, so the state and body can still be read for the callback.
  const Shared<Engine::HttpRequest> request = _requestDict.at(url);
  request->Send();
  const Engine::Wait ended = Engine::Until([&request] { return request->done(); });
  co_await ended;

  // Erased before the callback, which may thus request the same URL again.
  _requestDict.erase(url);
  if (!callback) co_return;
  callback(Http::StateOf(*request), url, request->failed() ? std::nullopt : std::optional(request->body()));
}

Shared<Http::Downloader> HttpManager::DownFile(const std::string& url, const std::string& filePath,
                                               Http::Downloader::Callback callback) {
  if (const auto running = _downloaderDict.find(url); running != _downloaderDict.end()) return running->second;
  const auto downloader = MakeShared<Http::Downloader>(*this);
  // Registered before the start, so that the callback finds an entry to remove however early it
  // comes.
  _downloaderDict[url] = downloader;
  downloader->StartDown(url, filePath, [this, url, filePath, callback](Http::NetState state, const auto&, const auto&) {
    RemoveDownloader(url);
    if (callback) callback(state, url, filePath);
  });
  return downloader;
}

void HttpManager::OnDestroy() {
  for (const auto& [url, downloader] : _downloaderDict) downloader->Close();
  _downloaderDict.clear();
  for (const auto& [url, request] : _requestDict) Engine::State<UnattendedRequests>().requests.push_back(request);
  _requestDict.clear();
}

}  // namespace Brask
