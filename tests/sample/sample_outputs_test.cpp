// Every output of the sample's battles, read back as the record that its code carries.
#include <map>
#include <set>

#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/calc_records.h"
#include "battle/host/record/debug_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "core/record/wire_format.h"
#include "tests/support/sample/sample_test.h"

namespace Brask {
namespace {

using namespace testing;

// Serves here only to bound how long each record is played.
constexpr int32_t kFramesPerMinute = 1818;

using Reader = bool (*)(const Bytes& bytes);

// A payload of another record fails on a tag that its reader lacks, or comes back in other bytes.
template <class Record>
bool Reencodes(const Bytes& bytes) {
  try {
    // The whole payload is compared and not single fields, so a value that the record reads but
    // does not write back in the same way shows up too.
    return BinSerialize::Serialize(BinSerialize::Deserialize<Record>(bytes)) == bytes;
  } catch (const std::exception&) {
    // A reader that throws means only that the bytes are not this record. The exception must not
    // leave the event callback, or the play would break off and the remaining events would go
    // unchecked.
    return false;
  }
}

// The record of each output code.
const std::map<BattleIOType, Reader>& OutputRecords() {
  // Built at the first call and shared by all later ones. Each entry names an instance of
  // Reencodes, so the record's type is fixed here, while the caller needs only the code. Two codes
  // may carry one record, as AddSpellOutput and ReplaceManualSpellOutput do. A code that a sample
  // battle sends must have its row here, or the test counts it as misread. A code listed twice
  // would keep only its first row.
  static const std::map<BattleIOType, Reader> records = {
      {BattleIOType::GMGetHeroDebugInfoOut, &Reencodes<HeroDebugInfoOutput>},
      {BattleIOType::ILRuntimeInitFinish, &Reencodes<ILRuntimeInitFinishOutput>},
      {BattleIOType::SuperSpellFreezeOtherResume, &Reencodes<SuperSpellFreezeOtherResumeOutput>},
      {BattleIOType::SuperSpellTimeFreeze, &Reencodes<SuperSpellTimeFreezeOutput>},
      {BattleIOType::SuperSpellTimeResume, &Reencodes<SuperSpellTimeResumeOutput>},
      {BattleIOType::SetAutoFightOut, &Reencodes<SetAutoFightOutput>},
      {BattleIOType::PlayerBattleHerosOut, &Reencodes<GetPlayerBattleHerosOutput>},
      {BattleIOType::BattleInit, &Reencodes<BattleInitOutput>},
      {BattleIOType::HeroHurt, &Reencodes<HurtDataOne>},
      {BattleIOType::HeroEnergyChange, &Reencodes<HeroEnergyChangeOutput>},
      {BattleIOType::HeroDie, &Reencodes<HeroDieOutput>},
      {BattleIOType::HeroEnter, &Reencodes<HeroEnterOutput>},
      {BattleIOType::HeroLeave, &Reencodes<HeroLeaveOutPut>},
      {BattleIOType::BattleEnd, &Reencodes<BattleEndOutput>},
      {BattleIOType::CommanderEnter, &Reencodes<CommanderEnterOutput>},
      {BattleIOType::AddBuff, &Reencodes<AddBuffOutput>},
      {BattleIOType::RemoveBuff, &Reencodes<RemoveBuffOutput>},
      {BattleIOType::AddState, &Reencodes<AddStateOutput>},
      {BattleIOType::RemoveState, &Reencodes<RemoveStateOutput>},
      {BattleIOType::ChangeSpellRune, &Reencodes<ChangeSpellRuneOutput>},
      {BattleIOType::SpellBulletCreate, &Reencodes<SpellBulletCreateOutput>},
      {BattleIOType::SpellBulletDestroy, &Reencodes<SpellBulletDestroyOutput>},
      {BattleIOType::SpellPrepare, &Reencodes<SpellPrepareOutput>},
      {BattleIOType::SpellAttack, &Reencodes<SpellAttackOutput>},
      {BattleIOType::SpellHit, &Reencodes<SpellHitOutput>},
      {BattleIOType::SpellInterrupt, &Reencodes<SpellInterruptOutput>},
      {BattleIOType::SpellJump, &Reencodes<SpellJumpOutput>},
      {BattleIOType::SpellChargeEnd, &Reencodes<SpellChargeEndOutput>},
      {BattleIOType::SpellEnd, &Reencodes<SpellEndOutput>},
      {BattleIOType::SpellCDInfo, &Reencodes<SpellCDInfoOutput>},
      {BattleIOType::SpellCommonCDInfo, &Reencodes<SpellCommonCDInfoOutput>},
      {BattleIOType::CastSpellResult, &Reencodes<CastSpellResultOutput>},
      {BattleIOType::AddSpellOutput, &Reencodes<AddSpellOutPut>},
      {BattleIOType::CastSpellSelectTestResult, &Reencodes<CastSpellSelectTestResultOutput>},
      {BattleIOType::SpellAreaInfoOutput, &Reencodes<SpellEffectAreaInfoOutput>},
      {BattleIOType::ReplaceManualSpellOutput, &Reencodes<AddSpellOutPut>},
      {BattleIOType::StartMove, &Reencodes<HeroStartMoveOutput>},
      {BattleIOType::StopMove, &Reencodes<HeroStopMoveOutput>},
      {BattleIOType::TDWaveStart, &Reencodes<TDWaveStartOutput>},
      {BattleIOType::TDWaveEnd, &Reencodes<TDWaveEndOutput>},
      {BattleIOType::TDHeroCardInfo, &Reencodes<TDHeroCardInfo>},
      {BattleIOType::HeroProp, &Reencodes<CalcHeroPropOutput>},
      {BattleIOType::GetHeroPropOutput, &Reencodes<GetHeroPropOutput>},
      {BattleIOType::CalcTeamPowerOutput, &Reencodes<CalcTeamPowerOutput>},
      {BattleIOType::CalcEquipPowerOutput, &Reencodes<CalcEquipPowerOutput>},
      {BattleIOType::HeroPropChangeOutput, &Reencodes<HeroPropChangeOutput>},
      {BattleIOType::HeroRageChange, &Reencodes<RageChangeOutput>},
      {BattleIOType::HeroHideState, &Reencodes<HeroHideStateOutput>},
      {BattleIOType::GlobalSignOutput, &Reencodes<GlobalSignOutput>},
      {BattleIOType::HeroPropIconList, &Reencodes<HeroPropIconOutput>},
      {BattleIOType::SubDelayEnterTime, &Reencodes<SubDelayEnterTimeOutput>},
      {BattleIOType::ActorPosSync, &Reencodes<ActorPosSync>},
      {BattleIOType::HeroStopState, &Reencodes<StopHeroOutput>},
      {BattleIOType::CommanderEnergyChange, &Reencodes<CommanderEnergyOutput>},
      {BattleIOType::DissolveHealChange, &Reencodes<DissolveHealOutput>},
      {BattleIOType::BattleStageEnd, &Reencodes<BattleStageEndOutput>},
      {BattleIOType::StageInitFinish, &Reencodes<StageInitFinishOutput>},
      {BattleIOType::BattleGetStatisticsOutput, &Reencodes<BattleGetStatisticsOutput>},
      {BattleIOType::BuffCdInfoOutput, &Reencodes<BuffCdInfoOutput>},
      {BattleIOType::CalcHeroPropOneSysOutput, &Reencodes<CalcHeroPropSomeSysOutput>},
      {BattleIOType::CalcTeamUpPropOutput, &Reencodes<CalcTeamUpPropOutput>},
      {BattleIOType::BattleTipNotifyOutput, &Reencodes<BattleTipNotifyOutput>},
      {BattleIOType::CommonManualHeroOutput, &Reencodes<CommonManualHeroOutput>},
      {BattleIOType::SynHeroHpOutput, &Reencodes<SynHeroHpOutput>},
      {BattleIOType::CalcUidHeroPropOutput, &Reencodes<CalcHeroPropOutput>},
      {BattleIOType::SceneStageChangeOutput, &Reencodes<SceneStageChangeOutput>},
      {BattleIOType::GetBattleFullOpOutput, &Reencodes<GetBattleFullOpOutput>},
      {BattleIOType::HeroPropStateOutput, &Reencodes<HeroPropStateOutput>},
      {BattleIOType::BattleBreakpointOutput, &Reencodes<BattleBreakpointOutput>},
      {BattleIOType::BattleMainlandScoreOutput, &Reencodes<BattleMainlandScore>},
      {BattleIOType::FightSideChangeOutput, &Reencodes<FightSideChangeOutput>},
  };
  // A reference to the one static map, so an iterator from one call may be compared with the end
  // from another, as the test does.
  return records;
}

class SampleOutputsTest : public SampleTest {};

TEST_F(SampleOutputsTest, EveryOutputIsTheRecordThatItsCodeCarries) {
  // Gathered over all records, since no single battle has to show every code that is asked for at
  // the end.
  std::set<BattleIOType> seen;
  for (const std::string& name : SampleRecordNames()) {
    SCOPED_TRACE(name);
    // Starts empty for each record, so a failure belongs to the record named in the trace.
    // Counting gives one entry for a code, such as HeroDie with 3, where a check on each event
    // could print thousands of lines.
    std::map<std::string, int32_t> misread;  // Counts by code.
    // Runs during the play and refers to the locals around it, so it must not be kept beyond this
    // round of the loop.
    const auto check = [&](const AVE_JsonIO& event) {
      const BattleIOType code{event.IOType};
      const auto reader = OutputRecords().find(code);
      // Null when the payload is JSON text or there is none. Only wire bytes can be compared, so
      // either case counts as misread.
      const auto* bytes = std::get_if<Bytes>(&event.DataJson);
      // The order matters: the reader is called only after both the row and the bytes are known to
      // exist. An unknown code, a payload in another form and bytes that do not come back the same
      // are all counted alike.
      if (reader == OutputRecords().end() || bytes == nullptr || !reader->second(*bytes)) {
        ++misread[ToString(code)];
        // A misread code must not enter the set of seen ones, or the last check could be met by
        // outputs that failed.
        return;
      }
      seen.insert(code);
    };
    // At most 5454 frames, because some records, such as the idle one, never end by themselves.
    // The callback sees every event up to that point.
    driver->Play(SampleRecord(name), {.maxFrames = 3 * kFramesPerMinute, .onEvent = check});
    // An expectation and not an assertion, so the loop goes on and one run reports the trouble of
    // every record.
    EXPECT_THAT(misread, IsEmpty());
  }

  // Guards against an empty success: a play that sent nothing would have nothing misread. Other
  // codes may appear as well. BattleEnd is among those asked for, so at least one record must
  // finish within the frame limit.
  EXPECT_THAT(seen, IsSupersetOf({BattleIOType::BattleInit, BattleIOType::HeroEnter, BattleIOType::AddSpellOutput,
                                  BattleIOType::SpellPrepare, BattleIOType::SpellAttack, BattleIOType::SpellHit,
                                  BattleIOType::SpellEnd, BattleIOType::HeroHurt, BattleIOType::HeroDie,
                                  BattleIOType::ActorPosSync, BattleIOType::BattleEnd}));
}

}  // namespace
}  // namespace Brask
