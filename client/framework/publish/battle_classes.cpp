/*
 * Publishes the battle host to Lua, so that scripts can create one, feed it input, advance it and
 * fetch its view events. Input comes as text or as bytes, and an extra number marks the bytes
 * because Lua has one string type for both. A simulation runs in a single call that takes its
 * record as JSON and returns its statistics as JSON. Small adapters turn optional results and
 * output parameters into several Lua return values.
 */
#include "battle/host/machine/ai_machine.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/statistics_records.h"
#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"
#include "core/record/json_format.h"

namespace Brask {
namespace {

// Texts and byte arrays are both Lua strings, so an ignored number in front says that bytes follow.
void PublishInput(Lua::ClassBinder<AIMachine>& host, const char* name, void (AIMachine::*queue)(Payload)) {
  // The member pointer is captured by value, so the lambda stays valid after this function has
  // returned. The text is moved into the payload, not copied a second time.
  host.Method(name, [queue](AIMachine& self, std::string text) { (self.*queue)(std::move(text)); });
  // The number's value is never read; only its presence selects this form. InitReplayBattle(text)
  // queues a text, and InitReplayBattle(0, data) queues the same Lua string as bytes.
  host.Method(name, [queue](AIMachine& self, int32_t, Bytes bytes) { (self.*queue)(std::move(bytes)); });
}

// Returns a flag and the text, so that an event with an empty text stays distinct from no event:
// the first gives true and "", the second false and nil.
std::tuple<bool, std::optional<std::string>> NextEventData(AIMachine& host) {
  auto text = host.GetNextAIViewEventData();
  // Braces evaluate from left to right, so the flag is taken before the text is moved out.
  return {text.has_value(), std::move(text)};
}

// Scripts cannot make records, so both cross as JSON.
std::tuple<bool, std::string> SimulateBattle(AIMachine& host, std::string_view record) {
  // Filled by the simulation through a reference, so it must exist before the call and be
  // serialised after it. A lost battle returns its statistics as well, with false in front.
  BattleStatistics statistics;
  const bool won = host.SimulateBattle(JsonSerialize::Deserialize<BattleInfoAll>(record), statistics);
  return {won, JsonSerialize::Serialize(statistics)};
}

}  // namespace

// The static fields use lambdas that return auto&, which gives the binder the variable itself;
// plain auto would hand it a copy. monoInitStat is read through load and returned by value, so
// scripts can only read it. SendJsonInput has the two input forms as well, but its type stays
// first: (type, text) or (type, 0, bytes).
void PublishBattleHost(Lua::Binder& binder) {
  binder.Enum<BattleIOType>("BattleIOType");
  auto host =
      binder.Class<AIMachine>("AIMachine")
          .Constructor([] { return MakeShared<AIMachine>(); })
          .StaticField(
              "useBuildInMonoBattleLogic", []() -> auto& { return AIMachine::useBuildInMonoBattleLogic; })
          .StaticField(
              "useThreadRunILRuntime", []() -> auto& { return AIMachine::useThreadRunILRuntime; })
          .StaticField(
              "persistentDataPath", []() -> auto& { return AIMachine::persistentDataPath; })
          .StaticField(
              "apkVersion", []() -> auto& { return AIMachine::apkVersion; })
          .StaticProperty("monoInitStat", [] { return AIMachine::monoInitStat.load(); })
          .Static("LoadFileToString", AIMachine::LoadFileToString)
          .Static("LoadFileToByte", AIMachine::LoadFileToByte)
          .Static("GetLogPath", AIMachine::GetLogPath)
          .Method("SetApkVersion", [](AIMachine& self, std::string version) { self.SetApkVersion(std::move(version)); })
          .Method("SetUseInterpType", &AIMachine::SetUseInterpType)
          .Method("SetIsUseBinSerialize", [](AIMachine& self, bool binary) { self.SetIsUseBinSerialize(binary); })
          .Method("GetIsUseBinSerialize", [](AIMachine& self) { return self.GetIsUseBinSerialize(); })
          .Method("SetLogLevelByLua", &AIMachine::SetLogLevelByLua)
          .Method("StartBattle", &AIMachine::StartBattle)
          .Method("SkipBattle", &AIMachine::SkipBattle)
          .Method("SendJsonInput",
                  [](AIMachine& self, int32_t type, std::string text) { self.SendJsonInput(type, text); })
          .Method("SendJsonInput",
                  [](AIMachine& self, int32_t type, int32_t, Bytes bytes) { self.SendJsonInput(type, bytes); })
          .Method("NotifyUpdateLogicFrame", &AIMachine::NotifyUpdateLogicFrame)
          .Method("GetBattleGetStatistics", &AIMachine::GetBattleGetStatistics)
          .Method("GetHeroDebugInfo", &AIMachine::GetHeroDebugInfo)
          .Method("LoadMapGridFile", &AIMachine::LoadMapGridFile)
          .Method("GetNextAIViewEventData", NextEventData)
          .Method("GetNextAIViewEvent", [](AIMachine& self) { return self.GetNextAIViewEvent(); })
          .Method("CleanAllAIViewEvent", &AIMachine::CleanAllAIViewEvent)
          .Method("GetMonoErrorLog", &AIMachine::GetMonoErrorLog)
          .Method("Base64StrToBytes",
                  [](AIMachine& self, const std::string& text) { return self.Base64StrToBytes(text); })
          .Method("GetLogicFPS", [](AIMachine& self) { return self.GetLogicFPS(); })
          .Method("BuildGridMap", [](AIMachine& self, const Bytes& grid) { self.BuildGridMap(grid); })
          .Method("SimulateBattle", SimulateBattle)
          .Method("TestBinSerialize", &AIMachine::TestBinSerialize)
          .Method("TestJsonSerialize", &AIMachine::TestJsonSerialize)
          .Method("Update", &AIMachine::Update);
  // Each call adds both the text form and the bytes form under one name. They need the class
  // binder as a variable, which is why the chain above is stored in host.
  PublishInput(host, "InitBattleInfo", &AIMachine::InitBattleInfo);
  PublishInput(host, "InitHangeupBattleInfo", &AIMachine::InitHangeupBattleInfo);
  PublishInput(host, "InitReplayBattle", &AIMachine::InitReplayBattle);
}

}  // namespace Brask
