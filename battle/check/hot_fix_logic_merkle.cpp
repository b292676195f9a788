/*
 * Reduces each of two source folders to one hash and compares it with the root recorded under
 * Assets/HotFixBytes. CompareSources drives the work: GetAllHash gives one SHA-256 text per
 * checked file, ByFirstCharacter regroups those texts, and MerkleTree hashes them in pairs with
 * MD5 until one is left. The result depends on the exact text and order of the digests, so a
 * change to formatting, sorting or filtering can alter a root just as an edited source does.
 * HotFixLogicCheck runs both checks in turn, and a failure of the first keeps the second from
 * running.
 */
#include "battle/check/hot_fix_logic_merkle.h"

#include <fmt/format.h>
#include <fnmatch.h>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/containers/list_sort.h"
#include "core/table/string_utils.h"

namespace Brask::HotFixLogicMerkle {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSourcePattern = "*.cpp;*.h";

std::vector<uint8_t> Digest(const EVP_MD* algorithm, std::string_view data) {
  // The buffer needs its full size before the call, as EVP_Digest writes straight into it: 32
  // bytes for SHA-256, 16 for MD5.
  std::vector<uint8_t> digest(EVP_MD_size(algorithm));
  if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, algorithm, nullptr) != 1) {
    throw StateError("The digest is not available");
  }
  return digest;
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps line endings as they are on disk; a translated one would change the digest.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw DataError("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), {}};
}

bool Mentions(const fs::path& path, std::string_view word) { return path.string().find(word) != std::string::npos; }

bool IsChecked(const fs::path& file, std::string_view patterns) {
  if (Mentions(file, "ai_machine.") || Mentions(file, "damage_calc.")) return false;
  // These look for the words anywhere in the folder part of the path, so a folder with such a name
  // also leaves out what lies below it.
  if (Mentions(file.parent_path(), "protocol") || Mentions(file.parent_path(), "GameConfig")) return false;
  const auto list = StringUtils::SplitToNonEmptyString(patterns, ';');
  return std::any_of(list.begin(), list.end(), [&](const std::string& pattern) {
    return fnmatch(pattern.c_str(), file.filename().c_str(), 0) == 0;
  });
}

// Ordered by the first character only, keeping the walk's order among digests that share it; recorded roots depend
// on it.
std::vector<std::string> ByFirstCharacter(const std::vector<std::string>& digests) {
  // The map visits its keys in ascending order: B1, A2, B0 becomes A2, B1, B0.
  std::map<char, std::vector<std::string>> byFirst;
  for (const std::string& digest : digests) byFirst[digest.front()].push_back(digest);
  std::vector<std::string> ordered;
  ordered.reserve(digests.size());
  for (const auto& [first, group] : byFirst) ordered.insert(ordered.end(), group.begin(), group.end());
  return ordered;
}

// A source folder beside its recorded root.
struct Comparison {
  bool Matches() const { return computed == recorded; }

  size_t digestCount = 0;
  std::string computed;
  std::string recorded;
};

Comparison CompareSources(const fs::path& project, const std::string& folder) {
  const fs::path rootFile = project / "Assets" / "HotFixBytes" / (folder + "Merkle.txt");
  if (!fs::exists(rootFile)) throw DataError(Format("AIMachine.{0}Check,{1} not found!", folder, rootFile.string()));

  auto digests = GetAllHash(project / "Assets" / "Scripts" / "AIMachine" / folder, kSourcePattern);

  // The recorded text is compared whole, so even a trailing line break in the file counts as a
  // difference.
  return {digests.size(), MerkleTree(ByFirstCharacter(digests)), ReadFile(rootFile)};
}

}  // namespace

void HotFixLogicCheck(const fs::path& project) {
  HotFixLogic(project);
  Core(project);
}

void HotFixLogic(const fs::path& project, const fs::path& skipMarker) {
  if (fs::exists(skipMarker)) return;
  const Comparison sources = CompareSources(project, "HotFixLogic");
  if (sources.Matches()) return;
  throw DataError(Format("AIMachine.HotFixLogicCheck error {0} {1} | {2}", sources.digestCount, sources.computed,
                         sources.recorded));
}

void Core(const fs::path& project) {
  if (CompareSources(project, "Core").Matches()) return;
  // clang-format off
  throw DataError("AIMachine.CoreCheck error,因为Core文件不是热更文件,会导致没有升级的玩家访问不到Core里面的类（故而会出现运营事故，方法!不要修改！！！！");
  // clang-format on
}

std::vector<std::string> GetAllHash(const fs::path& directory, std::string_view pattern) {
  if (!fs::is_directory(directory)) throw DataError("no folder " + directory.string());
  std::vector<fs::path> entries(fs::directory_iterator(directory), {});
  // The folder lists its entries in no fixed order. Names in one folder are unique, so byte order of the names is a
  // total order that any sort gives alike.
  ListSort(entries, [](const fs::path& a, const fs::path& b) { return Compare(a, b); });

  std::vector<std::string> digests;
  // Files come before sub-folders whatever their names: z.cpp precedes a/b.cpp.
  for (const fs::path& entry : entries) {
    if (!fs::is_regular_file(entry) || !IsChecked(entry, pattern)) continue;
    // Only the content is hashed; a file's name matters through the filter and the order. The
    // dashes, as in 0A-FF, are part of the text that the tree hashes.
    digests.push_back(fmt::format("{:02X}", fmt::join(Digest(EVP_sha256(), ReadFile(entry)), "-")));
  }
  for (const fs::path& entry : entries) {
    if (!fs::is_directory(entry)) continue;
    const auto inner = GetAllHash(entry, pattern);
    digests.insert(digests.end(), inner.begin(), inner.end());
  }
  return digests;
}

std::string MerkleTree(std::vector<std::string> hashes) {
  if (hashes.empty()) throw DataError("AIMachine.HotFixLogicCheck error: no source files");
  // Five digests shrink to three, then two, then one.
  do hashes = GetNewHash(hashes);
  while (hashes.size() > 1);
  return hashes.front();
}

std::vector<std::string> GetNewHash(const std::vector<std::string>& hashes) {
  std::vector<std::string> level;
  for (size_t i = 0; i < hashes.size(); i += 2) {
    // The two texts are joined without a separator, and the upper-case result is itself input for
    // the next level.
    level.push_back(Hash_MD5_32(hashes[i] + (i + 1 < hashes.size() ? hashes[i + 1] : "")));
  }
  return level;
}

std::string Hash_MD5_32(std::string_view word, bool toUpper) {
  const auto digest = Digest(EVP_md5(), word);
  return toUpper ? fmt::format("{:02X}", fmt::join(digest, "")) : fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace Brask::HotFixLogicMerkle
