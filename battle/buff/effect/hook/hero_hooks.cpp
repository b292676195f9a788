// Buff effects behind the signature mechanics of single heroes.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/damage/buff_hit.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/rules/magic_field_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/containers/list_sort.h"
#include "core/math/game_utils.h"

namespace Brask {

// Once one cast has hurt enough targets, each of them takes extra damage, and so does each that it hurts later.
class BuffEffectSkeletaltGadDmg : public BuffEffectBase {
 public:
  // Works on the spell that the trigger names through extraParam1, looked up among the caster's
  // own spells. Victims decides who is hit, and has already stored the cooldown and the cast in
  // the arguments when the first hit is dealt.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto trigger = castParam.effectTrigger;
    // The trigger carries the target count and the cast's sequence number, so without it there is
    // nothing to judge.
    if (!trigger || !trigger->triggerTarget) return;
    const auto spell = BattleSpellSvc::GetHeroSpell(*buff.caster, trigger->extraParam1);
    if (!spell) return;

    const int32_t rate = desc.param1;
    const SpellDamageType damageType{desc.param2};
    // Victims returns its own list, so a hit dealt in this loop cannot change what the loop walks
    // over.
    for (const Ptr<BattleHero> victim : Victims(context, *trigger, *spell)) {
      // Checked again at each turn, because a recorded target may have died since the cast hurt
      // it, even from an earlier hit of this loop.
      if (BattleHeroExt::IsDead(*victim)) continue;
      const auto hurt = BattleDamageCalc::CalcDamage(battle, *buff.caster, *victim, castParam, DamageCalSrcProp::Atk,
                                                     damageType, rate, /*canCri=*/true, /*isDot=*/false, {});
      BuffHit::Deal(battle, *buff.caster, *victim, castParam, hitIdx, *hurt);
    }
  }

  // There is nothing to undo: the damage is already dealt, and the state lives in the effect's
  // arguments.
  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // Chooses between nobody, the newest target and everyone. With a threshold of 3, counts 1 and 2
  // give nobody, count 3 gives all the targets on the cast's record if the cooldown is over, and
  // count 4 gives the fourth target alone if the cast was remembered at 3.
  static HeroList Victims(const BuffEffectContext& context, const EffectTrigger& trigger, const BattleSpell& spell) {
    const auto& [battle, buff, args, desc] = context;
    const int32_t threshold = desc.param3;
    const int32_t cooldownMs = desc.param4;
    const auto targetCount = static_cast<int32_t>(trigger.eventValue);
    const auto castSeq = static_cast<int32_t>(trigger.eventValue2);
    // Needs no cooldown check, since a cast enters the list only after passing it.
    if (targetCount > threshold && Contains(args.argList, castSeq)) return {trigger.triggerTarget};
    // Tests for equality, so that a cast has its group hit at one count. A cast that the cooldown
    // refused at the threshold is not remembered, and its later targets end here too.
    if (targetCount != threshold) return {};

    // It starts at 0, so the cooldown also runs from the start of the battle.
    int64_t& lastThresholdMs = args.arg1;
    const int32_t now = BattleControl::GetBattleShowTimeMs(battle);
    // With a cooldown of 8000, a cast that reaches the threshold at 7999 is refused and one at
    // 8000 passes; the next can pass at 16000.
    if (lastThresholdMs + cooldownMs > now) return {};
    // The reference writes straight into args.arg1, where the next call reads it.
    lastThresholdMs = now;
    RememberCast(context, castSeq, spell);

    HeroList victims;
    // Includes the targets hurt before the threshold was reached. If the spell has no record for
    // this sequence number, the list stays empty.
    if (const auto record = BattleSpellSvc::GetSpellDmgTargetBySeq(spell, castSeq)) {
      for (const auto& [objId, target] : record->heroHurtTimesMap) victims.push_back(target.hero);
    }
    return victims;
  }

  // Keeps the list of casts short. Victims looks casts up here by sequence number, so a cast that
  // is dropped gives no more extra damage to later targets.
  static void RememberCast(const BuffEffectContext& context, int32_t castSeq, const BattleSpell& spell) {
    constexpr int32_t kMostCasts = 10;
    constexpr int32_t kNewestKept = 4;
    std::vector<int64_t>& casts = context.args.argList;
    // A cast that is listed already is logged and not added twice; Victims still goes on to
    // collect its targets.
    if (Contains(casts, castSeq)) {
      const BattleHero& caster = *context.buff.caster;
      BattleLogExtension::Error(context.battle,
                                "BuffEffectSkeletaltGadDmg.DoEffectInner hero {0} {1} erro seq spell {2}", caster.objId,
                                caster.DescId, spell.DescId);
      return;
    }
    if (Count(casts) >= kMostCasts) {
      // The swapped arguments sort from high to low, so the resize keeps the largest sequence
      // numbers. With 1 to 10 stored and 11 arriving, 10, 9, 8 and 7 stay and 11 is appended,
      // which leaves five.
      ListSort(casts, [](int64_t a, int64_t b) { return Compare(b, a); });
      casts.resize(kNewestKept);
    }
    casts.push_back(castSeq);
  }
};
BRASK_EFFECT(BuffEffectSkeletaltGadDmg);

// The creatures of one side that carry the same buff share their damage.
class BuffEffectSoulChain : public BuffEffectBase {
 public:
  // Adds the owner to the chain of its side and buff id, opening that chain for the first member.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const BattleBuff& buff = context.buff;
    SoulChainData& chain = FindOrOpenChain(context);
    // Must come before both changes below: a second entry for the same hero would also raise its
    // count twice for one chain.
    if (Contains(chain.heroList, buff.owner)) {
      BattleLogExtension::Error(context.battle,
                                "BuffEffectSoulChain.DoEffectInner caster {0} buff {1} hero {2} already in chain",
                                buff.caster->objId, buff.DescId, buff.owner->objId);
      return;
    }
    chain.heroList.push_back(buff.owner);
    // Counts the chains this hero is in, across buff ids, so it has to move together with the
    // member list.
    ++buff.owner->soulChainCount;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    BATTLE_TRACE(battle, "BuffEffectSoulChain.RemoveEffectInner hero {0}-{1} leaves chain {2}", owner.objId,
                 owner.DescId, buff.DescId);
    // Stops at 0, so a removal without a matching join cannot make the count negative.
    if (owner.soulChainCount > 0) --owner.soulChainCount;
    // Runs backwards because RemoveAt shifts the later chains down by one. After index 2 is
    // removed, the loop goes on to index 1, which has not moved.
    for (int32_t i = Count(battle.soulChains) - 1; i >= 0; --i) {
      SoulChainData& chain = *battle.soulChains[i];
      if (!IsChainOf(buff, chain)) continue;
      Remove(chain.heroList, buff.owner);
      // An emptied chain is dropped, so the next member opens a new one with its own level and
      // damage type. The reference to the chain must not be used after this.
      if (chain.heroList.empty()) RemoveAt(battle.soulChains, i);
    }
  }

 private:
  // Side and buff id alone identify a chain. Level is not compared, so a member with another level
  // joins the existing chain, which keeps the level and damage type of the buff that opened it.
  static bool IsChainOf(const BattleBuff& buff, const SoulChainData& chain) {
    return chain.initSide == buff.owner->initSide && chain.buffId == buff.DescId;
  }

  static SoulChainData& FindOrOpenChain(const BuffEffectContext& context) {
    const auto& [battle, buff, args, desc] = context;
    for (const auto& chain : battle.soulChains) {
      if (IsChainOf(buff, *chain)) return *chain;
    }
    BATTLE_TRACE(battle, "BuffEffectSoulChain.DoEffectInner hero {0}-{1} opens chain {2}", buff.owner->objId,
                 buff.owner->DescId, buff.DescId);
    const SoulChainData chain{.initSide = buff.owner->initSide,
                              .buffId = buff.DescId,
                              .buffLevel = buff.Level,
                              .heroList = {},
                              .dmgType = desc.param1};
    // The reference is to the shared object and not to its slot in the list, so it stays valid
    // when the list grows.
    return *battle.soulChains.emplace_back(MakeShared<SoulChainData>(chain));
  }
};
BRASK_EFFECT(BuffEffectSoulChain);

// The caster's running cast consumes its summons and hits once for each; then as many fields rise around its target.
class BuffEffectXianglongSuper : public BuffEffectBase {
 public:
  // Works in two stages over several calls. While the caster has summons, a call consumes them;
  // once they are gone, later calls wait for the hits to be done and then raise the fields.
  // args.arg1 carries the number consumed from the first stage to the second, and args.arg2 marks
  // the second as done.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    BattleHero& caster = *context.buff.caster;
    if (!caster.spellCastingInst._castingSpell) return;
    const int32_t summonCount = BattleHeroExt::GetSelfSummonCount(caster);
    if (summonCount > 0) {
      ConsumeSummons(context, caster, summonCount);
    } else {
      RebuildFields(context, caster, castParam);
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BATTLE_TRACE(context.battle, "BuffEffectXianglongSuper.RemoveEffectInner hero {0}-{1} buff {2}",
                 context.buff.owner->objId, context.buff.owner->DescId, context.buff.DescId);
  }

 private:
  static void ConsumeSummons(const BuffEffectContext& context, BattleHero& caster, int32_t summonCount) {
    int64_t& consumed = context.args.arg1;
    // A count other than zero means that the summons were consumed before, so summons that appear
    // later neither change the number nor get destroyed here.
    if (consumed != 0) return;
    BATTLE_TRACE(context.battle, "BuffEffectXianglongSuper.DoEffectInner caster {0}-{1} consumes {2} summons",
                 caster.objId, caster.DescId, summonCount);
    // Saved before the summons are destroyed, since they can't be counted afterwards and
    // RebuildFields needs the number.
    consumed = summonCount;
    // Sets how many hits the running cast needs. With three summons it is 3, and RebuildFields
    // holds back until _hittedCount reaches 3.
    caster.spellCastingInst._needHitCount = summonCount;
    for (int32_t i = 0; i < Count(caster.summons); ++i) {
      BattleHero& summon = *caster.summons[i];
      if (!BattleHeroExt::IsDead(summon)) BattleMagicFieldSvc::DestroyMagicField(summon, HeroDieReason::SKillRemove);
    }
  }

  static void RebuildFields(const BuffEffectContext& context, BattleHero& caster, SpellCastParam& castParam) {
    const auto& [battle, buff, args, desc] = context;
    const BattleSpellCastingInst& casting = caster.spellCastingInst;
    const auto consumed = static_cast<int32_t>(args.arg1);
    int64_t& rebuilt = args.arg2;
    // Passes once: after the needed hits have landed and while the fields have not yet been
    // raised.
    if (rebuilt != 0 || casting._hittedCount < casting._needHitCount) return;
    BATTLE_TRACE(battle, "BuffEffectXianglongSuper.DoEffectInner caster {0}-{1} rebuilds {2} fields", caster.objId,
                 caster.DescId, consumed);
    // Set before the target is checked, so a cast without a target uses up its one chance as well.
    rebuilt = 1;

    // Takes the target from the running cast's own parameters and not from the castParam handed to
    // this effect.
    const auto target = casting._castParam->selectTarget;
    if (!target) return;
    // A negative distance is measured from the target.
    const NewSpellEffectDesc fields{
        .param1 = desc.param2, .param2 = -desc.param3, .param4 = desc.param4, .param6 = consumed};
    // Runs the ordinary field effect directly, with a row put together here. A param3 of 2 becomes
    // a distance of -2, and param6 carries the number of summons consumed.
    EffectMgr::GetEffect(ToInt(EffectType::MagicField))->DoEffect({battle, caster, castParam, 1, fields}, *target);
  }
};
BRASK_EFFECT(BuffEffectXianglongSuper);

// The owner's lethal hits clear their target's protections. The first tag stays, and the end of any removes it.
class BuffEffectKillTag : public BuffEffectBase {
 public:
  // Replaces whatever tag the hero has. The rule that the first tag stays is kept by the check in
  // DoEffectInner, so another caller has to make that check itself.
  static void BuildKillTag(BattleHero& hero, const NewSpellEffectDesc& desc, BattleBuff& buff) {
    hero.KillTagParams = MakeShared<KillTagParams>(KillTagParams{desc.param1, desc.param2, Share(buff)});
  }

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    BattleHero& owner = *context.buff.owner;
    if (owner.KillTagParams) return;
    BuildKillTag(owner, context.desc, context.buff);
    BATTLE_TRACE(context.battle, "BuffEffectKillTag:Building! buff Owner:{0}", owner.objId);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    context.buff.owner->KillTagParams = nullptr;
  }
};
BRASK_EFFECT(BuffEffectKillTag);

// Draws a barrier through the owner, across the caster's facing. There is one for each buff id.
class BuffEffectLineDmgAndBreakSomeSpell : public BuffEffectBase {
 public:
  // Stores the line under the buff's id, which is also the key that DoEffectInner tests and
  // RemoveEffectInner deletes. The caster is kept by object id, not by pointer.
  static void BuildSpecialLine(BattleObj& battle, const Fixed64Vector3& start, const Fixed64Vector3& end,
                               const BattleBuff& buff, int32_t type) {
    const SpecialLineData line{
        .type = type, .startPos = start, .endPos = end, .buffId = buff.DescId, .casterObj = buff.caster->objId};
    battle.specialLineMap.Add(buff.DescId, MakeShared<SpecialLineData>(line));
  }

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    constexpr int32_t kStraightLine = 0;
    const auto& [battle, buff, args, desc] = context;
    // Leaves an existing line where it is: a repeated run neither moves it nor changes its ends.
    // Rows of another line type draw nothing.
    if (battle.specialLineMap.Contains(buff.DescId) || desc.param1 != kStraightLine) return;

    // The position is read once, so the barrier stays in place when the owner walks on.
    const Fixed64Vector3 center = GameUtils::IntFloatToFixedPos(buff.owner->posX, buff.owner->posZ);
    const int32_t halfLength = desc.param2 / 1000;  // Whole map units: the fraction is dropped.
    const int32_t facing = buff.caster->facing;
    // The ends lie at right angles to the facing, on opposite sides of the center. A facing of 120
    // gives the directions 210 and 30; a param2 of 3500 gives 3 units each way, so 6 in all.
    BuildSpecialLine(battle, center + GameUtils::FacingToVec3((facing + 90) % 360) * halfLength,
                     center + GameUtils::FacingToVec3((facing - 90) % 360) * halfLength, buff, kStraightLine);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    context.battle.specialLineMap.Remove(context.buff.DescId);
  }
};
BRASK_EFFECT(BuffEffectLineDmgAndBreakSomeSpell);

// Normal attacks deal more damage by chance, and optionally against targets that are low on hit points.
class BuffEffectNormalSpellThump : public BuffEffectBase {
 public:
  // Registers up to two bonuses on the owner, each with its own condition. The second is added
  // only if param4 is above zero, and has its own threshold and amount in param5 and param6.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    constexpr int32_t kBelow = -1;
    const auto& [battle, buff, args, desc] = context;
    AddBonus(context, {.index = args.index,
                       .cond = ToInt(SpellConditionType::OddsDoubleByHpRate),
                       .condParam1 = desc.param1,
                       .condParam2 = desc.param3,
                       .param2 = desc.param2});
    if (!HasHpRateBonus(desc)) return;
    // Both bonuses belong to the same buff object, so the index has to tell them apart: effect
    // index 2 uses 2 and 102.
    AddBonus(context, {.index = args.index + kHpRateIndexOffset,
                       .cond = ToInt(SpellConditionType::TargetHpRate),
                       .condParam1 = kBelow,
                       .condParam2 = desc.param5,
                       .param2 = desc.param6});
  }

  // Mirrors DoEffectInner: the same test on the row and the same indexes. A change to one must be
  // made in the other, or a bonus would outlive its buff.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RemoveBonus(context.buff, context.args.index);
    if (HasHpRateBonus(context.desc)) RemoveBonus(context.buff, context.args.index + kHpRateIndexOffset);
  }

 private:
  // The indexes of one buff's effects must differ by less than this, or one effect's second bonus
  // would share an index with another effect's first.
  static constexpr int32_t kHpRateIndexOffset = 100;

  static bool HasHpRateBonus(const NewSpellEffectDesc& desc) { return desc.param4 > 0; }

  // Takes the node by value and fills in what both bonuses share: the buff's ids and the damage
  // rate as the property to raise. The caller supplies the index, the condition and the amount.
  static void AddBonus(const BuffEffectContext& context, DamageInfluenceNode node) {
    const BattleBuff& buff = context.buff;
    node.buffId = buff.DescId;
    node.buffObjId = buff.objId;
    node.param1 = ToInt(CSPropIDType::DmgRate);
    BattleDamageInfluenceSvc::AddDamageInfluence(*buff.owner, DamageInfluenceType::norSpellProp,
                                                 MakeShared<DamageInfluenceNode>(node));
    BATTLE_TRACE(context.battle, "BuffEffectNormalSpellThump.DoEffectInner hero {0}-{1} buff {2} cond {3} adds {4}",
                 buff.owner->objId, buff.owner->DescId, buff.DescId, node.cond, node.param2);
  }

  // Finds the node by the buff's object id and index, so a bonus from another buff with the same
  // DescId is left alone.
  static void RemoveBonus(const BattleBuff& buff, int32_t index) {
    BattleDamageInfluenceSvc::RemoveDamageInfluence(*buff.owner, DamageInfluenceType::norSpellProp, buff.objId, index);
  }
};
BRASK_EFFECT(BuffEffectNormalSpellThump);

// The owner attacks whomever the buff's caster attacks.
class BuffEffectCooperativeAttack : public BuffEffectBase {
 public:
  // Lists the owner with its partner first and then takes over the partner's present target, if
  // that is one the owner may attack.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    BattleHero& owner = *context.buff.owner;
    BattleHero& partner = *context.buff.caster;
    HeroList& followers = partner.aiData._herosNeedSyncAttackTarget;
    // The effect can run again on a listed owner, and Remove is called only once when the buff
    // ends.
    if (!Contains(followers, &owner)) followers.push_back(&owner);

    const auto target = partner.aiData._targetInView;
    // Friendship is judged from the owner's side. On this exit the owner stays listed as a
    // follower, and any partner and target from an earlier run are kept.
    if (!target || BattleHeroExt::IsDead(*target) || BattleHeroSvc::CheckIsFriend(owner, *target)) return;
    BATTLE_TRACE(context.battle, "BuffEffectCooperativeAttack.DoEffectInner hero {0}-{1} follows {2}-{3} onto {4}-{5}",
                 owner.objId, owner.DescId, partner.objId, partner.DescId, target->objId, target->DescId);
    // RemoveEffectInner finds the list to leave through this pointer, so it is set together with
    // the target.
    owner.cooperativePartner = &partner;
    owner.cooperativeAttackTarget = target;
  }

  // An owner that was never handed a target has no partner, and so stays listed; recorded battles depend on it.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    if (!owner.cooperativePartner) return;
    // Must come before the pointer is cleared, because the list is reached through it.
    Remove(owner.cooperativePartner->aiData._herosNeedSyncAttackTarget, &owner);
    owner.cooperativePartner = nullptr;
    owner.cooperativeAttackTarget = nullptr;
  }
};
BRASK_EFFECT(BuffEffectCooperativeAttack);

}  // namespace Brask
