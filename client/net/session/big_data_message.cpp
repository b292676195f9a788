/*
 * Rebuilds one large message from its queued parts. Each call validates the first part, joins the
 * others to it and compares the bytes that have arrived with the announced total. Until they
 * match, the joined part stays in the caller's queue, which is the only state between calls.
 */
#include "client/net/session/big_data_message.h"

#include "client/framework/util/zip_utils.h"
#include "client/net/trace_log.h"

namespace Brask::NetWork::BigDataMessage {
namespace {

// A first part holds the whole message's header, its total length and then the first chunk.
constexpr int32_t kTotalOffset = 8;
constexpr int32_t kChunkOffset = 12;
constexpr int32_t kMaxTotal = ZipUtils::kMaxInflatedSize;

// So the work for a part does not grow with the number that came before it.
void FoldIntoFirst(std::deque<MessageData>& parts) {
  for (size_t i = 1; i < parts.size(); ++i) parts.front().Data += parts[i].Data;
  // The part that remains keeps its BigMessageStart header, so it passes the type check on the
  // next call.
  parts.resize(1);
}

void Discard(std::deque<MessageData>& parts, const std::string& line) {
  TraceLog::Error(line);
  parts.clear();
}

}  // namespace

void TryGetFullBigDataMessage(std::deque<MessageData>& parts, std::vector<MessageData>& received) {
  if (parts.empty()) return;
  if (!parts.front().Header.Is(SpecialMessageType::BigMessageStart)) {
    return Discard(parts, "BigDataMessage.TryGetFullBigDataMessage error, first bigmsg type != BigMessageStart");
  }
  // Guards the read of the total: 11 bytes are refused, 12 are a valid start with an empty chunk.
  if (Count(parts.front().Data) < kChunkOffset) {
    return Discard(parts, "BigDataMessage.TryGetFullBigDataMessage error, first bigmsg is too short");
  }

  FoldIntoFirst(parts);
  std::string& bytes = parts.front().Data;
  // An announced length of 2^31 or more turns negative here and is refused below.
  const auto total = static_cast<int32_t>(PackUtils::ReadLittleEndian(bytes, kTotalOffset, 4));
  const int32_t arrived = Count(bytes) - kChunkOffset;
  if (total <= 0 || total > kMaxTotal || arrived > total) {
    return Discard(parts, Format("BigDataMessage.TryGetFullBigDataMessage error, got {0} bytes of an announced {1}",
                                 arrived, total));
  }
  // With a total of 100000 and 65000 bytes so far, this waits; 35000 more complete the message,
  // while 35001 would have been discarded above.
  if (arrived < total) return;

  // Read before the erase below removes these bytes. The length is then set to that of the joined
  // payload.
  MessageHeader header = ProtoPackerFactory::Instance().GetProtoPacker().UnPackHeader(bytes, 0);
  header.Length = total;
  received.push_back({header, std::move(bytes.erase(0, kChunkOffset))});
  parts.clear();
  TraceLog::Trace("BigDataMessage.TryGetFullBigDataMessage get one bigDataMessage type {0} length {1}", header.Type,
                  total);
}

}  // namespace Brask::NetWork::BigDataMessage
