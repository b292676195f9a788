// Joins the parts in which a server sends a message that is too large for one frame.
#pragma once

#include <deque>
#include <vector>

#include "client/net/session/message.h"

namespace Brask::NetWork::BigDataMessage {

// How the servers split. The client does not hold them to it.
inline constexpr int32_t MessageLenghMinNeedSplit = 65436;
inline constexpr int32_t BigDataMessageLength = 65436;
inline constexpr int32_t BigDataMessageFullMaxLength = 2097152;

// Call it after each part is queued. Parts that can never make a message are logged and dropped.
void TryGetFullBigDataMessage(std::deque<MessageData>& parts, std::vector<MessageData>& received);

}  // namespace Brask::NetWork::BigDataMessage
