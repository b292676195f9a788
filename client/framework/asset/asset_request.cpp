/*
 * Ties the life of a request to the objects that hold it: each holder entry stands for one
 * reference, and Update gives back those of destroyed holders before it looks at completion.
 */
#include "client/framework/asset/asset_request.h"

#include "client/framework/asset/asset_log.h"
#include "core/containers/list.h"

namespace Brask::Vessa {

std::string AssetRequest::PrintCapture() const {
  return Format("{0}\t{1}\t{2}\t{3}", url, assetType ? assetType->name() : "", refCount(),
                mRequires ? Count(*mRequires) : 0);
}

void AssetRequest::Require(Engine::Object& holder) {
  if (!mRequires) mRequires.emplace();
  mRequires->emplace_back(holder);
  Retain();
}

void AssetRequest::Dequire(const Engine::Object& holder) {
  if (mRequires && Remove(*mRequires, &holder)) Release();
}

void AssetRequest::UpdateRequires() {
  if (!mRequires) return;
  for (size_t destroyed = std::erase(*mRequires, nullptr); destroyed > 0; --destroyed) Release();
  if (mRequires->empty()) mRequires.reset();
}

bool AssetRequest::Update() {
  UpdateRequires();
  if (!isDone()) return true;
  // The list is emptied first, so each callback runs once and one added meanwhile waits for the
  // next Update.
  for (const auto& callback : std::exchange(completed, {})) Engine::Guarded([&] { callback(*this); });
  return false;
}

void AssetRequest::Fail(std::string message) {
  XLog::Log(message);
  error = std::move(message);
}

}  // namespace Brask::Vessa
