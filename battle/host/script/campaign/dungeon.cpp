/*
 * Runs a battle with a dungeon task, in which an enemy is marked or a special creature is put into
 * slot 10 of one side. OnBattleInit reads the task from the battle record, prepares the creature
 * and notes it in battleStats. During the battle OnHeroDie and GetBattleFinishType write to the
 * same statistics: DungeonTaskFailed is set to 1 and never cleared here, and DungeonSpecialHeroHp
 * follows the escorted creature. A failed task does not end the battle by itself; only the value
 * returned by GetBattleFinishType does that.
 */
#include <algorithm>

#include "battle/ai/move/walking.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/spell/book/spell_init.h"
#include "config/battle/monster_base_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using BattleHeroExt::GetLinepos;
using ScriptSteps::Done;
using ScriptSteps::Failed;

constexpr int32_t kMarkSpellId = 7000011;
constexpr int32_t kSpecialSlot = 10;
constexpr int32_t kSpecialAdvance = 2000;  // From its entry toward the enemy, in thousandths of a map unit.

const BattleDungeonInfo& TaskOf(const BattleObj& battle) { return battle.initBattleData->DungeonInfo; }

// Slots 3 and 12 are ordinary; 0, negative values and 10 are not, and for those OnBattleInit marks
// no enemy.
bool IsOrdinarySlot(int32_t slot) { return slot >= 1 && slot != kSpecialSlot; }

// Sets the value instead of counting, so repeated calls on later looks change nothing.
void FailTask(BattleObj& battle) { battle.battleStats->DungeonTaskFailed = 1; }

// The enemy at that count. A count of 0 finds the first creature when that is none of side B.
Ptr<BattleHero> FindNthEnemy(const BattleObj& battle, int64_t ordinal) {
  int32_t seen = 0;
  for (const auto hero : battle.creatures) {
    if (hero->initSide == BattleSide::SideB) ++seen;
    // For creatures of sides A, B, A, B an ordinal of 2 gives the fourth. A negative ordinal, or
    // one above the number of enemies, gives null.
    if (seen == ordinal) return hero;
  }
  return nullptr;
}

// Gives the slot of the marked creature, `pos` when there is none, and nothing when the task does not fit the tables.
std::optional<int32_t> MarkEnemy(BattleObj& battle, int32_t pos) {
  const auto spawn = MainlandSpawnDescMgr::Instance().GetConfig(battle.MainlandId());
  if (!spawn) {
    BattleLogExtension::Error(battle, "OnBattleInit error,no MainlandSpawnDesc {0}", battle.MainlandId());
    return std::nullopt;
  }
  const auto& ids = spawn->monster_id;
  // The count further down reads the entries 0 to `pos`, so `pos` has to be a valid index. The
  // caller has made sure that it is at least 1.
  if (pos >= Count(ids)) {
    BattleLogExtension::Error(battle, "ScriptMainlandDungeon.OnBattleInit error,HeroAddLinePos {0} count {1}", pos,
                              Count(ids));
    return std::nullopt;
  }

  // The gap at index `pos` counts too; recorded battles depend on it.
  const auto marked = FindNthEnemy(battle, pos - std::count(ids.begin(), ids.begin() + pos + 1, 0));
  // With pos 3 and ids {11, 0, 12, 13}, one of the first four entries is 0, so the ordinal is 3 -
  // 1 = 2 and the second enemy is marked. If no creature has that ordinal, the battle goes on with
  // the slot from the record.
  if (!marked) return pos;
  BattleSpellInitSvc::AddSpell(*marked, kMarkSpellId, /*spellLv=*/1, /*needSort=*/true);
  // May differ from `pos`. OnBattleInit stores this slot in the statistics, while SurveyEnemy
  // keeps comparing with the record.
  return GetLinepos(*marked);
}

std::optional<int32_t> SpecialPropId(const BattleObj& battle) {
  const BattleDungeonInfo& task = TaskOf(battle);
  // Checked for side A too, although that side reads entry 0; the check also proves that the list
  // is not empty.
  if (task.Diffculty < 0 || task.Diffculty >= Count(task.PropId)) {
    BattleLogExtension::Error(battle, "battleInitSvc dungeon error, diffcult {0} count {1}", task.Diffculty,
                              Count(task.PropId));
    return std::nullopt;
  }
  // At difficulty 2 an enemy gets PropId[2], a friend PropId[0].
  return task.PropId[task.HeroAddSide == BattleSide::SideB ? task.Diffculty : 0];
}

Ptr<BattleHero> CreateSpecialCreature(BattleObj& battle) {
  const int32_t side = TaskOf(battle).HeroAddSide;
  const int32_t descId = TaskOf(battle).HeroAddDescId;
  const auto propId = SpecialPropId(battle);
  const auto entry = BattleLinePosSvc::GetCreateLinePos(battle, side, kSpecialSlot);
  const auto desc = MonsterBaseDescMgr::Instance().GetConfig(descId);
  if (!entry || !desc) {
    BattleLogExtension::Error(battle, "ScriptMainlandDungeon.OnBattleInit error,no monster MonsterBaseDesc {0}",
                              descId);
    return nullptr;
  }
  // SpecialPropId has already logged the reason.
  if (!propId) return nullptr;

  // The sides face each other along Z: an entry at 5000 becomes 7000 for side A and 3000 for side
  // B.
  const int32_t advance = side == BattleSide::SideA ? kSpecialAdvance : -kSpecialAdvance;
  const auto hero = BattleInitSvc::CreateMonster(battle, {.monsterId = desc->monsterBaseId,
                                                          .featureId = desc->monsterBaseId,
                                                          .propId = *propId,
                                                          .side = side,
                                                          .posX = entry->PosX,
                                                          .posZ = entry->PosZ + advance,
                                                          .facing = BattleInitSvc::FacingOfSide(side)});
  if (!hero) {
    BattleLogExtension::Error(battle, "BattleInitSvc.InitNormalMonster battle {0} mainland {1} create monster {2} fail",
                              battle.BattleId(), battle.MainlandId(), desc->heroId);
  }
  return hero;
}

// Health, slot, spells and state are all settled before HeroEnterMap puts the creature on the
// field.
void EnterSpecialCreature(BattleObj& battle, BattleHero& hero) {
  const BattleDungeonInfo& task = TaskOf(battle);
  // Only a friend takes its health from the record, in thousandths: 8000 with a SpecialHeroHp of
  // 500 becomes 4000.
  if (task.HeroAddSide == BattleSide::SideA)
    BattleHeroExt::SetHp(hero, BattleHeroExt::GetHp(hero) * task.SpecialHeroHp / PerMille);
  // OnHeroDie and the surveys recognise the special creature by this slot.
  hero.heroInfo->LineupPos = kSpecialSlot;
  // All three containers are emptied, so that none still offers a spell the others have lost.
  hero.spellList.clear();
  hero.passiveSpellList.clear();
  hero.allSpellMap.clear();
  if (task.HeroAddSide == BattleSide::SideB) HeroStateSvc::AddState(hero, HeroStateID::NoSelected);
  BattleControl::HeroEnterMap(battle, hero);
}

int32_t OnBattleInit(BattleObj& battle) {
  const BattleDungeonInfo& task = TaskOf(battle);
  const std::optional<int32_t> slot =
      IsOrdinarySlot(task.HeroAddLinePos) ? MarkEnemy(battle, task.HeroAddLinePos) : task.HeroAddLinePos;
  // Empty only when MarkEnemy has failed. A slot of 0 is a value and passes.
  if (!slot) return Failed;

  BattleStatistics& stats = *battle.battleStats;
  stats.DungeonHeroSide = task.HeroAddSide;
  stats.DungeonHeroDescId = task.HeroAddDescId;
  stats.DungeonHeroLinepos = *slot;
  stats.DungeonSpecialHeroHp = task.SpecialHeroHp;
  // A marked enemy needs no extra creature. In the other cases one is created, also for side A
  // with an ordinary slot, where an enemy has been marked as well.
  if (task.HeroAddSide == BattleSide::SideB && IsOrdinarySlot(*slot)) return Done;

  const auto special = CreateSpecialCreature(battle);
  if (!special) return Failed;
  EnterSpecialCreature(battle, *special);
  stats.DungeonHeroLinepos = kSpecialSlot;
  return Done;
}

int32_t OnHeroDie(BattleObj& battle, BattleHero& hero, Ptr<BattleHero>, Ptr<SpellCastParam>, int32_t) {
  const int32_t side = TaskOf(battle).HeroAddSide;
  // Keeps a record without a proper side from matching a creature by chance.
  const bool hasSide = side == BattleSide::SideA || side == BattleSide::SideB;
  // The death of the special creature fails the task on either side, so also when it stands among
  // the enemies.
  if (hasSide && hero.initSide == side && GetLinepos(hero) == kSpecialSlot) FailTask(battle);
  return Done;
}

// What one look at all creatures has found.
struct Survey {
  bool escortSeen = false;
  bool markedSeen = false;
  // Starts true and is only ever cleared, so a field without an enemy that must die counts as won
  // for a side B task.
  bool othersDead = true;
};

// Once it has entered, the special creature stays where it is.
void Hold(BattleHero& hero) {
  // Actions up to EnterMap are left alone, so that the walk onto the field is not cut short.
  if (hero.aiData._action <= HeroActionType::EnterMap) return;
  AIHeroMoveSvc::StopMove(hero, /*setSpeedToZero=*/true);
  HeroStateSvc::AddState(hero, HeroStateID::NoMove);
}

void SurveyFriend(BattleObj& battle, BattleHero& hero, Survey& survey) {
  const BattleDungeonInfo& task = TaskOf(battle);
  if (task.HeroAddSide != BattleSide::SideA || task.HeroAddLinePos != kSpecialSlot || GetLinepos(hero) != kSpecialSlot)
    return;
  Hold(hero);
  // In thousandths of the maximum: 4500 of 6000 gives 750. JudgeTask takes 0 as a lost escort.
  battle.battleStats->DungeonSpecialHeroHp =
      static_cast<int32_t>(Div(BattleHeroExt::GetHp(hero) * PerMille, BattleHeroExt::GetHpMax(hero)));
  survey.escortSeen = true;
}

void SurveyEnemy(BattleObj& battle, BattleHero& hero, Survey& survey) {
  const BattleDungeonInfo& task = TaskOf(battle);
  const int32_t slot = GetLinepos(hero);

  // By the record's position, which need not be the slot of the enemy that bears the mark.
  if (slot == task.HeroAddLinePos) {
    if (task.HeroAddSide == BattleSide::SideB && slot == kSpecialSlot) Hold(hero);
    // Once the task has failed, this enemy can no longer be brought down by damage.
    if (battle.battleStats->DungeonTaskFailed > 0) HeroStateSvc::AddState(hero, HeroStateID::ImmuneDamage);
    survey.markedSeen = true;
  }
  // With a HeroAddDescId, every enemy outside slot 10 must die, the marked one included. Without
  // it and with HeroAddLinePos 3, slot 5 must die and slot 3 need not. With both at 0 nobody must.
  const bool mustDie =
      (task.HeroAddDescId != 0 && slot != kSpecialSlot) || (task.HeroAddLinePos != 0 && slot != task.HeroAddLinePos);
  if (mustDie && !BattleHeroExt::IsDead(hero)) survey.othersDead = false;
}

Survey SurveyCreatures(BattleObj& battle) {
  Survey survey;
  // Goes by index and reads the count anew at each step, so the loop stays valid if a call inside
  // it adds to the list.
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (hero.initSide == BattleSide::SideA) SurveyFriend(battle, hero, survey);
    if (hero.initSide == BattleSide::SideB) SurveyEnemy(battle, hero, survey);
  }
  return survey;
}

// A failure found here takes effect on the enemy at the next look, when SurveyEnemy makes it
// immune.
void JudgeTask(BattleObj& battle, const Survey& survey) {
  const BattleDungeonInfo& task = TaskOf(battle);
  const bool huntsMarked = task.HeroAddSide == BattleSide::SideB && IsOrdinarySlot(task.HeroAddLinePos);
  // The limit is in seconds: 90 fails the task after 90000 ms, not at exactly that time.
  if (huntsMarked && survey.markedSeen && task.TimeLimit * 1000 < BattleObjExt::GetLogicTimeMs(battle))
    FailTask(battle);

  const bool escorts = task.HeroAddSide == BattleSide::SideA && task.HeroAddLinePos == kSpecialSlot;
  if (escorts && (!survey.escortSeen || battle.battleStats->DungeonSpecialHeroHp == 0)) {
    battle.battleStats->DungeonSpecialHeroHp = 0;
    FailTask(battle);
  }
}

BattleResultType GetBattleFinishType(BattleObj& battle) {
  // Time is checked first, so a side A that is dead when the time is up still gives FailedTimeout.
  if (BattleControl::IsOutOfTime(battle)) {
    FailTask(battle);
    return BattleResultType::FailedTimeout;
  }
  if (BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideA)) {
    BattleLogExtension::Debug(battle, "BattleControl.GetBattleFinishedTypeNormal battle {0} fail", battle.BattleId());
    FailTask(battle);
    return BattleResultType::Failed;
  }
  const int32_t side = TaskOf(battle).HeroAddSide;
  // Returns before the survey, so the escort's recorded health stays that of the previous look.
  if (side == BattleSide::SideA && BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideB)) {
    BattleLogExtension::Debug(battle, "BattleControl.GetBattleFinishedTypeNormal battle {0} success",
                              battle.BattleId());
    return BattleResultType::Success;
  }

  // More than a query: it holds the special creature in place and updates the statistics.
  const Survey survey = SurveyCreatures(battle);
  JudgeTask(battle, survey);
  return side == BattleSide::SideB && survey.othersDead ? BattleResultType::Success : BattleResultType::None;
}

}  // namespace

ScriptMainlandDungeon::ScriptMainlandDungeon() {
  _OnBattleInit = OnBattleInit;
  _OnHeroDie = OnHeroDie;
  _GetBattleFinishType = GetBattleFinishType;
}

}  // namespace Brask
