/*
 * Checks how a buff comes into being: what a second addition does to an existing buff, how
 * duration, level and layers are worked out, and who counts as caster, receiver and attacker.
 * Further tests cover refusals by immunity, buffs that are added again while they end, and the
 * queries over a hero's buffs. Rows are registered first, then buffs are added through the scene,
 * through an effect row or by a direct call. Output records, heard events and logged errors show
 * what the buff object itself does not.
 */
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/immunity.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_buff_step_desc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

using Relation = BuffRelationType;

class BuffCreationTest : public BuffTest {
 protected:
  BattleHero& knight = scene.Hero();
};

TEST_F(BuffCreationTest, TheRelationDecidesWhatASecondAdditionDoes) {
  // One case is a first addition and the result expected from the second. `layers` is what the
  // buff has in the end, and `reportedLayers` what the output record says was added.
  struct Case {
    Relation relation;
    int32_t firstTime, secondTime, secondLevel;
    bool sameBuff;
    int32_t layers, reportedLayers, remainTime;
  };
  // 4 layers of level 2, then 3 more. Every finite duration gets 500 ms from its caster.
  const Case cases[] = {
      {Relation::Refresh, 5000, 3000, 2, true, 4, 3, 5500},
      {Relation::Refresh, 2000, -1, 2, true, 4, 3, -1},
      {Relation::AddLayer, 2000, 3000, 2, true, 5, 1, 3500},
      {Relation::Replace, 9000, 3000, 2, false, 1, 1, 4000},
      {Relation::AddTime, 2000, 3000, 2, true, 4, 3, 6000},
      {Relation::AddTime, -1, 3000, 2, true, 4, 3, -1},
      {Relation::HighLevelCover, 9000, 3000, 3, false, 1, 1, 4000},
      {Relation::HighLevelCover, 2000, 3000, 2, true, 4, 3, 3500},
      {Relation::CoverRemainTime, 9000, 3000, 2, true, 4, 3, 3500},
  };
  // Gives the 500 ms on top. Refresh keeps the longer of 5500 and 3500, AddTime sums 2500 + 3500 =
  // 6000, and CoverRemainTime takes 3500 even though 9500 was longer. A replacement ends at 4000,
  // which is 3000 with the 500 counted twice. A duration of -1 stays -1 and also wins over a
  // finite one.
  knight.spellExt.addPositiveBuffTime = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The knight keeps the buffs of earlier cases, so each case needs an id of its own or it would
    // meet an old buff.
    const int32_t id = FreshRowId();
    // The same buff exists at two levels because HighLevelCover replaces only when the new level
    // is higher and otherwise refreshes.
    for (const int32_t level : {2, 3}) {
      AddBuffRow({.id = id,
                  .level = level,
                  .needNotifyView = 1,
                  .buffType = ToInt(BuffType::Positive),
                  .relation = ToInt(c.relation),
                  .layerMax = 5},
                 {IdleRow()});
    }
    const auto first = scene.AddBuff(knight, id, {.layers = 4, .duration = c.firstTime, .level = 2});

    const auto second = scene.AddBuff(knight, id, {.layers = 3, .duration = c.secondTime, .level = c.secondLevel});

    EXPECT_EQ(second == first, c.sameBuff);
    EXPECT_EQ(first->needRemove, !c.sameBuff);
    // With AddLayer 4 + 3 = 7 is cut to the limit of 5, and the record reports the 1 layer that
    // was really added.
    EXPECT_EQ(second->Layer, c.layers);
    EXPECT_EQ(second->remainTime, c.remainTime);
    // The row has no event and runs at each addition: twice on a buff that is kept, once on one
    // that is built anew.
    EXPECT_EQ(second->execCount, c.sameBuff ? 2 : 1);
    EXPECT_EQ(Added().back().addLayer, c.reportedLayers);
  }

  const auto unique = scene.Buff(knight, {.relation = ToInt(Relation::Unique)});
  // A Unique buff refuses the second addition, and the caller gets null instead of the existing
  // buff.
  EXPECT_FALSE(scene.AddBuff(knight, unique->DescId));
}

TEST_F(BuffCreationTest, EachKindTakesItsOwnDurationModifiers) {
  // The numbers differ in size so that a sum shows which modifiers went into it.
  auto& caster = scene.Hero({.props = {{CSPropIDType::DoControlTime, 1}, {CSPropIDType::DoPositiveAddTime, 2}}});
  caster.spellExt.addPositiveBuffTime = 10;
  caster.spellExt.addNegativeBuffTime = 20;
  knight.spellExt.beAddPositiveBuffTime = 100;
  knight.spellExt.beAddNegativeBuffTime = -4000;
  // An asked duration of 0 falls back to the row's 3000.
  const auto durationOf = [&](BuffType type, int32_t asked) {
    return SpellBuffCreator::GetBuffDuration(caster, knight, asked, {.buffType = ToInt(type), .duration = 3000});
  };

  EXPECT_EQ(durationOf(BuffType::Control, 0), 3001);
  // 3000 + 2 + 10 from the caster + 100 from the receiver.
  EXPECT_EQ(durationOf(BuffType::Positive, 0), 3112);
  // 5000 + 20 - 4000. In the next case 3000 + 20 - 4000 would be negative, and the result is
  // raised to 100.
  EXPECT_EQ(durationOf(BuffType::Negative, 5000), 1020);
  EXPECT_EQ(durationOf(BuffType::Negative, 0), 100);
  EXPECT_EQ(durationOf(BuffType::Shield, 0), 3000);
  // A negative duration is passed through without modifiers, or -2 would turn into an ordinary
  // time.
  EXPECT_EQ(durationOf(BuffType::Positive, -2), -2);
}

TEST_F(BuffCreationTest, FullLayersTurnIntoTheNextBuffAtTheOldLevel) {
  // Only level 2 exists, so a request for level 5 ends up there.
  AddBuffRow({.id = 1,
              .level = 2,
              .relation = ToInt(Relation::AddLayer),
              .layerMax = 3,
              .layerMaxBuff = 2,
              .newBuffLayer = 1});
  // All three levels exist so that a result of 2 must come from the old buff and not from the 5
  // that was asked for.
  for (const int32_t level : {1, 2, 3}) AddBuffRow({.id = 2, .level = level, .layerMax = 9, .duration = 700});

  EXPECT_EQ(scene.AddBuff(knight, 1, {.layers = 7, .level = 5})->Layer, 3);  // A new buff is never replaced.
  const auto next = scene.AddBuff(knight, 1, {.duration = 5000, .level = 5});

  EXPECT_THAT(BuffsOf(knight), ElementsAre(2));
  EXPECT_EQ(next->Layer, 3);
  EXPECT_EQ(next->Level, 2);
  // The new buff takes the time from its own row and not the 5000 of the request.
  EXPECT_EQ(next->remainTime, 700);
}

TEST_F(BuffCreationTest, BodyUnitsCapTheLayers) {
  // With a limit of -1 the receiver's body units decide: the giant's 2 + 2 layers stop at 3. The
  // knight was given none, so he ends with 1 layer and an error is logged.
  AddBuffRow({.id = 1, .relation = ToInt(Relation::AddLayer), .layerMax = -1});
  auto& giant = scene.Hero();
  giant.BigBodySummonUnit = 3;
  scene.AddBuff(giant, 1, {.layers = 2});

  EXPECT_EQ(scene.AddBuff(giant, 1, {.layers = 2})->Layer, 3);
  EXPECT_EQ(scene.AddBuff(knight, 1, {.layers = 2})->Layer, 1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("Not Found BodyUnit")));
}

TEST_F(BuffCreationTest, DamageOverTimeKeepsItsStrongestCasterAndFirstAttacker) {
  auto& first = scene.Monster({.atk = 100});
  auto& equal = scene.Monster({.atk = 100});
  // One point of attack more is enough to take over the buff, while an equal caster leaves it as
  // it is.
  auto& stronger = scene.Monster({.atk = 101});
  const auto burn = scene.Buff(knight, {.buffType = ToInt(BuffType::Damage)}, {}, {.caster = &first});

  scene.AddBuff(knight, burn->DescId, {.caster = &equal});
  EXPECT_EQ(burn->caster, &first);

  scene.AddBuff(knight, burn->DescId, {.caster = &stronger});
  EXPECT_EQ(burn->caster, &stronger);
  // The cached properties have to change together with the caster, or damage would still be worked
  // out from the old attack. The attacker stays the first one.
  EXPECT_EQ(burn->casterPropCache->atk, 101);
  EXPECT_EQ(burn->attacker, &first);
  // Taking over does not enter the buff in the new caster's own list.
  EXPECT_THAT(stronger.addOthersBuff, IsEmpty());
}

TEST_F(BuffCreationTest, ImmunitiesRefuseOnlyUnforcedBuffsOfEnemies) {
  auto& enemy = scene.Monster();
  Watch(knight, "knight", {Event::ImmueStater, Event::ImmueControlSpell});
  HeroStateSvc::AddState(knight, HeroStateID::ImmuneBeControlled);
  // Stun is added twice and removed once, which must leave one Stun state in force.
  for (const BuffType2 tag : {BuffType2::Stun, BuffType2::Stun, BuffType2::Dot})
    HeroImmuneStateSvc::AddState(knight, tag);
  HeroImmuneStateSvc::SubState(knight, BuffType2::Stun);
  const std::array tags{ToInt(BuffType2::Fear), ToInt(BuffType2::Stun), ToInt(BuffType2::Dot)};

  EXPECT_FALSE(scene.Buff(knight, {.buffType2 = tags}, {}, {.caster = &enemy}));
  // For a control buff the control immunity answers before the tags do, so this refusal raises its
  // own event and no second ImmueStater.
  EXPECT_FALSE(scene.Buff(knight, {.buffType = ToInt(BuffType::Control), .buffType2 = tags}, {}, {.caster = &enemy}));
  // A forced buff, and in the next check one from a friend, gets through with the same tags and
  // raises neither event.
  EXPECT_TRUE(scene.Buff(knight, {.forceCasting = 1, .buffType2 = tags}, {}, {.caster = &enemy}));
  EXPECT_TRUE(scene.Buff(knight, {.buffType2 = tags}, {}, {.caster = &scene.Hero()}));
  EXPECT_THAT(Heard(), ElementsAre("knight ImmueStater 10", "knight ImmueControlSpell 0"));
}

TEST_F(BuffCreationTest, ABuffThatReplacesItselfAsItEndsIsBuiltAnew) {
  // The ending buff re-adds itself at a level that its relation replaces.
  for (const auto& [relation, level] : {std::pair(Relation::Replace, 1), std::pair(Relation::HighLevelCover, 2)}) {
    SCOPED_TRACE(ToString(relation));
    auto& owner = scene.Hero();
    const int32_t id = FreshRowId();
    AddBuffRow({.id = id, .level = 2, .relation = ToInt(relation)});
    const auto ending = scene.Buff(owner, On(Event::BuffRemove, 0, 0, {.id = id, .relation = ToInt(relation)}),
                                   {Effect(EffectType::AddBuff, {id, 0, level})});

    Dispel(*ending);

    EXPECT_TRUE(ending->needRemove);
    const auto added = SpellBuffSvc::GetBuff(owner, id);
    // Has to stop the test here, because the next line reads the buff.
    ASSERT_TRUE(added);
    EXPECT_EQ(std::pair(added->Level, added->Layer), std::pair(level, 1));
  }

  // The new buff has the same row and so adds itself again when it ends, which the replacement
  // below needs.
  const auto old =
      scene.Buff(knight, On(Event::BuffRemove, 0, 0, {.id = 1, .relation = ToInt(Relation::Replace)}), {AddRowFor(1)});
  Dispel(*old);
  EXPECT_TRUE(old->needRemove);
  EXPECT_THAT(BuffsOf(knight), ElementsAre(1));

  // Replacing it now ends it, which adds it, which has to be replaced in turn.
  EXPECT_TRUE(scene.AddBuff(knight, 1));
  EXPECT_THAT(BuffsOf(knight), ElementsAre(1));
  // Each replacement would cause the next without end. The chain is cut with one error, and a
  // single buff remains.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("chain stopped")));
}

TEST_F(BuffCreationTest, FillingAnEndingBuffTurnsItIntoTheNextBuffAndEndsItOnce) {
  const int32_t id = FreshRowId();
  const int32_t nextId = FreshRowId();
  AddBuffRow({.id = nextId});
  // This property shows how often the buff was undone: 1100 while it lasts, 1000 after exactly one
  // removal, less if the row were taken back twice.
  const auto hpMax = Effect(EffectType::AddProp, {ToInt(CSPropIDType::ExtraHpMax), 100});
  const auto ending = scene.Buff(knight,
                                 {.id = id,
                                  .needNotifyView = 1,
                                  .buffType2 = {ToInt(BuffType2::LightShield)},
                                  .relation = ToInt(Relation::AddLayer),
                                  .layerMax = 2,
                                  .layerMaxBuff = nextId},
                                 {hpMax});
  // Heard while the buff ends, before it is marked: the two layers fill it.
  scene.Buff(knight, On(Event::LightSheildEnd), {Effect(EffectType::AddBuff, {id, 2})});
  // The shield has to be in effect first, or the 1000 at the end would prove nothing.
  ASSERT_EQ(BattleHeroExt::GetHpMax(knight), 1100);

  EXPECT_EQ(Dispel(*ending), 1);

  EXPECT_EQ(BattleHeroExt::GetHpMax(knight), 1000);
  EXPECT_TRUE(ending->needRemove);
  EXPECT_EQ(ending->Layer, 0);
  EXPECT_TRUE(SpellBuffSvc::GetBuff(knight, nextId));
  EXPECT_FALSE(SpellBuffSvc::GetBuff(knight, id));
  ASSERT_EQ(Removed().size(), 1u);
  // Only the buff's own layer is reported as removed. The two that arrived while it was ending are
  // not in the record.
  EXPECT_EQ(Removed()[0].removeLayer, 1);
  EXPECT_THAT(scene.TakeErrors(), IsEmpty());
}

TEST_F(BuffCreationTest, TheAddBuffRowChoosesCasterReceiverAndAttacker) {
  // The summon casts and has a creator, so caster, creator and target are three different
  // creatures.
  auto& pet = scene.Summon(knight);
  auto& enemy = scene.Monster();
  // Null creatures mean that nobody receives the buff.
  struct Case {
    int32_t receiverParam, attackerParam, casterParam;
    Ptr<BattleHero> owner, caster, attacker;
  };
  // Receiver 0 is the target, 5 the creator and 1 the caster after it was chosen: with caster
  // parameter 2 the third case lands on the knight and not on the pet. Attacker 1 is the target,
  // and 0 follows the chosen caster.
  const Case cases[] = {
      {0, 0, 0, &enemy, &pet, &pet},        {1, 1, 0, &pet, &pet, &enemy}, {1, 0, 2, &knight, &knight, &knight},
      {5, 0, 1, &knight, &enemy, &enemy},   {0, 2, 3, &enemy, &pet, &pet}, {2, 0, 0, nullptr, nullptr, nullptr},
      {4, 0, 0, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    const int32_t id =
        AddBuffRow({.needNotifyView = 1, .attackIdType = ToInt(BuffAttackIdType::ParamAttack), .layerMax = 9}).id;
    // Records of earlier cases are dropped, since the check below counts them and reads the first.
    scene.ClearOutputs();

    scene.Apply(pet, enemy,
                {Effect(EffectType::AddBuff, {id, 2, 4, 1500, c.receiverParam, c.attackerParam, c.casterParam})});

    ASSERT_EQ(Added().size(), c.owner ? 1u : 0u);
    if (!c.owner) continue;
    const AddBuffOutput added = Added().front();
    EXPECT_EQ(added.targetId, c.owner->objId);
    EXPECT_EQ(added.casterId, c.caster->objId);
    EXPECT_EQ(added.attackId, c.attacker->objId);
    // Level 4 was asked for, but only level 1 has a row.
    EXPECT_EQ(std::tuple(added.buffLayer, added.buffLevel, added.remainTime), std::tuple(2, 1, 1500));
  }
}

TEST_F(BuffCreationTest, TheAttackerIsRecordedForADeadReceiverAndALargeCasterAddsItsBodyUnits) {
  auto& giant = scene.Summon(knight);
  giant.BigBodySummonUnit = 3;
  auto& enemy = scene.Monster();
  // The dead creator cannot receive the buff, but the first row still has to set the attacker that
  // the second one uses.
  knight.SetDead(HeroDieReason::Kill);
  const int32_t id =
      AddBuffRow({.needNotifyView = 1, .attackIdType = ToInt(BuffAttackIdType::ParamAttack), .layerMax = 9}).id;

  // The first row is for the giant's dead creator, the second for the target.
  scene.Apply(giant, enemy, {Effect(EffectType::AddBuff, {id, 1, 1, 0, 5, 1}), Effect(EffectType::AddBuff, {id, 1})});

  EXPECT_THAT(BuffsOf(knight), IsEmpty());
  const auto buff = SpellBuffSvc::GetBuff(enemy, id);
  ASSERT_TRUE(buff);
  // The second row asks for 1 layer, and the caster's 3 body units make it 3. The limit of 9
  // leaves room for that.
  EXPECT_EQ(buff->Layer, 3);
  EXPECT_EQ(buff->caster, &giant);
  // The second row names no attacker of its own, so without the first row this would be the giant.
  EXPECT_EQ(buff->attacker, &enemy);
}

TEST_F(BuffCreationTest, BadRequestsAddNothingAndSayWhy) {
  AddBuffRow({.id = 1});
  const auto cast = scene.CastParam(knight);

  // Three requests fail for different reasons: a level without a row, a missing cast parameter,
  // and a caster parameter that asks for the creator of a knight who has none.
  EXPECT_FALSE(SpellEffectAddBuff::AddBuff(scene.battle(), knight, knight, 1, 0, 1, 0, cast.get(), 1));
  EXPECT_FALSE(SpellEffectAddBuff::AddBuff(scene.battle(), knight, knight, 1, 1, 1, 0, nullptr, 1));
  scene.Apply(knight, scene.Monster(), {Effect(EffectType::AddBuff, {1, 1, 1, 0, 1, 0, 2})});

  EXPECT_THAT(BuffsOf(knight), IsEmpty());
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("buff 1 level 0 no SpellBuffDesc"),
                                              HasSubstr("error castParam"), HasSubstr("error newCaster 2")));
}

TEST_F(BuffCreationTest, QueriesSkipEndedBuffsAndStayInsideTheGroup) {
  // The group claims 50 entries but lists three ids, so the queries have to stop at the end of the
  // list.
  AddRow(SpellBuffGroupDesc{.groupId = 1, .num = 50, .spellId = {1, 2, 3}});
  for (const int32_t layer : {0, 2, 4}) {
    AddRow(SpellBuffLayerSpecialValueDesc{.buffId = 3, .layer = layer, .value = 10 + layer});
  }
  const auto stun = scene.Buff(knight, {.id = 2, .buffType = ToInt(BuffType::Control)});
  const auto burn = scene.Buff(knight, {.id = 3, .buffType = ToInt(BuffType::Other), .layerMax = 5}, {}, {.layers = 5});
  // Only the control buff counts as a debuff; the one of type Other does not.
  EXPECT_EQ(SpellBuffSvc::GetDeBuffNum(knight), 1);

  Dispel(*stun);
  EXPECT_EQ(SpellBuffSvc::GetDeBuffNum(knight), 0);
  EXPECT_FALSE(SpellBuffSvc::GetBuffByObjId(knight, stun->objId));
  // The result is a position counted from 0: id 3 stands at 2. The ended stun, at position 1, is
  // skipped.
  EXPECT_EQ(SpellBuffSvc::GetFirstBuffWithGroup(knight, 1), 2);
  // The buff has 5 layers and the highest row not above that is the one for 4, so the value is 14.
  // Once the buff is gone, the row for 0 layers gives 10.
  EXPECT_EQ(SpellBuffSvc::GetBuffLayerSpecialValue(knight, 3), 14);

  Dispel(*burn);
  EXPECT_FALSE(SpellBuffSvc::CheckHaveGroupBuff(knight, 1));
  EXPECT_EQ(SpellBuffSvc::GetBuffLayerSpecialValue(knight, 3), 10);
}

}  // namespace
}  // namespace Brask
