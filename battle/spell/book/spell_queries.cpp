/*
 * Finds a creature's spells by id, adds missing ones, works out their reach, and keeps the hit
 * timing and hurt records of a spell. The range tests share one distance formula and compare
 * squared lengths, so that no root is needed. Hurt records belong to a cast sequence number:
 * creating one first looks for an existing one, so that all hits of a cast can write to the same
 * record.
 */
#include "battle/spell/book/spell_queries.h"

#include <algorithm>

#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_desc.h"
#include "core/base/arith.h"
#include "core/containers/list_sort.h"

namespace Brask::BattleSpellSvc {
namespace {

constexpr int32_t kShortestReach = 1000;  // Beyond the caster's body.
constexpr int32_t kKeptHurtRecords = 10;

}  // namespace

Ptr<BattleSpell> GetHeroSpell(const BattleHero& hero, int32_t descId) {
  const auto found = hero.allSpellMap.find(descId);
  return found == hero.allSpellMap.end() ? nullptr : found->second;
}

int32_t GetSpellLevel(const BattleHero& caster, int32_t spellId) {
  const auto spell = GetHeroSpell(caster, spellId);
  return spell ? spell->Level : 0;
}

Ptr<BattleSpell> GetOrCreateValidHeroSpell(BattleObj& battle, BattleHero& hero, int32_t spellId, int32_t level) {
  // A spell that the hero already has is returned at its own level, whatever `level` asks for.
  if (const auto spell = GetHeroSpell(hero, spellId)) return spell;

  // Asked for level 5 with rows only for 1 to 3, this logs errors for 5 and 4 and adds the spell
  // at 3. A `level` below 1 skips the loop and ends at the last error.
  for (int32_t tried = level; tried >= 1; --tried) {
    if (SpellDescMgr::Instance().GetConfig(spellId, tried)) {
      return BattleSpellInitSvc::AddSpell(hero, spellId, tried, true);
    }
    BattleLogExtension::Error(
        battle, "BattleSpellSvc.GetOrCreateValidHeroSpell hero {0} invalid spell {1} level {2} sublevel to {3}",
        hero.DescId, spellId, tried, tried - 1);
  }
  BattleLogExtension::Error(battle, "BattleSpellSvc.GetOrCreateValidHeroSpell hero {0} invalid spell {1} level {2}",
                            hero.DescId, spellId, level);
  return nullptr;
}

Ptr<BattleSpell> DmgGetSrcSpell(const BattleHero& caster, Ptr<BattleSpell> spell) {
  // Only one step is taken: the father's own father is not looked at.
  if (!spell || spell->fatherSpell <= 0) return spell;
  const auto father = GetHeroSpell(caster, spell->fatherSpell);
  return father ? father : spell;
}

int32_t GetSpellMaxDist(const BattleHero& hero, const BattleSpell& spell, bool isTestCast) {
  return GetSpellMaxDist(spell.maxDist, spell.RangeType, hero.ModelRadius, hero.spellExt.addRemoteSpellMaxDistRate,
                         hero.spellExt.addRemoteSpellMaxDist, spell.maxDistOffset,
                         isTestCast ? spell.castTargetAddDistance : 0);
}

// Despite their names, the additions apply to melee spells too.
int32_t GetSpellMaxDist(int32_t spellMaxDist, SpellRangeType, int32_t modelRadius, int32_t addRemoteSpellMaxDistRate,
                        int32_t addRemoteSpellMaxDist, int32_t extraMaxDist, int32_t testCastAddDist) {
  // The multiplication comes before the division, because dividing first would cut off the
  // fraction. A rate of 0 leaves the distance as it is.
  const int32_t scaled = spellMaxDist * (PerMille + addRemoteSpellMaxDistRate) / PerMille;
  // With a body radius of 500 the result is never below 1500, so a spell of 1200 without additions
  // still reaches 1500. Negative additions cannot go under that floor either.
  return std::max(modelRadius + kShortestReach, extraMaxDist + addRemoteSpellMaxDist + scaled + testCastAddDist);
}

bool TargetInSpellRange(const BattleHero& caster, const BattleHero& target, const BattleSpell& spell) {
  // Held in 64 bits because the square outgrows 32: a reach of 50000 gives 2500000000.
  const int64_t reach = GetSpellMaxDist(caster, spell, true) + target.ModelRadius;
  return reach * reach >= BattleMapSvc::GetDistanceSqr(caster, target);
}

bool TargetPosInSpellRange(const BattleHero& caster, int32_t posX, int32_t posZ, const BattleSpell& spell) {
  // A point has no body, so no radius is added, and the extra distance of a test cast is left out.
  const int64_t reach = GetSpellMaxDist(caster, spell, false);
  return reach * reach >= BattleMapSvc::GetDistanceSqr(caster.posX, caster.posZ, posX, posZ);
}

int32_t ScaleBySpeed(const BattleHero& hero, const BattleSpell& spell, int32_t timeMs) {
  // A speed equal to `PerMille` leaves the time unchanged, and twice that speed halves it.
  return Div(timeMs * PerMille, IsNormalSpell(spell) ? hero.NormalSpeed : hero.CastSpeed);
}

void InitEveryHitInterval(std::array<int32_t, 4>& interval, int32_t descId, int32_t level) {
  if (const auto row = SpellDescMgr::Instance().GetConfig(descId, level)) BattleSpell::FillHitIntervals(interval, *row);
}

void DefaultClearToBattleSpellDesc(BattleSpell& spell) {
  // The row is read again only when the flag has been set, and clearing it makes further calls do
  // nothing until the next change.
  if (!spell.hitIntervalNeedClean) return;
  InitEveryHitInterval(spell.everyHitInterval, spell.DescId, spell.Level);
  spell.hitIntervalNeedClean = false;
}

Shared<OneSeqSpellHurtInfo> GetSpellDmgTargetBySeq(const BattleSpell& spell, int32_t castSeq) {
  for (const auto& record : spell.hurtHeroInfo) {
    if (record->castSeq == castSeq) return record;
  }
  return nullptr;
}

Shared<OneSeqSpellHurtInfo> CreateSpellDmgTargetBySeq(BattleSpell& spell, int32_t castSeq) {
  if (auto existing = GetSpellDmgTargetBySeq(spell, castSeq)) return existing;

  // Makes room before adding: with ten records, one goes and the new one is the tenth again. The
  // list is kept newest first, so the back is the oldest.
  auto& records = spell.hurtHeroInfo;
  while (Count(records) >= kKeptHurtRecords) records.pop_back();
  auto record = MakeShared<OneSeqSpellHurtInfo>(castSeq);
  records.push_back(record);
  // The swapped arguments sort by falling sequence number, which the trimming above relies on.
  // Adding 7 to 9, 8, 5 gives 9, 8, 7, 5.
  ListSort(records, [](const auto& a, const auto& b) { return Compare(b->castSeq, a->castSeq); });
  return record;
}

}  // namespace Brask::BattleSpellSvc
