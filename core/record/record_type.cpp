/*
 * Pairs the names cut from a field list with the member addresses taken from a sample record,
 * giving fields that work for any record of that type.
 */
#include "core/record/record_type.h"

#include "core/record/name_list.h"

namespace Brask {

const Field* ValueType::FindField(std::string_view name) const {
  for (const Field& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

std::vector<Field> RecordDetail::MakeFields(std::string_view names, const void* record,
                                            std::initializer_list<FieldPlace> places) {
  const std::vector<std::string_view> fieldNames = NameList::Split(names);
  std::vector<Field> fields;
  fields.reserve(places.size());
  for (const FieldPlace& place : places) {
    const ptrdiff_t offset = static_cast<const std::byte*>(place.address) - static_cast<const std::byte*>(record);
    // The count so far is the index of this place's name, so names and places must agree in order
    // and number.
    fields.push_back({fieldNames[fields.size()], &place.type(), static_cast<size_t>(offset)});
  }
  return fields;
}

}  // namespace Brask
