// Raw DEFLATE and gzip, over byte arrays held in strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brask::ZipUtils {

// Compressed data comes from servers, so its output is bounded.
inline constexpr size_t kMaxInflatedSize = 256 * 1024 * 1024;

std::string CompressBytes(std::string_view bytes);
// Of the first `size` bytes.
std::string CompressBytes(std::string_view bytes, int32_t size);
std::string CompressBytesGzip(std::string_view bytes);
inline std::string CompressString(std::string_view text) { return CompressBytes(text); }
inline std::string CompressStringGZip(std::string_view text) { return CompressBytesGzip(text); }

// Both raise a DataError for a stream that is corrupt, cut off or larger than the limit.
std::string DecompressBytes(std::string_view bytes, size_t limit = kMaxInflatedSize);
std::string DecompressBytesGzip(std::string_view bytes, size_t limit = kMaxInflatedSize);

}  // namespace Brask::ZipUtils
