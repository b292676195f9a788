// Output events, queued on the battle's runner in the order of the calls.
#pragma once

#include "battle/fwd.h"
#include "battle/host/state/battle_switches.h"
#include "core/record/serialize.h"

namespace Brask {

struct DissolveHealOutput;
enum class BattleIOType : int32_t;

namespace BattleObjExt {

// Queues the event even while outputs are off. Nothing without a battle.
void NotifyOutput(Ptr<const BattleObj> battle, BattleIOType ioType, Payload dataJson);
inline void NotifyOutput(const BattleObj& battle, BattleIOType ioType, Payload dataJson) {
  NotifyOutput(&battle, ioType, std::move(dataJson));
}

// Everything below sends nothing while outputs are off. Test `OutputsOn()` first if the record is costly to build.
template <RecordStruct Record>
void SendOutput(const BattleObj& battle, BattleIOType ioType, const Record& record) {
  if (OutputsOn()) NotifyOutput(battle, ioType, SerializeObj::Serialize(record));
}

void NotifyHurtOutput(const BattleObj& battle, const HurtDataOne& hurt);
void SynHeroHpOutput(const BattleObj& battle, const BattleHero& hero);
void NotifyDissolveHealChange(const BattleObj& battle, const DissolveHealOutput& change);

// Only for a real change of a property that has a tip.
void NotifyPropChangeOutput(const BattleObj& battle, uint32_t objId, CSPropIDType propId, int64_t change);

// 1 is hidden or stopped, 0 the opposite.
void NotifyHeroHideState(const BattleObj& battle, uint32_t objId, int32_t hideState);
void NotifyHeroStopState(const BattleObj& battle, uint32_t objId, int32_t stopState);

// Only when the icons have changed since they were last sent.
void NotifyHeroHeadIcon(const BattleObj& battle, BattleHero& hero);

void NotifyASideCommanderEnergy(const BattleObj& battle, int32_t nowValue, int32_t maxValue, int32_t reason);
void NotifyBattleStageEnd(const BattleObj& battle);
void NotifyBattleStageInitFinish(const BattleObj& battle);
void NotifyBuffCd(const BattleObj& battle, const BattleBuff& buff);
void SendBattleTipNotify(const BattleObj& battle, int32_t type);
void NotifyCommonManualHeroList(const BattleObj& battle, const std::vector<uint32_t>& objIds);

}  // namespace BattleObjExt
}  // namespace Brask
