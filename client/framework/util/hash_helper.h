// MD5 and SHA-1 digests. Texts are lower-case hexadecimal, and the empty text stands for failure.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Brask {

// A digest that is being computed.
class HashAlgorithm {
 public:
  // "md5" or "sha1", in any case; nothing for another name.
  static std::optional<HashAlgorithm> Create(std::string_view name);

  void Add(std::string_view bytes);
  // Adds up to `limit` bytes and tells whether the stream may have more. Raises an Error when it cannot be read.
  bool AddFrom(std::istream& stream, size_t limit);
  // The digest's bytes.
  std::string Finish();

 private:
  std::shared_ptr<evp_md_ctx_st> context_;
};

namespace HashHelper {

inline std::optional<HashAlgorithm> CreateHashAlgorithm(std::string_view algName) {
  return HashAlgorithm::Create(algName);
}
std::string ByteArrayToHexString(std::string_view bytes);

// The digest's bytes, of the rest of the stream.
std::optional<std::string> HashData(std::istream& stream, std::string_view algName);
std::string HashBytes(std::string_view data, std::string_view algName);
// Each 16-bit character outside ASCII is hashed as "?".
std::string HashString(std::string_view text, std::string_view algName);
std::string HashFile(const std::string& fileName, std::string_view algName);

inline std::string MD5Bytes(std::string_view data) { return HashBytes(data, "md5"); }
inline std::string MD5String(std::string_view text) { return HashString(text, "md5"); }
inline std::string SHA1String(std::string_view text) { return HashString(text, "sha1"); }
inline std::string MD5File(const std::string& fileName) { return HashFile(fileName, "md5"); }
inline std::string SHA1File(const std::string& fileName) { return HashFile(fileName, "sha1"); }

// As MD5File, but a failure raises an Error whose message begins with the prefix.
std::string RequireMD5File(const std::string& fileName, const std::string& errorPrefix);

}  // namespace HashHelper
}  // namespace Brask
