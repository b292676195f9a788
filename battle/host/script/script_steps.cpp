/*
 * Gives scripts a cast that has a caster but no spell, and puts a creature on the map before its
 * entry is reported to the view.
 */
#include "battle/host/script/script_steps.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/host/hero_entry.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::ScriptSteps {

Shared<SpellCastParam> NewCastBy(BattleHero& caster) {
  auto cast = MakeShared<SpellCastParam>(*caster.Battle);
  cast->caster = &caster;
  return cast;
}

void EnterAndShow(BattleObj& battle, BattleHero& hero) {
  BattleControl::HeroEnterMap(battle, hero);
  BattleIOSvc::OnHeroEnterOne(battle, hero);
}

}  // namespace Brask::ScriptSteps
