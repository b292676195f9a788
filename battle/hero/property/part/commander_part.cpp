/*
 * Adds to one hero what its side's commander brings, in two parts that can be called separately.
 * The commander part looks up a row by star and level, adds its properties and perhaps the power
 * of the commander's skills, and then goes through the hero cards in the slots. The tree part
 * values each node by its level and by the races in the line-up, keeps the best value for each
 * property and adds those. Results go straight into the HeroProp, and a config row that is not
 * found costs only the bonus that hangs on it.
 */
#include "battle/hero/property/part/commander_part.h"

#include <algorithm>

#include "battle/hero/property/prop_list.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/side_progression.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/host_enums.h"
#include "config/battle/spell_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/union_tree_desc.h"
#include "core/containers/list.h"
#include "core/containers/slot_map.h"
#include "core/log/trace_log.h"

namespace Brask::CommanderPart {
namespace {

constexpr int32_t kLevelKeysPerStar = 1000;
constexpr int32_t kFirstMiddleSlot = 4;
constexpr int32_t kFirstBackSlot = 7;

enum class CardCondition { Hero = 0, Line = 1, Profession = 2 };

bool Serves(const CommanderHeroCardDesc& card, const HeroInfo& heroInfo) {
  const int32_t heroId = heroInfo.Dbhero.DescId;
  // `condParams` holds a line or a profession depending on the condition, and a card for a single
  // hero uses `heroId` instead. A condition that is not listed serves nobody.
  switch (CardCondition{card.condType}) {
    case CardCondition::Hero: return card.heroId == heroId;
    case CardCondition::Line: return HeroLineType{card.condParams} == GetHeroLineType(heroInfo);
    case CardCondition::Profession: {
      const auto hero = HeroDescMgr::Instance().GetConfig(heroId);
      if (!hero) TraceLog::Error("CommanderPart.CalcCommanderSlotProp no HeroDesc {0}", heroId);
      return hero && card.condParams == hero->profType;
    }
    default: return false;
  }
}

void AddSkillPower(HeroProp& heroProp, const CommanderDesc& commander) {
  for (const auto& [spellId, level] : commander.commanderSkill) {
    // An id below 1 is passed over and does not end the list. A skill without a row at its level
    // adds no power.
    const auto spell = spellId > 0 ? SpellDescMgr::Instance().GetConfig(spellId, level) : nullptr;
    if (spell) heroProp.AddValueNoCheck(CSPropIDType::SpellPowerRate, spell->powerRate, true);
  }
}

}  // namespace

void AddCommanderProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBCommander& commander) {
  if (commander.DescId < 1) return;
  CalcCommanderProp(heroProp, commander, heroInfo.Dbhero.DescId);
  CalcCommanderSlotProp(heroInfo, heroProp, commander);
}

void CalcCommanderProp(HeroProp& heroProp, const DBCommander& commander, int32_t heroDescId) {
  // Star and level share one key: star 3 at level 45 is 3045. Levels must stay below 1000, or they
  // would run into the keys of the next star.
  const int32_t levelKey = commander.Level + commander.StarLv * kLevelKeysPerStar;
  const auto row = CommanderPropDescMgr::Instance().GetConfig(commander.DescId, levelKey);
  // Without the row the skill power is dropped too, but AddCommanderProp still goes on to the
  // cards.
  if (!row) {
    TraceLog::Error("CommanderPartPart.CalcCommanderPartProp no desc {0}-{1}", commander.DescId, commander.Level);
    return;
  }

  for (const auto& [id, value] : row->addProps) {
    if (value > 0) AddTableProp(heroProp, id, value);
  }
  if (CheckCommanderFitHero(commander.DescId, heroDescId)) {
    // Require can rely on the row, because the fit check has just found it.
    AddSkillPower(heroProp, CommanderDescMgr::Instance().Require(commander.DescId));
  }
}

void CalcCommanderSlotProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBCommander& commander) {
  for (const int32_t cardId : commander.Slots) {
    // The first empty slot ends the search, so a card behind a gap does not count. A card without
    // a row costs only itself.
    if (cardId < 1) return;
    const auto card = CommanderHeroCardDescMgr::Instance().GetConfig(cardId);
    if (!card) {
      TraceLog::Error("CommanderPart.CalcCommanderSlotProp no carddesc {0}", cardId);
      continue;
    }
    if (HeroCardType{card->type} != HeroCardType::Properties || !Serves(*card, heroInfo)) continue;

    for (const auto& [type, id, value] : card->effect) {
      // A type below 1 ends the effects, whereas a value of 0 or less skips just that one.
      if (type < 1) break;
      if (value > 0) AddTableProp(heroProp, id, value);
    }
  }
}

// The unused entries of `fitCommanderType` are 0, so a commander of type 0 fits nearly every hero; recorded battles
// depend on it.
bool CheckCommanderFitHero(int32_t comanderId, int32_t heroDescId) {
  const auto hero = HeroDescMgr::Instance().GetConfig(heroDescId);
  const auto commander = CommanderDescMgr::Instance().GetConfig(comanderId);
  return hero && commander && Contains(hero->fitCommanderType, commander->type);
}

HeroLineType GetHeroLineType(const HeroInfo& heroInfo) {
  if (heroInfo.LineupPos == 0) return HeroLineType::None;
  // Positions 1 to 3 are the front, 4 to 6 the middle, 7 and up the back. The back has to be
  // tested first, since its positions pass the test for the middle as well.
  if (heroInfo.LineupPos >= kFirstBackSlot) return HeroLineType::Back;
  return heroInfo.LineupPos >= kFirstMiddleSlot ? HeroLineType::Middle : HeroLineType::Front;
}

}  // namespace Brask::CommanderPart

namespace Brask::CommanderTreePart {
namespace {

int32_t NodeValue(const UnionCommanderTreeNodeDesc& node, const CommanderTree& tree,
                  const std::map<RaceType, int32_t>& raceNumMap) {
  const int32_t level = GetTreeNodeLevel(tree, node.nodeId);
  // Leaves before the lookup, so that a node without a level is not logged as an error.
  if (level < 1) return 0;
  const auto row = UnionCommanderTreeNodeLevelDescMgr::Instance().GetConfig(node.nodeLevelId, level);
  if (!row) TraceLog::Error("CommanderTreePart.AddCommanderTreeProp no levelDesc {0}-{1}", node.nodeLevelId, level);
  // The row may be null here after the log entry; the callee turns that into 0.
  return GetPropValueByCondition(row, raceNumMap);
}

}  // namespace

void AddCommanderTreeProp(const HeroInfo& heroInfo, HeroProp& heroProp, const CommanderTree& commanderTree,
                          const std::map<RaceType, int32_t>& raceNumMap) {
  if (commanderTree.CommanderId < 1) return;
  const auto nodes = UnionCommanderTreeNodeDescMgr::Instance().GetGroup(commanderTree.CommanderId);
  if (!nodes) return;
  const auto hero = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  if (!hero) {
    TraceLog::Error("CommanderTreePart.AddCommanderTreeProp no heroDesc {0}", heroInfo.Dbhero.DescId);
    return;
  }

  SlotMap<int32_t, int32_t> best;
  for (const auto& [nodeId, node] : *nodes) {
    const int32_t value = NodeValue(*node, commanderTree, raceNumMap);
    if (value <= 0) continue;
    // Nodes worth 50 and 80 for the same property leave 80, not 130. This needs a new entry to
    // start at 0.
    int32_t& kept = best[node->propId];
    kept = std::max(kept, value);
  }

  // The product has 32 bits.
  const bool isTraveler = RaceType{hero->race} == RaceType::TimeTraveler;
  // PerMille leaves the value of other races unchanged.
  const int32_t rate = isTraveler ? RequireCommParam(CommParamId::TimeTravelerTreeRate) : PerMille;
  // Multiplies first and rounds down: a rate of 1500 on 75 gives 112. At a rate of 1000, values
  // above 2,147,483 no longer fit the product.
  for (const auto& [id, value] : best) AddTableProp(heroProp, id, rate * value / PerMille);
}

int32_t GetTreeNodeLevel(const CommanderTree& commanderTree, int32_t nodeId) {
  for (const CommanderTreeNode& node : commanderTree.NodeList) {
    if (node.NodeId == nodeId) return node.Level;
  }
  // A node that is not in the list counts as level 0, which gives no bonus.
  return 0;
}

int32_t GetPropValueByCondition(Ptr<const UnionCommanderTreeNodeLevelDesc> levelDesc,
                                const std::map<RaceType, int32_t>& raceNumMap) {
  if (!levelDesc || levelDesc->raceType <= 0) return 0;
  const int32_t present = GetRaceNum(raceNumMap, RaceType{levelDesc->raceType});
  int32_t best = 0;
  for (const auto& [needed, value] : levelDesc->condition) {
    // Each pair is tried, so their order is free, and the largest value wins rather than the
    // largest number. With 2 heroes for 100 and 4 for 250, three present give 100 and four give
    // 250.
    if (needed > 0 && present >= needed) best = std::max(best, value);
  }
  return best;
}

int32_t GetRaceNum(const std::map<RaceType, int32_t>& raceNumMap, RaceType raceType) {
  const auto found = raceNumMap.find(raceType);
  return found == raceNumMap.end() ? 0 : found->second;
}

}  // namespace Brask::CommanderTreePart
