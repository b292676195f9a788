/*
 * Checks the table behind EffectMgr::GetEffect: which of its numbers lead to an effect, and to
 * which one. Both tests walk the whole range through AllSlots. The first proves that the numbers
 * and the effects match one to one apart from a fixed set of gaps. The second pins five numbers to
 * their classes and makes sure that three further classes have no number.
 */
#include "battle/spell/effect/effect_mgr.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/damage/effect/base_rate_change.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/state/effect_type.h"
#include "core/base/arith.h"

namespace Brask {

class SpellEffectNone;
class SpellEffectSetSpellCD;
class SpellEffectSpellEffectOnTarget;
class BuffEffectShield;
class BuffEffectShieldTransformHeal;
class SpellEffectReboundDmg;
class SpellEffectFlyByCircleA;

namespace {

std::vector<Ptr<const IEffect>> AllSlots() {
  std::vector<Ptr<const IEffect>> slots;
  for (int32_t type = 0; type < ToInt(EffectType::Max); ++type) slots.push_back(EffectMgr::GetEffect(type));
  return slots;
}

TEST(EffectRegistryTest, TwelveNumbersHaveNoEffectAndNoEffectServesTwoNumbers) {
  const std::vector<int32_t> gaps = {4, 21, 38, 40, 42, 51, 53, 60, 63, 64, 66, 293};
  const auto slots = AllSlots();
  ASSERT_EQ(Count(slots), 318);

  std::vector<int32_t> empty;
  std::set<const IEffect*> distinct;
  for (int32_t type = 0; type < Count(slots); ++type) {
    if (!slots[type]) {
      empty.push_back(type);
    } else {
      distinct.insert(slots[type].get());
    }
  }
  EXPECT_EQ(empty, gaps);
  // The table has 318 numbers and 12 gaps, which leaves 306. A smaller set would mean that two
  // numbers share one effect object.
  EXPECT_EQ(distinct.size(), 306u);
  EXPECT_EQ(EffectMgr::GetEffect(56), EffectMgr::GetEffect(56));
}

TEST(EffectRegistryTest, SlotsHoldTheirClassesAndThreeClassesStayOut) {
  EXPECT_EQ(EffectMgr::GetEffect(0).get(), &EffectInstance<SpellEffectNone>());
  EXPECT_EQ(EffectMgr::GetEffect(10).get(), &EffectInstance<SpellEffectSetSpellCD>());
  EXPECT_EQ(EffectMgr::GetEffect(56).get(), &EffectInstance<BuffEffectShield>());
  EXPECT_EQ(EffectMgr::GetEffect(283).get(), &EffectInstance<SpellEffectSpellEffectOnTarget>());
  EXPECT_EQ(EffectMgr::GetEffect(317).get(), &EffectInstance<BuffEffectShieldTransformHeal>());

  for (const auto effect : AllSlots()) {
    if (!effect) continue;
    EXPECT_NE(effect.get(), &EffectInstance<SpellEffectReboundDmg>());
    EXPECT_NE(effect.get(), &EffectInstance<SpellEffectFlyByCircleA>());
    // dynamic_cast needs the complete class, so a forward declaration would not be enough for this
    // one.
    EXPECT_FALSE(dynamic_cast<const SpellEffectChangeDmgBaseRate*>(effect.get()));
  }
}

}  // namespace
}  // namespace Brask
