/*
 * Checks trigger effects that hand out further buffs: on later casts, as a series of ids, for lost
 * hit points and for gained ZhenQi. Most tests give out one stacking mark buff, whose layer count
 * serves as the tally of what was granted and to whom. The setup order matters, since hit points
 * lost before a buff arrives do not count for it.
 */
#include "battle/hero/rules/resource/rage_svc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class ExtraBuffsTest : public BuffTest {
 protected:
  static constexpr int32_t kMark = 7;

  // The mark must stack and have a high limit, or repeated grants would merge and the tally would
  // come out too low.
  ExtraBuffsTest() { AddBuffRow({.id = kMark, .relation = ToInt(BuffRelationType::AddLayer), .layerMax = 99}); }
  static int32_t Marks(const BattleHero& owner) { return SpellBuffSvc::GetBuffLayer(owner, kMark); }

  BattleHero& hero = scene.Hero();
  BattleHero& ally = scene.Hero();
  BattleHero& enemy = scene.Monster();
};

TEST_F(ExtraBuffsTest, EachRunRegistersAnEntryForItsOwnCategoryAndTheEndRemovesThemAll) {
  // Raising Win twice registers each row twice. Normal then gives 2 x 1 marks, Auto 2 x 10 and
  // Manual 2 x 3, the last on the ally because its second parameter is 1 and not 2.
  const auto buff = scene.Buff(hero, On(Event::Win),
                               {Effect(EffectType::NormalAddExtraBuff, {1, 2, kMark, 1, 1}),
                                Effect(EffectType::AutoAddExtraBuff, {0, 2, kMark, 1, 10}),
                                Effect(EffectType::ManualAddExtraBuff, {0, 1, kMark, 1, 3})});
  Raise(hero, Event::Win);
  Raise(hero, Event::Win);
  const auto marksFrom = [&](SpellCategoryParam category, BattleHero& target) {
    // Marks pile up on the enemy across casts, so only the difference belongs to this cast.
    const int32_t before = Marks(target);
    auto& spell = scene.Spell(hero, {.isInstant = 1});
    spell.CategoryParam = category;
    scene.Cast(hero, spell, target);
    return Marks(target) - before;
  };

  EXPECT_EQ(marksFrom(SpellCategoryParam::Normal, enemy), 2);
  // The Normal row's first parameter is 1, and its entries are used up by the first cast.
  EXPECT_EQ(marksFrom(SpellCategoryParam::Normal, enemy), 0);
  EXPECT_EQ(marksFrom(SpellCategoryParam::Auto, enemy), 20);
  EXPECT_EQ(marksFrom(SpellCategoryParam::Manual, ally), 6);
  Dispel(*buff);
  EXPECT_EQ(marksFrom(SpellCategoryParam::Auto, enemy), 0);
}

TEST_F(ExtraBuffsTest, SeriesGoesToTheManualSelectionAndOnlyTheOwnerLosesItAtTheEnd) {
  // The series starts at 10 and goes up in steps of 2, so these rows cover its three ids.
  for (const int32_t id : {10, 12, 14}) AddBuffRow({.id = id});
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerSpellCastParam = scene.CastParam(hero);
  trigger->triggerSpellCastParam->isManualCast = true;
  hero._manualSpellSelectTarget = {MakeShared<EffectTarget>(),
                                   MakeShared<EffectTarget>(EffectTargetType::Friend, &ally, 0, 0)};
  const auto buff = scene.Buff(hero, On(Event::Win, 0, 0, {.id = 1}),
                               {Effect(EffectType::OnceAddDifferentBuff, {10, 2, 0, 1, 1, 3})});

  Raise(hero, Event::Win, 0, trigger.get());
  // The list holds the carrying buff 1 and the hero's share of the series, 12. The ally's share,
  // 10, is checked after the dispel because it has to outlive the buff.
  EXPECT_THAT(BuffsOf(hero), ElementsAre(1, 12));

  Dispel(*buff);
  EXPECT_THAT(BuffsOf(hero), IsEmpty());
  EXPECT_THAT(BuffsOf(ally), ElementsAre(10));
}

TEST_F(ExtraBuffsTest, TriggerWithoutACastSelectsByTheSpellsRowAndAGapGivesNothing) {
  const auto trigger = MakeShared<EffectTrigger>();
  // There is no cast parameter here, so the target type comes from the spell's second row, chosen
  // by the final 2 in the effect's parameters.
  trigger->SetTriggerSpellObj(scene.Spell(hero, {}, {IdleRow(), {.targetType = ToInt(EffectTargetType::Enemy)}}));
  for (const int32_t length : {1, 2}) {
    // A length of 2 reaches on to id 8, for which no row is added. That buff contributes no mark,
    // so the enemy ends with 1 and not 2.
    scene.Buff(hero, On(Event::Win),
               {Effect(EffectType::OnceAddDifferentBuff, {kMark, 1, 0, 1, 0, length, 0, 0, 0, 2})});
  }

  Raise(hero, Event::Win, 0, trigger.get());

  EXPECT_EQ(Marks(enemy), 1);
}

TEST_F(ExtraBuffsTest, LostHitPointsGiveLayersInStepsCountedFromTheBuffsArrival) {
  // Both rows mean a step of 200 here: 100 thousandths of 2000 hit points, or 200 points outright.
  for (const auto& row : {Effect(EffectType::PerLostHpAddBuff, {100, 0, kMark, 1}),
                          Effect(EffectType::PerLostHpValueAddBuff, {200, kMark, 1})}) {
    auto& owner = scene.Hero({.hp = 2000});
    // This loss comes before the buff and must not count. Afterwards 500 gives 2 steps, 599 still
    // 2 and 600 gives 3.
    scene.Hurt(owner, 300);
    scene.Buff(owner, On(Event::Win), {row});
    for (const auto& [hit, marks] : {std::pair{500, 2}, {99, 2}, {1, 3}}) {
      scene.Hurt(owner, hit);
      Raise(owner, Event::Win);
      EXPECT_EQ(Marks(owner), marks) << row.effectType << " after " << hit;
    }
  }
}

TEST_F(ExtraBuffsTest, WeakestFriendReceivesAndTheOwnerWinsATie) {
  scene.Buff(ally, On(Event::Win), {Effect(EffectType::PerLostHpAddBuff, {100, 1, kMark, 1})});
  scene.Hurt(hero, 300);
  // After the first hit the ally has lost 100 and the hero 300, so the hero gets the 1 mark. After
  // the second both have lost 300, and the tie gives 2 marks to the ally as owner.
  for (const int32_t hit : {100, 200}) {
    scene.Hurt(ally, hit);
    Raise(ally, Event::Win);
  }

  EXPECT_EQ(Marks(hero), 1);
  EXPECT_EQ(Marks(ally), 2);
}

TEST_F(ExtraBuffsTest, ZhenQiRemainderCarriesOverAndAMissingTriggerDoesNothing) {
  BattleRageSvc::SetRageMax(hero, RageType::ZhenQi, 1000);
  scene.Buff(hero, On(Event::ChangeZhenQi), {Effect(EffectType::GetZhenQiAddBuff, {1, 100, kMark, 1})});

  // Only gains count: 250 + 60 = 310 makes 3 marks and leaves 10. Subtracting the loss would give
  // 210 and only 2 marks.
  for (const int32_t change : {250, -100, 60}) BattleRageSvc::ChangeRage(hero, change, RageType::ZhenQi);
  // This run has no trigger to read a change from, so the marks and the remainder stay as they
  // are.
  Raise(hero, Event::ChangeZhenQi);

  EXPECT_EQ(Marks(hero), 3);
  EXPECT_EQ(PropOf(hero, CSPropIDType::ZhenQiEffectValue), 10);

  // With a maximum of 9, the loss and the gain that follow must log exactly one error between
  // them.
  BattleRageSvc::SetRageMax(hero, RageType::ZhenQi, 9);
  BattleRageSvc::ChangeRage(hero, -5, RageType::ZhenQi);
  BattleRageSvc::ChangeRage(hero, 5, RageType::ZhenQi);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("checkValue error")));
}

}  // namespace
}  // namespace Brask
