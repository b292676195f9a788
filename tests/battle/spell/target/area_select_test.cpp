/*
 * Checks which creatures each area shape takes out of a pool, and what is reported about the area.
 * The fixture puts five enemies around the caster and aims the cast east; `In` builds a row with
 * the shape and its parameters, runs the selection and returns the names found, one letter for
 * each hit. Later tests swap the spell for a buff, add a bullet or change the selected target, all
 * through the shared `cast`, to move the origin or the direction of a shape.
 */
#include "battle/damage/state/bullet.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/io/console/gm_switches.h"
#include "tests/battle/spell/target/target_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Area = EffectAreaType;

// Enemies of radius 500: north, east, south and west of the caster at 3000, and one far north at 8000.
class AreaSelectTest : public TargetTest {
 protected:
  // The body runs after the member initializers, so `east` and `cast` already exist here.
  AreaSelectTest() { cast->selectPosition = BattleHeroExt::GetPosition(east); }

  std::string In(Area area, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                 EffectTargetType pool = EffectTargetType::Enemy) {
    auto row = Row(pool, area);
    row.areaParam1 = p1;
    row.areaParam2 = p2;
    row.areaParam3 = p3;
    return Select(*cast, row);
  }

  std::vector<SpellEffectAreaInfoOutput> Shown() {
    return scene.Outputs<SpellEffectAreaInfoOutput>(BattleIOType::SpellAreaInfoOutput);
  }

  // The order of these members is the order of creation, and expected strings such as "nesw" rely
  // on it.
  BattleHero& north = EnemyAt('n', 0, 3000);
  BattleHero& east = EnemyAt('e', 3000, 0);
  BattleHero& south = EnemyAt('s', 0, -3000);
  BattleHero& west = EnemyAt('w', -3000, 0);
  BattleHero& far = EnemyAt('F', 0, 8000);
  Shared<SpellCastParam> cast = scene.CastParam(caster);  // Aimed at the point where `east` stands.
};

TEST_F(AreaSelectTest, EachShapeKeepsTheBodiesThatMeetIt) {
  cast->casterPosOnStart = BattleHeroExt::GetPosition(far);
  cast->Spell()->maxDist = 2600;
  // Many rows probe an edge. Around the caster, 2500 plus the body radius of 500 is exactly 3000,
  // where the enemies stand, and misses; 2501 hits four. The ring lies around the aim, 6000 from
  // west, whose near side is at 5500 and just counts. Half of the width 5000 plus 500 is again
  // 3000, so RectWithSelect needs 5002 to reach north and south. The "eee" of Tricyclic shows that
  // repeated hits stay in the result.
  const struct {
    Area area;
    int32_t p1, p2, p3;
    const char* expected;
  } cases[] = {
      {Area::Circle, 1000, 0, 0, "e"},
      {Area::Circle, 1000, 1, 0, "F"},
      {Area::Circle, 2500, 2, 0, ""},  // Touching is not enough.
      {Area::Circle, 2501, 2, 0, "nesw"},
      {Area::Ring, 3000, 1000, 0, ""},
      {Area::Ring, 5500, 5000, 0, "w"},  // Here it is.
      {Area::Rect, 1000, 4000, 0, "e"},
      {Area::Rect, 1000, 7500, 1, "n"},
      {Area::Rect, 1000, 7502, 1, "nF"},
      {Area::Rect, 1000, 4000, 2, "e"},
      {Area::Sector, 4000, 90, 0, "e"},
      {Area::Sector, 4000, 200, 1, "new"},
      {Area::Sector, 4000, 90, 2, "s"},
      {Area::SectorWithSelect, 5000, 300, 0, "nes"},
      {Area::Tricyclic, 2400, 3000, 0, "sn"},
      {Area::Tricyclic, 1000, 500, 0, "eee"},
      {Area::CircleOffset, 500, 3000, 90, "e"},
      {Area::CircleOffset, 500, 8000, 0, "F"},
      {Area::CasterFrontCircle, 500, -3000, 0, "w"},
      {Area::CasterFrontCircle, 500, 20000, 1, "nesw"},
      {Area::RectWithSelect, 5000, 0, 0, "e"},
      {Area::RectWithSelect, 5002, 0, 0, "nes"},
      {Area::ZAxlesRange, kZ, kZ + 3000, 0, "ew"},
      {Area::MultiRectCircle, 6000, 1000, 100, "nes"},
      {Area::VariableRect, 1000, 1000, 6, ""},
      {Area::VariableRect, 1000, 1000, 5, "e"},
  };
  for (const auto& [area, p1, p2, p3, expected] : cases) {
    EXPECT_EQ(In(area, p1, p2, p3), expected) << ToString(area) << " " << p1 << " " << p2 << " " << p3;
  }
}

TEST_F(AreaSelectTest, ATargetedSpellFollowsItsTargetAndADirectionalOneSparesItsCaster) {
  cast->selectTarget = &west;
  // The selected position is still in the east, but the selected creature outranks it and the
  // rectangle runs west.
  EXPECT_EQ(In(Area::Rect, 1000, 4000, 0, EffectTargetType::All), "Cw");
  cast->spellObj->IsDirectional = true;
  EXPECT_EQ(In(Area::Rect, 1000, 4000, 0, EffectTargetType::All), "w");
}

TEST_F(AreaSelectTest, BulletShapes) {
  EXPECT_EQ(In(Area::MultiBulletRect, 1000, 4000, 180), "");
  caster.spellCastingInst.bulletNum = 2;
  // Over a spread of 180 degrees two rectangles point 90 degrees to either side of the aim and
  // miss east. A third one goes down the middle.
  EXPECT_EQ(In(Area::MultiBulletRect, 1000, 4000, 180), "ns");
  caster.spellCastingInst.bulletNum = 3;
  EXPECT_EQ(In(Area::MultiBulletRect, 1000, 4000, 180), "nes");

  cast->bullet = MakeShared<BattleBulletObj>();
  cast->bullet->_pos = Vec3Ref(BattleHeroExt::GetPosition(far).ToFixed64());
  cast->bullet->_facing = 180;
  // The rectangle starts at the bullet and not at the caster: from 8000 north it runs south for
  // 6000, down to 2000, and so passes north.
  EXPECT_EQ(In(Area::BulletRect, 1000, 6000), "nF");
}

TEST_F(AreaSelectTest, BeamsRunFromCreaturesThatTheCasterMarked) {
  // The beam starts at west, marked by the caster, and crosses the caster on its way to the aim.
  // South has the same buff without that caster, and no beam starts there.
  scene.Buff(west, {.id = 9}, {}, {.caster = &caster});
  scene.AddBuff(south, 9);
  EXPECT_EQ(In(Area::TYSWSelect, 9, 1000, 100, EffectTargetType::All), "Cew");
}

TEST_F(AreaSelectTest, ABuffFallsBackOnItsCasterAndShowsNothing) {
  const auto buff = scene.Buff(far, {}, {}, {.caster = &caster});
  cast->spellObj = buff;
  cast->casterPosOnStart.reset();
  buff->attacker = nullptr;
  // With no start position the circle lies around the caster, so far, the owner of the buff, is
  // out of reach at 8000.
  EXPECT_EQ(In(Area::Circle, 3000, 1), "nesw");
  EXPECT_EQ(In(Area::RectWithSelect, 1000, 1), "e");
  EXPECT_EQ(In(Area::RectWithBuffOwner, 1000, 6000), "nF");

  buff->attacker = &west;
  EXPECT_EQ(In(Area::RectWithSelect, 1000, 1), "ew");
  EXPECT_THAT(Shown(), IsEmpty());
}

TEST_F(AreaSelectTest, RectanglesAreShownOnlyUnderTheConsoleSwitch) {
  In(Area::Ring, 3000, 1000);
  In(Area::Rect, 1000, 4000);
  ILGmCmdSvc::gmcfg.showSpellArea = 1;
  In(Area::Rect, 1000, 4000);

  std::vector<std::vector<int32_t>> areas;
  for (const auto& area : Shown()) {
    EXPECT_EQ(area.heroObjId, caster.objId);
    areas.push_back(
        {area.areaType, area.areaParam1, area.areaParam2, area.areaPosX - kX, area.areaPosZ - kZ, area.areaDir});
  }
  // Three selections give two outputs, because the first rectangle came before the switch was set.
  // The ring is reported at the aim, the rectangle at its middle, 4000 / 2 = 2000 from the caster.
  EXPECT_THAT(areas, ElementsAre(ElementsAre(2, 3000, 1000, 3000, 0, 0), ElementsAre(3, 1000, 4000, 2000, 0, 90)));
}

TEST_F(AreaSelectTest, FaultyRowsAreLogged) {
  // An error does not mean an empty result: an unknown shape or a missing bullet lets the whole
  // pool through, and the faulty RectWithBuffOwner still cuts with a rectangle.
  EXPECT_EQ(In(Area::Max), "neswF");
  EXPECT_EQ(In(Area::BulletRect), "neswF");
  EXPECT_EQ(In(Area::RectWithBuffOwner, 1000, 4000), "n");
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(HasSubstr("invalid areaType 19"), HasSubstr("need bullet"), HasSubstr("error desc")));
}

}  // namespace
}  // namespace Brask
