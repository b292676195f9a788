// Which of three marker buffs is carried by the most of the creatures that the player has picked.
#include <algorithm>
#include <array>
#include <tuple>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/id_value.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// The target argument goes unused: the effect judges the creatures in the caster's
// _manualSpellSelectTarget and, when a colour wins, raises an event for that colour's buff on the
// winner. The row's param1 to param3 are the marker buffs and param4 is the number needed.
class SpellEffectColourMudRule : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    BattleHero& caster = context.caster;
    const int32_t picked = Count(caster._manualSpellSelectTarget);
    const int32_t needed = context.desc.param4;
    // This counts the picks as they stand, dead ones included. Tally skips the dead, so the
    // winning count is held against the same number again further down.
    if (picked < needed) {
      BATTLE_TRACE(context.battle, "SpellEffectColourMudRule.DoEffectInner caster {0} {1} targetCount {2} need {3}",
                   caster.objId, caster.DescId, picked, needed);
      return;
    }
    const Lead lead = Tally(caster._manualSpellSelectTarget, context.desc);
    BATTLE_TRACE(context.battle,
                 "SpellEffectColourMudRule.DoEffectInner caster {0} {1} targetCount {2} max {3} {4} need {5}",
                 caster.objId, caster.DescId, picked, lead.colour.Value, lead.colour.Id, needed);
    // No winner means that no living pick carried a marker. With four picks and a need of 3, a
    // split of two and two passes the first check and stops here.
    if (!lead.winner || lead.colour.Value < needed) return;

    SpellCastParam& cast = context.castParam;
    const auto trigger = MakeShared<EffectTrigger>();
    trigger->triggerCaster = &caster;
    trigger->triggerTarget = lead.winner;
    trigger->triggerSpellCastParam = Share(cast);
    trigger->triggerSpellCastSeq = cast.CastSeq;
    trigger->SetTriggerSpellObj(*cast.spellObj);
    // The trigger goes in as a raw pointer; the local shared pointer keeps it alive for the length
    // of the call.
    SpellBuffEvent::ActiveBuffOnEvent(context.battle, *lead.winner, BuffEffectEvent::TriggerSpecialEffect,
                                      lead.colour.Id, trigger.get());
  }

 private:
  // A colour's `Type` is its rank in a tie, `Id` its buff and `Value` its count.
  struct Lead {
    TypeIDValue32 colour;
    Ptr<BattleHero> winner;  // The creature with which the colour reached that count.
  };

  // Counts in one pass and moves the lead as soon as a colour overtakes it. If the picks carry
  // param1, param2, param2, param1 in turn, the first takes the lead with 1, the third takes it
  // with 2, and the fourth ties at 2 but wins on rank 3 over 2, so the fourth creature is the
  // winner.
  static Lead Tally(const EffectTargetList& picks, const NewSpellEffectDesc& desc) {
    std::array<TypeIDValue32, 3> colours{{{3, desc.param1}, {2, desc.param2}, {1, desc.param3}}};
    Lead lead;
    for (const auto& pick : picks) {
      if (!pick->hero || BattleHeroExt::IsDead(*pick->hero)) continue;
      // A creature with several markers counts once, for the first of param1, param2 and param3
      // that it carries.
      const auto colour = std::ranges::find_if(colours, [&](const TypeIDValue32& each) {
        return static_cast<bool>(SpellBuffSvc::GetBuff(*pick->hero, each.Id));
      });
      if (colour == colours.end()) continue;
      ++colour->Value;
      // The count is compared first and the rank only when the counts are equal.
      if (std::tie(colour->Value, colour->Type) > std::tie(lead.colour.Value, lead.colour.Type))
        lead = {*colour, pick->hero};
    }
    return lead;
  }
};
BRASK_EFFECT(SpellEffectColourMudRule);

}  // namespace Brask
