/*
 * Builds the entries that describe a row's columns; the modifiers take an entry by value and
 * return it changed, which lets them nest.
 */
#include "core/table/columns.h"

namespace Brask {

void ColumnList::Set(std::string_view sourceText, std::initializer_list<ColumnEntry> listed) {
  // Only a view is kept, so the text must outlive the list.
  source = sourceText;
  entries = listed;
}

namespace Columns {

ColumnEntry Interleave(std::initializer_list<ColumnEntry> arrays) {
  ColumnEntry entry;
  entry.interleaved = arrays;
  return entry;
}

ColumnEntry Titled(std::string_view stem, ColumnEntry member) {
  member.stem = stem;
  return member;
}

ColumnEntry FirstSlots(size_t slots, ColumnEntry arrays) {
  arrays.slotLimit = slots;
  // The limit is copied to the parts because the layout reads it from each part.
  for (ColumnEntry& array : arrays.interleaved) array.slotLimit = slots;
  return arrays;
}

ColumnEntry Without(std::initializer_list<std::string_view> titles, ColumnEntry array) {
  array.absentTitles = titles;
  for (ColumnEntry& part : array.interleaved) part.absentTitles = titles;
  return array;
}

}  // namespace Columns
}  // namespace Brask
