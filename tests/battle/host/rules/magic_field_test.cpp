/*
 * Creates magic fields through the service and follows them from their announcement to their
 * death. The fixture turns a monster row into a field row and uses a monster as caster, so a new
 * field joins that caster's summons, its side and the battle's field list. The row stays editable
 * through a reference, which lets a test change a field's rules while it is alive.
 */
#include "battle/host/record/hero_outputs.h"
#include "battle/host/rules/magic_field_svc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class MagicFieldTest : public BattleTest {
 protected:
  MagicFieldTest() { row.heroType = ToInt(HeroType::MagicField); }

  Ptr<BattleHero> Create(int32_t propId = CommDefine::MagicPropId) {
    return BattleMagicFieldSvc::CreateMonster(scene.battle(), caster, row, CommDefine::MagicFeatureId, propId, 3000,
                                              4000, 90);
  }

  MonsterBaseDesc& row = AddMonsterRow(7);
  BattleHero& caster = scene.Monster();
};

TEST_F(MagicFieldTest, AFieldIsAnnouncedAsItsCastersSummon) {
  // An unknown property row yields no field, and the single-element lists below show that the
  // failed attempt left nothing behind.
  EXPECT_FALSE(Create(404));
  EXPECT_THAT(scene.TakeErrors(), testing::Contains("BattleMagicFieldSvc.CreateMonster create monster fail"));

  const auto field = Create();

  EXPECT_THAT(caster.summons, ElementsAre(field));
  EXPECT_THAT(scene.battle().magicFields, ElementsAre(field));
  const EnterHeroInfo shown = scene.Outputs<HeroEnterOutput>(BattleIOType::HeroEnter).at(0).heros.at(0);
  EXPECT_EQ(shown.creatorObjId, caster.objId);
  EXPECT_EQ(shown.side, BattleSide::SideB);
}

TEST_F(MagicFieldTest, AHitEndsItOnlyWhenItsRowSaysSoAndItDiesOnce) {
  BattleHero& field = *Create();
  const auto onDeath = scene.Buff(field, {.totalActiveEvent = ToInt(BuffEffectEvent::SelfDie)},
                                  {Effect(EffectType::AddProp, {ToInt(CSPropIDType::TotalAtk), 1})});
  BattleMagicFieldSvc::OnDamageEnemy(scene.battle(), field, *onDeath);
  EXPECT_FALSE(field.isDead);

  // The field already exists, so this works only because the hit looks at the row again.
  row.magicFieldDestroyEvent = 1;
  BattleMagicFieldSvc::OnDamageEnemy(scene.battle(), field, *onDeath);
  // The field is dead by now, so this second call must neither replace the reason nor run the
  // SelfDie buff again.
  BattleMagicFieldSvc::DestroyMagicField(field, HeroDieReason::SurvieTimeLimit);

  EXPECT_EQ(field.dieReason, HeroDieReason::SKillRemove);
  EXPECT_EQ(onDeath->execCount, 1);
}

}  // namespace
}  // namespace Brask
