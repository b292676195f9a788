/*
 * Computes digests with OpenSSL over memory, text, streams and files. A digest goes through
 * Create, any number of additions and a single Finish, and the helpers run that whole cycle.
 * Streams are read in blocks, so a large file is never held whole.
 */
#include "client/framework/util/hash_helper.h"

#include <openssl/evp.h>

#include <fstream>

#include "client/framework/util/text.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/files/files.h"

namespace Brask {

std::optional<HashAlgorithm> HashAlgorithm::Create(std::string_view name) {
  const std::string lower = ToLower(name);
  const EVP_MD* const digest = lower == "md5" ? EVP_md5() : (lower == "sha1" ? EVP_sha1() : nullptr);
  HashAlgorithm algorithm;
  // Copies of the object share this context, so bytes added through one count for the other as
  // well.
  algorithm.context_.reset(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!digest || !EVP_DigestInit_ex(algorithm.context_.get(), digest, nullptr)) return std::nullopt;
  return algorithm;
}

void HashAlgorithm::Add(std::string_view bytes) { EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()); }

bool HashAlgorithm::AddFrom(std::istream& stream, size_t limit) {
  std::string block(limit, '\0');
  stream.read(block.data(), block.size());
  // A short last block sets both eof and fail, which is normal. Fail without eof is an error, and
  // it also catches a file that did not open.
  if (stream.bad() || (stream.fail() && !stream.eof())) throw Error("The data could not be read");
  Add({block.data(), static_cast<size_t>(stream.gcount())});
  return !stream.eof();
}

std::string HashAlgorithm::Finish() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context_.get(), digest, &size);
  return {digest, digest + size};
}

namespace HashHelper {

std::string ByteArrayToHexString(std::string_view bytes) {
  std::string text;
  // The unsigned loop variable keeps bytes from 0x80 up from turning negative; 0x0A gives "0a".
  for (const uint8_t byte : bytes) text += Format("{0:x2}", byte);
  return text;
}

std::optional<std::string> HashData(std::istream& stream, std::string_view algName) {
  constexpr size_t kBlockSize = 64 * 1024;
  auto algorithm = CreateHashAlgorithm(algName);
  if (!algorithm) return std::nullopt;
  try {
    while (algorithm->AddFrom(stream, kBlockSize)) continue;
  } catch (const Error&) {
    return std::nullopt;
  }
  return algorithm->Finish();
}

std::string HashBytes(std::string_view data, std::string_view algName) {
  auto algorithm = CreateHashAlgorithm(algName);
  if (!algorithm) return "";
  algorithm->Add(data);
  return ByteArrayToHexString(algorithm->Finish());
}

std::string HashString(std::string_view text, std::string_view algName) {
  std::string ascii;
  for (const char16_t unit : ToUtf16(text)) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
  return HashBytes(ascii, algName);
}

std::string HashFile(const std::string& fileName, std::string_view algName) {
  if (!Engine::FileExists(fileName)) return "";
  std::ifstream file(fileName, std::ios::binary);
  return ByteArrayToHexString(HashData(file, algName).value_or(""));
}

std::string RequireMD5File(const std::string& fileName, const std::string& errorPrefix) {
  std::string digest = MD5File(fileName);
  // Even an empty file has a digest of 32 digits, so an empty text can only mean failure.
  if (digest.empty()) throw Error(errorPrefix + "Cannot read " + fileName);
  return digest;
}

}  // namespace HashHelper
}  // namespace Brask
