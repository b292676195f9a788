/*
 * Applies effects that act on the battle as a whole or on a creature's place in it, such as
 * absence, duel, change of side, scene stage and dead line. The tests cast from caster, usually at
 * enemy, and read the result from the creature, the battle object or the recorded outputs. Absence
 * is followed by stepping frames of 33 ms until isLeave drops, so the frames already run count
 * towards it.
 */
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/world/map/ai_map_actor.h"
#include "tests/battle/effect/effect_test.h"

namespace Brask {
namespace {

class BattleStateEffectTest : public EffectTest {
 protected:
  // Gives up after 100 frames, about 3300 ms, so a creature that stays away fails a check instead
  // of hanging the test. The longest full wait here is 3000 ms.
  int32_t FramesUntilBack(const BattleHero& hero) {
    int32_t frames = 0;
    for (; hero.isLeave && frames < 100; ++frames) scene.Frames();
    return frames;
  }

  BattleObj& battle = scene.battle();
};

TEST_F(BattleStateEffectTest, AbsenceEndsByTimeOrByItsConditionAfterTheMinimum) {
  const auto returned = Listen(enemy, BuffEffectEvent::ReturnBattle);
  auto& mate = scene.Monster();
  // 330 ms make ten frames. Condition 2 holds enemy while a creature with the given DescId is
  // there, so 77 frees it after one frame. The sixth value is a minimum: condition 3 waits for 99
  // ms, and where the minimum is 330 the full time of 99 ends the absence first.
  const std::pair<Params, int32_t> cases[] = {{{330, 5}, 10},
                                              {{330, 2, mate.DescId}, 10},
                                              {{330, 2, 77}, 1},
                                              {{330, 3, 0, 0, 0, 99}, 3},
                                              {{99, 3, 0, 0, 0, 330}, 3}};
  for (const auto& [params, frames] : cases) {
    Cast(Type::LeaveBattle, params);
    EXPECT_FALSE(enemy.MapActor->IsInMap());
    EXPECT_TRUE(HeroStateSvc::IsInState(enemy, HeroStateID::HideShow));
    EXPECT_EQ(FramesUntilBack(enemy), frames) << testing::PrintToString(params);
    EXPECT_TRUE(enemy.MapActor->IsInMap());
    EXPECT_THAT(enemy.state.value, testing::Each(0));
  }
  EXPECT_EQ(returned->execCount, 5);
}

TEST_F(BattleStateEffectTest, FeignedDeathRaisesTheEventsOfADeath) {
  auto& helper = scene.Hero();
  // helper has to hurt enemy first to count as a secondary attacker when the death is feigned.
  scene.Hurt(enemy, 1, {.caster = &helper});
  const BuffList listeners{Listen(scene.Monster(), BuffEffectEvent::FriendDie),
                           Listen(helper, BuffEffectEvent::SecondaryAttack),
                           Listen(helper, BuffEffectEvent::OnlySelfAlive), Listen(enemy, BuffEffectEvent::SelfDie)};

  Cast(Type::LeaveBattle, {330, 0, 0, 0, 1, 0, 1});
  for (const auto& listener : listeners) EXPECT_EQ(listener->execCount, 1) << ToString(listener->totalActiveEvent);
  EXPECT_TRUE(enemy.MapActor->IsInMap());
  EXPECT_FALSE(HeroStateSvc::IsInState(enemy, HeroStateID::HideShow));

  // A second absence is refused while the first one runs and leaves its time at 330.
  RunUnder(scene.CastParam(caster), enemy, Effect(Type::LeaveBattle, {9000}));
  ExpectError("isLeave");
  EXPECT_EQ(enemy.leaveBattleData->leaveTimeMs, 330);
}

TEST_F(BattleStateEffectTest, DuelSendsTheOthersAwayUntilADuellistDies) {
  BuffRows({1, 2, 3});
  MonsterRow(70, HeroType::MagicField);
  auto& other = scene.Hero();
  auto& absent = scene.Monster();
  CastOn(absent, Type::LeaveBattle, {9000});

  const Params duel{3000, ToInt(ReturnCondType::DuelHeroDie), 0, 0, 0, 0, 70, 1, 2, 3};
  Cast(Type::DuelSpace, duel);
  Cast(Type::DuelSpace, duel);
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(6875, 19000)));
  EXPECT_EQ(Newest().survieTime, 5000);
  EXPECT_EQ(BuffOn(Newest(), 1).remainTime, 3000);
  // absent was already away for 9000 ms, and the duel replaces that with its own 3000.
  EXPECT_EQ(absent.leaveBattleData->leaveTimeMs, 3000);

  scene.Frames(3);
  EXPECT_TRUE(other.isLeave);
  scene.Kill(enemy);
  EXPECT_LE(FramesUntilBack(other), 2);
  EXPECT_THAT(BuffsOf(other), ElementsAre(2, 3));
  // The duellist's death frees other, while absent sits out the time. It also lacks buff 2, which
  // went to the creature that the duel itself sent away.
  EXPECT_TRUE(absent.isLeave);
  FramesUntilBack(absent);
  EXPECT_THAT(BuffsOf(absent), ElementsAre(3));
}

TEST_F(BattleStateEffectTest, CreatureThatStaysOnTheMapComesBackWithoutTheReturnBuff) {
  BuffRows({3});
  auto& stays = scene.Hero();
  Cast(Type::DuelSpace, {330, 0, 0, 0, /*stays on the map=*/1, 0, 0, 0, 0, 3});
  EXPECT_TRUE(stays.isLeave);
  EXPECT_TRUE(stays.MapActor->IsInMap());
  EXPECT_EQ(stays.leaveBattleData->returnLeaveBuffId, 3);

  // The return buff is stored but not given, since this creature did not leave the map.
  EXPECT_EQ(FramesUntilBack(stays), 10);
  EXPECT_THAT(BuffsOf(stays), IsEmpty());
  EXPECT_THAT(stays.state.value, testing::Each(0));
}

TEST_F(BattleStateEffectTest, SideChangeMovesACreatureWithOrWithoutACreator) {
  auto& pet = scene.Summon(enemy);
  CastOn(pet, Type::ForceChangeHeroSide, {BattleSide::AllEnemy});
  Cast(Type::ForceChangeHeroSide);
  // enemy is on caster's side by now, so this makes no third output record.
  Cast(Type::ForceChangeHeroSide);

  EXPECT_THAT(battle.herosA, ElementsAre(&caster, &enemy));
  EXPECT_THAT(battle.herosB, IsEmpty());
  EXPECT_THAT(battle.pubEnemy, ElementsAre(&pet));
  // The change sets a creator but does not list enemy among caster's summons, and initSide keeps
  // the side it began with. The pet, moved on its own, drops out of enemy's summons.
  EXPECT_EQ(enemy.creator, &caster);
  EXPECT_EQ(enemy.initSide, BattleSide::SideB);
  EXPECT_THAT(enemy.summons, IsEmpty());
  EXPECT_THAT(caster.summons, IsEmpty());
  EXPECT_THAT(scene.Outputs<FightSideChangeOutput>(BattleIOType::FightSideChangeOutput), SizeIs(2));
}

TEST_F(BattleStateEffectTest, DeadLineFollowsTheSceneStage) {
  AddRow(MainlandPosGroupDesc{.id = 9, .side = 1, .posZ = {1000, 16000}});
  const Params line{ToInt(HeroDieReason::FallDeath), 1, 9};
  // The row holds two z values, one for each stage, so stage 6 has no line.
  battle.sceneStage = 6;
  Cast(Type::SetDeadArea, line);
  ExpectError("sceneStage 6");

  Cast(Type::SceneStageChange, {1, 2});
  Cast(Type::SceneStageChange, {1, 2});
  const auto changes = scene.Outputs<SceneStageChangeOutput>(BattleIOType::SceneStageChangeOutput);
  ASSERT_THAT(changes, SizeIs(1));
  EXPECT_EQ(changes[0].stage, 2);

  Cast(Type::SetDeadArea, {line[0], 2, 30000});
  // In stage 2 the row gives z 16000. The next frame kills caster behind that line and spares
  // enemy.
  Cast(Type::SetDeadArea, line);
  scene.Frames();
  EXPECT_EQ(caster.dieReason, HeroDieReason::FallDeath);
  EXPECT_FALSE(enemy.isDead);
}

TEST_F(BattleStateEffectTest, SideFunctionFeedsTheSummons) {
  BuffRows({1, 2});
  auto& pet = scene.Summon(caster);
  CastOn(caster, Type::AddSideFunction, {1, 1, 2, 10, 35});
  CastOn(caster, Type::AddSideFunctionRecordValue, {1, 90});
  scene.Frames();
  EXPECT_EQ(Layers(pet, 1), 1);
  EXPECT_EQ(Layers(pet, 2), 3);
}

TEST_F(BattleStateEffectTest, BattleRecordsAWinAnEggAndATip) {
  battle.initBattleData->PaintedEggId = 4;
  Cast(Type::SetPaintedEggSuccess, {4});
  Cast(Type::SetPaintedEggSuccess, {5});
  ExpectError("error eggid 5 4");
  EXPECT_EQ(battle.battleStats->SuccessEggId, 4);

  Cast(Type::WinBattle);
  Cast(Type::BattleTipNotify, {3});
  EXPECT_TRUE(battle.effectWin);
  EXPECT_THAT(scene.OutputCodes(), testing::Contains(BattleIOType::BattleTipNotifyOutput));
}

TEST_F(BattleStateEffectTest, CreatureStateIsOverwritten) {
  for (int i = 0; i < 4; ++i) HeroStateSvc::AddState(enemy, HeroStateID::Sleep);
  HeroStateSvc::AddState(enemy, HeroStateID::NoMove);
  Cast(Type::RemoveState, {5, 1, 0, 1});
  // The effect leaves the count of state 5 at 1, not at zero.
  EXPECT_EQ(enemy.state.value[5], 1);
  EXPECT_EQ(enemy.state.value[1], 1);

  scene.Shield(caster, 30);
  scene.Shield(scene.Hero(), 12);
  scene.Shield(enemy, 500);
  Cast(Type::UpdateProp, {1, ToInt(Prop::SpellHit)});
  // The sum of the shields on caster's side, 30 + 12; the 500 on enemy itself is not counted.
  EXPECT_EQ(PropOf(enemy, Prop::SpellHit), 42);

  auto& other = scene.Monster();
  for (BattleHero* hero : {&enemy, &other}) hero->hurtTimeMap[caster.objId] = 1;
  // Cast at enemy, but the DescId picks other: its record of who hurt it is emptied, and enemy's
  // is kept.
  Cast(Type::RmHurtTimeForTarget, {0, other.DescId, 800});
  EXPECT_EQ(other.hurtCd, 800);
  EXPECT_TRUE(other.hurtTimeMap.empty());
  EXPECT_FALSE(enemy.hurtTimeMap.empty());
}

}  // namespace
}  // namespace Brask
