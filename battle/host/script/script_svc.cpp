/*
 * Forwards the events of a battle to the hooks of its script. Each entry point names a slot by
 * member pointer and passes it to one helper, which copes with a missing script or an empty slot.
 * GetBattleFinishType does without the helper, since its caller must tell "no answer" from an
 * answer.
 */
#include "battle/host/script/script_svc.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/host/script/script_base.h"
#include "battle/host/state/battle_obj.h"

namespace Brask::MainlandScriptSvc {
namespace {

using Script = ScriptMainlandBase;

// The arguments travel as references, so a hook that changes the HurtDataOne changes the caller's
// own. Result() is 0 for an int32_t hook and nothing for a void one, which lets both kinds share
// this code.
template <class Result, class... Params, class... Args>
Result Call(const BattleObj& battle, std::function<Result(Params...)> Script::*slot, Args&... args) {
  if (!battle.mainlandScript) return Result();
  const auto& hook = (*battle.mainlandScript).*slot;
  // Calling an empty std::function throws, hence the test.
  return hook ? hook(args...) : Result();
}

}  // namespace

void OnBattleInit(BattleObj& battle) { Call(battle, &Script::_OnBattleInit, battle); }

void OnUpdate(BattleObj& battle) { Call(battle, &Script::_OnUpdate, battle); }

void OnCastSpell(BattleHero& hero, BattleSpell& spell) { Call(*hero.Battle, &Script::_OnCastSpell, hero, spell); }

int32_t ReviseSpellDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam) {
  return Call(battle, &Script::_ReviseSpellDamage, battle, caster, target, castParam);
}

void OnDoHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, HurtDataOne& hurt) {
  Call(battle, &Script::_OnDoHurt, battle, caster, target, hurt);
}

void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, HurtDataOne& hurt) {
  Call(battle, &Script::_OnHurt, battle, caster, target, hurt);
}

void OnHeroDie(BattleObj& battle, BattleHero& hero, Ptr<BattleHero> caster, Ptr<SpellCastParam> castParam,
               int32_t hitIdx) {
  Call(battle, &Script::_OnHeroDie, battle, hero, caster, castParam, hitIdx);
}

void CreateBuff(BattleObj& battle, BattleBuff& buff) { Call(battle, &Script::_CreateBuff, battle, buff); }

int32_t RemoveBuff(BattleObj& battle, BattleBuff& buff) { return Call(battle, &Script::_RemoveBuff, battle, buff); }

void OnBattleStageFinish(BattleObj& battle) { Call(battle, &Script::_OnBattleStageFinish, battle); }

std::optional<BattleResultType> GetBattleFinishType(BattleObj& battle) {
  // The helper's default Result() would look like a result that the script had chosen.
  if (!battle.mainlandScript || !battle.mainlandScript->_GetBattleFinishType) return std::nullopt;
  return battle.mainlandScript->_GetBattleFinishType(battle);
}

}  // namespace Brask::MainlandScriptSvc
