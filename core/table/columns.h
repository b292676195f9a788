// How a table row lists its members. The list gives the file's columns, their titles and the names that scripts see.
//
//   struct ExampleDesc {
//     struct Band {
//       std::array<int64_t, 2> wave{};
//       int32_t rate = 0;
//
//       BRASK_COLUMNS(wave, rate)
//     };
//
//     int32_t id = 0;                    // id
//     std::string name;                  // name
//     std::array<int32_t, 2> hit{};      // hit_2_0, hit_2_1
//     std::array<int32_t, 2> x{};        // x_2_0, y_2_0, x_2_1, y_2_1
//     std::array<int32_t, 2> y{};
//     std::array<Band, 2> band{};        // Band_0_wave_2_0, Band_0_wave_2_1, Band_0_rate, Band_1_wave_2_0, ...
//     std::array<int32_t, 11> growth{};  // growth_11_0 to growth_11_5
//
//     BRASK_ROW(ExampleDesc, id, name, hit, Interleaved(x, y), Titled("Band", band), FirstSlots(6, growth))
//   };
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Brask {

// What one cell of a table holds: an int32_t, a uint32_t, an int64_t or a std::string.
enum class CellType : uint8_t { Int, UInt, Long, Text };

template <class T>
concept CellValue =
    std::same_as<T, int32_t> || std::same_as<T, uint32_t> || std::same_as<T, int64_t> || std::same_as<T, std::string>;

template <CellValue T>
inline constexpr CellType kCellTypeOf = std::same_as<T, int32_t>    ? CellType::Int
                                        : std::same_as<T, uint32_t> ? CellType::UInt
                                        : std::same_as<T, int64_t>  ? CellType::Long
                                                                    : CellType::Text;

struct ColumnList;

// One entry of a row's list: a member of a sample row, or several interleaved ones.
struct ColumnEntry {
  ColumnEntry() = default;

  template <CellValue T>
  ColumnEntry(const T& cell) : address(&cell), type(kCellTypeOf<T>) {}

  template <class T, size_t N>
  ColumnEntry(const std::array<T, N>& array) : address(array.data()), length(N), stride(sizeof(T)) {
    if constexpr (CellValue<T>) {
      type = kCellTypeOf<T>;
    } else {
      declareElement = [](const void* element, ColumnList& list) {
        static_cast<const T*>(element)->DeclareColumns(list);
      };
    }
  }

  const void* address = nullptr;
  CellType type = CellType::Int;
  size_t length = 0;  // 0 for a single cell.
  size_t stride = 0;
  void (*declareElement)(const void* element, ColumnList& list) = nullptr;

  std::vector<ColumnEntry> interleaved;
  std::string_view stem;
  size_t slotLimit = SIZE_MAX;
  std::vector<std::string_view> absentTitles;
};

// The list of a row or of an array element: its source text, which holds the members' names, and its entries.
struct ColumnList {
  void Set(std::string_view sourceText, std::initializer_list<ColumnEntry> listed);

  std::string_view source;
  std::vector<ColumnEntry> entries;
};

// The departures from the plain layout that a list can name. They nest.
namespace Columns {

// Arrays whose columns alternate: slot 0 of each, then slot 1 of each, and so on.
ColumnEntry Interleave(std::initializer_list<ColumnEntry> arrays);

template <class... Arrays>
ColumnEntry Interleaved(const Arrays&... arrays) {
  return Interleave({arrays...});
}

// A member whose titles begin with `stem` in place of its name.
ColumnEntry Titled(std::string_view stem, ColumnEntry member);

// An array, or interleaved arrays, of which the file holds only the first slots.
ColumnEntry FirstSlots(size_t slots, ColumnEntry arrays);

// An array of which the file lacks the columns with these titles.
ColumnEntry Without(std::initializer_list<std::string_view> titles, ColumnEntry array);

}  // namespace Columns
}  // namespace Brask

// Lists the members of an array element in the order of the file's columns.
#define BRASK_COLUMNS(...)                                    \
  void DeclareColumns(::Brask::ColumnList& braskList) const { \
    using namespace ::Brask::Columns;                         \
    braskList.Set(#__VA_ARGS__, {__VA_ARGS__});               \
  }

// Names a table and lists the members of its row in the order of the file's columns.
#define BRASK_ROW(Row, ...)                            \
  static constexpr std::string_view kTableName = #Row; \
  BRASK_COLUMNS(__VA_ARGS__)
