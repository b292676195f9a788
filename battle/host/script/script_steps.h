// Steps that scripts, waves and relics have in common.
#pragma once

#include "battle/fwd.h"
#include "battle/host/state/battle_obj.h"

namespace Brask::ScriptSteps {

// What a hook answers. No caller acts on it.
inline constexpr int32_t Done = 0;
inline constexpr int32_t Failed = -1;

// None unless the battle's script data is of this type.
template <class Data>
Ptr<Data> DataOf(const BattleObj& battle) {
  return dynamic_cast<Data*>(battle.mainlandScriptData.get());
}

// A cast of no spell. It takes the battle's next sequence number.
Shared<SpellCastParam> NewCastBy(BattleHero& caster);

// Files a new creature and tells the view.
void EnterAndShow(BattleObj& battle, BattleHero& hero);

}  // namespace Brask::ScriptSteps
