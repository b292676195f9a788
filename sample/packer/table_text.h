// The sample's tables are text tables with two additions for the reader: comments, and names in place of codes.
#pragma once

#include <string>
#include <string_view>

namespace Brask {

// Gives the plain text table. A line that begins with '#' is dropped. A column whose type is an enumeration may hold
// its members' names, and any cell may hold "Enumeration::Member". Throws DataError for an unknown name.
std::string ToPlainTable(std::string_view text);

}  // namespace Brask
