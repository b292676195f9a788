/*
 * Exercises spells, buffs, cast parameters and the effect registry directly on a bare battle,
 * without running frames. A creature makes the spell, a cast parameter object carries either a
 * spell or a buff, and the registry maps an effect number to the object that acts on the cast.
 */
#include "battle/buff/state/battle_buff.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/error.h"
#include "tests/battle/hero/state/bare_battle.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using SpellObjTest = BareBattleTest;

TEST_F(SpellObjTest, ClearingASpellRestoresOnlyIntervalsThatWereMarked) {
  SpellDesc& row = AddRow(SpellDesc{.id = 5, .level = 2, .everyHitInterval = {100, 150}});
  auto& hero = Creature();
  BattleSpell& spell = hero.NewSpell();
  spell.DescId = 5;
  spell.Level = 2;
  spell.everyHitInterval.fill(1);
  // The same target is added twice on purpose: the total is 1, so duplicates are not counted.
  spell.AddEffectTarget(hero);
  spell.AddEffectTarget(hero);
  EXPECT_EQ(spell.GetTotalEffectTargetNum(), 1);

  spell.Clear();
  EXPECT_EQ(spell.GetTotalEffectTargetNum(), 0);
  EXPECT_THAT(spell.everyHitInterval, ElementsAre(1, 1, 1, 1));

  // Clear reloads the intervals only under this flag. The row gives two values, 100 and 150, and
  // the other two slots become 0.
  spell.hitIntervalNeedClean = true;
  spell.Clear();
  EXPECT_THAT(spell.everyHitInterval, ElementsAre(100, 150, 0, 0));

  // A non-zero hitInterval takes precedence over the row's list and fills all four slots.
  row.hitInterval = 200;
  spell.LoadHitIntervals(row);
  EXPECT_THAT(spell.everyHitInterval, ElementsAre(200, 200, 200, 200));
}

TEST_F(SpellObjTest, EmptyCastAnswersWithDefaultsAndThrowsOnAMissingPosition) {
  SpellCastParam cast(1);
  EXPECT_EQ(cast.SpellId(), 0);
  EXPECT_EQ(cast.SpellLevel(), 1);
  EXPECT_EQ(cast.AttackerId(), 0u);
  EXPECT_FALSE(cast.Buff());
  EXPECT_EQ(Format("[{0}]", cast.selectPosition), "[]");
  EXPECT_THROW((void)cast.selectPosition->x, NullError);
  EXPECT_THROW(Share(cast), NullError);

  cast.SetConditionParam(4);
  // Reading the condition parameter consumes it: 4 comes back once, then 0.
  EXPECT_EQ(cast.ConditionParam(), 4);
  EXPECT_EQ(cast.ConditionParam(), 0);
}

TEST_F(SpellObjTest, CastKeepsItsBuffAliveAndTellsItFromASpell) {
  SpellCastParam cast(1);
  {
    // The local handle ends with this block, so afterwards the cast's spellObj has to keep the
    // buff alive.
    const auto buff = MakeShared<BattleBuff>();
    buff->DescId = 12;
    buff->specialEffectTag = SpecialEffectTag::NormalAttack;
    cast.spellObj = Share(*buff);
  }
  EXPECT_EQ(cast.Buff()->DescId, 12);
  EXPECT_FALSE(cast.Spell());

  EffectTrigger trigger;
  trigger.SetTriggerSpellObj(*cast.spellObj);
  EXPECT_EQ(trigger.triggerSpellType, SpellObjType::Buff);
  // The type is taken from the buff, but its NormalAttack tag is not carried over.
  EXPECT_EQ(trigger.triggerSpecialEffectTag, SpecialEffectTag::None);
}

TEST_F(SpellObjTest, RegistryHasNoEffectForGapsOrNumbersOutOfRange) {
  // Number 4 is a gap: it counts as valid below and still has no effect object, so callers must
  // check the result of GetEffect as well.
  for (const int32_t type : {-1, 4, 293, 318}) EXPECT_FALSE(EffectMgr::GetEffect(type)) << type;
  EXPECT_TRUE(EffectMgr::IsValidEffect(4));
  EXPECT_FALSE(EffectMgr::IsValidEffect(318));

  auto& hero = Creature();
  SpellCastParam cast(1);
  EffectMgr::GetEffect(0)->DoEffect({*battle, hero, cast, 1, NewSpellEffectDesc{}}, hero);
  EXPECT_THAT(log.Lines(), ElementsAre("SpellEffectNone.DoEffect do nothing"));
}

}  // namespace
}  // namespace Brask
