// Versions "max.mid.min.code" packed into one number, 16 bits a part from the top down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brask::AppVersion {

// Three parts are read as "1." and those three. Gives 0 for any other count than four, or a part outside 0 to 65535.
int64_t ToIntVersion(std::string_view version);
// The first three parts of three or more; 0 if they do not parse.
int64_t GetIntVersionNoCode(std::string_view version);

// A first part of 32768 or more prints negative.
std::string ToStringVersion(int64_t version);
std::string GetVersionNoCode(int64_t version);

constexpr uint16_t GetMaxFromVersion(int64_t version) { return static_cast<uint16_t>(version >> 48); }
constexpr uint16_t GetMidFromVersion(int64_t version) { return static_cast<uint16_t>(version >> 32); }
constexpr uint16_t GetMinFromVersion(int64_t version) { return static_cast<uint16_t>(version >> 16); }
constexpr uint16_t GetCodeFromVersion(int64_t version) { return static_cast<uint16_t>(version); }

}  // namespace Brask::AppVersion
