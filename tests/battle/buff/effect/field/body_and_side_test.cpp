/*
 * Checks the effects that change a hero's side and its body size. The side tests read the change
 * from the outputs that the battle reports and from the hero's target, while the size test drives
 * the buff's layers through the hero's hit points and reads the radius after a frame.
 */
#include "battle/host/record/hero_outputs.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_buff_step_desc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class BodyAndSideTest : public BuffTest {
 protected:
  // Lists the sides in the order of the reports, so a turn and the return at the buff's end show
  // up as two entries.
  std::vector<int32_t> ReportedSides() {
    std::vector<int32_t> sides;
    for (const auto& output : scene.Outputs<FightSideChangeOutput>(BattleIOType::FightSideChangeOutput)) {
      sides.push_back(output.FightSide);
    }
    return sides;
  }

  BattleHero& hero = scene.Hero({.x = 6000, .z = 10000, .radius = 1000});
};

// The monster is closest at 3000, but the turned hero picks the former ally at 5000 over the one
// at 8000. The turn also breaks the cooperative attack that the distant ally had with the hero.
TEST_F(BodyAndSideTest, TurnedHeroAttacksItsNearestFormerAllyUntilTheBuffEnds) {
  auto& distant = scene.Hero({.x = 6000, .z = 2000});
  auto& nearest = scene.Hero({.x = 6000, .z = 5000});
  auto& enemy = scene.Monster({.x = 6000, .z = 13000});
  hero.aiData._targetInView = &enemy;
  scene.Buff(distant, {}, {Effect(EffectType::CooperativeAttack)}, {.caster = &hero});

  const auto buff = scene.Buff(hero, {}, {Effect(EffectType::ChgHeroSide, {BattleSide::AllEnemy, 1})});
  EXPECT_EQ(hero.aiData._targetInView, &nearest);
  EXPECT_FALSE(distant.cooperativeAttackTarget);

  Dispel(*buff);
  EXPECT_FALSE(hero.aiData._targetInView);
  EXPECT_THAT(ReportedSides(), ElementsAre(BattleSide::AllEnemy, BattleSide::SideA));
}

// The first buff stays on throughout. All three reports name SideB, so neither the later buffs nor
// their ends move the hero to another side, and only one error is raised.
TEST_F(BodyAndSideTest, SecondTurnIsRefusedAndItsEndChangesNothing) {
  auto& enemy = scene.Monster();
  scene.Buff(hero, {}, {Effect(EffectType::ChgHeroSide)}, {.caster = &enemy});
  const auto sameSide = scene.Buff(hero, {}, {Effect(EffectType::ChgHeroSide, {BattleSide::SideB})});
  const auto thirdSide = scene.Buff(hero, {}, {Effect(EffectType::ChgHeroSide, {BattleSide::AllEnemy})});

  Dispel(*sameSide);
  Dispel(*thirdSide);

  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("change fail")));
  EXPECT_THAT(ReportedSides(), ElementsAre(BattleSide::SideB, BattleSide::SideB, BattleSide::SideB));
}

// The order of the hit points matters, because a new layer multiplies the present radius: 1000 *
// 1.2 = 1200, then * 1.1 = 1320, then * 0.5 = 660. While the layer stays at 2, the radius stays at
// 1320, even at 100 hit points.
TEST_F(BodyAndSideTest, LayersFollowTheBandOfHitPointsAndSizesMultiply) {
  for (const auto& [band, rate] : {std::pair{1, 500}, {2, 1100}, {4, 1200}}) {
    AddRow(SpellBuffLayerSpecialValueDesc{.buffId = 7, .layer = band, .value = rate});
  }
  const auto buff =
      scene.Buff(hero, On(Event::Win, 0, 0, {.id = 7, .relation = ToInt(BuffRelationType::AddLayer), .layerMax = 4}),
                 {Effect(EffectType::ChangeBody, {250})});

  for (const auto& [hp, layers, radius] :
       {std::tuple{1000, 4, 1200}, {900, 2, 1320}, {600, 2, 1320}, {100, 2, 1320}, {300, 1, 660}}) {
    BattleHeroExt::SetHp(hero, hp);
    Raise(hero, Event::Win);
    scene.Frames();
    EXPECT_EQ(std::pair(buff->Layer, hero.ModelRadius), std::pair(layers, radius)) << hp;
  }

  // The end of the buff does not give back the radius of 1000: the map actor keeps 660, and it is
  // still on the map in its old place.
  Dispel(*buff);
  EXPECT_EQ(hero.MapActor->_radius, Fixed64::FromThousandths(660));
  EXPECT_TRUE(hero.MapActor->IsInMap());
  EXPECT_EQ(PosOf(hero), std::pair(6000, 10000));
}

}  // namespace
}  // namespace Brask
