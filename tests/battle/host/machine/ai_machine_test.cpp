/*
 * Drives the battle host from outside, as a client would: hand in a record, send inputs, poll for
 * events and compare the results. Logic runs either built in or through the script bridge, on a
 * thread of its own or inside the polling call, and payloads are binary or JSON. Those choices are
 * static and shared by the process, so they are set before a host is made and reset around each
 * test. The rest covers failures: damaged records, missing or malformed files, a runtime that
 * cannot start and calls the bridge cannot carry.
 */
#include "battle/host/machine/ai_machine.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <utility>

#include "battle/host/bridge/hot_fix_invoke.h"
#include "battle/host/bridge/input_block.h"
#include "battle/host/bridge/script_engine.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/runner/script_battle.h"
#include "battle/host/state/battle_switches.h"
#include "core/base/arith.h"
#include "core/base/error.h"
#include "core/record/json_format.h"
#include "core/record/serialize.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/battle/host_rig.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using namespace testing;
using Code = BattleIOType;

// Keeps the order in which the events came out, so callers can use the index to tell the sides
// apart.
template <class Record>
std::vector<Record> RecordsOf(const std::vector<HostEvent>& events, Code code) {
  std::vector<Record> records;
  for (const HostEvent& event : events) {
    if (event.code == code) records.push_back(SerializeObj::DeSerialize<Record>(event.data));
  }
  return records;
}

// CPU time differs from run to run and would spoil the comparison. The argument is a copy, so the
// caller's statistics stay untouched.
std::string WithoutCpuTime(BattleStatistics stats) {
  stats.TotalCpuTime = 0;
  return JsonSerialize::Serialize(stats);
}

class HostTest : public Test {
 protected:
  // The sample rows fill the tables so that the client can make its files from them. The second
  // reset empties the process again, and a host then has to load everything through the client, as
  // it would in a fresh start. The client is set last, after the reset.
  HostTest() {
    ResetBattleProcess();
    AddSampleRows();
    client->AddBattleFiles();
    ResetBattleProcess();
    AIMachine::SetClient(client);
  }
  ~HostTest() override { ResetBattleProcess(); }

  static std::unique_ptr<AIMachine> NewHost(bool builtIn) {
    // The placement must be set first, because constructing the host already acts on it: an
    // unsupported placement throws there.
    AIMachine::useBuildInMonoBattleLogic = builtIn;
    auto host = std::make_unique<AIMachine>();
    host->SetLogLevelByLua(LogLevel::Error);
    return host;
  }

  // Returns only after the runtime has reported that it is ready, so tests can send work without
  // waiting themselves. The init event is used up by the polling and will not show in later
  // results.
  static std::unique_ptr<AIMachine> RunningHost(bool builtIn) {
    auto host = NewHost(builtIn);
    host->SetUseInterpType(builtIn ? 0 : 1, 1);
    PollUntil(*host, Code::ILRuntimeInitFinish);
    return host;
  }

  Shared<MemoryHostClient> client = MakeShared<MemoryHostClient>();
  LogCapture log{LogLevel::Error};
};

// By placement (built in or not) and serializer (binary or not).
class EveryHostTest : public HostTest, public WithParamInterface<std::tuple<bool, bool>> {
 protected:
  // Runs after the base constructor, so its reset cannot undo this choice. The member binary is
  // already initialised when the body starts.
  EveryHostTest() { AIMachine::SetIsUseBinSerialize(binary); }

  const bool builtIn = std::get<0>(GetParam());
  const bool binary = std::get<1>(GetParam());
};

// Both switches take both values, so each of these tests runs four times.
INSTANTIATE_TEST_SUITE_P(, EveryHostTest, Combine(Bool(), Bool()));

TEST_P(EveryHostTest, FiveAgainstFiveRunsFromRecordToEndAsItIsSimulated) {
  const auto host = NewHost(builtIn);
  host->InitBattleInfo(SerializeObj::Serialize(FiveAgainstFive()));
  host->StartBattle();
  host->SendJsonInput(ToInt(Code::SetAutoFight), SerializeObj::Serialize(SetAutoFightInput{.bAuto = true}));
  // The runtime is chosen only now, after the record, the start and the first input. They have to
  // be held until it is up and then be served in order.
  host->SetUseInterpType(builtIn ? 0 : 1, 1);

  const auto events = PollUntil(*host, Code::BattleEnd, /*stepping=*/true);

  std::vector<Code> milestones;
  for (const HostEvent& event : events) {
    // The payload type must follow the serializer in every event, not just in those decoded below.
    EXPECT_EQ(std::holds_alternative<Bytes>(event.data), binary);
    for (const Code code : {Code::ILRuntimeInitFinish, Code::BattleInit, Code::HeroEnter, Code::BattleEnd}) {
      if (event.code == code) milestones.push_back(code);
    }
  }
  // HeroEnter comes twice because each side enters with an event of its own.
  ASSERT_THAT(milestones, ElementsAre(Code::ILRuntimeInitFinish, Code::BattleInit, Code::HeroEnter, Code::HeroEnter,
                                      Code::BattleEnd));

  std::vector<std::pair<uint32_t, int32_t>> idsAndSlots;
  const auto sides = RecordsOf<HeroEnterOutput>(events, Code::HeroEnter);
  for (const auto& side : sides) {
    for (const auto& hero : side.heros) idsAndSlots.emplace_back(hero.objId, hero.linePos);
  }
  // Object ids run on across the sides, 1 to 5 and then 6 to 10, while both sides use the same
  // slots 1, 3, 4, 6 and 8.
  ASSERT_THAT(idsAndSlots, ElementsAre(Pair(1, 1), Pair(2, 3), Pair(3, 4), Pair(4, 6), Pair(5, 8), Pair(6, 1),
                                       Pair(7, 3), Pair(8, 4), Pair(9, 6), Pair(10, 8)));
  EXPECT_THAT(std::pair(sides[0].heros[0].posX, sides[0].heros[0].posZ), Pair(4875, 17000));
  EXPECT_THAT(std::pair(sides[1].heros[4].posX, sides[1].heros[4].posZ), Pair(6875, 25000));

  const BattleStatistics live = RecordsOf<BattleEndOutput>(events, Code::BattleEnd).front().battleStats;
  EXPECT_EQ(live.Result, 1);
  EXPECT_EQ(live.KillMonsterNum, 5);
  // One position sync per frame: a skipped or doubled frame would break this count.
  EXPECT_THAT(RecordsOf<ActorPosSync>(events, Code::ActorPosSync), SizeIs(live.TotalFrame));

  BattleStatistics simulated;
  // The simulation is always built in, so for the other placement this also compares the two ways
  // of running the logic.
  const auto simulator = RunningHost(true);
  EXPECT_TRUE(simulator->SimulateBattle(FiveAgainstFive(), simulated));
  simulator->Update();  // Whatever the simulation left in the runner would come out now.
  EXPECT_EQ(simulator->GetNextAIViewEventData(), std::nullopt);
  simulated.RealInputCount = live.RealInputCount;  // A simulation does not record its switch to automatic.
  // Comparing the serialized text covers all the serialized statistics at once, so a difference in
  // any of them fails the test.
  EXPECT_EQ(WithoutCpuTime(simulated), WithoutCpuTime(live));
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_P(EveryHostTest, DamagedRecordIsLoggedAndTheNextInputIsServed) {
  const auto host = RunningHost(builtIn);
  // Both forms are cut short for their serializer: a lone byte, or JSON that ends before its
  // value.
  host->InitBattleInfo(binary ? Payload(Bytes{0xFF}) : Payload("{\"Type\":"));
  host->StartBattle();
  host->SendJsonInput(ToInt(Code::GetPlayerBattleHeros), {});

  const auto events = PollUntil(*host, Code::PlayerBattleHerosOut);

  EXPECT_THAT(RecordsOf<GetPlayerBattleHerosOutput>(events, Code::PlayerBattleHerosOut).at(0).heros, ElementsAre(157));
  // The failed init leaves no battle behind, so the start is dropped with an error of its own.
  // Neither stops the host, which answers the third input.
  EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("AIScriptBattle.BattleInit exception"),
                                        StartsWith("AIScriptBattle.StartBattle dropped")));
}

TEST_P(EveryHostTest, WithoutAThreadPollingRunsThePasses) {
  // With no worker thread, nothing advances by itself: the poll below has to run the pass that
  // produces the event.
  AIMachine::useThreadRunILRuntime = false;
  const auto host = NewHost(builtIn);
  host->SetUseInterpType(1, 0);

  // Binary data appears in the JSON envelope as an array of numbers, while JSON data is a string
  // in a string and has its quotes escaped.
  const std::string data = binary ? R"(\[[0-9,]*\])" : R"("\{\\"useTimeMs\\":0\}")";
  EXPECT_THAT(host->GetNextAIViewEventData(),
              Optional(MatchesRegex(R"(\[\{"eventType":2,"IOType":900,"DataJson":)" + data + R"(\}\])")));
  EXPECT_EQ(host->GetNextAIViewEventData(), std::nullopt);
  EXPECT_EQ(host->GetMonoErrorLog(), std::nullopt);
}

TEST_F(HostTest, NewerHostStopsOneThatStillWaitsForItsFiles) {
  const auto old = NewHost(false);
  old->SetUseInterpType(1, 0);
  // Repeating the current type does nothing, which is why the console shows a single line.
  old->SetUseInterpType(1, 0);
  EXPECT_THAT(client->console, ElementsAre("****** SetUseInterpType type:0->1  GC:0"));

  const auto newer = RunningHost(false);

  // The replaced host accepts calls without an error but has no more events to give.
  old->SendJsonInput(ToInt(Code::GetPlayerBattleHeros), {});
  old->Update();
  EXPECT_EQ(old->GetNextAIViewEventData(), std::nullopt);
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(HostTest, EachFileIsReadOnceHoweverOftenTheHostIsPolled) {
  const auto host = RunningHost(true);
  // Further polls must be served from what is loaded already; a second read of any path would
  // raise its count above 1.
  for (int32_t poll = 0; poll < 3; ++poll) host->GetNextAIViewEventData();

  int32_t tables = 0;
  for (const auto& [path, count] : client->reads) {
    EXPECT_EQ(count, 1) << path;
    // The comparison adds 1 for a table file and 0 for others, such as the grid, so the sum can be
    // held against the file list.
    tables += path.starts_with("SvrDesc/");
  }
  EXPECT_EQ(tables, Count(AIScriptBattle::GetFileList()));
  EXPECT_THAT(client->reads, Contains(Key("MapGridFile/sample.grid")));
}

TEST_F(HostTest, BuiltInPlacementIsRefusedOnAndroid) {
  client->android = true;
  // The refusal comes from the constructor, so no host exists afterwards that would need stopping.
  EXPECT_THROW(NewHost(true), StateError);
  EXPECT_NO_THROW(NewHost(false));
}

TEST_F(HostTest, MalformedTableFailsEveryBattle) {
  // Cutting the file to 40 bytes leaves it present but unreadable as a table, which is a different
  // case from a missing file.
  client->files.at("SvrDesc/" + SpellDescMgr::Instance().FileName()).resize(40);
  const auto host = RunningHost(true);
  EXPECT_THAT(log.Errors(), Contains(StartsWith("AIScriptBattle.StaticInit throw exception")));
  // Clears the start-up error, so that the check below sees only what the simulation itself
  // reports.
  log.Clear();

  BattleStatistics stats;
  EXPECT_FALSE(host->SimulateBattle(FiveAgainstFive(), stats));
  EXPECT_THAT(log.Errors(), Contains(HasSubstr("StaticInit has failed")));
  // A failed simulation must leave the outputs on, or the battles that follow in the same process
  // would stay silent.
  EXPECT_TRUE(OutputsOn());
}

TEST_F(HostTest, SimulationOfABattleWithoutItsGridFailsAtOnce) {
  client->files.erase("MapGridFile/sample.grid");
  const auto host = RunningHost(true);

  BattleStatistics stats;
  EXPECT_FALSE(host->SimulateBattle(FiveAgainstFive(), stats));
  // The statistics are filled in even on failure: Result is 2 here, against 1 for the battle won
  // above.
  EXPECT_EQ(stats.Result, 2);
  EXPECT_TRUE(OutputsOn());
}

TEST_F(HostTest, RuntimeThatCannotStartSaysWhy) {
  // A plain file takes the name of the folder that the libraries are copied into, so the copy
  // fails and the runtime cannot start.
  std::ofstream(client->dataFolder / "HotFixBytes") << "a file in the way";
  AIMachine::useThreadRunILRuntime = false;
  const auto host = NewHost(false);
  host->SetUseInterpType(1, 0);

  EXPECT_EQ(AIMachine::monoInitStat, -1);
  // The reason can still be fetched from the host, although polling for events yields nothing.
  EXPECT_THAT(host->GetMonoErrorLog(), Optional(EndsWith("|ScriptEngine_Init fail")));
  EXPECT_EQ(host->GetNextAIViewEventData(), std::nullopt);
  EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("=====>>>CopyMonoFile error:"), "=====>>>InitMono errorCode:1"));
  EXPECT_EQ(MonoInterp::Invoke("Update"), InvokeResult(""));
}

TEST_F(HostTest, GameLibrariesAreReplacedButTheRuntimesOwnAreKept) {
  HotFixInvoke::SetUseInterpT(UseInterpType::UseExMono);
  // The second pass finds the files of the first in place. Game libraries are overwritten and end
  // at version 2; the runtime's own library exists already and stays at 1.
  for (const uint8_t version : {'1', '2'}) {
    client->hotFixLibrary = Bytes{version};
    client->files["HotFixBytes/GameCore.dll.bytes"] = {version};
    client->files["HotFixBytes/android/Runtime.dll.bytes"] = {version};
    ScriptEngine::CopyMonoFile(*client, client->PersistentDataPath());
  }

  FolderHostClient copies(client->dataFolder / "HotFixBytes/lib/mono", client->dataFolder);
  EXPECT_EQ(copies.LoadFileToBytes("HotFix_Project.dll.bytes"), Bytes{'2'});
  EXPECT_EQ(copies.LoadFileToBytes("GameCore.dll.bytes"), Bytes{'2'});
  EXPECT_EQ(copies.LoadFileToBytes("Runtime.dll.bytes"), Bytes{'1'});
  // The path leads back to a file that exists, so the empty answer shows that stepping out of the
  // folder is refused.
  EXPECT_EQ(copies.LoadFileToBytes("../mono/Runtime.dll.bytes"), std::nullopt);
}

TEST_F(HostTest, BridgeRefusesCallsThatItCannotCarry) {
  AIMachine::useThreadRunILRuntime = false;
  const auto host = RunningHost(false);

  EXPECT_THAT([&] { host->TestJsonSerialize("{}", 1); },
              ThrowsMessage<ArgumentError>("MonoInterp Invoke MethodName:TestSerializeTime error"));
  // Kept apart from the table below because its message does not repeat the name of the method
  // called.
  EXPECT_THAT([] { MonoInterp::Invoke("SetFileByteContent", InvokeArgs{1}); },
              ThrowsMessage<ArgumentError>("MonoInterp Invoke SetFileContent params error"));
  // Each entry has the wrong number or type of arguments. The bridge checks them by method before
  // passing them on, and the error names the method.
  const std::pair<std::string, InvokeArgs> misfits[] = {{"SendInputMsg", {1, 2}},
                                                        {"SetMonoLogLevel", {1}},
                                                        {"OnILRuntimeInitFinished", {1, 2}},
                                                        {"SetConfigParams", {std::string("key")}},
                                                        {"SetGridMapFileContent", {std::string("map"), 1}}};
  for (const auto& [name, args] : misfits) {
    EXPECT_THAT([&] { MonoInterp::Invoke(name, args); },
                ThrowsMessage<ArgumentError>("MonoInterp Invoke " + name + " params error"));
  }
  // A record that is as long as the whole input block does not fit in it. InitBattleInfo only
  // queues the record, so the error surfaces in Update, where it is carried over.
  host->InitBattleInfo(std::string(InputBlock::Size, ' '));
  EXPECT_THROW(host->Update(), ArgumentError);

  EXPECT_EQ(MonoInterp::Invoke("StartNewGameIL"), InvokeResult(0));
  EXPECT_THAT(log.Errors(), ElementsAre("=====>>>RunFunction errorCode:3"));
}

TEST_F(HostTest, RuntimeLogKeepsAHundredLinesWithoutTheCollectors) {
  ScriptEngine::AddLog("");
  ScriptEngine::AddLog("a <<GC line");
  // The log keeps the first hundred lines and drops later ones, so it ends with 99. Had the empty
  // line or the collector's line been stored, the last entry would be a lower number.
  for (int32_t line = 0; line < 120; ++line) ScriptEngine::AddLog(std::to_string(line));

  ASSERT_THAT(ScriptEngine::RecordedLog(), SizeIs(100));
  EXPECT_EQ(ScriptEngine::RecordedLog().back(), "99");
}

}  // namespace
}  // namespace Brask
