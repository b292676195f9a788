// A hit from its arrival to the loss of hit points.
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/ai/state/movement.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/io/console/gm_switches.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class HurtTest : public CreatureTest {
 protected:
  // Builds a soul chain by hand: a buff on each member, a raised count on each and one entry in
  // the battle that names them all. The three parts belong together. Type 0 is used for a split of
  // the hit itself, type 1 for a split of what the shields leave.
  void Chain(const HeroList& members, int32_t dmgType) {
    const int32_t buffId = AddBuffRow({}).id;
    for (const auto member : members) {
      scene.AddBuff(*member, buffId);
      ++member->soulChainCount;
    }
    Append(scene.battle().soulChains, {.buffId = buffId, .buffLevel = 1, .heroList = members, .dmgType = dmgType});
  }
};

TEST_F(HurtTest, AHitIsRecordedAndCountedOnlyBetweenEnemies) {
  auto& hero = scene.Hero({.x = 5000, .z = 20000});
  auto& boss =
      scene.Monster({.props = {{CSPropIDType::HurtAddGrepHpRate, 500}}, .x = 5000, .z = 18000, .isBoss = true});
  auto& minion = scene.Monster({.x = 5000, .z = 16000});
  // Taken before the hit because the expected number is relative: the hit's record is two further
  // on.
  const int32_t seq = boss.hurtSeq;

  const auto hit = scene.Hurt(boss, 300, {.caster = &hero});
  // Damage and change are negative in the record, while the statistic is positive. Half of the 300
  // comes back as grepHp through the boss's rate of 500.
  EXPECT_EQ(std::tuple(hit.damage, hit.chgHp, hit.statDmg, hit.newHp, hit.grepHp),
            std::tuple(-300, -300, 300, 700, 150));
  EXPECT_EQ(hit.hurtSeq, seq + 2);
  // The boss stands between the two attackers on the z axis, so the hero strikes it from behind
  // and the minion from the front.
  EXPECT_TRUE(hit.isBackHit);

  // A hit from its own side takes the 100 hit points but is left out of every count below, so the
  // battle's statistics still show 700 for a boss that has 600.
  EXPECT_FALSE(scene.Hurt(boss, 100, {.caster = &minion}).isBackHit);
  EXPECT_EQ(HpOf(boss), 600);
  EXPECT_EQ(std::tuple(hero.totalHurt, minion.totalHurt, boss.totalDamage, boss.attackedCount),
            std::tuple(300, 0, 300, 1));
  const BattleStatistics& stats = *scene.battle().battleStats;
  EXPECT_EQ(std::tuple(stats.TotalDamageBossHp, stats.CurBossHp, stats.TotalBossHitCount), std::tuple(300, 700, 1));
}

TEST_F(HurtTest, NegativeDamageIsAnErrorAndHealsNothing) {
  auto& hero = scene.Hero();
  scene.Hurt(hero, 100);

  // The amount is set to 0 instead of being applied, so the hero stays at 900 and the error is the
  // trace that is left.
  const auto hit = scene.Hurt(hero, -50);
  EXPECT_EQ(std::tuple(hit.damage, hit.newHp), std::tuple(0, 900));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("invalid dmg -50")));

  // The rules are called directly, as a record without a target object is not something the
  // scene's own hit makes. Errors were taken above, so exactly one new message is expected.
  BattleHeroSvc::OnHurt(scene.battle(), hero, hero, *scene.CastParam(hero), 1, Ptr<HurtDataOne>());
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("hurt is null")));
  EXPECT_EQ(HpOf(hero), 900);
}

TEST_F(HurtTest, OldestShieldAbsorbsFirstAndTheOneThatHoldsIsReported) {
  auto& knight = scene.Hero();
  const auto first = Pool(knight, 30);
  // Four layers of 25 points each; the layer count follows the points that remain.
  const auto second = Pool(knight, 100, 4);

  const auto hit = scene.Hurt(knight, 50);
  EXPECT_THAT(ShieldsOf(knight), ElementsAre(80));
  // The first pool takes 30 and is used up, the second takes 20. The record shows the change and
  // rest of the second alone, not the 50 absorbed together.
  EXPECT_EQ(std::tuple(hit.chgHp, hit.chgShield, hit.newShield), std::tuple(0, -20, 80));
  EXPECT_TRUE(first->needRemove);
  // 80 points are 3.2 layers of 25, and a layer that is partly used still counts, which makes 4.
  // At 50 points exactly 2 are left.
  EXPECT_EQ(second->Layer, 4);

  scene.Hurt(knight, 30);
  EXPECT_EQ(second->Layer, 2);
  // OnlyHp passes the shields by, so 70 come off the hit points and the pool keeps its 50.
  // OnlyShield then takes those 50 and lets the rest go, which leaves 930.
  EXPECT_EQ(scene.Hurt(knight, 70, {.lostHpType = SpellLostHpType::OnlyHp}).newShield, 50);
  EXPECT_EQ(scene.Hurt(knight, 500, {.lostHpType = SpellLostHpType::OnlyShield}).chgShield, -50);
  EXPECT_EQ(HpOf(knight), 930);
}

TEST_F(HurtTest, AHitOfNothingOrOnTheDeadStillRunsTheRulesThatFollowIt) {
  auto& hero = scene.Hero();
  auto& other = scene.Hero();
  auto& monster = scene.Monster();
  const auto lost = Listen(monster, BuffEffectEvent::LostHp);

  const auto nothing = scene.Hurt(monster, 0, {.caster = &hero});
  // A hit of 0 still fills in its target and current hit points and notes the attacker, but it
  // raises no LostHp.
  EXPECT_EQ(std::tuple(nothing.damage, nothing.newHp, nothing.targetId), std::tuple(0, 1000, monster.objId));
  EXPECT_EQ(lost->execCount, 0);
  EXPECT_TRUE(monster.beHurtHeros.Contains(hero.objId));

  scene.Kill(monster);
  // The monster is already dead, yet the new attacker must be noted all the same.
  scene.Hurt(monster, 10, {.caster = &other});
  EXPECT_TRUE(monster.beHurtHeros.Contains(other.objId));
}

TEST_F(HurtTest, TheConsoleFixesTheAmountOfSideAsHitsAndOfHitsOnSideA) {
  auto& hero = scene.Hero();
  // Large enough to survive the huge hit, so that the record shows its full amount instead of
  // being cut at the hit points left.
  auto& monster = scene.Monster({.hp = 20'000'000});
  struct Case {
    int32_t smash;
    int32_t safeMode;
    int64_t byHero;
    int64_t onHero;
  };
  // The smash switch replaces what side A deals and leaves hits on it at 500. Safe mode does the
  // reverse: it brings hits on side A down to 1 and leaves its own hits alone.
  for (const Case c :
       {Case{GmSmashType::Huge, 0, 9'999'999, 500}, Case{GmSmashType::One, 0, 1, 500}, Case{0, 1, 500, 1}}) {
    ILGmCmdSvc::gmcfg.smash = c.smash;
    ILGmCmdSvc::gmcfg.safeMode = c.safeMode;
    // Two passes take 500 from the hero, which would kill it without this refill.
    BattleHeroExt::SetHp(hero, 1000);
    EXPECT_EQ(scene.Hurt(monster, 500, {.caster = &hero}).chgHp, -c.byHero) << c.smash << c.safeMode;
    EXPECT_EQ(scene.Hurt(hero, 500, {.caster = &monster}).chgHp, -c.onHero) << c.smash << c.safeMode;
  }
  // The switches are shared by the whole program, so leaving them set would change the hits of
  // tests that run later.
  ILGmCmdSvc::Reset();
}

TEST_F(HurtTest, ATrueStrikeThatABuffAnswersMeetsTheShieldsAgain) {
  for (const bool answered : {false, true}) {
    auto& hero = scene.Hero();
    Pool(hero, 30);
    if (answered) {
      constexpr int32_t kHearsHurts = 2;  // The listener that a buff of this type is.
      // The effect adds no buff, so the different result comes from the strike being answered and
      // not from anything the buff does.
      scene.Buff(hero,
                 {.buffType = ToInt(BuffType::ListenHurt),
                  .totalActiveEvent = ToInt(BuffEffectEvent::TrueStrike),
                  .totalActiveParam1 = kHearsHurts},
                 {Effect(EffectType::AddBuff, {0, 0, 0, 0, -1})});
    }

    // Unanswered, the strike passes the shield and takes 100 hit points. Answered, the shield
    // takes 30 first and 70 are left. The statistic counts 100 either way.
    const auto hit = scene.Hurt(hero, 100, {.lostHpType = SpellLostHpType::OnlyHp});
    EXPECT_EQ(std::tuple(hit.chgHp, hit.chgShield, hit.statDmg, hit.newShield),
              answered ? std::tuple(-70, -30, 100, 0) : std::tuple(-100, 0, 100, 30));
  }
}

TEST_F(HurtTest, AnImmuneHitIsAnnouncedToBothButStealsAndCountsNothing) {
  auto& hero = scene.Hero();
  auto& monster = scene.Monster();
  scene.Hurt(hero, 500);
  BattleSpell& spell = scene.Spell(hero);
  spell.CanLifeSteal = true;
  spell.LifeStealRate = 1000;
  const auto after = Listen(hero, BuffEffectEvent::HurtAfter);
  // The shield is there to show that an immune hit does not reach it: its 40 points are reported
  // without a change.
  Pool(monster, 40);
  HeroStateSvc::AddState(monster, HeroStateID::OnlyImmuneDamage);

  const auto hit = scene.Hurt(monster, 300, {.cast = scene.CastParam(hero, spell)});
  EXPECT_EQ(std::tuple(hit.newShield, hit.chgShield, HpOf(hero), hero.totalHurt), std::tuple(40, 0, 500, 0));
  EXPECT_EQ(after->execCount, 1);
  // The hero's entry is the preparing hit. A steal would have added another one for the hero ahead
  // of the monster's.
  EXPECT_THAT(HurtTargets(), ElementsAre(hero.objId, monster.objId));
}

TEST_F(HurtTest, AnImmuneStateVoidsTheHitButItIsStillSavedAndAnnounced) {
  auto& hero = scene.Hero();
  const auto after = Listen(hero, BuffEffectEvent::HurtAfter);
  // Half of each hit is saved, up to 120 in total, whether the hit lands or not.
  hero.absorbDmgInfo = MakeShared<AbsorbDmgInfo>(
      AbsorbDmgInfo{.absorbDmgToSaveBuff = Marker(hero), .absorbDmgToSaveRate = 500, .absorbDmgMax = 120});
  HeroStateSvc::AddState(hero, HeroStateID::OnlyImmuneDamage);

  const auto hit = scene.Hurt(hero, 200);
  // An immune hit keeps its amount as a positive number and changes nothing, while a landed one is
  // recorded as negative.
  EXPECT_EQ(std::tuple(hit.damage, hit.chgHp, hit.newHp, hit.specialState), std::tuple(200, 0, 1000, 2));
  EXPECT_EQ(std::tuple(hero.totalImmuneDamage, hero.absorbDmgInfo->absorbDmgValue), std::tuple(200, 100));
  EXPECT_EQ(after->execCount, 1);

  HeroStateSvc::SubState(hero, HeroStateID::OnlyImmuneDamage);
  // This hit lands and would save another 100, which the cap cuts to 20.
  EXPECT_EQ(scene.Hurt(hero, 200).chgHp, -200);
  EXPECT_EQ(hero.absorbDmgInfo->absorbDmgValue, 120);
}

TEST_F(HurtTest, ACountedImmunityStopsOnlyTheHitsThatItCovers) {
  auto& hero = scene.Hero();
  const auto buff = Marker(hero);
  // The limit is 100 thousandths of the target's maximum of 1000, so hits of 100 and more are
  // covered, except those of the Real type. The count falls only for hits that are stopped.
  Append(hero.spellExt.dmgImmuneExList, {.count = 2,
                                         .buffObjId = buff->objId,
                                         .limitType = DmgImmuneLimitType::DmgGETargetMaxHpRate,
                                         .spelldamageType = DmgImmuneSpellDamageType::AllDmgExceptReal,
                                         .param = 100});

  // 99 is below the limit and the next hit is of the excepted type, so both land and both uses are
  // still there.
  EXPECT_EQ(scene.Hurt(hero, 99).chgHp, -99);
  EXPECT_EQ(scene.Hurt(hero, 100, {.damageType = SpellDamageType::Real}).chgHp, -100);
  EXPECT_EQ(scene.Hurt(hero, 100).chgHp, 0);
  EXPECT_FALSE(buff->needRemove);
  EXPECT_EQ(scene.Hurt(hero, 100).chgHp, 0);
  // The second stopped hit uses up the count, and with it the buff the entry belongs to.
  EXPECT_TRUE(buff->needRemove);
}

TEST_F(HurtTest, AConditionalImmunityIsPaidWithEnergy) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::Energy, 500}}});
  // Being hurt would otherwise bring energy, and the amounts checked below would no longer be
  // those of the immunity alone.
  scene.params.hurtEnergyPerMaxHp = 0;
  Append(hero.conditionImmuneDmgNodes,
         {.conditionType = ConditionImmuneDmgType::UseEnergy, .param1 = 300, .param2 = 200});

  // 199 is just too small to be covered and lands without costing energy. The hit of 200 is voided
  // for 300 of the 500 energy.
  EXPECT_EQ(scene.Hurt(hero, 199).chgHp, -199);
  const auto hit = scene.Hurt(hero, 200);
  EXPECT_EQ(std::tuple(hit.damage, hit.chgHp, hit.specialState), std::tuple(0, 0, 2));
  EXPECT_EQ(PropOf(hero, CSPropIDType::Energy), 200);
  // With 200 energy left the price of 300 cannot be paid, so the same hit now lands.
  EXPECT_EQ(scene.Hurt(hero, 200).chgHp, -200);
}

TEST_F(HurtTest, ReductionComesBeforeCapsAndTheWalkStopsAtTheFirstCapNotBelow) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::ReduceDamageValue, 20}}});
  const auto cap = Append(hero.hurtMaxDmgList, {.maxDmg = 100});
  Append(hero.hurtMaxDmgList, {.maxDmg = 10});

  // Taking 20 from 5 would leave less than nothing, but a hit that lands keeps at least 1.
  EXPECT_EQ(scene.Hurt(hero, 5).chgHp, -1);
  // 120 less 20 is 100, which the first cap lets through. The second cap of 10 is not reached, or
  // the hero would lose only 10. Capping before reducing would give 80.
  EXPECT_EQ(scene.Hurt(hero, 120).chgHp, -100);
  EXPECT_EQ(scene.Hurt(hero, 320).chgHp, -100);
  // The cap keeps the 300 that the last hit had after reduction, not the 100 it was cut to.
  EXPECT_EQ(cap->totalDmg, 300);

  Append(hero.lostHpList, {.maxDmg = 40});
  Pool(hero, 30);
  const auto hit = scene.Hurt(hero, 320);
  // This limit works on hit points after the shields: 300 is capped to 100, the shield takes 30,
  // and the 70 left are cut to 40. The damage in the record stays at the capped 100.
  EXPECT_EQ(std::tuple(hit.damage, hit.chgShield, hit.chgHp), std::tuple(-100, -30, -40));
}

TEST_F(HurtTest, TheMaximumTakesWhatFitsAboveTheHitPoints) {
  auto& hero = scene.Hero();
  scene.Hurt(hero, 100);
  Append(hero.loseHpMaxDatas, {.transRate = 500});

  // At 900 of 1000 the maximum can lose 100. At a rate of 500 each point of it pays for two of
  // damage, so 200 are covered and the other 300 come off the hit points.
  const auto hit = scene.Hurt(hero, 500);
  EXPECT_EQ(std::tuple(hit.maxHp, hit.chgHp, hit.newHp), std::tuple(900, -300, 600));
}

TEST_F(HurtTest, AChainGivesEveryLivingMemberAShareAndThePartnersGoFirst) {
  auto& hero = scene.Hero();
  auto& partner = scene.Hero();
  auto& fallen = scene.Hero();
  Chain({&hero, &partner, &fallen}, 0);
  scene.Kill(fallen);

  // The share is the whole part of the division plus one: 10 over three members gives 3, and so 4.
  // The fallen member still counts in the division but takes nothing.
  EXPECT_EQ(scene.Hurt(hero, 10).chgHp, -4);
  EXPECT_EQ(HpOf(partner), 996);
  EXPECT_THAT(HurtTargets(), ElementsAre(partner.objId, hero.objId));
}

TEST_F(HurtTest, ALateChainSplitsWhatTheShieldsLeaveAndIsNotReducedAgain) {
  auto& hero = scene.Hero();
  auto& partner = scene.Hero({.props = {{CSPropIDType::ReduceDamageValue, 20}}});
  Chain({&hero, &partner}, 1);
  Pool(hero, 40);

  // The shield takes 40, and half of the remaining 60 plus one is 31. The partner loses the same
  // 31, although its own reduction would have left 11.
  const auto hit = scene.Hurt(hero, 100);
  EXPECT_EQ(std::tuple(hit.damage, hit.chgHp, HpOf(partner)), std::tuple(-31, -31, 969));
}

// The share is cut to whole points: half of 301 is 150, and one thousandth of 999 is nothing. What
// is cut off stays with the hero, so the two losses add up to the hit.
TEST_F(HurtTest, ACasterBearsOnlyWholePointsOfAHit) {
  for (const auto& [transRate, damage, borne] :
       {std::tuple(500, 301, 150), std::tuple(1, 999, 0), std::tuple(1, 1000, 1)}) {
    auto& hero = scene.Hero();
    auto& guardian = scene.Hero();
    Append(hero.dmgBearList, {.targetObjId = guardian.objId,
                              .buffObjId = Marker(hero)->objId,
                              .transRate = transRate,
                              .bearType = DmgBearType::CasterHelpOwner});

    EXPECT_EQ(scene.Hurt(hero, damage).chgHp, borne - damage) << transRate << " " << damage;
    EXPECT_EQ(HpOf(guardian), 1000 - borne) << transRate << " " << damage;
  }
}

TEST_F(HurtTest, BearersTakeTheirShareBeforeATransferIsMeasured) {
  auto& hero = scene.Hero();
  auto& wolf = scene.Summon(hero);
  auto& bear = scene.Summon(hero);
  // A shadow is not among the bearers, so the share is split between the wolf and the bear alone.
  scene.Summon(hero).specialType = HeroSpecialType::Shadow;
  auto& receiver = scene.Hero();
  const uint32_t buff = Marker(hero)->objId;
  Append(hero.dmgBearList,
         {.buffObjId = buff, .transRate = 500, .takeDamageRate = 100, .bearType = DmgBearType::OwnerSummonHelpOwner});
  const auto transfer =
      Append(hero.dmgTransferList, {.targetObjId = receiver.objId, .buffObjId = buff, .transRate = 500});

  // The summons bear half of 101, cut to 50, which is 25 each. The transfer is half of the
  // remaining 51, cut to 25. It goes to the receiver without relieving the hero, who still loses
  // 51.
  EXPECT_EQ(scene.Hurt(hero, 101).chgHp, -51);
  EXPECT_EQ(std::tuple(HpOf(wolf), HpOf(bear), HpOf(receiver)), std::tuple(975, 975, 975));
  EXPECT_THAT(HurtTargets(), ElementsAre(wolf.objId, bear.objId, receiver.objId, hero.objId));

  // The summons bear nothing of the next hit, so the transfer is measured on all 80 and the
  // receiver gets 40. With this rate set the hero is left with 20, a quarter of the hit.
  transfer->unDmgRate = 250;
  EXPECT_EQ(scene.Hurt(hero, 80).chgHp, -20);
  EXPECT_EQ(std::tuple(HpOf(wolf), HpOf(receiver)), std::tuple(975, 935));
}

TEST_F(HurtTest, ADefenderTakesALethalHitOncePerCooldown) {
  auto& vehicle = scene.Hero({.hp = 300});
  auto& guard = scene.Summon(vehicle);
  guard.aiData._vehicleData = MakeShared<VehicleData>(vehicle, true);
  guard.aiData._vehicleData->activeDefendCDConfig = 5000;
  vehicle.SetDefend(&guard);
  const auto deadly = Listen(vehicle, BuffEffectEvent::DeadlyHit);

  // The record names the guard as the target. It loses 300, as much as the vehicle had left, and
  // not the full 900. For the vehicle no deadly hit is raised.
  EXPECT_EQ(scene.Hurt(vehicle, 900).targetId, guard.objId);
  EXPECT_EQ(std::tuple(HpOf(vehicle), HpOf(guard), deadly->execCount), std::tuple(300, 700, 0));

  // No frame has passed, so the cooldown is still running and the guard does not step in again.
  // The vehicle dies and its event is raised.
  EXPECT_EQ(scene.Hurt(vehicle, 900).chgHp, -300);
  EXPECT_EQ(std::tuple(vehicle.dieReason, deadly->execCount), std::tuple(HeroDieReason::Kill, 1));
}

TEST_F(HurtTest, RevivingNearDeathAndTheFloorSurviveALethalHit) {
  for (const auto state : {HeroStateID::RevivingState, HeroStateID::MoribundState}) {
    auto& hero = scene.Hero();
    const auto deadly = Listen(hero, BuffEffectEvent::DeadlyHit);
    HeroStateSvc::AddState(hero, state);

    const auto hit = scene.Hurt(hero, 5000);
    // Both states leave one hit point and mark the record in the same way. They differ in the
    // event: it is raised for the reviving creature but not for the one near death.
    EXPECT_EQ(std::tuple(hit.chgHp, hit.specialState), std::tuple(-999, 1));
    EXPECT_EQ(deadly->execCount, state == HeroStateID::RevivingState ? 1 : 0);
  }

  auto& boss = scene.Monster();
  boss.minHpWin = 100;
  const auto hit = scene.Hurt(boss, 5000);
  // The change reports all 1000 hit points, while the new value stops at the floor. The two do not
  // add up, so the rest must be read from newHp.
  EXPECT_EQ(std::tuple(hit.chgHp, hit.newHp), std::tuple(-1000, 100));
  EXPECT_THAT(scene.battle().deadHeros, IsEmpty());
}

TEST_F(HurtTest, ACastGivesItsExtraBuffOnceToEachTarget) {
  auto& hero = scene.Hero();
  auto& monster = scene.Monster();
  const auto cast = scene.CastParam(hero);
  cast->transParam = MakeShared<SpellTransParam>();
  const auto extra =
      Append(cast->transParam->extraBuffInfo, {.buffId = AddBuffRow({.needNotifyView = 1}).id, .buffLevel = 1});

  // Both hits share one cast. The second must neither add the extra buff again nor announce it,
  // and the count of outputs would show it even if the buff itself were merged.
  scene.Hurt(monster, 10, {.cast = cast});
  scene.Hurt(monster, 10, {.cast = cast});
  EXPECT_THAT(BuffsOf(monster), ElementsAre(extra->buffId));
  EXPECT_EQ(scene.Outputs<AddBuffOutput>(BattleIOType::AddBuff).size(), 1U);
}

TEST_F(HurtTest, DamageFeedsTheCastersShieldOnlyWhenItTookHitPoints) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::ReductionShieldRate, 200}}});
  auto& monster = scene.Monster();
  const auto shield = Pool(hero, 10);
  // The shield names its own kind as the one to be fed, so the points go back into the pool that
  // the hero already holds.
  shield->causeDmgAddShieldBuffId = shield->DescId;
  shield->causeDmgAddShieldRate = 500;
  hero.doDmgToShield = true;
  Pool(monster, 150);

  // The monster's shield takes this whole hit and has 50 left, so nothing is fed.
  scene.Hurt(monster, 100, {.caster = &hero});
  EXPECT_THAT(ShieldsOf(hero), ElementsAre(10));
  scene.Hurt(monster, 100, {.caster = &hero});
  // The next hit takes 50 hit points, but all 100 of its damage count: half is 50, less 20 % is
  // 40, added to the 10. The reduction applies to the new points and not to the old ones.
  EXPECT_THAT(ShieldsOf(hero), ElementsAre(50));
}

TEST_F(HurtTest, CriticalHitsAreCollectedOnlyFromOtherSpells) {
  auto& hero = scene.Hero();
  auto& monster = scene.Monster();
  const auto collector = scene.Buff(monster, {.buffType2 = {ToInt(BuffType2::CriticalHits)}});

  scene.Hurt(monster, 100, {.caster = &hero, .isCrit = true});
  scene.Hurt(monster, 50, {.caster = &hero});
  // This critical hit comes from the collector's own cast. Counting it would let the buff feed on
  // the damage it deals, so the total stays at the first 100.
  scene.Hurt(monster, 30, {.caster = &hero, .cast = scene.CastParam(hero, *collector), .isCrit = true});
  EXPECT_EQ(collector->criticalDamage, 100);
}

TEST_F(HurtTest, ANormalHitKeepsItsLatestTimeAndNoNewcomerEntersDuringTheCooldown) {
  auto& hero = scene.Hero();
  auto& other = scene.Hero();
  auto& monster = scene.Monster();
  const auto normalHit = [&](BattleHero& caster) {
    BattleSpell& attack = scene.Spell(caster, {.categoryParam = ToInt(SpellCategoryParam::Normal)});
    scene.Hurt(monster, 1, {.caster = &caster, .cast = scene.CastParam(caster, attack)});
  };

  scene.Frames(3);
  normalHit(hero);
  // Three frames make 99, so the time kept is that of the battle when the hit lands.
  EXPECT_EQ(monster.hurtTimeMap[hero.objId], 99);
  // A time ahead of the battle's clock stands for a later entry, which an earlier hit must not
  // pull back.
  monster.hurtTimeMap[hero.objId] = 5000;
  normalHit(hero);
  EXPECT_EQ(monster.hurtTimeMap[hero.objId], 5000);

  // While this is above zero a hit adds no new attacker to the map, even though the hit itself
  // goes through.
  monster.hurtCd = 1;
  normalHit(other);
  EXPECT_FALSE(monster.hurtTimeMap.Find(other.objId));
}

TEST_F(HurtTest, AKillDropsTheKillersPendingDelayedDamageUnlessItIsKept) {
  for (const int32_t removeType : {0, 1}) {
    auto& hero = scene.Hero();
    // Two hits of 40 are still owed. With type 0 a kill by the hero clears both; with type 1 both
    // stay due.
    hero.delayDmgInfo = {.buffObjId = Marker(hero)->objId, .removeType = removeType, .dmgList = {40, 40}};

    scene.Kill(scene.Monster(), &hero);
    EXPECT_EQ(hero.delayDmgInfo.dmgList.size(), removeType == 0 ? 0U : 2U);
  }
}

}  // namespace
}  // namespace Brask
