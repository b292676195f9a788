// Effects that change the cooldowns of the target's spells, in milliseconds.
#include "battle/effect/spell_steps.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Adds to cooldowns; a negative time shortens them.
class SpellEffectSetSpellCD : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    SpellSteps::TraceTarget(context, "SpellEffectSetSpellCD.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    for (int32_t i = 0; i < Count(target.spellList); ++i) {
      BattleSpell& spell = *target.spellList[i];
      // The row's param1 picks the way and param2 is the spell id, which matters only for ById. A
      // param1 outside 0 to 2 matches no spell, so the effect then changes nothing.
      if (!CheckCanAdd(spell, Way{desc.param1}, desc.param2)) continue;
      BattleSpellCDSvc::AddSpellCD(target, spell, desc.param3);
      BATTLE_TRACE(context.battle, "SpellEffectSetSpellCD.DoEffectInner spell {0} new cd {1}", spell.DescId, spell.cd);
    }
  }

 private:
  // The row's number is cast straight to this type, so the order of the names is part of the data
  // format: 0, 1, 2.
  enum class Way { All, ById, AutoSpells };

  static bool CheckCanAdd(const BattleSpell& spell, Way way, int32_t param) {
    switch (way) {
      case Way::All: return true;
      case Way::ById: return spell.DescId == param;
      case Way::AutoSpells: return BattleSpellSvc::IsAutoSpell(spell);
      default: return false;
    }
  }
};
BRASK_EFFECT(SpellEffectSetSpellCD);

// Shortens the running cooldowns of auto spells.
class SpellEffectCleanSpellCd : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kTriggeringSpell = 1;
    const NewSpellEffectDesc& desc = context.desc;
    SpellSteps::TraceTarget(context, "SpellEffectCleanSpellCd.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    // A param1 of 1 stands for the spell that triggered this cast, so a spell whose own id is 1
    // cannot be named here. If the resulting id is below 1, whether from the row or from the
    // trigger, the effect goes over the whole list.
    const int32_t spellId = desc.param1 == kTriggeringSpell ? context.castParam.TriggerSpellId() : desc.param1;
    const bool everySpell = spellId < 1;
    for (int32_t i = 0; i < Count(target.spellList); ++i) {
      BattleSpell& spell = *target.spellList[i];
      if (!everySpell && spell.DescId != spellId) continue;
      // A spell that is not cooling down is passed over, so a fixed cut is not applied to a
      // cooldown of zero.
      if (BattleSpellCDSvc::IsNeedDealCdSpell(spell) && spell.cd >= 1) {
        // AddSpellCD takes a change, so the cut is negated; a cut of the whole cooldown adds -cd.
        BattleSpellCDSvc::AddSpellCD(target, spell, -CutOf(spell, Amount{desc.param2}, desc.param3));
      }
      // For a single spell the search ends at the first match, even if that spell was not eligible
      // for a cut.
      if (!everySpell) return;
    }
  }

 private:
  // Cast from the row's param2, so the order is fixed by the data: 0, 1, 2. Other numbers cut
  // nothing.
  enum class Amount { Whole, Time, RateOfFull };

  static int32_t CutOf(const BattleSpell& spell, Amount amount, int32_t value) {
    switch (amount) {
      case Amount::Whole: return spell.cd;
      case Amount::Time: return value;
      // The rate applies to the configured cooldown, not to what is left of it. With PerMille at
      // 1000, a cdConfig of 8000 and a value of 250 cut 2000 ms, however much has already run off.
      // Multiplying before dividing keeps the fraction.
      case Amount::RateOfFull: return spell.cdConfig < 1 ? 0 : spell.cdConfig * value / PerMille;
      default: return 0;
    }
  }
};
BRASK_EFFECT(SpellEffectCleanSpellCd);

// Starts the full cooldown of up to two spells.
class SpellEffectSpellEnterCd : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    for (const int32_t spellId : {context.desc.param1, context.desc.param2}) {
      // An id below 1 marks an unused column and is not looked up. A spell that the target lacks
      // is skipped too, and the second column is still tried.
      const auto spell = spellId >= 1 ? BattleSpellSvc::GetHeroSpell(target, spellId) : nullptr;
      if (!spell) continue;
      BattleSpellCDSvc::SetSpellCD(target, *spell, 0);
      BATTLE_TRACE(context.battle, "SpellEffectSpellEnterCd.DoEffectInner hero {0} {1} spell {2}", target.objId,
                   target.DescId, spellId);
    }
  }
};
BRASK_EFFECT(SpellEffectSpellEnterCd);

// The view is not told.
class SpellEffectRandomNormalSpellCD : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    // Leaving early also draws nothing from the battle's random generator, so the numbers that
    // later code gets do not shift.
    if (target.enterRandomNormalCd < 1 || !target.normalSpell) return;
    target.normalSpell->cd = context.battle.Random.Next(target.enterRandomNormalCd);
  }
};
BRASK_EFFECT(SpellEffectRandomNormalSpellCD);

}  // namespace Brask
