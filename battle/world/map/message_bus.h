// The publish-subscribe channel on which units announce navigation events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/base/checked.h"

namespace Brask {

// A subscriber to messages of one type. It may change the message, for example to mark it handled.
template <class Message>
class IHandleMessage {
 public:
  virtual ~IHandleMessage() = default;
  virtual void Handle(Message& message) = 0;
};

// Delivers at once, from the last subscriber to the first. A handler may unsubscribe while it is being called.
class BasicMessageBus {
 public:
  // Subscribing twice delivers twice.
  template <class Message>
  void Subscribe(const Shared<IHandleMessage<Message>>& subscriber) {
    _subscriptions[typeid(Message)].push_back(subscriber.shared());
  }

  template <class Message>
  void Unsubscribe(const IHandleMessage<Message>& subscriber) {
    const auto entry = _subscriptions.find(typeid(Message));
    if (entry == _subscriptions.end()) return;
    Subscribers& list = entry->second;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.get() == &subscriber; });
    if (found != list.end()) list.erase(found);
  }

  template <class Message>
  void Post(Message& message) {
    const auto entry = _subscriptions.find(typeid(Message));
    if (entry == _subscriptions.end()) return;
    const Subscribers& list = entry->second;
    for (int32_t i = Count(list) - 1; i >= 0; i = std::min(i, Count(list)) - 1) {
      const auto subscriber = std::static_pointer_cast<IHandleMessage<Message>>(list[i]);
      subscriber->Handle(message);
    }
  }

 private:
  using Subscribers = std::vector<std::shared_ptr<void>>;

  // Only looked up, never walked. An emptied list stays, because a Post further up the stack may be walking it.
  std::unordered_map<std::type_index, Subscribers> _subscriptions;
};

using IMessageBus = BasicMessageBus;

}  // namespace Brask
