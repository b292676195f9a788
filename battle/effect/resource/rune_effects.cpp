// Effects that change runes.
#include <algorithm>

#include "battle/effect/spell_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// A gain stops at a cap above 0, and turns into a loss for a rune that is above it already.
int32_t CappedChange(const BattleHero& hero, int32_t runeId, int32_t change, int32_t cap) {
  // Losses are never limited, and a cap of 0 or less means that there is none.
  if (change <= 0 || cap <= 0) return change;
  // With a cap of 5 and a change of 3, a rune at 4 gets 1, one at 5 gets 0 and one at 7 gets -2.
  // Callers therefore have to expect 0 and negative results.
  return std::min(change, cap - BattleSpellRuneSvc::GetRuneValue(hero, runeId));
}

}  // namespace

// Adds param2 to the target's rune param1, with param3 as the cap; a negative param2 takes runes
// away without regard to the cap.
class SpellEffectAddRune : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    SpellSteps::TraceTarget(context, "SpellEffectAddRune.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    const int32_t runeId = context.desc.param1;
    const int32_t change = CappedChange(target, runeId, context.desc.param2, context.desc.param3);
    if (change != 0) BattleSpellRuneSvc::AddRune(target, runeId, change);
  }
};
BRASK_EFFECT(SpellEffectAddRune);

// A change for each creature of a race on the caster's side.
class SpellEffectAddRuneByLineRaceNum : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t side = context.caster.initSide;
    // The hero list of the side is dereferenced below, so a side other than A or B has to be
    // turned away first.
    if (side != BattleSide::SideA && side != BattleSide::SideB) {
      BattleLogExtension::Error(context.battle, "SpellEffectAddRuneByLineRaceNum.DoEffectInner error side {0}_{1}_{2}",
                                context.caster.objId, context.caster.DescId, side);
      return;
    }
    const int32_t runeId = desc.param1;
    // Kin are counted on the caster's starting side, while the rune goes to the target, which may
    // stand on the other one.
    const int32_t kin = GetRaceNum(RaceType{desc.param2}, *BattleHeroSvc::GetHeroBySide(context.battle, side));
    // The cap applies to the total, not to each creature: three kin at 2 each make 6, but a rune
    // at 1 under a cap of 5 gains 4.
    const int32_t change = CappedChange(target, runeId, kin * desc.param3, desc.param4);
    if (change == 0) return;

    BattleSpellRuneSvc::AddRune(target, runeId, change);
    BATTLE_TRACE(context.battle, "SpellEffectAddRuneByLineRaceNum.DoEffectInner target {0}-{1} rune {2} add {3}",
                 target.objId, target.DescId, runeId, change);
  }

 private:
  // Race is the one test made here; whether a fallen hero counts depends on what the list holds.
  static int32_t GetRaceNum(RaceType race, const HeroList& heroes) {
    return static_cast<int32_t>(
        std::ranges::count_if(heroes, [race](Ptr<BattleHero> hero) { return hero->race == race; }));
  }
};
BRASK_EFFECT(SpellEffectAddRuneByLineRaceNum);

// Brings the rune to 0 by adding its negated value, so a rune at 4 gets -4.
class SpellEffectCleanRune : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    SpellSteps::TraceTarget(context, "SpellEffectCleanRune.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    const int32_t runeId = context.desc.param1;
    BattleSpellRuneSvc::AddRune(target, runeId, -BattleSpellRuneSvc::GetRuneValue(target, runeId));
  }
};
BRASK_EFFECT(SpellEffectCleanRune);

}  // namespace Brask
