// The Fixed64 product, quotient and root beside their yardsticks. Read the results as ratios within one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/math/fixed64.h"
#include "tests/support/long_hand.h"

namespace Brask {
namespace {

struct Operands {
  int64_t x;
  int64_t y;
};

// Raw values of the sizes that battles use: up to 256, with a full fraction.
std::vector<Operands> MakeOperands() {
  std::mt19937_64 random(1);
  std::vector<Operands> operands(4096);
  for (auto& [x, y] : operands) {
    x = static_cast<int64_t>(random() >> 24);
    y = static_cast<int64_t>(random()) >> 23;
  }
  return operands;
}

int64_t BareProduct(int64_t x, int64_t y) {
  __extension__ using Wide = __int128;
  return static_cast<int64_t>((Wide{x} * y) >> 32);
}
int64_t Product(int64_t x, int64_t y) { return (Fixed64::FromRaw(x) * Fixed64::FromRaw(y)).RawValue(); }
int64_t LongHandQuotient(int64_t x, int64_t y) { return LongHand::Divide(x, y); }
int64_t Quotient(int64_t x, int64_t y) { return (Fixed64::FromRaw(x) / Fixed64::FromRaw(y)).RawValue(); }
int64_t LongHandRoot(int64_t x, int64_t) { return LongHand::Sqrt(x); }
int64_t Root(int64_t x, int64_t) { return Fixed64::Sqrt(Fixed64::FromRaw(x)).RawValue(); }

template <auto Operation>
void Time(benchmark::State& state) {
  const std::vector<Operands> operands = MakeOperands();
  while (state.KeepRunningBatch(std::ssize(operands))) {
    for (const auto& [x, y] : operands) benchmark::DoNotOptimize(Operation(x, y));
  }
}

BENCHMARK(Time<BareProduct>);
BENCHMARK(Time<Product>);
BENCHMARK(Time<LongHandQuotient>);
BENCHMARK(Time<Quotient>);
BENCHMARK(Time<LongHandRoot>);
BENCHMARK(Time<Root>);

}  // namespace
}  // namespace Brask
