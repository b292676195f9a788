/*
 * Checks the whole way from a row or a spell to its list of targets: the pool is chosen, the dead,
 * the unseen and those failing a condition are dropped, and forced targets are put in front. Most
 * tests place creatures with one-letter names, run one selection and compare the names in order,
 * so the order is tested along with the membership. Others cover the neighbouring entry points:
 * the target list of a manual or triggered cast, the creature a buff is aimed at, and the targets
 * a spell may be cast on.
 */
#include "battle/ai/state/movement.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/target/buff_target.h"
#include "config/battle/spell_effect_target_condition.h"
#include "tests/battle/spell/target/target_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Pool = EffectTargetType;
using Cond = SpellConditionType;

class TargetSelectTest : public TargetTest {
 protected:
  std::string CastTargets(BattleSpell& spell, Ptr<BattleHero> aiEnemy = nullptr) {
    return Names(TargetSelectSvc::SelectSpellCastTarget(scene.battle(), caster, aiEnemy, spell));
  }
};

TEST_F(TargetSelectTest, PoolsOfABuffWithAndWithoutAnArea) {
  // An enemy, a friend and a magic field share DescId 7, so that the pools that go by DescId can
  // be told from those that go by side.
  auto& owner = Named('o', scene.Monster({.descId = 7}));
  auto& ally = Named('f', scene.Hero({.descId = 7}));
  auto& rider = Named('r', scene.Monster());
  auto& aimed = Named('t', scene.Monster());
  Named('s', scene.Summon(caster));
  Named('m', scene.MagicField(caster, {.descId = 7}));
  Named('K', scene.Commander());
  caster.creator = &ally;
  // The vehicles form a chain: f carries the caster, o carries r, and t carries o. CasterVehicle,
  // BuffOwnerFollower and OwnerVehicle therefore name three different creatures.
  caster.aiData._vehicleData = MakeShared<VehicleData>(ally, false);
  rider.aiData._vehicleData = MakeShared<VehicleData>(owner, false);
  owner.aiData._vehicleData = MakeShared<VehicleData>(aimed, false);
  owner.aiData._targetInView = &ally;
  const auto buff = scene.Buff(owner, {}, {}, {.caster = &caster});
  buff->attacker = &rider;
  const auto cast = scene.CastParam(caster, *buff, &aimed);
  cast->effectTrigger = MakeShared<EffectTrigger>();
  cast->effectTrigger->triggerCaster = &rider;
  cast->effectTrigger->triggerTarget = &ally;

  const struct {
    Pool pool;
    const char* withArea;  // None where the type cannot have one.
    const char* pointToPoint;
  } cases[] = {
      {Pool::None, "", "t"},
      {Pool::All, "Cfsort", "t"},
      {Pool::Enemy, "ort", "t"},
      {Pool::Friend, "Cfs", "t"},
      {Pool::Self, "C", "t"},
      {Pool::FriendDescId, "fm", "t"},
      {Pool::EnemyDescId, "o", "t"},
      {Pool::UseLastEffectTarget, nullptr, "t"},
      {Pool::BuffOwner, nullptr, "o"},
      {Pool::BuffCaster, nullptr, "C"},
      {Pool::Summon, "s", "t"},
      {Pool::BuffOwnerEnemy, "Cfs", "t"},
      {Pool::DescIdNotSelf, "ofm", "t"},
      {Pool::Creator, "f", "f"},
      {Pool::BuffOwnerAi, nullptr, "f"},
      {Pool::FriendExcludeSelf, "fs", "t"},
      {Pool::BuffAttacker, nullptr, "r"},
      {Pool::Commander, "K", "K"},
      {Pool::CasterVehicle, "f", "f"},
      {Pool::EventActive, "r", "r"},
      {Pool::EventPassive, "f", "f"},
      {Pool::BuffOwnerFollower, "r", "t"},
      {Pool::OwnerVehicle, "t", "t"},
  };
  for (const auto& [pool, withArea, pointToPoint] : cases) {
    SCOPED_TRACE(ToString(pool));
    auto row = Row(pool);
    row.targetCondParam1 = 7;
    EXPECT_EQ(Select(*cast, row), withArea ? withArea : "");
    // Null and "" both mean that nobody is selected, but null also demands exactly one logged
    // error.
    EXPECT_EQ(Count(scene.TakeErrors()), withArea ? 0 : 1);
    // Without an area, a pool that stands for one particular creature, such as BuffOwner or
    // Creator, gives that creature. Pools such as Enemy or Summon give t, the target of the cast,
    // even if it does not belong to them.
    EXPECT_EQ(Select(*cast, Row(pool, EffectAreaType::P2P)), pointToPoint);
  }
}

TEST_F(TargetSelectTest, TheDeadAreDroppedExceptACasterActingOnItsOwnDeath) {
  auto& enemy = EnemyAt('a', 0, 2000);
  const auto cast = scene.CastParam(caster, &enemy);
  enemy.isDead = caster.isDead = true;
  auto aimed = Row(Pool::Enemy, EffectAreaType::P2P);
  EXPECT_EQ(Select(*cast, Row(Pool::Self, EffectAreaType::P2P)), "");

  cast->effectTrigger = MakeShared<EffectTrigger>();
  cast->effectTrigger->isDeathTrigger = true;
  // The death trigger lets the dead caster through for a point-to-point row alone. The area row
  // still drops it, and the dead enemy stays out until its row sets selectDead.
  EXPECT_EQ(Select(*cast, Row(Pool::Self, EffectAreaType::P2P)), "C");
  EXPECT_EQ(Select(*cast, Row(Pool::Self)), "");
  EXPECT_EQ(Select(*cast, aimed), "");
  aimed.selectDead = 1;
  EXPECT_EQ(Select(*cast, aimed), "a");
}

TEST_F(TargetSelectTest, OneStealthedEnemyGoesLastAndTheRestAreUnseen) {
  auto& first = EnemyAt('a', 0, 2000);
  HeroStateSvc::AddState(first, HeroStateID::Stealth);
  HeroStateSvc::AddState(EnemyAt('b', 0, 4000), HeroStateID::Stealth);
  auto& visible = EnemyAt('c', 0, 6000);
  const auto cast = scene.CastParam(caster);
  cast->attackTargetList =
      MakeShared<EffectTargetList>(EffectTargetList{TargetSelectSvc::BattleHeroToEffectTarget(&first, Pool::Enemy),
                                                    TargetSelectSvc::BattleHeroToEffectTarget(&visible, Pool::Enemy)});
  auto single = Row(Pool::Enemy);
  single.targetNumMax = 0;

  // Both a and b are stealthed, but a is on the attack list and b is not. The one that is kept, a,
  // moves behind c although it was created first.
  EXPECT_EQ(Select(*cast, Row(Pool::Enemy)), "ca");
  // A maximum of 0 still yields one target, and the visible c gets the place.
  EXPECT_EQ(Select(*cast, single), "c");
  EXPECT_EQ(Select(*cast, Row(Pool::Enemy, EffectAreaType::P2P)), "c");
  HeroStateSvc::AddState(caster, HeroStateID::FieryEyesOfTruth);
  EXPECT_EQ(Select(*cast, Row(Pool::Enemy)), "abc");
}

TEST_F(TargetSelectTest, OneBuffHidesFromAreasOnly) {
  scene.Buff(caster, {.id = 152});
  const auto cast = scene.CastParam(caster);
  EXPECT_EQ(Select(*cast, Row(Pool::Self)), "");
  EXPECT_EQ(Select(*cast, Row(Pool::Self, EffectAreaType::P2P)), "C");
}

TEST_F(TargetSelectTest, LeastHpSwapsAnEqualPairAndStopsAtEmpty) {
  EnemyAt('a', 0, 2000);
  auto& b = EnemyAt('b', 0, 4000);
  const auto cast = scene.CastParam(caster);
  auto row = Row(Pool::Enemy);
  row.targetCond = ToInt(Cond::LeastHp);
  // A count of 1 takes the head of the swapped pair, which is b. A count beyond the size of the
  // list gives everyone, and a negative one gives nobody.
  for (const auto& [count, expected] : {std::pair{1, "b"}, {5, "ba"}, {-1, ""}}) {
    row.targetCondParam1 = count;
    EXPECT_EQ(Select(*cast, row), expected);
  }

  // Equals compare as greater either way round: three are reversed, and four sorted by insertion stay.
  auto& c = EnemyAt('c', 0, 6000);
  row.targetCondParam1 = 5;
  EXPECT_EQ(Select(*cast, row), "cba");
  auto& d = EnemyAt('d', 0, 8000);
  EXPECT_EQ(Select(*cast, row), "abcd");

  BattleHeroExt::SetHp(b, 100);
  BattleHeroExt::SetHp(c, 200);
  BattleHeroExt::SetHp(d, 50);
  row.targetCondParam1 = 2;
  // The sort comes before the cut: d with 50 and b with 100 are the two lowest.
  EXPECT_EQ(Select(*cast, row), "db");
}

TEST_F(TargetSelectTest, AConditionSetReplacesTheSingleCondition) {
  EnemyAt('a', 0, 2000).isBoss = true;
  EnemyAt('b', 0, 4000).colabType = 3;
  auto& plain = EnemyAt('c', 0, 6000);
  const auto cast = scene.CastParam(caster);
  auto row = Row(Pool::Enemy);
  row.targetCond = ToInt(Cond::TargetIsBoss);
  // With its parameter left unset this condition keeps those who are no boss. With 1, as in the
  // set below, it asks for a boss.
  EXPECT_EQ(Select(*cast, row), "bc");

  row.targetCondMulti = 1;
  EXPECT_EQ(Select(*cast, row), "abc");  // The set is missing.
  // The tests below edit the row through this reference, and the next selection sees the change.
  auto& set = AddRow(SpellEffectTargetCondition{.id = 1, .overlayRelationship = 1});
  set.targetCond[0] = {ToInt(Cond::TargetIsBoss), 1};
  set.targetCond[1] = {ToInt(Cond::ColabType), 3};
  // Any-of: a passes as a boss and b by its colabType of 3, while c has neither. Under all-of,
  // next, a fails the second slot and b the first.
  EXPECT_EQ(Select(*cast, row), "ab");
  set.overlayRelationship = 0;
  EXPECT_EQ(Select(*cast, row), "");

  // Only slot 0 can reject under any-of, so with it empty nobody is rejected.
  set.overlayRelationship = 1;
  set.targetCond[0] = {};
  EXPECT_EQ(Select(*cast, row), "abc");
  // Asked about a single creature, the same set does reject c. The list and the single check
  // differ here, so one cannot stand in for the other.
  EXPECT_FALSE(SpellConditionSvc::CheckCasterTargetMultiCondition(scene.battle(), caster, &plain, 1, cast.get()));
}

TEST_F(TargetSelectTest, AForcedTargetGoesFirstEvenIfListed) {
  EnemyAt('a', 0, 2000);
  auto& giant = EnemyAt('b', 0, 4000);
  HeroBodyManager::AddBodyUnit(scene.battle(), giant, 3);
  const auto cast = scene.CastParam(caster);
  const auto args = cast->spellObj->NewEffectArgs(0, 0);
  args->ForceNextEffectTarget = giant.objId;
  args->ArgListMap[giant.objId] = {Named('p', *giant.Body.back()).objId};

  auto row = Row(Pool::Enemy);
  // Rule 0 puts the giant in front and leaves its own entry in place, so it appears twice. Rule 1
  // puts the body part listed for it, p, in front instead. Rule 2 adds nothing.
  for (const auto& [bodyRule, expected] : {std::pair{0, "bab"}, {1, "pab"}, {2, "ab"}}) {
    row.CountLargeSummoner = bodyRule;
    EXPECT_EQ(Select(*cast, row), expected);
  }
}

TEST_F(TargetSelectTest, RowsThatNameNoPool) {
  const auto cast = scene.CastParam(caster);
  cast->selectPosition = Vector3IntFloat(12, 0, 34);
  const auto targets = TargetSelectSvc::SelectEffectTarget(scene.battle(), *cast, Row(Pool::PositionCasterCond));
  ASSERT_EQ(Count(targets), 1);
  // The target carries the selected point itself, and it is reported as Position rather than as
  // the pool that the row asked for.
  EXPECT_EQ(std::tuple(targets[0]->targetType, targets[0]->posX, targets[0]->posZ), std::tuple(Pool::Position, 12, 34));

  auto undecided = Row(Pool::EffectDecide);
  // The number 4 is one of the gaps in the effect registry, so there is no effect that could
  // decide on the targets.
  undecided.effectType = 4;
  EXPECT_THAT(TargetSelectSvc::SelectEffectTarget(scene.battle(), *cast, Row(Pool::None)), IsEmpty());
  EXPECT_THAT(TargetSelectSvc::SelectEffectTarget(scene.battle(), *cast, undecided), IsEmpty());
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("targetType is None"), HasSubstr("invalid effect type 4")));
}

TEST_F(TargetSelectTest, OnlyManualAndTriggeredCastsHaveATargetList) {
  auto& enemy = EnemyAt('a', 0, 2000);
  const auto cast = scene.CastParam(caster, scene.Spell(caster, {}, {Row(Pool::Enemy)}));
  EXPECT_FALSE(TargetSelectSvc::SelectTargetList(scene.battle(), *cast, 1));
  cast->effectTrigger = MakeShared<EffectTrigger>();
  EXPECT_EQ(Names(*TargetSelectSvc::SelectTargetList(scene.battle(), *cast, 1)), "a");
  // The trigger is enough for SelectTargetList but not for this call, which wants a manual cast.
  EXPECT_FALSE(TargetSelectSvc::GetSpellSelectTargets(scene.battle(), *cast));

  cast->isManualCast = true;
  // The list is there but empty, since no target has been selected by hand yet. That differs from
  // the null result of a cast that has no such list.
  EXPECT_EQ(Names(*TargetSelectSvc::GetSpellSelectTargets(scene.battle(), *cast)), "");
  caster._manualSpellSelectTarget = {MakeShared<EffectTarget>(),
                                     TargetSelectSvc::BattleHeroToEffectTarget(&enemy, Pool::Enemy)};
  EXPECT_EQ(Names(*TargetSelectSvc::GetSpellSelectTargets(scene.battle(), *cast)), "a");
}

TEST_F(TargetSelectTest, ABuffIsAimedByItsTargetType) {
  auto& owner = Named('o', scene.Monster());
  auto& active = Named('a', scene.Monster());
  auto& passive = Named('p', scene.Monster());
  const auto buff = scene.Buff(owner, {}, {}, {.caster = &caster});
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = &active;
  trigger->triggerTarget = &passive;
  trigger->triggerTargetPos = Fixed64Vector3(Fixed64(3), Fixed64(0), Fixed64(4));
  const auto aimed = [&](BuffCastTargetType type, Ptr<EffectTrigger> by) {
    buff->targetType = type;
    const auto target = TargetSelectSvc::SelectBuffCastTarget(scene.battle(), *buff, by);
    return target ? std::string(1, target->name[0]) : "";
  };

  using Type = BuffCastTargetType;
  const struct {
    Type type;
    const char* withTrigger;
    const char* without;
  } cases[] = {{Type::BuffOwner, "o", "o"},       {Type::BuffCaster, "C", "C"},      {Type::EventActiveSide, "a", ""},
               {Type::EventPassiveSide, "p", ""}, {Type::UseEffectTarget, "o", "o"}, {Type::None, "", ""}};
  // Only the aim at the effect's target takes the trigger's position, and it keeps it when no trigger follows.
  for (const auto& [type, withTrigger, without] : cases) {
    // The position stays in the buff after a call, so without this reset the last row would still
    // see what UseEffectTarget wrote.
    buff->triggerTargetPos = Fixed64Vector3::zero;
    EXPECT_EQ(aimed(type, trigger.get()), withTrigger) << ToString(type);
    EXPECT_EQ(aimed(type, nullptr), without) << ToString(type);
    const bool takesThePosition = type == Type::UseEffectTarget;
    EXPECT_EQ(buff->triggerTargetPos, takesThePosition ? trigger->triggerTargetPos : Fixed64Vector3::zero)
        << ToString(type);
  }
  // None is tried once with a trigger and once without, hence two errors. The event sides without
  // a trigger select nobody and log nothing.
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(HasSubstr("invalid targetType None"), HasSubstr("invalid targetType None")));
}

TEST_F(TargetSelectTest, CastTargetsAreVisibleAndInRangeWithTheAiEnemyFirst) {
  EnemyAt('a', 0, 2000);
  auto& chosen = EnemyAt('b', 0, 4000);
  HeroStateSvc::AddState(EnemyAt('c', 2000, 0), HeroStateID::Stealth);
  EnemyAt('d', 0, 9000);
  Named('f', scene.Hero({.x = kX - 2000, .z = kZ}));
  auto& spell = scene.Spell(caster, {.maxDist = 5000});

  using Type = SpellCastTargetType;
  // The AI's enemy b leads the Enemy list, while All keeps it in its usual place. The stealthed c
  // is missing from Enemy but present in All, and d, at 9000, is beyond the range of 5000. A
  // caster without a creator gives nobody and no error.
  for (const auto& [type, expected] : {std::pair{Type::Enemy, "ba"},
                                       {Type::Friend, "Cf"},
                                       {Type::FriendExcludeSelf, "f"},
                                       {Type::Self, "C"},
                                       {Type::All, "Cfabc"},
                                       {Type::AllExcludeSelf, "fabc"},
                                       {Type::Creator, ""},
                                       {Type::None, ""}}) {
    spell.castTargetType = type;
    EXPECT_EQ(CastTargets(spell, &chosen), expected) << ToString(type);
  }
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("invalid targetType None")));

  spell.castTargetType = Type::Enemy;
  spell.targetCond = ToInt(Cond::TargetIsBoss);
  chosen.isBoss = true;
  // The spell's own condition applies to cast targets as well, so b drops out as a boss.
  EXPECT_EQ(CastTargets(spell), "a");
}

}  // namespace
}  // namespace Brask
