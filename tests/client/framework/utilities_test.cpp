/*
 * Covers the small helpers of the client: digests, buffers and compression, view mathematics, id
 * lists, object look-ups, text colours, and the same operations as scripts call them. Tests of
 * pure functions use no fixture; the others take the client fixture and call StartClient only
 * where a script has to run. Script results are compared as one text with spaces between the
 * values, so the number type shows as well: 11.0 is a float and 7 an integer.
 */
#include <sstream>

#include "client/framework/scene/scene_extension.h"
#include "client/framework/scene/scene_utility.h"
#include "client/framework/util/buffer_utils.h"
#include "client/framework/util/hash_helper.h"
#include "client/framework/util/id_lists.h"
#include "client/framework/util/math_view_utils.h"
#include "client/framework/util/util.h"
#include "client/framework/util/zip_utils.h"
#include "client/ui/theme/ui_theme.h"
#include "platform/files/assets.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using namespace std::string_literals;

using UtilitiesTest = ClientTest;

TEST(BytesTest, DigestsAndBuffers) {
  EXPECT_EQ(HashHelper::HashBytes("abc", "Md5"), "900150983cd24fb0d6963f7d28e17f72");
  // A digest that is not supported yields an empty text and no exception.
  EXPECT_EQ(HashHelper::HashBytes("abc", "sha256"), "");
  // MD5String replaces what ASCII cannot hold by question marks, one for each UTF-16 unit: é gives
  // one and the emoji, a surrogate pair, two. Different texts can therefore share a digest,
  // whereas Util::md5 keeps é distinct.
  EXPECT_EQ(HashHelper::MD5String("aé😀"), HashHelper::MD5Bytes("a???"));
  EXPECT_NE(Util::md5("é"), HashHelper::MD5String("é"));
  // A text is preceded by its length as four little-endian bytes, here 2; a number is written
  // bare, so -2 becomes FE FF. The s suffix is needed because the expected text contains zero
  // bytes.
  EXPECT_EQ(BufferUtils::GetBytes("ab"s) + BufferUtils::GetBytes(int16_t{-2}), "\2\0\0\0ab\xFE\xFF"s);
  // Two bytes from offset 2 would end at 4, past the three that exist.
  EXPECT_THROW(BufferUtils::GetBytes("abc", 2, 2), ArgumentError);
}

TEST(BytesTest, InflationIsWholeAndBounded) {
  const std::string text(100000, 'x');
  const std::string packed = ZipUtils::CompressBytes(text);

  EXPECT_EQ(ZipUtils::DecompressBytes(packed), text);
  // These bytes do not come from CompressBytes, so they pin the format itself and not just the
  // round trip.
  EXPECT_EQ(ZipUtils::DecompressBytes("\x4B\x4C\x4A\x06\x00"s), "abc");
  EXPECT_EQ(ZipUtils::DecompressBytes(ZipUtils::CompressBytes("")), "");
  EXPECT_EQ(Util::UnzipBytes(ZipUtils::CompressStringGZip(text)), text);
  // A stream that lacks its last byte is an error, not a shorter text.
  EXPECT_THROW(ZipUtils::DecompressBytes(packed.substr(0, packed.size() - 1)), DataError);
  // The limit is one byte below the 100000 that the text needs.
  EXPECT_THROW(ZipUtils::DecompressBytes(packed, 99999), DataError);
}

TEST(ViewMathTest, AnglesAndRotations) {
  // The integer version gives 44 for the diagonal, and the other quadrants mirror that value: 180
  // - 44 = 136, 180 + 44 = 224 and 360 - 44 = 316. The zero vector gives 0. The float version
  // checked below is close to the exact 225.
  const std::pair<Vec2Int, int> angles[] = {{{1, 1}, 44},   {{-1, 1}, 136}, {{-1, -1}, 224}, {{1, -1}, 316},
                                            {{0, -1}, 270}, {{1, 0}, 0},    {{0, 0}, 0},     {{-3, -4}, 233}};
  for (const auto& [direction, angle] : angles) EXPECT_EQ(MathViewUtils::Vector2ToAngle(direction), angle);
  EXPECT_NEAR(MathViewUtils::Vector2ToAngle(Vec2(-1, -1)), 225, 1e-4);
  EXPECT_EQ(MathViewUtils::VectorToAngle60({}), 330);
  // 315 lies midway between 270 and 360; it goes up, and 360 wraps to 0.
  EXPECT_EQ(MathViewUtils::RoundAngleTo90(315), 0);
  // Coordinates are cut and not rounded: 10 * cos 30° = 8.66 becomes 8, and 10 * sin 30° arrives
  // just below 5 and becomes 4. The height of 5 is kept.
  EXPECT_EQ(MathViewUtils::RotationPosY({}, {10, 5, 0}, 30), Vec3Int(8, 5, 4));
  EXPECT_THAT(MathViewUtils::RotAround(90, kForward, kUp), IsCloseTo(kLeft));
  // The fixed-point number has 32 fractional bits, so its raw value is 1.5 * 2^32.
  EXPECT_EQ(MathViewUtils::ToVector3Fixed({1.5f, 0, 0}).x.RawValue(), 6442450944);
}

TEST(BezierPathTest, EvenlySpacedPointsOnALineGiveControlPointsAtThirds) {
  const auto path = SceneExtension::BezierPathThrough({}, {{3, 0, 0}, {6, 0, 0}, {9, 0, 0}});

  // Each segment contributes its end point first and then its two control points, so 3 is followed
  // by 1 and 2. The start point is not part of the path.
  const float expected[] = {3, 1, 2, 6, 4, 5, 9, 7, 8};
  // Must stop the test on a mismatch, because the loop below indexes expected by the size of path.
  ASSERT_EQ(path.size(), std::size(expected));
  for (size_t i = 0; i < path.size(); ++i) EXPECT_NEAR(path[i].x, expected[i], 1e-4);
}

TEST_F(UtilitiesTest, AnIdListEndsAtItsFirstSingleCharacter) {
  // 字 takes three bytes but is a single character, so it ends the list and "unread" is never taken
  // in. A byte count would miss it.
  WriteFile("ids.txt", "\xEF\xBB\xBFWord\r\n  \r12\n0012\n字\nunread");
  FileIntIDList numbers(root() + "/ids.txt");

  numbers.ReadFromFile();

  // The three texts Word, 12 and 0012 give only two numbers: Word counts as 0, and 12 and 0012 are
  // the same. Look-ups by text ignore case.
  EXPECT_EQ(numbers.GetIdCount(), 2);
  EXPECT_TRUE(numbers.IDInList(12) && numbers.IDInList(0));
  EXPECT_EQ(numbers.FileStringIDList::GetIdCount(), 3);
  EXPECT_TRUE(numbers.FileStringIDList::IDInList("WORD"));
}

TEST_F(UtilitiesTest, ScriptValuesAndTexts) {
  StartClient();
  RunLua("U, S = Brask.Util, Brask.SceneUtility");
  // Integers are checked against their range: 1 << 31 is one more than 32 bits can hold, and NaN
  // has no integer value. A fraction is cut when given as a number but refused as text. Uid takes
  // what follows the last underscore. The time text is read as UTC and returned in milliseconds,
  // so 01:46:40.5 on that day is 1000000000500, while 30 February is refused. SubString counts
  // UTF-16 units from 0: 字 is one and the emoji two, which makes three.
  const std::pair<const char*, const char*> cases[] = {
      {"U.Int(2.5), U.Int('7'), U.Int(nil), U.Long(1 << 62)", "2 7 0 4611686018427387904"},
      {"U.Float(0.375) * 100 // 1, U.Float(1.005)", "37.0 1.0"},
      {"(pcall(U.Int, 1 << 31)), (pcall(U.Int, '1.5')), (pcall(U.Long, 0 / 0))", "false false false"},
      {"U.Uid('server_1_1234'), U.HexNumber(-1), math.type(U.Random(0, 1.0))", "1234 FFFFFFFFFFFFFFFF float"},
      {"U.GetTimeByTimeStr('2001/9/9 01:46:40.5'), (pcall(U.GetTimeByTimeStr, '2001-02-30'))", "1000000000500 false"},
      {"S.SubString('a字😀b', 1, 3), S.InsertString('字b', 1, 'x'), (pcall(S.SubString, 'ab', 1, 2))", "字😀 字xb false"},
  };
  // The extra parentheses around pcall in the cases keep only its success flag and leave out the
  // error message.
  for (const auto& [expressions, expected] : cases) EXPECT_EQ(RunLua("return "s + expressions), expected);
}

TEST_F(UtilitiesTest, ScriptsMoveAndFindObjectsWithPlainNumbers) {
  StartClient();

  // The root moves to x = 1 and the button sits 10 further along, hence 11. Destroying the root
  // takes the button with it, but the script may still use its reference: IsNull tells that it is
  // gone, and GetLocalPosition returns the three fallback numbers it was given.
  EXPECT_EQ(RunLua(R"(
    local E, S = Brask.Engine, Brask.SceneUtility
    local root = E.SceneObject("Root")
    local button = E.SceneObject("Button", E.SceneObject("Panel", root.transform).transform)
    local transform = button.transform
    S.SetGoPostion(root, 1, 2, 3)
    S.SetTrLocalPos(transform, 10, 0, 0)
    S.SetSceneObjectLayer(root, 3, true)
    local x = S.GetWorldPosition(transform)
    local found = S.FindSceneObject("Root/Panel/Button") == button and S.FindSceneObject("Root") == root
    local layer = button.layer
    E.Object.DestroyImmediate(root)
    return x, found, layer, button:IsNull(), S.GetLocalPosition(transform, 7, 8, 9))"),
            "11.0 true 0 true 7.0 8.0 9.0");
}

TEST_F(UtilitiesTest, ScriptsReachEverySceneUtilityOperation) {
  // The 87 operations that the scripts are offered.
  std::istringstream names(
      "GetComponent GetParticleSystemRoots FindSceneObject FindChildSceneObject GetLocalPosition "
      "GetWorldPosition GetSceneObjectPos GetTrForward GetTrUp GetTrLocalScale GetEulerAngles "
      "GetLocalEulerAngles GetTrLocalValue GetLocalAnglesValue SetTrLocalPos SetTrWorldPos SetTrLocalPosition "
      "SetTrPosition SetGoLocalPos SetGoPostion SetGoPosition SetTransForward SetTransUp SetTrForward SetTrUp "
      "SetRectTrAnchoredPos SetTrLocalScale SetGoLocalScale SetGoLocalRotationIdentity SetTrAngles "
      "SetTrLocalAngles SetTrAnglesToY SetTransformLocalFace SetTransformLocalPos_RotY "
      "SetTransformLocalPosXZ_RotY QuaternionXVector3 GetDistancePostion GetAdditionPostion GetTransDisXZ "
      "GetDistanceXZ GetTrDirection CalXAngel TranslateWorldToLocalPosition BoundPositionInViewPoint "
      "GetWorldToScreenPos GetScreenToWorld SetRendererTexture SetRendererColor SetRendererFloat "
      "SetRendererKeywordEnable DarkenModel LightenModel SetRendererLayer SetRendererQueue SetSceneObjectLayer "
      "InitializeDissolveShaderGlobalProperty PlayPoolModelParticles StopPoolModelParticles "
      "EnableTrailsRenderers DisableTrailsRenderers RestartAnimationParticleSystem ResetParticleControl "
      "SetTimelineGenericBinding SetGenericBindingEx GetOutputs GetClipList SetSourceBinding "
      "EvaluatePlayableGraphs PlayPlayableGraphs StopPlayableGraphs RaycastWithHit SetHorizontalPerferredSize "
      "SetVerticalPerferredSize AddDropDownOption SetImageAlpha CreateSprite GetCurveFromJson "
      "GetEnumeratorCurrent GetBytes SubString InsertString GetPlatform GetSystemLanguage TweenDOMove "
      "UWAProfilerTag CheckIfInCompany ManagedCollectMemory");
  StartClient();

  std::vector<std::string> missing;
  // Reading splits at white space, so each literal above except the last must end in a space, or
  // two names would merge where the literals join. The check covers only that a function exists
  // under the name, not what it does.
  for (std::string name; names >> name;) {
    if (RunLua("return type(Brask.SceneUtility." + name + ")") != "function") missing.push_back(name);
  }

  EXPECT_THAT(missing, testing::IsEmpty());
}

TEST_F(UtilitiesTest, AColourNumberGoesThroughTheAdapterOrStraightToThePalette) {
  StartClient();
  auto& plain = SceneObject::Create("plain").AddComponent<PlainText>();
  auto& mesh = SceneObject::Create("mesh").AddComponent<MeshText>();
  auto& adapted = SceneObject::Create("adapted").AddComponent<PlainText>();
  // Not linked to its text, so that only a colour taken from the palette changes the text.
  auto& adapter = adapted.object().AddComponent<UITextColorAdapter>();
  SetGlobal("Plain", plain);
  SetGlobal("Mesh", mesh);
  SetGlobal("Adapted", adapted);
  const Color original = plain.color();

  RunLua("Plain:SetColorNumber(0)");
  EXPECT_EQ(plain.color(), original) << "without a theme nothing changes";

  // Defined only now, because the check above needs a client without a theme.
  Assets().Define(UITheme::kResource, [] {
    auto& theme = Create<UITheme>();
    theme.colors = {kRed, kBlue};
    return Handle(theme);
  });
  // The order matters: the second case expects the blue that the first has set. For the adapted
  // text the number stops at the adapter, which keeps it, so the text's own colour does not
  // change.
  const std::tuple<const char*, const TextGraphic*, Color> cases[] = {
      {"Plain:SetColorNumber(1)", &plain, kBlue},
      {"Plain:SetColorNumber(2)", &plain, kBlue},  // Beyond the palette.
      {"Mesh:SetColorNumber(0)", &mesh, kRed},
      {"Adapted:SetColorNumber(1)", &adapted, original},
  };
  for (const auto& [call, text, colour] : cases) {
    RunLua(call);
    EXPECT_EQ(text->color(), colour) << call;
  }
  EXPECT_EQ(adapter.colorNumber(), 1);
  EXPECT_THROW(RunLua("Plain:SetColorNumber(-1)"), Lua::ScriptError);
}

TEST_F(UtilitiesTest, ChildLookupsTakeTheirOwnOrder) {
  // root: a (c (button)), b (button), button
  SceneObject& root = SceneObject::Create("root");
  SceneObject& a = SceneObject::Create("a", &root.transform());
  SceneObject& deepButton = SceneObject::Create("button", &SceneObject::Create("c", &a.transform()).transform());
  SceneObject::Create("button", &SceneObject::Create("b", &root.transform()).transform());
  SceneObject& directButton = SceneObject::Create("button", &root.transform());
  // The deep button now lies under an inactive object, and both look-ups still have to find it.
  a.SetActive(false);

  // The search includes the object it starts from.
  EXPECT_EQ(SceneExtension::FindChildByName(root.transform(), "root"), &root.transform());
  EXPECT_EQ(SceneExtension::FindChildByName(root.transform(), "button"), &deepButton.transform()) << "depth first";
  EXPECT_FALSE(SceneExtension::FindChildByName(root.transform(), ""));
  EXPECT_EQ(SceneUtility::FindChildSceneObject(root, "button"), &directButton) << "a direct path first";
  // There is no c directly below the root, so the path is tried again further down and matches
  // under a.
  EXPECT_EQ(SceneUtility::FindChildSceneObject(root, "c/button"), &deepButton);
  EXPECT_FALSE(SceneUtility::FindChildSceneObject(root, "d"));
}

TEST_F(UtilitiesTest, AnimatorsAndRenderersAreAskedAndChangedInPlace) {
  auto& animator = SceneObject::Create("hero").AddComponent<Animator>();
  animator.controller = Create<AnimatorController>();
  const auto clip = [](const char* name, float length) { return Handle(Create<AnimationClip>(name, length)); };
  animator.controller->clips = {clip("stand", 2), clip("stand_attack", 3), clip("attack", 0.5f), clip("die", 4)};
  auto& renderer = animator.object().AddComponent<MeshRenderer>();
  const Handle<Shader> lit = Create<Shader>("Lit");
  renderer.sharedMaterials = {Create<Material>(lit), Create<Material>(lit)};

  // 0.5 is the length of attack, so the two clips listed before it, whose names start with
  // "stand", are passed over. Once only those two are left, the answer is 1, which is neither of
  // their lengths.
  EXPECT_EQ(SceneExtension::GetEntryClipDuration(animator), 0.5f);
  EXPECT_EQ(SceneExtension::GetRuntimeAnimationDefaultStateName(animator.object()), "die");
  EXPECT_EQ(SceneExtension::GetStateLength(animator, "die", 0), 4);
  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("stand")) << "the animator is left as it was";
  animator.controller->clips.resize(2);
  EXPECT_EQ(SceneExtension::GetEntryClipDuration(animator), 1) << "standing clips only";

  // The renderer has two materials, so index 2 is just past the end and nothing is removed.
  SceneExtension::RemoveMaterialAtIndex(renderer, 2);
  EXPECT_EQ(renderer.sharedMaterials.size(), 2);
  SceneExtension::RemoveMaterialAtIndex(renderer, 0);
  EXPECT_EQ(renderer.sharedMaterials.size(), 1);
}

TEST_F(UtilitiesTest, AFrameDelayCallsTheNamedMethodThatManyFramesLater) {
  StartClient();
  SetGlobal("script", AttachScript(SceneObject::Create("timer"), "return {Ring = function() Rang = true end}"));

  RunLua("script:InvokeFrameDelay('Ring', 2)");
  // A delay of 2 is due in the second step, so the first must leave Rang unset.
  Step();
  EXPECT_EQ(RunLua("return Rang"), "nil");
  Step();
  EXPECT_EQ(RunLua("return Rang"), "true");
}

TEST_F(UtilitiesTest, APointOutsideTheViewIsBroughtToItsEdge) {
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.orthographic = true;
  camera.transform().SetPosition({0, 10, 0});
  // The camera looks straight down, so its view covers the ground plane and the two numbers passed
  // below are x and z.
  camera.transform().SetEulerAngles({90, 0, 0});

  EXPECT_THAT(SceneUtility::BoundPositionInViewPoint(camera, 1, 2), IsCloseTo(Vec2(1, 2)));
  // The view reaches 5 units from its centre in z, so -50 is brought back to -5, while x = 1 is
  // already inside and stays.
  EXPECT_THAT(SceneUtility::BoundPositionInViewPoint(camera, 1, -50), IsCloseTo(Vec2(1, -5)));
}

}  // namespace
}  // namespace Brask
