// Operations on the device. A failure on the Java side reaches the caller as a JavaError.
#pragma once

#include <cstdint>
#include <string>

#include "client/framework/util/singleton.h"
#include "platform/phone/java_bridge.h"
#include "platform/scene/component.h"

namespace Brask {

// What a platform without a Java side does.
class PlatformInternal {
 public:
  static constexpr int64_t MinFreeSpaceSize = 50 * 1024 * 1024;

  virtual ~PlatformInternal() = default;

  virtual void RestartApplication() {}
  // Bytes.
  virtual int64_t GetSystemAvailableSize() { return INT64_MAX; }
  virtual bool IsDiskFull() { return GetSystemAvailableSize() < MinFreeSpaceSize; }
  virtual std::string GetDeviceName();
  virtual void Exit();
  virtual bool MoveToBackground() { return false; }
  virtual void ClipboardCopy(const std::string& copyStr) {}
  virtual std::string ClipboardPaste(int32_t index) { return ""; }
  virtual bool IsMobilePCDevice() { return false; }
};

class PlatformInternalIOS : public PlatformInternal {};

class PlatformIntenalAndroid : public PlatformInternal {
 public:
  // Leaves this process running.
  void RestartApplication() override;
  int64_t GetSystemAvailableSize() override;
  void Exit() override;
  bool MoveToBackground() override;
  void ClipboardCopy(const std::string& copyStr) override;
  std::string ClipboardPaste(int32_t index) override;
  bool IsMobilePCDevice() override;
};

// The variant in use, which is the Android one wherever the client runs.
inline PlatformInternal& Platform() { return Singleton<PlatformIntenalAndroid>::Instance(); }

class PlatformEnvironment : public Singleton<PlatformEnvironment> {
 public:
  PlatformEnvironment();

  void RestartApplication() const { mFundationInstance->Call("restartApplication"); }
  // The folder of the expansion file.
  std::string GetObbDirectory() const { return mFundationInstance->CallFor<std::string>("getObbDirectory"); }

 private:
  Engine::JavaRef mFundation;
  Engine::JavaRef mFundationInstance;
};

// Device information and free storage, in bytes.
class ExternalCallBase {
 public:
  virtual ~ExternalCallBase() = default;
  virtual std::string GetDeviceInfo() = 0;
  virtual int64_t GetSystemAvailSize() = 0;
  virtual int64_t GetSDCardAvailSize() = 0;
};

class ExternalCallAndroid : public ExternalCallBase {
 public:
  // Without a Java side it logs why, and its operations then fail.
  ExternalCallAndroid();

  std::string GetDeviceInfo() override { return mActivityJo->CallFor<std::string>("getDeviceInfo"); }
  int64_t GetSystemAvailSize() override { return mActivityJo->CallFor<int64_t>("GetSystemAvailSize"); }
  int64_t GetSDCardAvailSize() override { return mActivityJo->CallFor<int64_t>("GetSDCardAvailSize"); }

 private:
  Engine::JavaRef mActivityJo;
};

class ExternalCallWindows : public ExternalCallBase {
 public:
  std::string GetDeviceInfo() override { return ""; }
  int64_t GetSystemAvailSize() override { return 0; }
  int64_t GetSDCardAvailSize() override { return 0; }
};

// Saves the screen as "101.png" in the persistent data folder, once the frame has been drawn.
class ScreenshotHandler : public Engine::Component {
 public:
  void Screenshot() { ++pendingCaptures_; }

 protected:
  void OnPhase(Engine::Phase phase) override;

 private:
  int32_t pendingCaptures_ = 0;
};

}  // namespace Brask
