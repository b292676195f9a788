// brask-pack-sample SOURCE TARGET turns the sample's readable files into the files that a game loads.

#include <iostream>
#include <map>
#include <set>

#include "apps/files/files.h"
#include "battle/world/grid/flat_grid.h"
#include "config/catalogue.h"
#include "core/base/error.h"
#include "core/log/trace_log.h"
#include "core/record/fields.h"
#include "core/table/tab_bin_writer.h"
#include "sample/packer/table_text.h"

namespace Brask {
namespace {

namespace fs = std::filesystem;

// A box on the ground, from its corner nearest to the origin.
struct Obstacle {
  int32_t x = 0;
  int32_t z = 0;
  int32_t width = 0;
  int32_t depth = 0;

  BRASK_FIELDS(x, z, width, depth)
};

// A level grid with a corner at the origin. Lengths are thousandths of a map unit.
struct GridPlan {
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t cellSize = 0;
  std::vector<Obstacle> obstacles;

  BRASK_FIELDS(columns, rows, cellSize, obstacles)
};

// In order of name.
std::set<fs::path> FilesBelow(const fs::path& folder, std::string_view extension) {
  // The set sorts the paths, because a directory iterator gives them in no fixed order and the
  // order of the packed rows follows from this one.
  std::set<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == extension) files.insert(entry.path());
  }
  return files;
}

// Deletes what an earlier run left, so that a file whose source is gone does not linger. The
// folder need not exist yet, and missing parents are created with it.
fs::path FreshFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void AddRows(TabBinWriter& writer, const fs::path& file) {
  const Bytes text = Files::Read(file);
  try {
    writer.AddText(file.filename().string(), ToPlainTable(std::string(text.begin(), text.end())));
  } catch (const Error& error) {
    Files::Fail(file, error.what());
  }
}

// Every table gets a file, with the rows of all the texts that bear its name.
void PackTables(const fs::path& source, const fs::path& target) {
  std::map<std::string, std::vector<fs::path>, std::less<>> texts;
  for (const fs::path& file : FilesBelow(source, ".tsv")) {
    // A text with an unknown name has to stop the run here: the loop below goes through the
    // catalogue and would pass over it in silence.
    if (!TableCatalogue::Instance().Find(file.stem().string())) Files::Fail(file, "no table has this name");
    texts[file.stem().string()].push_back(file);
  }

  for (const auto& table : TableCatalogue::Instance().Tables()) {
    TabBinWriter writer(table->Type().layout.columns);
    // Texts with one stem from several folders are joined in order of path. A table without a text
    // gets an empty list from the map, and so a file without rows.
    for (const fs::path& file : texts[std::string(table->Name())]) AddRows(writer, file);
    Files::Write(target / table->FileName(), writer.Bytes());
  }
}

Bytes GridFileOf(const GridPlan& plan) {
  constexpr auto Units = Fixed64::FromThousandths;
  // The origin is the grid's centre, so half of each side puts a corner at zero: 40 columns of 500
  // thousandths give 40 * 500 / 2 = 10000, which is 10 units.
  FlatGrid grid{.sizeX = plan.columns,
                .sizeZ = plan.rows,
                .cellSize = Units(plan.cellSize),
                .origin = {Units(plan.columns * plan.cellSize / 2), 0, Units(plan.rows * plan.cellSize / 2)}};
  for (const Obstacle& box : plan.obstacles) {
    grid.blocked.emplace_back(Units(box.x), Units(box.z), Units(box.width), Units(box.depth));
  }
  return MakeFlatGridFile(grid);
}

void PackGrids(const fs::path& source, const fs::path& target) {
  for (const fs::path& file : FilesBelow(source, ".json")) {
    Files::Write(target / file.filename().replace_extension(".grid"), GridFileOf(Files::ReadRecord<GridPlan>(file)));
  }
}

void Pack(const fs::path& source, const fs::path& target) {
  // Has to come before the first FreshFolder, which would delete the source's own records and
  // requests if both paths led to one folder.
  if (fs::exists(target) && fs::equivalent(source, target)) Files::Fail(target, "the target must be another folder");
  PackTables(source / "tables", FreshFolder(target / "SvrDesc"));
  PackGrids(source / "grids", FreshFolder(target / "MapGridFile"));
  // Without options, copy takes only the files directly in the folder and fails on one that
  // exists, so the target has to be empty.
  for (const char* folder : {"records", "requests"}) fs::copy(source / folder, FreshFolder(target / folder));
  // The copy below merges into the target and deletes nothing, so the old folder goes first.
  fs::remove_all(target / "Lua");
  fs::copy(source / "client", target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace Brask

int main(int argc, char** argv) {
  // Wrong usage ends with 2, a failed packing with 1.
  if (argc != 3) {
    std::cerr << "usage: brask-pack-sample SOURCE TARGET\n";
    return 2;
  }
  Brask::TraceLog::SetNoSeparateLogFile();
  try {
    Brask::Pack(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "brask-pack-sample: " << error.what() << '\n';
    return 1;
  }
}
