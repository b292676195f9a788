#include "battle/host/script/script_steps.h"

#include "battle/buff/rules/buff_creator.h"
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

void CreateOwnBuff(BattleHero& hero, int32_t buffId, int32_t level, int32_t duration) {
  const auto cast = NewCastBy(hero);
  SpellBuffCreator::CreateBuff(*hero.Battle, hero, hero, buffId, level, /*addLayer=*/1, duration, cast.get(),
                               /*hitIdx=*/1);
}

void EnterAndShow(BattleObj& battle, BattleHero& hero) {
  BattleControl::HeroEnterMap(battle, hero);
  BattleIOSvc::OnHeroEnterOne(battle, hero);
}

}  // namespace Brask::ScriptSteps
