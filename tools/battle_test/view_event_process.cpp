/*
 * Pulls output from the host until none is left and hands its JSON events to the display. Each
 * text holds an array of events, which are handled in their order.
 */
#include "tools/battle_test/view_event_process.h"

#include <vector>

#include "battle/host/machine/ai_machine.h"
#include "core/log/trace_log.h"
#include "core/record/json_format.h"
#include "platform/scene/runtime.h"
#include "tools/battle_test/event_display.h"

namespace Brask {

void IAIViewEventProcessor::ProcessEvent(const AVE_JsonIO& event) {
  TraceLog::Error("IViewEventProcessor.ProcessEvent type {0}, please override ProcessEvent method", event.eventType);
}

void AIViewEventProcessMgr::ProcessAllEvent() {
  while (const auto text = _aiMachine.GetNextAIViewEventData()) ProcessPass(*text);
}

void AIViewEventProcessMgr::ProcessPass(std::string_view text) {
  // The array is decoded outside the guard, so a malformed one raises an error to the caller,
  // while an error in a single event stays within the loop.
  for (const AVE_JsonIO& event : JsonSerialize::Deserialize<std::vector<AVE_JsonIO>>(text)) {
    if (event.eventType == AIViewEventType::JsonIO) {
      Engine::Guarded([&event] { ProcessJsonEvent(event); });
    } else {
      TraceLog::Error("AIViewEventProcess.ProcessAllEvent eventtype {0} error", event.eventType);
    }
  }
}

void AIViewEventProcessMgr::ProcessJsonEvent(const AVE_JsonIO& event) {
  JsonIOEventProcessMgr::ProcessJsonIO(event.IOType, event.DataJson);
}

}  // namespace Brask
