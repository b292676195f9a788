// Checks at start that the expansion file is in use, and lets the player download it again when it is not.
#pragma once

#include <string>

#include "client/framework/asset/downloader.h"
#include "core/record/fields.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"

namespace Brask {

// The information file that tells where the expansion file is to be had.
struct OBBInfo {
  std::string md5;
  std::string url;
  int32_t size = 0;

  BRASK_FIELDS(md5, url, size)

  // What follows the last "/" of the url. Raises a DataError unless that is a plain file name.
  std::string fileName() const;
};

class ObbGuarder : public Engine::Component {
 public:
  void StartCheckObb();
  // Begins the repair.
  void StartDownloadObbInfo(const std::string& url);
  void Restart();

  Engine::Event<> onFinish;  // The check has succeeded.
  Engine::Handle<Engine::PlainText> state;
  Engine::Handle<Engine::Canvas> canvas;
  Engine::Handle<Engine::Button> exitButton;

 protected:
  void OnCreate() override;
  void OnStart() override { StartCheckObb(); }
  void OnUpdate() override { mDownloader->Update(); }
  void OnDestroy() override;

 private:
  std::string obbInfoPath() const;
  std::string obbPath() const { return mObbDirectory + "/" + mObbInfo.fileName(); }
  std::string obbPathTemp() const { return obbPath() + ".temp"; }

  void OnInfoDownloaded(bool success);
  void OnObbDownloaded(bool success);
  bool InstallObb() const;
  void OfferButton(const std::string& text, std::function<void()> onClick);

  OBBInfo mObbInfo;
  std::string mObbDirectory;
  Shared<Vessa::VessaDownloader> mDownloader;
};

}  // namespace Brask
