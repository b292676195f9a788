/*
 * Checks the ways a hero escapes harm: counted immunity to state tags, protections against a
 * deadly hit, immunity to chosen effects, and conditions that cancel damage or spells. All of them
 * are stored on the knight, and the protections and effect immunities are tied to a buff by
 * buffId, so that using up their count ends the buff too. Random draws are rigged or counted,
 * which lets the tests pin the exact edge of a chance.
 */
#include "battle/buff/rules/immunity.h"

#include "battle/buff/rules/immune_events.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class ImmunityRulesTest : public BuffTest {
 protected:
  // The buff is added first so that the protection has something to end. The assignment then
  // overwrites the whole new record, so fields the caller leaves out take their defaults.
  void Protect(const ImmuneDeadlyHit& protection) {
    scene.Buff(knight, {.id = protection.buffId});
    *ImmuneDeadlyHitSvr::NewImmuneDeadlyHit(knight, protection.buffId) = protection;
  }
  void Immunise(const EffectImmuneEx& immunity) {
    scene.Buff(knight, {.id = immunity.buffId});
    *ImmuneEffectSvr::NewEffectImmuneEx(knight, immunity.buffId) = immunity;
  }

  // The saving buff, or 0, and the change of hit points.
  std::pair<int32_t, int64_t> LethalHit(int64_t hp) {
    // The change goes in as the full loss and is rewritten by the call. The id starts at -1 so
    // that a 0 afterwards proves the call reported that no buff saved the knight.
    int64_t change = -hp;
    int32_t buffId = -1;
    HurtDataOne hurt;
    const bool saved = ImmuneDeadlyHitSvr::DoImmuneDeadlyHit(scene.battle(), knight, change, hp, 0, 0, buffId, hurt);
    EXPECT_EQ(saved, buffId != 0);
    return {buffId, change};
  }

  // Builds the row for one condition. The step, chance, type and id have fixed places, while the
  // meaning of param1 and param2 depends on the type: a bonus and a category for damage, a spell
  // category for spells.
  static NewSpellEffectDesc Condition(ImmuneStateType type, int32_t id, int32_t chance, int32_t step = 0,
                                      int32_t param1 = 0, int32_t param2 = 0) {
    return {.param1 = param1, .param2 = param2, .param7 = step, .param8 = chance, .param9 = ToInt(type), .param10 = id};
  }

  // The draw is out of 1000 and must be below the chance to succeed. An immune hit has its damage
  // set to 0; otherwise the damage stays untouched.
  bool ImmuneWithRoll(int32_t roll, int32_t category = 0) {
    scene.RigNextDraw(PerMille, roll);
    HurtDataOne hurt{.damage = -50, .srcCategoryParam = category};
    const bool immune = ImmuneStateMgr::TriggerImmuneEvent(&knight, &wolf, hurt);
    EXPECT_EQ(hurt.damage, immune ? 0 : -50);
    return immune;
  }

  BattleHero& knight = scene.Hero();
  BattleHero& wolf = scene.Monster();
};

// Each tag has a counter that nests, so a hero is immune until every addition has been taken back.
TEST_F(ImmunityRulesTest, CountersTakeValidTagsOnlyAndEveryYesIsHeard) {
  const auto counter = [&](BuffType2 tag) { return knight.immuneState.value.at(ToInt(tag)); };
  Watch(knight, "knight", {Event::ImmueStater});

  EXPECT_FALSE(HeroImmuneStateSvc::AddState(knight, BuffType2::None));
  EXPECT_FALSE(HeroImmuneStateSvc::AddState(knight, BuffType2::Max));
  // Taking from an empty counter leaves it at 0 instead of going negative, so a later addition
  // still counts.
  HeroImmuneStateSvc::SubState(knight, BuffType2::Fear);
  EXPECT_EQ(counter(BuffType2::Fear), 0);
  EXPECT_FALSE(HeroImmuneStateSvc::IsInState(knight, BuffType2::Fear));

  EXPECT_TRUE(HeroImmuneStateSvc::AddState(knight, BuffType2::Stun));
  EXPECT_TRUE(HeroImmuneStateSvc::AddState(knight, BuffType2::Stun));
  HeroImmuneStateSvc::SubState(knight, BuffType2::Stun);
  // Asking has an effect: each positive answer raises ImmueStater. These two questions give the
  // two lines heard at the end, while additions and negative answers give none.
  EXPECT_TRUE(HeroImmuneStateSvc::IsInState(knight, BuffType2::Stun));
  EXPECT_TRUE(HeroImmuneStateSvc::IsInState(knight, BuffType2::Stun));
  HeroImmuneStateSvc::SubState(knight, BuffType2::Stun);
  EXPECT_FALSE(HeroImmuneStateSvc::IsInState(knight, BuffType2::Stun));

  HeroImmuneStateSvc::AddState(knight, BuffType2::Dot);
  HeroImmuneStateSvc::AddState(knight, BuffType2::Dot);
  // Clearing drops both additions at once, where SubState would take one.
  HeroImmuneStateSvc::ClearState(knight, BuffType2::Dot);
  EXPECT_EQ(counter(BuffType2::Dot), 0);
  EXPECT_THAT(Heard(), ElementsAre("knight ImmueStater 10", "knight ImmueStater 10"));
}

// Buff 2 has the lower sort and goes first. Its immuneNow cancels the whole loss, and its single
// use ends it. Buff 1 instead leaves one hit point: a loss of 300 becomes 299, and with 1 left it
// becomes 0. After its second use nothing protects the knight.
TEST_F(ImmunityRulesTest, ProtectionsAreUsedInSortOrderAndEndTheirBuffs) {
  Protect({.count = 2, .buffId = 1, .sort = 5});
  Protect({.count = 1, .buffId = 2, .sort = 1, .immuneNow = 1});

  EXPECT_THAT(LethalHit(300), testing::Pair(2, 0));
  EXPECT_THAT(BuffsOf(knight), ElementsAre(1));
  EXPECT_THAT(LethalHit(300), testing::Pair(1, -299));
  EXPECT_THAT(LethalHit(1), testing::Pair(1, 0));
  EXPECT_THAT(LethalHit(1), testing::Pair(0, -1));
  EXPECT_THAT(BuffsOf(knight), IsEmpty());
}

// An effect immunity can also block the knight's own protection. The first hit uses up the blocker
// and leaves the protection unspent, so the second hit is the one it saves from.
TEST_F(ImmunityRulesTest, ACounterImmunityStopsAProtectionUntilItIsUsedUp) {
  Protect({.count = 1, .buffId = 1});
  Immunise({.count = 1, .effectType = EffectType::ImmuneDeadlyHit, .buffId = 2, .param = 1000});
  // Discards the draws of the setup, so that the count below covers the two hits. The blocker
  // draws once, even with a chance of 1000.
  scene.TakeDraws();

  EXPECT_THAT(LethalHit(300), testing::Pair(0, -300));
  EXPECT_THAT(BuffsOf(knight), ElementsAre(1));
  EXPECT_THAT(LethalHit(300), testing::Pair(1, -299));
  EXPECT_EQ(scene.TakeDraws(), 1);
}

TEST_F(ImmunityRulesTest, CleaningTakesProtectionsAndDamageImmunitiesWithTheirBuffs) {
  Protect({.count = 1, .buffId = 1});
  Protect({.count = 1, .buffId = 2});
  scene.Buff(knight, {.id = 3});
  // This entry is put in the list by hand and linked to buff 3 only by its id, which is enough for
  // the cleaning to remove that buff as well.
  knight.spellExt.dmgImmuneExList.push_back(MakeShared<DmgImmuneEx>(DmgImmuneEx{.buffId = 3}));

  ImmuneDeadlyHitSvr::CleanImmuneDeadlyHit(knight);

  EXPECT_THAT(BuffsOf(knight), IsEmpty());
  EXPECT_THAT(knight.spellExt.immuneDeadlyHits, IsEmpty());
  EXPECT_THAT(knight.spellExt.dmgImmuneExList, IsEmpty());
}

TEST_F(ImmunityRulesTest, EachMatchingEffectImmunityDrawsUntilOneWorks) {
  const int32_t stun = ToInt(BuffType2::Stun);
  AddBuffRow({.id = 9, .buffType2 = {stun}});
  // Matches buff 9 by its id, but its chance is left at 0, so it draws and fails.
  Immunise({.count = 1, .effectType = EffectType::AddBuff, .effectTypeParam = 1, .effectTypeParam2 = 9, .buffId = 1});
  // Matches by tag instead, succeeds at 1000 per mille, and with a count of -1 is never used up.
  Immunise({.count = -1,
            .effectType = EffectType::AddBuff,
            .effectTypeParam = 2,
            .effectTypeParam2 = stun,
            .buffId = 2,
            .param = 1000});
  const auto refuses = [&](int32_t layers) {
    return ImmuneEffectSvr::IsImmuneEffect(knight, Effect(EffectType::AddBuff, {9, layers, 1}));
  };
  scene.TakeDraws();

  // Both immunities match at level 1: the first draws and fails, the second draws and works, hence
  // two draws.
  EXPECT_TRUE(refuses(1));
  EXPECT_EQ(scene.TakeDraws(), 2);
  EXPECT_FALSE(refuses(2));  // The tag is looked up at the level of the layer count.

  int32_t count = 0;
  // Raises buff 1's immunity by one use and a chance of 1000. The total of 2 shows that the failed
  // draws had cost nothing. Two refusals then spend it and end buff 1.
  ImmuneEffectSvr::AddImmuneEffectCount(knight, 1, EffectType::AddBuff, 1, 1000, count);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(refuses(2) && refuses(2));
  EXPECT_FALSE(refuses(2));
  EXPECT_THAT(BuffsOf(knight), ElementsAre(2));
}

// With a step of 100, each miss raises the chance, from 300 to 400 to 500, so a roll of 499
// succeeds. Success puts it back to 300, and a roll of 300 misses.
TEST_F(ImmunityRulesTest, ChancesDriftByTheirStepAndFallBack) {
  ImmuneStateMgr::AddImmuneEvent(knight, Condition(ImmuneStateType::AllDamage, 1, 300, 100));
  EXPECT_FALSE(ImmuneWithRoll(300));
  EXPECT_FALSE(ImmuneWithRoll(400));
  EXPECT_TRUE(ImmuneWithRoll(499));
  EXPECT_FALSE(ImmuneWithRoll(300));

  // Adding id 1 again starts afresh at 300. With a negative step it is success that moves the
  // chance, down to 200, and a miss that restores 300.
  ImmuneStateMgr::AddImmuneEvent(knight, Condition(ImmuneStateType::AllDamage, 1, 300, -100));
  EXPECT_TRUE(ImmuneWithRoll(299));
  EXPECT_FALSE(ImmuneWithRoll(200));
  EXPECT_TRUE(ImmuneWithRoll(299));
}

// A hit of category 3 adds 200 to the chance of 300, so 499 succeeds. For category 1 the chance is
// 300 again and the same roll misses.
TEST_F(ImmunityRulesTest, ACategoryBonusLastsForOneHit) {
  ImmuneStateMgr::AddImmuneEvent(knight, Condition(ImmuneStateType::AllDamage, 2, 300, 0, 200, 3));

  EXPECT_TRUE(ImmuneWithRoll(499, 3));
  EXPECT_FALSE(ImmuneWithRoll(499, 1));
}

// The match is by spell category, so it works even though the chance is 0. Asking twice about the
// same cast skips it both times but shows one entry, whose specialState is the condition's id.
TEST_F(ImmunityRulesTest, SpellImmunityIsShownOnceACastAndNeverAgainstFriends) {
  const int32_t manual = ToInt(SpellCategoryParam::Manual);
  ImmuneStateMgr::AddImmuneEvent(knight, Condition(ImmuneStateType::Spell, 2, 0, 0, manual));
  const auto castBy = [&](BattleHero& caster, int32_t category) {
    return scene.CastParam(caster, scene.Spell(caster, {.categoryParam = category, .testEffectAreaType = 1}), &knight);
  };
  const auto skips = [&](const Shared<SpellCastParam>& cast) {
    return ImmuneStateMgr::SpecialImmuneToSpell(*cast, cast->caster, &knight);
  };
  const auto howl = castBy(wolf, manual);

  EXPECT_TRUE(skips(howl) && skips(howl));
  EXPECT_FALSE(skips(castBy(wolf, ToInt(SpellCategoryParam::Auto))));
  EXPECT_FALSE(skips(castBy(scene.Hero(), manual)));
  EXPECT_THAT(scene.Hurts(), ElementsAre(testing::Field(&HurtDataOne::specialState, 2)));
}

// Conditions with the same id but different types are separate entries. The unknown type 3 is
// logged and not stored, so it cannot keep the state alive after the other two are gone.
TEST_F(ImmunityRulesTest, TheStateGoesWithTheLastCondition) {
  const auto damage = Condition(ImmuneStateType::AllDamage, 1, 0);
  const auto spell = Condition(ImmuneStateType::Spell, 1, 0);
  for (const auto& row : {damage, spell, Condition(ImmuneStateType{3}, 1, 0)})
    ImmuneStateMgr::AddImmuneEvent(knight, row);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("desc.param9:3 not is ImmuneStateType enum")));

  EXPECT_TRUE(ImmuneStateMgr::RemoveImmuneEvent(knight, damage));
  EXPECT_FALSE(ImmuneStateMgr::RemoveImmuneEvent(knight, damage));
  EXPECT_TRUE(HeroStateSvc::IsInState(knight, HeroStateID::ImmuneStateCond));
  EXPECT_TRUE(ImmuneStateMgr::RemoveImmuneEvent(knight, spell));
  EXPECT_FALSE(HeroStateSvc::IsInState(knight, HeroStateID::ImmuneStateCond));
}

}  // namespace
}  // namespace Brask
