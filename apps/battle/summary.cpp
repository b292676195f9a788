/*
 * Turns a battle's outcome into a title line, a headline and one table for each side. Summary
 * first measures the widest entry of the first column and hands that width to both tables, so that
 * their columns line up. SideTable then picks its side's creatures from the statistics and formats
 * a row for each. Names are looked up in the process-wide configuration tables, which must be
 * loaded before; BattleDriver's constructor does that.
 */
#include "apps/battle/summary.h"

#include <fmt/format.h>

#include <algorithm>

#include "apps/driver/battle_driver.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/host_enums.h"
#include "config/battle/monster_base_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_desc.h"
#include "config/world/mainland_desc.h"

namespace Brask {
namespace {

// Starts with the line break, so that rows can simply be appended. The first column takes its
// width as an argument, the next four are right-aligned in ten places, and the last is free.
constexpr std::string_view kRow = "\n{:<{}}{:>10}{:>10}{:>10}{:>10}  {}";
constexpr int32_t kBarLength = 10;

template <class Manager>
std::string NameIn(int64_t id) {
  const auto row = Manager::Instance().GetConfig(static_cast<int32_t>(id));
  // A missing row or an empty name falls back to the number, such as "#4021", so that the summary
  // still appears.
  return row && !row->name.empty() ? row->name : fmt::format("#{}", id);
}

// The hero's type decides which table its DescID belongs to; a type not listed is looked up among
// the monsters.
std::string NameOf(const FightHero& hero) {
  switch (HeroType{hero.HeroType}) {
    case HeroType::Commander: return NameIn<CommanderDescMgr>(hero.DescID);
    case HeroType::Hero:
    case HeroType::AidHero: return NameIn<HeroDescMgr>(hero.DescID);
    default: return NameIn<MonsterBaseDescMgr>(hero.DescID);
  }
}

// 12,345, and a dash for nothing.
std::string Amount(int64_t value) {
  if (value == 0) return "-";
  std::string digits = std::to_string(value);
  // Sets commas from the right: 12345 has five digits, so the first goes in at 2 and the loop ends
  // at -1. For a negative value the limit is 1, so that -123 does not become "-,123".
  for (auto end = std::ssize(digits) - 3; end > (value < 0 ? 1 : 0); end -= 3) digits.insert(end, ",");
  return digits;
}

// Commanders and aid heroes are told apart before the hit points are read, so that they are not
// called fallen at 0.
std::string HitPoints(const FightHero& hero) {
  if (HeroType{hero.HeroType} == HeroType::Commander) return "commander";
  if (HeroType{hero.HeroType} == HeroType::AidHero) return "aid";
  if (hero.CurrHp <= 0) return "fallen";

  // Dividing by the larger value keeps the share at 1 or below, even if the current points exceed
  // the maximum, and the divisor above 0.
  const double share = static_cast<double>(hero.CurrHp) / static_cast<double>(std::max(hero.MaxHp, hero.CurrHp));
  // Rounds down, but a living creature keeps one block: 4 of 100 shows 1, and 999 of 1,000 shows
  // 9.
  const int32_t filled = std::max(1, static_cast<int32_t>(share * kBarLength));
  std::string bar;
  for (int32_t i = 0; i < kBarLength; ++i) bar += i < filled ? "█" : "░";
  return fmt::format("{} {} of {}", bar, Amount(hero.CurrHp), Amount(hero.MaxHp));
}

std::string Headline(const BattleStatistics& stats) {
  // Dividing by 1000.0 first makes the whole sum floating-point, so that parts of a second
  // survive.
  const std::string length = fmt::format("{:.1f} s ({} frames)", stats.TotalFrame / 1000.0 * BattleConst::LogicFrameMs,
                                         Amount(stats.TotalFrame));
  switch (BattleResultType{stats.Result}) {
    case BattleResultType::Success: return "Victory in " + length;
    case BattleResultType::Failed: return "Defeat after " + length;
    case BattleResultType::FailedTimeout: return "Out of time after " + length;
    // Also takes the result 0 of a battle that was stopped at its frame limit.
    default: return fmt::format("Stopped after {}, with {} enemies slain", length, stats.KillMonsterNum);
  }
}

// The nickname may be absent or empty; both give the fallback.
std::string Title(const BattleRoleBriefInfo& role, std::string_view fallback) {
  return role.Nick && !role.Nick->empty() ? *role.Nick : std::string(fallback);
}

std::string SideTable(const BattleStatistics& stats, int32_t side, const std::string& title, size_t width) {
  std::string text = fmt::format(kRow, title, width, "dealt", "taken", "healed", "shielded", "hit points");
  const size_t header = text.size();
  for (const auto& info : stats.HerosInfo) {
    if (info->Hero.Side != side) continue;
    text += fmt::format(kRow, "  " + NameOf(info->Hero), width, Amount(info->Damage), Amount(info->Hurt),
                        Amount(info->Cure), Amount(info->Shield), HitPoints(info->Hero));
  }
  // Text no longer than the header means that no creature of this side was found.
  return text.size() > header ? text : text + "\n  nobody";
}

}  // namespace

std::string Summary(const BattleOutcome& outcome) {
  const BattleStatistics& stats = outcome.stats;
  const BattleInfoAll& record = outcome.replay.BattleInfoAll;
  const std::string attackers = Title(outcome.replay.BriefStats.Attacker, "Attackers");
  const std::string defenders = Title(outcome.replay.BriefStats.Defender, "Defenders");

  size_t width = std::max(attackers.size(), defenders.size());
  // The 2 is for the indent that SideTable puts before a name. With "Archer" as the longest name,
  // 8 loses to the 9 of "Attackers".
  for (const auto& info : stats.HerosInfo) width = std::max(width, NameOf(info->Hero).size() + 2);

  return fmt::format("{} (stage {}, seed {})\n{}\n{}\n{}", NameIn<MainlandDescMgr>(record.MainlandId),
                     record.MainlandId, record.RandomSeed, Headline(stats),
                     SideTable(stats, BattleSide::SideA, attackers, width),
                     SideTable(stats, BattleSide::SideB, defenders, width));
}

}  // namespace Brask
