/*
 * Checks what a spell's costs take from its caster: hit points, energy, runes and the side's
 * commander energy. Payable asks CheckConsume for a verdict, while Pay runs DoConsume without
 * asking first, so a test can also see what an unaffordable cost leaves behind.
 */
#include "battle/spell/book/spell_costs.h"

#include "battle/spell/book/spell_runes.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

class SpellCostTest : public BattleTest {
 protected:
  bool Payable(BattleHero& hero, BattleSpell& spell) {
    return SpellConsumeSvc::CheckConsume(scene.battle(), hero, spell);
  }
  void Pay(BattleHero& hero, BattleSpell& spell) { SpellConsumeSvc::DoConsume(scene.battle(), hero, spell, spell); }
};

TEST_F(SpellCostTest, HitPointCostsNeverKill) {
  using enum SpellConsumeType;
  // Rates are per thousand. CurrentHpRate 500 takes 150 of 301, rounded down, and leaves 151.
  // HpRate needs more hit points than it costs, so 300 cannot pay 300, yet Pay still stops at 1.
  // The unlisted type 9 costs nothing.
  const struct {
    SpellConsumeType type;
    int32_t rate;
    int64_t hp;
    bool payable;
    int64_t left;
  } cases[] = {
      {HpRateKeepAlive, 700, 500, true, 1},
      {HpRate, 300, 301, true, 1},
      {HpRate, 300, 300, false, 1},
      {HpRate, 300, 900, true, 600},
      {CurrentHpRate, 500, 301, true, 151},
      {CurrentHpRate, 1000, 301, true, 1},
      {SpellConsumeType{9}, 500, 301, true, 301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    auto& hero = scene.Hero({.hp = 1000});
    BattleHeroExt::SetHp(hero, c.hp);
    auto& spell = scene.Spell(hero, {.Cost2Type = ToInt(c.type), .Cost2Param1 = c.rate});

    EXPECT_EQ(Payable(hero, spell), c.payable);
    Pay(hero, spell);
    EXPECT_EQ(HpOf(hero), c.left);
  }
}

TEST_F(SpellCostTest, ARandomCostIncludesItsUpperBoundInEitherOrder) {
  auto& hero = scene.Hero({.hp = 1000});
  auto& spell = scene.Spell(hero, {.Cost1Type = 3, .Cost1Param1 = 400, .Cost1Param2 = 200});
  // The draw spans 201 values, 200 to 400 with both ends, so drawing 200 gives 200 + 200 = 400.
  scene.RigNextDraw(201, 200);

  Pay(hero, spell);
  EXPECT_EQ(HpOf(hero), 600);

  BattleHeroExt::SetHp(hero, 400);
  EXPECT_FALSE(Payable(hero, spell));
}

TEST_F(SpellCostTest, EnergyRunesAndCommanderEnergyMustAllSuffice) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::EnergyMax, 1000}, {CSPropIDType::Energy, 250}}});
  auto& spell = scene.Spell(
      hero, {.costEnergy = 100, .Cost1Type = 4, .Cost1Param1 = 7, .Cost1Param2 = 3, .Cost2Type = 6, .Cost2Param1 = 20});
  auto& sideEnergy = scene.battle().CommanderEnergy[0];

  BattleSpellRuneSvc::AddRune(hero, 7, 5);
  sideEnergy = 19;
  EXPECT_FALSE(Payable(hero, spell));
  sideEnergy = 60;
  EXPECT_TRUE(Payable(hero, spell));

  Pay(hero, spell);
  EXPECT_EQ(PropOf(hero, CSPropIDType::Energy), 150);
  EXPECT_EQ(sideEnergy, 40);
  // Two of the 5 runes remain, too few for 3, while energy and commander energy would still
  // suffice.
  EXPECT_FALSE(Payable(hero, spell));

  // Paying 3 from 2 runes stops at 0. The same call takes another 100 energy, so the refusal after
  // the refill is due to energy.
  Pay(hero, spell);
  EXPECT_EQ(BattleSpellRuneSvc::GetRuneValue(hero, 7), 0);
  BattleSpellRuneSvc::AddRune(hero, 7, 3);
  EXPECT_FALSE(Payable(hero, spell));

  hero.initSide = BattleSide::AllEnemy;
  EXPECT_FALSE(SpellConsumeSvc::CheckCommanderEnergy(hero, 0));
}

}  // namespace
}  // namespace Brask
