/*
 * Spreads the rank-skill bonuses of a side's givers over its heroes, and reads a hero's own rank
 * spells. UpdateSideMilitaryAllInfo has to run first, because BonusesOf tests the marks it leaves
 * in `AstorHero`. The bonuses then split two ways: CalcMilitaryAllProp adds the plain ones to a
 * single hero, while FillmilitaryInfo books those with a buff for the whole side. No bonus takes
 * both ways.
 */
#include "battle/hero/property/part/military_continue_part.h"

#include <algorithm>

#include "battle/hero/property/entity_item_operate.h"
#include "battle/hero/property/hero_spell_svc.h"
#include "battle/hero/property/part/side_bonus.h"
#include "battle/hero/property/progression_rows.h"
#include "battle/host/record/battle_info.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_military_desc.h"
#include "core/log/trace_log.h"

namespace Brask::HeroMilitaryContinuePart {
namespace {

using Bonus = HeroMilitarySysContinueDesc::AddPropInBattle;
using ProgressionRows::EffectKind;

// The marks of `AstorHero`.
constexpr int32_t kInLineUp = 1;
constexpr int32_t kAssisting = 2;
// Every giver gets this mark on an update, wherever it stands, so a bonus that lists 3 is then met
// in any case.
constexpr int32_t kOwned = 3;

void MarkIfAmong(DBMilitaryUpForAllOne& giver, const std::vector<HeroInfo>& heroes, int32_t mark) {
  for (const HeroInfo& hero : heroes) {
    // Heroes are matched by serial number, not by `DescId`, so another hero of the same kind does
    // not mark the giver.
    if (hero.Dbhero.SerialNum == giver.SerialNum) giver.AstorHero.push_back(mark);
  }
}

bool IsInPlace(const DBMilitaryUpForAllOne& giver, const Bonus& bonus) {
  const auto isMarked = [&](int32_t mark) { return mark != 0 && Contains(giver.AstorHero, mark); };
  // A 0 in first place means that the bonus makes no demand; a 0 further on matches nothing.
  // Otherwise one shared mark is enough: {1, 2} accepts a giver marked {2, 3}, while {2, 0}
  // refuses one marked {1, 3}.
  return bonus.AstHero.front() == 0 || std::any_of(bonus.AstHero.begin(), bonus.AstHero.end(), isMarked);
}

// Those whose giver stands where they need it.
std::vector<Bonus> BonusesOf(const DBMilitaryUpForAllInfo& militaryAll) {
  std::vector<Bonus> bonuses;
  for (const DBMilitaryUpForAllOne& giver : militaryAll.MilitaryForAll) {
    for (const int32_t key : giver.Military) {
      const auto row = HeroMilitarySysContinueDescMgr::Instance().GetConfig(giver.DescId, key);
      if (!row) continue;
      for (const Bonus& bonus : row->addPropInBattle) {
        if (IsInPlace(giver, bonus)) bonuses.push_back(bonus);
      }
    }
  }
  return bonuses;
}

}  // namespace

void UpdateSideMilitaryAllInfo(const BattleSideInfo& sideInfo, DBMilitaryUpForAllInfo& militaryAll) {
  militaryAll = UpdateSideMilitaryAllInfo(sideInfo.List, sideInfo.AssistList, militaryAll);
}

DBMilitaryUpForAllInfo UpdateSideMilitaryAllInfo(const std::vector<HeroInfo>& heros,
                                                 const std::vector<HeroInfo>& astHeros,
                                                 DBMilitaryUpForAllInfo militaryAll) {
  for (DBMilitaryUpForAllOne& giver : militaryAll.MilitaryForAll) {
    // Without this, marks from an earlier line-up would remain and keep bonuses alive whose giver
    // has moved.
    giver.AstorHero.clear();
    MarkIfAmong(giver, heros, kInLineUp);
    MarkIfAmong(giver, astHeros, kAssisting);
    giver.AstorHero.push_back(kOwned);
  }
  return militaryAll;
}

void CalcMilitaryAllProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBMilitaryUpForAllInfo& militaryAll) {
  // Returning here leaves the list already stored in `WakeUpForAllProp` untouched. If there are
  // givers but none of their bonuses fits, the stored list is replaced by an empty one.
  if (militaryAll.MilitaryForAll.empty()) return;
  heroProp.WakeUpForAllProp = GetMilitaryAllAddProp(heroInfo, militaryAll);
  AddPropList(heroProp, *heroProp.WakeUpForAllProp);
}

PropList GetMilitaryAllAddProp(const HeroInfo& heroInfo, const DBMilitaryUpForAllInfo& militaryAll) {
  std::optional<int32_t> profession;
  if (const auto hero = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId)) {
    profession = hero->profType;
  } else {
    TraceLog::Error("GetWakeupAllAddProp error,no HeroDesc {0}", heroInfo.Dbhero.DescId);
  }

  // Whatever kind of battle the bonus is meant for; recorded battles depend on it.
  PropList props;
  for (const Bonus& bonus : BonusesOf(militaryAll)) {
    const bool isPlain = bonus.specialBuffId == 0 && bonus.CanBeDec == 0;
    if (isPlain && ProgressionRows::Admits(bonus.prof, profession)) props.push_back({bonus.ID, bonus.Value});
  }
  return props;
}

void FillmilitaryInfo(TreasureInfo& info, const DBMilitaryUpForAllInfo& militaryAll, int32_t pvpOrPve) {
  for (const Bonus& bonus : BonusesOf(militaryAll)) {
    // Unlike the plain bonuses, these are filtered by battle kind. The profession is not checked,
    // since the totals belong to the side and not to one hero.
    if (bonus.specialBuffId != 0 && ProgressionRows::HoldsIn(bonus.PvpOrPve, pvpOrPve)) {
      SideBonus::Add(info.GemPropAtEnd, bonus);
    }
  }
}

std::vector<IDValue32> GetHeroAllMilitarySpell(const HeroInfo& heroInfo) {
  SpellDraft draft;
  HeroSpellSvc::DoHeroMilitaryContinueSpell(heroInfo.Dbhero, draft);
  return draft.Resolve();
}

int32_t GetHeroAllMilitarySpellCount(const DBHero& hero) {
  const auto levels = EntityItemOperate::GetAllMilitaryContinueLevel(hero);
  int32_t count = 0;
  for (const auto row : ProgressionRows::Learned<HeroMilitarySysContinueDescMgr>(hero.DescId, levels)) {
    // The result is the largest count found, not a sum. Rows with maximums of 1 and 2 and a
    // CastCount effect of 3 give 3; a hero without learned rows gets 0.
    count = std::max(count, row->SpellCastMaxCount);
    for (const auto& effect : row->continueEffect) {
      if (EffectKind{effect.type} == EffectKind::CastCount) count = std::max(count, effect.param1);
    }
  }
  return count;
}

}  // namespace Brask::HeroMilitaryContinuePart
