// Hits that travel from creature to creature without a bullet.
#include <algorithm>
#include <tuple>
#include <vector>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/shapes.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using BattleHeroExt::GetPosition;
using namespace EffectLog;

namespace {

// Passes a hit on from one creature to others at once. The chain effect works through buffs alone:
// it counts the marks among the struck creature's friends, picks one candidate in reach, and gives
// it a mark and a strengthened effect buff. The laser effect deals its damage directly to the
// enemies in a beam, may add a second beam toward a summon of the caster, and only then hands out
// buffs to those struck. Both go through AddBuff, which adds a single layer in the caster's name.
Shared<BattleBuff> AddBuff(const EffectContext& context, BattleHero& hero, int32_t buffId, int32_t level) {
  return SpellEffectAddBuff::AddBuff(context.battle, context.caster, hero, buffId, level, /*addLayer=*/1,
                                     /*duration=*/0, &context.castParam, /*hitIdx=*/1);
}

}  // namespace

// One link of a chain: a friend of the struck creature gets a mark, and a buff that grows with all the marks so far.
class SpellEffectLightningChain : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleObj& battle = context.battle;
    const Shape::Circle reach{GetPosition(target), context.desc.param1};
    const int32_t mostMarks = context.desc.param2;
    const int32_t mostMarksEach = context.desc.param3;
    const int32_t markBuffId = context.desc.param6;
    TracePair("SpellEffectLightningChain.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);

    // Counts the marks on all living friends, in reach or not, since the limit applies to the
    // whole side.
    int32_t totalMarks = 0;
    std::vector<HeroValue2> candidates;
    for (const Ptr<BattleHero> hero : BattleHeroSvc::GetAliveFriend(battle, target)) {
      const int32_t marks = SpellBuffSvc::GetBuffLayer(*hero, markBuffId);
      totalMarks += marks;
      // A limit below 1 means no limit for each creature. The struck creature itself is left out,
      // so a link always leads to someone else.
      if ((mostMarksEach < 1 || marks < mostMarksEach) && hero != &target && reach(*hero)) {
        candidates.push_back({.hero = hero, .value = marks});
      }
    }

    // The limit counts existing marks: at 5 of 5 the chain ends, and a limit of 0 allows no link.
    if (totalMarks >= mostMarks) {
      BATTLE_TRACE(battle, "SpellEffectLightningChain.DoEffectInner hit max {0}", totalMarks);
    } else if (candidates.empty()) {
      BATTLE_TRACE(battle, "SpellEffectLightningChain.DoEffectInner no target");
    } else {
      Link(context, target, *std::min_element(candidates.begin(), candidates.end(), LightningHitCompare)->hero,
           totalMarks);
    }
  }

 private:
  // Whether `a` comes first: by fewer marks, the lower hit-point rate, then object id in an order that the seed
  // decides.
  static bool LightningHitCompare(const HeroValue2& a, const HeroValue2& b) {
    // Tuples compare entry by entry, so the id matters only on a tie in the first two. Between ids
    // 7 and 9 an even seed picks 7, and an odd one compares -7 with -9 and picks 9.
    const auto rank = [](const HeroValue2& candidate) {
      const BattleHero& hero = *candidate.hero;
      const int64_t id = hero.objId;
      return std::tuple(candidate.value, BattleHeroExt::GetHpRate(hero), hero.Battle->randomSeed % 2 == 0 ? id : -id);
    };
    return rank(a) < rank(b);
  }

  static void Link(const EffectContext& context, BattleHero& from, BattleHero& next, int32_t totalMarks) {
    const int32_t ratePerMark = context.desc.param4;
    const int32_t effectBuffId = context.desc.param5;
    const int32_t markBuffId = context.desc.param6;
    TracePair("SpellEffectLightningChain.DoEffectInner target {0}-{1} -> {2}-{3}", from, next);
    // The mark goes first. If it fails, no effect buff follows; if the effect buff fails, the mark
    // is not taken back.
    if (!AddBuff(context, next, markBuffId, /*level=*/1)) {
      BATTLE_TRACE(context.battle, "SpellEffectLightningChain.DoEffectInner add mark Buff {0} failed", markBuffId);
      return;
    }
    const auto buff = AddBuff(context, next, effectBuffId, context.castParam.SpellLevel());
    if (!buff) {
      BATTLE_TRACE(context.battle, "SpellEffectLightningChain.DoEffectInner add effect Buff {0} failed", effectBuffId);
      return;
    }
    // The link is credited to the creature it came from rather than to the caster.
    buff->attacker = &from;
    // `totalMarks` was counted before this link's own mark: with 3 marks at 50 each the rate rises
    // by 150, and the first link adds nothing.
    buff->DmgHealReviseRate += totalMarks * ratePerMark;
  }
};
BRASK_EFFECT(SpellEffectLightningChain);

// A beam through the target, and a second one from its end to a magic field of the caster. Both can hit one creature.
class SpellEffectYTSWLaser : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const SpellDamageType type{desc.param1};
    const int32_t length = desc.areaParam2;
    const HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);

    const Vector3IntFloat start = GetPosition(caster);
    // The tip lies at the full length, which can be short of the target or beyond it; the second
    // beam starts there.
    const Vector3IntFloat end = Shape::Along(start, Shape::AngleTo(start, GetPosition(target)), length);
    HeroList struck = Burn(context, enemies, start, GetPosition(target), length, type);
    if (const auto field = FindField(caster, desc.param3)) {
      const int32_t distance = BattleMapSvc::GetDistance(end.x, end.z, field->posX, field->posZ);
      const HeroList second =
          Burn(context, enemies, end, GetPosition(*field), distance, desc.param6 == 1 ? SpellDamageType::Real : type);
      // A creature hit by both beams is in the list twice, so the loop below also asks for its
      // buff twice.
      struck.insert(struck.end(), second.begin(), second.end());
    }

    if (const auto row = GetBuffDesc(caster, desc.param4)) {
      for (const Ptr<BattleHero> hero : struck) AddBuff(context, *hero, row->id, row->level);
    }
    // Counts hits rather than creatures: one enemy struck by both beams is enough.
    if (const auto row = GetBuffDesc(caster, desc.param5); row && Count(struck) > 1) {
      AddBuff(context, caster, row->id, row->level);
    }
    TracePair("SpellEffectYTSWLaser.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
  }

 private:
  // Gives those that it has hit, last enemy first.
  static HeroList Burn(const EffectContext& context, const HeroList& enemies, Vector3IntFloat start,
                       Vector3IntFloat toward, int32_t length, SpellDamageType type) {
    const auto beam = Shape::Rect::StartingAt(start, Shape::AngleTo(start, toward), context.desc.areaParam1, length);
    HeroList struck;
    // The beam is tested against the whole list before the first hit, so its own damage cannot
    // change who is struck.
    std::copy_if(enemies.rbegin(), enemies.rend(), std::back_inserter(struck), [&](auto hero) { return beam(*hero); });
    for (const Ptr<BattleHero> hero : struck) {
      HurtSteps::DealDamage(context, *hero, {.type = type, .rate = context.desc.param2});
    }
    return struck;
  }

  static Ptr<BattleHero> FindField(const BattleHero& caster, int32_t descId) {
    for (const Ptr<BattleHero> summon : caster.summons) {
      if (!BattleHeroExt::IsDead(*summon) && summon->DescId == descId && summon->survieTime > 0) return summon;
    }
    return nullptr;
  }

  // The buff that belongs to one of the creature's spells, at that spell's level.
  static Ptr<const SpellBuffDesc> GetBuffDesc(const BattleHero& hero, int32_t spellId) {
    const auto spell = BattleSpellSvc::GetHeroSpell(hero, spellId);
    // The buff id comes from the spell id: spell 1234 has buff 123401. Without the spell the
    // result is null, and the caller adds no buff.
    return spell ? SpellBuffDescMgr::Instance().GetConfig(spellId * 100 + 1, spell->Level) : nullptr;
  }
};
BRASK_EFFECT(SpellEffectYTSWLaser);

}  // namespace Brask
