// The summaries of a battle: its players, its hero lists and its stars.
#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/kill_score.h"
#include "battle/io/special_statistics.h"
#include "battle/io/statistics.h"
#include "config/hero/hero_desc.h"
#include "config/world/elite_desc.h"
#include "config/world/mainland_desc.h"
#include "core/containers/list_sort.h"

namespace Brask {
namespace {

using FightList = std::vector<Shared<OneFightInfo>>;

constexpr int32_t BriefStatisticsMaxCount = 10;  // Heroes of one side.
// Limit for both sides together, unlike the brief's limit, which is per side.
constexpr int32_t kMaxFightRecords = 20;
constexpr int32_t kMsPerSecond = 1000;

// Fills one side of the brief from the battle's initial records. TeamPower restarts from zero, but
// the treasure lists are appended to, so a second call on the same brief would repeat the
// treasures.
void DescribeSide(BattleRoleBriefInfo& brief, const BattleRoleInfo& role, const CommanderInfo& commander,
                  const TreasureInfo& treasures, const HeroList& heroes) {
  brief.Uid = role.RoleBase.Uid;
  brief.Nick = role.RoleBase.Nick;
  brief.Icon = role.RoleBase.Icon;
  brief.Level = role.RoleBase.Level;
  brief.IconFrameId = role.IconFrameId;
  brief.RealmId = role.RealmId;
  brief.Commnander = {.DescId = commander.Commander.DescId, .Level = commander.Commander.Level};
  for (const DBTreasureSlot& slot : treasures.LineupTreasure.TreasureList) {
    // Slots with an id below 1 hold no treasure. A treasure at level 0 is still listed but gets no
    // IdLevel entry, so the two lists can differ in length: slots {7,0}, {0,3}, {9,2} give
    // TreasureList 7, 9 and IdLevel {9,2}.
    if (slot.Id < 1) continue;
    brief.Treasure.TreasureList.push_back(slot.Id);
    if (slot.Level >= 1) brief.Treasure.IdLevel.push_back({slot.Id, slot.Level});
  }
  brief.TeamPower = 0;
  for (const auto hero : heroes) brief.TeamPower += BattleHeroExt::GetProp(*hero, CSPropIDType::Power);
}

// Commanders and aid heroes count as lined up even when their LineupPos is 0.
bool IsInLineUp(const FightHero& hero) {
  const HeroType type{hero.HeroType};
  return hero.LineupPos > 0 || type == HeroType::Commander || type == HeroType::AidHero;
}

// Both line-ups by object id, then as many of side B's other creatures as fit, by their damage.
FightList BattleStatsDealHerosInfo(const BattleObj& battle, int32_t maxCount) {
  FightList list;
  FightList lineUpB;
  FightList othersB;
  for (const auto& [objId, info] : battle.heroStatsMap) {
    // A side A creature outside the line-up goes into no list, so it never reaches the statistics.
    const bool inLineUp = IsInLineUp(info->Hero);
    if (info->Hero.Side == BattleSide::SideA && inLineUp) list.push_back(info);
    if (info->Hero.Side == BattleSide::SideB) (inLineUp ? lineUpB : othersB).push_back(info);
  }
  // The swapped arguments make the order descending, so the cut below drops the lowest damage
  // first.
  ListSort(othersB, [](const auto& a, const auto& b) { return Compare(b->Damage, a->Damage); });

  list.insert(list.end(), lineUpB.begin(), lineUpB.end());
  // Checked before the others are added, so the error means that the line-ups alone exceed the
  // limit. It is only logged; the cut below still applies.
  if (Count(list) > maxCount) {
    BattleLogExtension::Error(battle, "BattleSpecialStatisticsSvc.BattleStatsDealHerosInfo heroCount too many");
  }
  list.insert(list.end(), othersB.begin(), othersB.end());
  // With a limit of 20, 12 lined-up heroes and 15 others, the 8 others with the most damage stay.
  // The min matters for short lists, which resize would otherwise pad with null entries.
  list.resize(std::min(Count(list), maxCount));
  return list;
}

// AddToBrief appends, so without this a repeated fill would list the same heroes twice.
void CleanBattleStatisticsInfo(BattleObj& battle) {
  battle.battleStats->HerosInfo.clear();
  battle.briefStatistics->Attacker.HeroList.clear();
  battle.briefStatistics->Defender.HeroList.clear();
}

// First come, first kept: once a side has its ten entries, later ones are dropped. The caller
// passes line-up heroes before side B's others, so the others lose out first. Cure combines
// healing and shielding, so 300 and 50 are shown as 350.
void AddToBrief(BattleBriefStatistics& brief, const OneFightInfo& info, bool isDead) {
  const FightHero& hero = info.Hero;
  if (hero.Side != BattleSide::SideA && hero.Side != BattleSide::SideB) return;
  auto& list = (hero.Side == BattleSide::SideA ? brief.Attacker : brief.Defender).HeroList;
  if (Count(list) >= BriefStatisticsMaxCount) return;
  list.push_back({.DescId = static_cast<int32_t>(hero.DescID),
                  .Star = hero.Star,
                  .Level = hero.Level,
                  .RaceIconLevel = hero.RaceIconLevel,
                  .IsDead = isDead ? 1 : 0,
                  .Damage = info.Damage,
                  .Cure = info.Cure + info.Shield,
                  .Hurt = info.Hurt,
                  .Power = info.Power,
                  .SerialNum = static_cast<int32_t>(hero.SerialNum),
                  .HeroType = hero.HeroType,
                  .SuperEvolve = hero.SuperEvolve,
                  .SuperEvolveLevel = hero.SuperEvolveLevel,
                  .SkinDescId = hero.SkinDescId,
                  .WakeUpLevel = hero.WakeUpLevel,
                  .SssPlusSign = hero.SssPlusSign,
                  .PotentialSkinSign = hero.PotentialSkinSign,
                  .SupportHero = hero.SupportHero,
                  .MilitaryUpLevel = hero.MilitaryUpLevel});
}

// Needs stats.Result to be set already, since it is copied into the brief here. It must also run
// before the stars are worked out, because the time condition reads LogicFightTime.
void WriteEndValues(BattleObj& battle) {
  BattleStatistics& stats = *battle.battleStats;
  for (const auto hero : battle.herosA) BattleSpecialStatisticsSvc::WriteHeroStatist(battle, *hero);
  stats.TotalFrame = BattleObjExt::GetLogicFrame(battle);
  // Frames times milliseconds per frame, brought to seconds, which is therefore the unit of a
  // TimeLimit condition's value.
  stats.LogicFightTime = battle._showFrame * BattleConst::LogicFrameMs / kMsPerSecond;
  stats.IsAutoFight = battle.autoFightHeroes.empty() ? 0 : 1;
  battle.briefStatistics->Result = stats.Result;
  BattleSpecialStatisticsSvc::BattleStatsDealKillScore(battle);
  stats.BattleMainlandScore = *battle.battleMainlandScore;
}

// Counts in HerosInfo, so that list must be filled first. Commanders and aid heroes are left out
// by the HeroType test.
template <class Predicate>
int64_t CountPlayerHeroes(const BattleStatistics& stats, Predicate counts) {
  return std::ranges::count_if(stats.HerosInfo, [&](const Shared<OneFightInfo>& info) {
    const FightHero& hero = info->Hero;
    return hero.Side == BattleSide::SideA && HeroType{hero.HeroType} == HeroType::Hero && counts(hero);
  });
}

// DeathLimit is strict while the other two include their bound: a value of 1 allows no fallen hero
// and 2 allows one, but a TimeLimit of 90 is still met at exactly 90. Only ProfCount reads
// param[0]. An unknown type earns nothing.
bool EarnsStar(const BattleStatistics& stats, const EliteMainlandCommDesc::StarCondition& condition) {
  const auto hasFallen = [](const FightHero& hero) { return hero.CurrHp == 0; };
  const auto hasProfession = [&](const FightHero& hero) {
    const auto row = HeroDescMgr::Instance().GetConfig(static_cast<int32_t>(hero.DescID));
    // A hero without a config row simply doesn't count towards the profession.
    return row && row->profType == condition.param[0];
  };
  switch (EliteStarConditionType{condition.type}) {
    case EliteStarConditionType::TimeLimit: return stats.LogicFightTime <= condition.value;
    case EliteStarConditionType::DeathLimit: return CountPlayerHeroes(stats, hasFallen) < condition.value;
    case EliteStarConditionType::ProfCount: return CountPlayerHeroes(stats, hasProfession) >= condition.value;
    default: return false;
  }
}

}  // namespace

void BattleSpecialStatisticsSvc::OnBattleInit(BattleObj& battle) {
  const BattleInfoAll& record = *battle.initBattleData;
  BattleBriefStatistics& brief = *battle.briefStatistics;
  brief.BattleId = record.BattleId;
  brief.BattleVersion = record.BattleVersion;
  brief.MainlandId = record.MainlandId;
  DescribeSide(brief.Attacker, record.RoleA, record.CommanderInfoA, record.TreasureInfoA, battle.herosA);
  DescribeSide(brief.Defender, record.RoleB, record.CommanderInfoB, record.TreasureInfoB, battle.herosB);
  for (const auto hero : battle.herosB) {
    // Added up, so several bosses on side B share one starting total.
    if (hero->isBoss) battle.battleStats->InitBossHp += BattleHeroExt::GetHp(*hero);
  }
}

// Rebuilds the hero lists from heroStatsMap, either during the battle or, with isEnd, as the final
// summary. The order matters: clear, write the end values, collect the records, fill the brief
// from them, and work out the stars last, since they depend on both HerosInfo and the end values.
void BattleSpecialStatisticsSvc::FillBattleStatisticsInfo(BattleObj& battle, bool isEnd) {
  BattleStatistics& stats = *battle.battleStats;
  CleanBattleStatisticsInfo(battle);
  if (isEnd) WriteEndValues(battle);

  stats.HerosInfo = BattleStatsDealHerosInfo(battle, kMaxFightRecords);
  for (const auto& info : stats.HerosInfo) {
    const auto living = BattleHeroSvc::GetHeroByObjID(battle, static_cast<uint32_t>(info->Hero.ObjId), true);
    // A creature that the lookup doesn't find is marked dead in the brief. It gets no bars
    // recorded and, if it was a boss, adds nothing to FinalBossHp.
    if (living && isEnd) {
      BattleStatisticSvr::RecordBars(*living, *info);
      if (living->isBoss && living->initSide == BattleSide::SideB) stats.FinalBossHp += info->Hero.CurrHp;
    }
    AddToBrief(*battle.briefStatistics, *info, !living);
  }
  stats.TotalStarState =
      BattlePart::UpdateBattleStar(stats, *battle.mainlandDesc, battle.initBattleData->MainlandScene);
}

void BattleSpecialStatisticsSvc::OnBattleEnd(BattleObj& battle) { FillBattleStatisticsInfo(battle, true); }

// Returns a bit mask, not a number of stars: bit 0 stands for the win itself and bit i + 1 for
// condition i. A win that meets conditions 0 and 2 gives 1 + 2 + 8 = 11. The result is 0 outside
// elite mainline battles, without a success, or when the mainland and scene have no row.
int32_t BattlePart::UpdateBattleStar(const BattleStatistics& stats, const MainlandDesc& mainland, int32_t sceneId) {
  if (MainlandType{mainland.mainlandType} != MainlandType::EliteMainline) return 0;
  if (BattleResultType{stats.Result} != BattleResultType::Success) return 0;
  const auto row = EliteMainlandCommDescMgr::Instance().GetConfig(mainland.id, sceneId);
  if (!row) return 0;

  int32_t stars = 1;
  for (int32_t i = 0; i < Count(row->starCondition); ++i) {
    if (EarnsStar(stats, row->starCondition[i])) stars |= 1 << (i + 1);
  }
  return stars;
}

}  // namespace Brask
