// The fixture of the buff rules: buffs that only listen, and a record of what they heard.
#pragma once

#include <regex>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/host/record/buff_outputs.h"
#include "tests/support/battle/scene.h"

namespace Brask {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BuffTest : public BattleTest {
 protected:
  using Event = BuffEffectEvent;

  // A row that runs, and so counts in `execCount`, but does nothing: it names no receiver.
  static NewSpellEffectDesc IdleRow() { return Effect(EffectType::AddBuff, {0, 0, 0, 0, -1}); }
  static NewSpellEffectDesc AddRowFor(int32_t buffId) { return Effect(EffectType::AddBuff, {buffId}); }

  // The row comes by value and only its event fields are overwritten, so a test can fill in the
  // others first.
  static SpellBuffDesc On(Event event, int32_t param1 = 0, int32_t param2 = 0, SpellBuffDesc row = {}) {
    row.totalActiveEvent = ToInt(event);
    row.totalActiveParam1 = param1;
    row.totalActiveParam2 = param2;
    return row;
  }

  // The returned buff's `execCount` grows by one for each matching event, which makes it a
  // counter.
  Shared<BattleBuff> Listen(BattleHero& hero, Event event, int32_t param1 = 0, int32_t param2 = 0) {
    return scene.Buff(hero, On(event, param1, param2), {IdleRow()});
  }

  // From now on `Heard` lists these events on the creature, as "name event parameter".
  void Watch(BattleHero& hero, const std::string& name, const std::vector<Event>& events) {
    // The log names a buff by its row id, so that id is the key that leads back to the creature's
    // name.
    for (const Event event : events) watchers_[Listen(hero, event)->DescId] = name;
    // `Heard` reads the activations from the log, so the level has to let those lines through.
    BattleSwitches::_logLevel = 0;
    // Lines logged so far are skipped, including those from adding the listeners.
    linesRead_ = scene.log.Lines().size();
  }

  std::vector<std::string> Heard() {
    static const std::regex activation(R"(ActiveBuffEffect buff (\d+) owner \S+ event (\w+) param (\S+) trigger)");
    const auto lines = scene.log.Lines();
    std::vector<std::string> heard;
    // The position is kept between calls, so a second call returns only what was heard after the
    // first.
    for (; linesRead_ < lines.size(); ++linesRead_) {
      std::smatch match;
      if (!std::regex_search(lines[linesRead_], match, activation)) continue;
      const auto watcher = watchers_.find(std::stoi(match[1]));
      // Buffs that are not watched log the same kind of line and are dropped here.
      if (watcher != watchers_.end()) heard.push_back(watcher->second + " " + match.str(2) + " " + match.str(3));
    }
    return heard;
  }

  // Without a trigger the event is raised with a null one, which is how the tests cover effects
  // and conditions that need it.
  int32_t Raise(BattleHero& hero, Event event, int64_t param = 0, Ptr<EffectTrigger> trigger = nullptr) {
    return SpellBuffEvent::ActiveBuffOnEvent(scene.battle(), hero, event, param, trigger);
  }

  // The buff is removed from its own owner. All layers go unless a number is given, and with fewer
  // layers the buff can live on.
  int32_t Dispel(BattleBuff& buff, int32_t layers = SpellBuffSvc::AllLayers,
                 BuffRemoveEvent event = BuffRemoveEvent::SpellRemove) {
    return SpellBuffSvc::RemoveBuffObj(scene.battle(), *buff.owner, buff, layers, event, /*timeParam=*/77, 1);
  }

  std::vector<AddBuffOutput> Added() { return scene.Outputs<AddBuffOutput>(BattleIOType::AddBuff); }
  std::vector<RemoveBuffOutput> Removed() { return scene.Outputs<RemoveBuffOutput>(BattleIOType::RemoveBuff); }

 private:
  std::map<int32_t, std::string> watchers_;
  size_t linesRead_ = 0;
};

}  // namespace Brask
