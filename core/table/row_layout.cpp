/*
 * Turns a row's column list into members and the file's columns, each column with its title, type
 * and byte offset in the row. The constructor pairs entries with names from the source text, then
 * lays out their slots. Array elements that list columns of their own get a nested RowLayout.
 */
#include "core/table/row_layout.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {
namespace {

// Hands out the member names in the source text of a list: every word that is no number, quoted text or call.
class MemberNames {
 public:
  explicit MemberNames(std::string_view source) : rest_(source) {}

  std::string Next() {
    while (!rest_.empty()) {
      // Cuts at separators without regard to quotes, so a quoted title must not contain any of
      // them. From `Titled("Band", band)` only band remains.
      const size_t length = std::min(rest_.find_first_of(" ,(){}"), rest_.size());
      const std::string_view word = rest_.substr(0, length);
      const bool isCall = rest_.substr(length).starts_with('(');
      rest_.remove_prefix(std::min(length + 1, rest_.size()));
      if (!word.empty() && !isCall && !IsLiteral(word)) return std::string(word);
    }
    throw StateError("A column list has more members than names");
  }

 private:
  static bool IsLiteral(std::string_view word) { return word[0] == '"' || (word[0] >= '0' && word[0] <= '9'); }

  std::string_view rest_;
};

RowMember DescribeMember(const void* sample, const ColumnEntry& entry, std::string name) {
  // The entry must point into the sample; the distance from its start then holds for any row of
  // that type.
  const auto offset = static_cast<const std::byte*>(entry.address) - static_cast<const std::byte*>(sample);
  RowMember member{std::move(name), static_cast<size_t>(offset), entry.type, entry.length, entry.stride};
  if (entry.declareElement) {
    ColumnList list;
    // The first element serves as the sample, so the inner offsets count from the start of an
    // element.
    entry.declareElement(entry.address, list);
    member.element = std::make_shared<RowLayout>(entry.address, list);
  }
  return member;
}

// A single cell has length 0 but fills one slot. An array of 11 limited to 6 gives 6, though its
// titles still say 11.
size_t SlotsInFile(const ColumnEntry& entry) { return std::min(std::max<size_t>(entry.length, 1), entry.slotLimit); }

void AddSlotColumns(const ColumnEntry& entry, const RowMember& member, size_t slot, std::vector<RowColumn>& columns) {
  const std::string_view stem = entry.stem.empty() ? std::string_view(member.name) : entry.stem;
  const auto add = [&](std::string title, CellType type, size_t offsetInSlot) {
    if (std::count(entry.absentTitles.begin(), entry.absentTitles.end(), title) > 0) return;
    // With a stride of 4, slot 1 of `hit` lies 4 bytes after the member's offset.
    columns.push_back({std::move(title), type, member.offset + slot * member.stride + offsetInSlot});
  };

  if (member.element) {
    for (const RowColumn& inner : member.element->columns) {
      add(Format("{0}_{1}_{2}", stem, slot, inner.title), inner.type, inner.offset);
    }
  } else if (member.length > 0) {
    add(Format("{0}_{1}_{2}", stem, member.length, slot), member.type, 0);
  } else {
    add(std::string(stem), member.type, 0);
  }
}

}  // namespace

RowLayout::RowLayout(const void* sample, const ColumnList& list) {
  MemberNames names(list.source);
  for (const ColumnEntry& entry : list.entries) {
    // A plain entry is treated as a group of one, so a single loop serves both cases.
    const auto parts = entry.interleaved.empty() ? std::span(&entry, 1) : std::span(entry.interleaved);
    const size_t firstMember = members.size();
    size_t slots = 0;
    for (const ColumnEntry& part : parts) {
      // Takes one name per part, in list order, which keeps names and entries in step.
      members.push_back(DescribeMember(sample, part, names.Next()));
      slots = std::max(slots, SlotsInFile(part));
    }
    // Going slot by slot gives x_2_0, y_2_0, x_2_1, y_2_1; a shorter array drops out once its
    // slots are used up.
    for (size_t slot = 0; slot < slots; ++slot) {
      for (size_t i = 0; i < parts.size(); ++i) {
        if (slot < SlotsInFile(parts[i])) AddSlotColumns(parts[i], members[firstMember + i], slot, columns);
      }
    }
  }
}

}  // namespace Brask
