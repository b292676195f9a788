/*
 * Handles three kinds of immunity on a creature: counters per buff tag, protections against deadly
 * hits, and chances to refuse an effect. The last two are lists of entries in spellExt, each tied
 * by buffId to the buff that granted it. Using an entry lowers its count, and the last use ends
 * the granting buff. Ending a buff can change these lists, so loops that do it either stop at once
 * or check their index again.
 */
#include "battle/buff/rules/immunity.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/containers/list_sort.h"

namespace Brask {
namespace {

// As an entry's count. TryUse lowers only positive counts, so such an entry is never used up.
constexpr int32_t kUnlimited = -1;

// Gives a shared copy, so the entry stays valid for the caller even if it leaves the list. Null
// when none fits.
template <class Entry, class Test>
Shared<Entry> FindFirst(const std::vector<Shared<Entry>>& entries, Test test) {
  for (const auto& entry : entries) {
    if (test(*entry)) return entry;
  }
  return nullptr;
}

template <class Entry>
Shared<Entry> FindOfBuff(const std::vector<Shared<Entry>>& entries, int32_t buffId) {
  return FindFirst(entries, [buffId](const Entry& entry) { return entry.buffId == buffId; });
}

// Does not look for an existing entry. With two entries for one buff, searches by buff id find the
// earlier one.
template <class Entry>
Shared<Entry> AppendForBuff(std::vector<Shared<Entry>>& entries, int32_t buffId) {
  auto entry = MakeShared<Entry>();
  entry->buffId = buffId;
  entries.push_back(entry);
  return entry;
}

// The zero defaults serve removals that no spell caused.
void RemoveGrantingBuff(BattleHero& hero, int32_t buffId, int32_t spellId = 0, int32_t hitIdx = 0) {
  SpellBuffSvc::RemoveBuff(*hero.Battle, hero, buffId, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove, spellId,
                           hitIdx);
}

// Removing one buff can erase any number of entries.
template <class Entry, class Visit>
void ForEachBackward(const std::vector<Shared<Entry>>& entries, Visit visit) {
  // Goes backward and tests the index again after each visit. If visiting index 4 of five entries
  // leaves only two, indices 3 and 2 are skipped and the loop goes on at 1. The entry is copied so
  // that it outlives its own removal.
  for (int32_t i = Count(entries) - 1; i >= 0; --i) {
    if (i >= Count(entries)) continue;
    const auto entry = entries[i];
    visit(entry);
  }
}

// Takes the entry out itself after ending its buff, so the list does not depend on the buff's undo
// for that.
template <class Entry>
void RemoveWithBuffs(BattleHero& hero, std::vector<Shared<Entry>>& entries) {
  ForEachBackward(entries, [&](const Shared<Entry>& entry) {
    RemoveGrantingBuff(hero, entry->buffId);
    Remove(entries, entry);
  });
}

// An entry with a count of 0 is used up; it may still be in the list, but it no longer refuses
// anything.
bool IsCandidate(const EffectImmuneEx& entry, EffectType effectType) {
  return entry.effectType == effectType && (entry.count > 0 || entry.count == kUnlimited);
}

// Draws even for a certain chance.
bool TryUse(BattleHero& hero, EffectImmuneEx& entry, int32_t spellId = 0, int32_t hitIdx = 0) {
  // Immune when the roll is below `param`: 300 succeeds on rolls 0 to 299, and 0 never does.
  const int32_t roll = hero.Battle->Random.Next(PerMille);
  if (roll >= entry.param) return false;
  // Only a success costs a use. The count reaches 0 before the buff is removed, so whatever the
  // removal sets off no longer finds this entry usable.
  if (entry.count > 0 && --entry.count == 0) RemoveGrantingBuff(hero, entry.buffId, spellId, hitIdx);
  return true;
}

// Each fitting entry rolls for itself until one succeeds: entries of 300 and 500 together refuse 1
// - 0.7 * 0.5 = 65% of the time. Returning at the first success also means the list is not walked
// further after a buff was removed.
template <class Test>
bool TryUseAny(BattleHero& hero, EffectType effectType, Test matches) {
  const auto& entries = hero.spellExt.effectImmuneList;
  for (int32_t i = 0; i < Count(entries); ++i) {
    const auto entry = entries[i];
    if (IsCandidate(*entry, effectType) && matches(*entry) && TryUse(hero, *entry)) return true;
  }
  return false;
}

// Indexes by the tag itself, so callers must have checked IsValidID first.
int32_t& CounterOf(BattleHero& hero, BuffType2 id) { return At(hero.immuneState.value, ToInt(id)); }

bool IsCounted(BattleHero& hero, BuffType2 id) { return HeroImmuneStateSvc::IsValidID(id) && CounterOf(hero, id) >= 1; }

void SetCounter(BattleHero& hero, BuffType2 id, int32_t count, std::string_view operation) {
  CounterOf(hero, id) = count;
  BATTLE_TRACE(hero.Battle, "HeroImmuneStateSvc.{0} hero {1} state {2} count {3}", operation, hero.objId, id, count);
}

}  // namespace

namespace HeroImmuneStateSvc {

bool IsValidID(BuffType2 id) { return id > BuffType2::None && id < BuffType2::Max; }

// Grants stack: after two AddState calls it takes two SubState calls, or one ClearState, to end
// the immunity.
bool AddState(BattleHero& hero, BuffType2 id) {
  if (!IsValidID(id)) return false;
  SetCounter(hero, id, CounterOf(hero, id) + 1, "AddState");
  return true;
}

// Does nothing at 0, so the counter cannot go negative and swallow a later grant.
void SubState(BattleHero& hero, BuffType2 id) {
  if (IsCounted(hero, id)) SetCounter(hero, id, CounterOf(hero, id) - 1, "SubState");
}

void ClearState(BattleHero& hero, BuffType2 id) {
  if (IsCounted(hero, id)) SetCounter(hero, id, 0, "ClearState");
}

// Not a plain query: each positive answer raises ImmueStater on the hero's buffs.
bool IsInState(BattleHero& hero, BuffType2 id) {
  if (!IsCounted(hero, id)) return false;
  SpellBuffEvent::ActiveBuffOnEvent(*hero.Battle, hero, BuffEffectEvent::ImmueStater, ToInt(id));
  return true;
}

}  // namespace HeroImmuneStateSvc

namespace ImmuneDeadlyHitSvr {

bool CheckHasImmuneDeadlyHit(const BattleHero& hero, int32_t buffId, Shared<ImmuneDeadlyHit>& entry) {
  entry = GetFistImmuneDeadlyHit(hero, buffId);
  return entry != nullptr;
}

Shared<ImmuneDeadlyHit> NewImmuneDeadlyHit(BattleHero& hero, int32_t buffId) {
  return AppendForBuff(hero.spellExt.immuneDeadlyHits, buffId);
}

Shared<ImmuneDeadlyHit> GetImmuneDeadlyHitOrDefaultNew(BattleHero& hero, int32_t buffId) {
  const auto entry = GetFistImmuneDeadlyHit(hero, buffId);
  return entry ? entry : NewImmuneDeadlyHit(hero, buffId);
}

// Only changes the number. A count brought to 0 or below leaves the entry and its buff in place,
// but the search for a usable protection passes it over.
bool AddImmuneDeadlyHitCount(BattleHero& hero, int32_t buffId, int32_t changeCount, int32_t& resultCount) {
  resultCount = 0;
  const auto entry = GetFistImmuneDeadlyHit(hero, buffId);
  if (!entry) return false;
  entry->count += changeCount;
  resultCount = entry->count;
  return true;
}

// Sorts the hero's own list in place by `sort`, then takes the first entry with uses left.
Shared<ImmuneDeadlyHit> GetFistImmuneDeadlyHit(BattleHero& hero) {
  auto& entries = hero.spellExt.immuneDeadlyHits;
  ListSort(entries, [](const auto& a, const auto& b) { return Compare(a->sort, b->sort); });
  return FindFirst(entries, [](const ImmuneDeadlyHit& entry) { return entry.count > 0; });
}

Shared<ImmuneDeadlyHit> GetFistImmuneDeadlyHit(const BattleHero& hero, int32_t buffId) {
  return FindOfBuff(hero.spellExt.immuneDeadlyHits, buffId);
}

void CleanImmuneDeadlyHit(BattleHero& hero) {
  RemoveWithBuffs(hero, hero.spellExt.immuneDeadlyHits);
  RemoveWithBuffs(hero, hero.spellExt.dmgImmuneExList);
}

// Does not test whether the hit is deadly; the caller decides that. True means a protection was
// used, with `changeHp` and the hit's specialState rewritten and `immuneBuffId` naming the buff.
bool DoImmuneDeadlyHit(BattleObj& battle, BattleHero& target, int64_t& changeHp, int64_t targetHp, int32_t spellId,
                       int32_t hitIdx, int32_t& immuneBuffId, HurtDataOne& hurt) {
  immuneBuffId = 0;
  const auto protection = GetFistImmuneDeadlyHit(target);
  if (!protection) return false;
  // An immunity against the ImmuneDeadlyHit effect cancels the protection. When its roll succeeds
  // the hit stands, and the protection keeps its count. Only the first such entry is tried.
  const auto counter = ImmuneEffectSvr::GetFistImmuneEffect(target, EffectType::ImmuneDeadlyHit);
  if (counter && TryUse(target, *counter, spellId, hitIdx)) return false;

  immuneBuffId = protection->buffId;
  // The change is negative: at 100 health a change of -100 becomes -99 and leaves 1. At 1 health
  // already, or with immuneNow at 1, nothing is lost.
  changeHp = targetHp == 1 || protection->immuneNow == 1 ? 0 : changeHp + 1;
  hurt.specialState = protection->isShow != 0 ? HurtRecord::Immune : 0;
  if (--protection->count <= 0) {
    SpellBuffSvc::RemoveBuff(battle, target, protection->buffId, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove,
                             spellId, hitIdx);
  }
  return true;
}

}  // namespace ImmuneDeadlyHitSvr

namespace ImmuneEffectSvr {

bool CheckHasImmuneBuff(const BattleHero& hero, int32_t buffId, Shared<EffectImmuneEx>& entry) {
  entry = FindOfBuff(hero.spellExt.effectImmuneList, buffId);
  return entry != nullptr;
}

bool CheckHasImmuneEffect(const BattleHero& hero, int32_t buffId, EffectType effectType,
                          Shared<EffectImmuneEx>& entry) {
  entry = FindFirst(hero.spellExt.effectImmuneList, [&](const EffectImmuneEx& candidate) {
    return candidate.buffId == buffId && candidate.effectType == effectType;
  });
  return entry != nullptr;
}

Shared<EffectImmuneEx> NewEffectImmuneEx(BattleHero& hero, int32_t buffId) {
  return AppendForBuff(hero.spellExt.effectImmuneList, buffId);
}

Shared<EffectImmuneEx> GetImmuneEffecttOrDefaultNew(BattleHero& hero, int32_t buffId) {
  const auto entry = FindOfBuff(hero.spellExt.effectImmuneList, buffId);
  return entry ? entry : NewEffectImmuneEx(hero, buffId);
}

// A change of -1 makes the entry unlimited, and a positive one adds only to a count above 0: 2
// plus 3 gives 5, while used-up and unlimited entries stay as they are. The rate is replaced in
// every case.
bool AddImmuneEffectCount(BattleHero& hero, int32_t buffId, EffectType effectType, int32_t changeCount, int32_t rate,
                          int32_t& resultCount) {
  resultCount = 0;
  Shared<EffectImmuneEx> entry;
  if (!CheckHasImmuneEffect(hero, buffId, effectType, entry)) return false;
  if (changeCount == kUnlimited) {
    entry->count = kUnlimited;
  } else if (changeCount > 0 && entry->count > 0) {
    entry->count += changeCount;
  }
  entry->param = rate;
  resultCount = entry->count;
  return true;
}

Shared<EffectImmuneEx> GetFistImmuneEffect(const BattleHero& hero, EffectType effectType) {
  return FindFirst(hero.spellExt.effectImmuneList,
                   [effectType](const EffectImmuneEx& entry) { return IsCandidate(entry, effectType); });
}

// Sorts the list in place by buff id. Unlimited entries are passed over here, unlike in
// GetFistImmuneEffect.
Shared<EffectImmuneEx> GetFistImmuneEffectHit(BattleHero& hero) {
  auto& entries = hero.spellExt.effectImmuneList;
  ListSort(entries, [](const auto& a, const auto& b) { return Compare(a->buffId, b->buffId); });
  return FindFirst(entries, [](const EffectImmuneEx& entry) { return entry.count > 0; });
}

// Ends the buffs only and leaves the entries to what that removal does, unlike RemoveWithBuffs.
void CleanImmuneEffect(BattleHero& hero) {
  ForEachBackward(hero.spellExt.effectImmuneList, [&](const auto& entry) { RemoveGrantingBuff(hero, entry->buffId); });
}

// Asking can spend a use and end a buff, so call it once per effect about to be applied. Effect
// types other than these two are never refused.
bool IsImmuneEffect(BattleHero& hero, const NewSpellEffectDesc& effectDesc) {
  switch (EffectType{effectDesc.effectType}) {
    case EffectType::ImmuneDeadlyHit: return IsImmuneDeadlyHitEffect(hero);
    case EffectType::AddBuff:
      // The row's layer count serves as the level; recorded battles depend on it.
      return IsImmuneAddBuffEffect(hero, effectDesc.param1, effectDesc.param2);
    default: return false;
  }
}

// An entry names either one buff id or a tag. For a tag, the buff's row at the given level is
// checked, so the answer can differ between levels.
bool IsImmuneAddBuffEffect(BattleHero& hero, int32_t buffId, int32_t buffLevel) {
  enum class Refuses { ById = 1, ByTag = 2 };
  return TryUseAny(hero, EffectType::AddBuff, [&](const EffectImmuneEx& entry) {
    const Refuses refuses{entry.effectTypeParam};
    if (refuses == Refuses::ById) return entry.effectTypeParam2 == buffId;
    return refuses == Refuses::ByTag &&
           SpellBuffSvc::CheckIsPointBuffType2(SpellBuffDescMgr::Instance().GetConfig(buffId, buffLevel),
                                               BuffType2{entry.effectTypeParam2});
  });
}

bool IsImmuneDeadlyHitEffect(BattleHero& hero) {
  return TryUseAny(hero, EffectType::ImmuneDeadlyHit, [](const EffectImmuneEx&) { return true; });
}

}  // namespace ImmuneEffectSvr
}  // namespace Brask
