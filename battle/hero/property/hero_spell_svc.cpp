/*
 * Collects the spells a hero brings into battle, with their levels. GetHeroAllSpell starts from
 * the common spell and passes one SpellDraft, or just its level map, through artifact, suits,
 * weapon, talents, commander, treasures and the learned progression. Additions and raises change
 * the level map at once, while replacements and most deletions are merely noted in the draft under
 * the original spell id. SpellDraft::Resolve applies those notes at the end, so it has to run
 * after the last source.
 */
#include "battle/hero/property/hero_spell_svc.h"

#include <algorithm>

#include "battle/hero/property/entity_item_operate.h"
#include "battle/hero/property/part/commander_part.h"
#include "battle/hero/property/part/star_talent_part.h"
#include "battle/hero/property/progression_rows.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/side_progression.h"
#include "config/equip/artifact_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/equip/treasure_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "core/log/trace_log.h"

namespace Brask {
namespace {

using HeroSpellSvc::SpellLevelMapAddSpell;
using ProgressionRows::EffectKind;
using IdMap = std::map<int32_t, int32_t>;

int32_t ValueOr(const IdMap& map, int32_t key, int32_t fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

// False when the spell is not there.
bool RaiseLevel(SpellLevelMap& levels, int32_t spellId, int32_t amount) {
  // The lookup uses find and not indexing, so raising a spell that the hero lacks does not create
  // it.
  const auto spell = levels.find(spellId);
  if (spell != levels.end()) spell->second += amount;
  return spell != levels.end();
}

// Artifact and weapon both read this kind of row. A level of 0 or less means that the row grants
// no active skill.
void AddActiveSkill(SpellLevelMap& levels, const ArtifactPropDesc& row) {
  if (row.activeSkillLevel > 0) SpellLevelMapAddSpell(levels, row.activeSkill, row.activeSkillLevel);
}

void AddArtifactSpell(SpellLevelMap& levels, const BattleArtifact& artifact) {
  if (artifact.ArtifactDescId <= 0) return;
  const auto row = ArtifactPropDescMgr::Instance().GetConfig(artifact.ArtifactDescId, artifact.ArtifactLevel);
  if (row) AddActiveSkill(levels, *row);
}

// A suit id of 0 is an empty entry. An ordinary suit gives way to the black suit of the same id
// just where its row has blacksuitSpellReplace 1: with id 7 in both lists, that setting leaves the
// black suit's spells alone, and any other value gives both sets.
void AddAllSuitSpells(SpellLevelMap& levels, const DBHero& hero) {
  auto& suits = EquipSuitDescMgr::Instance();
  for (const int32_t id : hero.EquipmentBlackSuit) {
    if (id == 0) continue;
    if (const auto suit = suits.GetConfig(id)) {
      HeroSpellSvc::AddSuitSpells(levels, suit->blacksuitSpellId);
    } else {
      TraceLog::Error("herospellsvc.GetHeroAllSpell not find black suitId {0} ", id);
    }
  }
  for (const int32_t id : hero.EquipmentSuit) {
    if (id == 0) continue;
    const auto suit = suits.GetConfig(id);
    if (!suit) {
      TraceLog::Error("herospellsvc.GetHeroAllSpell not find suitId {0} ", id);
    } else if (suit->blacksuitSpellReplace != 1 || !Contains(hero.EquipmentBlackSuit, id)) {
      HeroSpellSvc::AddSuitSpells(levels, suit->suitSpellId);
    }
  }
}

// The rewards work in list order on the level map itself. Remove erases the spell at once, so a
// later source can give it again, unlike an entry in `deleteSpells`. Raise does not touch
// `addedLevels`, so these levels are lost if the spell is finally replaced through
// `finaReplaceMap`.
void ApplyTalentRewards(SpellLevelMap& levels, const HeroTalentStepsProp& step) {
  for (const auto& [type, spellId, value] : step.chooseTalentReward) {
    if (spellId == 0) continue;
    switch (ProgressionRows::TalentReward{type}) {
      case ProgressionRows::TalentReward::Give: SpellLevelMapAddSpell(levels, spellId, value); break;
      case ProgressionRows::TalentReward::Raise: RaiseLevel(levels, spellId, value); break;
      case ProgressionRows::TalentReward::Remove: levels.erase(spellId); break;
      default: break;
    }
  }
}

// Walks the rows and not the steps, whose number comes from the record and may be anything.
void AddTalentStepSpells(SpellLevelMap& levels, int32_t talentCode, int32_t steps) {
  auto& table = HeroTalentStepsPropMgr::Instance();
  const auto& rows = table.ItemTable();
  const int32_t first = HeroPropSteps::GetKey(talentCode, 0);
  // Both ends are included: a first key of 500 and 3 steps take the keys 500 to 503, and 0 steps
  // still take the first row. A negative number takes none. The sum is 64 bits wide, so a huge
  // step count cannot wrap.
  for (auto row = rows.lower_bound(first); row != rows.end() && row->first <= int64_t{first} + steps; ++row) {
    ApplyTalentRewards(levels, table.Require(row->first));
  }
}

template <class Effect>
void SetFinalSpell(SpellDraft& draft, IdMap& finals, const Effect& effect) {
  // The effect counts only for a spell the hero has, and its target depends on any replacement
  // noted so far. With parameters 10, 11, 20, 21 an unreplaced spell 10 ends as 11. If 10 has been
  // replaced by 20, then 20 ends as 21; if it has been replaced by anything else, nothing happens.
  if (!draft.levels.contains(effect.param1)) return;
  const auto replacement = draft.replaceMap.find(effect.param1);
  if (replacement == draft.replaceMap.end()) {
    finals[effect.param1] = effect.param2;
  } else if (replacement->second == effect.param3) {
    finals[effect.param3] = effect.param4;
  }
}

// Of a potential or a rank skill. Each list of effects honours only one of the two kinds of final replacement.
template <class Effect>
void ApplyEffect(SpellDraft& draft, const Effect& effect, EffectKind finalKind) {
  const EffectKind kind{effect.type};
  if (kind == finalKind) {
    SetFinalSpell(draft, kind == EffectKind::FinalReplace ? draft.finaReplaceMap : draft.finalCommReplaceMap, effect);
  } else if (kind == EffectKind::RaiseSpell) {
    // The raise is noted a second time only if it took hold, because Resolve rebuilds the level of
    // a finally replaced spell from `addedLevels`.
    if (RaiseLevel(draft.levels, effect.param1, effect.param2)) draft.addedLevels[effect.param1] += effect.param2;
  } else if (kind == EffectKind::DeleteSpell) {
    draft.deleteSpells.push_back(effect.param1);
  } else {
    // The final kind that this list does not honour also lands here and is ignored, since
    // ApplyTalentEffect acts on adding and replacing alone.
    HeroSpellSvc::ApplyTalentEffect(draft, effect.type, effect.param1, effect.param2);
  }
}

// `effects` selects which list of the row is used, so the shown and the other rank effects share
// one walk over the learned levels.
template <class Effects>
void ApplyRankSkills(const DBHero& hero, SpellDraft& draft, Effects HeroMilitarySysContinueDesc::*effects) {
  const auto levels = EntityItemOperate::GetAllMilitaryContinueLevel(hero);
  for (const auto row : ProgressionRows::Learned<HeroMilitarySysContinueDescMgr>(hero.DescId, levels)) {
    for (const auto& effect : (*row).*effects) {
      // This kind is handled here because neither ApplyEffect nor ApplyTalentEffect knows it.
      if (EffectKind{effect.type} == EffectKind::AddRankSpell) {
        SpellLevelMapAddSpell(draft.levels, effect.param1, effect.param2);
      } else {
        ApplyEffect(draft, effect, EffectKind::FinalCommonReplace);
      }
    }
  }
}

}  // namespace

// Deletion goes by the original id, before any replacement. Then one ordinary replacement is
// applied and after it at most one final one, with `finaReplaceMap` taking precedence; chains are
// not followed further.
std::vector<IDValue32> SpellDraft::Resolve() const {
  std::vector<IDValue32> spells;
  for (const auto& [id, level] : levels) {
    if (Contains(deleteSpells, id)) continue;
    const int32_t replaced = ValueOr(replaceMap, id, id);
    if (const auto last = finaReplaceMap.find(replaced); last != finaReplaceMap.end()) {
      // The new spell starts again at level 1 and keeps just the noted raises. Spell 10 at level 5
      // with 2 noted raises, replaced by 20 and finally by 21, comes out as 21 at level 3; through
      // `finalCommReplaceMap` it would keep level 5.
      spells.push_back({last->second, 1 + ValueOr(addedLevels, id, 0)});
    } else {
      spells.push_back({ValueOr(finalCommReplaceMap, replaced, replaced), level});
    }
  }
  return spells;
}

namespace HeroSpellSvc {

std::vector<IDValue32> GetHeroAllSpell(const HeroInfo& heroInfo, Ptr<const TreasureInfo> treasureInfo,
                                       Ptr<const DBCommander> commander) {
  const DBHero& hero = heroInfo.Dbhero;
  const auto desc = HeroDescMgr::Instance().GetConfig(hero.DescId);
  // A hero without a row gets an empty list, whereas a missing common spell is logged and the
  // other sources still count.
  if (!desc) {
    TraceLog::Error("HeroSpellSvc.GetHeroAllSpell {0} no HeroDesc", hero.DescId);
    return {};
  }

  SpellDraft draft;
  if (desc->commSpellID >= 1) {
    SpellLevelMapAddSpell(draft.levels, desc->commSpellID, 1);
  } else {
    TraceLog::Error("HeroSpellSvc.GetHeroAllSpellTest hero desc {0} no normal spell", hero.DescId);
  }

  // A source raises, removes or finally replaces only what the earlier ones have given.
  AddArtifactSpell(draft.levels, heroInfo.Artifact);
  AddAllSuitSpells(draft.levels, hero);
  AddWeaponSpell(draft, hero.WeaponId, hero.WeaponLevel);
  AddTalentStepSpells(draft.levels, desc->talentCode, hero.TalentSteps);
  if (commander) AddCommanderSpell(draft, hero.DescId, *commander);
  if (treasureInfo) {
    AddTreasureSpell(draft.levels, treasureInfo->LineupTreasure, desc->profType);
    AddTreasureBuffSpell(draft.levels, treasureInfo->GemPropAtEnd.BuffIds);
  }
  // These three come last because their effects refer to spells and replacements that the sources
  // above have put into the draft.
  DoHeroStarTalentSpell(hero, draft);
  DoHeroWakePotentialSpell(hero, draft);
  DoHeroMilitaryContinueShowSpell(hero, draft);
  return draft.Resolve();
}

// The higher level wins and levels are not summed: a spell held at 3 stays at 3 when it is added
// at 2, and goes to 5 when it is added at 5.
void SpellLevelMapAddSpell(SpellLevelMap& spellLevelMap, int32_t spellId, int32_t spellLevel) {
  int32_t& level = spellLevelMap.try_emplace(spellId, spellLevel).first->second;
  level = std::max(level, spellLevel);
}

void DoHeroStarTalentSpell(const DBHero& hero, SpellDraft& draft) {
  for (const auto& [type, param1, param2] : HeroStarTenlentPart::GetActiveEffects(hero)) {
    ApplyTalentEffect(draft, type, param1, param2);
  }
}

void DoHeroWakePotentialSpell(const DBHero& hero, SpellDraft& draft) {
  const auto levels = EntityItemOperate::GetAllPotentialLevel(hero);
  for (const auto row : ProgressionRows::Learned<HeroAwakenSysPotentialDescMgr>(hero.DescId, levels)) {
    // The alternative effects need both the hero's switch and the row's consent. The choice also
    // decides which final replacement is honoured, and so whether the spell's level restarts or is
    // kept.
    const bool replaced = hero.SwithAwakeSpell > 0 && row->replaceEx == 1;
    for (const auto& effect : replaced ? row->potentialEffectEx : row->potentialEffect) {
      ApplyEffect(draft, effect, replaced ? EffectKind::FinalReplace : EffectKind::FinalCommonReplace);
    }
  }
}

void DoHeroMilitaryContinueShowSpell(const DBHero& hero, SpellDraft& draft) {
  ApplyRankSkills(hero, draft, &HeroMilitarySysContinueDesc::continueEffectShow);
}

// GetHeroAllSpell does not call this one; it takes the `continueEffectShow` list, so a change to
// one list does not reach the other.
void DoHeroMilitaryContinueSpell(const DBHero& hero, SpellDraft& draft) {
  ApplyRankSkills(hero, draft, &HeroMilitarySysContinueDesc::continueEffect);
}

void AddTreasureSpell(SpellLevelMap& spellLevelMap, const TreasureLineUpData& lineupTreasure, int32_t profType) {
  for (const DBTreasureSlot& slot : lineupTreasure.TreasureList) {
    AddOneTreasureSpell(spellLevelMap, slot.Id, slot.SkillLevel, profType);
  }
}

void AddOneTreasureSpell(SpellLevelMap& spellLevelMap, int32_t treasureId, int32_t treasureSkillLevel,
                         int32_t profType) {
  if (treasureId < 1 || treasureSkillLevel < 1) return;
  const auto treasure = TreasureDescMgr::Instance().GetConfig(treasureId);
  if (!treasure || treasure->skillId < 1) return;

  // A 0 ends the list of professions: with 2, 3, 0, 4 a hero of profession 4 gets no skill. The
  // first match is enough.
  for (const int32_t fit : treasure->skillFitProf) {
    if (fit == 0) return;
    if (fit == profType) return SpellLevelMapAddSpell(spellLevelMap, treasure->skillId, treasureSkillLevel);
  }
}

void AddTreasureBuffSpell(SpellLevelMap& spellLevelMap, const std::vector<int32_t>& spellIds) {
  for (const int32_t id : spellIds) {
    if (id > 0) SpellLevelMapAddSpell(spellLevelMap, id, 1);
  }
}

void AddCommanderSpell(SpellDraft& draft, int32_t heroDescId, const DBCommander& commander) {
  if (commander.DescId < 1) return;

  for (const int32_t cardId : commander.Slots) {
    // An empty slot ends the whole walk, so cards have to fill the slots from the front. A card
    // without a row is logged and passed over instead.
    if (cardId < 1) return;
    const auto card = CommanderHeroCardDescMgr::Instance().GetConfig(cardId);
    if (!card) {
      TraceLog::Error("HeroSpellSvc.GetCommanderAddLvSpell no carddesc {0}", cardId);
      continue;
    }
    if (card->heroId != heroDescId || HeroCardType{card->type} != HeroCardType::SpellLevels) continue;

    for (const auto& [type, spellId, levels] : card->effect) {
      if (type < 1) break;
      // Indexing starts an absent spell at 0, so unlike RaiseLevel a card can bring in a spell at
      // its own levels. A spell at level 1 with a card of 2 goes to 3, and the 2 is noted for a
      // final replacement.
      draft.levels[spellId] += levels;
      draft.addedLevels[spellId] += levels;
    }
  }
}

void AddSuitSpells(SpellLevelMap& spellLevelMap, std::span<const int32_t> spellIds) {
  for (const int32_t id : spellIds) {
    if (id != 0) SpellLevelMapAddSpell(spellLevelMap, id, 1);
  }
}

void AddWeaponSpell(SpellDraft& draft, int32_t weaponId, int32_t level) {
  const auto row = weaponId > 0 ? ArtifactPropDescMgr::Instance().GetConfig(weaponId, level) : nullptr;
  if (!row) return;
  AddActiveSkill(draft.levels, *row);
  // The replacement is noted and not carried out, so the level map keeps the old id and later
  // sources must go on naming that one.
  if (row->beReplace > 0) draft.replaceMap[row->beReplace] = row->replaceSkill;
}

// Types other than these two have no effect. A later replacement of the same spell overwrites the
// earlier one, so a star talent overrides the weapon.
void ApplyTalentEffect(SpellDraft& draft, int32_t type, int32_t param1, int32_t param2) {
  if (EffectKind{type} == EffectKind::AddSpell) SpellLevelMapAddSpell(draft.levels, param1, param2);
  if (EffectKind{type} == EffectKind::ReplaceSpell) draft.replaceMap[param1] = param2;
}

}  // namespace HeroSpellSvc
}  // namespace Brask
