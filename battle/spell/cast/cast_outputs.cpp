/*
 * Reports the stages of a cast to the view, one output per call. Each function first asks whether
 * the stage is to be shown, then fills an output and sends it through the hero's battle.
 * CastOutput gives the outputs that belong to a running cast their common head, including the cast
 * sequence number that ties them together.
 */
#include "battle/spell/cast/cast_outputs.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/state/battle_switches.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"

namespace Brask::BattleSpellControl {
namespace {

bool IsShown(const BattleSpell& spell) { return OutputsOn() && spell.category != SpellCategory::Passive; }

// Id 0 stands for no hero, so a missing target or attacker needs no flag of its own.
uint32_t IdOf(Ptr<BattleHero> hero) { return hero ? hero->objId : 0; }

// Output must declare these four members in this order, as designated initializers require.
// Members left out keep their defaults until the caller fills them.
template <class Output>
Output CastOutput(const BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam) {
  return {.heroObjId = hero.objId, .spellId = spell.DescId, .spellLv = spell.Level, .spellCastSeq = castParam.CastSeq};
}

std::vector<SelectSpellTarget> AttackTargetsOf(const SpellCastParam& castParam) {
  std::vector<SelectSpellTarget> targets;
  // A cast need not carry a target list; the output then goes out with an empty one.
  if (!castParam.attackTargetList) return targets;
  for (const auto& target : *castParam.attackTargetList) {
    // An entry without a hero is kept with id 0, so its point still reaches the view.
    targets.push_back({IdOf(target->hero), target->posX, target->posZ});
  }
  return targets;
}

}  // namespace

void NotifySpellPrepareOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam) {
  if (!IsShown(spell)) return;
  // Without a chosen point a default position is sent. The height is dropped either way.
  const Vector3IntFloat position = castParam.selectPosition.value_or(Vector3IntFloat());
  auto output = CastOutput<SpellPrepareOutput>(hero, spell, castParam);
  output.maxDist = BattleSpellSvc::GetSpellMaxDist(hero, spell, false);
  output.target = {IdOf(castParam.selectTarget), position.x, position.z};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellPrepare, output);
}

void NotifySpellAttackOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam) {
  if (!IsShown(spell)) return;
  auto output = CastOutput<SpellAttackOutput>(hero, spell, castParam);
  output.spellShowType = ToInt(spell.spellShowType);
  output.targetList = AttackTargetsOf(castParam);
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellAttack, output);
}

void NotifySpellHitOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam,
                          int32_t hitIndex) {
  if (!OutputsOn()) return;
  auto output = CastOutput<SpellHitOutput>(hero, spell, castParam);
  output.hitIndex = hitIndex;
  output.targetList = AttackTargetsOf(castParam);
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellHit, output);
}

void NotifySpellInterruptOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam,
                                SpellInterruptEvent reason, Ptr<BattleHero> attacker) {
  if (!OutputsOn()) return;
  auto output = CastOutput<SpellInterruptOutput>(hero, spell, castParam);
  output.reason = ToInt(reason);
  output.attackerId = IdOf(attacker);
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellInterrupt, output);
}

void NotifySpellEndOutput(BattleHero& hero, const BattleSpell& spell) {
  if (!IsShown(spell)) return;
  // No cast is at hand here, so no sequence number is filled in and CastOutput cannot be used.
  const SpellEndOutput output{.heroObjId = hero.objId, .spellId = spell.DescId, .spellLv = spell.Level};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellEnd, output);
}

}  // namespace Brask::BattleSpellControl
