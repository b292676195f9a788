/*
 * Drives a rotation of spells that is split into stages. InitSequenceInfo attaches the state to
 * the hero and loads the first stage, and from then on the cooldowns decide when each spell comes
 * due. The end of a spell taken from the rotation selects the next one and times the rest again.
 * Separately, the change rules of the stage are tested, and a rule that holds replaces both the
 * rotation and the rules. All of this state lives in the hero's spellCastSequence, and heroes
 * without one are passed over.
 */
#include "battle/spell/cast/cast_sequence.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_cast_sequence_desc.h"
#include "core/containers/list.h"

namespace Brask::SpellCastSequenceSvc {
namespace {

constexpr int32_t kFirstStage = 1;
// Caps a chain of stage changes. With the layer starting at 1, layers 2 to 9 enter a stage, eight
// at most, and layer 10 ends the chain with an error.
constexpr int32_t kRecursionLimit = 10;

// Both limits are inclusive. PointFriendDead reads the mark that OnHeroDie leaves in the rule and
// does not look at the friends.
bool Holds(const BattleHero& hero, const ChangeStageNode& rule) {
  switch (rule.changeCondition) {
    case ChangeStageConditon::HpRateBelow: return BattleHeroExt::GetHpRate(hero) <= rule.contidionParam;
    case ChangeStageConditon::BattleTimeAbove:
      return BattleControl::GetBattleShowTimeMs(*hero.Battle) >= rule.contidionParam;
    case ChangeStageConditon::PointFriendDead: return rule.haveCondition;
    default: return false;
  }
}

}  // namespace

void InitSequenceInfo(BattleHero& hero, int32_t sequenceId) {
  // Checked before anything is replaced, so an unknown id leaves the hero's present sequence
  // alone.
  if (!SpellCastSequenceDescMgr::Instance().GetConfig(sequenceId, kFirstStage)) {
    BattleLogExtension::Error(hero.Battle, "SpellCastSequenceSvc.InitSequenceInfo error sequenceId {0}", sequenceId);
    return;
  }
  hero.spellCastSequence = MakeShared<SpellCastSequence>();
  hero.spellCastSequence->sequenceId = sequenceId;
  hero.spellCastSequence->nowStage = kFirstStage;
  InitStageInfo(hero);
  SetNowStageSpellCd(hero);
}

void InitStageInfo(BattleHero& hero) {
  SpellCastSequence& sequence = *hero.spellCastSequence;
  sequence.nowStep = 0;
  sequence.lastCastSpellId = 0;
  sequence.nextCastSpellId = 0;
  // Cleared before the lookup, so a missing row leaves a stage without spells or rules. That also
  // ends the loop in OnStageChange.
  sequence.sequenceNodes.clear();
  sequence.changeStagesNodes.clear();

  const auto row = SpellCastSequenceDescMgr::Instance().GetConfig(sequence.sequenceId, sequence.nowStage);
  if (!row) {
    BattleLogExtension::Error(hero.Battle, "SpellCastSequenceSvc.InitStageInfo error stageInfo {0} {1}",
                              sequence.sequenceId, sequence.nowStage);
    return;
  }
  // The arrays of a row run in parallel, and the first value that is not positive ends the list:
  // conditions 2, 0, 3 give one rule.
  for (int32_t i = 0; i < Count(row->changeStageCondition) && row->changeStageCondition[i] > 0; ++i) {
    sequence.changeStagesNodes.push_back({.changeCondition = ChangeStageConditon{row->changeStageCondition[i]},
                                          .contidionParam = row->changeConditionParam[i],
                                          .tagetStage = row->targetStage[i]});
  }
  for (int32_t i = 0; i < Count(row->castSpellId) && row->castSpellId[i] > 0; ++i) {
    sequence.sequenceNodes.push_back({.internel = row->interval[i], .spellId = row->castSpellId[i]});
  }
  if (!sequence.sequenceNodes.empty()) sequence.nextCastSpellId = sequence.sequenceNodes.front().spellId;
}

void SetNowStageSpellCd(BattleHero& hero) {
  const auto sequence = hero.spellCastSequence;
  if (!sequence) return;

  const int32_t length = Count(sequence->sequenceNodes);
  int32_t dueIn = 0;
  SpellList timed;
  for (int32_t i = 0; i < length; ++i) {
    // Starts at the next step and wraps round: with 3 nodes and nowStep 2 the order is 2, 0, 1.
    const SpellSequenceNode node = At(sequence->sequenceNodes, (sequence->nowStep + i) % length);
    // With waits of 1000 and 500 and a first spell that takes 800, the first is due in 1000 and
    // the second in 1000 + 800 + 500 = 2300.
    dueIn += node.internel;
    const auto spell = BattleSpellSvc::GetHeroSpell(hero, node.spellId);
    if (!spell) {
      BattleLogExtension::Error(hero.Battle, "SpellCastSequenceSvc.SetNowStageSpellCd can not get spell {0} {1} {2}",
                                hero.objId, hero.DescId, node.spellId);
      continue;
    }
    // A spell that occurs twice keeps the wait of its first turn; its later turn only pushes back
    // the spells behind it.
    if (!Contains(timed, spell)) {
      timed.push_back(spell);
      BattleSpellCDSvc::SetSpellCD(hero, *spell, dueIn);  // A wait of 0 gives the spell's own cooldown.
    }
    dueIn += spell->prepareTime + spell->attackTime + spell->hitTime;
  }
}

void OnSpellEnd(BattleHero& hero, int32_t spellId) {
  const auto sequence = hero.spellCastSequence;
  if (!sequence || BattleHeroExt::IsDead(hero)) return;
  // A stage change resets nowStep and lastCastSpellId to 0, so the end of a spell from the old
  // stage is ignored here.
  if (sequence->nowStep < 1 || sequence->sequenceNodes.empty() || spellId != sequence->lastCastSpellId) return;

  if (sequence->nowStep >= Count(sequence->sequenceNodes)) sequence->nowStep = 0;
  sequence->nextCastSpellId = sequence->sequenceNodes[sequence->nowStep].spellId;
  SetNowStageSpellCd(hero);
}

bool CheckCanChangeState(BattleHero& hero, int32_t& newStage) {
  newStage = 0;
  if (!hero.spellCastSequence) return false;

  // The first rule that holds wins, so the order in the config row is the priority.
  for (const ChangeStageNode& rule : hero.spellCastSequence->changeStagesNodes) {
    if (!Holds(hero, rule)) continue;
    newStage = rule.tagetStage;
    return true;
  }
  return false;
}

void OnStageChange(BattleHero& hero, int32_t newStage, int32_t& recursionLayer) {
  const auto sequence = hero.spellCastSequence;
  if (!sequence) return;

  do {
    if (++recursionLayer >= kRecursionLimit) {
      BattleLogExtension::Error(hero.Battle, "SpellCastSequenceSvc.OnStageChange hero {0} {1} recursionLayer {2}",
                                hero.objId, hero.DescId, recursionLayer);
      return;
    }
    BATTLE_TRACE(hero.Battle, "SpellCastSequenceSvc.OnStageChange hero {0}-{1} stageChange {2} {3}", hero.objId,
                 hero.DescId, sequence->nowStage, newStage);
    sequence->nowStage = newStage;
    InitStageInfo(hero);
  } while (CheckCanChangeState(hero, newStage));
}

void OnHeroDie(BattleObj& battle, BattleHero& hero) {
  for (const auto survivor : BattleHeroSvc::GetAliveFriendNoSelf(battle, hero)) {
    if (!survivor->spellCastSequence) continue;
    for (ChangeStageNode& rule : survivor->spellCastSequence->changeStagesNodes) {
      // The mark lives in the loaded rule, so loading a stage again forgets it.
      if (rule.changeCondition == ChangeStageConditon::PointFriendDead && rule.contidionParam == hero.DescId) {
        rule.haveCondition = true;
      }
    }
  }
}

}  // namespace Brask::SpellCastSequenceSvc
