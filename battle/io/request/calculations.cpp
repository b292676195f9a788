/*
 * Answers property and power requests from the hero and team screens. Each calculation reads the
 * request, collects spells and line-up bonuses into a HeroProp, lets Progression add what the
 * player's records give, and serialises the result. Team holds what depends on the whole line-up
 * and must therefore be built before the loop over its heroes. The overloads that take a runner
 * wrap the same calculations and queue the answer under the code the view waits for.
 */
#include "battle/io/request/calculations.h"

#include <map>
#include <optional>

#include "battle/hero/property/hero_prop_calc.h"
#include "battle/hero/property/hero_spell_svc.h"
#include "battle/hero/property/part/arena_part.h"
#include "battle/hero/property/part/honor_wall_part.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "battle/hero/property/race_counts.h"
#include "battle/hero/property/spell_sets.h"
#include "battle/hero/rules/team_props.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/calc_records.h"
#include "battle/host/record/io_type.h"
#include "battle/host/runner/script_battle.h"
#include "config/battle/spell_desc.h"
#include "config/equip/honor_wall_desc.h"
#include "config/hero/hero_desc.h"
#include "core/base/arith.h"
#include "core/base/base64.h"
#include "core/record/serialize.h"

namespace Brask::BattleIOSvc {
namespace {

namespace Props = CalculatePlayerPropUtils;

// CalcHeroProp leaves these systems out of its base values.
constexpr int32_t kEquipmentAndTreasures = 1 | 8;  // System bits.
// The two types by which Progression filters the honor ids. GetHonorWallShowPower does not filter.
constexpr int32_t kHonorsOfEveryBattle = 0;
constexpr int32_t kShownHonors = 1;

// Makes a payload fit for a log line: binary as Base64, text unchanged, and an empty string for a
// payload that holds neither.
std::string Printable(const Payload& payload) {
  if (const auto* bytes = std::get_if<Bytes>(&payload)) return ToBase64(*bytes);
  const auto* text = std::get_if<std::string>(&payload);
  return text ? *text : std::string();
}

// The trace line's placeholder is the request as it came.
template <class Input>
Input ReadRequest(std::string_view requestLine, const Payload& request) {
  // Traced before parsing, so that with tracing on a request that fails to parse has already been
  // written to the log.
  BATTLE_TRACE(nullptr, requestLine, Printable(request));
  return SerializeObj::DeSerialize<Input>(request);
}

// The trace line's placeholder is the answer as it goes out.
template <class Output>
Payload WriteAnswer(std::string_view answerLine, const Output& output) {
  Payload answer = SerializeObj::Serialize(output);
  BATTLE_TRACE(nullptr, answerLine, Printable(answer));
  return answer;
}

void Queue(BattleRunnerState& runner, BattleIOType code, Payload answer) {
  // The answer is moved into the event, which owns it from then on.
  AIViewEventSvc::NotifyAIViewEvent(runner, {.IOType = ToInt(code), .DataJson = std::move(answer)});
}

// What a request says of the player, which holds for each of its heroes.
class Progression {
 public:
  // A template because the request records share these field names without a common base.
  // Treasures are passed separately since their place differs: `treasurePropData` in the hero
  // requests, `treasureInfo.PropData` in the team ones. The honor ids are filtered once here and
  // not again for each hero.
  template <class Input>
  Progression(const Input& input, const TreasurePropData& treasures, const DBMilitaryUpForAllInfo& military)
      : treasures_(treasures),
        tree_(input.professionTreeInfo),
        wakeUp_(input.wakeupAllInfo),
        military_(military),
        blessLevel_(input.blessLevel),
        honorIds_(HonorWallPart::GetHonorWallIdByTypes(input.honorIds, kHonorsOfEveryBattle, kShownHonors)),
        honorLevel_(input.honorLevel) {}

  // Both are false when the hero has no row.
  bool Calculate(const HeroInfo& hero, HeroProp& prop) const {
    return Props::CalculateHeroProp(hero, prop, &treasures_, &tree_, &wakeUp_, &military_, blessLevel_, honorIds_,
                                    honorLevel_, {});
  }
  // `systems` is a bit mask of what to leave out.
  bool CalculateWithout(int32_t systems, const HeroInfo& hero, HeroProp& prop) const {
    return Props::CalculateHeroPropNoSys(hero, prop, &treasures_, &tree_, wakeUp_, military_, blessLevel_, systems,
                                         honorIds_, honorLevel_, {});
  }

 private:
  // References into the request record, which must outlive this object. Only the honor ids are a
  // list of its own.
  const TreasurePropData& treasures_;
  const ProfessionTreeInfo& tree_;
  const DBWakeUpForAllInfo& wakeUp_;
  const DBMilitaryUpForAllInfo& military_;
  int32_t blessLevel_;
  std::vector<int32_t> honorIds_;
  int32_t honorLevel_;
};

// What follows from who stands in the line-up.
struct Team {
  // The loop has to finish before the arena lookup, which takes the ids of the full line-up.
  // Outside Exploration `arenaProps` stays empty.
  Team(const std::vector<HeroInfo>& heroes, const BattleInfoArena& arena) {
    for (const HeroInfo& hero : heroes) {
      descIds.push_back(hero.Dbhero.DescId);
      CountRaces(hero.Dbhero);
    }
    if (arena.Type == ArenaType::Exploration) arenaProps = ArenaPart::GetAddProps(arena.SeasonNum, arena.Day, descIds);
  }

  // A hero counts for its main race and for each of its subraces, so the counts can add up to more
  // than the number of heroes. One without a table row counts for no race, though its id stays in
  // `descIds`.
  void CountRaces(const DBHero& hero) {
    const auto row = HeroDescMgr::Instance().GetConfig(hero.DescId);
    if (!row) return;
    Props::AddAllRaceNum(races, RaceType{row->race});
    for (const RaceType race : Props::GetSubraceList(hero.DescId, hero.Level, hero.AwakeSubrace)) {
      Props::AddAllRaceNum(races, race);
    }
  }

  // Null means no arena bonus. The pointer leads into this Team and is valid only while it lives.
  Ptr<const std::vector<IDValue32>> ArenaProps() const { return arenaProps ? &*arenaProps : nullptr; }

  std::vector<int32_t> descIds;
  std::map<RaceType, int32_t> races;
  std::optional<std::vector<IDValue32>> arenaProps;
};

// The screens count two positions to a row, the battle three.
void RewriteLineupPos(HeroInfo& hero) { hero.LineupPos = hero.LineupPos / 2 * 3 + hero.LineupPos % 2; }

std::vector<IDValue64IL> ViewProps(const HeroProp& prop) {
  std::vector<IDValue64IL> values;
  for (const CSPropIDType id : HeroProp::GetIDListForView()) values.push_back({ToInt(id), prop.GetValue(id)});
  return values;
}

// Values are narrowed to 32 bits for this record, while ViewProps keeps 64.
CalcTeamPowerHeroOne DescribeTeamHero(const DBHero& hero, const HeroProp& prop) {
  CalcTeamPowerHeroOne one{.serialNum = hero.SerialNum, .descId = hero.DescId};
  for (const CSPropIDType id : HeroProp::GetIDListForView()) {
    one.props.push_back({ToInt(id), static_cast<int32_t>(prop.GetValue(id))});
  }
  return one;
}

// Finds each source's share by calculating the hero again without it and subtracting. If full
// gives 1000, without treasures 900 and without commander 850, the shares are 100 and 150. The
// shares and the base need not add up to the final value, as the arena bonus is in the final value
// but not in the base, and sources may act on one another.
CalPropUpHeroInfo SplitBySource(const HeroInfo& hero, const Brask::CalcTeamUpPropInput& input, const Team& team,
                                const Progression& progression) {
  const auto* treasures = &input.treasureInfo.LineupTreasure;
  const auto* commander = &input.commanderInfo.Commander;
  HeroProp full;
  HeroProp base;
  HeroProp noTreasure;
  HeroProp noCommander;
  Props::AddLineupPropData(hero, full, treasures, commander, &input.commanderTreeInfo, &team.races, team.ArenaProps());
  Props::AddLineupPropData(hero, noTreasure, nullptr, commander, &input.commanderTreeInfo, &team.races,
                           team.ArenaProps());
  // Commander, commander tree and race counts are dropped together, so `commanderUp` covers all
  // three.
  Props::AddLineupPropData(hero, noCommander, treasures, nullptr, nullptr, nullptr, team.ArenaProps());
  // `base` received no line-up data above, so it ends up with the player's progression alone.
  for (HeroProp* prop : {&full, &base, &noTreasure, &noCommander}) progression.Calculate(hero, *prop);

  CalPropUpHeroInfo split{.heroDescId = hero.Dbhero.DescId};
  for (const CSPropIDType id : HeroProp::GetIDListForView()) {
    const int64_t value = full.GetValueNoCheck(id);
    split.upPropInfo.push_back({.propId = ToInt(id),
                                .baseValue = base.GetValueNoCheck(id),
                                .treasureUp = value - noTreasure.GetValueNoCheck(id),
                                .commanderUp = value - noCommander.GetValueNoCheck(id),
                                .finalValue = value});
  }
  return split;
}

}  // namespace

Payload CalcHeroProp(const Payload& request) {
  const auto input = ReadRequest<CalcHeroPropInput>("BattleIOSvc.CalcHeroProp json {0}", request);
  const HeroInfo& hero = input.heroInfo;
  CalcHeroPropOutput output{
      .seq = input.seq, .uid = input.uid, .side = input.side, .opType = input.opType, .param = input.param};

  const auto spells = HeroSpellSvc::GetHeroAllSpell(hero, nullptr, nullptr);
  HeroProp full;
  HeroProp base;
  // Only `full` needs spell power, because the answer takes its power from there and only the view
  // properties from `base`.
  Props::AddSpellPower(full, spells);
  const Progression progression(input, input.treasurePropData, input.militaryAllInfo);
  // If either calculation finds no row, the hero's ids, properties and power keep their defaults.
  // The answer still goes out, with `seq` to match it to its request.
  if (progression.Calculate(hero, full) && progression.CalculateWithout(kEquipmentAndTreasures, hero, base)) {
    output.serialNum = hero.Dbhero.SerialNum;
    output.descId = hero.Dbhero.DescId;
    output.baseHeroProp = ViewProps(base);
    output.heroProp = ViewProps(full);
    output.power = full.power;
  }
  for (const auto& [spellId, level] : spells) {
    // Spells without a table row for this level are left out of the answer but have already gone
    // into the power.
    if (SpellDescMgr::Instance().GetConfig(spellId, level)) output.heroSpell.push_back({spellId, level});
  }
  return WriteAnswer("BattleIOSvc.CalcHeroProp prop {0}", output);
}

Payload CalcHeroSomeSystemProp(const Payload& request) {
  const auto input = ReadRequest<CalcHeroPropSomeSysInput>("BattleIOSvc.CalcHeroSomeSystemProp json {0}", request);
  const HeroInfo& hero = input.heroInfo;
  CalcHeroPropSomeSysOutput output{.seq = input.seq, .system = input.system};

  const auto spells = HeroSpellSvc::GetHeroAllSpell(hero, nullptr, nullptr);
  HeroProp full;
  HeroProp without;
  Props::AddSpellPower(full, spells);
  // Both sides get the same spell power, so that the two calculations differ only in the system
  // left out.
  Props::AddSpellPower(without, spells);
  const Progression progression(input, input.treasurePropData, input.militaryAllInfo);
  if (progression.Calculate(hero, full) && progression.CalculateWithout(input.system, hero, without)) {
    output.serialNum = hero.Dbhero.SerialNum;
    output.descId = hero.Dbhero.DescId;
    for (const CSPropIDType id : HeroProp::GetEquiSysIDListForView()) {
      // What the system contributes: 1200 with it and 1000 without it gives 200.
      output.heroProp.push_back({ToInt(id), full.GetValue(id) - without.GetValue(id)});
    }
  }
  return WriteAnswer("BattleIOSvc.CalcHeroProp prop {0}", output);
}

Payload CalcTeamPower(const Payload& request) {
  auto input = ReadRequest<CalcTeamPowerInput>("BattleIOSvc.CalcTeamPower json {0}", request);
  CalcTeamPowerOutput output{.seq = input.seq, .type = input.type};

  // Has to run before the heroes are calculated, because Progression refers to this record. Assist
  // heroes matter only here; they get no entry and add no power of their own.
  HeroMilitaryContinuePart::UpdateSideMilitaryAllInfo({.List = input.heroInfos, .AssistList = input.astHeroInfos},
                                                      input.militaryAllInfo);
  const Team team(input.heroInfos, input.arenaInfo);
  const auto teamProps = BattleHeroSvc::TeamAddprop(team.descIds, output.addPropId);
  const Progression progression(input, input.treasureInfo.PropData, input.militaryAllInfo);
  const auto* commander = &input.commanderInfo.Commander;

  for (HeroInfo& hero : input.heroInfos) {
    // Comes before the line-up properties are added, which are to see the battle's position. It
    // changes only the parsed copy of the request.
    RewriteLineupPos(hero);
    auto spells = HeroSpellSvc::GetHeroAllSpell(hero, &input.treasureInfo, commander);
    // These spells follow from who stands together, so each hero gets the same ones, and they
    // count in its power.
    for (const auto& spell : BattleSpellInitSvc::GetHeroFetterSpell(team.descIds)) spells.push_back(spell);

    HeroProp prop;
    Props::AddSpellPower(prop, spells);
    Props::AddLineupPropData(hero, prop, &input.treasureInfo.LineupTreasure, commander, &input.commanderTreeInfo,
                             &team.races, team.ArenaProps());
    progression.Calculate(hero, prop);
    // Added after Calculate, so the team bonus is no input to it, but before the power is taken,
    // so it does count there.
    for (const auto& [id, value] : teamProps) prop.AddValue(CSPropIDType{id}, value, true);
    output.power += Props::CalculateHeroPower(prop);
    output.heroprops.push_back(DescribeTeamHero(hero.Dbhero, prop));
  }
  // Added once for the team, not per hero, and an empty line-up keeps power 0.
  if (!input.heroInfos.empty()) output.power += GetHonorWallShowPower(input.honorIds);
  return WriteAnswer("BattleIOSvc.CalcTeamPower prop {0}", output);
}

Payload CalcTeamUpProp(const Payload& request) {
  // The qualified name is needed: BattleIOSvc has a function called CalcTeamUpPropInput, which
  // would hide the record type.
  auto input = SerializeObj::DeSerialize<Brask::CalcTeamUpPropInput>(request);
  CalcTeamUpPropOutput output{.seq = input.seq, .type = input.type};
  const Team team(input.heroInfos, input.arenaInfo);
  const Progression progression(input, input.treasureInfo.PropData, input.militaryAllInfo);
  for (HeroInfo& hero : input.heroInfos) {
    RewriteLineupPos(hero);
    output.heroInfos.push_back(SplitBySource(hero, input, team, progression));
  }
  return WriteAnswer("BattleIOSvc.CalcTeamUpProp prop {0}", output);
}

// The single-argument overload does the work; the argument count tells the two apart.
void CalcHeroProp(BattleRunnerState& scriptBattle, const Payload& request) {
  Queue(scriptBattle, BattleIOType::HeroProp, CalcHeroProp(request));
}

// The same answer as CalcHeroProp under another code, which lets the view tell the two requests
// apart.
void CalcUidHeroProp(BattleRunnerState& scriptBattle, const Payload& request) {
  Queue(scriptBattle, BattleIOType::CalcUidHeroPropOutput, CalcHeroProp(request));
}

void CalcHeroPropOneSys(BattleRunnerState& scriptBattle, const Payload& request) {
  Queue(scriptBattle, BattleIOType::CalcHeroPropOneSysOutput, CalcHeroSomeSystemProp(request));
}

void CalcTeamPower(BattleRunnerState& scriptBattle, const Payload& request) {
  Queue(scriptBattle, BattleIOType::CalcTeamPowerOutput, CalcTeamPower(request));
}

void CalcTeamUpPropInput(BattleRunnerState& scriptBattle, const Payload& request) {
  Queue(scriptBattle, BattleIOType::CalcTeamUpPropOutput, CalcTeamUpProp(request));
}

// Equipment has no power of its own, so the answer is always 0.
void CalcEquipPower(BattleRunnerState& scriptBattle, const Payload& request) {
  const auto input = ReadRequest<CalcEquipPowerInput>("BattleIOSvc.CalcEquipPower json {0}", request);
  Queue(scriptBattle, BattleIOType::CalcEquipPowerOutput,
        WriteAnswer("BattleIOSvc.CalcEquipPower prop {0}", CalcEquipPowerOutput{.seq = input.seq}));
}

// An id without a row is logged and adds nothing; an id listed twice counts twice.
int64_t GetHonorWallShowPower(const std::vector<int32_t>& allHonorIds) {
  int64_t power = 0;
  for (const int32_t id : allHonorIds) {
    if (const auto row = HonorWallHonorDescMgr::Instance().GetConfig(id)) {
      power += row->addShowPower;
    } else {
      TraceLog::Error("GetHonorWallIdByTypes error,no HonorWallHonorDesc {0}", id);
    }
  }
  return power;
}

}  // namespace Brask::BattleIOSvc
