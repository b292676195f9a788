/*
 * Checks how a spell's cooldown is worked out and how the timers run down. GetSpellCd scales the
 * configured value by the hero's speed and applies cuts; SetSpellCD stores a value, and
 * UpdateSpellCD takes 33 off per call.
 */
#include "battle/spell/book/spell_cooldown.h"

#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/spell_outputs.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace BattleSpellCDSvc;
using testing::ElementsAre;
using testing::Field;

class CooldownTest : public BattleTest {};

TEST_F(CooldownTest, OnlyAutoSpellsAreCutAndOnceSpellsAreNotEvenScaled) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::SkillCdCutRate, 200}}});
  hero.NormalSpeed = 1500;
  hero.CastSpeed = 1250;
  const auto& automatic = scene.Spell(hero, {.id = 10, .categoryParam = 2, .cd = 8000});

  // 1000 * 1000 / 1500 = 666 uses NormalSpeed. The next spell uses CastSpeed, 8000 * 1000 / 1250 =
  // 6400, and has no cut.
  EXPECT_EQ(GetSpellCd(hero, scene.Spell(hero, {.categoryParam = 1, .cd = 1000})), 666);
  EXPECT_EQ(GetSpellCd(hero, scene.Spell(hero, {.cd = 8000})), 6400);
  EXPECT_EQ(GetSpellCd(hero, scene.Spell(hero, {.categoryParam = 2, .cd = 120001})), 120001);
  // The automatic spell also loses 200 thousandths: 6400 * 0.8 = 5120.
  EXPECT_EQ(GetSpellCd(hero, automatic), 5120);

  hero.cutSpellCdTimeMap[1] = {.cutValue = 608};
  hero.cutSpellCdRateMap[2] = {.cutValue = 100, .checkParam = 10};
  hero.cutSpellCdRateMap[3] = {.cutValue = 500, .checkParam = 11};
  // The rate cut for spell 10 comes first, 5120 * 0.9 = 4608, then the flat 608. The cut meant for
  // spell 11 does not apply.
  EXPECT_EQ(GetSpellCd(hero, automatic), 4000);

  hero.cutSpellCdTimeMap[4] = {.cutValue = 5000};
  // The cuts exceed what is left, and 200 is the floor.
  EXPECT_EQ(GetSpellCd(hero, automatic), 200);
}

TEST_F(CooldownTest, CountsDownToZeroAndReportsShownSpells) {
  auto& hero = scene.Hero();
  scene.Spell(hero, {.showSpellId = 1, .enterCD = 50});
  auto& hidden = scene.Spell(hero, {.enterCD = 50});
  auto& locked = scene.Spell(hero, {.enterCD = 50});
  locked.Level = 0;

  for (int32_t i = 0; i < 3; ++i) UpdateSpellCD(hero);

  // 50 goes to 17 and then to 0, not below. The third update has nothing to count and sends
  // nothing.
  EXPECT_THAT(scene.Outputs<SpellCDInfoOutput>(BattleIOType::SpellCDInfo),
              ElementsAre(Field(&SpellCDInfoOutput::cd, 17), Field(&SpellCDInfoOutput::cd, 0)));
  EXPECT_EQ(hidden.cd, 0);
  EXPECT_EQ(locked.cd, 50);
}

TEST_F(CooldownTest, SuppressionStopsAllButTheCommonCooldown) {
  auto& hero = scene.Hero();
  const auto& spell = scene.Spell(hero, {.enterCD = 50});
  SetSpellCommonCD(hero, 20);
  HeroStateSvc::AddState(hero, HeroStateID::Suppress);

  UpdateSpellCD(hero);

  EXPECT_EQ(spell.cd, 50);
  EXPECT_FALSE(InSpellCommonCD(hero));
}

TEST_F(CooldownTest, TheOtherTimersAndWhereOnceSpellsBegin) {
  auto& angry = scene.Hero({.energyType = 1});
  auto& calm = scene.Hero();
  for (BattleHero* hero : {&angry, &calm}) {
    hero->beTakeCD = 40;
    hero->hurtCd = 20;
    hero->AddAngerCD = 40;
    UpdateSpellCD(*hero);
    UpdateChangeAngerCd(*hero);
  }
  EXPECT_EQ(angry.beTakeCD, 7);
  // hurtCd may run below zero, unlike the other timers here.
  EXPECT_EQ(angry.hurtCd, -13);
  EXPECT_EQ(angry.AddAngerCD, 7);
  EXPECT_EQ(calm.AddAngerCD, 40);
  UpdateChangeAngerCd(angry);
  EXPECT_EQ(angry.AddAngerCD, 0);

  const auto& atTheLimit = scene.Spell(angry, {.categoryParam = 2, .cd = 120000});
  const auto& belowIt = scene.Spell(angry, {.categoryParam = 2, .cd = 119999});
  // A once spell needs a cooldown above 120000, so exactly 120000 falls into neither group.
  EXPECT_FALSE(IsOnceSpell(atTheLimit));
  EXPECT_FALSE(IsNeedDealCdSpell(atTheLimit));
  EXPECT_TRUE(IsNeedDealCdSpell(belowIt));
}

TEST_F(CooldownTest, AReplacementSharesItsCooldownWithWhatItReplaces) {
  auto& hero = scene.Hero();
  auto& replacement = scene.Spell(hero, {.id = 10, .category = 3, .cd = 3000});
  auto& replaced = scene.Spell(hero, {.cd = 9000, .replaceSpellId = 10});

  // -1 asks for the spell's own cooldown, 3000, which the replaced spell takes over instead of its
  // 9000. Sharing goes one way, as the next call shows.
  SetSpellCD(hero, replacement, -1);
  EXPECT_EQ(replaced.cd, 3000);

  SetSpellCD(hero, replaced, 1);
  EXPECT_EQ(replaced.cd, 1);
  EXPECT_EQ(replacement.cd, 3000);

  AddSpellCD(hero, replacement, -999999);
  EXPECT_EQ(replacement.cd, 0);
}

}  // namespace
}  // namespace Brask
