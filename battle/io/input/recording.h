// Recording inputs with their logic frames. The kept list goes out with the battle's end; the full list has no limit.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/input_records.h"

namespace Brask::BattleIOSvc {

inline constexpr int32_t CSBattleJsonInput_Length = 1024;  // Of the kept list.

// True in a replay, where the Save functions do nothing.
bool CheckNoSaveInput(const BattleObj& battle);

void BattleAddInput(BattleObj& battle, const CSBattleJsonInput& input);
void BattleAddFullInput(BattleObj& battle, const CSBattleJsonInput& input);

// Into both lists.
void SaveAutoFightInput(BattleObj& battle, bool isAuto, const std::vector<uint32_t>& heroList);
void SaveRealCastSpellInput(BattleObj& battle, const HeroCastSpellInput& input);
void SaveResumePauseBattleInput(BattleObj& battle, const ResumePauseBattleInput& input);
void SaveCancelCastSpellInput(BattleObj& battle, uint32_t casterObjId);
void SaveSkipBattleInput(BattleObj& battle);

// Into the kept list only, where it replaces the same caster's test of the same frame.
void SaveSelectTestInput(BattleObj& battle, const HeroCastSpellSelectTestInput& input);
CSBattleJsonInput GetBattleJsonByTestInput(const HeroCastSpellSelectTestInput& input, int32_t logicFrame);

// Sends the full list in pages.
void OnGetBattleFullOpInput(Ptr<BattleObj> battle);

}  // namespace Brask::BattleIOSvc
