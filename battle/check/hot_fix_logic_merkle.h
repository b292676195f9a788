// Checks that the battle's sources still match recorded digests, so that what no hot fix can deliver does not change
// unnoticed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Brask::HotFixLogicMerkle {

// Each throws DataError when the recorded root is missing or differs. `project` is the folder that holds "Assets".
void HotFixLogicCheck(const std::filesystem::path& project = ".");
// This one passes unread while the marker file exists.
void HotFixLogic(const std::filesystem::path& project = ".",
                 const std::filesystem::path& skipMarker = "C://skip_w7_battle_hash_check.txt");
void Core(const std::filesystem::path& project = ".");

// The SHA-256 digests of the folder's files and then of its sub-folders, each in order of name. `pattern` is a list of
// shell patterns separated by ';'. The host, the damage formulas and generated code are left out.
std::vector<std::string> GetAllHash(const std::filesystem::path& directory, std::string_view pattern);

// Even a single digest is hashed once. Throws DataError for none.
std::string MerkleTree(std::vector<std::string> hashes);

// One level of the tree. An odd last entry is hashed alone.
std::vector<std::string> GetNewHash(const std::vector<std::string>& hashes);

std::string Hash_MD5_32(std::string_view word, bool toUpper = true);

}  // namespace Brask::HotFixLogicMerkle
