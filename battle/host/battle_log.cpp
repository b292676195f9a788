/*
 * Passes a line on to the trace log, with a tag built from the battle when it has a nonzero id.
 */
#include "battle/host/battle_log.h"

#include "battle/host/battle_obj_ext.h"
#include "battle/host/state/battle_obj.h"

namespace Brask::BattleLogExtension {

void WriteArgs(int32_t level, Source source, std::string_view format, std::span<const FormatArg> args) {
  // Leaves before the battle is read, so a line that is switched off costs no tag.
  if (!TraceLog::IsOn(level)) return;

  const Ptr<const BattleObj> battle = source.battle;
  if (!battle || battle->BattleId() == 0) {
    TraceLog::Detail::WriteArgs(level, nullptr, format, args);
    return;
  }
  const TraceLog::BattleTag tag{battle->LogUid(), battle->BattleId(), BattleObjExt::GetLogicFrame(*battle)};
  TraceLog::Detail::WriteArgs(level, &tag, format, args);
}

void MarkInitError(BattleObj& battle) {
  if (!battle.initCompleted) battle.initError = true;
}

}  // namespace Brask::BattleLogExtension
