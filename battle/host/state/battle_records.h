// Small state that hangs off the battle: sides, signs, pending monsters and tower defence.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/state/host_enums.h"

namespace Brask {

// A rule installed on a whole side; it gives buffs to the side's summons.
struct BattleSideFunction {
  explicit BattleSideFunction(SideFunctionType type) : functionType(type) {}

  SideFunctionType functionType;
  int32_t level = 0;  // Of the buffs it gives.
  int32_t recordValue = 0;
  int32_t maxRecordValue = 0;  // A cap when above 0.
  int32_t param2 = 0;          // The buff given each time.
  int32_t param3 = 0;          // The buff whose layers follow `recordValue`.
  int32_t param4 = 0;          // Record value per layer of that buff.
  bool needDeal = true;
};

struct SideInfo {
  std::vector<Shared<BattleSideFunction>> sideFunctionList;  // At most one of each type.
};

// A counted, timed mark on a creature, identified by its creator and id.
struct BattleSign {
  SignCreateType signType = SignCreateType::Caster;
  uint32_t creatorId = 0;
  int32_t signId = 0;
  int32_t count = 0;
  int32_t remainTime = 0;  // Milliseconds; a negative time never runs out.
};

// One creature's contribution to its side's total of a sign.
struct BattleGlobalSign {
  int32_t side = 0;
  int32_t signId = 0;
  int32_t count = 0;
};

// An area that kills the creatures standing in it.
struct DeadArea {
  HeroDieReason dieReson = HeroDieReason::None;
  int32_t deadAreaType = 0;  // 1: beyond the line z = `areaParam1`. Other types never kill.
  int32_t areaParam1 = 0;
};

// A creature's temporary absence from the battle.
struct LeaveBattleData {
  LeaveBattleData(int32_t leaveMs, int32_t minLeaveMs) : leaveTimeMs(leaveMs), minLeaveTimeMs(minLeaveMs) {}

  int32_t leaveTimeMs;
  int32_t minLeaveTimeMs;  // Until it has run out, `returnCond` is not looked at.
  ReturnCondType returnCond = ReturnCondType::None;
  int32_t returnParam1 = 0;
  int32_t returnParam2 = 0;
  bool remainInMap = false;
  int32_t returnLeaveBuffId = 0;
  Shared<SpellCastParam> SrcSpell;  // The cast that sent the creature away.
};

struct SingleMonsterInfo {
  int32_t monsterId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t facing = 0;
  int32_t propId = 0;
  int32_t featureId = 0;
  int32_t wave = 0;
};

// Monsters that wait to enter together.
struct MonsterGroupInfo {
  int32_t enterTime = 0;  // Battle time in milliseconds.
  int32_t limitNum = 0;   // The largest count of side B at which they may enter; 0 is no limit.
  std::vector<SingleMonsterInfo> monsterInfos;
};

struct TDMonsterSpawn {
  int32_t time = 0;  // Milliseconds after the start of the wave.
  int32_t monsterId = 0;
  int32_t featureId = 0;
  int32_t propId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
};

struct TDMonsterWave {
  std::vector<TDMonsterSpawn> spawns;
  int32_t spawnIndex = 0;  // Spawns done so far.
};

// The waves of a tower-defence battle. Times are logic time in milliseconds.
struct TDData {
  int32_t costValue = 0;
  std::vector<TDMonsterWave> waves;
  int32_t waveEndWaitTimeCfg = 0;
  int32_t waveIndex = 0;
  int32_t waveStartTime = 0;
  int32_t waveEndStartTime = 0;
  int32_t endedWaveIndex = 0;
};

// A hero as a tower-defence card.
struct TDHeroData {
  int32_t outCost = 0;
  bool outFight = false;  // Deployed.
};

// The base of what a campaign script keeps for one battle.
struct IScriptData {
  virtual ~IScriptData() = default;
};

}  // namespace Brask
