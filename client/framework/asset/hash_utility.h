// MD5 digests in lower-case hexadecimal. A file that cannot be read is logged as a warning and gives the empty text.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "platform/scene/routine.h"

namespace Brask::Vessa::HashUtility {

inline constexpr size_t MaxBlockSize = 4096;

using DigestCallback = std::function<void(const std::string& digest)>;

std::string BytesMD5(std::string_view bytes);
inline std::string StringMD5(std::string_view text) { return BytesMD5(text); }
std::string StreamMD5(std::istream& stream);
std::string FileMD5(const std::string& path);

// Spread over frames. Without a VessaEngine in the scene to run it on, nothing happens.
void FileMD5Async(const std::string& path, DigestCallback onComplete);
Engine::Routine FileMD5Coroutine(std::string path, DigestCallback onComplete);

std::string ToString(std::string_view digest);

}  // namespace Brask::Vessa::HashUtility
