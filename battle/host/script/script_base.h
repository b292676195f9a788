// The hooks through which a stage's script shapes its battle.
#pragma once

#include <functional>
#include <memory>

#include "battle/fwd.h"
#include "core/math/int_position.h"

namespace Brask {

struct IScriptData;

// A script fills the slots that it needs, in its constructor, and keeps no state: what changes lives in the battle
// or in its script data. The rules reach the slots through `MainlandScriptSvc`.
class ScriptMainlandBase {
 public:
  using HurtHook = std::function<int32_t(BattleObj&, BattleHero& caster, BattleHero& target, HurtDataOne&)>;
  using BuffHook = std::function<int32_t(BattleObj&, BattleBuff&)>;

  virtual ~ScriptMainlandBase() = default;

  std::function<std::unique_ptr<IScriptData>()> _CreateScriptData;
  std::function<int32_t(BattleObj&)> _OnBattleInit;
  std::function<int32_t(BattleObj&, int32_t monsterId, Vector3IntFloat pos)> _OnMonsterInit;  // Never called.
  std::function<int32_t(BattleObj&, BattleHero& hero, Ptr<BattleHero> caster, Ptr<SpellCastParam>, int32_t hitIdx)>
      _OnHeroDie;
  std::function<void(BattleObj&)> _OnUpdate;
  HurtHook _OnDoHurt;  // Before the damage is dealt; it may rewrite the amount.
  HurtHook _OnHurt;    // After it.
  BuffHook _CreateBuff;
  BuffHook _RemoveBuff;
  // Gives an extra damage rate, per mille.
  std::function<int32_t(BattleObj&, BattleHero& caster, BattleHero& target, SpellCastParam&)> _ReviseSpellDamage;
  std::function<BattleResultType(BattleObj&)> _GetBattleFinishType;  // Replaces the whole normal finish rule.
  std::function<int32_t(BattleHero&, BattleSpell&)> _OnCastSpell;
  std::function<void(BattleObj&)> _OnBattleStageFinish;
};

}  // namespace Brask
