// Whole files, and records in files. Every error is a DataError whose message begins with the file's path.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "core/record/payload.h"
#include "core/record/record_type.h"

namespace Brask::Files {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view reason);

Bytes Read(const std::filesystem::path& path);
void Write(const std::filesystem::path& path, std::span<const uint8_t> content);

// A name that ends in ".json" means JSON, and any other wire bytes.
void ReadRecord(const std::filesystem::path& path, const ValueType& type, void* record);
void WriteRecord(const std::filesystem::path& path, const ValueType& type, const void* record);

template <RecordStruct T>
T ReadRecord(const std::filesystem::path& path) {
  T record{};
  ReadRecord(path, TypeOf<T>(), &record);
  return record;
}

template <RecordStruct T>
void WriteRecord(const std::filesystem::path& path, const T& record) {
  WriteRecord(path, TypeOf<T>(), &record);
}

}  // namespace Brask::Files
