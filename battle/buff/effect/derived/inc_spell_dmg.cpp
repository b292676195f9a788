/*
 * Keeps damage bonuses for spells in a list on the buff's owner, one record for each pair of buff
 * object and effect index. DoEffectInner finds or creates the record and fills it from the row,
 * and RemoveEffectInner erases it by the same pair. CheckSpell and GetAddRate work from such a
 * record alone: the first tells whether it applies to a cast, the second what rate it adds.
 */
#include "battle/buff/effect/derived/inc_spell_dmg.h"

#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using BonusList = std::vector<Shared<IncSpellDmgObj>>;

// Whose layers of the buff `param1` each add `param2`.
enum class LayerSource : int32_t { Defender = 1, Attacker = 2 };

BonusList::iterator FindDmgObj(BonusList& list, uint32_t buffObjId, int32_t effectIndex) {
  return std::find_if(list.begin(), list.end(), [&](const Shared<IncSpellDmgObj>& bonus) {
    return bonus->buffObjId == buffObjId && bonus->effectIndex == effectIndex;
  });
}

// The reference is to the record and not to its slot in the list, so it stays valid when the list
// grows, as long as the record is kept.
IncSpellDmgObj& GetOrCreateDmgObj(BattleHero& hero, uint32_t buffObjId, int32_t effectIndex) {
  BonusList& list = hero.spellExt.IncSpellDmgList;
  if (const auto found = FindDmgObj(list, buffObjId, effectIndex); found != list.end()) return **found;
  return *list.emplace_back(
      MakeShared<IncSpellDmgObj>(IncSpellDmgObj{.buffObjId = buffObjId, .effectIndex = effectIndex}));
}

}  // namespace

bool BuffEffectIncSpellDmg::CheckSpell(const IncSpellDmgObj& bonus, const SpellCastParam& castParam) {
  // A named spell decides alone, and the category is then not looked at. With 0 in both fields the
  // record applies to every cast.
  if (bonus.spellId != 0) return castParam.SpellId() == bonus.spellId;
  return bonus.spellEffectLimitType == 0 || ToInt(castParam.spellObj->CategoryParam) != bonus.spellEffectLimitType;
}

int32_t BuffEffectIncSpellDmg::GetAddRate(const BattleHero& attacker, const BattleHero& defender,
                                          const IncSpellDmgObj& bonus) {
  // Layers are read at the time of the call, so the rate follows them without a new activation. A
  // rate of 100 with 3 layers at 20 each gives 160.
  switch (LayerSource{bonus.extraType}) {
    case LayerSource::Defender:
      return bonus.addRate + SpellBuffSvc::GetBuffLayer(defender, bonus.param1) * bonus.param2;
    case LayerSource::Attacker:
      return bonus.addRate + SpellBuffSvc::GetBuffLayer(attacker, bonus.param1) * bonus.param2;
    default: return bonus.addRate;
  }
}

void BuffEffectIncSpellDmg::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const auto& [battle, buff, args, desc] = context;
  BATTLE_TRACE(battle, "BuffEffectIncSpellDmg.DoEffectInner {0} spell {1} rate {2}", PropEffectSteps::Describe(buff),
               desc.param1, desc.param2);
  // A repeated activation gets the same record and overwrites its fields, so the rate does not add
  // up.
  IncSpellDmgObj& bonus = GetOrCreateDmgObj(*buff.owner, buff.objId, args.index);
  bonus.spellId = desc.param1;
  bonus.addRate = desc.param2;
  bonus.extraType = desc.param3;
  bonus.param1 = desc.param4;
  bonus.param2 = desc.param5;
  bonus.spellEffectLimitType = desc.param6;
}

void BuffEffectIncSpellDmg::RemoveEffectInner(const BuffEffectContext& context) const {
  BATTLE_TRACE(context.battle, "BuffEffectIncSpellDmg.RemoveEffectInner {0}", PropEffectSteps::Describe(context.buff));
  BonusList& list = context.buff.owner->spellExt.IncSpellDmgList;
  if (const auto found = FindDmgObj(list, context.buff.objId, context.args.index); found != list.end())
    list.erase(found);
}
BRASK_EFFECT(BuffEffectIncSpellDmg);

}  // namespace Brask
