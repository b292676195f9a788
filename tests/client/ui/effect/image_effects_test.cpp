/*
 * Checks the vertices, triangles and materials that the image effects produce for masks, mirrored
 * images, clipping and greying. A test sets up an image with sprites of known UVs, steps a frame
 * so that the mesh is built, and compares positions and UVs by vertex index. Quads run from the
 * lower left corner over the upper left and upper right to the lower right. Several effects meet
 * in the material: greying changes the shader inside a clip material but swaps the whole material
 * of a plain image.
 */
#include "client/ui/effect/image_clip.h"
#include "client/ui/effect/image_mask.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using Triangle = std::array<int32_t, 3>;

class ImageEffectsTest : public EngineTest {
 protected:
  // Makes an element of the given graphic type, on the canvas unless a parent is given. The
  // default 100 x 40 spans -50 to 50 and -20 to 20 around its centre, the numbers used in the
  // expected positions.
  template <class T = Image>
  T& Element(const Vec2& size = {100, 40}, Ptr<Transform> parent = nullptr) {
    return UiTransform::Create("Element", parent ? parent : &canvas.transform(), size).object().AddComponent<T>();
  }

  // An 8 x 8 texture of which the sprite shows the middle 4 x 4: outer UV (0.25, 0.25, 0.75, 0.75).
  static Sprite& MiddleSprite() {
    auto& sprite = Create<Sprite>(Create<Texture>(8, 8));
    sprite.rect = {2, 2, 4, 4};
    return sprite;
  }

  // The sprite covers its whole texture, so its UVs run from 0 to 1. At 100 pixels per unit its
  // preferred size equals its pixels, as the mirror test expects.
  static Sprite& WholeSprite(int32_t width, int32_t height) {
    auto& sprite = Create<Sprite>(Create<Texture>(width, height));
    sprite.pixelsPerUnit = 100;
    return sprite;
  }

  // This refers to the geometry last drawn and is not a copy, so call it after the Step that
  // builds the mesh, and again after a rebuild.
  static const std::vector<UiVertex>& Vertices(const Graphic& graphic) { return graphic.drawn().geometry.vertices; }

  // The shaders are created under the names the effects ask for, and before a test adds an effect.
  // The references are kept so that tests can check which shader a material uses.
  Shader& maskShader = Create<Shader>(ImageMaskEffect::kShader);
  Shader& clipShader = Create<Shader>(ImageClipEffect::kClipShader);
  Shader& clipGrayShader = Create<Shader>(ImageClipEffect::kGrayShader);
  Shader& grayShader = Create<Shader>(UIGray::kGrayShader);
  Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
};

TEST_F(ImageEffectsTest, AMaskLikeTheImageGivesAnInnerQuadOfTheImageAndTheWholeMaskSprite) {
  auto& image = Element();
  image.SetSprite(WholeSprite(10, 10));
  auto& mask = image.object().AddComponent<ImageMaskEffect>();
  mask.SetMaskSprite(MiddleSprite());
  // The position is the mask's centre measured from the image's lower left corner, so (50, 20)
  // with the size 100 x 40 covers the image exactly.
  mask.SetMaskPos({50, 20});
  mask.SetMaskSize({100, 40});
  Step();

  const auto& vertices = Vertices(image);
  ASSERT_EQ(vertices.size(), 12u);
  // Vertices 0 to 3 are the image, 4 to 7 the inner quad and 8 to 11 the mask. As the mask covers
  // the image, the inner quad coincides with it, and its uv1 stays 0.
  for (int i = 0; i < 4; ++i) {
    EXPECT_THAT(vertices[4 + i].position, IsCloseTo(vertices[i].position)) << i;
    EXPECT_THAT(vertices[4 + i].uv0, IsCloseTo(vertices[i].uv0)) << i;
    EXPECT_THAT(vertices[4 + i].uv1, IsCloseTo(Vec2(0))) << i;
  }
  EXPECT_THAT(vertices[8].uv1, IsCloseTo(Vec2(0.25f, 0.25f)));
  EXPECT_THAT(vertices[9].uv1, IsCloseTo(Vec2(0.25f, 0.75f)));
  EXPECT_THAT(vertices[10].uv1, IsCloseTo(Vec2(0.75f, 0.75f)));
  EXPECT_THAT(vertices[11].uv1, IsCloseTo(Vec2(0.75f, 0.25f)));
  // The frame between the image quad and the inner quad, then the mask quad.
  EXPECT_THAT(
      image.drawn().geometry.triangles,
      ElementsAre(Triangle{0, 1, 4}, Triangle{4, 1, 5}, Triangle{5, 1, 2}, Triangle{5, 2, 6}, Triangle{6, 2, 3},
                  Triangle{6, 3, 7}, Triangle{7, 3, 0}, Triangle{7, 0, 4}, Triangle{8, 9, 10}, Triangle{10, 11, 8}));
  // The vertices added by the effect carry zeros in the attributes they do not use.
  for (const UiVertex& added : std::span(vertices).subspan(4)) {
    EXPECT_EQ(added.normal, Vec3(0));
    EXPECT_EQ(added.tangent, Vec4(0));
    EXPECT_EQ(added.uv2, Vec2(0));
    EXPECT_EQ(added.uv3, Vec2(0));
  }
  EXPECT_EQ(&image.material(), &mask.maskMaterial());
  EXPECT_EQ(mask.maskMaterial().GetTexture("_MaskTex"), mask.maskSprite()->texture);
  EXPECT_EQ(mask.maskMaterial().GetFloat("_MaskReverse"), 0);
  // The switch reaches the material directly, without a new frame.
  mask.SetReverse(true);
  EXPECT_EQ(mask.maskMaterial().GetFloat("_MaskReverse"), 1);
}

TEST_F(ImageEffectsTest, AMaskBeyondTheLeftEdgeIsClippedThereAndStartsMidwayThroughItsSprite) {
  auto& image = Element();
  image.SetSprite(WholeSprite(10, 10));
  auto& mask = image.object().AddComponent<ImageMaskEffect>();
  mask.SetMaskSprite(MiddleSprite());
  mask.SetMaskPos({0, 20});
  mask.SetMaskSize({40, 40});
  Step();

  // The mask spans x -70 to -30 over an image from -50 to 50.
  const auto& vertices = Vertices(image);
  EXPECT_THAT(vertices[4].position, IsCloseTo(Vec3(-50, -20, 0)));
  EXPECT_THAT(vertices[6].position, IsCloseTo(Vec3(-30, 20, 0)));
  EXPECT_THAT(vertices[4].uv0, IsCloseTo(Vec2(0, 0)));
  // The visible part ends 20 pixels into the 100 pixel image, so u is 20 / 100 = 0.2.
  EXPECT_THAT(vertices[6].uv0, IsCloseTo(Vec2(0.2f, 1)));
  // Half of the 40 pixel mask is cut off on the left, so the mask starts halfway through its
  // sprite: 0.25 + 0.5 x 0.5 = 0.5. Its right edge is not cut and keeps 0.75.
  EXPECT_THAT(vertices[8].uv1, IsCloseTo(Vec2(0.5f, 0.25f)));
  EXPECT_THAT(vertices[10].uv1, IsCloseTo(Vec2(0.75f, 0.75f)));
  EXPECT_EQ(vertices[8].color, vertices[0].color);
}

TEST_F(ImageEffectsTest, ADisabledMaskLeavesTheMeshAndMaterialAlone) {
  auto& image = Element();
  auto& mask = image.object().AddComponent<ImageMaskEffect>();
  Step();
  // The mask is enabled for one frame first, so switching it off has to bring back the plain quad
  // and the default material.
  mask.SetEnabled(false);
  Step();
  EXPECT_EQ(Vertices(image).size(), 4u);
  EXPECT_EQ(&image.material(), &Canvas::DefaultMaterial());
}

TEST_F(ImageEffectsTest, AMirrorPrefersTwiceItsSpriteAlongTheMirroredAxis) {
  auto& mirror = Element<ImageMirror>();
  // Without a sprite there is nothing to double, so the preferred size is 0 and the mesh is one
  // ordinary quad.
  EXPECT_EQ(mirror.PreferredSize(kHorizontal), 0);
  Step();
  EXPECT_EQ(Vertices(mirror).size(), 4u) << "an ordinary image without a sprite";

  mirror.SetSprite(WholeSprite(100, 40));
  EXPECT_EQ(mirror.PreferredSize(kHorizontal), 200);
  EXPECT_EQ(mirror.PreferredSize(kVertical), 40);
  // The doubling moves to the other axis: 100 stays as it is and 40 becomes 80. SetNativeSize then
  // applies both values.
  mirror.SetMirrorType(MirrorType::UpToDown);
  EXPECT_EQ(mirror.PreferredSize(kHorizontal), 100);
  EXPECT_EQ(mirror.PreferredSize(kVertical), 80);
  mirror.SetNativeSize();
  EXPECT_EQ(mirror.uiTransform().sizeDelta, Vec2(100, 80));
}

TEST_F(ImageEffectsTest, AMirrorDrawsEachHalfWithItsOwnCorners) {
  // One expected corner: the mirror type, the index of the vertex, and its position and UV.
  struct Case {
    MirrorType type;
    int vertex;
    Vec3 position;
    Vec2 uv;
  };
  // A 200 x 40 rectangle: x from -100 over 0 to 100, y from -20 over 0 to 20.
  const Case cases[] = {
      {MirrorType::LeftToRight, 2, {0, 20, 0}, {1, 1}},    {MirrorType::LeftToRight, 6, {100, 20, 0}, {0, 1}},
      {MirrorType::LeftToRight, 7, {100, -20, 0}, {0, 0}}, {MirrorType::RightToLeft, 0, {-100, -20, 0}, {1, 0}},
      {MirrorType::RightToLeft, 6, {100, 20, 0}, {1, 1}},  {MirrorType::UpToDown, 0, {-100, -20, 0}, {0, 1}},
      {MirrorType::UpToDown, 2, {100, 0, 0}, {1, 0}},      {MirrorType::DownToUp, 5, {-100, 20, 0}, {0, 0}},
      {MirrorType::DownToUp, 7, {100, 0, 0}, {1, 1}},
  };
  auto& mirror = Element<ImageMirror>({200, 40});
  mirror.SetSprite(WholeSprite(100, 40));
  for (const Case& each : cases) {
    mirror.SetMirrorType(each.type);
    Step();
    ASSERT_EQ(Vertices(mirror).size(), 8u);
    // The type and the vertex index are printed on failure, since the loop shares these checks
    // between cases.
    EXPECT_THAT(Vertices(mirror)[each.vertex].position, IsCloseTo(each.position)) << int(each.type) << each.vertex;
    EXPECT_THAT(Vertices(mirror)[each.vertex].uv0, IsCloseTo(each.uv)) << int(each.type) << each.vertex;
  }
  EXPECT_THAT(mirror.drawn().geometry.triangles,
              ElementsAre(Triangle{0, 1, 2}, Triangle{2, 3, 0}, Triangle{4, 5, 6}, Triangle{6, 7, 4}));
}

TEST_F(ImageEffectsTest, AClipEffectPutsTheMaskCornersIntoUv1AndSwitchesToGrey) {
  auto& image = Element();
  auto& clip = image.object().AddComponent<ImageClipEffect>();
  clip.SetMaskSprite(MiddleSprite());
  Step();
  const auto& vertices = Vertices(image);
  // uv1 holds the corners of the mask sprite's own area, 2 / 8 = 0.25 and 6 / 8 = 0.75, and not of
  // its whole texture.
  EXPECT_THAT(vertices[0].uv1, IsCloseTo(Vec2(0.25f, 0.25f)));
  EXPECT_THAT(vertices[1].uv1, IsCloseTo(Vec2(0.25f, 0.75f)));
  EXPECT_THAT(vertices[2].uv1, IsCloseTo(Vec2(0.75f, 0.75f)));
  EXPECT_THAT(vertices[3].uv1, IsCloseTo(Vec2(0.75f, 0.25f)));
  EXPECT_EQ(&image.material(), &clip.maskMaterial());
  EXPECT_EQ(clip.maskMaterial().GetTexture("_MaskTex"), clip.maskSprite()->texture);

  // The component would grey at its start by default. That is turned off here so that only the
  // calls below change the shader.
  auto& gray = image.object().AddComponent<UIGray>([](UIGray& added) { added.isStartGray = false; });
  gray.SetGray(true);
  EXPECT_EQ(clip.maskMaterial().shader(), Handle(clipGrayShader));
  EXPECT_EQ(&image.material(), &clip.maskMaterial()) << "the clip material stays";
  gray.ChangeGray();
  EXPECT_EQ(clip.maskMaterial().shader(), Handle(clipShader));
}

TEST_F(ImageEffectsTest, AnInnerClipLeavesAHoleMappedIntoTheSprite) {
  auto& image = Element<ImageInnerClip>();
  image.SetSprite(WholeSprite(10, 10));
  // The clip rectangle is given relative to the centre of the image. Its left edge maps to u =
  // (-25 + 50) / 100 = 0.25 and its lower edge to v = (-10 + 20) / 40 = 0.25.
  image.SetClipRect({-25, -10, 50, 20});
  Step();
  const auto& vertices = Vertices(image);
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_THAT(vertices[4].position, IsCloseTo(Vec3(-25, -10, 0)));
  EXPECT_THAT(vertices[4].uv0, IsCloseTo(Vec2(0.25f, 0.25f)));
  EXPECT_THAT(vertices[6].position, IsCloseTo(Vec3(25, 10, 0)));
  EXPECT_THAT(vertices[6].uv0, IsCloseTo(Vec2(0.75f, 0.75f)));
  EXPECT_THAT(vertices[5].position, IsCloseTo(Vec3(-25, 10, 0)));
  EXPECT_THAT(vertices[7].uv0, IsCloseTo(Vec2(0.75f, 0.25f)));
  // The frame only: the inner rectangle is the hole.
  EXPECT_THAT(image.drawn().geometry.triangles,
              ElementsAre(Triangle{0, 1, 4}, Triangle{1, 5, 4}, Triangle{1, 2, 5}, Triangle{2, 6, 5}, Triangle{2, 3, 6},
                          Triangle{3, 7, 6}, Triangle{3, 0, 7}, Triangle{0, 4, 7}));

  // Setting an equal rectangle must not mark the image for a rebuild, so the count stays the same
  // after a frame.
  const int builds = image.rebuildCount();
  image.SetClipRect({-25, -10, 50, 20});
  Step();
  EXPECT_EQ(image.rebuildCount(), builds);
}

TEST_F(ImageEffectsTest, GreyingChangesOnlyDefaultAndGreyMaterials) {
  auto& parent = Element();
  auto& plain = Element({10, 10}, &parent.transform());
  auto& custom = Element({10, 10}, &parent.transform());
  // A material that is neither the default nor the grey one. The child keeps it both when the
  // children are greyed and when they are restored.
  auto& own = Create<Material>(Handle(clipShader));
  custom.SetMaterial(own);
  auto& gray = parent.object().AddComponent<UIGray>([](UIGray& added) { added.isStartGray = false; });
  Step();
  EXPECT_EQ(&parent.material(), &Canvas::DefaultMaterial());

  gray.SetChildrenGray(true);
  EXPECT_EQ(&plain.material(), &UIGray::GrayMat());
  EXPECT_EQ(&custom.material(), &own);
  EXPECT_EQ(UIGray::GrayMat().shader(), Handle(grayShader));
  gray.SetChildrenGray(false);
  EXPECT_EQ(&plain.material(), &Canvas::DefaultMaterial());
  EXPECT_EQ(&custom.material(), &own);

  // The component remembers that it is grey, so a repeated call returns without touching the
  // material set in between. Turning grey off afterwards writes the default material, even over
  // that one.
  gray.SetGray(true);
  parent.SetMaterial(own);
  gray.SetGray(true);
  EXPECT_EQ(&parent.material(), &own) << "the second call changes nothing";
  gray.ChangeGray();
  EXPECT_EQ(&parent.material(), &Canvas::DefaultMaterial());
}

TEST_F(ImageEffectsTest, GreyComponentsGreyAtTheirStart) {
  auto& parent = Element();
  auto& child = Element({10, 10}, &parent.transform());
  // Left at its defaults, the component greys its own image and the child's in the first frame,
  // without a call to SetGray.
  parent.object().AddComponent<UIGray>();
  Step();
  EXPECT_EQ(&parent.material(), &UIGray::GrayMat());
  EXPECT_EQ(&child.material(), &UIGray::GrayMat());
}

}  // namespace
}  // namespace Brask
