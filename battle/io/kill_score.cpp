/*
 * Scores a stage from the rows the kill-score table holds for it, in two separate ways.
 * StatistScore recomputes the running score from the whole battle's damage or from the target just
 * hurt, and on the way grants side B the buffs of the teams reached. BattleStatsDealKillScore adds
 * up a final score per creature, grants nothing and stores the sum in the battle statistics. A
 * row's scoreType decides what is measured and also what `param` means: a monster id for kills, a
 * divisor for damage and lost hit points.
 */
#include "battle/io/kill_score.h"

#include "battle/buff/rules/buff_creator.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/battle_switches.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_kill_score_desc.h"
#include "config/world/mainland_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleSpecialStatisticsSvc {
namespace {

using Row = MonsterKillScoreDesc;
using Team = MonsterKillScoreDesc::Team;

constexpr int32_t kPercent = 100;

enum class ScoreType : int32_t { Kill = 1, Damage = 2, LostHp = 3 };

// Both ends belong to the range. Where two teams share an end, the loops below take the earlier
// team.
bool Holds(const Team& team, int64_t value) { return value >= team.wave[0] && value <= team.wave[1]; }

int64_t LostHp(const BattleHero& hero) { return BattleHeroExt::GetHpMax(hero) - BattleHeroExt::GetHp(hero); }

// For a Kill row `param` is the id of the monster that counts, not a divisor.
bool IsScoredKill(const Row& row, const BattleHero& hero) { return hero.isDead && hero.DescId == row.param; }

// The divisor here and the product of a kill are 32-bit; recorded scores depend on it.
int64_t AmountScore(const Row& row, const Team& team, int64_t amount) {
  return Div(amount * row.score * team.scoreRate, row.param * PerMille);
}

// Integer division drops the fraction: score 15 at rate 1050 gives 15750 / 1000 = 15.
int32_t KillScore(const Row& row, const Team& team) { return row.score * team.scoreRate / PerMille; }

// Gives a team's buffs to each living creature of side B once. StatistScore comes here again after
// later hurts, so the team number is marked on the creature; one that joins side B later has no
// mark yet and gets the buffs then. `bufflayer` must be at least as long as `buffid`, as both are
// read by the same slot.
void MonsterKillScoreAddBuff(const Row& row, BattleObj& battle, int32_t teamIndex, SpellCastParam& castParam) {
  const Team& team = row.team[teamIndex];
  const int32_t teamNumber = teamIndex + 1;
  for (int32_t i = 0; i < Count(battle.herosB); ++i) {
    BattleHero& hero = *battle.herosB[i];
    if (hero.isDead || hero.monsterKillScoreWaveBuff.contains(teamNumber)) continue;
    for (int32_t slot = 0; slot < Count(team.buffid); ++slot) {
      if (team.buffid[slot] <= 0 || team.bufflayer[slot] <= 0) continue;
      SpellBuffCreator::CreateBuff(battle, hero, hero, team.buffid[slot], 1, team.bufflayer[slot], 0, &castParam, 1);
    }
    // Set even when no slot held a usable buff, so the team is not tried again on this creature.
    hero.monsterKillScoreWaveBuff.try_emplace(teamNumber, team.buffid.begin(), team.buffid.end());
  }
}

// Teams before the one whose range holds the damage or the wave count as completed.
int64_t CalcScoreAndCreateBuff(const Row& row, const BattleHero& target, BattleObj& battle, SpellCastParam& castParam,
                               int64_t totalDamage) {
  // The walk relies on teams standing in ascending order of range. For a Damage row with param 10,
  // score 1, ranges 0-1000 at rate 1000 and 1000-3000 at rate 2000, a total of 1500 gives 100 for
  // the full first team plus 500 * 2000 / 10000 = 100 for the second, so 200.
  const ScoreType type{row.scoreType};
  const int32_t wave = type == ScoreType::Kill ? target.heroInfo->Wave : 0;
  if (type == ScoreType::Kill && wave < 1) return 0;

  int64_t sum = 0;
  for (int32_t i = 0; i < Count(row.team); ++i) {
    const Team& team = row.team[i];
    const auto grant = [&] { MonsterKillScoreAddBuff(row, battle, i, castParam); };
    if (type == ScoreType::Damage && Holds(team, totalDamage)) {
      // Here `param` is also the least damage that opens the team: below it there are neither
      // buffs nor a share.
      if (totalDamage < row.param) return sum;
      grant();
      return sum + AmountScore(row, team, totalDamage - team.wave[0]);
    }
    if (type == ScoreType::Kill && Holds(team, wave)) {
      // A target that is no scored kill still leaves the earlier teams' score and buffs in place.
      if (!IsScoredKill(row, target)) return sum;
      grant();
      return sum + KillScore(row, team);
    }

    grant();
    const int64_t span = team.wave[1] - team.wave[0];
    if (type == ScoreType::Kill) sum += span * row.score * team.scoreRate / PerMille;
    if (type == ScoreType::Damage) sum += AmountScore(row, team, span);
    // A LostHp row has no range test, so the walk never stops early and each team adds its own
    // share of the target's loss.
    if (type == ScoreType::LostHp) sum += AmountScore(row, team, LostHp(target));
  }
  return sum;
}

// The result points into `row` and is null for a creature without a wave or with a wave outside
// the ranges.
Ptr<const Team> TeamOfWave(const Row& row, const BattleHero& hero) {
  const int32_t wave = hero.heroInfo->Wave;
  if (wave < 1) return nullptr;
  for (const Team& team : row.team) {
    if (Holds(team, wave)) return &team;
  }
  return nullptr;
}

// Without a matching team the score is taken at its plain rate. Damage is the creature's own total
// here, and its wave picks the team, whereas the running score looks up the battle's total damage.
int64_t FinalScore(const Row& row, const BattleHero& hero) {
  switch (ScoreType{row.scoreType}) {
    case ScoreType::Kill: {
      if (!IsScoredKill(row, hero)) return 0;
      const auto team = TeamOfWave(row, hero);
      return team ? KillScore(row, *team) : row.score;
    }
    case ScoreType::Damage: {
      const auto team = TeamOfWave(row, hero);
      return team ? AmountScore(row, *team, hero.totalDamage) : Div(hero.totalDamage * row.score, row.param);
    }
    case ScoreType::LostHp: {
      const auto monster = MonsterBaseDescMgr::Instance().GetConfig(hero.DescId);
      if (!monster || HeroType{monster->heroType} != HeroType::Monster) return 0;
      return Div(LostHp(hero) * row.score, row.param);
    }
    default: return 0;
  }
}

}  // namespace

void StatistScore(BattleObj& battle, BattleHero& target, SpellCastParam& castParam) {
  const int64_t totalDamage = battle.battleStats->TotalDamageHp;
  if (target.initSide != BattleSide::SideB || totalDamage < 1) return;
  const auto rows = MonsterKillScoreDescMgr::Instance().GetGroup(battle.MainlandId());
  if (!rows) return;

  // Starts from zero on each call and overwrites the stored score, so repeated hurts do not add up
  // twice.
  int64_t sum = 0;
  for (const auto& [index, row] : *rows) sum += CalcScoreAndCreateBuff(*row, target, battle, castParam, totalDamage);

  const BattleInfoAll& record = *battle.initBattleData;
  BattleMainlandScore& score = *battle.battleMainlandScore;
  // Both bonuses are percentages. With a sum of 200 and OftenScoreAdd 120 the first branch stores
  // 240; with CrisisContractScoreAdd 150 as well, the second stores 200 * 150 * 120 / 10000 = 360.
  // Only the first writes MainlandScore.
  if (record.CrisisContractScoreAdd < kPercent) {
    score.MainlandScore = sum;
    score.MainlandAddScore = sum * record.OftenScoreAdd / kPercent;
  } else {
    score.MainlandAddScore = sum * record.CrisisContractScoreAdd * record.OftenScoreAdd / (kPercent * kPercent);
  }

  if (!OutputsOn()) return;
  BattleObjExt::SendOutput(battle, BattleIOType::BattleMainlandScoreOutput,
                           BattleMainlandScore{.TotalDamageHp = score.TotalDamageHp,
                                               .KillMonsterNum = score.KillMonsterNum,
                                               .MainlandScore = score.MainlandScore,
                                               .MainlandAddScore = score.MainlandAddScore});
}

void BattleStatsDealKillScore(BattleObj& battle) {
  const bool isTower = MainlandType{battle.mainlandDesc->mainlandType} == MainlandType::HundredTower;
  // Tower stages look up their rows by chess event instead of by mainland id.
  const int32_t key = isTower ? battle.initBattleData->DungeonInfo.ChessEventId : battle.MainlandId();
  const auto rows = MonsterKillScoreDescMgr::Instance().GetGroup(key);
  if (!rows) return;

  int64_t sum = 0;
  for (const auto hero : battle.allCreatures) {
    if (hero->initSide != BattleSide::SideB) continue;
    for (const auto& [index, row] : *rows) sum += FinalScore(*row, *hero);
  }
  // Assigned, not added, so a second call gives the same result for the same state. Without rows
  // the old value stays.
  battle.battleStats->KillScore = sum;
}

}  // namespace Brask::BattleSpecialStatisticsSvc
