// Table files, binary and text, for any of the game's tables and every way of loading them.
#include <cstdint>

#include "config/catalogue.h"
#include "core/base/error.h"
#include "fuzz/fuzz_input.h"

using namespace Brask;

namespace {

enum class Load : uint8_t { Binary, Bound, Text, KeysFirst, Count };

constexpr size_t kLongestName = 64;

void Visit(const RowNode& node, size_t& rows) {
  if (node.item) ++rows;
  for (const RowNode& child : node.children) Visit(child, rows);
}

// The table named on the first line, or one picked by the first two bytes. Seeds name their table.
Table& PickTable(Fuzz::FuzzInput& input) {
  const std::string_view head = Fuzz::FuzzInput::Text(input.Peek(kLongestName));
  const size_t end = head.find('\n');
  if (end != std::string_view::npos) {
    if (const Ptr<Table> named = TableCatalogue::Instance().Find(head.substr(0, end))) {
      input.Take(end + 1);
      return *named;
    }
  }
  const auto tables = TableCatalogue::Instance().Tables();
  return *tables[input.Short() % tables.size()];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::FuzzInput input(data, size);
  const auto load = static_cast<Load>(input.Byte() % static_cast<uint8_t>(Load::Count));
  Table& table = PickTable(input);
  const auto content = input.Rest();
  const std::string fileName = table.FileName();

  table.Reset();
  table.SetReadKeyOnlyInit(load == Load::KeysFirst);
  try {
    switch (load) {
      case Load::Binary:
      case Load::KeysFirst: table.InitBin(fileName, content); break;
      case Load::Bound: table.InitBinByIL(fileName, content); break;
      case Load::Text: table.Init(fileName, Fuzz::FuzzInput::Text(content)); break;
      case Load::Count: break;
    }
    // A key-only load completes its rows a few at a time, and a lookup completes the rest.
    while (table.AsynReadBin(IConfigManager::m_MaxOneAsynLine) > 0) {
    }
    size_t rows = 0;
    Visit(table.AllRows(), rows);
  } catch (const Error&) {
    // A file that cannot be parsed raises; that is its answer.
  }
  table.SetReadKeyOnlyInit(false);
  table.Reset();
  return 0;
}
