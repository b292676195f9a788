/*
 * Works out the properties that creatures bring into battle and the tower buffs that a line-up
 * earns. InitHeroProp builds one hero's properties from its own record and the progress of its
 * side. HerosProfAddprop then finishes a whole list, and has to come after that calculation
 * because it copies the maximum hit points and rates the power from the result.
 * GetHundredTowerBuffsByHeros stands apart: it needs no battle, only hero ids and the
 * configuration tables.
 */
#include "battle/hero/rules/team_props.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/hero_prop_calc.h"
#include "battle/hero/property/hero_spell_svc.h"
#include "battle/hero/property/part/honor_wall_part.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "config/hero/hero_desc.h"
#include "config/world/hundred_tower_event_desc.h"
#include "config/world/mainland_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroSvc {
namespace {

// The kinds of battle that honours tell apart.
constexpr int32_t kAgainstMonsters = 1;
constexpr int32_t kAgainstPlayers = 2;

// What one side has earned outside the battle.
struct SideProgress {
  // These are references into the battle's record, not copies, so they must not outlive it.
  const TreasureInfo& treasure;
  const CommanderTree& commanderTree;
  const DBCommander& commander;
  const BattleHonorInfo& honor;
  const ProfessionTreeInfo& professionTree;
  const DBWakeUpForAllInfo& wakeUp;
  const DBMilitaryUpForAllInfo& military;
};

// The values are matched to the members by position, so both lists must follow the order of the
// struct. Any side other than SideB gets the data of side A, which is why InitHeroProp checks the
// side first.
SideProgress ProgressOf(const BattleInfoAll& record, int32_t side) {
  if (side == BattleSide::SideB) {
    return {record.TreasureInfoB, record.CommanderTreeInfoB,  record.CommanderInfoB.Commander,
            record.HonorInfoB,    record.ProfessionTreeInfoB, record.WakeupAllB,
            record.MilitaryAllB};
  }
  return {record.TreasureInfoA, record.CommanderTreeInfoA,  record.CommanderInfoA.Commander,
          record.HonorInfoA,    record.ProfessionTreeInfoA, record.WakeupAllA,
          record.MilitaryAllA};
}

// The heroes of a line-up, counted by race and by profession.
struct LineUpMix {
  std::map<int32_t, int32_t> races;
  std::map<int32_t, int32_t> profs;
};

// Max itself is counted here, while IsVaildProfType stops just below it.
bool IsCountedProf(int32_t prof) { return prof >= ToInt(ProfType::Guard) && prof <= ToInt(ProfType::Max); }

// A step can ask only for the first three races.
bool IsCountedRace(int32_t race) { return race >= ToInt(RaceType::Ren) && race <= ToInt(RaceType::Yao); }

// Looks up without inserting, because an added zero entry would count as one more profession in
// Meets.
int32_t CountOf(const std::map<int32_t, int32_t>& counts, int32_t key) {
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

// An unknown id is logged and skipped, and the others still count. An id listed twice counts
// twice, and a hero whose race is not counted can still add to its profession.
LineUpMix MixOf(const std::vector<int32_t>& descIds) {
  LineUpMix mix;
  for (const int32_t descId : descIds) {
    const auto row = HeroDescMgr::Instance().GetConfig(descId);
    if (!row) {
      BattleLogExtension::Error(nullptr, "GetHundredTowerBuffsByHeros error,no hero {0}", descId);
      continue;
    }
    if (IsCountedRace(row->race)) ++mix.races[row->race];
    if (IsCountedProf(row->profType)) ++mix.profs[row->profType];
  }
  return mix;
}

// A race or profession outside the counted range asks for nothing. The last test is on different
// professions: two of one kind and one of another make 2, so a step that asks for 3 fails.
bool Meets(const LineUpMix& mix, const HundredTowerBuffLibDesc& step) {
  if (IsCountedRace(step.race) && CountOf(mix.races, step.race) < step.raceCount) return false;
  if (IsCountedProf(step.prof) && CountOf(mix.profs, step.prof) < step.profCount) return false;
  return Count(mix.profs) >= step.profs;
}

}  // namespace

bool InitHeroProp(BattleObj& battle, BattleHero& hero, Ptr<const std::map<RaceType, int32_t>> raceNumMap,
                  Ptr<const std::vector<IDValue32>> arenaProps) {
  HeroInfo& info = *hero.heroInfo;
  // This check and the next come before any write, so a refusal here leaves the hero's properties
  // as they were.
  if (!HeroDescMgr::Instance().GetConfig(info.Dbhero.DescId)) return false;
  if (hero.initSide != BattleSide::SideA && hero.initSide != BattleSide::SideB) return false;

  const BattleInfoAll& record = *battle.initBattleData;
  const SideProgress side = ProgressOf(record, hero.initSide);
  const auto spells = HeroSpellSvc::GetHeroAllSpell(info, &side.treasure, &side.commander);
  // Spell power and line-up data go into the same property set that CalculateHeroProp works on
  // below, so they have to be added first.
  CalculatePlayerPropUtils::AddSpellPower(hero.prop, spells);
  CalculatePlayerPropUtils::AddLineupPropData(info, hero.prop, &side.treasure.LineupTreasure, &side.commander,
                                              &side.commanderTree, raceNumMap, arenaProps);

  const int32_t kind = battle.isPVP() ? kAgainstPlayers : kAgainstMonsters;
  const MainlandDesc& stage = *battle.mainlandDesc;
  const auto honors = HonorWallPart::GetHonorWallIds(side.honor.HonorWallIds, kind, stage.mainlandType, stage.subtype);
  // Builds on the honours already chosen for this kind of battle and stage, so it must follow that
  // choice.
  const auto extraHonors = HonorWallPart::GetHonorWallEXIdsInBattle(honors, stage.mainlandType, stage.subtype);
  // The bless level comes from the battle's record, not from the side, so both sides get the same
  // one.
  return CalculatePlayerPropUtils::CalculateHeroProp(info, hero.prop, &side.treasure.PropData, &side.professionTree,
                                                     &side.wakeUp, &side.military, record.ProvingGroundBlessLevel,
                                                     honors, side.honor.HonorWallLevel, extraHonors);
}

std::vector<IDValue32IL> TeamAddprop(const std::vector<int32_t>&, int32_t& maxid) {
  // Gives the caller a defined number even though the list is empty.
  maxid = 0;
  return {};
}

void HerosProfAddprop(const HeroList& heros) {
  std::vector<int32_t> descIds;
  for (const auto hero : heros) descIds.push_back(hero->DescId);
  int32_t maxid = 0;
  for (const IDValue32IL& bonus : TeamAddprop(descIds, maxid)) {
    for (const auto hero : heros) hero->prop.AddValue(CSPropIDType{bonus.id}, bonus.value, true);
  }

  for (const auto hero : heros) {
    HeroProp& prop = hero->prop;
    // Follows the bonuses above, so that a raised maximum is filled too. The power is rated after
    // this and then kept in three places: the field, the property and, where there is one, the
    // fight record.
    prop.SetValueNoCheck(CSPropIDType::Hp, BattleHeroExt::GetHpMax(*hero), false);
    prop.power = CalculatePlayerPropUtils::CalculateHeroPower(prop);
    prop.SetValueNoCheck(CSPropIDType::Power, prop.power, false);
    if (hero->fightInfo) hero->fightInfo->Power = prop.power;
  }
}

bool IsVaildProfType(int32_t profType) { return profType >= 0 && profType < ToInt(ProfType::Max); }

std::vector<IDValue32> GetHundredTowerBuffsByHeros(const std::vector<int32_t>& descids) {
  const LineUpMix mix = MixOf(descids);
  auto& library = HundredTowerBuffLibDescMgr::Instance();

  std::vector<IDValue32> buffs;
  for (const auto& [groupId, steps] : library.ItemTable()) {
    int32_t reached = 0;
    for (const auto& [index, step] : steps) {
      // Stops at the first step that is not met, so a later one cannot count by itself: if steps 1
      // and 3 hold but 2 does not, the group reaches 1.
      if (!Meets(mix, *step)) break;
      reached = index;
    }
    // A group whose first step already fails adds no entry.
    if (reached <= 0) continue;

    if (const auto row = library.GetConfig(groupId, reached)) {
      buffs.push_back({row->groupId, row->index});
    } else {
      BattleLogExtension::Error(nullptr, "GetHundredTowerBuffsByHeros error, no buff lib {0} {1}", groupId, reached);
    }
  }
  return buffs;
}

}  // namespace Brask::BattleHeroSvc
