/*
 * Files limits on damage as records on the buff's owner, in one list for hits and another for lost
 * hit points. Both effects go through AddCap, which works out the limit, turns down a second
 * record of the same buff and keeps the list sorted. The buff's objId is the key that ties a
 * record to its buff, and removal finds the record by it. CheckTypeByHurt then tells whether a
 * filed record concerns a given cast.
 */
#include "battle/buff/effect/damage/damage_cap.h"

#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/effect/record_list.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list_sort.h"

namespace Brask {
namespace {

using CapList = std::vector<Shared<OneHurtMaxDmg>>;

// What each of the two cap effects writes.
struct CapLines {
  std::string_view effectName;
  // The placeholders are filled by position in AddCap: owner id, owner DescId and buff DescId
  // here, and buff DescId, param1 and param2 in the line for a missing limit.
  std::string_view hadCap;
  std::string_view noLimit;
};

constexpr CapLines kHitCapLines{"BuffEffectSetBeHurtMaxDmg",
                                "BuffEffectSetBeHurtMaxDmg.DoEffectInner had return hero:{0}-{1} buff:{2}",
                                "BuffEffectSetBeHurtMaxDmg.DoEffectInner buff {0} error param {1}-{2}"};
constexpr CapLines kLostHpCapLines{"BuffEffectSetLostHpLimit",
                                   "BuffEffectSetLostHpLimit.DoEffectInner had return hero:{0}-{1} buff:{2}",
                                   "BuffEffectSetLostHpLimit.DoEffectInner buff {0} error param {1}-{2}"};

// Files the buff's cap in order of size. None when the buff has one already, or its row gives no limit.
Shared<OneHurtMaxDmg> AddCap(const BuffEffectContext& context, CapList& caps, const CapLines& lines) {
  const auto& [battle, buff, args, desc] = context;
  const BattleHero& owner = *buff.owner;
  // A repeated run keeps the first record, and with it the limit worked out then, even if the
  // owner's maximum hit points have changed since.
  if (RecordList::Find(caps, &OneHurtMaxDmg::buffObjId, buff.objId)) {
    BATTLE_TRACE(battle, lines.hadCap, owner.objId, owner.DescId, buff.DescId);
    return nullptr;
  }
  const int64_t limit = BuffEffectSetBeHurtMaxDmg::GetLimitValue(buff, desc);
  // A small share can round down to nothing: 900 maximum hit points at param2 1 give 900 * 1 /
  // 1000, which is 0, and no cap is filed.
  if (limit < 1) {
    BattleLogExtension::Error(battle, lines.noLimit, buff.DescId, desc.param1, desc.param2);
    return nullptr;
  }

  const auto cap = MakeShared<OneHurtMaxDmg>(OneHurtMaxDmg{.maxDmg = limit,
                                                           .buffObjId = buff.objId,
                                                           .checkType = HurtMaxDmgCheckType{desc.param4},
                                                           .successShowBuffId = desc.param5});
  // The list holds shared pointers, so sorting moves the pointers and the record returned below is
  // still the filed one. The caller may fill in more fields afterwards, as the order depends on
  // maxDmg alone.
  caps.push_back(cap);
  ListSort(caps, [](const auto& a, const auto& b) { return Compare(a->maxDmg, b->maxDmg); });
  BATTLE_TRACE(battle, "{0}.DoEffectInner caster {1} owner {2}-{3} buff {4} limit {5}", lines.effectName,
               buff.caster->objId, owner.objId, owner.DescId, buff.DescId, limit);
  return cap;
}

}  // namespace

int64_t BuffEffectSetBeHurtMaxDmg::GetLimitValue(const BattleBuff& buff, const NewSpellEffectDesc& desc) {
  // With param1 1, 20000 maximum hit points and param2 250 give a limit of 5000. Multiplying first
  // means that only the final fraction is lost.
  return desc.param1 == 1 ? BattleHeroExt::GetHpMax(*buff.owner) * desc.param2 / PerMille : desc.param2;
}

bool BuffEffectSetBeHurtMaxDmg::CheckTypeByHurt(const OneHurtMaxDmg& cap, Ptr<const SpellCastParam> castParam) {
  switch (cap.checkType) {
    case HurtMaxDmgCheckType::All: return true;
    case HurtMaxDmgCheckType::OnlySingleDamageSpell:
      // A hit without a cast, or whose cast has no source spell, is not held by this kind of cap,
      // whereas All does not look at the cast.
      return castParam && castParam->SrcSpell() && BattleSpellSvc::IsSingleDamageSpell(*castParam->SrcSpell());
    default: return false;
  }
}

void BuffEffectSetBeHurtMaxDmg::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const auto cap = AddCap(context, context.buff.owner->hurtMaxDmgList, kHitCapLines);
  if (!cap) return;
  cap->checkTotalDmgType = context.desc.param6;
  cap->parm1 = context.desc.param7;
  cap->parm2 = context.desc.param8;
}

void BuffEffectSetBeHurtMaxDmg::RemoveEffectInner(const BuffEffectContext& context) const {
  // One match is enough, since AddCap never files two records for one buff in the same list.
  RecordList::RemoveFirst(context.buff.owner->hurtMaxDmgList, &OneHurtMaxDmg::buffObjId, context.buff.objId);
  TraceBuffEffect(context, "BuffEffectSetBeHurtMaxDmg.RemoveEffectInner");
}

BRASK_EFFECT(BuffEffectSetBeHurtMaxDmg);

// A cap on the hit points that one hit takes once the shields are through.
class BuffEffectSetLostHpLimit : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    // The returned record is not needed, because this effect has no further fields to set.
    AddCap(context, context.buff.owner->lostHpList, kLostHpCapLines);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RecordList::RemoveFirst(context.buff.owner->lostHpList, &OneHurtMaxDmg::buffObjId, context.buff.objId);
    TraceBuffEffect(context, "BuffEffectSetLostHpLimit.RemoveEffectInner");
  }
};
BRASK_EFFECT(BuffEffectSetLostHpLimit);

}  // namespace Brask
