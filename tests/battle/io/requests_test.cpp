/*
 * Sends serialized requests through BattleIOSvc::HandleBattleInput and checks the records that
 * come back. Property and power questions go through Ask with a null battle, so there is no battle
 * state to draw on; the answer lands in the runner's _viewEvents and is deserialized from there.
 * The last two tests question a running scene instead, using Send and reading the scene's outputs.
 */
#include "battle/host/record/calc_records.h"
#include "battle/host/record/debug_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/state/host_enums.h"
#include "config/equip/honor_wall_desc.h"
#include "config/hero/commander_desc.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using testing::_;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using IO = BattleIOType;

constexpr int32_t kHpMax = ToInt(CSPropIDType::HpMax);
constexpr int32_t kAtk = ToInt(CSPropIDType::Atk);

class RequestsTest : public IoTest {
 protected:
  // Without a battle, and with outputs off.
  template <class Output, class Input>
  Output Ask(IO code, const Input& input, IO answerCode) {
    // The answer is recorded even while needJsonOutput is false. The at(0) below throws when
    // nothing was answered, so a dropped request fails here and not in a later comparison.
    BattleSwitches::needJsonOutput = false;
    AIScriptBattle runner;
    BattleIOSvc::HandleBattleInput(runner, nullptr, code, SerializeObj::Serialize(input));
    const AVE_JsonIO& answer = runner._viewEvents.at(0);
    EXPECT_EQ(answer.IOType, ToInt(answerCode));
    return SerializeObj::DeSerialize<Output>(answer.DataJson);
  }

  // TotalAtk feeds the Atk that the answers report, so this lifts the sample hero from 100 to 125.
  const TreasurePropData treasures{.PropList = {{ToInt(CSPropIDType::TotalAtk), 25}}};
};

TEST_F(RequestsTest, BasePropertiesLeaveTheTreasuresOut) {
  const CalcHeroPropInput input{.seq = 4, .heroInfo = SampleHeroInfo(1), .treasurePropData = treasures};

  const auto answer = Ask<CalcHeroPropOutput>(IO::CalcUidHeroPropInput, input, IO::CalcUidHeroPropOutput);

  EXPECT_EQ(answer.seq, 4);
  EXPECT_THAT(answer.heroProp, Contains(FieldsAre(kAtk, 125)));
  EXPECT_THAT(answer.baseHeroProp, Contains(FieldsAre(kAtk, 100)));
  EXPECT_THAT(answer.heroSpell, ElementsAre(FieldsAre(Sample::Attack, 1)));
}

TEST_F(RequestsTest, AHeroWithoutARowGetsAnEmptyAnswer) {
  // No hero row has id 404. The answer still goes out with its seq, so it can be matched to the
  // request, but it carries no properties.
  const CalcHeroPropInput input{.seq = 4, .heroInfo = SampleHeroInfo(1, 404)};

  const auto answer = Ask<CalcHeroPropOutput>(IO::CalcHeroProp, input, IO::HeroProp);

  EXPECT_EQ(answer.seq, 4);
  EXPECT_THAT(answer.heroProp, IsEmpty());
  EXPECT_THAT(scene.TakeErrors(), Contains(testing::HasSubstr("404")));
}

TEST_F(RequestsTest, ASystemsShareIsTheDifferenceWithoutIt) {
  const auto share = [&](int32_t system) {
    const CalcHeroPropSomeSysInput input{
        .heroInfo = SampleHeroInfo(1), .treasurePropData = treasures, .system = system};
    return Ask<CalcHeroPropSomeSysOutput>(IO::CalcHeroPropOneSysInput, input, IO::CalcHeroPropOneSysOutput).heroProp;
  };

  // For system 8 that is 125 with the treasures less 100 without them. The sample hero gets
  // nothing from system 1, so no difference shows there.
  EXPECT_THAT(share(8), Contains(FieldsAre(kAtk, 25)));
  EXPECT_THAT(share(1), Each(FieldsAre(_, 0)));
}

TEST_F(RequestsTest, HonoursAddToThePowerOfATeamThatHasHeroes) {
  AddRow(HonorWallHonorDesc{.honorID = 1, .addShowPower = 100});
  AddRow(HonorWallHonorDesc{.honorID = 2, .addShowPower = 250});
  const auto power = [&](const CalcTeamPowerInput& input) {
    return Ask<CalcTeamPowerOutput>(IO::CalcTeamPowerInput, input, IO::CalcTeamPowerOutput).power;
  };

  // The two honour rows give 100 + 250 = 350 on top of the heroes' own power. With no heroes the
  // answer is 0, not 350.
  EXPECT_EQ(power({.heroInfos = {SampleHeroInfo(1)}, .honorIds = {1, 2}}),
            power({.heroInfos = {SampleHeroInfo(1)}}) + 350);
  EXPECT_EQ(power({.honorIds = {1, 2}}), 0);
}

TEST_F(RequestsTest, EquipmentHasNoPowerAndATeamNoExtraProperty) {
  const auto team = Ask<CalcTeamPowerOutput>(IO::CalcTeamPowerInput,
                                             CalcTeamPowerInput{.seq = 3, .type = 2, .heroInfos = {SampleHeroInfo(1)}},
                                             IO::CalcTeamPowerOutput);
  EXPECT_THAT(team, FieldsAre(3, 2, 0, _, testing::SizeIs(1), IsEmpty()));
  const auto equipment = Ask<CalcEquipPowerOutput>(
      IO::CalcEquipPowerInput, CalcEquipPowerInput{.seq = 7, .equipment = {.DescId = 12}}, IO::CalcEquipPowerOutput);
  EXPECT_THAT(equipment, FieldsAre(7, 0));
}

TEST_F(RequestsTest, ATeamCountsTwoScreenPositionsToABattleRow) {
  constexpr int32_t kCommander = 31;
  constexpr int32_t kTotalAtk = ToInt(CSPropIDType::TotalAtk);
  AddRow(CommanderPropDesc{.commanderId = kCommander, .level = 1});
  // Both cards are slotted together and differ in the line they ask for, so the resulting Atk
  // tells which line a position was mapped to: 100 + 7 for the middle, 100 + 40 for the back.
  const auto card = [](int32_t id, HeroLineType line, int32_t atk) {
    AddRow(CommanderHeroCardDesc{.cardId = id,
                                 .condType = 1,
                                 .condParams = ToInt(line),
                                 .type = 2,
                                 .effect = {{{.type = 1, .param1 = kTotalAtk, .param2 = atk}}}});
  };
  card(1, HeroLineType::Middle, 7);
  card(2, HeroLineType::Back, 40);

  // Screen position p is battle position p / 2 * 3 + p % 2: 3 is 4 (middle), 4 is 6 (middle), 5 is 7 (back).
  for (const auto& [screenPos, atk] : {std::pair{3, 107}, {4, 107}, {5, 140}}) {
    // Positions 4 and 5 share a screen pair yet fall into different battle lines, while 3 and 4
    // come from different pairs and share one.
    HeroInfo hero = SampleHeroInfo(1);
    hero.LineupPos = screenPos;
    const CalcTeamPowerInput input{.heroInfos = {hero},
                                   .commanderInfo = {.Commander = {.DescId = kCommander, .Level = 1, .Slots = {1, 2}}}};
    const auto answer = Ask<CalcTeamPowerOutput>(IO::CalcTeamPowerInput, input, IO::CalcTeamPowerOutput);
    ASSERT_EQ(answer.heroprops.size(), 1U);
    EXPECT_THAT(answer.heroprops[0].props, Contains(FieldsAre(kAtk, atk))) << screenPos;
  }
}

TEST_F(RequestsTest, AccountWideTreasuresBelongToTheBaseOfATeamsSplit) {
  const CalcTeamUpPropInput input{.heroInfos = {SampleHeroInfo(1)}, .treasureInfo = {.PropData = treasures}};

  const auto answer = Ask<CalcTeamUpPropOutput>(IO::CalcTeamUpPropInput, input, IO::CalcTeamUpPropOutput);

  EXPECT_THAT(answer.heroInfos, ElementsAre(FieldsAre(Sample::Hero, Contains(FieldsAre(kAtk, 125, 0, 0, 125)))));
}

TEST_F(RequestsTest, OnlyALivingCreatureReportsItsProperties) {
  auto& hero = scene.Hero();
  const GetHeroPropInput input{.heroId = hero.objId, .propId = {kHpMax, 999}};

  Send(IO::GetHeroPropInput, input);
  scene.Kill(hero);
  // The hero is dead by now and this request gets no answer, which is why two sends leave one
  // output. Property 999 has no value and is reported as 0, not left out.
  Send(IO::GetHeroPropInput, input);

  EXPECT_THAT(scene.Outputs<GetHeroPropOutput>(IO::GetHeroPropOutput),
              ElementsAre(FieldsAre(hero.objId, 1, ElementsAre(FieldsAre(kHpMax, 1000), FieldsAre(999, 0)))));
}

TEST_F(RequestsTest, TheDebugListIsSortedAndSentWithOutputsOff) {
  auto& hero = scene.Hero();
  scene.Kill(scene.Monster());
  scene.Spell(hero, {.id = 1, .category = ToInt(SpellCategory::Passive)});
  scene.Spell(hero, {.id = 2}).cd = 40;
  for (const int32_t id : {9, 3}) scene.Buff(hero, {.id = id});
  // A buff flagged needRemove counts as gone although it was added, so 5 is missing from the list
  // expected below.
  scene.Buff(hero, {.id = 5})->needRemove = true;
  BattleSwitches::needJsonOutput = false;

  Send(IO::GMGetHeroDebugInfo);

  const auto heroes = LastOutput<HeroDebugInfoOutput>(IO::GMGetHeroDebugInfoOut).heroList;
  ASSERT_EQ(heroes.size(), 1U);
  // The passive spell was added first and has the lower id, yet it comes last, with -1 in place of
  // a cooldown.
  EXPECT_THAT(Column(heroes[0].spellInfo, &HeroSpellDebugInfo::cd), ElementsAre(40, -1));
  EXPECT_THAT(Column(heroes[0].buffs, &HeroBuffDebugInfo::spellId), ElementsAre(3, 9));
}

}  // namespace
}  // namespace Brask
