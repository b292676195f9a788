// Loading and looking up a spell table of 20,000 rows, against a plain copy of its file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "config/battle/spell_desc.h"
#include "core/table/tab_bin_writer.h"

namespace Brask {
namespace {

constexpr int32_t kSpells = 2000;
constexpr int32_t kLevels = 10;

// The file is built on the first call and then shared, so callers fetch it before their timed
// loop.
const std::vector<uint8_t>& SpellFile() {
  static const std::vector<uint8_t> file = [] {
    TabBinWriter writer(SpellDescMgr::Instance().Type().layout.columns);
    for (int32_t id = 0; id < kSpells; ++id) {
      for (int32_t level = 1; level <= kLevels; ++level) {
        const SpellDesc row{.id = id, .level = level, .name = "A spell by the number " + std::to_string(id)};
        writer.AddRow(&row);
      }
    }
    return writer.Bytes();
  }();
  return file;
}

double HeapInUse() {
  // Blocks that malloc maps directly are counted in hblkhd and not in uordblks, so a large table
  // needs the sum of both.
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
}

void CopySpellFile(benchmark::State& state) {
  const std::vector<uint8_t>& file = SpellFile();
  std::vector<uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as read; otherwise it could drop the memcpy.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CopySpellFile)->Unit(benchmark::kMillisecond);

// The time includes freeing the rows of the load before.
void LoadSpellTable(benchmark::State& state) {
  const std::vector<uint8_t>& file = SpellFile();
  SpellDescMgr table;
  // Taken once the file exists, so that the file's own bytes stay out of the difference.
  const double heapBefore = HeapInUse();
  for (auto _ : state) {
    if (!table.InitBin("SpellDesc.bin", file)) state.SkipWithError("The table did not load");
  }
  // Read while the table still holds its last load; 2 means twice the file's size on the heap.
  state.counters["memory/file"] = (HeapInUse() - heapBefore) / static_cast<double>(file.size());
}
BENCHMARK(LoadSpellTable)->Unit(benchmark::kMillisecond);

void LookUpSpell(benchmark::State& state) {
  constexpr int32_t kStep = 617;  // Shares no factor with kSpells, so every spell is visited.
  SpellDescMgr table;
  table.InitBin("SpellDesc.bin", SpellFile());
  const int64_t allocationsBefore = AllocationCount();
  int32_t id = 0;
  for (auto _ : state) {
    // The ids go 617, 1234, 1851, 468 and so on. The level follows from the id (617 asks for level
    // 8) and stays within 1 to 10, so each row asked for is in the file.
    id = (id + kStep) % kSpells;
    benchmark::DoNotOptimize(table.GetConfig(id, 1 + id % kLevels)->cd);
  }
  const int64_t allocated = AllocationCount() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(LookUpSpell);

}  // namespace
}  // namespace Brask
