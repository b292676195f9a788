// What a battle log viewer needs: a feed of events, and the names of the ids in them. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "client/framework/util/singleton.h"
#include "core/record/battle_traffic.h"

namespace Brask {

// The events that wait for the viewer.
class BattleLogRecevier : public Singleton<BattleLogRecevier> {
 public:
  void Enqueue(std::span<const AVE_JsonIO> events);
  std::optional<AVE_JsonIO> TryDequeue();

  // While it is off, only the events that introduce the battle and its creatures are kept.
  bool DATA_RECEVICE = false;

 private:
  std::deque<AVE_JsonIO> battleEvents;
};

// An id without a row gives the id itself.
namespace BattleLogDescReader {

std::string GetHeroNameByDescId(int32_t heroId);
std::string GetCommanderNameByDesc(int32_t commanderId);
std::string GetMonsterNameByDescId(int32_t monsterBaseId);
std::string GetSpellNameByDescId(int32_t spellId, int32_t level);
std::string GetBuffNameByDescId(int32_t buffId, int32_t level);
// Properties have no names.
std::string GetPropNameByDescId(int32_t propId);

}  // namespace BattleLogDescReader
}  // namespace Brask
