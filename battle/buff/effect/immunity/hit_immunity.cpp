// Buff effects that stop hits, or keep them from killing.
#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/effect/record_list.h"
#include "battle/buff/rules/immunity.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Stops a number of hits. Every run refills the count.
class BuffEffectImmuneDmg : public BuffEffectBase {
 public:
  // The record is looked up by the buff's object id, so a repeated run rewrites the same record,
  // while two buffs with the same DescId on one owner keep separate ones.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto immunity =
        RecordList::FindOrAppend(buff.owner->spellExt.dmgImmuneExList, &DmgImmuneEx::buffObjId, buff.objId);
    // Assigned, not added: with `param1` at 3 and one hit left, another run brings the count to 3,
    // not 4.
    immunity->count = desc.param1;
    immunity->spellType = DmgImmuneSpellType{desc.param2};
    immunity->limitType = DmgImmuneLimitType{desc.param3};
    immunity->param = desc.param4;
    immunity->isShow = desc.param5;
    immunity->spelldamageType = DmgImmuneSpellDamageType{desc.param7};
    immunity->buffId = buff.DescId;
    BATTLE_TRACE(battle, "BuffEffectImmuneDmg.DoEffectInner hero {0} buff {1} spellType {2} count {3} limit {4} {5}",
                 buff.owner->objId, buff.DescId, desc.param2, desc.param1, desc.param3, desc.param4);
  }

  // Uses the same key as DoEffectInner, so the records of the owner's other buffs stay.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RecordList::RemoveFirst(context.buff.owner->spellExt.dmgImmuneExList, &DmgImmuneEx::buffObjId, context.buff.objId);
  }
};
BRASK_EFFECT(BuffEffectImmuneDmg);

// Stops hits that meet a condition. A later run keeps the cooldown and the count of hits stopped.
class BuffEffectConditionImmuneDmg : public BuffEffectBase {
 public:
  // Writes the configured fields and nothing else. The node's running state survives a later run
  // because no line here resets it.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    TraceBuffEffect(context, "BuffEffectConditionImmuneDmg.DoEffectInner");
    const auto node =
        RecordList::FindOrAppend(buff.owner->conditionImmuneDmgNodes, &ConditionImmuneDmgNode::objId, buff.objId);
    node->buffDescId = buff.DescId;
    node->conditionType = ConditionImmuneDmgType{desc.param1};
    // The names shift from here on: the row's first two parameters are the condition and the
    // cooldown, so the node's `param1` and `param2` come from the row's `param3` and `param4`.
    node->effectCd = desc.param2;
    node->param1 = desc.param3;
    node->param2 = desc.param4;
    node->effectCountLimit = desc.param5;
    node->isShow = desc.param6;
    TraceBuffEffect(context, "BuffEffectConditionImmuneDmg.DoEffectInner", "conditionType", desc.param1);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RecordList::RemoveLast(context.buff.owner->conditionImmuneDmgNodes, &ConditionImmuneDmgNode::objId,
                           context.buff.objId);
  }
};
BRASK_EFFECT(BuffEffectConditionImmuneDmg);

// A protection from lethal hits that every run refills.
class BuffEffectImmuneDeadlyHit : public BuffEffectBase {
 public:
  // The count is assigned afresh on each run, so uses already spent come back and unspent ones do
  // not pile up.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& owner = *context.buff.owner;
    // The rune is looked up on the owner, not on the caster, and counts only when `param2` is
    // exactly 1. With `param1` at 2 and a rune value of 1, the protection gets 3 uses.
    const int32_t runeUses = desc.param2 == 1 ? BattleSpellRuneSvc::GetRuneValue(owner, /*runeId=*/desc.param3) : 0;
    // Keyed by DescId, so buffs with the same DescId on one owner write to the same protection.
    const auto protection = ImmuneDeadlyHitSvr::GetImmuneDeadlyHitOrDefaultNew(owner, context.buff.DescId);
    protection->count = desc.param1 + runeUses;
    protection->sort = desc.param4;
    protection->immuneNow = desc.param5;
    protection->isShow = desc.param6;
    TraceBuffEffect(context, "BuffEffectImmuneDeadlyHit.DoEffectInner", "count", protection->count);
  }

  // Protections are filed under the buff's id, so without `param7` one normally outlives its buff. Recorded battles
  // depend on it, and on the match by object id.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const BattleBuff& buff = context.buff;
    // With `param7` set, an entry filed under the DescId matches too and goes with the buff.
    // Otherwise only an entry whose id equals the buff's object id does.
    const bool endsWithBuff = context.desc.param7 != 0;
    auto& protections = buff.owner->spellExt.immuneDeadlyHits;
    const auto found = std::ranges::find_if(protections, [&](const auto& protection) {
      return (endsWithBuff && protection->buffId == buff.DescId) || protection->buffId == int64_t{buff.objId};
    });
    // Finding nothing is an ordinary outcome here, and erasing at `end()` would be undefined
    // behaviour. At most one entry goes.
    if (found != protections.end()) protections.erase(found);
  }
};
BRASK_EFFECT(BuffEffectImmuneDeadlyHit);

// A protection from lethal hits that is made once, and gains uses when the buff is refreshed.
class BuffEffectImmuneDeadlyHitNew : public BuffEffectBase {
 public:
  // A protection that is already there is left as it is. If it started with 3 uses and has 1 left,
  // another run keeps it at 1; more uses come only through RefreshBuffByInner.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const BattleBuff& buff = context.buff;
    Shared<ImmuneDeadlyHit> present;
    if (ImmuneDeadlyHitSvr::CheckHasImmuneDeadlyHit(*buff.owner, buff.DescId, present)) return;
    InitDeadlyHit(*ImmuneDeadlyHitSvr::NewImmuneDeadlyHit(*buff.owner, buff.DescId), context.desc);
  }

  // Adds `param2` uses to the existing protection and never creates one. When none is filed under
  // the DescId, `found` is false and is handed to the trace together with the error text.
  void RefreshBuffByInner(const BuffEffectContext& context) const override {
    const BattleBuff& buff = context.buff;
    int32_t count = 0;
    const bool found = ImmuneDeadlyHitSvr::AddImmuneDeadlyHitCount(*buff.owner, buff.DescId,
                                                                   /*changeCount=*/context.desc.param2, count);
    TraceRefreshedUses(context, "BuffEffectImmuneDeadlyHitNew.RefreshBuffByInner",
                       "BuffEffectImmuneDeadlyHitNew.RefreshBuffByInner:【ERROR】 => AddCount Failed NotFound "
                       "Hero:{0}-{1}, buffDescId:{2}",
                       found, count);
  }

  // The protection was filed under the DescId, so it is removed by DescId and not by object id.
  // Buffs with the same DescId share one protection, and the first of them to end takes it away.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RecordList::RemoveFirst(context.buff.owner->spellExt.immuneDeadlyHits, &ImmuneDeadlyHit::buffId,
                            context.buff.DescId);
  }

 private:
  // The row layout differs from that of BuffEffectImmuneDeadlyHit: `param2` is the number of uses
  // a refresh adds, so the sort, `immuneNow` and `isShow` sit in `param3` to `param5` instead of
  // `param4` to `param6`.
  static void InitDeadlyHit(ImmuneDeadlyHit& protection, const NewSpellEffectDesc& desc) {
    protection.count = desc.param1;
    protection.sort = desc.param3;
    protection.immuneNow = desc.param4;
    protection.isShow = desc.param5;
  }
};
BRASK_EFFECT(BuffEffectImmuneDeadlyHitNew);

}  // namespace Brask
