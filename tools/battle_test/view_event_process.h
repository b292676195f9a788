// The way of the host's output events to the test scene's display.
#pragma once

#include "core/record/battle_traffic.h"

namespace Brask {

class AIMachine;

// The base of processors of one output event.
class IAIViewEventProcessor {
 public:
  virtual ~IAIViewEventProcessor() = default;

  // Logs an error unless it is overridden.
  virtual void ProcessEvent(const AVE_JsonIO& event);
};

// Drains a host.
class AIViewEventProcessMgr {
 public:
  explicit AIViewEventProcessMgr(AIMachine& host) : _aiMachine(host) {}

  void ProcessAllEvent();
  // The events of one pass, as the host's JSON array. An error in one is logged and does not cost the others.
  static void ProcessPass(std::string_view text);
  static void ProcessJsonEvent(const AVE_JsonIO& event);

 private:
  AIMachine& _aiMachine;
};

}  // namespace Brask
