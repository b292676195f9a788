/*
 * Turns a buff row into a node in the owner's relativeProp list and takes that node out when the
 * buff ends. The owner's property itself is not written here; the node carries the property, the
 * value and the condition. Activation checks that the list exists, translates the row's code and
 * adds the node if it is not there yet. Removal finds it again by the buff's objId and the row's
 * index, so both must stay the same in between. An owner without the list gets an error line and
 * no change.
 */
#include "battle/buff/effect/derived/relative_prop.h"

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/array_utils.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using PropEffectSteps::Describe;

// The check, the lookup, the adding and the removal share this constant, so they work on the same
// list.
constexpr DamageInfluenceType kList = DamageInfluenceType::relativeProp;

// Writes the error line when the owner has no list.
bool CheckHasList(BattleHero& owner, std::string_view errorLine) {
  if (BattleDamageInfluenceSvc::GetDmgInfluenceFactor(owner, kList)) return true;
  // The text must have places {0} and {1}, which take the owner's objId and DescId.
  BattleLogExtension::Error(owner.Battle, errorLine, owner.objId, owner.DescId);
  return false;
}

DamageInfluenceNode MakeNode(const BuffEffectContext& context, CSPropIDType propId) {
  const auto& [battle, buff, args, desc] = context;
  // `buffObjId` and `index` together are the key by which the node is found again, so two rows of
  // one buff get separate nodes. `param1` holds the translated property, not the row's code; the
  // other numbers go over from the row unchanged.
  return {.buffId = buff.DescId,
          .buffObjId = buff.objId,
          .index = args.index,
          .cond = desc.param4,
          .condParam1 = desc.param5,
          .condParam2 = desc.param6,
          .condMulti = desc.param7,
          .param1 = ToInt(propId),
          .param2 = desc.param2,
          .cdMs = desc.param3,
          .byBuffLayer = desc.param8};
}

}  // namespace

CSPropIDType BuffEffectRelativeProp::GetPropId(int32_t code) {
  using enum CSPropIDType;
  // The position in the array is the code: 1 is DmgRate, 5 is Atk, 20 is MainlandUnDmgRate.
  // Inserting or reordering entries would change what existing rows mean, so new ones belong at
  // the end.
  static constexpr std::array kByCode = {None,
                                         DmgRate,
                                         UndmgRate,
                                         CriRate,
                                         CriPower,
                                         Atk,
                                         AllDmgIsReal,
                                         EasyHurtRate,
                                         Steal,
                                         Heal,
                                         SystemUnDmgRate,
                                         ExtraAtkRateByInit,
                                         IgnoreUndmgRate,
                                         ALLAddDmgRate,
                                         ALLReductionDmgRate,
                                         ReductionMeleeDmgRate,
                                         ReductionRemoteDmgRate,
                                         SpecialAddDmgRate,
                                         SpecialReductionDmgRate,
                                         MainlandDmgRate,
                                         MainlandUnDmgRate};
  // Code 0 finds the None at the front and codes past the end get the default, so DoEffectInner
  // can refuse both with one test.
  return ArrayUtils::GetValueOrDefault(kByCode, code, None);
}

void BuffEffectRelativeProp::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const auto& [battle, buff, args, desc] = context;
  if (!CheckHasList(*buff.owner, "BuffEffectRelativeProp.DoEffectInner hero {0}-{1} relativeProp is null")) return;
  const CSPropIDType propId = GetPropId(desc.param1);
  if (propId == CSPropIDType::None) {
    BattleLogExtension::Error(battle, "BuffEffectRelativeProp.DoEffectInner invalid param1 {0}", desc.param1);
    return;
  }

  // A repeated activation finds the node of the first and leaves it as it is, so the bonus is not
  // entered twice.
  if (!BattleDamageInfluenceSvc::GetDamageInfluence(*buff.owner, kList, buff.objId, args.index)) {
    BattleDamageInfluenceSvc::AddDamageInfluence(*buff.owner, kList,
                                                 MakeShared<DamageInfluenceNode>(MakeNode(context, propId)));
  }
  BATTLE_TRACE(battle, "BuffEffectRelativeProp.DoEffectInner {0} prop {1} value {2}", Describe(buff), propId,
               desc.param2);
}

void BuffEffectRelativeProp::RemoveEffectInner(const BuffEffectContext& context) const {
  const BattleBuff& buff = context.buff;
  // Traced before the check, so the removal shows in the log even when the owner has no list.
  BATTLE_TRACE(context.battle, "BuffEffectRelativeProp.RemoveEffectInner {0}", Describe(buff));
  if (!CheckHasList(*buff.owner, "BuffEffectRelativeProp.RemoveEffectInner hero {0}-{1} relativeProp is null")) {
    return;
  }
  BattleDamageInfluenceSvc::RemoveDamageInfluence(*buff.owner, kList, buff.objId, context.args.index);
}
BRASK_EFFECT(BuffEffectRelativeProp);

}  // namespace Brask
