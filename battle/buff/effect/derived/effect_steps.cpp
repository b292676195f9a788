/*
 * Undoes property changes for the effects of this folder and gives them their log texts and rate
 * codes. An undo runs through TakeBack, which asks KeptCast for a cast and adds the negated amount
 * under it. No state is held here, so callers clear their own record of the amount.
 */
#include "battle/buff/effect/derived/effect_steps.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/prop_changes.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/format.h"

namespace Brask::PropEffectSteps {

std::string Describe(const BattleBuff& buff) {
  return Format("hero {0}-{1} buff {2} layer {3}", buff.owner->objId, buff.owner->DescId, buff.DescId, buff.Layer);
}

void RefuseLayerLoss(const BuffEffectContext& context, std::string_view errorLine) {
  BattleLogExtension::Error(context.battle, errorLine);
}

Shared<SpellCastParam> KeptCast(BattleBuff& buff) {
  if (buff.CastParam) return buff.CastParam;
  // The bare cast is not stored on the buff, so each call builds a new one while `CastParam` is
  // empty.
  auto cast = MakeShared<SpellCastParam>(buff.castSpellSeq);
  cast->caster = buff.caster;
  cast->spellObj = Share(buff);
  return cast;
}

void TakeBack(BattleBuff& buff, int64_t propId, int64_t amount) {
  const auto cast = KeptCast(buff);
  BattleHeroSvc::AddPropByEveryIdFromBuff(static_cast<CSPropIDType>(propId), -amount, buff, *cast,
                                          /*hpChangeHeal=*/false);
}

CSPropIDType GetPropIDType(int32_t code) {
  switch (code) {
    case 1: return CSPropIDType::ExtraAtkRate;
    case 2: return CSPropIDType::ExtraDefRate;
    case 3: return CSPropIDType::ExtraMagicDefRate;
    case 4: return CSPropIDType::ExtraHpMaxRate;
    default: return CSPropIDType::None;
  }
}

}  // namespace Brask::PropEffectSteps
