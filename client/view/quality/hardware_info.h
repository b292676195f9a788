// What a device is rated from: its facts, and the rating tables that the scripts hand over.
#pragma once

#include <string>

#include "client/framework/phone/platform.h"
#include "core/record/named_enum.h"

namespace Brask {

BRASK_ENUM(ENetType, CarrierData = 0, WIFIOrCable = 1, NoNet = 1000);

// Empty or 0 until Init.
struct HardwareInfo : Singleton<HardwareInfo> {
  void Init();

  std::string GetDeviceName() const { return sModel; }
  // The processor's, despite the name.
  int32_t GetGPUHz() const { return sMaxCoreFreq; }
  int32_t GetCPUCount() const { return sCoreNumbers; }
  int32_t GetMemorySize() const { return sMemoryTotal; }
  std::string GetOSVersion() const { return sOsVersionStr; }
  // Bytes. Unless a handle has been set, they ask the phone.
  int64_t GetSystemAvailStorageSize() { return ExternalCall().GetSystemAvailSize(); }
  int64_t GetAvailableSdCardStorageSize() { return ExternalCall().GetSDCardAvailSize(); }
  int64_t GetTotalAvailableStorageSize() { return GetSystemAvailStorageSize() + GetAvailableSdCardStorageSize(); }

  std::string sOsVersionStr;
  std::string sModel;
  int32_t sCoreNumbers = 0;
  int32_t sMaxCoreFreq = 0;  // MHz.
  int32_t sMemoryTotal = 0;  // MB.
  Shared<ExternalCallBase> externalCallHandle;

  // Only the scripts fill these.
  ENetType sNetType = ENetType::NoNet;
  std::string sIp, sDeviceId, sManufacturer, sDeviceModel, sCpuString;
  std::string sProvidersName, sTelephonyIMEI, sLocalMacAddress, sNetworkInfo;
  int32_t sMemoryFree = 0;
  int32_t sBatteryValue = 0;

 private:
  ExternalCallBase& ExternalCall();
};

// Each is a sequence of records such as "[3] = { Min = 180, Max = 220, Value = 30 }"; see docs/presentation.md.
struct HardwareData : Singleton<HardwareData> {
  std::string DeviceGradeData;
  std::string CPUGradeData;
  std::string CPUCoreGradeData;
  std::string MemoryGradeData;
  std::string OSGradeData;
  std::string AndroidGradeData;
  std::string WeightValueData;
};

}  // namespace Brask
