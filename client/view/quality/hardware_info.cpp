/*
 * Copies the engine's device facts into the shared record that the rating reads, and makes the
 * phone's call handle on demand.
 */
#include "client/view/quality/hardware_info.h"

#include "client/net/trace_log.h"
#include "platform/system/application.h"

namespace Brask {

void HardwareInfo::Init() {
  const Engine::DeviceInfo& device = Engine::Device();
  sModel = device.model;
  // An empty version leaves the earlier text in place.
  if (!device.systemVersion.empty()) sOsVersionStr = device.systemVersion;
  sCoreNumbers = device.processorCount;
  sMaxCoreFreq = device.processorFrequency;
  sMemoryTotal = device.memorySize;
  NetWork::TraceLog::Trace(
      "-----设备名---{0}---CPU核心数---{1}---CPU主频参数---{2}---运行内存---{3}---Android OS版本---{4}---", sModel,
      sCoreNumbers, sMaxCoreFreq, sMemoryTotal, sOsVersionStr);
}

ExternalCallBase& HardwareInfo::ExternalCall() {
  // Made on first use, so a handle that was set beforehand is kept.
  if (!externalCallHandle) externalCallHandle = MakeShared<ExternalCallAndroid>();
  return *externalCallHandle;
}

}  // namespace Brask
