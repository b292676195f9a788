// A list of listeners.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

namespace Brask::Engine {

using ListenerId = int64_t;

// Listeners may add and remove listeners while the event is raised. A copy starts without listeners, so that the
// clone of a component does not call into the original.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  ListenerId Add(Listener listener) { return Add({}, std::move(listener)); }

  // The listener is dropped when its owner is destroyed.
  ListenerId Add(Handle<Object> owner, Listener listener) {
    entries_.push_back({++lastId_, std::move(owner), std::move(listener)});
    return lastId_;
  }

  void Remove(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  }
  void RemoveOwnedBy(const Object& owner) {
    std::erase_if(entries_, [&owner](const Entry& entry) { return entry.owner.id() == owner.id(); });
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  // Calls those that were listening when the call began.
  void Invoke(Args... args) {
    std::erase_if(entries_, [](const Entry& entry) { return entry.IsOrphan(); });
    for (const Entry& entry : std::vector(entries_)) {
      if (!entry.IsOrphan()) entry.listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Handle<Object> owner;
    Listener listener;

    bool IsOrphan() const { return owner.id() != 0 && !owner; }
  };

  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace Brask::Engine
