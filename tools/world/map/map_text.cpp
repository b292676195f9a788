/*
 * Stores a grid map as indented JSON and builds one from such text. Writing goes through the
 * compact record text, which is parsed again only to be laid out; reading fills a new map, checks
 * its flags and then sets its dimensions.
 */
#include "tools/world/map/map_text.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include "core/base/format.h"
#include "core/record/json_format.h"
#include "platform/math/vector_fields.h"

namespace Brask::World::Map {

std::string WriteMapText(const GridMap& map) {
  const std::string compact = JsonSerialize::Serialize(map);
  rapidjson::StringStream input(compact.c_str());
  rapidjson::StringBuffer indented;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(indented);
  // The reader feeds its events straight to the writer. Full precision keeps numbers from shifting
  // on the way.
  if (!rapidjson::Reader().Parse<rapidjson::kParseFullPrecisionFlag>(input, writer)) {
    throw DataError(Format("Map \"{0}\" holds a number that is not finite", map.name));
  }
  return {indented.GetString(), indented.GetSize()};
}

Shared<GridMap> ReadMapText(std::string_view text) {
  const auto map = MakeShared<GridMap>();
  JsonSerialize::DeserializeValue(TypeOf<GridMap>(), text, map.get());
  for (const GridTile& tile : map->tiles) {
    // The fields are 16 bits wide, so a 256 would otherwise be taken in.
    if (tile.unwalkableFlag > kAllFlags || tile.gridFlagsConnectionBits > kAllFlags) {
      throw DataError(Format("The flags of tile {0} do not fit a byte", tile.tileInMapIndex));
    }
  }
  map->SetDimensions(map->width, map->depth, map->tileSize);
  return map;
}

}  // namespace Brask::World::Map
