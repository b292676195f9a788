// The spells that a hero has earned. Lists of spells hold ids and levels.
#pragma once

#include <map>
#include <span>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct DBCommander;
struct DBHero;
struct TreasureInfo;
struct TreasureLineUpData;

using SpellLevelMap = std::map<int32_t, int32_t>;

// A creature's spells while they are gathered. All of it is keyed by the ids that the spells were given under, except
// that the final maps are asked for a spell's replacement where it has one.
struct SpellDraft {
  SpellLevelMap levels;
  std::map<int32_t, int32_t> replaceMap;
  std::map<int32_t, int32_t> finaReplaceMap;       // The final spell starts again at level 1, plus `addedLevels`.
  std::map<int32_t, int32_t> finalCommReplaceMap;  // The final spell keeps the level.
  std::map<int32_t, int32_t> addedLevels;          // By potentials, rank skills and commander cards.
  std::vector<int32_t> deleteSpells;

  // After deletions and replacements, by ascending original id. Two spells may end up as the same one.
  std::vector<IDValue32> Resolve() const;
};

namespace HeroSpellSvc {

std::vector<IDValue32> GetHeroAllSpell(const HeroInfo& heroInfo, Ptr<const TreasureInfo> treasureInfo,
                                       Ptr<const DBCommander> commander);

// A spell that is there already keeps the higher level.
void SpellLevelMapAddSpell(SpellLevelMap& spellLevelMap, int32_t spellId, int32_t spellLevel);

void DoHeroStarTalentSpell(const DBHero& hero, SpellDraft& draft);
void DoHeroWakePotentialSpell(const DBHero& hero, SpellDraft& draft);

// What rank skills give the hero in the line-up, and what they give it as an aid.
void DoHeroMilitaryContinueShowSpell(const DBHero& hero, SpellDraft& draft);
void DoHeroMilitaryContinueSpell(const DBHero& hero, SpellDraft& draft);

void AddTreasureSpell(SpellLevelMap& spellLevelMap, const TreasureLineUpData& lineupTreasure, int32_t profType);
void AddOneTreasureSpell(SpellLevelMap& spellLevelMap, int32_t treasureId, int32_t treasureSkillLevel,
                         int32_t profType);
void AddTreasureBuffSpell(SpellLevelMap& spellLevelMap, const std::vector<int32_t>& spellIds);
void AddCommanderSpell(SpellDraft& draft, int32_t heroDescId, const DBCommander& commander);

// The steps that monsters share.
void AddSuitSpells(SpellLevelMap& spellLevelMap, std::span<const int32_t> spellIds);
void AddWeaponSpell(SpellDraft& draft, int32_t weaponId, int32_t level);
void ApplyTalentEffect(SpellDraft& draft, int32_t type, int32_t param1, int32_t param2);

}  // namespace HeroSpellSvc
}  // namespace Brask
