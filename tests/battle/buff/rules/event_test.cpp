/*
 * Puts buffs on heroes, raises battle events at them, and checks which effect rows run, what
 * refuses an activation, how runaway chains stop and which heroes are told of an event. A test
 * raises one event directly with Raise, or calls SpellBuffEvent, which raises a whole group for an
 * attack, heal, hit or death. Results are read from execCount on a buff, or from Heard, which
 * gives hero, event and number in the order raised and starts empty again once read.
 */
#include "battle/buff/rules/buff_activation.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/spell/book/spell_costs.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class BuffEventTest : public BuffTest {
 protected:
  // Heroes made by scene.Hero() are friends of this one, and scene.Monster() makes enemies. The
  // tests of friend and enemy events depend on these sides.
  BattleHero& knight = scene.Hero();
};

// With per-slot events, row i runs when slot i names the raised event and its parameter fits. With
// a single event for the whole buff, the first eight rows run and rows 8 and 9 of the ten do not.
TEST_F(BuffEventTest, SlotsSelectTheirRowsAndTheTotalEventTheFirstEight) {
  const auto rowsRun = [](const BattleBuff& buff) {
    std::vector<int32_t> rows;
    // EffectArgs keeps the rows in the order they ran, so the index lists check order as well as
    // choice.
    for (const auto& args : buff.EffectArgs) rows.push_back(args->index);
    return rows;
  };
  const int32_t dodge = ToInt(Event::Dodge);
  const EffectRows rows(10, IdleRow());
  // The event carries 5. Slots 0 and 9 ask for no parameter and run, slot 1 asks for 6 and is
  // passed over, slot 2 asks for 5 and runs, and slot 3 waits for Block. That leaves rows 0, 2 and
  // 9.
  const auto bySlot = scene.Buff(
      knight,
      {.active_event = {dodge, dodge, dodge, ToInt(Event::Block), 0, 0, 0, 0, 0, dodge}, .active_param1 = {0, 6, 5}},
      rows);
  const auto total = scene.Buff(knight, On(Event::Dodge), rows);
  // This buff listens to the same event but is switched off by notActive. It shows only in the
  // result of Raise, which counts two activated buffs instead of three.
  scene.Buff(knight, On(Event::Dodge, 0, 0, {.notActive = 1}), rows);

  EXPECT_EQ(Raise(knight, Event::Dodge, 5), 2);

  EXPECT_THAT(rowsRun(*bySlot), ElementsAre(0, 2, 9));
  EXPECT_THAT(rowsRun(*total), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

// Each buff has one reason to refuse, and all four are offered the same five events within one
// moment of battle time.
TEST_F(BuffEventTest, LimitsCooldownsAndCostsRefuseActivations) {
  const auto limited = scene.Buff(knight, On(Event::Dodge, 0, 0, {.execLimitNum = 2}), {IdleRow()});
  const auto cooling = scene.Buff(knight, On(Event::Dodge, 0, 0, {.activeEventCd = 200}), {IdleRow()});
  // The cost is 300 per mille of maximum hit points. From 1000 the knight pays down to 700, 400
  // and 100, and the fourth activation is refused because 100 cannot cover another 300.
  const auto costly = scene.Buff(
      knight, On(Event::Dodge, 0, 0, {.cost1Type = ToInt(SpellConsumeType::HpRate), .cost1Param1 = 300}), {IdleRow()});
  // Raise names no acting side here, so this buff finds no target. Such an attempt neither counts
  // as a run nor starts the cooldown, which is why activeEventCd stays 0 below.
  const auto aimless = scene.Buff(
      knight, On(Event::Dodge, 0, 0, {.targetType = ToInt(BuffCastTargetType::EventActiveSide), .activeEventCd = 200}),
      {IdleRow()});

  for (int i = 0; i < 5; ++i) Raise(knight, Event::Dodge);

  EXPECT_EQ(limited->execCount, 2);
  EXPECT_EQ(cooling->execCount, 1);
  EXPECT_EQ(costly->execCount, 3);
  EXPECT_EQ(HpOf(knight), 100);
  EXPECT_EQ(aimless->execCount, 0);
  EXPECT_EQ(aimless->activeEventCd, 0);

  // Six frames are 200 ms, exactly the cooldown, so the cooling buff may run a second time. The
  // limited buff had used its two runs and is marked for removal by then.
  scene.Frames(6);
  Raise(knight, Event::Dodge);
  EXPECT_TRUE(limited->needRemove);
  EXPECT_EQ(cooling->execCount, 2);
}

// An interval buff without a first delay runs once as it is created. Adding the same buff again
// does not repeat that run, so the count is still 1 after the second AddBuff.
TEST_F(BuffEventTest, OnlyAnIntervalWithoutDelayRunsAtCreationAndOnlyOnce) {
  const auto prompt = scene.Buff(knight, On(Event::Interval, 0, 0, {.interval = 300}), {IdleRow()});
  const auto late =
      scene.Buff(knight, On(Event::Interval, 0, 0, {.interval = 300, .firstActiveDelayTime = 100}), {IdleRow()});
  scene.AddBuff(knight, prompt->DescId);
  EXPECT_EQ(std::pair(prompt->execCount, late->execCount), std::pair(1, 0));

  // The prompt buff runs again at 300 ms, making two runs. The late one runs at 100 ms and then at
  // 400 ms, which also makes two.
  scene.Frames(12);  // 400 ms.
  EXPECT_EQ(std::pair(prompt->execCount, late->execCount), std::pair(2, 2));
}

// Buff 2 listens to the very event during which it is added. The first Raise activates only the
// buff that adds it; the second finds both in place and returns 2.
TEST_F(BuffEventTest, ABuffAddedDuringAFanOutIsNotOfferedThatEvent) {
  AddBuffRow(On(Event::Dodge, 0, 0, {.id = 2}), {IdleRow()});
  scene.Buff(knight, On(Event::Dodge), {AddRowFor(2)});

  EXPECT_EQ(Raise(knight, Event::Dodge), 1);
  EXPECT_EQ(Raise(knight, Event::Dodge), 2);
}

// A row that changes a property must run from a buff and aim at that buff's owner. Both wrong uses
// are logged and leave the maximum hit points of all three creatures at 1000.
TEST_F(BuffEventTest, ABuffEffectActsOnlyOnTheOwnerOfTheBuffThatRunsIt) {
  auto& priest = scene.Hero();
  auto& wolf = scene.Monster();
  const auto extraHpMax = Effect(EffectType::AddProp, {ToInt(CSPropIDType::ExtraHpMax), 100});

  // The buff sits on the knight but aims at its caster, the priest. The activation still counts as
  // a run although its effect is refused.
  const auto aimedAtCaster = scene.Buff(knight, {.id = 7, .targetType = ToInt(BuffCastTargetType::BuffCaster)},
                                        {extraHpMax}, {.caster = &priest});
  // Here the same row is run by a spell with no buff behind it, which gives the second error.
  const auto cast = scene.Apply(priest, wolf, {extraHpMax});

  EXPECT_EQ(aimedAtCaster->execCount, 1);
  for (const auto hero : {&knight, &priest, &wolf}) EXPECT_EQ(BattleHeroExt::GetHpMax(*hero), 1000);
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(HasSubstr("buff 7 target " + std::to_string(priest.objId) + " not buff owner " +
                                    std::to_string(knight.objId)),
                          HasSubstr("spellObj " + std::to_string(cast->SpellId()) + " Spell not buff")));
}

// Buff 1 answers the addition of buff 2 by adding itself, and buff 2 does the same for buff 1, so
// each run raises the event that starts the other. The guard stops them after twenty runs, ten
// each.
TEST_F(BuffEventTest, EventsThatRaiseEachOtherStopAtTwenty) {
  AddBuffRow(On(Event::AddBuff, 2, 0, {.id = 1}), {AddRowFor(1)});
  AddBuffRow(On(Event::AddBuff, 1, 0, {.id = 2}), {AddRowFor(2)});
  // Nothing starts yet, because buff 1 waits for buff 2 and hears only its own addition.
  const auto first = scene.AddBuff(knight, 1);

  const auto second = scene.AddBuff(knight, 2);

  EXPECT_EQ(std::pair(first->execCount, second->execCount), std::pair(10, 10));
  // The counter must be back at 0 once the nested events have returned, or later events would
  // start part of the way to the limit.
  EXPECT_EQ(scene.battle()._stackOverFlowCallCounter, 0);
}

TEST_F(BuffEventTest, WithoutTheGuardDeepEventsAreLoggedAndGoOn) {
  scene.runner()._needStackOverflowProtect = false;
  const auto listener = Listen(knight, Event::Dodge);
  // Starts the counter at the limit, so that a single Raise takes it to 21. With protection off
  // this is logged, and the listener still runs.
  scene.battle()._stackOverFlowCallCounter = 20;

  EXPECT_EQ(Raise(knight, Event::Dodge), 1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("StackOverFlowProtect 21;")));
}

// The buff runs on being added, not through an event, so the activation depth is what stops it.
// Two adding rows make the chain branch: if only the deepest call were refused, the second row of
// each level would start down again. A count equal to the maximum depth shows that the whole chain
// is given up, with one error.
TEST_F(BuffEventTest, ABuffThatAddsItselfTwiceStopsAtTheHardLimit) {
  const auto runaway = scene.Buff(knight, {.id = 1}, {AddRowFor(1), AddRowFor(1)});

  EXPECT_EQ(runaway->execCount, SpellBuffSvc::MaxActivationDepth);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("chain stopped")));
  // The stop lasts only until the chain has unwound; a new buff runs as usual.
  EXPECT_EQ(scene.Buff(knight, {}, {IdleRow()})->execCount, 1);
}

TEST_F(BuffEventTest, AnAdditionIsAnnouncedToCasterAndOwner) {
  auto& priest = scene.Hero();
  Watch(priest, "priest", {Event::CasterAddBuff});
  Watch(knight, "knight", {Event::AddBuff, Event::BuffNumChg, Event::TargetAddBuff, Event::FriendHeroAddBuff});

  scene.Buff(knight, {.id = 7}, {}, {.caster = &priest});

  // The caster is told before the owner. CasterAddBuff and AddBuff carry the buff's id, 7.
  EXPECT_THAT(Heard(), ElementsAre("priest CasterAddBuff 7", "knight AddBuff 7", "knight TargetAddBuff 0",
                                   "knight FriendHeroAddBuff 0", "knight BuffNumChg 1"));
}

// The layers of friends are summed without the caster's own. The archer's 3 and the knight's new 2
// make 5, enough for the first listener but not the second; the priest's 9 would have made 14.
TEST_F(BuffEventTest, FriendLayersLeaveOutTheCaster) {
  auto& priest = scene.Hero();
  auto& archer = scene.Hero();
  AddBuffRow({.id = 700, .layerMax = 9});
  scene.AddBuff(priest, 700, {.layers = 9});
  scene.AddBuff(archer, 700, {.layers = 3});
  // The listeners come after the first two additions, so only the knight's own addition can reach
  // them.
  const auto five = Listen(knight, Event::FriendHeroAddBuff, 700, 5);
  const auto six = Listen(knight, Event::FriendHeroAddBuff, 700, 6);

  scene.AddBuff(knight, 700, {.caster = &priest, .layers = 2});

  EXPECT_EQ(std::pair(five->execCount, six->execCount), std::pair(1, 0));
  // A match is itself written to the error log, so this entry confirms the trigger of 5.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("CheckTargeOrFriendAddBuff trigger 700 5 700 5")));
}

// The same call raises attack events between enemies and a blessing between friends. The knight
// also watches EnemyAttackFriend but does not hear it for an attack on himself.
TEST_F(BuffEventTest, AnAttackReachesTheTargetsFriendsButABlessingDoesNot) {
  auto& archer = scene.Hero();
  auto& wolf = scene.Monster();
  auto& bite = scene.Spell(wolf, {.categoryParam = ToInt(SpellCategoryParam::Normal)});
  Watch(wolf, "wolf", {Event::NormalSpellAttack, Event::SelfAttackEnemy});
  Watch(archer, "archer", {Event::EnemyAttackFriend});
  Watch(knight, "knight",
        {Event::BeNormalSpellAttack, Event::EnemyAttackSelf, Event::EnemyAttackFriend, Event::FriendBlessSelf});

  SpellBuffEvent::OnSpellAttack(scene.battle(), wolf, knight, *scene.CastParam(wolf, bite, &knight));
  SpellBuffEvent::OnSpellAttack(scene.battle(), archer, knight, *scene.CastParam(archer, &knight));

  EXPECT_THAT(Heard(),
              ElementsAre("wolf NormalSpellAttack 0", "knight BeNormalSpellAttack 0", "wolf SelfAttackEnemy 0",
                          "knight EnemyAttackSelf 0", "archer EnemyAttackFriend 0", "knight FriendBlessSelf 0"));
}

TEST_F(BuffEventTest, CastsAndHealsAreToldToTheirCasterAndFriends) {
  auto& priest = scene.Hero();
  auto& wolf = scene.Monster();
  auto& prayer = scene.Spell(priest);
  Watch(priest, "priest", {Event::CastSpell, Event::CastSpellToFriend, Event::SelfHealFriend, Event::HealCri});
  Watch(knight, "knight", {Event::OnHealed});
  Watch(wolf, "wolf", {Event::OnHealed});
  const auto heal = [&](BattleHero& target, const HurtDataOne& hurt) {
    SpellBuffEvent::OnSelfHealTarget(scene.battle(), priest, target, *scene.CastParam(priest, prayer, &target), 1,
                                     hurt);
  };

  // A cast without a target counts as aimed at its caster, a friend of itself.
  SpellBuffEvent::OnCastSpell(scene.battle(), priest, *scene.CastParam(priest, prayer));
  // Aimed at an enemy, the cast raises CastSpell without CastSpellToFriend.
  SpellBuffEvent::OnCastSpell(scene.battle(), priest, *scene.CastParam(priest, prayer, &wolf));
  heal(knight, {.isCrit = 1, .damage = 50});
  // A heal on an enemy and a heal of 0 raise nothing that is watched here, so the three heal
  // events all come from the critical 50.
  heal(wolf, {.damage = 50});
  heal(knight, {.damage = 0});

  EXPECT_THAT(Heard(), ElementsAre("priest CastSpell 0", "priest CastSpellToFriend 0", "priest CastSpell 0",
                                   "priest SelfHealFriend 0", "knight OnHealed 0", "priest HealCri 0"));
}

// The counts of hits and targets live with the cast, so all hits here share one cast and its
// transParam.
TEST_F(BuffEventTest, AHitRaisesItsEventsInOrderAndCountsTargetsByCast) {
  auto& wolf = scene.Monster();
  auto& bear = scene.Monster();
  auto& slash = scene.Spell(knight, {.id = 500, .categoryParam = ToInt(SpellCategoryParam::Normal)});
  const auto cast = scene.CastParam(knight, slash, &wolf);
  cast->transParam = MakeShared<SpellTransParam>();
  cast->transParam->srcSpell = &slash;
  const auto secondHit = Listen(knight, Event::HurtSameTargetManyTimes, 2);
  const auto twoTargets = Listen(knight, Event::HurtManyTarget, 2);
  Watch(knight, "knight",
        {Event::SelfHurtEnemy, Event::CritHurt, Event::BeBlock, Event::NormalSpellCrit, Event::NormalSpellNoCrit});
  Watch(wolf, "wolf", {Event::EnemyHurtSelf, Event::BeCritHurt, Event::Block});
  const auto hit = [&](BattleHero& target, const HurtDataOne& hurt) {
    SpellBuffEvent::OnHeroHurtEnemy(scene.battle(), knight, target, *cast, 1, hurt);
  };

  // One hit that is both critical and blocked. Attacker and target are told in pairs, and the
  // critical pair carries the id of the source spell, 500.
  hit(wolf, {.isCrit = 1, .damage = -100, .isBlock = 1});
  EXPECT_THAT(Heard(),
              ElementsAre("knight SelfHurtEnemy 0", "wolf EnemyHurtSelf 0", "knight CritHurt 500",
                          "wolf BeCritHurt 500", "knight BeBlock 0", "wolf Block 0", "knight NormalSpellCrit 0"));

  // Damage passed on by a soul link raises none of these events. Neither it nor the damage over
  // time below counts as another hit of the cast.
  hit(wolf, {.damage = -100, .hurtIsSoulLink = true});
  EXPECT_THAT(Heard(), IsEmpty());
  hit(wolf, {.damage = -100, .isDot = 1});
  EXPECT_EQ(secondHit->execCount, 0);

  // The wolf's second counted hit and the bear's second each fire secondHit; the bear's third does
  // not, as the count must equal 2. The bear's first hit makes it the second target, which fires
  // twoTargets once.
  for (const auto target : {&wolf, &bear, &bear, &bear}) hit(*target, {.damage = -100});
  EXPECT_EQ(secondHit->execCount, 2);
  EXPECT_EQ(twoTargets->execCount, 1);
}

TEST_F(BuffEventTest, ADeathIsToldToKillerSurvivorsAndTheDead) {
  auto& pet = scene.Summon(knight);
  auto& wolf = scene.Monster({.descId = 600});
  auto& bear = scene.Monster();
  // Both are on the wolf's list of attackers, but the pet is the killer and so gets Kill, while
  // only the knight gets SecondaryAttack.
  wolf.beHurtHeros.Add(knight.objId);
  wolf.beHurtHeros.Add(pet.objId);
  Watch(pet, "pet", {Event::Kill, Event::SecondaryAttack});
  Watch(knight, "knight",
        {Event::SelfSummonKill, Event::SecondaryAttack, Event::EnemyHeroEliteBossDie, Event::FriendDie,
         Event::OnlySelfAlive, Event::AliveHeroChange});
  Watch(bear, "bear", {Event::FriendKill, Event::FriendDie, Event::HeroDie, Event::OnlySelfAlive});
  Watch(wolf, "wolf", {Event::SelfDie, Event::SelfDieBySpell, Event::HeroDie});
  // The wolf is already dead when the events go out and still hears its own SelfDie. It does not
  // hear HeroDie, which goes to the others.
  wolf.SetDead(HeroDieReason::Kill);

  SpellBuffEvent::OnHeroDie(scene.battle(), wolf, pet, scene.CastParam(pet).get(), 1);

  EXPECT_THAT(Heard(),
              testing::ElementsAreArray({"pet Kill 1", "knight SelfSummonKill 1", "bear FriendKill 1",
                                         "knight SecondaryAttack 600", "knight EnemyHeroEliteBossDie 600",
                                         "bear FriendDie 600", "bear HeroDie 600", "bear OnlySelfAlive 0",
                                         "wolf SelfDie 1", "wolf SelfDieBySpell 0", "knight AliveHeroChange 0"}));
}

// A magic field as killer or as victim suppresses Kill and FriendKill, while FriendDie and HeroDie
// are still raised with the id of the dead.
TEST_F(BuffEventTest, NoKillIsCountedForAFieldThatKillsOrDies) {
  auto& field = scene.MagicField(knight);
  auto& wolf = scene.Monster();
  auto& bear = scene.Monster();
  Watch(knight, "knight", {Event::FriendKill, Event::FriendDie, Event::HeroDie});
  Watch(bear, "bear", {Event::Kill, Event::FriendKill, Event::FriendDie});
  const auto die = [&](BattleHero& dead, BattleHero& killer) {
    dead.SetDead(HeroDieReason::Kill);
    SpellBuffEvent::OnHeroDie(scene.battle(), dead, killer, scene.CastParam(killer).get(), 1);
  };

  die(wolf, field);
  die(field, bear);

  const std::string wolfId = std::to_string(wolf.DescId), fieldId = std::to_string(field.DescId);
  EXPECT_THAT(Heard(), ElementsAre("knight HeroDie " + wolfId, "bear FriendDie " + wolfId,
                                   "knight FriendDie " + fieldId, "knight HeroDie " + fieldId));
}

}  // namespace
}  // namespace Brask
