/*
 * Covers two kinds of counters. Signs on a creature sit in its list, one entry per creator and id,
 * and leave by being cleared or by running out of time. Global signs are totals per side that also
 * remember what each creature contributed, so a death can take back exactly that part. The tests
 * change the counters through the services and then read the list, or the notice sent by the
 * update.
 */
#include "battle/host/record/flow_outputs.h"
#include "battle/host/rules/sign_svc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

class SignTest : public BattleTest {
 protected:
  void Add(uint32_t creator, int32_t id, int32_t count, int32_t time = -1) {
    BattleSignSvc::AddSign(hero, SignCreateType::Caster, creator, id, time, count);
  }

  // Creator, id and count.
  std::vector<std::tuple<uint32_t, int32_t, int32_t>> Signs() const {
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> signs;
    // List order is kept, so the ElementsAre checks below also fix the order of the entries.
    for (const auto& sign : hero.signList) signs.emplace_back(sign->creatorId, sign->signId, sign->count);
    return signs;
  }

  BattleHero& hero = scene.Hero();
};

TEST_F(SignTest, SignsAreKeptApartByCreatorAndId) {
  Add(1, 7, 2);
  Add(2, 7, 5);
  Add(1, 7, 3);
  Add(2, 8, 4);
  Add(3, 7, 1);
  EXPECT_EQ(BattleSignSvc::GetSignBySignId(hero, 7)->creatorId, 1U);

  // Creator 1 holds 2 + 3 = 5, so taking 4 leaves 1. In the next call a count of 0 removes the
  // whole entry.
  BattleSignSvc::ClearCreatorSign(hero, 7, 1, 4);
  BattleSignSvc::ClearCreatorSign(hero, 7, 2, 0);
  EXPECT_THAT(Signs(), ElementsAre(FieldsAre(1, 7, 1), FieldsAre(2, 8, 4), FieldsAre(3, 7, 1)));

  BattleSignSvc::ClearOtherCreatorSign(hero, 7, 3);
  EXPECT_THAT(Signs(), ElementsAre(FieldsAre(2, 8, 4), FieldsAre(3, 7, 1)));

  BattleSignSvc::ClearSign(hero, 8);
  // Asking for 9 when only 1 is left removes the entry and never leaves a negative count.
  BattleSignSvc::ClearCreatorSign(hero, 7, 3, 9);
  EXPECT_THAT(Signs(), IsEmpty());
}

TEST_F(SignTest, ASignRunsOutByItsLatestTimeUnlessThatIsNegative) {
  Add(1, 1, 1, 0);
  Add(1, 2, 1, 9000);
  // The count adds up to 2, but the time is replaced: 50 takes the place of 9000, which is why the
  // entry is gone after the second update.
  Add(1, 2, 1, 50);
  Add(1, 3, 1, -1);

  BattleSignSvc::UpdateSign(hero);
  EXPECT_THAT(Signs(), ElementsAre(FieldsAre(1, 2, 2), FieldsAre(1, 3, 1)));
  BattleSignSvc::UpdateSign(hero);
  EXPECT_THAT(Signs(), ElementsAre(FieldsAre(1, 3, 1)));
}

TEST_F(SignTest, ACreatorThatTheCastLacksIsAnError) {
  auto& target = scene.Monster();
  const auto cast = scene.CastParam(hero, &target);
  const auto creator = [&](int32_t type) {
    return BattleSignSvc::GetSignCreatorId(scene.battle(), *cast, SignCreateType{type});
  };

  // The cast has a caster and a target but no buff or bullet, so types 1 and 3 give 0 and an
  // error, as does the unknown type 4. Braces evaluate from left to right, which fixes the order
  // of the errors.
  EXPECT_THAT((std::array{creator(0), creator(1), creator(2), creator(3), creator(4)}), ElementsAre(1, 0, 2, 0, 0));
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("BattleSignSvc.GetCreatorId caster 1-900001 SignCreateType is buff, need buff",
                          "BattleSignSvc.GetCreatorId caster 1-900001 SignCreateType is Bullet, need Bullet",
                          "BattleSignSvc.GetCreatorId caster 1-900001 spell 800006 SignCreateType 4 invalid"));
}

TEST_F(SignTest, ADeathTakesOnlyTheCreaturesOwnShareOffItsSide) {
  using namespace BattleGlobalSignSvc;
  BattleObj& battle = scene.battle();
  auto& monster = scene.Monster();
  HeroAddSign(battle, monster, 7, 1);
  HeroAddSign(battle, monster, 7, 2);
  HeroAddSign(battle, monster, 8, 5);
  HeroAddSign(battle, hero, 7, 9);
  BattleAddSign(battle, BattleSide::SideB, 7, 10);
  // 1 + 2 from the monster plus 10 added to the side itself; the hero's 9 belongs to the other
  // side.
  EXPECT_EQ(GetSignCount(battle, BattleSide::SideB, 7), 13);

  OnHeroDie(battle, monster);
  // The repeated death must not subtract again: 13 - 3 stays 10. Sign 8 came from the monster
  // alone, so it drops to 0 and its entry goes.
  OnHeroDie(battle, monster);
  UpdateSign(battle);
  UpdateSign(battle);

  EXPECT_FALSE(battle.sideGlobalSignMap.At(BattleSide::SideB).Contains(8));
  const auto notices = scene.Outputs<GlobalSignOutput>(BattleIOType::GlobalSignOutput);
  // The second update finds nothing new and sends no notice.
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_THAT(notices[0].signs, ElementsAre(FieldsAre(7, 10)));
}

}  // namespace
}  // namespace Brask
