/*
 * Holds battle events in arrival order until a viewer takes them, and turns the ids in them into
 * names. Enqueue filters on the way in, and TryDequeue hands out one event at a time, oldest
 * first. The name functions share one template that looks up a row in the matching config table.
 */
#include "tools/battle_test/battle_log.h"

#include <utility>

#include "battle/host/record/io_type.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_desc.h"

namespace Brask {
namespace {

bool IsIntroduction(BattleIOType type) {
  return type == BattleIOType::BattleInit || type == BattleIOType::HeroEnter || type == BattleIOType::CommanderEnter;
}

// The level pack is empty for tables keyed by id alone; spells and buffs pass one level.
template <class Table>
std::string NameIn(int32_t id, auto... level) {
  const auto row = Table::Instance().GetConfig(id, level...);
  return row ? row->name : std::to_string(id);
}

}  // namespace

void BattleLogRecevier::Enqueue(std::span<const AVE_JsonIO> events) {
  for (const AVE_JsonIO& event : events) {
    // An event that is filtered out is gone: turning DATA_RECEVICE on later does not bring it
    // back.
    if (DATA_RECEVICE || IsIntroduction(BattleIOType{event.IOType})) battleEvents.push_back(event);
  }
}

std::optional<AVE_JsonIO> BattleLogRecevier::TryDequeue() {
  if (battleEvents.empty()) return std::nullopt;
  // The event is moved out before pop_front destroys its place in the queue.
  AVE_JsonIO oldest = std::move(battleEvents.front());
  battleEvents.pop_front();
  return oldest;
}

namespace BattleLogDescReader {

std::string GetHeroNameByDescId(int32_t heroId) { return NameIn<HeroDescMgr>(heroId); }
std::string GetCommanderNameByDesc(int32_t commanderId) { return NameIn<CommanderDescMgr>(commanderId); }
std::string GetMonsterNameByDescId(int32_t monsterBaseId) { return NameIn<MonsterBaseDescMgr>(monsterBaseId); }
std::string GetSpellNameByDescId(int32_t spellId, int32_t level) { return NameIn<SpellDescMgr>(spellId, level); }
std::string GetBuffNameByDescId(int32_t buffId, int32_t level) { return NameIn<SpellBuffDescMgr>(buffId, level); }
std::string GetPropNameByDescId(int32_t propId) { return std::to_string(propId); }

}  // namespace BattleLogDescReader
}  // namespace Brask
