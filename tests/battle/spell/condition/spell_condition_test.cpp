/*
 * Checks the numbered conditions that decide whether a spell or effect applies, each asked with up
 * to three parameters about a caster, a target and a cast. Hold and Fail run lists of cases
 * through Check, which passes the fixture's two heroes and its current cast. Many rules read more
 * than the heroes, such as the cast's spell object, trigger or bullet, so tests often show a rule
 * failing first, add the missing piece and show it holding. State builds up within a test, so the
 * order of its blocks matters.
 */
#include "battle/spell/condition/spell_condition.h"

#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/condition/comparison.h"
#include "battle/spell/condition/condition_type.h"
#include "config/battle/monster_group_desc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_effect_target_condition.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using C = SpellConditionType;

constexpr int32_t kAtk = ToInt(CSPropIDType::Atk);

// The target stands 3000 ahead of the caster and faces it. Both are in side A's half, which ends at z = 19000.
class SpellConditionTest : public BattleTest {
 protected:
  // Parameters left out are 0, which for many types is a question of its own: TargetIsBoss without
  // a number asks for a target that is no boss.
  struct Case {
    C type;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
  };

  bool Check(const Case& test) {
    return SpellConditionSvc::CheckCasterTargetCondition(scene.battle(), caster, &target, ToInt(test.type), test.p1,
                                                         test.p2, cast.get(), test.p3);
  }
  void Expect(bool expected, std::initializer_list<Case> cases) {
    for (const Case& test : cases) {
      // Uses EXPECT, so a failed case does not stop the rest of the list; the message names the
      // type and its parameters.
      EXPECT_EQ(Check(test), expected) << ToString(test.type) << " " << test.p1 << " " << test.p2 << " " << test.p3;
    }
  }
  void Hold(std::initializer_list<Case> cases) { Expect(true, cases); }
  void Fail(std::initializer_list<Case> cases) { Expect(false, cases); }

  BattleHero& caster =
      scene.Hero({.atk = 100, .x = 7000, .z = 15000, .slot = 2, .descId = 1, .profType = ProfType::Guard});
  BattleHero& target =
      scene.Monster({.hp = 2000, .atk = 50, .x = 7000, .z = 18000, .slot = 5, .descId = 2, .race = RaceType::Yao});
  // Must stay below caster and target, since members are initialized in the order of declaration
  // and this one uses both.
  Shared<SpellCastParam> cast = scene.CastParam(caster, &target);
};

TEST(ComparisonTest, CodesRunFromLessOrEqualToGreaterOrEqual) {
  std::string results;
  // Each group of three shows the values 4, 5 and 6 against 5. Code -2 gives TT., at most; -1
  // less; 0 equal; 1 greater; 2 at least. Codes outside that range are false for every value.
  // Conditions that take a comparison code, such as TargetHpRate, use the same numbers.
  for (int32_t code = -3; code <= 3; ++code) {
    for (const int64_t value : {4, 5, 6}) results += SpellConditionSvc::CompareValue(code, value, 5) ? 'T' : '.';
    results += ' ';
  }
  EXPECT_EQ(results, "... TT. T.. .T. ..T .TT ... ");
}

TEST_F(SpellConditionTest, EveryTypeHasARuleThatSurvivesWithoutTargetOrCast) {
  // This cast has nothing set but its caster, so rules that look for a target, spell object or
  // trigger in it must cope with finding none.
  const auto bare = MakeShared<SpellCastParam>(1);
  bare->caster = &caster;
  std::vector<std::string> unsupported;
  for (int32_t type = 0; type <= 169; ++type) {
    for (int32_t param = 0; param <= 4; ++param) {
      EXPECT_NO_THROW(SpellConditionSvc::CheckCasterCondition(scene.battle(), caster, type, param, param)) << type;
      EXPECT_NO_THROW(
          SpellConditionSvc::CheckConditionInner(scene.battle(), caster, &target, type, param, param, bare.get(), 0))
          << type;
    }
    // Errors are taken after each type, so a message belongs to the type just run. Ten calls are
    // made per type and may repeat the message, so only the first one is looked at.
    const auto errors = scene.TakeErrors();
    if (!errors.empty() && errors[0].find("Not Support") != std::string::npos) unsupported.push_back(errors[0]);
  }
  EXPECT_THAT(unsupported, ElementsAre(HasSubstr("Cond LeastHp"), HasSubstr("Cond 52"), HasSubstr("Cond 146"),
                                       HasSubstr("Cond 169")));
  // With first parameter 0 the rule asks that the buff be absent, yet without any target it is
  // false rather than true.
  EXPECT_FALSE(SpellConditionSvc::CheckCasterCondition(scene.battle(), caster, ToInt(C::TargetBuffId), 0, 1));
}

TEST_F(SpellConditionTest, SetsAreWalkedLastFirstAndAreFalseWhenEmpty) {
  const auto check = [&] {
    return SpellConditionSvc::CheckCasterTargetMultiCondition(scene.battle(), caster, &target, 1, cast.get());
  };
  EXPECT_FALSE(check());
  // The reference points at the row in the config, so later changes to the set take effect in the
  // next check. At this point the row exists but holds no condition, and it is false just as when
  // the row was missing.
  auto& set = AddRow(SpellEffectTargetCondition{.id = 1});
  EXPECT_FALSE(check());

  // Slot 1 always passes, and draws when it is reached.
  set.targetCond[1] = {ToInt(C::OddsDoubleByHpRate), 1000};
  const struct {
    int32_t overlay;
    bool lastHolds;
    bool result;
    int32_t draws;
  } cases[] = {{0, true, true, 1}, {0, false, false, 0}, {1, true, true, 0}, {1, false, true, 1}, {2, true, false, 1}};
  // The draw count tells whether slot 1 was reached. Under 0 all must hold, so a failing slot 4
  // ends the walk without a draw. Under 1 one is enough, so a holding slot 4 ends it. Under 2 slot
  // 1 is still reached, but the set is false.
  for (const auto& [overlay, lastHolds, result, draws] : cases) {
    set.overlayRelationship = overlay;
    // The caster is no boss, so parameter 0 holds and 1 fails.
    set.targetCond[4] = {ToInt(C::CasterIsBoss), lastHolds ? 0 : 1};
    EXPECT_EQ(check(), result);
    EXPECT_EQ(scene.TakeDraws(), draws);
  }

  set = {.id = 1, .overlayRelationship = 1};
  // The one filled slot fails and the set is false although one would be enough, so empty slots do
  // not count as holding.
  set.targetCond[1] = {ToInt(C::CasterIsBoss), 1};
  EXPECT_FALSE(SpellConditionSvc::CheckCasterMultiCondition(scene.battle(), caster, 1));
}

TEST_F(SpellConditionTest, IdentityAndKind) {
  AddRow(MonsterGroupDesc{.groupId = 1, .num = 1, .monsterId = {2, 1}});
  target.colabType = 4;
  Hold({{C::TargetDescId, 1, 2},
        {C::CasterDescId, 0, 2},
        {C::TargetHeroSide, 1, 2},
        {C::CasterSide, 1, 1},
        {C::TargetHeroType, 1, 1},
        {C::CasterProfType, 5, 1},
        {C::TargetProfType, 0, 1},
        {C::TargetIsBoss, 0},
        {C::TargetNotCaster},
        {C::CheckIsFriend, 1},
        {C::ColabType, 4, 0},
        {C::HeroIsLeaving, 1, 0},
        {C::HeroIsAidHero, 1, 1},
        {C::IsBigBodySummon, 0, 0},
        {C::TargetNotSummonFromPVE, 0},
        {C::SpecifiedDescIdGroup, 1},
        {C::NoGroupIdAnyFriend, 0, 1}});
  // A yes-or-no parameter must be 0 or 1: TargetDescId with 2 fails although the id matches. Group
  // 5 has no row, so it fails and logs an error instead of passing as a group nobody belongs to.
  Fail({{C::TargetDescId, 2, 2},
        {C::TargetIsBoss, 2},
        {C::TargetNotCastTarget},
        {C::ColabType, 4, 1},
        {C::HeroCreatorIsRealDead},
        {C::TargetIsCreatorEnemy, 0},
        {C::NoGroupIdAnyFriend, 1, 1},
        {C::NoGroupIdAnyFriend, 0, 5}});
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("error groupId 5")));

  target.heroType = HeroType::Summon;
  target.specialType = HeroSpecialType::Shadow;
  target.creator = caster.creator = &scene.Hero();
  Hold({{C::TargetHeroType, 0, 2},
        {C::TargetNotSummonFromPVE, 1},
        {C::HeroCreatorIsRealDead},
        {C::TargetIsCreatorEnemy, 1}});
  // HeroCreatorIsRealDead failed without a creator and held with a living one. It fails now that
  // the creator is dead, and holds again once the creator is in RevivingHeroList.
  target.creator->isDead = true;
  Fail({{C::TargetHeroType, 1, 2}, {C::HeroCreatorIsRealDead}});
  scene.battle().RevivingHeroList.push_back(target.creator);
  Hold({{C::HeroCreatorIsRealDead}});
}

TEST_F(SpellConditionTest, Races) {
  target.subraceList = {RaceType::Shen};
  scene.Hero({.race = RaceType::Shen});
  // A third parameter of 1 lets the subraces count: race 2 fails on the main race alone and holds
  // with it.
  Hold({{C::TargetRace, 1, 3}, {C::TargetRace, 1, 2, 1}, {C::AllFriendRace, 1, 3}, {C::AllFriendRace, 0, 3}});
  Fail({{C::TargetRace, 1, 2}, {C::AllFriendRace, 1, 1}, {C::CasterOriginalRace, 0, 0}});

  caster.race = RaceType::TimeTraveler;
  Hold({{C::CasterRace, 7, 1}, {C::AllFriendRace, 1, 1}});
  Fail({{C::CasterOriginalRace, 1, 1}});
}

TEST_F(SpellConditionTest, PropertiesAndStates) {
  // Half of the 2000 hp gives the rate of 500 that TargetHpRate compares with. Together with the
  // EnergyMax below it also keeps both hp and energy short of their maximum, so
  // TargetEnergyOrHpHasMax fails.
  BattleHeroExt::SetHp(target, 1000);
  target.prop.SetValue(CSPropIDType::EnergyMax, 1000, false);
  HeroStateSvc::AddState(target, HeroStateID::NoMove);
  // An ally with the same attack of 100 does not take the team maximum from the caster. The ally
  // with 101 added further down does.
  scene.Hero({.atk = 100});
  Hold({{C::CasterTargetPropCmp, 1, kAtk},
        {C::TargetHpRate, 0, 500},
        {C::CasterTargetHpRateCmp, 1},
        {C::CasterTargetHpRateCmp, -1, 1},
        {C::TargetPropMore, kAtk, 49},
        {C::CasterPropLess, kAtk, 101},
        {C::CasterPropValuesTeamMax, kAtk},
        {C::TargetHasDefend, 0},
        {C::TargetFriendAllHasDefend},
        {C::TargetBeControl, 1},
        {C::TargetInState, 2, 1},
        {C::TargetInState, 0, 2},
        {C::TargetImmuneControl, 0}});
  // More and less are strict: the target's attack of 50 is more than 49 but not more than 50. The
  // rule about the buff owner fails because the cast has no buff as its spell object yet.
  Fail({{C::CasterTargetPropCmp, 0, 0},
        {C::TargetPropMore, kAtk, 50},
        {C::CasterPropLess, kAtk, 100},
        {C::TargetEnergyOrHpHasMax},
        {C::BuffOwnerPropMore, kAtk, 0},
        {C::TargetInState, -1, 2},
        {C::LatelyStun, 1, 9999},
        {C::XXFThrowCondition}});

  cast->spellObj = scene.Buff(target, {});
  // 200 lost out of 2000 is a rate of 100, the number OwmerLostHpRateDuration is asked for.
  target.lostHp += 200;
  scene.Hero({.atk = 101});
  scene.Hero({.side = 2});
  Hold({{C::BuffOwnerPropLess, kAtk, 51}, {C::OwmerLostHpRateDuration, 0, 100}, {C::XXFThrowCondition}});
  Fail({{C::CasterPropValuesTeamMax, kAtk}, {C::TargetFriendAllHasDefend}});
}

TEST_F(SpellConditionTest, BuffsAndGroups) {
  const auto own = scene.Buff(caster, {.id = 10});
  own->Layer = 2;
  scene.Buff(target, {.id = 20})->buffType = BuffType::Control;
  AddRow(SpellBuffGroupDesc{.groupId = 1, .num = 2, .spellId = {10, 20}});
  // Only the first num entries belong to a group, so group 2 holds buff 10 alone. That is why
  // CasterEnemyNotBuffGroup holds for group 2 although the target has buff 20, and fails for group
  // 1.
  AddRow(SpellBuffGroupDesc{.groupId = 2, .num = 1, .spellId = {10, 20}});
  cast->spellObj = own;
  Hold({{C::CasterBuffId, 1, 10},
        {C::TargetBuffId, 0, 10},
        {C::OwnerBuffId, 1, 10},
        {C::OtherBuffOwners, 20},
        {C::CasterBuff1OrTargetBuff2, 5, 20},
        {C::CasterBuff1AndTargetBuff2, 10, 20},
        {C::CasterBuff1AndNotBuff2, 10, 20},
        {C::TargetDebuffNum, 0, 1},
        {C::TargetBuffType, 3},
        {C::TargetBuffType, 1, 4},
        {C::CasterBuffType, 2},
        {C::TargetHasShieldBuff, 0},
        {C::CasterBuffLayerGE, 10, 2},
        {C::CasterBuffLayerLE, 10, 2},
        {C::TargetBuffLayerGeSmall, 20, 2},
        {C::CasterEnemyNotBuffGroup, 2},
        {C::CasterFriendNotBuffGroup, 9},
        {C::HaveBuffGroupAnyone, 1, 2},
        {C::TatgetNoBuffGroupAnyone, 2},
        {C::HaveGroupAllBuff, 0, 2}});
  // The caster has buff 10 but not 20, which is all of group 2 but not of group 1. Group 9 has no
  // row: HaveGroupAllBuff fails for it, while CasterFriendNotBuffGroup holds.
  Fail({{C::CasterBuff1AndTargetNoBuff2, 10, 20},
        {C::TargetBuffType, 4},
        {C::TargetHasShieldBuff, -1},
        {C::CasterBuffLayerNotEq, 10, 2},
        {C::TargetBuffLayerGeSmall, 20, 1},
        {C::CasterEnemyNotBuffGroup, 1},
        {C::CasterEnemyNotBuffGroup, 2, 77},
        {C::CasterFriendNotBuffGroup, 2},
        {C::HaveBuffGroupAnyone, 0, 2},
        {C::HaveGroupAllBuff, 0, 1},
        {C::HaveGroupAllBuff, 0, 9}});
}

TEST_F(SpellConditionTest, TwinsOfTheConditionsAbove) {
  scene.Buff(target, {.id = 20});
  Hold({{C::TargetObjId, 1, static_cast<int32_t>(target.objId)},
        {C::TargetRangeType, 1, ToInt(HeroRangeType::Melee)},
        {C::CasterHeroType, 1, ToInt(HeroType::Hero)},
        {C::CasterHpRate, 2, 1000},
        {C::TargetPropLess, kAtk, 51},
        {C::CasterPropMore, kAtk, 99},
        {C::CasterEnergy, 0, 0},
        {C::TargetEnergy, -1, 1},
        {C::DescIdHeroCountLess, 2, 2},
        {C::DescIdHeroCountMore, 2, 0},
        {C::TargetBuffLayerGE, 20, 1},
        {C::TargetBuffLayerNum, 20, 1},
        {C::CasterBuffLayerEq, 20, 0},
        {C::CasterNoBuffGroupAnyone, 7},
        {C::CasterIsLive},
        {C::ManualSpellSelectTargetNum, 0, 0}});
  // Several of these fail only because something is missing so far: a spell being cast by the
  // target, a creator, a trigger or a buff as spell object. The blocks below add these and ask
  // again.
  Fail({{C::TargetObjId, 2, static_cast<int32_t>(target.objId)},
        {C::CasterHpRate, 1, 1000},
        {C::DescIdHeroCountMore, 2, 1},
        {C::TargetBuffLayerGE, 20, 2},
        {C::ManualSpellSelectTargetNum, 3, 0},
        {C::TargetCastingSpell, 31},
        {C::SpellType, 0},
        {C::SpellObjRangeType, 2},
        {C::CastParamSpellIsReal},
        {C::EventCasterNotBuffCaster},
        {C::BuffOwnerAroundNotHasEnemy, 2500, 5},
        {C::BuffOwnerHasOtherBuffId, 1, 20},
        {C::CreatorPropMore, kAtk, 0},
        {C::TargetToCasterCreatorDist, -2, 99999},
        {C::CasterCreatorActiveSpell, 30, 1}});

  target.spellCastingInst._castingSpell = &scene.Spell(target, {.id = 31});
  cast->spellObj->RangeType = SpellRangeType::Remote;
  cast->DamageIsReal = true;
  // The creator stands at z 14000 and the target at 18000, which gives the distance of 4000 asked
  // for below.
  auto& creator = scene.Hero({.atk = 100, .x = 7000, .z = 14000});
  scene.Spell(creator, {.id = 30, .level = 2});
  caster.creator = &creator;
  Hold({{C::TargetCastingSpell, 31},
        {C::SpellObjRangeType, 2},
        {C::CastParamSpellIsReal},
        {C::CreatorPropMore, kAtk, 99},
        {C::TargetToCasterCreatorDist, 0, 4000},
        {C::CasterCreatorActiveSpell, 30, 2}});
  // The creator's spell has level 2, which satisfies a wanted level of 2 but not of 3.
  Fail({{C::SpellObjRangeType, 1}, {C::CasterCreatorActiveSpell, 30, 3}});

  // The buff is the target's own, so the caster is its owner's only enemy, 3000 away.
  cast->spellObj = SpellBuffSvc::GetBuff(target, 20);
  cast->effectTrigger = MakeShared<EffectTrigger>();
  cast->effectTrigger->triggerCaster = &caster;
  Hold({{C::EventCasterNotBuffCaster}, {C::BuffOwnerAroundNotHasEnemy, 2500, 0}, {C::BuffOwnerHasOtherBuffId, 1, 20}});
  Fail({{C::BuffOwnerAroundNotHasEnemy, 2501, 0}, {C::BuffOwnerHasOtherBuffId, 0, 20}});
  cast->effectTrigger->triggerCaster = &target;
  Fail({{C::EventCasterNotBuffCaster}});
}

TEST_F(SpellConditionTest, ThreeConditionsLeaveTheirCountEvenWhenTheyFail) {
  cast->spellObj = scene.Buff(target, {.id = 20});
  // The target is the caster's one enemy, so the count left on the cast is 1 even where the
  // comparison fails. BuffIdEnemyNumMore leaves 0 instead, although the case before it left 1 on
  // the same cast, so an older count is not carried on.
  for (const auto& [test, left] : {std::pair{Case{C::BuffIdEnemyNumLess, 20, 0}, 1},
                                   {{C::BuffOwnerEnemyAroundGE, 1, 3000, 1}, 1},
                                   {{C::HeroEnemyCount, 1, 1}, 1},
                                   {{C::BuffIdEnemyNumMore, 20, 2}, 0}}) {
    EXPECT_FALSE(Check(test));
    EXPECT_EQ(cast->ConditionParam(), left) << ToString(test.type);
  }
}

TEST_F(SpellConditionTest, Signs) {
  BattleSignSvc::AddSign(target, SignCreateType::Caster, caster.objId, 5, -1, 2);
  // The id 9999 in a condition stands for the sign numbered 99999 plus the id of the triggering
  // spell. Without a trigger both TargetHasSign and TargetNoSign fail for it; with trigger spell
  // 40 this sign is found.
  BattleSignSvc::AddSign(target, SignCreateType::Caster, caster.objId, 99999 + 40, -1, 1);
  BattleSignSvc::AddSign(caster, SignCreateType::Target, target.objId, 6, -1, 1);
  Hold({{C::TargetHasSign, 0, 5},
        {C::TargetNoSign, 2, 5},
        {C::TargetHasCasterSign, 5, 2},
        {C::TargetHasCasterSignLess, 5, 3},
        {C::CasterHasTargetSign, 6, 1},
        {C::CasterHasSign, 0, 6},
        {C::CasterNoSign, 0, 5}});
  // The target carries no sign 7 at all, and TargetHasCasterSignLess still fails, so an absent
  // sign does not count as fewer than 3.
  Fail({{C::TargetHasSign, 0, 9999},
        {C::TargetNoSign, 0, 9999},
        {C::TargetHasCasterSignLess, 7, 3},
        {C::CasterHasEventTargetSign, 6, 1}});

  cast->effectTrigger = MakeShared<EffectTrigger>();
  cast->effectTrigger->triggerSpellId = 40;
  cast->effectTrigger->triggerTarget = &target;
  Hold({{C::TargetHasSign, 0, 9999}, {C::CasterHasEventTargetSign, 6, 1}});
}

TEST_F(SpellConditionTest, SpellsAndTheCast) {
  auto& spell = scene.Spell(caster, {.id = 30, .level = 2});
  // The new cast is aimed at the caster itself, while Check goes on passing the monster as the
  // target.
  cast = scene.CastParam(caster, spell, &caster);
  cast->transParam = MakeShared<SpellTransParam>();
  cast->transParam->srcSpell = &spell;
  spell.CategoryParam = SpellCategoryParam::Auto;
  scene.Buff(caster, {.id = 10});
  BattleSpellRuneSvc::AddRune(caster, 1, 3);
  caster.aiData._targetInView = &target;
  // CasterHasBuffAttack takes either the spell's category param, here 2, or its id, here 30, as
  // second parameter. CasterNotActiveSpell holds for level 3 because the spell has only level 2.
  Hold({{C::CastSpellId, 1, 30},
        {C::CasterActiveSpell, 30, 2},
        {C::CasterNotActiveSpell, 30, 3},
        {C::CasterHasBuffAttack, 10, 2},
        {C::CasterHasBuffAttack, 10, 30},
        {C::TaNotReboundCaActiveSpell, 30, 1},
        {C::TargetReboundStartHero, 2},
        {C::BeHurtBySpellSeq, 0},
        {C::CastParamSpellIsCri, 1},
        {C::SpellTypeForCategoryParam, 2},
        {C::TargetISAiTarget, 0},
        {C::PointSpellAndCasterHpRateLow, 30, 1000},
        {C::CasterRuneAbove, 1, 3}});
  Fail({{C::CasterHasBuffAttack, 10, 1},
        {C::TaNotReboundCaNotActiveSpell, 30, 1},
        {C::TargetReboundStartHero, 3},
        {C::BulletFirstTarget, 0},
        {C::CastParamSpellIsCri, 0},
        {C::SpellObjIsManual},
        {C::TargetISAiTarget, 1},
        {C::CastingSpellDmgHeroCount, 0, 0},
        {C::PointSpellAndTargetDead, 30},
        {C::CasterRuneLess, 1, 3}});

  // The bullet has already hit the target, and the spell records one hurt of it under the sequence
  // of this cast. This turns BulletFirstTarget, BeHurtBySpellSeq and rebound type 3 round.
  // CastingSpellDmgHeroCount failed even for a count of 0 while no spell was being cast, and now
  // finds one hero.
  cast->bullet = MakeShared<BattleBulletObj>();
  cast->bullet->_hadHitObjList = {target.objId};
  caster.spellCastingInst._castingSpell = &spell;
  spell.nowSeq = cast->CastSeq;
  BattleSpellSvc::CreateSpellDmgTargetBySeq(spell, cast->CastSeq)->heroHurtTimesMap[target.objId] = {1, &target};
  Hold({{C::TargetReboundStartHero, 3},
        {C::BulletFirstTarget, 1},
        {C::BeHurtBySpellSeq, 1},
        {C::CastingSpellDmgHeroCount, 0, 1}});
}

TEST_F(SpellConditionTest, AreasAndBearings) {
  auto& neighbour = scene.Monster({.x = 9000, .z = 18000});
  scene.Buff(neighbour, {.id = 20});
  HeroStateSvc::AddState(neighbour, HeroStateID::Stealth);
  // The target is 3000 away but is counted from radius 2501 on and not at 2500, so the search
  // reaches 500 beyond its radius and leaves out the limit itself. TargetRadiusHasBuffFriend goes
  // the other way: the neighbour is 2000 from the target and is found at 2500 but not at 2499.
  Hold({{C::EnemyAroundGE, 2501, 1},
        {C::EnemyAroundLE, 2500, 0},
        {C::FriendAroundGE, 1, 1},
        {C::FriendAroundLE, -2, 0},
        {C::NoFriendAround, 9000, 1},
        {C::NoFriendAround, 9000, 0, 1},
        {C::TargetRadiusHasBuffFriend, 2500, 20},
        {C::TargetAroundHaveEnemy, 1, 0},
        {C::NormalSpellRangeHaveEnemy, 0},
        {C::CasterFacingNoAliveEnemy, 1000, 2500},
        {C::CasterWithTargetFacingOffsetAngle, -30, 30},
        {C::TargetToCasterDist, 0, 3000}});
  Fail({{C::NoFriendAround, 9000, 0},
        {C::TargetRadiusHasBuffFriend, 2499, 20},
        {C::CasterFacingNoAliveEnemy, 1000, 2502},
        {C::CasterWithTargetFacingOffsetAngle, 150, 210},
        {C::DistTargetToHisAi, 2, 0},
        {C::InTargetAtkRange},
        {C::CasterWithTargetFacingOffsetAngle, 30, 30}});
  // A range with equal ends is refused with an error and fails.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("error param 30 30")));

  // Turning both heroes round swaps the result: the offset now lies between 150 and 210 and no
  // longer between -30 and 30. Ranges may start below 0 or end above 180.
  caster.facing = 180;
  target.facing = 0;
  Hold({{C::CasterWithTargetFacingOffsetAngle, 150, 210}});
  Fail({{C::CasterWithTargetFacingOffsetAngle, -30, 30}});
}

TEST_F(SpellConditionTest, FrontAndBackTakeTheFacingAsAnAngle) {
  const Case front{C::TargetInFrontOfCaster, 60, 3000};
  const Case back{C::TargetInBackOfCaster, 60, 3000};
  // At the starting facing the target is neither ahead nor behind within the angle of 60, so the
  // two conditions are not opposites of each other.
  Fail({front, back});

  caster.facing = 90;  // The angle toward the target.
  Hold({front});
  Fail({back, {C::TargetInFrontOfCaster, 60, 2499}});

  caster.facing = 270;
  Hold({back});
  Fail({front});
}

TEST_F(SpellConditionTest, FreezingTheOthersCountsAsImmuneToControl) {
  target.castSuperSpellFreezeOther = 1;
  // The first parameter is the answer wanted, so on the same hero 1 holds and 0 fails.
  Hold({{C::TargetImmuneControl, 1}});
  Fail({{C::TargetImmuneControl, 0}});
}

TEST_F(SpellConditionTest, HalvesAndLines) {
  Hold({{C::InSide, 0, 0},
        {C::InSide, 1, 1},
        {C::EnemyInHeroSideNum, 1, 0},
        {C::EnemyInHeroSideNumLimit, 0, 1},
        {C::IsSameLine, 0},
        {C::IsPointLine, 0, 1},
        {C::IsPointLine, 1, 2},
        {C::NotPointLine, 1, 3},
        {C::SameLineHeroNum, 0, 1}});
  // Line numbers 4 and 0 are refused with an error. NotPointLine fails for 0 as well, so a wrong
  // number does not pass as a line the hero is not on.
  Fail({{C::IsPointLine, 0, 4}, {C::NotPointLine, 1, 0}});
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("CheckIsPointLine erroe param caster:1 param:0-4"),
                                              HasSubstr("CheckNotPointLine")));

  // This is exactly the border at z 19000, and there both InSide cases fail.
  scene.Place(target, 7000, 19000);
  Hold({{C::EnemyInHeroSideNum, 1, 0}});
  Fail({{C::InSide, 0, 1}, {C::InSide, 1, 1}});

  target.heroType = HeroType::Hero;
  scene.Place(target, 7000, 22000);
  // The rival's attack is far higher but does not count while it stands in side A's half. Moved to
  // z 22000, where the target stands, it takes the maximum.
  auto& rival = scene.Monster({.atk = 999, .x = 3000, .z = 10000});
  Hold({{C::TargetPropValuesTeamMax, kAtk}});
  scene.Place(rival, 3000, 22000);
  Fail({{C::TargetPropValuesTeamMax, kAtk}});
}

TEST_F(SpellConditionTest, CountsDifferOnTheDead) {
  Hold({{C::OnlyTargetAlive}});
  scene.Summon(caster, {.descId = 3});
  // One of the two summons is dead. DescIdHeroCountEQ finds one, so it leaves the dead out.
  // XTargetNumGreater holds for 2, so it includes the dead and also accepts an equal number.
  scene.Summon(caster, {.descId = 3}).isDead = true;
  target.profType = ProfType::Guard;
  Hold({{C::DescIdHeroCountEQ, 3, 1},
        {C::XTargetNumGreater, 3, 2},
        {C::SummonCount, 0, 1},
        {C::SummonId, 1, 3},
        {C::SummonCheck, 1, 1, 2},
        {C::SummonCheck, 4, 1, 0},
        {C::SummonCheck, 5, 0, 1},
        {C::SummonCheck, 6, 2, 1},
        {C::FriendSameJobNum, 1, 1, 0}});
  Fail({{C::OnlyTargetAlive}, {C::XTargetNumLess, 3, 1}, {C::SummonCheck, 1, 3, 2}, {C::LineProfTypeHeroNumGE, 1, 1}});
  // The monster is passed as the caster here, so the rule is asked from its side.
  EXPECT_TRUE(SpellConditionSvc::CheckCasterCondition(scene.battle(), target, ToInt(C::LineProfTypeHeroNumGE), 1, 2));
}

TEST_F(SpellConditionTest, OddsPassOnADrawEqualToTheChance) {
  BattleHeroExt::SetHp(target, 1000);
  // A draw up to and including the chance passes, so even a chance of 0 passes on 0. The target's
  // hp rate is 500: against a limit of 500 the chance stays 100 and 101 fails, while a limit of
  // 501 doubles it to 200 and a draw of 200 passes.
  for (const auto& [draw, test, expected] : {std::tuple{0, Case{C::OddsDoubleByHpRate, 0}, true},
                                             {101, {C::OddsDoubleByHpRate, 100, 500}, false},
                                             {200, {C::OddsDoubleByHpRate, 100, 501}, true}}) {
    scene.RigNextDraw(PerMille, draw);
    EXPECT_EQ(Check(test), expected);
    EXPECT_EQ(scene.TakeDraws(), 1);
  }
}

TEST_F(SpellConditionTest, TheBattleAsAWhole) {
  const BattleHonorInfo honor{.HonorWallIds = {8}};
  // Both sides share one record that holds id 8. IsHonorInfoA with 1 asks that the id be present,
  // IsHonorInfoB with 1 that it be absent, so 8 holds for A and 9 for B.
  scene.battle().honorInfoA = scene.battle().honorInfoB = &honor;
  scene.battle().initBattleData->PaintedEggId = 4;
  scene.stage.mainlandType = 11;
  scene.stage.subtype = 4;
  scene.stage.timeLimit = 90;
  // Mainland 0 sets no restriction, so both the positive and the negative rule hold for it. A
  // second parameter also asks for the subtype: 3 is not the stage's 4, so mainland 11 no longer
  // matches. BattleTime has its own codes, where 1 means less: 90 passes against 91 but not
  // against 90.
  Hold({{C::InSpecifiedMainland, 11},
        {C::InSpecifiedMainland, 0},
        {C::NotInSpecifiedMainland, 0},
        {C::NotInSpecifiedMainland, 11, 3},
        {C::IsPVPMainLand, 1},
        {C::IsSpecificPlayMode, 1, 1},
        {C::IsSpecificPlayMode, 2, 0},
        {C::TriggerEgg, 4, 2},
        {C::BattleTime, 0, 90},
        {C::BattleTime, 2, 89},
        {C::BattleTime, 1, 91},
        {C::IsHonorInfoA, 8, 1},
        {C::IsHonorInfoB, 9, 1}});
  Fail({{C::InSpecifiedMainland, 11, 3},
        {C::IsPVPMainLand, 0},
        {C::TriggerEgg, 4, 3},
        {C::TriggerEgg, 5},
        {C::BattleTime, 0, 89},
        {C::BattleTime, 1, 90},
        {C::IsHonorInfoA, 8, 0},
        {C::IsHonorInfoB, 8, 1},
        {C::IsHonorInfoB, 9, 2}});
}

}  // namespace
}  // namespace Brask
