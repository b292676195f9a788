/*
 * Checks two generators: one replays a fixed table of 10,000 numbers, the other matches the
 * standard Mersenne Twister. Many expectations build a fresh generator, so they see the first draw
 * of its seed. Where one object is reused, the number of draws taken so far is part of the test.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <random>
#include <vector>

#include "core/random/fixed_random.h"
#include "core/random/srandom.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

TEST(SRandomTest, WalksTheWholeTableAndRepeats) {
  SRandom random(9999);
  std::vector<int32_t> draws(10'000);
  for (int32_t& draw : draws) draw = random.Next();

  // Seed 9999 makes the first draw wrap to entry 0, so these 40,000 bytes are the whole table in
  // order, in the machine's byte order.
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(draws.data()), 40'000), 0xBA0690C7);
  EXPECT_EQ(random.Next(), 41);
}

TEST(SRandomTest, StartsAfterTheMagnitudeOfTheSeed) {
  EXPECT_EQ(SRandom(0).Next(), 18467);
  EXPECT_EQ(SRandom(-5).Next(), 11478);
  // The magnitude counts modulo 10,000; that of INT32_MIN, 2147483648, does not fit in an int32_t.
  EXPECT_EQ(SRandom(INT32_MAX).Next(), SRandom(3647).Next());
  EXPECT_EQ(SRandom(INT32_MIN).Next(), SRandom(3648).Next());
}

TEST(SRandomTest, ReducesADrawToItsBounds) {
  EXPECT_EQ(SRandom(0).Next(1000), 467);
  EXPECT_EQ(SRandom(0).Next(0), 18467);
  EXPECT_EQ(SRandom(0).Next(-1000), 467);
  EXPECT_EQ(SRandom(0).Next(-1000, 1000), -533);
  EXPECT_EQ(SRandom(0).Next(10, 3), 10 + 18467 % 7);
  EXPECT_EQ(SRandom(0).NextFloat(), Raw(0xD8C154CA));

  SRandom random(0);
  // Equal bounds use up no draw, so the next number is still the first of the sequence.
  EXPECT_EQ(random.Next(5, 5), 5);
  EXPECT_EQ(random.Next(), 18467);
  EXPECT_EQ(random.Next(), 6334);
}

TEST(FixedRandomTest, MatchesTheStandardMersenneTwister) {
  for (const int32_t seed : {0, 1, 5489, -1}) {
    FixedRandom random(seed);
    std::mt19937 standard(static_cast<uint32_t>(seed));
    // 2000 draws run through the 624-word state more than three times, so its renewal is compared
    // too.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(random.Genrand_int32(), standard()) << seed << ", draw " << i;
  }
}

TEST(FixedRandomTest, SeedsByArrayAsPublished) {
  FixedRandom random(std::array{0x123, 0x234, 0x345, 0x456});
  EXPECT_EQ(random.Genrand_int32(), 1067595299U);
  EXPECT_EQ(random.Genrand_int32(), 955945823U);
  EXPECT_EQ(FixedRandom(std::vector<int32_t>{}).Next(), FixedRandom(std::array{0}).Next());
}

TEST(FixedRandomTest, ScalesADraw) {
  constexpr int32_t kFirst = 1791095845;
  constexpr uint32_t kSecond = 4282876139;
  EXPECT_EQ(FixedRandom(1).NextFP(), Raw(0x6AC1F425));
  EXPECT_EQ(FixedRandom(1).Genrand_FP(), Raw(kFirst));
  // Scaling the draw, about 0.41702, straight over the span of 1.5 would give about 1.1255, so the
  // expected result is coarser than the draw.
  EXPECT_EQ(FixedRandom(1).Next(Fx(0.5), Fx(2)), Fx(1.125));
  EXPECT_EQ(FixedRandom(1).Next(Fx(2), Fx(0.5)), Fx(1.125));
  EXPECT_EQ(FixedRandom(1).Next(7, 3), 3 + kFirst / 2 % 4);
  EXPECT_EQ(FixedRandom(1).Next(4, 4), 4 + kFirst / 2);
  // Dividing by 2^32 keeps 1 out of the range, dividing by 2^32 - 1 lets it in, and adding a half
  // keeps 0 out.
  EXPECT_EQ(FixedRandom(1).NextDouble(), kFirst / 4294967296.0);
  EXPECT_DOUBLE_EQ(FixedRandom(1).NextDouble(true), kFirst / 4294967295.0);
  EXPECT_EQ(FixedRandom(1).NextDoublePositive(), (kFirst + 0.5) / 4294967296.0);
  // Joins the top 27 bits of one draw and the top 26 of the next into the 53 bits a double can
  // hold.
  EXPECT_EQ(FixedRandom(1).Next53BitRes(), ((kFirst >> 5) * 67108864.0 + (kSecond >> 6)) / 9007199254740992.0);
}

}  // namespace
}  // namespace Brask
