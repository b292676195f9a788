/*
 * Keeps a fog of war over a hexagon grid, along with the light and fog settings of the scene.
 * Scenery renderers are grouped by the cell under them. Revealing a cell sets bits in its own
 * flags and in its neighbours', and the flags become a shape and a visibility that reach the
 * renderers through their property blocks. The grid has to be created before cells are shown or
 * objects added. Gradual reveals wait in gradualNodes and are driven by OnUpdate.
 * HexagonTerrainCollector keeps its own map from cells to terrain tiles and can hand the tiles to
 * the fog.
 */
#include "client/view/environment/cave_lighting_fog.h"

#include <algorithm>

#include "client/view/environment/hexagon_mask.h"
#include "client/view/quality/graphics_quality.h"
#include "core/base/arith.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;
using HexagonMask::kSides;

namespace {

namespace CaveLightingFogShaderIDs {
const PropertyId CaveLightColor = "_CaveLightColor";
const PropertyId CaveLightParam = "_CaveLightParam";
const PropertyId CaveLightWorldPos = "_CaveLightWorldPos";
const PropertyId QzCaveFogNoise = "_QzCaveFogNoise";
const PropertyId QzCaveFogNoiseParam = "_QzCaveFogNoiseParam";
const PropertyId QzCaveFogColor = "_QzCaveFogColor";
const PropertyId QzCaveFogParams = "_QzCaveFogParams";
const PropertyId QzHexagonNodeMask = "_QzHexagonNodeMask";
const PropertyId QzHexagonNodeParam = "_QzHexagonNodeParam";
const PropertyId QzNodeCenterPosition = "_QzNodeCenterPosition";
}  // namespace CaveLightingFogShaderIDs
namespace Ids = CaveLightingFogShaderIDs;

constexpr const char* kCaveKeyword = "_CAVE_LIGHTING_FOG";
constexpr int32_t kOutside = -1;
// Bits 0 to 5 stand for the neighbours by direction, so the cell's own bit follows them.
constexpr int32_t kOwnBit = 6;
constexpr float kFadeEnd = 255;

Vec2Int Truncated(const Vec2& cell) { return {SaturateCast<int32_t>(cell.x), SaturateCast<int32_t>(cell.y)}; }

}  // namespace

void CaveLightingFog::OnEnable() {
  EnableCaveFog();
  ShaderState& globals = ShaderGlobals();
  globals.SetColor(Ids::CaveLightColor, CaveLightColor);
  globals.SetVector(Ids::CaveLightParam, CaveLightParam);
  globals.SetVector(Ids::CaveLightWorldPos, {transform().position(), 0});
  globals.SetTexture(Ids::QzCaveFogNoise, FogNoise);
  globals.SetVector(Ids::QzCaveFogNoiseParam, FogNoiseParam);
  globals.SetColor(Ids::QzCaveFogColor, FogColor);
  globals.SetVector(Ids::QzCaveFogParams, FogParam);

  if (CaveShadowDistance <= 0) return;
  // Read before it is replaced, since RevertShadowDistance puts this value back.
  lastShadowDistance = GraphicsQualityUtil::GetShadowDistance();
  GraphicsQualityUtil::SetShadowDistance(CaveShadowDistance);
}

void CaveLightingFog::OnDisable() {
  DisableCaveFog();
  ShaderGlobals().SetKeyword("_WILD_LIGHTING_FOG", false);
  RevertShadowDistance();
}

void CaveLightingFog::EnableCaveFog() const { ShaderGlobals().SetKeyword(kCaveKeyword, true); }

void CaveLightingFog::DisableCaveFog() const { ShaderGlobals().SetKeyword(kCaveKeyword, false); }

void CaveLightingFog::RevertShadowDistance() const {
  if (lastShadowDistance > 0) GraphicsQualityUtil::SetShadowDistance(lastShadowDistance);
}

Vec3Int CaveLightingFog::CaculateHexCoordinate(const Vec3& position) const {
  return HexagonMask::CubeAt(position, outerRadius);
}

Vec2Int CaveLightingFog::CellUnder(const Renderer& renderer) const {
  return HexagonMask::CubeToCell(CaculateHexCoordinate(renderer.transform().position()));
}

int32_t CaveLightingFog::KeyOf(const Vec2Int& cell) const {
  // With a width of 11, cell (3, 2) has key 3 + 2 * 11 = 25. The column needs its own test, as
  // column 11 of row 2 would otherwise take the key of column 0 in row 3.
  const bool inside = cell.x >= 0 && cell.x < size.x && cell.y >= 0 && cell.y < size.y;
  return inside ? cell.x + cell.y * size.x : kOutside;
}

Ptr<CaveLightingFog::VisibleNode> CaveLightingFog::FindNode(int32_t key) {
  const auto found = _nodes.find(key);
  return found == _nodes.end() ? nullptr : &found->second;
}

void CaveLightingFog::CreateHexagonFogMaskTexture(const SceneObject& container, int32_t width, int32_t height,
                                                  float /*outRadius*/) {
  // Set first, because KeyOf measures the cells below against it.
  size = {width, height};
  ShaderGlobals().SetTexture(Ids::QzHexagonNodeMask, hexagonNodeTexture);
  _nodeVisibleFlags.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);

  for (const Ptr<Renderer> renderer : container.GetComponentsInChildren<Renderer>()) {
    const Vec2Int cell = CellUnder(*renderer);
    // Renderers outside the grid share one node under kOutside, which SetNodeVisible does not
    // reach but UpdateAllNodeRenderer does.
    const auto [entry, isNew] = _nodes.try_emplace(KeyOf(cell));
    VisibleNode& node = entry->second;
    if (isNew && entry->first != kOutside) node.centerPosition = {HexagonMask::CenterOf(cell, outerRadius), 0, 0};
    node.renderers.emplace_back(renderer);
    renderer->propertyBlock.SetVector(Ids::QzNodeCenterPosition, node.centerPosition);
  }
}

void CaveLightingFog::AddDynamicObject(const SceneObject& spawned, bool isForce) {
  for (const Ptr<Renderer> renderer : spawned.GetComponentsInChildren<Renderer>()) {
    const int32_t key = KeyOf(CellUnder(*renderer));
    const Ptr<VisibleNode> node = FindNode(key);
    // kOutside is tested by itself, since _nodes may hold a node under it.
    if (key == kOutside || !node) continue;

    renderer->propertyBlock.SetVector(Ids::QzNodeCenterPosition, node->centerPosition);
    // This marks the node and not its flags, so the next RefreshNodeMaskColor of the cell replaces
    // it.
    if (isForce) node->param.w = 1;
    // A renderer of a fully visible cell gets the values once and is not filed, so later changes
    // to the cell do not reach it.
    if (node->param.w >= 1) {
      renderer->propertyBlock.SetVector(Ids::QzHexagonNodeParam, node->param);
    } else {
      node->renderers.emplace_back(renderer);
    }
  }
}

void CaveLightingFog::SetNodeVisible(const Vec2& cell, bool revealed, bool withUpdateRenderer) {
  const int32_t key = KeyOf(Truncated(cell));
  if (!IsKey(key)) return;
  SetNodeDirectionVisible(key, kOwnBit, revealed);

  std::vector<int32_t> affected{key};
  for (int32_t direction = 0; direction < kSides; ++direction) {
    const int32_t neighbour = KeyOf(HexagonMask::Neighbour(Truncated(cell), direction));
    if (neighbour == kOutside) continue;
    // The neighbour sees this cell from the opposite side: the one in direction 1 records it under
    // (1 + 3) % 6 = 4.
    SetNodeDirectionVisible(neighbour, (direction + kSides / 2) % kSides, revealed);
    affected.push_back(neighbour);
  }
  if (withUpdateRenderer) UpdateNodesRenderer(affected);
}

void CaveLightingFog::SetPlantyNodesVisible(const std::vector<Vec2>& cells, bool revealed) {
  for (const Vec2& cell : cells) SetNodeVisible(cell, revealed, true);
}

void CaveLightingFog::SetPlantyNodesGradualVisible(const std::vector<Vec2>& cells, bool revealed) {
  for (const Vec2& cell : cells) {
    const int32_t key = KeyOf(Truncated(cell));
    // When revealing, this also drops a cell that is listed twice, as the first pass has set its
    // own bit.
    if (!IsKey(key) || _nodeVisibleFlags[key] >> kOwnBit & 1) continue;
    // Queued before SetNodeVisible, which raises the visibility to 1 at once: UpdateNodesRenderer
    // then skips the cell, and OnUpdate supplies the fading value. A cell without a node is not
    // queued, because OnUpdate looks keys up with at().
    if (FindNode(key)) gradualNodes.push_back(key);
    SetNodeVisible(cell, revealed, true);
  }
}

void CaveLightingFog::SetAllNodeVisible(bool revealed) {
  // Revealing sets the bits of all six neighbours too, even those beyond the border, so border
  // cells get the same shape as inner ones.
  std::fill(_nodeVisibleFlags.begin(), _nodeVisibleFlags.end(), revealed ? UINT8_MAX : 0);
  for (int32_t key = 0; IsKey(key); ++key) RefreshNodeMaskColor(key);
  UpdateAllNodeRenderer();
}

void CaveLightingFog::SetNodeDirectionVisible(int32_t key, int32_t direction, bool revealed) {
  if (!IsKey(key) || direction < 0 || direction > kOwnBit) return;
  uint8_t& flags = _nodeVisibleFlags[key];
  flags = static_cast<uint8_t>(revealed ? flags | 1 << direction : flags & ~(1 << direction));
  RefreshNodeMaskColor(key);
}

void CaveLightingFog::RefreshNodeMaskColor(int32_t key) {
  const Ptr<VisibleNode> node = FindNode(key);
  if (!IsKey(key) || !node) return;
  const uint8_t flags = _nodeVisibleFlags[key];
  // A hidden cell keeps its variant and rotation, while shape and visibility drop to 0.
  node->param =
      flags >> kOwnBit & 1 ? Vec4(HexagonMask::EdgeShape(flags), 1) : Vec4(0, node->param.y, node->param.z, 0);
}

void CaveLightingFog::VisibleNode::UpdateRenderers() {
  // Renderers destroyed since the last update leave the list here, before the loop follows the
  // handles.
  std::erase_if(renderers, [](const Handle<Renderer>& renderer) { return !renderer; });
  for (const Handle<Renderer>& renderer : renderers) renderer->propertyBlock.SetVector(Ids::QzHexagonNodeParam, param);
}

void CaveLightingFog::UpdateNodeRenderer(int32_t key) {
  if (const Ptr<VisibleNode> node = FindNode(key)) node->UpdateRenderers();
}

void CaveLightingFog::UpdateNodesRenderer(const std::vector<int32_t>& keys) {
  for (const int32_t key : keys) {
    if (!Contains(gradualNodes, key)) UpdateNodeRenderer(key);
  }
}

void CaveLightingFog::UpdateAllNodeRenderer() {
  for (auto& [key, node] : _nodes) node.UpdateRenderers();
}

void CaveLightingFog::OnUpdate() {
  for (const int32_t key : gradualNodes) {
    VisibleNode& node = _nodes.at(key);
    // At the default speed of 100 a fade takes 255 / 100 = 2.55 seconds. The clamp ends it on
    // exactly 255, the value the second loop waits for.
    node.current = Clamp(node.current + Time().deltaTime() * speed, 0, kFadeEnd);
    node.param.w = node.current / kFadeEnd;
    node.UpdateRenderers();
  }
  // Backwards, so that removing an entry does not move one that is still to be looked at.
  for (int32_t i = Count(gradualNodes) - 1; i >= 0; --i) {
    VisibleNode& node = _nodes.at(gradualNodes[i]);
    if (node.current < kFadeEnd) continue;
    node.current = 0;
    RemoveAt(gradualNodes, i);
  }
}

void HexagonTerrainCollector::BuildTerrain(int32_t width, int32_t depth, float radius, float innerRadius) {
  mapWidth = width;
  mapDepth = depth;
  cellRadius = radius;
  cellInnerRadius = innerRadius;
  for (SceneObject* tile : object().children()) {
    const int32_t key = GetNodeIndex(InverseTransformNodePoint(tile->transform().position()));
    if (key >= 0) NodeTerrainMapping.Add(key, tile);
  }
}

Vec3 HexagonTerrainCollector::InverseTransformNodePoint(const Vec3& position) const {
  // Rows lie 1.5 radii apart and columns two inner radii. With a radius of 2 and an inner radius
  // of 1.7, a tile at x 5.1 and z 3 gives row 1, shift 1.7 and column 1. Both radii are divisors
  // here, so they must not be 0.
  const int32_t row = RoundToInt(2 * position.z / (3 * cellRadius));
  const float shift = row % 2 > 0 ? cellInnerRadius : 0;  // Odd rows below 0 are not shifted.
  return {RoundToInt((position.x - shift) / (2 * cellInnerRadius)), 0, row};
}

int32_t HexagonTerrainCollector::GetNodeIndex(const Vec3& point) const {
  return SaturateCast<int32_t>(point.x) + mapWidth * SaturateCast<int32_t>(point.z) + 1;
}

void HexagonTerrainCollector::SetNodeTerrainsEnable(const std::optional<std::vector<int32_t>>& keys, bool enable) {
  if (!keys) return;
  for (const int32_t key : *keys) {
    const auto tile = NodeTerrainMapping.Find(key);
    if (tile && *tile) (*tile)->SetActive(enable);
  }
}

void HexagonTerrainCollector::HideAllNode() {
  for (const auto& [key, tile] : NodeTerrainMapping) {
    if (tile) tile->SetActive(false);
  }
}

void HexagonTerrainCollector::AddDynamicTerrains(CaveLightingFog& fog) {
  for (const auto& [key, tile] : NodeTerrainMapping) {
    // Forced, so a tile shows at once where the fog has a node for its cell.
    if (tile) fog.AddDynamicObject(*tile, true);
  }
}

}  // namespace Brask
