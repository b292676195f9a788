/*
 * Applies jump, roll, swap, flash and charge effects to a small scene and compares where creatures
 * are sent. The tests run one effect with a parameter list, at a creature or at a point, and read
 * the goal back with Destination; some also step frames to see the arrival. hero starts at (6000,
 * 10000) and foe at (6000, 15000), so the distances can be checked by hand.
 */
#include "battle/ai/state/movement.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/rules/sign_svc.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "tests/battle/damage/effect/effect_test.h"

namespace Brask {
namespace {

struct MoveCase {
  std::vector<int32_t> params;
  int32_t x;
  int32_t z;
};

class JumpTest : public EffectTest {
 protected:
  // These places differ from where hero and foe stand, so a mode that reads the wrong one lands
  // visibly elsewhere.
  JumpTest() {
    AddRow(MainlandPosGroupDesc{.id = 7, .side = 1, .posX = {2000}, .posZ = {3000}});
    hero.lastManualPos = Vector3IntFloat(1000, 0, 4000);
    cast->casterPosOnStart = Vector3IntFloat(9000, 0, 9000);
  }
};

TEST_F(JumpTest, ModesAtACreature) {
  // No frames run between cases, so hero stays at z 10000. Mode 8 with 2000 goes forward to 12000.
  // Mode 10 with 1500 stops that far short of foe, at 13500, and with 90000 it stays put rather
  // than go backward. Group 8 has no row, so mode 6 stays put too.
  const MoveCase cases[] = {
      {{1, 2000}, 6000, 8000},          {{3}, 6000, 16000}, {{5}, 6000, 15000},       {{6, 0, 0, 7}, 2000, 3000},
      {{6, 0, 0, 8}, 6000, 10000},      {{7}, 1000, 4000},  {{8, 2000}, 6000, 12000}, {{10, 0, 0, 1500}, 6000, 13500},
      {{10, 0, 0, 90000}, 6000, 10000}, {{11}, 9000, 9000}, {{12}, 6000, 15000},      {{13, 3000}, 6000, 13000},
      {{13, 5100}, 6000, 16100},  // The first free point past the body; longer ones are tried first.
  };
  for (const auto& [params, x, z] : cases) {
    hero.aiData._targetMovePos = nullptr;
    Run(Type::Jump, params);
    EXPECT_THAT(Destination(hero), IsAt(x, z)) << "mode " << params[0];
  }
}

TEST_F(JumpTest, ModesAtAPosition) {
  // The point lies on +x from hero. Mode 1 backs off from 6000 to 4000, while mode 17 measures
  // from the point: 10000 - 6000 = 4000, which is behind hero.
  const MoveCase cases[] = {
      {{0}, 10000, 10000},
      {{1, 2000}, 4000, 10000},
      {{6, 0, 0, 8}, 10000, 10000},
      {{8, 1000}, 7000, 10000},
      {{10, 0, 0, 1000}, 9000, 10000},
      {{11}, 9000, 9000},
      {{12, 500, 0, 1}, 6500, 10000},
      {{14}, 6000, 10000},
      {{17, 1000}, 9000, 10000},
      {{17, 6000}, 4000, 10000},
      {{18, 500}, 11000, 10000},
      {{99}, 10000, 10000},
  };
  for (const auto& [params, x, z] : cases) {
    // Set again for each case, because the modes here other than 17 drop it.
    hero.aiData._targetInView = &foe;
    RunAt(Type::Jump, params, 10000, 10000);
    EXPECT_THAT(Destination(hero), IsAt(x, z)) << "mode " << params[0];
    EXPECT_EQ(hero.aiData._targetInView == &foe, params[0] == 17) << "mode " << params[0];
  }
}

TEST_F(JumpTest, ACastJumpLandsAndTakesItsTarget) {
  Use(Type::Jump, {8, 2000, 330});
  EXPECT_EQ(hero.aiData._targetInView, &foe);
  EXPECT_EQ(scene.Outputs<SpellJumpOutput>(BattleIOType::SpellJump).at(0).jumpTime, 330);
  // 330 ms is ten frames of 33 ms, so twelve are enough to land.
  scene.Frames(12);
  EXPECT_THAT(PosOf(hero), IsAt(6000, 12000));
}

TEST_F(JumpTest, TheEnemyCentreIsCutToWholeUnits) {
  Use(Type::Jump, {16, 0, 0, 1900});
  EXPECT_THAT(Destination(foe), IsAt(6875, 24000));
}

TEST_F(JumpTest, ATriggerKnocksItsOwnTargetUnlessThereIsNoRoom) {
  auto& other = EnemyAt(2000, 15000);
  Trigger().triggerCaster = &hero;
  cast->effectTrigger->triggerCastTarget = &other;
  // Stands exactly where a push of 3000 from z 15000 would end; a push of 1000 ends at 16000,
  // which is free.
  EnemyAt(2000, 18000);

  Run(Type::Jump, {14, 3000});
  EXPECT_NE(other.aiData._action, HeroActionType::Jump);
  Run(Type::Jump, {14, 1000});
  EXPECT_THAT(Destination(other), IsAt(2000, 16000));
  EXPECT_NE(foe.aiData._action, HeroActionType::Jump);
}

TEST_F(JumpTest, WhatItLacksIsLoggedAndNobodyJumps) {
  hero.lastManualPos.reset();
  // Mode 17 works at a point but not at a creature, and mode 14 has no trigger to take its target
  // from.
  for (const auto& [mode, error] : {std::pair{7, "no manual cast"}, {14, "need effectTrigger"}, {17, "not handle"}}) {
    Use(Type::Jump, {mode});
    ExpectError(error);
  }
  RunAt(Type::Jump, {7}, 0, 0);
  ExpectError("no manual cast");
  EXPECT_THAT(scene.Outputs<SpellJumpOutput>(BattleIOType::SpellJump), IsEmpty());
}

TEST_F(JumpTest, OnlyTheAiRetreats) {
  hero.aiData._targetInView = &foe;
  RunAt(Type::ForceMoveByCastMode, {1, 2000}, 9000, 9000);
  // The retreat leads 2000 away from the foe in view, from z 10000 to 8000, and ignores the cast
  // point. The manual cast below goes to that point instead.
  EXPECT_THAT(Destination(hero), IsAt(6000, 8000));
  cast->isManualCast = true;
  RunAt(Type::ForceMoveByCastMode, {1, 2000}, 9000, 9000);
  EXPECT_THAT(Destination(hero), IsAt(9000, 9000));
}

TEST_F(JumpTest, ARollClosesInOrDrawsAllPointsButOne) {
  Run(Type::Roll, {0, 1, 1000, 300});
  EXPECT_THAT(Destination(hero), IsAt(6000, 11000));
  EXPECT_EQ(scene.TakeDraws(), 0);

  scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal)});
  // The Normal spell made above turns the roll from closing in on foe to drawing a point. The draw
  // count was emptied before, so the seven belong to this roll.
  scene.RigNextDraw(7, 1);
  Run(Type::Roll, {0, 1, 1000, 300});
  EXPECT_EQ(scene.TakeDraws(), 7);
  EXPECT_THAT(Destination(hero), IsAt(5000, 10000));
}

TEST_F(JumpTest, TwoCreaturesSwapUnseen) {
  Use(Type::Transposition, {0, 0, 200});
  EXPECT_THAT(Destination(hero), IsAt(6000, 15000));
  EXPECT_THAT(Destination(foe), IsAt(6000, 10000));
  EXPECT_THAT(scene.Outputs<SpellJumpOutput>(BattleIOType::SpellJump), IsEmpty());
}

TEST_F(JumpTest, ASpecialFlashAppearsAndJumpsHome) {
  RunAt(Type::SpecialFlash, {200, 0}, 9000, 12000);
  EXPECT_THAT(PosOf(hero), IsAt(9000, 12000));
  EXPECT_FALSE(hero.aiData.JumpInfo->OnJumpEvent);
  // The way back is a timed jump whose 200 ms fit into eight frames.
  scene.Frames(8);
  EXPECT_THAT(PosOf(hero), IsAt(6000, 10000));
}

class ChargeEffectTest : public EffectTest {};

TEST_F(ChargeEffectTest, TheTypeDecidesTheRunAtACreature) {
  struct Case {
    int32_t type, param, z;
    bool ignoreBlock;
  };
  // Type 8 stops param short of foe, 15000 - 2000 = 13000, and with 6000 it stays at 10000 rather
  // than run backward. Type 3 goes past foe by param, though 400 still gives 1000. Type 6 counts
  // its 7000 from hero.
  const Case cases[] = {{1, 0, 14000, false},    {3, 400, 16000, false}, {3, 2000, 17000, false},
                        {4, 2000, 12000, false}, {6, 7000, 17000, true}, {7, 3000, 13000, true},
                        {8, 2000, 13000, true},  {8, 6000, 10000, true}, {9, 0, 14000, true}};
  for (const auto& [type, param, z, ignoreBlock] : cases) {
    Run(Type::Charge, {type, 0, 0, 0, 0, param});
    EXPECT_THAT(Destination(hero), IsAt(6000, z)) << "type " << type;
    EXPECT_EQ(hero.aiData._chargeInfo->ignoreBlock, ignoreBlock) << "type " << type;
    EXPECT_EQ(hero.aiData._chargeInfo->targetCorrection, type == 7) << "type " << type;
  }
}

TEST_F(ChargeEffectTest, ARunToAPointStaysOnTheMap) {
  RunAt(Type::Charge, {1, 0, 0, 0, 0, 0, 3}, 9000, 14000);
  EXPECT_THAT(Destination(hero), IsAt(9000, 14000));
  // 6000 - 6500 would be -500, off the map, so the run is cut at 100.
  RunAt(Type::Charge, {1, 0, 0, 0, 0, 6500, 1}, 0, 10000);
  EXPECT_THAT(Destination(hero), IsAt(100, 10000));

  cast = scene.CastParam(foe);
  RunAt(Type::Charge, {11, 0, 0, 0, 0, 2000, 4}, 0, 0);
  EXPECT_THAT(Destination(foe), IsAt(6000, 13000));
  EXPECT_EQ(foe.aiData._chargeInfo->chargeType, ChargeType::Take);
  EXPECT_EQ(foe.aiData._chargeInfo->TakeInfo->RadiusType, 4);
}

TEST_F(ChargeEffectTest, ACaptureTakesWhomItHasRoomForAndClearsEverySign) {
  auto& second = EnemyAt(2000, 15000);
  // Both enemies carry sign 5 but one is taken, so the check on second shows that those left
  // behind lose their signs as well.
  for (auto* enemy : {&foe, &second}) BattleSignSvc::AddSign(*enemy, SignCreateType::Caster, hero.objId, 5, -1, 1);

  Use(Type::Charge, {10, 0, 0, 0, 0, 0, 0, 0, 1, 5});

  EXPECT_EQ(foe.beTakeSource, &hero);
  EXPECT_FALSE(second.beTakeSource);
  EXPECT_THAT(second.signList, IsEmpty());
}

TEST_F(ChargeEffectTest, ABuffCannotChargeToAPoint) {
  RunFromBuffOn(hero);
  RunAt(Type::Charge, {1}, 9000, 14000);
  ExpectError("need BattleSpell");
  EXPECT_FALSE(hero.aiData._chargeInfo);
}

}  // namespace
}  // namespace Brask
