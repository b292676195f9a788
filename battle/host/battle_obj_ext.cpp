/*
 * Answers questions about a battle from its fields and changes nothing; the two clock queries are
 * passed on to the map world.
 */
#include "battle/host/battle_obj_ext.h"

#include "battle/host/state/battle_obj.h"
#include "battle/world/map/game_app.h"

namespace Brask::BattleObjExt {

int32_t GetLogicFrame(const BattleObj& battle) { return battle._game ? battle._game->GetLogicFrame() : 0; }

int32_t GetLogicTimeMs(const BattleObj& battle) { return battle._game ? battle._game->GetLogicTimeMs() : 0; }

Ptr<BattleHero> GetHeroByObjId(const BattleObj& battle, uint32_t objId) {
  // Find yields a pointer to the stored entry, hence the dereference below; an unknown id gives
  // null.
  const auto found = battle.creaturesMap.Find(objId);
  return found ? *found : nullptr;
}

// A battle marked for destruction counts as finished even without a result.
bool IsBattleFinished(const BattleObj& battle) {
  return battle.needDestroy || battle.finishType != BattleResultType::None;
}

bool IsNormalCombatMainland(const BattleObj& battle) {
  return battle.combatType != MainlandCombatType::TowerDefense && battle.mainlandScriptId != MainlandScriptID::Hangup;
}

bool IsHangupMainland(const BattleObj& battle) {
  return battle.combatType != MainlandCombatType::TowerDefense && battle.mainlandScriptId == MainlandScriptID::Hangup;
}

}  // namespace Brask::BattleObjExt
