/*
 * Calls the BattleIOSvc notifications directly and checks which outputs they produce, in what
 * order and with which numbers. Tests clear the scene's outputs first where setting up heroes and
 * spells would leave some of its own. Lengths and speeds go out as integers in thousandths. Some
 * calls also change the battle, and that part has to work with outputs switched off.
 */
#include "battle/io/view_outputs.h"

#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/io/request/queries.h"
#include "battle/spell/book/spell_queries.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using IO = BattleIOType;

class ViewOutputsTest : public IoTest {};

TEST_F(ViewOutputsTest, TheTwoFormsOfEnteringOrderTheirFollowUpsDifferently) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::RemoteUndmgRate, 100}}});
  const int32_t passive = ToInt(SpellCategory::Passive);
  scene.Spell(hero, {.id = 7});
  scene.Spell(hero, {.id = 6, .category = passive});
  scene.Spell(hero, {.id = 5, .showSpellId = 50, .category = passive});

  scene.ClearOutputs();
  BattleIOSvc::OnHeroEnterOne(scene.battle(), hero);
  EXPECT_THAT(scene.OutputCodes(),
              ElementsAre(IO::HeroEnter, IO::AddSpellOutput, IO::AddSpellOutput, IO::HeroPropStateOutput));
  // Two of the three spells are reported. The passives 5 and 6 differ in showSpellId, which is
  // what gets a passive shown. Spell 7 comes last although it was added first.
  EXPECT_EQ(LastOutput<AddSpellOutPut>(IO::AddSpellOutput).one.spellId, 7);

  scene.ClearOutputs();
  // An empty list sends nothing, so the codes below all stem from the second call.
  BattleIOSvc::OnHeroEnter(scene.battle(), {});
  BattleIOSvc::OnHeroEnter(scene.battle(), {&hero});
  EXPECT_THAT(scene.OutputCodes(),
              ElementsAre(IO::HeroEnter, IO::HeroPropStateOutput, IO::AddSpellOutput, IO::AddSpellOutput));
}

TEST_F(ViewOutputsTest, EnteringStillActsWithOutputsOff) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::InitHpMax, 1}}});
  const auto watcher = scene.Buff(hero, {.active_event = {ToInt(BuffEffectEvent::AliveHeroChange)}},
                                  {Effect(EffectType::Damage, {0, 0, 10})});
  scene.ClearOutputs();
  BattleSwitches::needJsonOutput = false;

  BattleIOSvc::OnHeroEnterOne(scene.battle(), hero);

  // Entering copies the current HpMax of 1000 over the 1 set above, and the buff waiting for
  // AliveHeroChange runs once. Neither may depend on needJsonOutput.
  EXPECT_EQ(PropOf(hero, CSPropIDType::InitHpMax), 1000);
  EXPECT_EQ(watcher->execCount, 1);
  EXPECT_THAT(scene.OutputCodes(), IsEmpty());
}

TEST_F(ViewOutputsTest, AWalkTargetIsRoundedDown) {
  BattleIOSvc::OnHeroStartMove(scene.battle(), scene.Hero(), {Fixed64::FromDouble(-1.2345678), 0, 2});

  // -1.2345678 * 1000 is about -1234.57, which rounds down to -1235, where cutting off the
  // fraction would give -1234. The middle coordinate is not sent.
  EXPECT_THAT(LastOutput<HeroStartMoveOutput>(IO::StartMove), FieldsAre(testing::_, -1235, 2000));
}

TEST_F(ViewOutputsTest, OnlySideBsCountedSignsAreShown) {
  auto& signs = scene.battle().sideGlobalSignMap;
  signs[BattleSide::SideA][1] = 1;
  signs[BattleSide::SideB][9] = 2;
  signs[BattleSide::SideB][5] = 0;
  signs[BattleSide::SideB][3] = 1;

  BattleIOSvc::OnGlobalSignChange(scene.battle());

  // Sign 5 has a count of 0 and is skipped. The others keep the order in which they were first set
  // and are not sorted by id.
  EXPECT_THAT(LastOutput<GlobalSignOutput>(IO::GlobalSignOutput).signs, ElementsAre(FieldsAre(9, 2), FieldsAre(3, 1)));
}

TEST_F(ViewOutputsTest, ASkipReportsTheInputsButNoStatistics) {
  BattleObj& battle = scene.battle();
  battle.battleStats->Result = 1;
  battle.battleInput.push_back({.Type = 30});
  BattleSwitches::totalCpuTime = 29'999;

  BattleIOSvc::OnBattleEnd(battle);
  // 29999 / 10000 is cut down to 2.
  EXPECT_EQ(LastOutput<BattleEndOutput>(IO::BattleEnd).battleStats.TotalCpuTime, 2);
  BattleIOSvc::OnBattleSkip(battle);

  const auto end = LastOutput<BattleEndOutput>(IO::BattleEnd);
  // The skip uses the same BattleEnd code but sends blank statistics, so the Result of 1 set above
  // does not show. The recorded inputs still go along.
  EXPECT_EQ(end.battleStats.Result, 0);
  EXPECT_EQ(end.battleInput.size(), 1U);
}

TEST_F(ViewOutputsTest, AnAddedSpellGoesToEveryHeroOfSideAAndOnlyAManualOneIsReplaced) {
  auto& first = scene.Hero();
  auto& second = scene.Hero();
  auto& enemy = scene.Monster();
  const int32_t spellId = AddSpellRow({.category = ToInt(SpellCategory::Passive)}).id;
  scene.ClearOutputs();

  const auto answer = SerializeObj::DeSerialize<AddSpellOutPut>(BattleIOSvc::HandleAddSpell(
      scene.battle(), {.objId = static_cast<int32_t>(first.objId), .spellId = spellId, .level = 1}));

  // The request names the first hero, but the spell goes to the whole side, and 0 stands for that
  // in the answer.
  EXPECT_EQ(answer.heroObjId, 0U);
  EXPECT_EQ(answer.one.spellId, spellId);
  for (const BattleHero* hero : {&first, &second}) {
    // The row says Passive, yet the added spell is held as Active.
    EXPECT_EQ(BattleSpellSvc::GetHeroSpell(*hero, spellId)->category, SpellCategory::Active);
  }
  EXPECT_FALSE(BattleSpellSvc::GetHeroSpell(enemy, spellId));
  EXPECT_EQ(BattleIOSvc::HandleAddSpell(scene.battle(), {.spellId = 404, .level = 1}), Payload(std::string()));
  // The unknown spell is tried for both heroes of side A, hence two errors for one request. The
  // answer is returned to the caller and not put among the outputs.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("no spellDesc"), HasSubstr("no spellDesc")));
  EXPECT_THAT(scene.OutputCodes(), IsEmpty());

  BattleIOSvc::NotifyReplaceManualSpell(first, *BattleSpellSvc::GetHeroSpell(first, spellId));
  BattleIOSvc::NotifyReplaceManualSpell(first, scene.Spell(first, ManualRow()));
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(IO::ReplaceManualSpellOutput));
}

TEST_F(ViewOutputsTest, WhoCountsAsMovingDependsOnTheAction) {
  auto& hero = scene.Hero();
  auto& field = scene.MagicField(hero);
  const auto speed = [&](BattleHero& creature, HeroActionType action, bool walking) {
    creature.aiData._action = action;
    creature.aiData._moving = walking;
    OneActorPos entry;
    BattleIOSvc::MakeHeroSyncPosInfo(scene.battle(), creature, entry);
    return entry.moveSpeed;
  };

  // A stealthy hero reports its speed of 3 even when not walking. EnterMap goes by the _moving
  // flag, and MoveToTargetPos by the body's velocity. A magic field reports its speed with
  // neither.
  EXPECT_EQ(speed(hero, HeroActionType::Stealth, false), 3000);
  EXPECT_EQ(speed(hero, HeroActionType::EnterMap, true), 3000);
  EXPECT_EQ(speed(hero, HeroActionType::EnterMap, false), 0);
  EXPECT_EQ(speed(hero, HeroActionType::MoveToTargetPos, true), 0);  // Its body has no velocity yet.
  EXPECT_EQ(speed(field, HeroActionType::MoveToTargetPos, false), 3000);
}

}  // namespace
}  // namespace Brask
