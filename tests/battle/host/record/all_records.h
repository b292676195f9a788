// Every record that the battle speaks, for checks that hold for all of them. A new record joins the list at the end.
#pragma once

#include "battle/host/record/battle_info.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/calc_records.h"
#include "battle/host/record/debug_outputs.h"
#include "battle/host/record/dungeon_info.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/input_records.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/record/replay_records.h"
#include "battle/host/record/reward_records.h"
#include "battle/host/record/side_progression.h"
#include "battle/host/record/simulator_records.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"

// Calls X(Record) once for each record.
// clang-format off
#define BRASK_BATTLE_RECORDS(X) \
  X(IDValue32) X(TypeIDValue32) X(IDValue32IL) X(IDValue64IL) X(IDValue32Up) X(IDValue64Up) X(DBHero) \
  X(DBEquipment) X(BattleArtifact) X(HeroInfo) X(DBTreasureSlot) X(TreasurePropData) X(TreasureLineUpData) \
  X(TreasureGemPropAtEndOne) X(TreasureGemPropAtEndInfo) X(TreasureInfo) X(DBCommander) X(CommanderInfo) \
  X(CommanderTreeNode) X(CommanderTree) X(ProfessionTreeNode) X(ProfessionTreeInfo) X(BattleHonorInfo) \
  X(DBWakeUpForAllOne) X(DBWakeUpForAllInfo) X(DBMilitaryUpForAllOne) X(DBMilitaryUpForAllInfo) \
  X(BattleInfoArena) X(BattleEmployee) X(DungeonHeroOne) X(RelicInfo) X(DungeonEnemyOne) X(DungeonEnemyInfo) \
  X(BattleDungeonInfo) X(DBRoleBase) X(BattleRoleInfo) X(BattleSideInfo) X(BattleHuntInfo) X(BattleInfoAll) \
  X(SetAutoFightInput) X(CastSpellTarget) X(HeroCastSpellInput) X(HeroCastSpellSelectTestInput) \
  X(ResumePauseBattleInput) X(CancelCastSpellInput) X(GmCmdInput) X(TDHeroOutInput) X(GetHeroPropInput) \
  X(AddSpellInput) X(EndingMovieFinishInput) X(GetBattleFullOpInput) X(CSBattleJsonInput) X(HurtDataOne) \
  X(EnterHeroInfo) X(HeroEnterOutput) X(LeaveHeroInfo) X(HeroLeaveOutPut) X(HeroDieOutput) \
  X(CommanderEnterOutput) X(SynHeroHpOutput) X(HeroEnergyChangeOutput) X(RageChangeOutput) \
  X(CommanderEnergyOutput) X(DissolveHealOutput) X(AddStateOutput) X(RemoveStateOutput) X(HeroStartMoveOutput) \
  X(HeroStopMoveOutput) X(OneActorPos) X(ActorPosSync) X(PropChangeType) X(HeroPropChangeOutput) \
  X(HeroHideStateOutput) X(StopHeroOutput) X(HeroPropIconOutput) X(HeroPropStateOutput) \
  X(FightSideChangeOutput) X(GetHeroPropOutput) X(ILRuntimeInitFinishOutput) X(BattleInitOutput) \
  X(GetPlayerBattleHerosOutput) X(GlobalSignOutput) X(SubDelayEnterTimeOutput) X(BattleStageEndOutput) \
  X(StageInitFinishOutput) X(SceneStageChangeOutput) X(BattleTipNotifyOutput) X(CommonManualHeroOutput) \
  X(SetAutoFightOutput) X(SuperSpellFreezeOtherResumeOutput) X(SuperSpellTimeFreezeOutput) \
  X(SuperSpellTimeResumeOutput) X(TDWaveStartOutput) X(TDWaveEndOutput) X(TDHeroCardOne) X(TDHeroCardInfo) \
  X(HeroSpellDebugInfo) X(HeroBuffDebugInfo) X(HeroSignDebugInfo) X(HeroPropDebugInfo) X(HeroDebugInfoOne) \
  X(HeroDebugInfoOutput) X(SelectSpellTarget) X(SpellPrepareOutput) X(SpellAttackOutput) X(SpellHitOutput) \
  X(SpellEndOutput) X(SpellInterruptOutput) X(BulletInfo) X(SpellBulletCreateOutput) \
  X(SpellBulletDestroyOutput) X(SpellJumpOutput) X(SpellChargeEndOutput) X(SpellCDInfoOutput) \
  X(SpellCommonCDInfoOutput) X(ChangeSpellRuneOutput) X(CastSpellResultOutput) \
  X(CastSpellSelectTestResultOutput) X(SpellInfoOne) X(AddSpellOutPut) X(SpellEffectAreaInfoOutput) \
  X(AddBuffOutput) X(RemoveBuffOutput) X(BuffCdInfoOutput) X(BuffInfoOne) X(CalcHeroPropInput) \
  X(CalcHeroPropOutput) X(CalcHeroPropSomeSysInput) X(CalcHeroPropSomeSysOutput) X(HundredTowerInput) \
  X(CalcTeamPowerInput) X(CalcTeamPowerHeroOne) X(HundredTowerInfo) X(CalcTeamPowerOutput) \
  X(CalcTeamUpPropInput) X(CalPropUpPropOne) X(CalPropUpHeroInfo) X(CalcTeamUpPropOutput) \
  X(CalcEquipPowerInput) X(CalcEquipPowerOutput) X(GetHeroSpellInput) X(GetHeroSpellOutput) \
  X(SimulatorPlayerInfo) X(BattleSimulatorHero) X(BattleSimulatorOne) X(CsBattleSimulatorReq) \
  X(HangupBattleHeroOne) X(HangupBattleInfo) X(FightHero) X(FightHeroSpell) X(KillOneInfo) X(OneFightInfo) \
  X(BattleSkillDmgTypeHurt) X(BattleSkillHurt) X(BattleEnergySkillHitCount) X(BattleEnergySkillHits) \
  X(BattleMainlandScore) X(BattleStatistics) X(BattleHeroBriefInfo) X(BattleCommanderBriefInfo) \
  X(BattleTreasureBriefInfo) X(BattleRoleBriefInfo) X(BattleBriefStatistics) X(BattleGetStatisticsOutput) \
  X(BattleEndOutput) X(BattleReplayInfo) X(BattleBreakpointOutput) X(GetBattleFullOpOutput) \
  X(CSBattleFullOpInfo) X(CSBattleReplay) X(CSMainlandFinishReq) X(CSCheckFailBattleInfo) X(DropDataOne) \
  X(DropDataOneFromDropMaster) X(CSMainlandDropOne) X(ILMainlandDrop) X(TreasureDrop) X(OneHeroAtlasGroup) \
  X(DBHeroAtlasData)
// clang-format on
