// Energy, anger and rage.
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/hero/rules/resource/rage_svc.h"
#include "battle/host/record/hero_outputs.h"
#include "config/world/mainland_rule_desc.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using enum CSPropIDType;
using testing::ElementsAre;
using testing::HasSubstr;

class ResourceTest : public CreatureTest {
 protected:
  // The module is looked up from the creature's current kind of bar, so a test that changes
  // EnergyType gets another module on its next call.
  static const EnergyBaseClass& Bar(const BattleHero& hero) { return EnergyManager::GetClassByEnumType(hero); }
  // Returns the change that was applied, which can be smaller than the one asked for.
  static int64_t Add(BattleHero& hero, int64_t change) {
    return Bar(hero).AddEnergy(hero, change, ChgEnergyReason::SkillEffect);
  }
  BattleHero& AngryHero() { return scene.Hero({.props = {{AngerMax, 100}}, .energyType = 1}); }
};

TEST_F(ResourceTest, EachKindOfBarHasItsModuleAndAnUnknownKindChangesNothing) {
  auto& hero = scene.Hero({.props = {{EnergyMax, 1000}}});
  EXPECT_EQ(Bar(hero).GetModuleType(), 0);
  EXPECT_EQ(Bar(AngryHero()).GetCsPropIDTypeByModule(), Anger);

  // No module belongs to kind 2. The call still returns normally, with a change of 0 and an error
  // that names the creature's row.
  hero.EnergyType = 2;
  EXPECT_EQ(Add(hero, 100), 0);
  EXPECT_EQ(PropOf(hero, Energy), 0);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(std::to_string(hero.DescId))));
}

TEST_F(ResourceTest, EnergyIsClampedAndAFullBarIsAnnouncedEachTime) {
  auto& hero = scene.Hero({.props = {{EnergyMax, 1000}}});
  const auto full = Listen(hero, BuffEffectEvent::EnergyBeMax);

  // The bar takes 1000 of the 1200. Adding 5 to a full bar changes nothing but announces it again,
  // which makes two events. The loss stops at 0, and under NoEnergy a gain is dropped.
  EXPECT_EQ(Add(hero, 1200), 1000);
  EXPECT_EQ(Add(hero, 5), 0);
  EXPECT_EQ(Add(hero, -1500), -1000);
  HeroStateSvc::AddState(hero, HeroStateID::NoEnergy);
  EXPECT_EQ(Add(hero, 100), 0);

  EXPECT_EQ(full->execCount, 2);
  const auto outputs = scene.Outputs<HeroEnergyChangeOutput>(BattleIOType::HeroEnergyChange);
  ASSERT_EQ(outputs.size(), 3U);
  // The output carries both amounts: the 1000 applied and the 1200 asked for.
  EXPECT_EQ(std::tuple(outputs[0].energyChg, outputs[0].showChg), std::tuple(1000, 1200));
}

TEST_F(ResourceTest, LostHitPointsGiveEnergyByWholePercentsAndTheRestCarriesOver) {
  scene.params.hurtEnergyPerMaxHp = 10;
  auto& hero = scene.Hero({.props = {{HurtGetEnergyRate, 500}}});

  // 25 of 1000 is 2.5 percent, so 2 whole percents count: 2 x 10, raised by 500 per mille, is 30.
  // The 5 points left over join the next 5 to make another percent, worth 15.
  scene.Hurt(hero, 25);
  EXPECT_EQ(PropOf(hero, Energy), 30);
  scene.Hurt(hero, 5);
  EXPECT_EQ(PropOf(hero, Energy), 45);
}

TEST_F(ResourceTest, AFasterNormalAttackGivesLessEnergy) {
  auto& hero = scene.Hero({.props = {{GetEnergyRate, 100}, {NorAtkGetEnergyRate, 400}}});
  hero.NormalSpeed = 2000;
  BattleSpell& spell = scene.Spell(hero);
  spell.AddEnergy = 100;

  // The general rate alone gives 100 x 1.1 = 110. For a normal attack both rates are added
  // together, 100 x 1.5 = 150, and a NormalSpeed of 2000 halves that to 75, so the bar reaches
  // 185.
  Bar(hero).OnCastSpell(hero, spell);
  EXPECT_EQ(PropOf(hero, Energy), 110);
  spell.CategoryParam = SpellCategoryParam::Normal;
  Bar(hero).OnCastSpell(hero, spell);
  EXPECT_EQ(PropOf(hero, Energy), 185);
}

TEST_F(ResourceTest, KillEnergyFollowsTheVictimsKindOfBar) {
  scene.params.killEnemyEnergy = 100;
  auto& killer = scene.Monster({.props = {{KillGetEnergyRate, 255}, {DoubleKillGetEnergy, 1}}});

  // The killer has an energy bar in both cases; it is the victim's anger bar that makes this kill
  // worth nothing.
  scene.Hurt(AngryHero(), 1000, {.caster = &killer});
  EXPECT_EQ(PropOf(killer, Energy), 0);
  scene.Hurt(scene.Hero(), 1000, {.caster = &killer});
  // 100 raised by 255 per mille is 125.5, cut to 125 before the double-kill property doubles it.
  // Doubling first would give 251.
  EXPECT_EQ(PropOf(killer, Energy), 250);
}

TEST_F(ResourceTest, AngerGainsAreMultipliedByAWholeNumber) {
  // The multiplier is (1000 + rate) / 1000 in whole numbers, so -1 gives 0, 999 still gives 1, and
  // 1000 gives 2.
  for (const auto& [rate, gain] : {std::pair(-1, 0), std::pair(999, 10), std::pair(1000, 20)}) {
    auto& hero = AngryHero();
    BattleHeroExt::SetProp(hero, AngerRevertRate, rate);
    EXPECT_EQ(Add(hero, 10), gain) << rate;
  }
}

TEST_F(ResourceTest, DamageOverTimeStartsTheAngerCooldownWithoutGivingAnger) {
  scene.params.addAngerCd = 500;
  auto& hero = AngryHero();
  Edit(HeroDescMgr::Instance().Require(hero.DescId)).addAnger = 7;
  const auto poison = Marker(hero);
  poison->buffType2[0] = BuffType2::Dot;

  // The poison hit gives no anger but starts the cooldown, and that is why the ordinary hit after
  // it gives none either.
  scene.Hurt(hero, 1, {.cast = scene.CastParam(scene.Bystander(), *poison)});
  scene.Hurt(hero, 1);
  EXPECT_EQ(PropOf(hero, Anger), 0);
  // Clearing the cooldown by hand stands in for time passing, so the next hit pays the row's 7.
  hero.AddAngerCD = 0;
  scene.Hurt(hero, 1);
  EXPECT_EQ(PropOf(hero, Anger), 7);
}

TEST_F(ResourceTest, AnEffectAddsItsCappedExtraAndScalesOnlyGainsOfEnergy) {
  auto& caster = scene.Hero({.props = {{SpellHit, 250}}});
  auto& calm = scene.Hero({.props = {{GetEnergyRate, 500}, {Energy, 40}}});
  auto& angry = scene.Hero({.props = {{GetEnergyRate, 500}, {Energy, 40}, {Anger, 5}}, .energyType = 1});
  const auto cast = scene.CastParam(caster);
  // Only the calm creature carries the three stacks, so the case that counts them gives the angry
  // one nothing.
  const int32_t stacks = scene.Buff(calm, {.layerMax = 3}, {}, {.layers = 3})->DescId;

  const struct {
    std::vector<int32_t> params;
    int64_t energy, anger;
  } cases[] = {
      {{-100}, -100, -100},           {{100, 0, 3, 100, 10}, 180, 120},   {{100, 0, 3, 100, 10, 14}, 171, 114},
      {{0, 0, 1, stacks, 10}, 45, 0}, {{100, 0, 0, 0, 0, 0, 1}, 110, 60},
  };
  for (const auto& test : cases) {
    const auto row = Effect(EffectType::ChangeEnergy, test.params);
    EXPECT_EQ(Bar(calm).DoEffectStrategy(row, caster, calm, *cast), test.energy);
    EXPECT_EQ(Bar(angry).DoEffectStrategy(row, caster, angry, *cast), test.anger);
  }
}

TEST_F(ResourceTest, CommanderEnergyHasACeilingButNoFloor) {
  auto& hero = scene.Hero();
  const auto add = [&](const BattleHero& caster, int32_t value) {
    EnergyBaseClass::AddCommanderEnergy(scene.battle(), 1, caster, value, CommanderEnergyChangeReason::EffectChange);
  };

  // One side is cut to the maximum, while the other is allowed to stand at -5. A caster that
  // belongs to neither side is reported and changes nothing.
  add(hero, scene.params.energyMax + 1);
  add(scene.Monster(), -5);
  add(scene.Bystander(), 5);
  EXPECT_THAT(scene.battle().CommanderEnergy, ElementsAre(scene.params.energyMax, -5));
  EXPECT_EQ(scene.Outputs<CommanderEnergyOutput>(BattleIOType::CommanderEnergyChange).size(), 1U);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("error side")));
}

TEST_F(ResourceTest, ATestGroupReplacesTheStagesStartEnergy) {
  auto& hero = scene.Hero();
  auto& monster = scene.Monster();
  hero.SetStar(1);
  monster.SetStar(1);
  // Rows of type 1 are keyed by the creature's row id, rows of type 2 by colour.
  AddRow(MainlandEnergyDesc{.id = Sample::Stage, .type = 1, .initEnergy = {{{monster.DescId, 100}}}});
  AddRow(MainlandEnergyDesc{.id = 77, .type = 2, .initEnergy = {{{ToInt(HeroColorType::Green), 30}}}});

  // The first start uses the stage's row and gives the monster 100. The second uses row 77 and
  // gives the hero 30, while the monster keeps its 100 although its star is the same.
  EnergyManager::StartBattle(scene.battle());
  scene.battle().initBattleData->AbTestInitEngine = 77;
  EnergyManager::StartBattle(scene.battle());
  EXPECT_EQ(std::tuple(PropOf(hero, Energy), PropOf(monster, Energy)), std::tuple(30, 100));
}

TEST_F(ResourceTest, RageStaysWithinItsMaximumAndOnlyChangesAreSent) {
  using namespace BattleRageSvc;
  auto& hero = scene.Hero();

  // Setting a maximum is sent with a change of 0, even when lowering it to 60 cuts the rage from
  // 100. The gain of 1 on a full bar sends nothing. The final 20 of 60 is 333 per mille.
  SetRageMax(hero, RageType::ZhenQi, 100);
  ChangeRage(hero, 150, RageType::ZhenQi);
  ChangeRage(hero, 1, RageType::ZhenQi);
  SetRageMax(hero, RageType::ZhenQi, 60);
  ChangeRage(hero, -40, RageType::ZhenQi);
  EXPECT_EQ(GetRageRate(hero, RageType::ZhenQi), 333);

  std::vector<std::pair<int64_t, int64_t>> sent;
  for (const auto& output : scene.Outputs<RageChangeOutput>(BattleIOType::HeroRageChange)) {
    sent.emplace_back(output.rageChg, output.newRage);
  }
  EXPECT_THAT(sent, ElementsAre(std::pair(0, 0), std::pair(100, 100), std::pair(0, 60), std::pair(-40, 20)));
}

}  // namespace
}  // namespace Brask
