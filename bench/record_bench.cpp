// The record serializer beside libprotobuf's generated code, on the same bytes. It should stay within 1.5 times.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "apps/files/files.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/replay_inputs.h"
#include "battle_info_twin.pb.h"
#include "core/record/wire_format.h"
#include "record_bench.pb.h"

namespace Brask {
namespace {

// The output that is sent every frame.
struct Positions {
  using Record = ActorPosSync;
  using Twin = twin::ActorPosSync;

  static Record Make() {
    Record sync{.logicFrame = 900, .logicTimeMs = 29700};
    for (int32_t i = 0; i < 20; ++i) {
      sync.actorPosList.push_back({static_cast<uint32_t>(i + 1), 900 * i - 4000, 12000 + 300 * i, 17 * i, 3500, 1});
    }
    return sync;
  }
};

// Many small records with a packed list each.
struct Inputs {
  using Record = BattleReplayInfo;
  using Twin = twin::BattleReplayInfo;

  static Record Make() {
    Record replay;
    for (int32_t i = 0; i < 200; ++i) replay.inputs.push_back({15 * i, 2, {i % 5 + 1, 100230, 3, 8, 4200, -1500}});
    return replay;
  }
};

// A whole battle record: the sample arena's, five heroes a side with equipment and commanders.
struct WholeRecord {
  using Record = BattleInfoAll;
  using Twin = twin::BattleInfoAll;

  static BattleInfoAll Make() { return Files::ReadRecord<BattleInfoAll>(BRASK_ARENA_RECORD); }
};

template <class Case>
void Write(benchmark::State& state) {
  const auto record = Case::Make();
  for (auto _ : state) benchmark::DoNotOptimize(BinSerialize::Serialize(record));
}

template <class Case>
void WriteProtobuf(benchmark::State& state) {
  const Bytes bytes = BinSerialize::Serialize(Case::Make());
  typename Case::Twin twin;
  twin.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
  // A member that the twin reads as another type would be kept as unknown and written back unchanged. libprotobuf
  // leaves out an empty packed list, which the serializer writes, so the twin's bytes are compared after a round
  // through the record.
  twin.DiscardUnknownFields();
  const std::string twinBytes = twin.SerializeAsString();
  const auto back = BinSerialize::Deserialize<typename Case::Record>(
      std::span(reinterpret_cast<const uint8_t*>(twinBytes.data()), twinBytes.size()));
  if (BinSerialize::Serialize(back) != bytes) state.SkipWithError("The twin is not the same record");
  for (auto _ : state) benchmark::DoNotOptimize(twin.SerializeAsString());
}

template <class Case>
void Read(benchmark::State& state) {
  const Bytes bytes = BinSerialize::Serialize(Case::Make());
  for (auto _ : state) benchmark::DoNotOptimize(BinSerialize::Deserialize<typename Case::Record>(bytes));
}

template <class Case>
void ReadProtobuf(benchmark::State& state) {
  const Bytes bytes = BinSerialize::Serialize(Case::Make());
  for (auto _ : state) {
    typename Case::Twin twin;
    benchmark::DoNotOptimize(twin.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
  }
}

BENCHMARK(Write<Positions>);
BENCHMARK(WriteProtobuf<Positions>);
BENCHMARK(Read<Positions>);
BENCHMARK(ReadProtobuf<Positions>);
BENCHMARK(Write<Inputs>);
BENCHMARK(WriteProtobuf<Inputs>);
BENCHMARK(Read<Inputs>);
BENCHMARK(ReadProtobuf<Inputs>);
BENCHMARK(Write<WholeRecord>);
BENCHMARK(WriteProtobuf<WholeRecord>);
BENCHMARK(Read<WholeRecord>);
BENCHMARK(ReadProtobuf<WholeRecord>);

}  // namespace
}  // namespace Brask
