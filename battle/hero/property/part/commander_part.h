// What a side's commander adds to each hero: by its level, its hero cards and its guild tree.
#pragma once

#include <map>

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

struct CommanderTree;
struct DBCommander;
struct UnionCommanderTreeNodeLevelDesc;
enum class HeroLineType : int32_t;

// What a hero card gives.
enum class HeroCardType : int32_t { SpellLevels = 1, Properties = 2 };

namespace CommanderPart {

// Both of the next two; nothing for a side without a commander.
void AddCommanderProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBCommander& commander);
void CalcCommanderProp(HeroProp& heroProp, const DBCommander& commander, int32_t heroDescId);
void CalcCommanderSlotProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBCommander& commander);

// Whether the commander's skills count towards the hero's power.
bool CheckCommanderFitHero(int32_t comanderId, int32_t heroDescId);
HeroLineType GetHeroLineType(const HeroInfo& heroInfo);

}  // namespace CommanderPart

namespace CommanderTreePart {

// Of the nodes that raise one property, only the best counts.
void AddCommanderTreeProp(const HeroInfo& heroInfo, HeroProp& heroProp, const CommanderTree& commanderTree,
                          const std::map<RaceType, int32_t>& raceNumMap);
int32_t GetTreeNodeLevel(const CommanderTree& commanderTree, int32_t nodeId);

// The largest value whose number of heroes the line-up reaches, or 0.
int32_t GetPropValueByCondition(Ptr<const UnionCommanderTreeNodeLevelDesc> levelDesc,
                                const std::map<RaceType, int32_t>& raceNumMap);
int32_t GetRaceNum(const std::map<RaceType, int32_t>& raceNumMap, RaceType raceType);

}  // namespace CommanderTreePart
}  // namespace Brask
