/*
 * Types console lines at the command manager and checks the return code, the logged errors and the
 * effect on the battle. Words are parsed as numbers before the battle is looked up, so a bad word
 * is reported even where there is no battle. Switches such as nocd are static state of ILGmCmdSvc
 * and work without one. The same lines can also arrive as GM inputs through the dispatcher.
 */
#include "battle/host/record/statistics_records.h"
#include "battle/io/console/gm_cmd_mgr.h"
#include "battle/io/console/gm_switches.h"
#include "core/base/format.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ConsoleTest : public IoTest {
 protected:
  template <class... Args>
  static int32_t Type(std::string_view line, const Args&... args) {
    return ILGmCmdMgr::Instance().HandleGmCommand(Format(line, args...));
  }
};

TEST_F(ConsoleTest, ASwitchNeedsExactlyOneNumber) {
  // Each of these turns the switch off and still returns 0: a missing, extra or unreadable word,
  // or a number other than 1. Two spaces count as having an empty word between them. The command
  // before each try makes sure there is something to turn off.
  for (const char* off : {"nocd", "nocd 1 1", "nocd  1", "nocd x", "nocd 2"}) {
    Type("NOCD 1");
    EXPECT_TRUE(ILGmCmdSvc::IsNoCd(BattleSide::SideA));
    EXPECT_FALSE(ILGmCmdSvc::IsNoCd(BattleSide::SideB));
    EXPECT_EQ(Type(off), 0);
    EXPECT_FALSE(ILGmCmdSvc::IsNoCd(BattleSide::SideA)) << off;
  }
  Type("testspell x");
  EXPECT_EQ(ILGmCmdSvc::GetTestSpellLevel(), 1);
  EXPECT_EQ(Type(""), -1);
  EXPECT_EQ(Type("dance"), -1);
}

TEST_F(ConsoleTest, CommandsThatNeedABattleSaySo) {
  // The scene has not been asked for anything here, so there is no battle to act on. TakeErrors
  // empties the list, which lets each command show its one error.
  for (const char* line : {"KillHero 1", "KillAllMonster", "DeleteHero 1", "SetAutoFight 1", "printprop",
                           "nextCastSpell 1 1", "EnterNewStage", "addatk 1", "addprop 1 1 1", "addbuff 1 1 1 1 1"}) {
    EXPECT_EQ(Type(line), -1);
    EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("invalid battle"))) << line;
  }
  EXPECT_EQ(Type("addprop 1 x y"), -1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("ILGmCmdSvc.AddProp invalid prop id x"));
}

TEST_F(ConsoleTest, AWordThatIsNoNumberIsNamedInTheError) {
  // One bad word per line, in the place the error names. The text is compared whole, so a change
  // of wording, spelling included, breaks the case.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"addatk x", "ILGmCmdSvc.AddAttack invalid attack x"},
      {"addEnergyRate y", "ILGmCmdSvc.AddEnergyRate invalid addRate y"},
      {"addprop o 1 1", "ILGmCmdSvc.AddProp invalid objId id o"},
      {"addprop 1 1 v", "ILGmCmdSvc.AddProp invalid add value v"},
      {"addbuff c 1 1 1 1", "ILGmCmdSvc.AddBuff invalid casterObjId id c"},
      {"addbuff 1 t 1 1 1", "ILGmCmdSvc.AddBuff invalid targetObjId Id t"},
      {"addbuff 1 1 1 l 1", "ILGmCmdSvc.AddBuff invalid buff level l"},
      {"addbuff 1 1 1 1 d", "ILGmCmdSvc.AddBuff invalid time d"},
      {"delbuff o 1", "ILGmCmdSvc.DelBuff invalid objId id o"},
      {"delbuff 1 b", "ILGmCmdSvc.DelBuff invalid buff Id b"},
      {"addmonster m", "ILGmCmdSvc.AddMonster invalid mosnter id m"},
      {"DeleteHero h", "ILGmCmdSvc.DeleteHero invalid mosnter id h"},
      {"nextCastSpell o 1", "ILGmCmdSvc.NextCastSpell invalid cmdParams objId id o"},
      {"nextCastSpell 1 s", "ILGmCmdSvc.NextCastSpell invalid cmdParams spell id s"},
  };
  for (const auto& [line, error] : cases) {
    EXPECT_EQ(Type(line), -1) << line;
    EXPECT_THAT(scene.TakeErrors(), ElementsAre(error)) << line;
  }
  // With readable numbers the same commands get as far as the battle check.
  for (const auto& [line, error] : {std::pair{"addatk 1", "ILGmCmdSvc.AddAttack invalid battle"},
                                    {"addEnergyRate 1", "ILGmCmdSvc.AddEnergyRate invalid battle"},
                                    {"delbuff 1 1", "ILGmCmdSvc.DelBuff invalid battle"}}) {
    EXPECT_EQ(Type(line), -1) << line;
    EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(error))) << line;
  }
}

TEST_F(ConsoleTest, ACommandArrivesAsAnInputAndIsNotRecorded) {
  auto& hero = scene.Hero();
  auto& enemy = scene.Monster();

  Send(BattleIOType::GM, GmCmdInput{.cmdstr = "addatk 20"});

  EXPECT_EQ(PropOf(hero, CSPropIDType::Atk), 120);
  EXPECT_EQ(PropOf(enemy, CSPropIDType::Atk), 100);
  EXPECT_THAT(scene.battle().battleFullInput, IsEmpty());
  // The three values run on one hero, so their order counts: 1 brings the rate to 3000, -5 ends
  // five lower at 2995, and 0 ends at 0.
  for (const auto& [value, rate] : {std::pair{1, 3000}, {-5, 2995}, {0, 0}}) {
    Type("addAngerOnHurt {0}", value);
    EXPECT_EQ(PropOf(hero, CSPropIDType::GetAngerRate), rate);
  }
}

TEST_F(ConsoleTest, BuffsAndSpellsComeAndGo) {
  auto& hero = scene.Hero();
  AddBuffRow({.id = 7});
  AddSpellRow({.id = 8, .category = ToInt(SpellCategory::Passive), .categoryParam = ToInt(SpellCategoryParam::Auto)});

  // Caster, target, buff, level and time, in that order; level 0 and time 0 still put the buff on.
  EXPECT_EQ(Type("addbuff {0} {1} 7 0 0", scene.Commander().objId, hero.objId), 0);
  EXPECT_THAT(BuffsOf(hero), ElementsAre(7));
  EXPECT_EQ(Type("delbuff {0} 7", hero.objId), 0);
  EXPECT_EQ(Type("delbuff {0} 7", hero.objId), -1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("no buffId 7")));

  Type("addspell {0} 8 1", hero.objId);
  const BattleSpell& spell = *hero.allSpellMap.at(8);
  // The row is passive, but a spell given by the console is active.
  EXPECT_EQ(spell.category, SpellCategory::Active);
  // Reaches spells the hero already holds; spell is a reference, so both cooldown changes show in
  // it.
  Type("longcd 1");
  EXPECT_EQ(spell.cd, 1'000'000);
  Type("nextCastSpell {0} 8", hero.objId);
  EXPECT_EQ(spell.cd, 0);
}

TEST_F(ConsoleTest, KillingNeedsAnAttackerAndOtherwiseRemoves) {
  auto& hero = scene.Hero();
  auto& first = scene.Monster();
  auto& second = scene.Monster();
  scene.Shield(second, 2500);

  // The hero has no spell yet, and the kill is refused. KillHero then works by removal, which
  // NoWaitHeroDeath does not count. Once the hero has a normal spell the death is a Kill, counted
  // once, even through a shield of 2500.
  EXPECT_EQ(Type("KillAllMonster"), -1);
  EXPECT_EQ(Type("KillHero {0}", first.objId), 0);
  EXPECT_EQ(first.dieReason, HeroDieReason::SKillRemove);
  EXPECT_EQ(scene.battle().battleStats->NoWaitHeroDeath, 0);

  scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal)});
  EXPECT_EQ(Type("KillAllMonster"), 0);
  EXPECT_EQ(second.dieReason, HeroDieReason::Kill);
  EXPECT_EQ(scene.battle().battleStats->NoWaitHeroDeath, 1);
}

TEST_F(ConsoleTest, AMonsterNeedsASideAndItsRows) {
  const BattleObj& battle = scene.battle();

  // An id alone or with a side is not enough: feature and prop are needed too. The failed tries
  // add nobody, as side B ends with one monster.
  EXPECT_EQ(Type("addmonster {0}", Sample::Monster), -1);
  EXPECT_EQ(Type("addmonster {0} 2", Sample::Monster), -1);
  EXPECT_EQ(Type("addmonster {0} 2 {1} {2} 5000 20000", Sample::Monster, Sample::Feature, Sample::Prop), 0);

  ASSERT_EQ(battle.herosB.size(), 1U);
  EXPECT_EQ(PosOf(*battle.herosB[0]), std::pair(5000, 20000));
}

TEST_F(ConsoleTest, ThePrintOutIsOneLine) {
  scene.Hero({.hp = 77});
  BattleSwitches::_logLevel = 0;

  Type("printprop");

  // Head and tail of the print-out must be found in the same log line, which proves that it was
  // not split.
  EXPECT_THAT(scene.log.Lines(), Contains(AllOf(HasSubstr("level 1|血量:77|"), HasSubstr("|对龙族伤害加成:0"))));
}

}  // namespace
}  // namespace Brask
