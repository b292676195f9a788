// The call points of the script hooks. Without a script, or with the slot empty, each does nothing and gives 0.
#pragma once

#include <optional>

#include "battle/fwd.h"

namespace Brask::MainlandScriptSvc {

void OnBattleInit(BattleObj& battle);
void OnUpdate(BattleObj& battle);
void OnCastSpell(BattleHero& hero, BattleSpell& spell);
int32_t ReviseSpellDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam);
void OnDoHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, HurtDataOne& hurt);
void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, HurtDataOne& hurt);
void OnHeroDie(BattleObj& battle, BattleHero& hero, Ptr<BattleHero> caster, Ptr<SpellCastParam> castParam,
               int32_t hitIdx);
void CreateBuff(BattleObj& battle, BattleBuff& buff);
int32_t RemoveBuff(BattleObj& battle, BattleBuff& buff);
void OnBattleStageFinish(BattleObj& battle);

// Nothing when the script leaves the result to the normal rule; `None` is an answer.
std::optional<BattleResultType> GetBattleFinishType(BattleObj& battle);

}  // namespace Brask::MainlandScriptSvc
