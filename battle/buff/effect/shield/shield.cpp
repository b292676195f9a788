/*
 * Sizes, fills and empties the shield pool that a buff carries, and keeps the bonuses on shields
 * received. The two shield effects work out a size in their own way and hand it to Refill, which
 * writes the pool and then reports the increase through MakeShieldData. That call is more than a
 * report: it applies the rates of target and caster to the increase and corrects the pool to
 * match, so the pool must be written first. BuffEffectAddShieldGain works apart from this, by
 * adding nodes to the owner's shieldGain list.
 */
#include "battle/buff/effect/shield/shield.h"

#include <algorithm>

#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/io/statistics.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

using BattleHeroExt::GetProp;

// What a shield's rate is a share of. `Src` is the caster, and `Target` the owner.
enum class AddShieldSrc : int32_t {
  // The numbers are matched against param4 of the effect row, so they must not be changed or
  // reordered.
  SrcMaxHp = 0,
  SrcAtk = 1,
  SrcGrayHp = 2,
  // The rate applies to GrepHp alone; the caster's Atk is added whole.
  SrcGrayHpAddAtk = 3,
  // The Atk of whoever bears the buff param5 that the caster has put on others.
  SpeicalBuffOwenr = 4,
  BuffOwnerAtk = 5,
  SrcInitHpMax = 6,
  SrcDef = 7,
  TargetMaxHp = 8,
  // Two shares with separate rates: the usual one on the Atk of the bearer of param5, and param6
  // on the caster's HpMax, where a negative param6 counts as 0.
  SpeicalBuffAtkAddSrcMaxHp = 9,
  // Despite its name, this counts the layers that the shield's owner has of buff param5.
  SrcBuffLayer = 10,
};

// The row's rate, with a capped bonus for each point of one of the caster's properties.
int64_t ShieldRate(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  const int64_t points = GetProp(caster, CSPropIDType{desc.param7});
  // With 30 points, param9 at 5 and param8 at 100, the bonus is 150 capped to 100, so a param2 of
  // 200 gives a rate of 300. A property below 1 gives no bonus, so a negative one cannot lower the
  // rate.
  const int64_t bonus = points >= 1 ? std::min<int64_t>(points * desc.param9, desc.param8) : 0;
  return desc.param2 + bonus;
}

int64_t BaseShield(const BuffEffectContext& context) {
  using enum CSPropIDType;
  const NewSpellEffectDesc& desc = context.desc;
  BattleHero& caster = *context.buff.caster;
  const BattleHero& owner = *context.buff.owner;
  const int64_t rate = ShieldRate(caster, desc);
  const int32_t buffId = desc.param5;
  // Multiplies before it divides, because dividing a rate below PerMille first would give 0. The
  // fraction is cut off.
  const auto share = [rate](const BattleHero& hero, CSPropIDType id) { return rate * GetProp(hero, id) / PerMille; };

  switch (AddShieldSrc{desc.param4}) {
    case AddShieldSrc::SrcMaxHp: return share(caster, HpMax);
    case AddShieldSrc::SrcAtk: return share(caster, Atk);
    case AddShieldSrc::SrcGrayHp: return share(caster, GrepHp);
    case AddShieldSrc::SrcGrayHpAddAtk: return GetProp(caster, Atk) + share(caster, GrepHp);
    case AddShieldSrc::SpeicalBuffOwenr:
      return share(BuffEffectShield::GetSpeicalBuffOwener(context.battle, caster, buffId), Atk);
    case AddShieldSrc::BuffOwnerAtk: return share(owner, Atk);
    case AddShieldSrc::SrcInitHpMax: return share(caster, InitHpMax);
    case AddShieldSrc::SrcDef: return share(caster, Def);
    case AddShieldSrc::TargetMaxHp: return share(owner, HpMax);
    case AddShieldSrc::SpeicalBuffAtkAddSrcMaxHp:
      return share(BuffEffectShield::GetSpeicalBuffOwener(context.battle, caster, buffId), Atk) +
             GetProp(caster, HpMax) * std::max(desc.param6, 0) / PerMille;
    case AddShieldSrc::SrcBuffLayer: return rate * SpellBuffSvc::GetBuffLayer(owner, buffId) / PerMille;
    // An unknown source gives no shield of its own, but DoEffectInner still raises the layer to at
    // least 1 before the reduction.
    default: return 0;
  }
}

int64_t WithReduction(const BattleHero& caster, int64_t points) {
  const int64_t reduction = GetProp(caster, CSPropIDType::ReductionShieldRate);
  // A reduction of 200 turns 500 points into 400. A single point is spared, and a negative
  // reduction does not enlarge the shield.
  return points > 1 && reduction > 0 ? points * (PerMille - reduction) / PerMille : points;
}

// Fills the pool to its new size. Only an increase is reported.
void Refill(const BuffEffectContext& context, int64_t total, int64_t perLayer, int32_t shieldType) {
  BattleBuff& buff = context.buff;
  // Taken before the pool is overwritten, and counted from what is left, not from the old maximum:
  // a pool worn down from 500 to 200 and filled to 500 again reports 300.
  const int64_t increase = total - buff.shieldRemain;
  buff.shieldMax = total;
  buff.shieldLayerMax = perLayer;
  buff.shieldRemain = total;
  buff.shieldType = shieldType;
  // A pool that shrinks or stays the same has its new values by now, but gets no record, no
  // statistics and no rate correction.
  if (increase < 1) return;

  const auto record = BuffEffectShield::MakeShieldData(*buff.caster, *buff.owner, buff, increase);
  BattleObjExt::NotifyHurtOutput(context.battle, *record);
  // Counts the corrected change from the record, not the raw increase.
  BattleStatisticSvr::OnAddShield(*buff.caster, buff.DescId, record->chgShield);
}

// Applies the rate to an increase that is in the pool already. The pool is the first of that id, even an ended one.
int64_t LeftShield(const BattleHero& target, const ISpellObj& spellObj, int64_t chgShield, int64_t rate) {
  for (const auto& buff : target.shieldBuff) {
    if (buff->DescId != spellObj.DescId) continue;
    // For an increase of 300 and a rate of -200, 240 remains and the pool loses the other 60. A
    // rate below -PerMille stops at 0, so it takes back the increase and nothing that was there
    // before.
    const int64_t corrected = std::max<int64_t>(0, chgShield * (rate + PerMille) / PerMille);
    buff->shieldRemain += corrected - chgShield;
    return corrected;
  }
  return chgShield;
}

int64_t ChangeShieldByProp(const BattleHero& caster, const BattleHero& target, const ISpellObj& spellObj,
                           int64_t chgShield) {
  // The target's own rate and the caster's PvP rate are added up, not multiplied, so 100 and -100
  // cancel out and leave the pool alone.
  const int64_t rate = GetProp(target, CSPropIDType::WeakenOrReinforceMakeShieldRate) +
                       BattleHeroExt::GetPvpProp(caster, CSPropIDType::PVPShieldRate);
  return rate != 0 ? LeftShield(target, spellObj, chgShield, rate) : chgShield;
}

}  // namespace

Shared<HurtDataOne> BuffEffectShield::MakeShieldData(BattleHero& caster, BattleHero& target, const ISpellObj& spellObj,
                                                     int64_t chgShield) {
  const auto record = BattleDamageCalc::CreateDamageData(caster, target, caster, spellObj.SpellId(), spellObj.Level,
                                                         SpellDamageType::Physical, SpellLostHpType::Common);
  // Changes the target's pool as well as the record, so calling this twice for one increase would
  // apply the rate twice. It comes before the stamps, which are then taken from the corrected
  // pool. A change of 0 stays 0 and leaves the pool as it is.
  record->chgShield = ChangeShieldByProp(caster, target, spellObj, chgShield);
  HurtRecord::StampMaxima(*record, target);
  HurtRecord::StampHpAndShield(*record, target);
  return record;
}

BattleHero& BuffEffectShield::GetSpeicalBuffOwener(const BattleObj& battle, BattleHero& caster, int32_t buffId) {
  for (const auto& buff : caster.addOthersBuff) {
    // The first match in the list decides when several creatures bear the buff. One that is marked
    // for removal no longer counts.
    if (!buff->needRemove && buff->DescId == buffId) return *buff->owner;
  }
  BATTLE_TRACE(battle, "BuffEffectShield.GetSpeicalBuffOwener can not get buff:{0} owner caster:{1}-{2}", buffId,
               caster.objId, caster.DescId);
  // With no bearer found, the caster stands in, so the shield becomes a share of its own property
  // and not 0.
  return caster;
}

void BuffEffectShield::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const BattleBuff& buff = context.buff;
  const BattleHero& caster = *buff.caster;
  const int64_t base = BattleDamageInfluenceSvc::CalcShieldGain(*buff.owner, BaseShield(context));
  const int64_t addRate = GetProp(caster, CSPropIDType::ShieldAddRate);
  // The owner's gains come first, then the caster's bonus, the floor of 1 and the reduction. A
  // base of 1000 with an addRate of 200 gives 1200, and a reduction of 100 leaves 1080; three
  // layers then make a pool of 3240.
  const int64_t perLayer = WithReduction(caster, std::max<int64_t>(1, base * (PerMille + addRate) / PerMille));
  BATTLE_TRACE(context.battle,
               "BuffEffectShield.DoEffectInner caster {0} owner {1}-{2} buff {3} shield {4} addRate {5}", caster.objId,
               buff.owner->objId, buff.owner->DescId, buff.DescId, perLayer, addRate);
  Refill(context, perLayer * buff.Layer, perLayer, /*shieldType=*/context.desc.param3);
}

void BuffEffectShield::RemoveEffectInner(const BuffEffectContext& context) const {
  BattleBuff& buff = context.buff;
  TraceBuffEffect(context, "BuffEffectShield.RemoveEffectInner", "shieldRemain", buff.shieldRemain);
  buff.shieldType = 0;
  buff.shieldMax = 0;
  buff.shieldLayerMax = 0;
  // The pool is emptied before the record is made, so that the record shows the state without this
  // shield. It is sent although its change is 0, since the view has to learn of the new totals.
  buff.shieldRemain = 0;
  const auto record = MakeShieldData(*buff.caster, *buff.owner, buff, 0);
  BattleObjExt::NotifyHurtOutput(context.battle, *record);
}

BRASK_EFFECT(BuffEffectShield);

// A shield sized from the damage that the owner has been immune to since another of its buffs was added.
class BuffEffectShieldHGZD : public BuffEffectShield {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const BattleHero& owner = *buff.owner;
    // The marker buff holds the owner's immune damage total at the time it was added. Without it
    // there is no starting point, so the pool is left as it was.
    const auto marker = SpellBuffSvc::GetBuff(owner, desc.param1);
    if (!marker) {
      BattleLogExtension::Error(battle, "BuffEffectShieldHGZD.DoEffectInner target:{0} {1} no buff:{2}", owner.objId,
                                owner.DescId, desc.param1);
      return;
    }

    // With a total of 3000, 1000 at the marker and param2 at 500, the shield is 1000. Two bonus
    // layers at a param4 of 100 then add 200, which makes 1200.
    int64_t shield = desc.param2 * (owner.totalImmuneDamage - marker->ownerImmuneDamageOnBuffAdd) / PerMille;
    const int32_t bonusLayers = SpellBuffSvc::GetBuffLayer(owner, desc.param3);
    shield += shield * bonusLayers * desc.param4 / PerMille;
    const int64_t perLayer = std::max<int64_t>(shield, 1);
    // Here the reduction is applied to the sum of all layers, while the layer maximum stays
    // unreduced. The gains and the ShieldAddRate of the base class play no part.
    Refill(context, WithReduction(*buff.caster, perLayer * buff.Layer), perLayer, /*shieldType=*/0);
  }
};
BRASK_EFFECT(BuffEffectShieldHGZD);

// A bonus on the shields that the owner receives.
class BuffEffectAddShieldGain : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const BattleBuff& buff = context.buff;
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& owner = *buff.owner;
    const auto gains = BattleDamageInfluenceSvc::GetDmgInfluenceFactor(owner, DamageInfluenceType::shieldGain);
    if (!gains) {
      BattleLogExtension::Error(context.battle, "BuffEffectAddShieldGain.DoEffectInner hero {0}-{1} shieldGain is null",
                                owner.objId, owner.DescId);
      return;
    }

    const DamageInfluenceNode gain{.buffId = buff.DescId,
                                   .buffObjId = buff.objId,
                                   .index = context.args.index,
                                   .cond = desc.param1,
                                   .param1 = desc.param2,
                                   .param2 = desc.param3,
                                   .param3 = desc.param4};
    // The buff's objId and the effect index together identify a node. Executing the row again
    // therefore neither stacks the bonus nor changes the values first stored.
    const auto isSame = [&](const auto& node) {
      return node->buffObjId == gain.buffObjId && node->index == gain.index;
    };
    if (std::ranges::none_of(gains->infList, isSame)) {
      BattleDamageInfluenceSvc::AddDamageInfluence(owner, DamageInfluenceType::shieldGain,
                                                   MakeShared<DamageInfluenceNode>(gain));
    }
    TraceBuffEffect(context, "BuffEffectAddShieldGain.DoEffectInner");
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    if (!BattleDamageInfluenceSvc::GetDmgInfluenceFactor(owner, DamageInfluenceType::shieldGain)) {
      BattleLogExtension::Error(context.battle,
                                "BuffEffectAddShieldGain.RemoveEffectInner hero {0}-{1} relativeProp is null",
                                owner.objId, owner.DescId);
      return;
    }
    // Uses the same pair as the check on adding, so the bonuses of other buffs and of this buff's
    // other rows stay.
    BattleDamageInfluenceSvc::RemoveDamageInfluence(owner, DamageInfluenceType::shieldGain, context.buff.objId,
                                                    context.args.index);
  }
};
BRASK_EFFECT(BuffEffectAddShieldGain);

// Rows of this type are accepted, and change nothing.
class BuffEffectReduceShdOnDmg : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    // The first execution passes silently; later ones leave a trace.
    if (context.args.execCount == 0) return;
    const BattleBuff& buff = context.buff;
    BATTLE_TRACE(context.battle, "BuffEffectReduceShdOnDmg.DoEffectInner hero {0}-{1} buff {2} can only exec 1 time",
                 buff.owner->objId, buff.owner->DescId, buff.DescId);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectReduceShdOnDmg);

}  // namespace Brask
