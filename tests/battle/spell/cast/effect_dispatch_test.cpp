/*
 * Checks which effect rows of a spell or buff run, on which targets, and what is drawn at random
 * on the way. Rows built by Mark leave a numbered sign, so a hero's sign list shows which rows
 * reached it and in what order. The fixture puts the wanted heroes straight into a cast's attack
 * target list and hands it to DoSpellEffect or DoSpellBuffEffect, where a bit mask picks the rows.
 * Draws are rigged before a call; draws, errors and hurts are compared after it.
 */
#include "battle/spell/cast/effect_dispatch.h"

#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/cast/hit_targets.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace BattleSpellSvc;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A light hit that leaves a sign on whomever it reaches.
NewSpellEffectDesc Mark(int32_t signId, EffectTargetType targetType = EffectTargetType::None) {
  // With addBuffType 1 the number in addBuff leaves a sign. AFailedRollSkipsTheEffectOrOnlyItsBuff
  // leaves the type unset, and there the number names a buff row.
  auto row = Effect(EffectType::Damage);
  row.targetType = ToInt(targetType);
  row.addBuffType = 1;
  row.addBuff = signId;
  row.addBuffTime = -1;
  return row;
}

std::vector<int32_t> SignsOf(const BattleHero& hero) {
  std::vector<int32_t> ids;
  for (const auto& sign : hero.signList) ids.push_back(sign->signId);
  return ids;
}

// An entry without a hero becomes 0 and keeps its place, so null targets can be checked too.
std::vector<uint32_t> IdsOf(const EffectTargetList& targets) {
  std::vector<uint32_t> ids;
  for (const auto& target : targets) ids.push_back(target->hero ? target->hero->objId : 0);
  return ids;
}

TEST(HitSelectionTest, RowsChooseTheirHits) {
  // Without a hitIdxType, a 0 in the first slot picks every hit, while {2, 3, 0, 6} passes over
  // its 0 and still reaches 6. Types 1 and 2 take the hits below and above the first number: 3
  // gives 1 and 2, or 4 to 6.
  const std::pair<NewSpellEffectDesc, std::string> cases[] = {
      {{.hitIdx = {0, 2}}, "123456"},
      {{.hitIdx = {2, 3, 0, 6}}, "236"},
      {{.hitIdx = {3}, .hitIdxType = 1}, "12"},
      {{.hitIdx = {3}, .hitIdxType = 2}, "456"},
      {{.hitIdx = {1, 2, 4, 5}, .hitIdxType = 3}, "1245"},
      {{.hitIdx = {3, 3, 4, 5}, .hitIdxType = 3}, ""},
      {{.hitIdxType = 4}, ""},
  };
  for (const auto& [row, expected] : cases) {
    std::string hits;
    for (int32_t hit = 1; hit <= 6; ++hit) hits += CheckNeedDoEffectByIndex(row, hit) ? std::to_string(hit) : "";
    EXPECT_EQ(hits, expected);
  }
}

class DispatchTest : public BattleTest {
 protected:
  // The list is replaced, so dead heroes, allies, duplicates and null pointers reach the tested
  // code in exactly the order given.
  Shared<SpellCastParam> Aim(ISpellObj& spellObj, const HeroList& targets) {
    auto cast = scene.CastParam(hero, spellObj);
    cast->attackTargetList = MakeShared<EffectTargetList>();
    for (const auto target : targets)
      cast->attackTargetList->push_back(MakeShared<EffectTarget>(EffectTargetType::None, target, 0, 0));
    return cast;
  }
  void Hit(BattleSpell& spell, const HeroList& targets, uint32_t activeFlag = 0) {
    DoSpellEffect(scene.battle(), spell, *Aim(spell, targets), 1, activeFlag);
  }
  // A buff whose rows run only when the test says so.
  Shared<BattleBuff> IdleBuff(const EffectRows& rows) {
    return scene.Buff(hero, {.totalActiveEvent = ToInt(BuffEffectEvent::Win)}, rows);
  }

  BattleHero& hero = scene.Hero();
  BattleHero& enemy = scene.Monster();
};

TEST_F(DispatchTest, NoFlagRunsEveryRowOfASpellAndNoRowOfABuff) {
  auto& spell = scene.Spell(hero, {}, {Mark(1), Mark(2)});
  const auto buff = IdleBuff({Mark(3), Mark(4)});

  // Bit n of the flag picks row n, so 0b10 runs the second row. The four calls leave sign 2,
  // nothing, sign 4, then 1 and 2; sign 2 is already there and keeps its first place, which gives
  // 2, 4, 1.
  Hit(spell, {&enemy}, 0b10);
  DoSpellBuffEffect(scene.battle(), *Aim(*buff, {&enemy}), 1, 0);
  DoSpellBuffEffect(scene.battle(), *Aim(*buff, {&enemy}), 1, 0b10);
  Hit(spell, {&enemy});
  EXPECT_THAT(SignsOf(enemy), ElementsAre(2, 4, 1));

  // A row without targets counts as run.
  DoSpellBuffEffect(scene.battle(), *Aim(*buff, {}), 2, 0b11);
  EXPECT_EQ(buff->execCount, 2);
}

TEST_F(DispatchTest, ReusedTargetsIncludeTheDeadOnlyForABuff) {
  const auto reuse = Mark(2, EffectTargetType::UseLastEffectTarget);
  // With 1 hp these die from the damage of the first row, so they are already dead when the second
  // row reuses its targets.
  auto& frail = scene.Monster({.hp = 1});
  auto& frailToo = scene.Monster({.hp = 1});

  Hit(scene.Spell(hero, {}, {Mark(1), reuse}), {&frail, &enemy});
  DoSpellBuffEffect(scene.battle(), *Aim(*IdleBuff({Mark(1), reuse}), {&frailToo}), 1, 0b11);

  EXPECT_FALSE(BattleSignSvc::GetSignBySignId(frail, 2));
  EXPECT_TRUE(BattleSignSvc::GetSignBySignId(enemy, 2));
  EXPECT_TRUE(BattleSignSvc::GetSignBySignId(frailToo, 2));
}

TEST_F(DispatchTest, BadRowsAndTargetsAreLoggedAndTheHitGoesOn) {
  // The null target comes before the enemy, so sign 1 on the enemy shows that the loop goes on
  // after the error.
  Hit(scene.Spell(hero, {}, {Effect(EffectType{4}), Mark(1)}), {nullptr, &enemy});
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(HasSubstr("index 0 invalid effect type 4"), HasSubstr("invalid target type")));

  const auto buff = IdleBuff({});
  buff->newSpellEffectDescGroup = MakeShared<SpellEffectGroup>();
  buff->newSpellEffectDescGroup->AddClone(1, Mark(2));
  buff->newSpellEffectDescGroup->AddClone(2, Mark(3));
  // The flag asks for index 0, which the group lacks, and that is logged. Index 1 still runs and
  // adds sign 2 to the sign 1 left by the spell above.
  DoSpellBuffEffect(scene.battle(), *Aim(*buff, {&enemy}), 1, 0b111);

  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("no effect 0")));
  EXPECT_THAT(SignsOf(enemy), ElementsAre(1, 2));
}

TEST_F(DispatchTest, ADeadCasterHitsOnlyWithDeathSpells) {
  auto& plain = scene.Spell(hero, {}, {Mark(1)});
  auto& lasting = scene.Spell(hero, {.deadEffect = 1}, {Mark(2)});
  hero.SetDead(HeroDieReason::Kill);

  // The plain spell does nothing this first time; had it hit, sign 1 would stand before sign 2.
  Hit(plain, {&enemy});
  Hit(lasting, {&enemy});
  const auto triggered = Aim(plain, {&enemy});
  triggered->effectTrigger = MakeShared<EffectTrigger>();
  triggered->effectTrigger->isDeathTrigger = true;
  DoSpellEffect(scene.battle(), plain, *triggered, 1, 0);

  EXPECT_THAT(SignsOf(enemy), ElementsAre(2, 1));
}

TEST_F(DispatchTest, AFailedRollSkipsTheEffectOrOnlyItsBuff) {
  AddBuffRow({.id = 20});
  auto unlikely = Mark(1);
  // Other tests leave the rates unset and their rows land, so a failing roll needs an explicit -1.
  unlikely.effectRate = -1;
  auto unlikelyBuff = Effect(EffectType::Damage);
  unlikelyBuff.addBuff = 20;
  unlikelyBuff.addBuffRate = -1;

  Hit(scene.Spell(hero, {}, {unlikely, unlikelyBuff}), {&enemy});

  EXPECT_EQ(Count(scene.Hurts()), 1);
  EXPECT_THAT(SignsOf(enemy), IsEmpty());
  EXPECT_THAT(BuffsOf(enemy), IsEmpty());
}

TEST_F(DispatchTest, TheHitRollWeighsHitAgainstResistance) {
  scene.params.spellHitParam = 1000;
  const struct {
    int64_t hit, resistance;
    bool ignoreHit;
    int32_t draw;
    bool hits;
    int32_t draws;
  } cases[] = {
      {0, 0, false, 499, true, 1},   {0, 0, false, 500, false, 1},   {0, 1000, false, 250, false, 1},
      {0, 1000, true, 250, true, 1}, {1000, 0, false, 999, true, 0}, {0, -1000, false, 999, true, 0},
  };
  // The base chance is 500 per mille and the draw must be below it: 499 hits, 500 misses. With a
  // resistance of 1000 even 250 misses, unless ignoreHit is set. A hit of 1000 or a resistance of
  // -1000 makes the hit certain, so the rigged 999 is not drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    hero.prop.SetValue(CSPropIDType::SpellHit, c.hit, false);
    enemy.prop.SetValue(CSPropIDType::SpellRes, c.resistance, false);
    scene.RigNextDraw(1000, c.draw);

    EXPECT_EQ(CheckSpellHit(scene.battle(), hero, &enemy, 500, c.ignoreHit), c.hits);
    EXPECT_EQ(scene.TakeDraws(), c.draws);
  }
}

TEST_F(DispatchTest, EnemiesWithDodgeRollLastFirst) {
  auto& clumsy = scene.Monster({.props = {{CSPropIDType::Dodge, 1}}});
  auto& lucky = scene.Monster({.props = {{CSPropIDType::Dodge, 1}}});
  auto& ally = scene.Hero({.props = {{CSPropIDType::Dodge, 1000}}});
  const auto cast = Aim(scene.Spell(hero, {.canDodge = 1}), {&clumsy, &lucky, &ally, &enemy});
  auto& targets = *cast->attackTargetList;
  // Lucky stands after clumsy but rolls first and gets this 0, which is below its dodge of 1. The
  // Jump row draws nothing, and neither the ally nor the enemy without dodge rolls, so the two
  // draws are lucky's and clumsy's.
  scene.RigNextDraw(1000, 0);

  FlitSpellTargetDodge(scene.battle(), *cast, targets, Effect(EffectType::Jump));
  FlitSpellTargetDodge(scene.battle(), *cast, targets, Effect(EffectType::Damage));

  EXPECT_EQ(scene.TakeDraws(), 2);
  EXPECT_THAT(IdsOf(targets), ElementsAre(clumsy.objId, ally.objId, enemy.objId));
  ASSERT_EQ(Count(scene.Hurts()), 1);
  EXPECT_EQ(scene.Hurts()[0].specialState, 1);
  EXPECT_EQ(scene.Hurts()[0].newHp, 1000);

  // Clumsy is still in the list and would roll again, but this state on the caster stops the dodge
  // roll.
  HeroStateSvc::AddState(hero, HeroStateID::AttackHit);
  FlitSpellTargetDodge(scene.battle(), *cast, targets, Effect(EffectType::Damage));
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(DispatchTest, TheDodgeIsDrawnBeforeTheHitRoll) {
  scene.params.spellHitParam = 1000;
  auto& nimble = scene.Monster({.props = {{CSPropIDType::Dodge, 1}}});
  auto likely = Effect(EffectType::Damage);
  likely.effectRate = 500;
  auto& spell = scene.Spell(hero, {.canDodge = 1}, {likely});
  // The 0 goes to the dodge, which removes the target before the rate of 500 is rolled. In the
  // other order the 0 would pass the hit roll and the dodge would need a second draw.
  scene.RigNextDraw(1000, 0);

  Hit(spell, {&nimble});

  ASSERT_EQ(Count(scene.Hurts()), 1);
  EXPECT_EQ(scene.Hurts()[0].specialState, 1);
  EXPECT_EQ(scene.TakeDraws(), 1);
}

TEST_F(DispatchTest, TheStateOfARowIsFoundByItsNumberAndReplacedWhenOfAnotherType) {
  auto& spell = scene.Spell(hero);
  const auto first = CreateEffectArgsIfNull(scene.battle(), spell, 2, 5);
  EXPECT_EQ(CreateEffectArgsIfNull(scene.battle(), spell, 2, 5), first);

  const auto second = CreateEffectArgsIfNull(scene.battle(), spell, 2, 6);
  const auto third = CreateEffectArgsIfNull(scene.battle(), spell, 2, 6);

  // The older entry stays ahead, so each later lookup finds it first.
  EXPECT_THAT(spell.EffectArgs, ElementsAre(first, second, third));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("idx 2 old 5 new 6 not match"), HasSubstr("old 5 new 6")));
}

TEST_F(DispatchTest, RowConditionsNarrowTheAttackTargets) {
  auto& weak = scene.Monster({.hp = 10});
  auto& dead = scene.Monster();
  dead.SetDead(HeroDieReason::Kill);
  auto& spell = scene.Spell(hero, {.hitDeadCanCreate = 1});
  const auto cast = Aim(spell, {&hero, &dead, &weak, nullptr, &hero});
  const auto select = [&](const NewSpellEffectDesc& row) {
    return IdsOf(
        SelectEffectTargetByAttackTarget(scene.battle(), hero, row, cast->attackTargetList.get(), *cast, spell));
  };

  // Parameter 2 gives two entries in the reverse of the list's order, the null one first; -1 gives
  // none.
  EXPECT_THAT(select({.targetCond = 34, .targetCondParam1 = 2}), ElementsAre(0, weak.objId));
  EXPECT_THAT(select({.targetCond = 34, .targetCondParam1 = -1}), IsEmpty());
  EXPECT_THAT(select({.targetCond = 8}), ElementsAre(weak.objId, 0, hero.objId));
  EXPECT_EQ(Count(select({.targetCond = 8, .targetCondMulti = 77})), 4);
  EXPECT_EQ(Count(select(Effect(EffectType::CreateBullet))), 5);
}

TEST_F(DispatchTest, ThePreviewIsSilentAndAppliesNothing) {
  auto& spell = scene.Spell(hero, {.testEffectAreaType = 1}, {Mark(1)});
  // Sets a known level, so the last check can tell whether the preview leaves it as it was.
  BattleSwitches::_logLevel = 0;
  const auto linesBefore = scene.log.Lines().size();

  const auto targets = SelectEffectTargetForView(scene.battle(), hero, *scene.CastParam(hero, spell, &enemy));

  EXPECT_THAT(IdsOf(targets), ElementsAre(enemy.objId));
  EXPECT_THAT(SignsOf(enemy), IsEmpty());
  EXPECT_EQ(scene.log.Lines().size(), linesBefore);
  EXPECT_EQ(BattleSwitches::_logLevel, 0);
}

}  // namespace
}  // namespace Brask
