/*
 * Keeps timed items in a list and runs the due ones against the logic clock. UpdateAll and Remove
 * share cursor_, so work may remove items while a pass is under way.
 */
#include "battle/world/map/load_balancer.h"

#include "battle/world/map/game_app.h"
#include "core/containers/list.h"

namespace Brask {

Shared<LoadBalanceMgr::ExecuteItem> LoadBalanceMgr::Add(Shared<IExecuteUpdate> update, Fixed64 interval,
                                                        Fixed64 delayTime) {
  const Fixed64 start = _game._gameTime.GetTimeFixed() + delayTime;
  return _updateList.emplace_back(MakeShared<ExecuteItem>(ExecuteItem{std::move(update), start, interval}));
}

void LoadBalanceMgr::Remove(const IExecuteUpdate& update) {
  for (int32_t i = 0; i < Count(_updateList); ++i) {
    if (_updateList[i]->_update != &update) continue;
    RemoveAt(_updateList, i);
    // Items behind the removed one slide down a place; without this step the running pass would
    // visit its current item again.
    if (i < cursor_) --cursor_;
    return;
  }
}

void LoadBalanceMgr::ExecuteOnce(std::function<void()> action, Fixed64 delay) {
  constexpr Fixed64 kInterval = Fixed64::FromFloat(0.1f);
  Add(MakeShared<OneTimeExecuteVoid>(std::move(action)), kInterval, delay);
}

void LoadBalanceMgr::UpdateAll() {
  const Fixed64 now = _game._gameTime.GetTimeFixed();
  for (cursor_ = Count(_updateList) - 1; cursor_ >= 0; --cursor_) {
    // This share keeps the item alive if its own work removes it.
    const Shared<ExecuteItem> item = _updateList[cursor_];
    // With no delay, an ExecuteOnce added at 0 s waits past 0.099 s and runs at 0.132 s, in frame
    // 4.
    if (now <= item->_lastExecTime + item->_interValTime) continue;

    item->_update->ExecuteUpdate(now - item->_lastExecTime, item->_interValTime);
    if (item->_update->repeat()) {
      item->_lastExecTime = now;
    } else {
      Brask::Remove(_updateList, item);
    }
  }
}

}  // namespace Brask
