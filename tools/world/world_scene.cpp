/*
 * Builds a small playable map and a player that reports on itself. SampleMapText writes a GridMap
 * to text and the loader reads it back, so the scene runs on the parsed map, not on the one made
 * by hand. Loading must come first, since the colliders, the player's start and PlayerConsole all
 * read that map. From then on the console turns keys into commands in its update and logs the
 * player's state in the late one.
 */
#include "tools/world/world_scene.h"

#include <array>

#include "core/base/format.h"
#include "platform/animation/camera_rig.h"
#include "platform/scene/scene_object.h"
#include "platform/system/input.h"
#include "tools/world/map/map_loader.h"
#include "tools/world/map/map_text.h"
#include "tools/world/player/creature_motion_controller.h"

namespace Brask::World {
namespace {

using Engine::SceneObject;
using Map::GridMap;

constexpr int32_t kWidth = 20;
constexpr int32_t kDepth = 10;
constexpr int32_t kTileSize = 2;
// In tile columns and rows, not world units, as it is tested against those.
constexpr Utils::IntRect kWall{5, 0, 5, 2};

// Two rooms side by side, with a wall part of the way between them.
std::string SampleMapText() {
  GridMap map;
  map.name = "Courtyard";
  map.SetDimensions(kWidth, kDepth, kTileSize);
  map.bornPosition = map.TileToWorld(1, 1);
  map.areas = {{.id = 1, .name = "Gate", .grids = {{5, 0, 5}}}, {.id = 2, .name = "Vault", .grids = {{15, 0, 5}}}};
  // Key 4 goes to the first event, so the chest has to stay in front.
  map.events.push_back({.id = 1, .localPosition = map.TileToWorld(8, 1), .units = {{.name = "Chest"}}});
  for (int32_t index = 0; index < map.widthInTile * map.depthInTile; ++index) {
    Map::GridTile& tile = map.tiles.emplace_back(index);
    if (!kWall.Contains(index % map.widthInTile, index / map.widthInTile)) continue;
    tile.SetWalkableBit(Map::WalkableFlagMask::Blocked);
  }
  // A second pass, so that every tile exists and has its blocked bit before connections are
  // calculated.
  for (int32_t z = 0; z < map.depthInTile; ++z) {
    for (int32_t x = 0; x < map.widthInTile; ++x) map.CalculateConnections(x, z);
  }
  return Map::WriteMapText(map);
}

void AddSolid(const std::string& name, const Bounds& box) {
  auto& collider = SceneObject::Create(name).AddComponent<Engine::BoxCollider>();
  collider.center = box.center;
  collider.size = box.size;
}

// Running is stopped by colliders; only slides look at the tiles.
void AddSolids(const GridMap& map) {
  constexpr float kFieldSide = 1000;
  // Centered half a unit down and 1 unit high, so its top is at height 0.
  AddSolid("Ground", {Engine::kDown / 2.0f, {kFieldSide, 1, kFieldSide}});
  for (const Map::GridTile& tile : map.tiles) {
    // Centered 1 up and 2 high, so the wall stands on the tile's own height.
    if (tile.IsBlocked()) AddSolid("Wall", {tile.position + Engine::kUp, {map.tileSize, 2, map.tileSize}});
  }
}

// Gives the player its commands and reports on it.
class PlayerConsole : public Engine::Component {
 protected:
  void OnUpdate() override {
    const auto pressed = [](char key) { return Engine::Input().WasPressed(Engine::Key{key}); };
    if (pressed('1')) {
      player().ActivateSplineControl({{0, 0, 0}, {-4, 0, 0}, {-4, 0, 4}}, {}, false, Announce("path finished"));
    }
    if (pressed('2')) player().AutoMove(map().bornPosition, {}, Announce("back at the start"));
    if (pressed('3')) player().Knockback(/*duration=*/0.5f, /*distance=*/5);
    if (pressed('4')) player().Teleport(map().events.front().localPosition);
  }

  void OnLateUpdate() override {
    // Indexed by the numeric value of the mode, so the order and number of names must follow that
    // enum.
    constexpr std::array kModeNames{"none", "hand", "navigation", "spline"};
    const std::string report = Format("player {0}, mode {1}", Whereabouts(), kModeNames[ToInt(player().activeMode())]);
    // The exchange stores the new report and returns the old one, so an unchanged frame logs
    // nothing. The first frame does log, as lastReport_ starts empty.
    if (std::exchange(lastReport_, report) != report) Engine::LogInfo(report);
  }

 private:
  static GridMap& map() { return *Map::MapLoader::ActiveMap(); }
  Player::PlayerController& player() const { return *object().GetComponent<Player::PlayerController>(); }

  static Player::FinishCallback Announce(const char* text) {
    // Captures the pointer, not the characters, so the text must outlive the callback, as string
    // literals do.
    return [text] { Engine::LogInfo(text); };
  }

  std::string Whereabouts() const {
    const auto tile = map().GetTileByPosition(transform().position());
    if (!tile) return "off the map";
    const std::string place = Format("on tile ({0}, {1})", tile->XCoordinateInMap(), tile->ZCoordinateInMap());
    for (const Map::MapArea& area : map().areas) {
      // A box of no size tests the tile's position alone. Where areas overlap, the first in the
      // list is named.
      if (area.Intersects({tile->position, {}})) return place + " in " + area.name;
    }
    return place;
  }

  std::string lastReport_;
};

void AddPlayer(const GridMap& map) {
  auto& states = Engine::Create<Engine::AnimatorController>();
  states.clips = {Engine::Create<Engine::AnimationClip>("Run", 1.0f, /*loop=*/true),
                  Engine::Create<Engine::AnimationClip>("Hurt", 0.5f)};
  states.parameters = {"Speed"};

  SceneObject& player = SceneObject::Create("Player");
  player.transform().SetPosition(map.bornPosition);
  player.transform().SetEulerAngles({0, map.bornDirection, 0});
  player.AddComponent<Engine::Animator>().controller = states;
  player.AddComponent<Player::PlayerInput>();
  // The console looks this component up on the same object in every update, so the player cannot
  // go without it.
  player.AddComponent<Player::PlayerController>();
  player.AddComponent<PlayerConsole>();
}

}  // namespace

void BuildTileWorldScene() {
  auto& loader = SceneObject::Create("Map").AddComponent<Map::MapLoader>();
  loader.DeserializeGridMap(SampleMapText());
  const GridMap& map = *loader.currentMap;
  Engine::LogInfo(Format("map {0}: {1} by {2} tiles", map.name, map.widthInTile, map.depthInTile));
  AddSolids(map);
  SceneObject::Create("Camera").AddComponent<Engine::RigBrain>();
  AddPlayer(map);
}

}  // namespace Brask::World
