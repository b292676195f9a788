#include "battle/damage/state/bullet.h"
#include "config/battle/prop_type_desc.h"
#include "config/battle/summon_desc.h"
#include "core/containers/list.h"
#include "tests/battle/effect/effect_test.h"

namespace Brask {
namespace {

constexpr int32_t kWolf = 70;
constexpr int32_t kGroup = 9;

class SummonEffectTest : public EffectTest {
 protected:
  // The first four columns of most summon rows, and then the rest.
  static Params Wolves(int32_t count, const Params& rest = {}) {
    Params params{kWolf, count, Sample::Feature, Sample::Prop};
    params.insert(params.end(), rest.begin(), rest.end());
    return params;
  }

  static MainlandPosGroupDesc& PosGroup(int32_t type) {
    return AddRow(MainlandPosGroupDesc{
        .id = kGroup, .side = 1, .type = type, .posX = {2999, 1000}, .posZ = {3000, 5000}, .posR = {90, 45}});
  }

  // One letter for each of the caster's summons: living, or removed.
  std::string Pack() const {
    std::string pack;
    for (const auto summon : caster.summons) pack += summon->dieReason == HeroDieReason::SKillRemove ? 'x' : 'o';
    return pack;
  }

  MonsterBaseDesc& wolf = MonsterRow(kWolf, HeroType::Summon);
};

TEST_F(SummonEffectTest, CapRemovesTheOldestOrCutsTheCount) {
  Cast(Type::Summon, Wolves(2, {0, 3}));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 19000), StandsAt(7000, 19000)));
  EXPECT_EQ(Newest().creator, &caster);
  EXPECT_TRUE(Contains(scene.battle().herosA, &Newest()));

  Cast(Type::Summon, Wolves(2, {0, 3, 1}));
  Cast(Type::Summon, Wolves(2, {0, 3, 1}));
  EXPECT_EQ(Pack(), "ooo");
  Cast(Type::Summon, Wolves(2, {0, 3}));
  EXPECT_EQ(Pack(), "xxooo");
  Cast(Type::SummonToTarget, Wolves(1, {1000, 0}));
  EXPECT_EQ(Pack(), "xxxxxo");
  EXPECT_THAT(&Newest(), StandsAt(7000, 17500));
  EXPECT_NEAR(Newest().facing, 0, 1);

  Cast(Type::Summon, Wolves(0));
  ExpectError("invalid monster descId 70 count 0");
}

TEST_F(SummonEffectTest, PositionGroupsPlaceAndTurn) {
  caster.facing = 90;
  for (const auto& [type, x, z, facing] : {std::tuple{7, 2000, 3000, 0},
                                           {1, 2999, 3000, 0},
                                           {3, 2999, 3000, 90},
                                           {5, 10000, 12001, 0},
                                           {6, 9874, 18000, 0}}) {
    PosGroup(type);
    Cast(Type::Summon, Wolves(1, {kGroup}));
    EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(x, z))) << type;
    EXPECT_NEAR(Newest().facing, facing, 1) << type;
  }

  PosGroup(8);
  Cast(Type::Summon, Wolves(1, {kGroup}));
  ExpectError("error rule 8");
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 19000)));
}

TEST_F(SummonEffectTest, SectorNeverDrawsItsLastCandidate) {
  for (const int32_t type : {2, 4}) {
    auto& group = PosGroup(type);
    group.randomAngle = 30;
    group.randomMinRadius = group.randomMaxRadius = 2500;
    if (type == 2) {
      Cast(Type::Summon, Wolves(4, {kGroup}));
      EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(5750, 17165), StandsAt(7000, 17500), StandsAt(8250, 17165),
                                            StandsAt(7000, 19000)));
      EXPECT_EQ(scene.TakeDraws(), 0);
    } else {
      scene.RigNextDraw(2, 1);
      Cast(Type::Summon, Wolves(2, {kGroup}));
      EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 12500), StandsAt(8250, 12835)));
      EXPECT_EQ(scene.TakeDraws(), 2);
    }
  }
}

TEST_F(SummonEffectTest, VariantsChangeSideAndPlace) {
  for (const auto& [type, column5, side, z] : {std::tuple{Type::SummonEnemy, 0, 2, 19000},
                                               {Type::SummonOffset, 1000, 1, 16000},
                                               {Type::SummonOffset, -1000, 1, 18000},
                                               {Type::SummonPubEnemy, 2000, 10, 17000}}) {
    Cast(type, Wolves(1, {column5}));
    EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, z)));
    EXPECT_EQ(Newest().initSide, side);
    EXPECT_EQ(Newest().facing, 0);
  }

  Cast(Type::SummonZpzMine, Wolves(3, {2000, 3000}));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 22000), testing::_, testing::_));
  EXPECT_EQ(scene.TakeDraws(), 1 + 12 + 2);
}

TEST_F(SummonEffectTest, PhantomsCopyEnemyHeroesOnly) {
  const Params params{1, 1, 0, Sample::Prop, kGroup, 1};
  BuffRows({1});
  Cast(Type::SummonPhantom, params);
  ExpectError("error count");

  auto& dropped = scene.Hero({.side = 2});
  auto& copied = scene.Hero({.side = 2});
  AddRow(HeroPhantomDesc{1, copied.DescId, kWolf, Sample::Feature});
  Cast(Type::SummonPhantom, params);
  ExpectError("error posGroup");

  PosGroup(1);
  scene.RigNextDraw(2, 0);
  Cast(Type::SummonPhantom, params);
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(2999, 3000)));
  EXPECT_THAT(BuffsOf(copied), ElementsAre(1));
  EXPECT_THAT(BuffsOf(dropped), IsEmpty());
}

TEST_F(SummonEffectTest, SummonedHeroIsNobodysSummon) {
  Cast(Type::SummonHero, {2, Sample::Hero, 3, 1, 5000, 25000});
  const auto hero = scene.battle().herosB.back();
  EXPECT_THAT(hero, StandsAt(5000, 25000));
  EXPECT_EQ(hero->heroType, HeroType::Hero);
  EXPECT_EQ(hero->heroInfo->Dbhero.Level, 3);
  EXPECT_EQ(hero->aiData._action, HeroActionType::Idle);
  EXPECT_THAT(caster.summons, IsEmpty());
}

TEST_F(SummonEffectTest, LifetimeIsSetOrShiftedOnTheChosenSummons) {
  auto& own = scene.Summon(caster, {.descId = kWolf});
  auto& foreign = scene.Summon(enemy, {.descId = kWolf});
  const auto change = [&](const Params& params) {
    auto row = Effect(Type::ChangeSurvieTime, params);
    row.targetType = ToInt(EffectTargetType::EffectDecide);
    row.targetNumMax = 9;
    scene.Apply(caster, enemy, {row});
    return std::pair(own.survieTime, foreign.survieTime);
  };
  EXPECT_EQ(change({1, 3000, 1, kWolf}), std::pair(3000, 0));
  EXPECT_EQ(change({0, 500, 4, kWolf}), std::pair(3500, 0));
  EXPECT_EQ(change({1, 700, 4, kWolf}), std::pair(700, 700));
  EXPECT_EQ(change({0, -5000, 1, kWolf}), std::pair(0, 700));
}

TEST_F(SummonEffectTest, InheritingSummonsFanOutAndTakeTheirShare) {
  BuffRows({1});
  Cast(Type::InheritPropSummon, {kWolf, 2, 3, 500, 1, 0, 0, 2000});
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(6000, 16732), StandsAt(8000, 16732)));
  EXPECT_EQ(PropOf(Newest(), Prop::Atk), 50);
  EXPECT_EQ(HpOf(Newest()), 500);
  EXPECT_THAT(BuffsOf(Newest()), ElementsAre(1));

  Cast(Type::InheritPropSummon, {kWolf, 2, 3, 500, 0, 1, 0, 0, 3});
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 13900)));

  const int32_t atk = ToInt(Prop::Atk);
  CastOn(Newest(), Type::FlushInheritProp, {ToInt(Prop::Hp), 1, atk, 2000, atk, 3000});
  ExpectError("FlushInheritProp.DoEffect Prop");
  EXPECT_EQ(PropOf(Newest(), Prop::Atk), 200);
  EXPECT_EQ(PropOf(Newest(), Prop::HpMax), 500);
}

TEST_F(SummonEffectTest, InheritingSummonStaysOnTheMapAndFindsRoom) {
  const Params ahead{kWolf, 1, 0, 500, 0, 0, 0, 3000};
  scene.Place(caster, 7000, 35750);
  RunAt(1000, 1000, Type::InheritPropSummon, ahead);
  EXPECT_THAT(&Newest(), StandsAt(7000, 37750));

  const auto manual = scene.CastParam(caster);
  manual->isManualCast = true;
  RunAt(1000, 1000, Type::InheritPropSummon, ahead, manual);
  EXPECT_THAT(&Newest(), StandsAt(1000, 1000));

  // The way ahead is blocked. A negative step searches as the default one does, toward +x first.
  scene.Monster({.x = 7000, .z = 20500, .radius = 400});
  Cast(Type::InheritPropSummon, {kWolf, 1, 0, 500, 0, 0, 0, 0, 1, -45});
  EXPECT_GT(Newest().posX, enemy.posX);
}

TEST_F(SummonEffectTest, EverySummonInheritsWhatThePropertyTableNames) {
  AddRow(CSPropIDTypeDesc{ToInt(Prop::SpellHit), 1});
  AddRow(CSPropIDTypeDesc{ToInt(Prop::GetEnergyRate), 2, {1, 0, 1}});
  Set(caster, Prop::SpellHit, 30);
  caster.prop.WakeUpForAllProp =
      std::vector<IDValue32IL>{{ToInt(Prop::GetEnergyRate), 7}, {ToInt(Prop::GetEnergyRate), 100}};

  Cast(Type::Summon, Wolves(1));
  EXPECT_EQ(PropOf(Newest(), Prop::SpellHit), 30);
  EXPECT_EQ(PropOf(Newest(), Prop::GetEnergyRate), 14);
}

TEST_F(SummonEffectTest, AttackSizedSummonKeepsItsOddAngleAndLifetime) {
  // 400 & 360 is 256.
  Cast(Type::DNESummon, {kWolf, 3000, 40, 2000});
  EXPECT_THAT(&Newest(), StandsAt(5059, 14516));
  EXPECT_EQ(HpOf(Newest()), 300);

  RunAt(3000, 3000, Type::DNESummon, {kWolf, 0, 0, 0, 0, 2});
  EXPECT_EQ(Pack(), "oo");
  EXPECT_EQ(Newest().survieTime, 2);
  EXPECT_EQ(HpOf(Newest()), 1);

  Cast(Type::DNESummon, {kWolf, 1000, 0, 0, 3});
  EXPECT_EQ(Pack(), "xxo");
  EXPECT_THAT(&Newest(), StandsAt(7000, 19000));

  Cast(Type::DNESummon, {71});
  ExpectError("create monster fail 71");
}

TEST_F(SummonEffectTest, SymbiontIsPairedWithItsCaster) {
  wolf.spellId[1] = AddSpellRow(ManualRow(50, SpellCategory::Replace)).id;
  wolf.spellLv[1] = 1;
  Cast(Type::SummonSymbiont, {kWolf, 125, 1000, 4000, 2000, 1000});
  EXPECT_THAT(caster.symbiont, StandsAt(7000, 16000));
  EXPECT_EQ(caster.symbiont->symbiont, &caster);
  EXPECT_EQ(PropOf(Newest(), Prop::Atk), 200);
  EXPECT_EQ(HpOf(Newest()), 400);
  EXPECT_EQ(Newest().manualActiveSpell->DescId, wolf.spellId[1]);

  Cast(Type::SummonSymbiont, {kWolf, 99000});
  EXPECT_THAT(caster.symbiont, StandsAt(6875, 19000));
}

TEST_F(SummonEffectTest, TransformedEnemyReturnsWhenItsCopyDies) {
  Cast(Type::TransformEnemyToSummon, {kWolf});
  auto& copy = Newest();
  EXPECT_TRUE(enemy.isLeave);
  EXPECT_EQ(copy.originalHero, &enemy);
  EXPECT_EQ(copy.fightSide, caster.fightSide);
  EXPECT_EQ(HpOf(copy), 8000);
  EXPECT_EQ(copy.survieTime, 5000);

  RunUnder(scene.CastParam(caster), enemy, Effect(Type::TransformEnemyToSummon, {kWolf}));
  ExpectError("target already left");
  CastOn(caster, Type::TransformEnemyToSummon, {kWolf});
  ExpectError("target is friend");

  scene.Frames(2);
  EXPECT_TRUE(enemy.isLeave);
  scene.Kill(copy);
  scene.Frames();
  EXPECT_FALSE(enemy.isLeave);
}

TEST_F(SummonEffectTest, HeroSplitsIntoPartsAndMergesAgain) {
  auto landing = Effect(Type::JTZSSummmon, {kWolf, 1000});
  landing.targetType = ToInt(EffectTargetType::Position);
  landing.hitIdx = {1};
  scene.Spell(caster, {.id = 50, .bulletType = ToInt(SpellBulletType::SingleToTarget), .bulletSpeed = 10000},
              {landing});
  caster.featureConfigId = Sample::Feature;
  caster.propConfigId = Sample::Prop;
  scene.Hurt(caster, 100);

  Cast(Type::JTZSSplit, {50, 1, 500, 1000, 3});
  ExpectError("no summon pos");
  Cast(Type::JTZSSplit, {50, 1, 3000, 1000, 3});
  EXPECT_EQ(scene.TakeDraws(), 3);
  for (int i = 0; i < 20 && caster.summons.size() < 3; ++i) scene.Frames();
  ASSERT_THAT(caster.summons, SizeIs(3));
  EXPECT_EQ(PropOf(Newest(), Prop::HpMax), 333);
  EXPECT_EQ(HpOf(Newest()), 299);

  scene.Frames();
  for (int32_t i = 0; i < 3; ++i) scene.Place(*caster.summons[i], 2000 + 1000 * i, 9000);
  Cast(Type::JTZSMix, {kWolf, 50, 2});
  EXPECT_EQ(Pack(), "xxx");
  EXPECT_EQ(HpOf(caster), 1);
  EXPECT_THAT(&caster, StandsAt(3000, 9000));
  ASSERT_THAT(caster.spellCastingInst._bulletList, SizeIs(3));
  EXPECT_EQ(caster.spellCastingInst._bulletList[0]->_castParam->transParam->recordRate, 299);

  Cast(Type::JTZSMix, {kWolf, 50, 2});
  EXPECT_EQ(caster.dieReason, HeroDieReason::SKillRemove);
}

}  // namespace
}  // namespace Brask
