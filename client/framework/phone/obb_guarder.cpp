/*
 * Tests whether the packaged assets come from the expansion file, and can fetch that file anew. A
 * passed check raises onFinish; otherwise the repair waits for a call to StartDownloadObbInfo.
 * From there each step starts the next: the information file is downloaded and parsed, the
 * expansion file is downloaded under a temporary name, its MD5 is compared, and it is renamed into
 * place before a restart is offered. One downloader serves both downloads and advances in
 * OnUpdate.
 */
#include "client/framework/phone/obb_guarder.h"

#include <filesystem>

#include "client/framework/log/xlog.h"
#include "client/framework/phone/platform.h"
#include "client/framework/scene/scene_extension.h"
#include "client/framework/util/hash_helper.h"
#include "client/framework/util/text.h"
#include "core/record/json_format.h"
#include "platform/files/files.h"
#include "platform/system/application.h"

namespace Brask {

std::string OBBInfo::fileName() const {
  std::string name = AfterLast(url, '/');
  // The name is joined to the expansion folder, so it must not lead out of it. "a/b/main.obb"
  // gives "main.obb", while "a/b/" leaves an empty name and raises the error.
  if (name.empty() || name == "." || !Engine::StaysInside(name)) throw DataError("The url '" + url + "' names no file");
  return name;
}

void ObbGuarder::OnCreate() {
  mDownloader = MakeShared<Vessa::VessaDownloader>();
  mObbDirectory = PlatformEnvironment::Instance().GetObbDirectory();
}

void ObbGuarder::OnDestroy() {
  // The downloader's callbacks hold a pointer to this object, so it is stopped before the object
  // goes.
  mDownloader->Stop();
  onFinish.Clear();
}

std::string ObbGuarder::obbInfoPath() const {
  // The version is part of the name, so the information of one version isn't taken for that of
  // another.
  return Format("{0}/{1}_obb.info", Engine::Application().persistentDataPath, Engine::Application().version);
}

void ObbGuarder::StartCheckObb() {
  state->SetEnabled(true);
  state->text = "Checking client integrity...";
  // Without the expansion file, the assets are served from the base package.
  if (Engine::Application().packagedAssetsPath.find("base.apk") != std::string::npos) {
    XLog::LogDebug("obb file is not correct or lost");
    // Clears out the information of an earlier attempt; a missing file is no error here.
    std::filesystem::remove(obbInfoPath());
    return;
  }
  XLog::LogDebug("obb file is complete and right");
  state->SetEnabled(false);
  onFinish.Invoke();
}

void ObbGuarder::StartDownloadObbInfo(const std::string& url) {
  mDownloader->Start(
      url, obbInfoPath(), 0, nullptr, [this](bool success) { OnInfoDownloaded(success); }, false);
}

void ObbGuarder::Restart() { Engine::Application().Quit(); }

void ObbGuarder::OnInfoDownloaded(bool success) {
  if (!success)
    return XLog::LogDebug("get obb info from:{0} failed with error:{1}", mDownloader->url, mDownloader->error);
  // Also catches a url that names no file, because obbPathTemp calls fileName.
  try {
    mObbInfo = JsonSerialize::Deserialize<OBBInfo>(WithoutByteOrderMark(Engine::ReadFile(obbInfoPath())));
    const auto showProgress = [this](float fraction) {
      state->text = Format("Fixing client...{0:F}%", fraction * 100);
    };
    mDownloader->Start(
        mObbInfo.url, obbPathTemp(), mObbInfo.size, showProgress, [this](bool ok) { OnObbDownloaded(ok); }, false);
  } catch (const std::exception& failure) {
    XLog::LogWarning(std::string("download OBBInfo failed ") + failure.what());
  }
}

void ObbGuarder::OnObbDownloaded(bool success) {
  constexpr int32_t kFramesBeforeRestartOffer = 2;
  if (!success) XLog::LogDebug("download obb file failed with error:{0}", mDownloader->error);
  // A completed download with the wrong digest takes the same path as a failed one, down to the
  // retry button.
  if (success && InstallObb()) {
    SceneExtension::InvokeFrameDelay(
        *this,
        [this] {
          XLog::LogDebug("streamingAssets:{0}", Engine::Application().packagedAssetsPath);
          OfferButton("Please restart to play game", [this] { Restart(); });
        },
        kFramesBeforeRestartOffer);
    return;
  }
  XLog::LogDebug("download obb file failed");
  OfferButton("Failed to fix client,you can check network then retry", [this] {
    exitButton->object().SetActive(false);
    StartCheckObb();
  });
}

bool ObbGuarder::InstallObb() const {
  const std::string digest = HashHelper::MD5File(obbPathTemp());
  // The expected digest may be in either case. An empty computed digest is refused by itself, as
  // it would otherwise match an empty md5 field.
  if (digest.empty() || digest != ToLower(mObbInfo.md5)) {
    std::filesystem::remove(obbPathTemp());
    return false;
  }
  // Comes after the comparison, so a partial or wrong file doesn't get the final name. Both names
  // lie in the same folder.
  std::filesystem::rename(obbPathTemp(), obbPath());
  return true;
}

void ObbGuarder::OfferButton(const std::string& text, std::function<void()> onClick) {
  state->text = text;
  // The same button serves restart and retry; without this, an earlier action would run along with
  // the new one.
  exitButton->clicked.Clear();
  exitButton->clicked.Add(*this, std::move(onClick));
  exitButton->object().SetActive(true);
}

}  // namespace Brask
