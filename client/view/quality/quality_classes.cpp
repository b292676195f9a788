/*
 * Publishes the quality code to Lua, one helper for each group of names, with PublishQuality
 * running them all. The bindings reach the shared C++ objects, so a static field written by a
 * script is what the C++ code reads next. For a rating, scripts first call HardwareInfo.Init and
 * hand over the grade texts, and then start it through InitHardwareData or by asking for the
 * level. The result is cached, so facts or texts that arrive later change nothing until
 * UnInitialize and a new rating.
 */
#include "client/lua/binder.h"
#include "client/view/quality/graphics_quality.h"
#include "client/view/quality/hardware_info.h"
#include "client/view/quality/hardware_manager.h"
#include "client/view/quality/runtime_tools.h"
#include "client/view/quality/sort_layer.h"
#include "client/view/view_classes.h"

namespace Brask {
namespace {

using Engine::Component;

// Offers each rating text in three ways, as a field, a getter and a setter, all backed by the same
// member of the shared HardwareData.
void PublishHardwareData(Lua::Binder& binder) {
  // Pairs the script's name with the member that holds the text. A new text needs its row here to
  // be seen by scripts.
  constexpr std::pair<const char*, std::string HardwareData::*> kTexts[] = {
      {"DeviceGradeData", &HardwareData::DeviceGradeData},   {"CPUGradeData", &HardwareData::CPUGradeData},
      {"CPUCoreGradeData", &HardwareData::CPUCoreGradeData}, {"MemoryGradeData", &HardwareData::MemoryGradeData},
      {"OSGradeData", &HardwareData::OSGradeData},           {"AndroidGradeData", &HardwareData::AndroidGradeData},
      {"WeightValueData", &HardwareData::WeightValueData},
  };
  auto data = binder.StaticsOf("HardwareData", &HardwareData::Instance);
  // InitHardwareInfo has to run before InitHardwareData, since the facts are empty or 0 until
  // then. InitHardwareData may block for the length of the benchmark.
  data.Static("InitHardwareInfo", [] { HardwareInfo::Instance().Init(); }).Static("InitHardwareData", [] {
    HardwareUtil::GetHardwareManager().Initialize();
  });
  for (const auto& entry : kTexts) {
    const std::string name = entry.first;
    // The lambdas below capture this member pointer by value, so they stay valid after the table
    // and the loop are gone.
    const auto text = entry.second;
    // For OSGradeData this gives OSGradeData, GetOSGradeData and SetOSGradeData. The setter takes
    // any Lua value and stores its text form.
    data.StaticField(name, text)
        .Static("Get" + name, [text] { return HardwareData::Instance().*text; })
        .Static("Set" + name, [text](const Lua::Value& value) { HardwareData::Instance().*text = value.ToString(); });
  }
}

void PublishHardwareInfo(Lua::Binder& binder) {
  using Info = HardwareInfo;
  // Members of the instance appear as statics, applied to HardwareInfo::Instance. The fields can
  // be written too: a script that sets sCoreNumbers changes what GetCPUCount returns, until Init
  // reads the device again.
  binder.StaticsOf("HardwareInfo", &Info::Instance)
      .Static("Init", &Info::Init)
      .Static("UnInit", [] {})  // Scripts call it, though there is nothing to release.
      .Static("GetDeviceName", &Info::GetDeviceName)
      .Static("GetGPUHz", &Info::GetGPUHz)
      .Static("GetCPUCount", &Info::GetCPUCount)
      .Static("GetMemorySize", &Info::GetMemorySize)
      .Static("GetOSVersion", &Info::GetOSVersion)
      .Static("GetSystemAvailStorageSize", &Info::GetSystemAvailStorageSize)
      .Static("GetAvailableSdCardStorageSize", &Info::GetAvailableSdCardStorageSize)
      .Static("GetTotalAvailableStorageSize", &Info::GetTotalAvailableStorageSize)
      .StaticField("sOsVersionStr", &Info::sOsVersionStr)
      .StaticField("sModel", &Info::sModel)
      .StaticField("sCoreNumbers", &Info::sCoreNumbers)
      .StaticField("sMaxCoreFreq", &Info::sMaxCoreFreq)
      .StaticField("sMemoryTotal", &Info::sMemoryTotal)
      .StaticField("sNetType", &Info::sNetType)
      .StaticField("sIp", &Info::sIp)
      .StaticField("sDeviceId", &Info::sDeviceId)
      .StaticField("sManufacturer", &Info::sManufacturer)
      .StaticField("sDeviceModel", &Info::sDeviceModel)
      .StaticField("sCpuString", &Info::sCpuString)
      .StaticField("sProvidersName", &Info::sProvidersName)
      .StaticField("sTelephonyIMEI", &Info::sTelephonyIMEI)
      .StaticField("sLocalMacAddress", &Info::sLocalMacAddress)
      .StaticField("sNetworkInfo", &Info::sNetworkInfo)
      .StaticField("sMemoryFree", &Info::sMemoryFree)
      .StaticField("sBatteryValue", &Info::sBatteryValue);
  // The dotted name places the enum with HardwareInfo for scripts, though in C++ it stands outside
  // the struct.
  binder.Enum<ENetType>("HardwareInfo.ENetType");
}

// Publishes the level and the way to the shared manager. No constructor is bound for
// HardwareManager, so scripts get theirs from GetHardwareManager.
void PublishRating(Lua::Binder& binder) {
  using Manager = HardwareManager;
  binder.Enum<HardwareLevel>("HardwareLevel");
  binder.Class<HardwareUtil>("HardwareUtil")
      .StaticProperty("Instance", [] { return Ptr(&HardwareUtil::Instance()); })
      .Static("GetHardwareManager", [] { return Ptr(&HardwareUtil::GetHardwareManager()); })
      .Static("GetHardwareLevel", &HardwareUtil::GetHardwareLevel);
  // GetHardwareLevel rates the device if need be and so can block, while HwLevel only reads the
  // field, which is LOW before a rating. The getters for facts ignore the manager and ask
  // HardwareInfo; they work without a rating but need HardwareInfo.Init. Frequency and memory size
  // are floats here and integers on HardwareInfo.
  binder.Class<Manager>("HardwareManager")
      .Method("Initialize", &Manager::Initialize)
      .Method("UnInitialize", &Manager::UnInitialize)
      .Method("GetHardwareLevel", &Manager::GetHardwareLevel)
      .Method("HwLevel", &Manager::HwLevel)
      .Method("GetDeviceName", [](const Manager&) { return HardwareInfo::Instance().GetDeviceName(); })
      .Method("GetGPUHz", [](const Manager&) { return static_cast<float>(HardwareInfo::Instance().GetGPUHz()); })
      .Method("GetCPUCount", [](const Manager&) { return HardwareInfo::Instance().GetCPUCount(); })
      .Method("GetOSVersion", [](const Manager&) { return HardwareInfo::Instance().GetOSVersion(); })
      .Method("GetMemorySize",
              [](const Manager&) { return static_cast<float>(HardwareInfo::Instance().GetMemorySize()); });
}

// Lets scripts run a benchmark of their own, which leaves the manager's level as it is, and tune
// the settings that the manager's run shares.
void PublishBenchmark(Lua::Binder& binder) {
  using Settings = CPUBenchMark::Settings;
  // The lambdas return references, so an assignment in a script changes the shared settings.
  // CPU_MIDDLE_LEVEL_Time is also the default time limit, copied when a benchmark is made, so it
  // should be set before that; Run reads the others. BASE and CALCULATE_STEP belong together: BASE
  // is 10 to the power of the step, and a step of 11 would overflow the 64-bit division in
  // PiSeries.
  binder.Class<CPUBenchMark>("CPUBenchMark")
      .Constructor([] { return CPUBenchMark(); })
      .Constructor([](int32_t digitNum, int32_t maxCostTime) { return CPUBenchMark(digitNum, maxCostTime); })
      .StaticField(
          "CPU_MIDDLE_LEVEL_Time", []() -> auto& { return Settings::Instance().CPU_MIDDLE_LEVEL_Time; })
      .StaticField(
          "CPU_HIGH_LEVEL_Time", []() -> auto& { return Settings::Instance().CPU_HIGH_LEVEL_Time; })
      .StaticField(
          "CALCULATE_STEP", []() -> auto& { return Settings::Instance().CALCULATE_STEP; })
      .StaticField(
          "BASE", []() -> auto& { return Settings::Instance().BASE; })
      .Method("Run", &CPUBenchMark::Run)
      .Method("GetLevel", &CPUBenchMark::GetLevel)
      .Method("GetLevelValue", &CPUBenchMark::GetLevelValue)
      .Method("GetTotalMilliseconds", &CPUBenchMark::GetTotalMilliseconds);
  binder.Enum<CPULevel>("CPUBenchMark.CPULevel");
}

void PublishSwitches(Lua::Binder& binder) {
  using Util = GraphicsQualityUtil;
  // DevelopWidth and DevelopHeight have no setter and are read-only. A script should write
  // viewPort after InitScreenResolution, which resets it to the full screen and measures
  // ScreenRate anew.
  binder.StaticsOf("GraphicsQualityUtil", &Util::Instance)
      .StaticProperty("DevelopWidth", [] { return Util::DevelopWidth; })
      .StaticProperty("DevelopHeight", [] { return Util::DevelopHeight; })
      .StaticField("viewPort", &Util::viewPort)
      .StaticField("ScreenRate", &Util::ScreenRate)
      .Static("InitScreenResolution", &Util::InitScreenResolution)
      .Static("ReleaseScreenResolution", &Util::ReleaseScreenResolution)
      .Static("OnCameraPreRender", &Util::OnCameraPreRender)
      .Static("GetViewPort", &Util::GetViewPort)
      .Static("SetResolution", &Util::SetResolution)
      .Static("SetQualityLevel", &Util::SetQualityLevel)
      .Static("SetShaderLOD", &Util::SetShaderLOD)
      .Static("SetGlobalMaximumLOD", &Util::SetGlobalMaximumLOD)
      .Static("SetFrameRate", &Util::SetFrameRate)
      .Static("SetReflectionCameraScale", &Util::SetReflectionCameraScale)
      .Static("GetShadowDistance", &Util::GetShadowDistance)
      .Static("SetShadowDistance", &Util::SetShadowDistance)
      .Static("SetUIBlurEnable", &Util::SetUIBlurEnable)
      .Static("StartUIBlur", &Util::StartUIBlur)
      .Static("StopUIBlur", &Util::StopUIBlur)
      // Scripts may call these three, which by design change nothing.
      .Static("SetPostProcessEnable", [](bool enable) {})
      .Static("GetPostProcessEnable", [] { return false; })
      .Static("SetQualityByHeight", [](float designWidth, float designHeight) {});
}

void PublishTools(Lua::Binder& binder) {
  // The statics may be called while no FpsInfo exists: the two getters then give 0 and InitFps
  // does nothing.
  binder.Class<FpsInfo, Component>("FpsInfo")
      .StaticProperty("Instance", &FpsInfo::Instance)
      .Static("GetFps", &FpsInfo::GetFps)
      .Static("InitFps", &FpsInfo::InitFps)
      .Static("GetAverageFps", &FpsInfo::GetAverageFps)
      .Field("fps", &FpsInfo::fps)
      .Field("count", &FpsInfo::count)
      .Field("duration", &FpsInfo::duration);
  // Not a component, so whoever makes one has to call Update once a frame.
  binder.Class<FPSCount>("FPSCount")
      .Constructor([] { return FPSCount(); })
      .Field("_fps", &FPSCount::_fps)
      .Method("Update", &FPSCount::Update);
  // The field is bound through a function that returns a reference, so scripts read and write the
  // shared time slice.
  binder.Class<GCManualControl, Component>("GCManualControl")
      .StaticField("nanoseconds", &GCManualControl::nanoseconds)
      .Static("ExecuteIncrementalGC", &GCManualControl::ExecuteIncrementalGC)
      // Battles are paced like everything else, whatever a script says.
      .StaticProperty(
          "isInBattle", [] { return false; }, [](bool inBattle) {});
  // Order is written through SetOrder and not into the field, so that the setter's work is done
  // for scripts as well.
  binder.Class<SortLayer, Component>("SortLayer")
      .Property(
          "Order", [](const SortLayer& layer) { return layer.order; }, &SortLayer::SetOrder)
      .Field("IsUI", &SortLayer::isUI);
  binder.Class<DisplayInfo, Component>("DisplayInfo")
      .Method("UpdateResolution", &DisplayInfo::UpdateResolution)
      .Method("ChangeResolution", &DisplayInfo::ChangeResolution)
      .Method("ChangeQuality", &DisplayInfo::ChangeQuality);
  // The statics measure whatever hangs below the transform they are given and need no
  // LookDevManager; GetFPS is read from an instance.
  binder.Class<LookDevManager, Component>("LookDevManager")
      .Method("GetFPS", &LookDevManager::GetFPS)
      .Static("GetParticleNum", &LookDevManager::GetParticleNum)
      .Static("GetParticleScreenScale", &LookDevManager::GetParticleScreenScale)
      .Static("GetParticleTextureNum", &LookDevManager::GetParticleTextureNum)
      // No measure of a texture's memory is defined.
      .Static("GetParticleTextureMemory", [](const Engine::Transform& root) { return 0.0f; })
      .Static("GetStorageMemorySize", [](Ptr<Engine::Texture> texture) { return 0; });
}

}  // namespace

// The one function here that other code can call; the helpers are private to this file.
void PublishQuality(Lua::Binder& binder) {
  PublishHardwareData(binder);
  PublishHardwareInfo(binder);
  PublishRating(binder);
  PublishBenchmark(binder);
  PublishSwitches(binder);
  PublishTools(binder);
}

}  // namespace Brask
