/*
 * Turns a hero's researched institute skills into spells and properties. ResearchedSkills does the
 * common work: it keeps the skills that belong to the hero's race and fetches the row for each
 * one's level. Spells are read straight from those rows, while the property path also sums their
 * experience, which ReachedLevel converts into the row of an institute level with properties of
 * its own.
 */
#include "battle/hero/property/part/institute_part.h"

#include "config/hero/hero_desc.h"
#include "config/world/main_city_desc.h"
#include "core/containers/list.h"
#include "core/log/trace_log.h"

namespace Brask::HeroAtlasPart {
namespace {

// A skill without a row is logged by `missingText`, with its id and level.
std::vector<Ptr<const MainCityInstituteSkillDesc>> ResearchedSkills(const HeroDesc& desc,
                                                                    const std::vector<IDValue32>& institute,
                                                                    std::string_view missingText) {
  const auto ownSkills = GetHeroInstituteSkillIds(desc);
  std::vector<Ptr<const MainCityInstituteSkillDesc>> rows;
  for (const auto& [id, level] : institute) {
    if (!Contains(ownSkills, id)) continue;
    if (const auto row = MainCityInstituteSkillDescMgr::Instance().GetConfig(id, level)) {
      rows.push_back(row);
    } else {
      TraceLog::Error(missingText, id, level);
    }
  }
  return rows;
}

Ptr<const MainCityInstituteLevelDesc> ReachedLevel(int32_t race, int32_t exp) {
  auto& table = MainCityInstituteLevelDescMgr::Instance();
  const auto rows = table.GetGroup(race);
  if (!rows) return nullptr;
  // Returns the first level whose successor is missing or still out of reach, so it relies on the
  // group running by ascending level. If levels 1 to 3 need 0, 100 and 300, then 150 stops at
  // level 2 and 300 at level 3. A gap in the numbering ends the climb just as the top level does.
  for (const auto& [level, row] : *rows) {
    const auto next = table.GetConfig(race, level + 1);
    if (!next || exp < next->exp) return row;
  }
  return nullptr;
}

void AppendIfSet(PropList& props, int32_t id, int32_t value) {
  if (id != 0 && value != 0) props.push_back({id, value});
}

}  // namespace

std::vector<int32_t> GetHeroInstituteSkillIds(const HeroDesc& desc) {
  std::vector<int32_t> ids;
  if (const auto rows = MainCityInstituteDescMgr::Instance().GetGroup(desc.race)) {
    // The keys of the race's group are the skill ids. A race without a group yields an empty list,
    // so ResearchedSkills then finds nothing.
    for (const auto& [skillId, row] : *rows) ids.push_back(skillId);
  } else {
    TraceLog::Error("GetHeroInstituteSkillIds error,no MainCityInstituteDesc heroId {0} Race {1}", desc.id, desc.race);
  }
  return ids;
}

std::vector<IDValue32IL> GetHeroInstituteAddSpell(const HeroDesc& desc, const std::vector<IDValue32>& institute) {
  std::vector<IDValue32IL> spells;
  for (const auto skill :
       ResearchedSkills(desc, institute, "GetHeroInstituteAddSpell error,institute[i].Id{0},institute[i].val {1}")) {
    if (skill->addSpellId != 0) spells.push_back({skill->addSpellId, skill->addSpellVal});
  }
  return spells;
}

PropList GetHeroInstituteAddProp(const HeroDesc& desc, const std::vector<IDValue32>& institute) {
  PropList props;
  // An empty list gives no level bonus either. A list that holds only skills of other races does
  // go on, and looks up the level with 0 experience.
  if (institute.empty()) return props;

  int32_t exp = 0;
  for (const auto skill :
       ResearchedSkills(desc, institute, "GetHeroInstituteAddProp error,institute[i].Id, institute[i].Value,{0},{1}")) {
    // One row counts per entry, that of the skill's present level; the rows of lower levels are
    // not summed.
    exp += skill->addExp;
    AppendIfSet(props, skill->addPropId, skill->addPropVal);
  }

  if (const auto level = ReachedLevel(desc.race, exp)) {
    for (const auto& [id, value] : level->addInstituteProp) AppendIfSet(props, id, value);
  } else {
    TraceLog::Error("GetHeroInstituteAddProp error,no MainCityInstituteLevelDesc {0} hero descId", desc.race, desc.id);
  }
  return props;
}

void AddHeroInstituteProp(const HeroDesc& desc, HeroProp& heroProp, const std::vector<IDValue32>& institute) {
  AddPropList(heroProp, GetHeroInstituteAddProp(desc, institute));
}

}  // namespace Brask::HeroAtlasPart
