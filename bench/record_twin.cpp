// Writes a protocol-buffer schema that describes `BattleInfoAll` member for member, from its field list, so that
// libprotobuf's generated code can be timed on the same bytes as the record serializer. Messages are named after
// the record at the top and numbered below it, in the order they are first met.
#include <fmt/format.h>

#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "battle/host/record/battle_info.h"
#include "core/record/record_type.h"

namespace Brask {
namespace {

const char* ScalarName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Int16:
    case ValueKind::Int32: return "int32";
    case ValueKind::UInt16:
    case ValueKind::UInt32: return "uint32";
    case ValueKind::Int64: return "int64";
    case ValueKind::UInt64: return "uint64";
    case ValueKind::Float: return "float";
    case ValueKind::Double: return "double";
    // Text is not checked as UTF-8 by the record serializer, so neither side checks it.
    case ValueKind::Text:
    case ValueKind::ByteArray:
    case ValueKind::Encoded: return "bytes";
    default: return nullptr;
  }
}

class SchemaWriter {
 public:
  std::string Write(const ValueType& root, const std::string& rootName) {
    MessageName(root, rootName);
    return "// Generated from the record's field list.\nsyntax = \"proto2\";\n\npackage twin;\n" + schema_;
  }

 private:
  const std::string& MessageName(const ValueType& type, const std::string& name = {}) {
    if (const auto known = names_.find(&type); known != names_.end()) return known->second;
    const std::string& given = names_[&type] = name.empty() ? fmt::format("Record{}", names_.size()) : name;
    std::string body;
    uint32_t number = 0;
    for (const Field& field : type.fields) body += FieldLine(*field.type, std::string(field.name), ++number);
    schema_ += fmt::format("\nmessage {} {{\n{}}}\n", given, body);
    return given;
  }

  // The wire form of a nullable is that of its value, or nothing.
  static const ValueType& Unwrapped(const ValueType& type) {
    return type.kind == ValueKind::Nullable ? Unwrapped(*type.element) : type;
  }

  std::string FieldLine(const ValueType& declared, const std::string& name, uint32_t number) {
    const ValueType& type = Unwrapped(declared);
    if (type.kind != ValueKind::List) return fmt::format("  optional {} {} = {};\n", TypeName(type), name, number);
    const ValueType& element = *type.element;
    if (element.kind == ValueKind::List || element.kind == ValueKind::Nullable) {
      throw std::runtime_error(fmt::format("{}: a list of lists or of nullables has no schema", name));
    }
    const bool packed = IsNumber(element.kind);
    return fmt::format("  repeated {} {} = {}{};\n", TypeName(element), name, number, packed ? " [packed = true]" : "");
  }

  std::string TypeName(const ValueType& type) {
    if (type.kind == ValueKind::Record) return MessageName(type);
    return ScalarName(type.kind);
  }

  std::map<const ValueType*, std::string> names_;
  std::string schema_;
};

}  // namespace
}  // namespace Brask

int main() {
  try {
    std::cout << Brask::SchemaWriter().Write(Brask::TypeOf<Brask::BattleInfoAll>(), "BattleInfoAll");
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "record_twin: " << error.what() << '\n';
    return 1;
  }
}
