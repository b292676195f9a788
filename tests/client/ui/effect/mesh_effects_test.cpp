/*
 * Checks the effects that change how canvas graphics and the renderers below them are drawn: clip
 * rectangles, extra UV channels, replaced quads, counted material copies and a graphic that draws
 * a mesh. A test builds a small scene below the fixture's canvas, calls Step to run a frame, and
 * then reads the drawn geometry, a property block or a material. Clip data takes two hops, from
 * the group that measures a rectangle to the item that hands it on, so both have to be refreshed
 * in that order. The material tests look straight into ModifiedMaterial's table, which does not
 * belong to a scene object, so their counts and indexes need it to be empty at the start.
 */
#include "client/ui/effect/mesh_mask.h"
#include "client/ui/effect/ui_mesh.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

class MeshEffectsTest : public EngineTest {
 protected:
  // Without a parent the panel hangs directly below the canvas, so its anchored position counts
  // from the middle of the canvas.
  UiTransform& Panel(const Vec2& size, Ptr<Transform> parent = nullptr) {
    return UiTransform::Create("Panel", parent ? parent : &canvas.transform(), size);
  }

  // Reads the renderer's own property block, not its material, because that is where the item
  // leaves the rectangle for a mesh.
  static Vec4 ClipOf(const Renderer& renderer) { return renderer.propertyBlock.GetVector(UIMeshMaskItem::UIClipRect); }

  Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
};

// The item sits between the group and what is clipped: it takes the rectangle from the group above
// it and passes it to the renderer and the image below it.
TEST_F(MeshEffectsTest, AnItemHandsItsGroupsRectangleToRenderersAndGraphicsBelowIt) {
  auto& panel = Panel({200, 100});
  panel.anchoredPosition = {10, 20};
  auto& group = panel.object().AddComponent<UIMeshMaskGroup>();
  auto& item = SceneObject::Create("Item", &panel).AddComponent<UIMeshMaskItem>();
  auto& renderer = SceneObject::Create("Model", &item.transform()).AddComponent<MeshRenderer>();
  auto& image = Panel({10, 10}, &item.transform()).object().AddComponent<Image>();
  auto& data = image.object().AddComponent<UIMaskItemUVData>();
  Step();

  // The canvas covers 1920 x 1080 around its middle; the panel's centre is 10 right and 20 up of it.
  const Vec4 expected(960 + 10 - 100, 540 + 20 - 50, 960 + 10 + 100, 540 + 20 + 50);
  EXPECT_THAT(group.ClipRect, IsCloseTo(expected));
  EXPECT_THAT(ClipOf(renderer), IsCloseTo(expected));
  EXPECT_THAT(data.clipRect, IsCloseTo(expected));
  // The corners travel with the vertices: uv1 carries the lower left one, here (870, 510), and uv2
  // the upper right one, here (1070, 610).
  for (const UiVertex& vertex : image.drawn().geometry.vertices) {
    EXPECT_THAT(vertex.uv1, IsCloseTo(Vec2(expected.x, expected.y)));
    EXPECT_THAT(vertex.uv2, IsCloseTo(Vec2(expected.z, expected.w)));
  }

  panel.anchoredPosition = {0, 0};
  Step();
  // The item copies the rectangle stored in the group, which was measured at the old position, so
  // this call alone changes nothing.
  item.UpdateUIClipRect();
  EXPECT_THAT(ClipOf(renderer), IsCloseTo(expected)) << "nothing moves until the group is refreshed";
  group.RefreshClipRect();
  // With the panel back in the middle the rectangle runs from 960 - 100 and 540 - 50 to 960 + 100
  // and 540 + 50. The group must measure before the item copies.
  item.UpdateUIClipRect();
  EXPECT_THAT(ClipOf(renderer), IsCloseTo(Vec4(860, 490, 1060, 590)));
}

TEST_F(MeshEffectsTest, WithoutAGroupOrARectangleNothingIsClipped) {
  auto& plain = SceneObject::Create("Plain");
  // The object has no UI rectangle to measure, so the group falls back to the open rectangle as
  // soon as it is added.
  EXPECT_EQ(plain.AddComponent<UIMeshMaskGroup>().ClipRect, kOpenClipRect);
  auto& item = SceneObject::Create("Item").AddComponent<UIMeshMaskItem>();
  auto& renderer = SceneObject::Create("Model", &item.transform()).AddComponent<MeshRenderer>();
  Step();
  EXPECT_EQ(ClipOf(renderer), kOpenClipRect);
  // The right edge is the largest float, so no finite x lies beyond it.
  EXPECT_EQ(kOpenClipRect.z, std::numeric_limits<float>::max());
}

TEST_F(MeshEffectsTest, TheUvDataAddsItsChannelsToThoseTheCanvasPasses) {
  // A channel that is already set shows that the component adds its bits to the mask and does not
  // replace it. No frame is needed, since this happens when the component is added.
  canvas.extraChannels = kNormalChannel;
  Panel({10, 10}).object().AddComponent<Image>().object().AddComponent<UIMaskItemUVData>();
  EXPECT_EQ(canvas.extraChannels, kNormalChannel | kUv1Channel | kUv2Channel);
}

TEST_F(MeshEffectsTest, MaskClipSwitchesTheSharedMaterialsAndTheLayerControllerSortsItsRenderer) {
  auto& item = SceneObject::Create("Item").AddComponent<UIMeshMaskItem>();
  auto& renderer = SceneObject::Create("Model", &item.transform()).AddComponent<MeshRenderer>();
  auto& material = Create<Material>(Handle(Create<Shader>("Model")));
  renderer.SetSharedMaterial(material);
  // The keyword goes onto the shared material itself, so other renderers that use this material
  // switch with it. The material has to be assigned first, because the item finds it through the
  // renderer below it.
  item.SetMaterialUseMaskClip();
  EXPECT_TRUE(material.HasKeyword("UI_MASK_CLIP"));

  auto& controller = renderer.object().AddComponent<UIMeshRenderLayerController>(
      [](UIMeshRenderLayerController& added) { added.sortingOrder = 7; });
  Step();
  // The test never assigns meshRenderer; the controller fills it in with the renderer of its own
  // object.
  EXPECT_EQ(controller.meshRenderer, Handle(renderer));
  EXPECT_EQ(renderer.sortingLayerName, "UI");
  EXPECT_EQ(renderer.sortingOrder, 7);
}

TEST_F(MeshEffectsTest, KeepUv1GivesTheQuadTheUnitSquare) {
  auto& image = Panel({10, 10}).object().AddComponent<Image>();
  image.object().AddComponent<UIKeepuv1>();
  Step();
  std::vector<Vec2> uv1;
  for (const UiVertex& vertex : image.drawn().geometry.vertices) uv1.push_back(vertex.uv1);
  // The values follow the quad's vertex order, around the square from the origin: up, across and
  // down again.
  EXPECT_THAT(uv1, ElementsAre(Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)));
}

// The radius is 50 at full ability, whatever the size of the panel, which is 300 x 300 here.
TEST_F(MeshEffectsTest, TheHexagonPutsEachCornerAtItsAbilityTimesFifty) {
  auto& image = Panel({300, 300}).object().AddComponent<Image>();
  image.SetColor(kRed);
  auto& hexagon = image.object().AddComponent<HexagramMesh>();
  Step();
  const UiGeometry& geometry = image.drawn().geometry;
  ASSERT_EQ(geometry.vertices.size(), 7u);
  using Triangle = std::array<int32_t, 3>;
  // The six triangles form a fan around vertex 0, the centre; the last one closes the ring by
  // going back to vertex 1.
  EXPECT_THAT(geometry.triangles, ElementsAre(Triangle{0, 1, 2}, Triangle{0, 2, 3}, Triangle{0, 3, 4},
                                              Triangle{0, 4, 5}, Triangle{0, 5, 6}, Triangle{0, 6, 1}));
  EXPECT_EQ(geometry.vertices[0].position, Vec3(0));
  EXPECT_THAT(geometry.vertices[1].position, IsCloseTo(Vec3(50, 0, 0)));
  // Corners are 60 degrees apart, so the second lies at 50 * cos 60 = 25 and 50 * sin 60 = 43.3.
  EXPECT_THAT(geometry.vertices[2].position, IsCloseTo(Vec3(25, 43.3f, 0)));
  EXPECT_EQ(geometry.vertices[2].color, ToColor32(kRed));

  // The second ability is 0 and pulls vertex 2 into the centre. The third is 0.5 and puts vertex 3
  // at radius 25 and 120 degrees, which is (-12.5, 21.65).
  hexagon.abilities = {1, 0, 0.5f, 1, 1, 1};
  hexagon.Refresh();
  Step();
  EXPECT_THAT(image.drawn().geometry.vertices[2].position, IsCloseTo(Vec3(0, 0, 0)));
  EXPECT_THAT(image.drawn().geometry.vertices[3].position, IsCloseTo(Vec3(-12.5f, 21.65f, 0)));
}

// A copy is identified by its base material and a number together: the same pair shares one copy
// and raises its count, another number gets a copy of its own.
TEST_F(MeshEffectsTest, MaterialCopiesAreCountedByBaseAndGraphic) {
  auto& base = Create<Material>(Handle(Create<Shader>("UI")));
  Material& first = ModifiedMaterial::Add(base, 5);
  EXPECT_EQ(&ModifiedMaterial::Add(base, 5), &first);
  EXPECT_NE(&ModifiedMaterial::Add(base, 6), &first);
  EXPECT_EQ(ModifiedMaterial::s_Entries()[0].count, 2);
  // The handle turns false once its material is destroyed, which makes the end of the copy visible
  // without touching the dead object.
  const Handle<Material> copy(first);
  ModifiedMaterial::Remove(copy);
  Step();
  EXPECT_TRUE(copy);
  // The count goes from 2 to 1 with the first removal and to 0 with this one; the copy is gone
  // after the next frame, and the entry for number 6 is the one left.
  ModifiedMaterial::Remove(copy);
  Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(ModifiedMaterial::s_Entries().size(), 1u);
}

TEST_F(MeshEffectsTest, TheCanvasMeshDrawsItsMeshAndCopiesAnimatedPropertiesThatAreSet) {
  auto& shader = Create<Shader>("Glow");
  shader.properties.SetColor("_Color", kBlue);
  shader.properties.SetFloat("_Power", 2);
  auto& material = Create<Material>(Handle(shader));
  auto& object = Panel({10, 10}).object();
  auto& renderer = object.AddComponent<MeshRenderer>();
  // Material and property list are set in the initializer, so they are in place before the first
  // frame builds the graphic.
  auto& graphic = object.AddComponent<UIMesh>([&](UIMesh& added) {
    added.SetMaterial(material);
    added.m_AnimatableProperties = {{"_Color", ShaderPropertyType::Color}, {"_Power", ShaderPropertyType::Float}};
  });
  // The graphic switches the renderer off when it is added and on again when it is disabled, so
  // the mesh is not drawn twice.
  EXPECT_FALSE(renderer.enabled());
  Step();
  EXPECT_EQ(graphic.drawn().geometry.vertices.size(), 4u) << "without a mesh, an ordinary quad";
  EXPECT_EQ(renderer.sharedMaterial(), Handle(material));
  // What is drawn is a copy of the material. Animated values are written to that copy, which is
  // why the shared material still has a power of 2 at the end.
  Ptr<Material> drawn = graphic.modifiedMaterial();
  ASSERT_TRUE(drawn);
  EXPECT_EQ(graphic.drawn().materials[0], Handle(*drawn));

  renderer.propertyBlock.SetColor("_Color", kClear);
  renderer.propertyBlock.SetFloat("_Power", 5);
  Step();
  EXPECT_EQ(drawn->GetColor("_Color"), kBlue) << "a zero colour never overrides";
  EXPECT_EQ(drawn->GetFloat("_Power"), 5);
  EXPECT_EQ(material.GetFloat("_Power"), 2);

  auto& mesh = Create<Mesh>();
  graphic.m_mesh = mesh;
  // The vertices are marked dirty after the mesh is assigned, so that the next frame rebuilds the
  // graphic with it.
  graphic.SetVerticesDirty();
  Step();
  EXPECT_EQ(graphic.drawn().mesh, Handle(mesh));
  EXPECT_FALSE(graphic.takesPointerHits());

  graphic.SetEnabled(false);
  EXPECT_TRUE(renderer.enabled());
  Step();
  EXPECT_TRUE(ModifiedMaterial::s_Entries().empty());
}

}  // namespace
}  // namespace Brask
