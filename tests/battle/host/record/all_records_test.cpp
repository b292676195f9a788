// Checks that hold for every record of the battle. A new record joins the list at the end.
#include <gtest/gtest.h>

#include <typeinfo>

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
#include "core/record/json_format.h"
#include "core/record/raw_value.h"
#include "core/record/wire_format.h"

namespace Brask {
namespace {

// Gives every number and text below `value` a value of its own, and every list two elements.
void Fill(const ValueType& type, void* value, int32_t& serial) {
  ++serial;
  switch (type.kind) {
    case ValueKind::Bool: return StoreRaw(value, true);
    case ValueKind::Int32:
    case ValueKind::UInt32: return StoreRaw(value, -serial);
    case ValueKind::Int64:
    case ValueKind::UInt64: return StoreRaw(value, -(int64_t{serial} << 40));
    case ValueKind::Text: *static_cast<std::string*>(value) = std::to_string(serial); return;
    case ValueKind::List: Fill(*type.element, type.add(value), serial); [[fallthrough]];
    case ValueKind::Nullable: return Fill(*type.element, type.add(value), serial);
    case ValueKind::Record:
      for (const Field& field : type.fields) Fill(*field.type, field.In(value), serial);
      return;
    default: FAIL() << "The battle's records have no member of this kind";
  }
}

void ExpectSurvivesBothForms(const ValueType& type, void* original, void* fromBytes, void* fromJson) {
  int32_t serial = 0;
  Fill(type, original, serial);
  const Bytes bytes = BinSerialize::SerializeClass(type, original);
  const std::string json = JsonSerialize::SerializeValue(type, original);

  BinSerialize::DeserializeClass(type, bytes, fromBytes);
  JsonSerialize::DeserializeValue(type, json, fromJson);

  EXPECT_EQ(JsonSerialize::SerializeValue(type, fromBytes), json);
  EXPECT_EQ(BinSerialize::SerializeClass(type, fromJson), bytes);
}

struct AnyValue {
  template <class T>
  operator T() const {
    return T{};
  }
};

// The number of data members, found without the field list: the most values that initialise the aggregate.
template <class Record, class... Values>
constexpr size_t CountMembers() {
  if constexpr (requires { Record{Values{}..., AnyValue{}}; }) {
    return CountMembers<Record, Values..., AnyValue>();
  } else {
    return sizeof...(Values);
  }
}

// A member that is left out of the list, or moved within it, shifts the wire tags of those after it.
void ExpectListsMembersInOrder(const ValueType& type, size_t memberCount) {
  EXPECT_EQ(type.fields.size(), memberCount);
  for (size_t i = 1; i < type.fields.size(); ++i) {
    EXPECT_LT(type.fields[i - 1].offset, type.fields[i].offset) << type.fields[i].name;
  }
}

template <class Record>
void Check() {
  SCOPED_TRACE(typeid(Record).name());
  Record original, fromBytes, fromJson;
  ExpectListsMembersInOrder(TypeOf<Record>(), CountMembers<Record>());
  ExpectSurvivesBothForms(TypeOf<Record>(), &original, &fromBytes, &fromJson);
}

template <class... Records>
void CheckEach() {
  (Check<Records>(), ...);
}

TEST(AllRecordsTest, EachListsItsMembersInOrderAndSurvivesBothForms) {
  CheckEach<
      IDValue32, TypeIDValue32, IDValue32IL, IDValue64IL, IDValue32Up, IDValue64Up, DBHero, DBEquipment, BattleArtifact,
      HeroInfo, DBTreasureSlot, TreasurePropData, TreasureLineUpData, TreasureGemPropAtEndOne, TreasureGemPropAtEndInfo,
      TreasureInfo, DBCommander, CommanderInfo, CommanderTreeNode, CommanderTree, ProfessionTreeNode,
      ProfessionTreeInfo, BattleHonorInfo, DBWakeUpForAllOne, DBWakeUpForAllInfo, DBMilitaryUpForAllOne,
      DBMilitaryUpForAllInfo, BattleInfoArena, BattleEmployee, DungeonHeroOne, RelicInfo, DungeonEnemyOne,
      DungeonEnemyInfo, BattleDungeonInfo, DBRoleBase, BattleRoleInfo, BattleSideInfo, BattleHuntInfo, BattleInfoAll,
      SetAutoFightInput, CastSpellTarget, HeroCastSpellInput, HeroCastSpellSelectTestInput, ResumePauseBattleInput,
      CancelCastSpellInput, GmCmdInput, TDHeroOutInput, GetHeroPropInput, AddSpellInput, EndingMovieFinishInput,
      GetBattleFullOpInput, CSBattleJsonInput, HurtDataOne, EnterHeroInfo, HeroEnterOutput, LeaveHeroInfo,
      HeroLeaveOutPut, HeroDieOutput, CommanderEnterOutput, SynHeroHpOutput, HeroEnergyChangeOutput, RageChangeOutput,
      CommanderEnergyOutput, DissolveHealOutput, AddStateOutput, RemoveStateOutput, HeroStartMoveOutput,
      HeroStopMoveOutput, OneActorPos, ActorPosSync, PropChangeType, HeroPropChangeOutput, HeroHideStateOutput,
      StopHeroOutput, HeroPropIconOutput, HeroPropStateOutput, FightSideChangeOutput, GetHeroPropOutput,
      ILRuntimeInitFinishOutput, BattleInitOutput, GetPlayerBattleHerosOutput, GlobalSignOutput,
      SubDelayEnterTimeOutput, BattleStageEndOutput, StageInitFinishOutput, SceneStageChangeOutput,
      BattleTipNotifyOutput, CommonManualHeroOutput, SetAutoFightOutput, SuperSpellFreezeOtherResumeOutput,
      SuperSpellTimeFreezeOutput, SuperSpellTimeResumeOutput, TDWaveStartOutput, TDWaveEndOutput, TDHeroCardOne,
      TDHeroCardInfo, HeroSpellDebugInfo, HeroBuffDebugInfo, HeroSignDebugInfo, HeroPropDebugInfo, HeroDebugInfoOne,
      HeroDebugInfoOutput, SelectSpellTarget, SpellPrepareOutput, SpellAttackOutput, SpellHitOutput, SpellEndOutput,
      SpellInterruptOutput, BulletInfo, SpellBulletCreateOutput, SpellBulletDestroyOutput, SpellJumpOutput,
      SpellChargeEndOutput, SpellCDInfoOutput, SpellCommonCDInfoOutput, ChangeSpellRuneOutput, CastSpellResultOutput,
      CastSpellSelectTestResultOutput, SpellInfoOne, AddSpellOutPut, SpellEffectAreaInfoOutput, AddBuffOutput,
      RemoveBuffOutput, BuffCdInfoOutput, BuffInfoOne, CalcHeroPropInput, CalcHeroPropOutput, CalcHeroPropSomeSysInput,
      CalcHeroPropSomeSysOutput, HundredTowerInput, CalcTeamPowerInput, CalcTeamPowerHeroOne, HundredTowerInfo,
      CalcTeamPowerOutput, CalcTeamUpPropInput, CalPropUpPropOne, CalPropUpHeroInfo, CalcTeamUpPropOutput,
      CalcEquipPowerInput, CalcEquipPowerOutput, GetHeroSpellInput, GetHeroSpellOutput, SimulatorPlayerInfo,
      BattleSimulatorHero, BattleSimulatorOne, CsBattleSimulatorReq, HangupBattleHeroOne, HangupBattleInfo, FightHero,
      FightHeroSpell, KillOneInfo, OneFightInfo, BattleSkillDmgTypeHurt, BattleSkillHurt, BattleEnergySkillHitCount,
      BattleEnergySkillHits, BattleMainlandScore, BattleStatistics, BattleHeroBriefInfo, BattleCommanderBriefInfo,
      BattleTreasureBriefInfo, BattleRoleBriefInfo, BattleBriefStatistics, BattleGetStatisticsOutput, BattleEndOutput,
      BattleReplayInfo, BattleBreakpointOutput, GetBattleFullOpOutput, CSBattleFullOpInfo, CSBattleReplay,
      CSMainlandFinishReq, CSCheckFailBattleInfo, DropDataOne, DropDataOneFromDropMaster, CSMainlandDropOne,
      ILMainlandDrop, TreasureDrop, OneHeroAtlasGroup, DBHeroAtlasData>();
}

}  // namespace
}  // namespace Brask
