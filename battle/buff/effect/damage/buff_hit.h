// How a buff effect deals damage.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/frame/battle_outputs.h"

namespace Brask::BuffHit {

// Sends the record through the hurt rules, and then to the view.
inline void Deal(BattleObj& battle, BattleHero& source, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                 HurtDataOne& hurt) {
  BattleHeroSvc::OnHurt(battle, source, target, castParam, hitIdx, hurt);
  BattleObjExt::NotifyHurtOutput(battle, hurt);
}

}  // namespace Brask::BuffHit
