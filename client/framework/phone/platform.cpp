/*
 * Carries out device operations by calling Java objects, and saves screenshots at the end of a
 * frame. The Android variant looks up the current activity at each call that needs one, while
 * PlatformEnvironment and ExternalCallAndroid keep the objects they obtained when constructed.
 * Some calls go to Android's own classes; others, such as those for the clipboard, need methods
 * that the application's activity itself must provide.
 */
#include "client/framework/phone/platform.h"

#include "client/framework/asset/path_setting.h"
#include "client/net/trace_log.h"
#include "platform/files/files.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"

namespace Brask {
namespace {

using Engine::Java;
using Engine::JavaRef;

void CaptureScreen() {
  Engine::Texture picture(Engine::Screen().width, Engine::Screen().height, Engine::TextureFormat::Rgb24);
  picture.ReadBack(Engine::Camera::ScreenImage(), 0, 0);
  // The name is fixed, so all captures go to the same file.
  const std::string path = Vessa::PathSetting::Instance().persistentDataPath + "/101.png";
  Engine::WriteFile(path, picture.EncodePng());
  Engine::LogInfo(Format("截屏了一张图片: {0}", path));
}

}  // namespace

std::string PlatformInternal::GetDeviceName() { return Engine::Device().model; }

void PlatformInternal::Exit() { Engine::Application().Quit(); }

void PlatformIntenalAndroid::RestartApplication() {
  constexpr int32_t kNoAnimation = 0x10000;
  const JavaRef activity = Java().CurrentActivity();
  const JavaRef packageManager = activity->CallFor<JavaRef>("getPackageManager");
  const Engine::JavaValue packageName = activity->Call("getPackageName");
  // The launch intent serves to find the component that starts the application; the restart intent
  // is then built from that component.
  const Engine::JavaValue component =
      packageManager->CallFor<JavaRef>("getLaunchIntentForPackage", {packageName})->Call("getComponent");
  const JavaRef intent =
      Java().Class("android.content.Intent")->CallFor<JavaRef>("makeRestartActivityTask", {component});
  intent->Call("setFlags", {kNoAnimation});
  activity->Call("startActivity", {intent});
}

// Usable bytes on the partition of the data directory. IsDiskFull compares them with 50 * 1024 *
// 1024 = 52428800, so exactly that many free bytes don't count as full.
int64_t PlatformIntenalAndroid::GetSystemAvailableSize() {
  return Java()
      .Class("android.os.Environment")
      ->CallFor<JavaRef>("getDataDirectory")
      ->CallFor<int64_t>("getUsableSpace");
}

void PlatformIntenalAndroid::Exit() {
  // Closes the activity before the process is killed by its own id. The exit call at the end
  // matters if execution gets past the kill.
  Java().CurrentActivity()->Call("finish");
  const JavaRef process = Java().Class("android.os.Process");
  process->Call("killProcess", {process->Call("myPid")});
  Java().Class("java.lang.System")->Call("exit", {0});
}

bool PlatformIntenalAndroid::MoveToBackground() {
  // With true the task moves back even when this activity isn't its root; with false Android would
  // refuse that.
  return Java().CurrentActivity()->CallFor<bool>("moveTaskToBack", {true});
}

void PlatformIntenalAndroid::ClipboardCopy(const std::string& copyStr) {
  Java().CurrentActivity()->Call("ClipboardCopy", {copyStr});
}

std::string PlatformIntenalAndroid::ClipboardPaste(int32_t index) {
  return Java().CurrentActivity()->CallFor<std::string>("ClipboardPaste", {index});
}

bool PlatformIntenalAndroid::IsMobilePCDevice() {
  // The system feature by which Google Play Games on PC can be recognised.
  const std::string feature = "com.google.android.play.feature.HPE_EXPERIENCE";
  return Java().CurrentActivity()->CallFor<JavaRef>("getPackageManager")->CallFor<bool>("hasSystemFeature", {feature});
}

PlatformEnvironment::PlatformEnvironment() {
  const JavaRef activity = Java().CurrentActivity();
  mFundation = Java().Class("com.game.common.GlobalFundation");
  mFundationInstance = mFundation->CallFor<JavaRef>("getInstance");
  // Done in the constructor, so that restartApplication and getObbDirectory can't be called on the
  // instance through this class before its init.
  mFundationInstance->Call("init", {activity, Engine::JavaValue()});
}

ExternalCallAndroid::ExternalCallAndroid() {
  try {
    mActivityJo = Java().CurrentActivity();
  } catch (const Error& failure) {
    NetWork::TraceLog::Trace(failure.what());
  }
}

void ScreenshotHandler::OnPhase(Engine::Phase phase) {
  // Other phases are passed over, because the picture is read back from the screen and has to be
  // complete.
  if (phase != Engine::Phase::FrameEnd) return;
  // Two requests within one frame make two captures, and the count is then back at 0.
  for (; pendingCaptures_ > 0; --pendingCaptures_) Engine::Guarded(CaptureScreen);
}

}  // namespace Brask
