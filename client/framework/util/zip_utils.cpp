/*
 * Packs and unpacks DEFLATE data with zlib, either raw or in a gzip wrapper. The public functions
 * pick the wrapping and share one compressor and one decompressor; data must be unpacked with the
 * wrapping it was packed in. Packing takes a single call into a buffer sized in advance, while
 * unpacking goes block by block under a size limit.
 */
#include "client/framework/util/zip_utils.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>

#include "core/base/error.h"

namespace Brask::ZipUtils {
namespace {

// zlib chooses the wrapping by the window size that it is given.
enum Wrapping { kRaw = -MAX_WBITS, kGzip = MAX_WBITS + 16 };

// Holds a pointer into the bytes, not a copy, so they must outlive the stream. The allocator
// fields stay null, which makes zlib use its own.
z_stream StreamOver(std::string_view bytes) {
  return {.next_in = reinterpret_cast<const Bytef*>(bytes.data()), .avail_in = static_cast<uInt>(bytes.size())};
}

std::string Deflate(std::string_view bytes, Wrapping wrapping) {
  constexpr int kDefaultMemoryLevel = 8;
  z_stream stream = StreamOver(bytes);
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, wrapping, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  const std::unique_ptr<z_stream, decltype(&deflateEnd)> cleanup(&stream, deflateEnd);
  // deflateBound gives the worst case and needs the initialised stream; with that much room a
  // single Z_FINISH call completes.
  std::string output(deflateBound(&stream, bytes.size()), '\0');
  stream.next_out = reinterpret_cast<Bytef*>(output.data());
  stream.avail_out = output.size();
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Error("The data could not be compressed");
  output.resize(stream.total_out);
  return output;
}

std::string Inflate(std::string_view bytes, Wrapping wrapping, size_t limit) {
  z_stream stream = StreamOver(bytes);
  if (inflateInit2(&stream, wrapping) != Z_OK) throw std::bad_alloc();
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanup(&stream, inflateEnd);
  std::string output;
  std::array<char, 16 * 1024> block;
  for (int status = Z_OK; status != Z_STREAM_END;) {
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = block.size();
    status = inflate(&stream, Z_NO_FLUSH);
    // Input that ends early lands here too: inflate then returns Z_BUF_ERROR, so the loop cannot
    // spin.
    if (status != Z_OK && status != Z_STREAM_END) throw DataError("The compressed data is corrupt or cut off");
    // Checked before the append, so the output never holds more than the limit.
    if (stream.total_out > limit) throw DataError("The compressed data inflates to more than is allowed");
    output.append(block.data(), block.size() - stream.avail_out);
  }
  return output;
}

}  // namespace

std::string CompressBytes(std::string_view bytes) { return Deflate(bytes, kRaw); }

std::string CompressBytes(std::string_view bytes, int32_t size) {
  if (size < 0 || static_cast<size_t>(size) > bytes.size()) throw ArgumentError("The size lies outside the bytes");
  return CompressBytes(bytes.substr(0, size));
}

std::string CompressBytesGzip(std::string_view bytes) { return Deflate(bytes, kGzip); }

std::string DecompressBytes(std::string_view bytes, size_t limit) { return Inflate(bytes, kRaw, limit); }

std::string DecompressBytesGzip(std::string_view bytes, size_t limit) { return Inflate(bytes, kGzip, limit); }

}  // namespace Brask::ZipUtils
