/*
 * Reads one file into a request, either within Load or through an AsyncLoad that isDone polls. The
 * blocking request picks its reader by the form of the URL, and Store then keeps either text or
 * bytes. The asynchronous one inherits Unload but has its own Read, whose asset reaches the
 * request only through isDone.
 */
#include "client/framework/asset/file_requests.h"

#include "client/framework/asset/asset_log.h"
#include "client/framework/util/text.h"
#include "platform/files/files.h"
#include "platform/render/texture.h"

namespace Brask::Vessa {

using Engine::ObjectType;

void FileAssetRequest::Load() { Engine::IsFileUrl(url) ? PackageLoad() : DirectLoad(); }

void FileAssetRequest::Unload() {
  // The exchange clears the pointer, so a second Unload cannot destroy the same asset again.
  Engine::Destroy(std::exchange(asset, nullptr));
  bytes.reset();
  text.reset();
}

void FileAssetRequest::DirectLoad() {
  try {
    Store(Engine::ReadFile(url));
  } catch (const std::exception&) {
    XLog::Log("Load file failed, " + url + " !");
  }
}

void FileAssetRequest::PackageLoad() {
  try {
    Store(Engine::ReadLocation(url));
  } catch (const std::exception& failure) {
    Fail(Format("Load File failed with error:{0}.{1}", failure.what(), url));
  }
}

void FileAssetRequest::Store(std::string content) {
  if (assetType == ObjectType::Of<Engine::TextAsset>()) {
    text = WithoutByteOrderMark(content);
  } else {
    bytes = std::move(content);
  }
}

void FileAsssetAsyncRequest::Load() {
  Unload();
  mRequest.emplace([this] { return Read(); });
}

// Collects the result once. mRequest is then empty, and later calls return true at once, as they
// do before any Load.
bool FileAsssetAsyncRequest::isDone() {
  if (!mRequest) return true;
  if (!mRequest->done()) return false;
  asset = mRequest->Result();
  mRequest.reset();
  return true;
}

// A file that cannot be read ends the request with nothing stored.
Asset FileAsssetAsyncRequest::Read() {
  try {
    std::string content = Engine::ReadLocation(url);
    if (assetType == ObjectType::Of<Engine::Texture>()) return Engine::DecodeTexture(content);
    if (assetType == ObjectType::Of<Engine::AudioClip>()) return Engine::Create<Engine::AudioClip>(std::move(content));
    // The text is made first, because the next line moves the content away.
    text = WithoutByteOrderMark(content);
    bytes = std::move(content);
  } catch (const Error&) {
    bytes.reset();
  }
  return nullptr;
}

}  // namespace Brask::Vessa
