/*
 * Answers combat questions from the shared gmcfg; the cooldown checks take a side number, while
 * smash type and safe mode read initSide from the creature itself.
 */
#include "battle/io/console/gm_switches.h"

#include "battle/hero/state/battle_hero.h"

namespace Brask::ILGmCmdSvc {

bool IsNoCd(int32_t side) { return gmcfg.nocd == 1 && side == BattleSide::SideA; }

bool IsLongCd(int32_t side) { return gmcfg.longCd == 1 && side == BattleSide::SideA; }

int32_t GetSmashType(const BattleHero& caster) { return caster.initSide == BattleSide::SideA ? gmcfg.smash : 0; }

bool IsSafeMode(const BattleHero& target) { return gmcfg.safeMode == 1 && target.initSide == BattleSide::SideA; }

}  // namespace Brask::ILGmCmdSvc
