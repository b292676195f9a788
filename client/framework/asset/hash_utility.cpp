/*
 * Computes MD5 digests in one go for bytes, streams and files, or for a file in slices over
 * several frames. The coroutine keeps the stream and the running hash, and HashForOneSlice
 * continues both where the last frame left them. The callback gets its digest after the last
 * slice, or the empty text when a slice fails.
 */
#include "client/framework/asset/hash_utility.h"

#include <fstream>

#include "client/framework/asset/asset_log.h"
#include "client/framework/asset/vessa_engine.h"
#include "client/framework/util/hash_helper.h"
#include "core/base/error.h"
#include "platform/scene/scene.h"
#include "platform/system/clock.h"

namespace Brask::Vessa::HashUtility {
namespace {

enum class Progress { More, Done, Failed };

// Each call reads a block before it looks at the clock, so the hash advances even when
// MaxTimeSlice is very small.
Progress HashForOneSlice(HashAlgorithm& md5, std::istream& file, const std::string& path) {
  const int64_t start = Engine::Time().stopwatch();
  try {
    while (md5.AddFrom(file, MaxBlockSize)) {
      if (Engine::Time().stopwatch() - start > VessaEngine::Statics().MaxTimeSlice) return Progress::More;
    }
    return Progress::Done;
  } catch (const Error& failure) {
    XLog::LogWarning(path + ": " + failure.what());
    return Progress::Failed;
  }
}

}  // namespace

std::string BytesMD5(std::string_view bytes) { return HashHelper::MD5Bytes(bytes); }

std::string StreamMD5(std::istream& stream) { return ToString(Required(HashHelper::HashData(stream, "md5"))); }

std::string FileMD5(const std::string& path) {
  try {
    return HashHelper::RequireMD5File(path, "");
  } catch (const Error& failure) {
    XLog::LogWarning(failure.what());
    return "";
  }
}

void FileMD5Async(const std::string& path, DigestCallback onComplete) {
  if (const auto engine = Engine::FindComponent<VessaEngine>())
    engine->StartRoutine(FileMD5Coroutine(path, std::move(onComplete)));
}

// The path is taken by value, because the coroutine still uses it in later frames, when the
// caller's string may be gone.
Engine::Routine FileMD5Coroutine(std::string path, DigestCallback onComplete) {
  std::ifstream file(path, std::ios::binary);
  HashAlgorithm md5 = Required(HashAlgorithm::Create("md5"));
  Progress progress = HashForOneSlice(md5, file, path);
  while (progress == Progress::More) {
    co_await Engine::NextFrame();
    progress = HashForOneSlice(md5, file, path);
  }
  if (onComplete) onComplete(progress == Progress::Done ? ToString(md5.Finish()) : "");
}

std::string ToString(std::string_view digest) { return HashHelper::ByteArrayToHexString(digest); }

}  // namespace Brask::Vessa::HashUtility
