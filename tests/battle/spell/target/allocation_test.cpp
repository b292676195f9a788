/*
 * Counts heap allocations to prove that selecting targets allocates its result and nothing else.
 * The global operator new is replaced for the whole program and adds to a counter, which Measure
 * reads before and after one selection. The fixture fills a battle with ten creatures, and the
 * test sends filters, area shapes, conditions and the choice of cast targets through it.
 */
#include <cstdlib>
#include <new>

#include "battle/spell/condition/condition_type.h"
#include "tests/battle/spell/target/target_test.h"

namespace {
// One counter for each thread, so that allocations made on another thread cannot disturb a
// measurement.
thread_local int64_t allocations = 0;
}  // namespace

// Not inlined, or the compiler takes the free for a mismatch.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size);
}
[[gnu::noinline]] void* operator new(size_t size) {
  // Goes through the nothrow form, so that an allocation is counted once whichever of the two is
  // called.
  if (void* memory = operator new(size, std::nothrow)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace Brask {
namespace {

class TargetAllocationTest : public TargetTest {
 protected:
  TargetAllocationTest() {
    for (int32_t i = 0; i < 4; ++i) scene.Hero();
    for (int32_t i = 0; i < 5; ++i) EnemyAt('e', 1000 * i, 3000);
    BattleSwitches::needJsonOutput = false;
    caster.spellCastingInst.bulletNum = 3;
    cast = scene.CastParam(caster, scene.battle().herosB[0]);
  }

  // The battle's scratch lists grow during the first runs.
  template <class Selection>
  static auto Measure(Selection select) {
    for (int32_t i = 0; i < 3; ++i) select();
    const int64_t before = allocations;
    const int32_t count = Count(select());
    return std::pair(allocations - before, count);
  }

  // One allocation for the list, and one for each target in it.
  void ExpectOnlyTheResult(const NewSpellEffectDesc& row) {
    const auto [made, count] = Measure([&] { return TargetSelectSvc::SelectEffectTarget(scene.battle(), *cast, row); });
    // Five targets make six allocations, while an empty result must make none, not even for the
    // list.
    EXPECT_EQ(made, count == 0 ? 0 : 1 + count)
        << "area " << row.areaType << " filter " << row.targetFilter << " condition " << row.targetCond;
  }

  Shared<SpellCastParam> cast;
};

TEST_F(TargetAllocationTest, SelectingAmongTenCreaturesAllocatesOnlyTheResult) {
  for (const auto& filter : NamesOf(TargetFliterType{}).Members()) {
    if (TargetFliterType{filter.value} == TargetFliterType::TestAreaTargetMore) continue;  // It makes whole casts.
    auto row = Row(EffectTargetType::All);
    row.targetFilter = filter.value;
    row.targetFilterParam1 = 1;
    ExpectOnlyTheResult(row);
  }
  for (int32_t area = 0; area < ToInt(EffectAreaType::Max); ++area) {
    auto row = Row(EffectTargetType::Enemy, EffectAreaType{area});
    // These two log an error for a cast that has no bullet and does not come from a buff.
    if (area == ToInt(EffectAreaType::RectWithBuffOwner) || area == ToInt(EffectAreaType::BulletRect)) continue;
    row.areaParam1 = row.areaParam2 = 4000;
    ExpectOnlyTheResult(row);
  }
  using Cond = SpellConditionType;
  for (const Cond condition : {Cond::LeastHp, Cond::EnemyAroundGE, Cond::HeroEnemyCount, Cond::AllFriendRace}) {
    auto row = Row(EffectTargetType::Friend);
    row.targetCond = ToInt(condition);
    row.targetCondParam1 = 1;
    ExpectOnlyTheResult(row);
  }

  auto& spell = scene.Spell(caster);
  const auto [made, count] =
      Measure([&] { return TargetSelectSvc::SelectSpellCastTarget(scene.battle(), caster, nullptr, spell); });
  EXPECT_EQ(count, 5);
  // This list holds plain pointers to creatures, so five targets take one allocation and not six.
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace Brask
