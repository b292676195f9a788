/*
 * Keeps the special counters of a hero from its entry to its death. InitStatist opens a slot for
 * each of the hero's table rows, the event functions find their slots by type and add to them, and
 * WriteHeroStatist moves the results into the battle's list and clears the hero. A hero without
 * slots passes through the counting untouched, so the counting itself does not check the side.
 * InitStatist must therefore run before the first event that should count.
 */
#include "battle/io/special_statistics.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/kill_score.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/battle_special_statistics_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleSpecialStatisticsSvc {
namespace {

using Row = BattleSpecialStatisticsDesc;

constexpr int32_t kMaxSpecialPairs = 32;
constexpr int32_t kIdsPerHero = 100;

// The numbers are those of the table's `type` column. InitStatist files slots under the column's
// value and VisitSlots looks them up under these, so a changed number loses its rows.
enum class SpecialStatisticsType : int32_t {
  None = 0,
  MaxBuffLayer = 1,
  DmgTargetBuffType = 2,
  DmgCritical = 3,
  Steal = 4,
  OnHurtByOther = 5,
  ManualSpellKill = 6,
  ManualSpellHeal = 7,
  ManualSpellSelect = 8,
  KillInBuff = 9,
};

enum class Walk { Next, Stop };

// Calls `visit(row, counter)` for the hero's slots of the type that still have their row.
template <class Visit>
void VisitSlots(BattleHero& hero, SpecialStatisticsType type, Visit visit) {
  const auto slots = hero.statisticsDict.find(ToInt(type));
  if (slots == hero.statisticsDict.end()) return;
  for (IDValue64IL& slot : slots->second) {
    // The slot keeps only its index, so the row is fetched again with the hero's DescId.
    const auto row = BattleSpecialStatisticsDescMgr::Instance().GetConfig(hero.DescId, static_cast<int32_t>(slot.id));
    if (row && visit(*row, slot.value) == Walk::Stop) return;
  }
}

// The first slot that still has its row takes the whole amount; further slots of the type get
// nothing.
void AddToFirstSlot(BattleHero& hero, SpecialStatisticsType type, int64_t amount) {
  VisitSlots(hero, type, [&](const Row&, int64_t& counter) {
    counter += amount;
    return Walk::Stop;
  });
}

// The cast's own object decides: a buff counts when its row makes it manual.
bool IsManualCast(const SpellCastParam& castParam) { return BattleSpellSvc::IsManualSpell(castParam.spellObj.get()); }

// A hurt's damage is negative.
void StatistDmgCritical(BattleHero& caster, const HurtDataOne& hurt) {
  if (hurt.isCrit == 1) AddToFirstSlot(caster, SpecialStatisticsType::DmgCritical, -hurt.damage);
}

void StatistDmgTargetBuffType(BattleHero& caster, const BattleHero& target, const HurtDataOne& hurt) {
  VisitSlots(caster, SpecialStatisticsType::DmgTargetBuffType, [&](const Row& row, int64_t& counter) {
    const auto matches = [&](const Shared<BattleBuff>& buff) {
      if (buff->needRemove) return false;
      // Either parameter is enough, and one that is not above 0 is switched off.
      return (row.param1 > 0 && buff->buffType == BuffType{row.param1}) ||
             (row.param2 > 0 && SpellBuffSvc::CheckIsPointBuffType2(*buff, BuffType2{row.param2}));
    };
    // Several matching buffs still count the hit once. Damage of -250 raises the counter by 250.
    if (std::ranges::any_of(target.buffList, matches)) counter -= hurt.damage;
    return Walk::Next;
  });
}

void StatistManualSpellHeal(BattleHero& caster, const HurtDataOne& heal, const SpellCastParam& castParam) {
  if (IsManualCast(castParam)) AddToFirstSlot(caster, SpecialStatisticsType::ManualSpellHeal, heal.damage);
}

void StatistManualSpellKill(BattleHero& killer, const SpellCastParam& castParam) {
  if (IsManualCast(castParam)) AddToFirstSlot(killer, SpecialStatisticsType::ManualSpellKill, 1);
}

void StatistKillInBuff(BattleHero& killer) {
  const auto carries = [&](int32_t buffId) { return buffId > 0 && SpellBuffSvc::GetBuff(killer, buffId); };
  VisitSlots(killer, SpecialStatisticsType::KillInBuff, [&](const Row& row, int64_t& counter) {
    // Either buff will do, and carrying both still adds one.
    if (row.param1 == 1 && (carries(row.param2) || carries(row.param3))) ++counter;
    return Walk::Next;
  });
}

}  // namespace

void InitStatist(BattleHero& hero) {
  if (hero.initSide != BattleSide::SideA) return;
  const auto rows = BattleSpecialStatisticsDescMgr::Instance().GetGroup(hero.DescId);
  if (!rows) return;
  // Appends without looking for earlier slots, so a second call for the same hero would double
  // them.
  for (const auto& [index, row] : *rows) hero.statisticsDict[row->type].push_back({.id = index});
}

void StatistMaxBuffLayer(BattleBuff& buff) {
  VisitSlots(*buff.owner, SpecialStatisticsType::MaxBuffLayer, [&](const Row& row, int64_t& counter) {
    if (row.param1 != buff.DescId) return Walk::Next;
    // Keeps the peak, not a sum: layers 3, 5 and 2 leave 5.
    counter = std::max<int64_t>(counter, buff.Layer);
    return Walk::Stop;
  });
}

void StatistOnHurtByOther(BattleHero& bearer, const HurtDataOne& hurt) {
  AddToFirstSlot(bearer, SpecialStatisticsType::OnHurtByOther, -hurt.damage);
}

void StatistSteal(BattleHero& hero, const HurtDataOne& heal) {
  AddToFirstSlot(hero, SpecialStatisticsType::Steal, heal.damage);
}

void StatistManualSpellSelect(BattleObj&, SpellCastParam& castParam, BattleSpell& spell) {
  if (!BattleSpellSvc::IsManualSpell(spell)) return;
  BattleHero& caster = *castParam.caster;
  VisitSlots(caster, SpecialStatisticsType::ManualSpellSelect, [&](const Row& row, int64_t& counter) {
    // With a param1 of 3, four selected targets add one and two add nothing. The walk ends at this
    // slot in either case.
    if (Count(caster._manualSpellSelectTarget) >= row.param1) ++counter;
    return Walk::Stop;
  });
}

void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& hurt,
            SpellCastParam& castParam) {
  StatistDmgCritical(caster, hurt);
  StatistScore(battle, target, castParam);
  StatistDmgTargetBuffType(caster, target, hurt);
}

void OnHeal(BattleObj&, BattleHero& caster, BattleHero&, const HurtDataOne& heal, SpellCastParam& castParam) {
  StatistManualSpellHeal(caster, heal, castParam);
}

void OnHeroDie(BattleObj& battle, BattleHero& dead, BattleHero& killer, Ptr<SpellCastParam> castParam) {
  if (castParam) StatistManualSpellKill(killer, *castParam);
  // Needs no cast, unlike the manual kill above. Both are counted before the write below, so a
  // hero that kills itself still gets them into the list.
  StatistKillInBuff(killer);
  WriteHeroStatist(battle, dead);
}

void WriteHeroStatist(BattleObj& battle, BattleHero& hero) {
  if (hero.initSide != BattleSide::SideA) return;
  auto& pairs = battle.battleStats->SpecialList;
  for (const auto& [type, slots] : hero.statisticsDict) {
    for (const IDValue64IL& slot : slots) {
      // The limit is for the whole battle's list, not for each hero. Returning here leaves the
      // hero's counters uncleared.
      if (Count(pairs) >= kMaxSpecialPairs) return;
      // Hero 1203 with slot 4 is stored under 1203 * 100 + 4 = 120304. Counters at zero take up no
      // room.
      if (slot.value != 0) pairs.push_back({.Id = slot.id + hero.DescId * kIdsPerHero, .Value = slot.value});
    }
  }
  // A second call then adds nothing, and later events for this hero find no slot.
  hero.statisticsDict.clear();
}

}  // namespace Brask::BattleSpecialStatisticsSvc
