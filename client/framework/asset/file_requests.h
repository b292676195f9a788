// Requests for files that no bundle holds.
#pragma once

#include "client/framework/asset/asset_request.h"
#include "platform/files/assets.h"

namespace Brask::Vessa {

// Gives the text for the text-asset type and otherwise the bytes; never an asset.
class FileAssetRequest : public AssetRequest {
 public:
  void Load() override;
  void Unload() override;

 private:
  void DirectLoad();
  void PackageLoad();
  void Store(std::string content);
};

// Gives an asset for the texture and audio-clip types, and otherwise both text and bytes.
class FileAsssetAsyncRequest : public FileAssetRequest {
 public:
  void Load() override;
  bool isDone() override;

 private:
  Asset Read();

  std::optional<Engine::AsyncLoad> mRequest;
};

}  // namespace Brask::Vessa
