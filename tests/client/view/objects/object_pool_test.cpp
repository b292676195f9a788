/*
 * Drives the object pools from C++ and from Lua with two shipped templates, a hero and a spark.
 * Instances are known by integer ids: a take yields an id, the id manager resolves it to an
 * object, and recycling hands it back to the pool. The fixture ships the templates before the
 * client starts and then gives the pools their two cache parents. Lua globals set by one script
 * call stay available to later calls in the same test.
 */
#include "client/lua/class_registry.h"
#include "client/view/effect/model_effect.h"
#include "client/view/objects/asset_data.h"
#include "client/view/objects/object_pool_manager.h"
#include "client/view/objects/scene_object_id_manager.h"
#include "core/base/format.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kHero = "Hero/knight.prefab";
constexpr const char* kSpark = "Effect/spark.prefab";

class ObjectPoolTest : public ClientTest {
 protected:
  ObjectPoolTest() {
    // The heroes' bodies share this material; tests compare against it to tell whether an instance
    // has a private copy.
    skin = Create<Material>(nullptr);
    skin->SetColor("_Color", kRed);
    ShipAsset(kHero, [this]() -> Handle<Object> {
      SceneObject& hero = SceneObject::CreateTemplate("knight");
      SceneObject& body = SceneObject::Create("body", &hero.transform());
      body.layer = LayerOf("Model");
      body.AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(skin);
      SceneObject::Create("shadow", &hero.transform()).AddComponent<MeshRenderer>();
      hero.AddComponent<BoneBinder>().ColliderBindParts = {{BindPartType::Head, body.transform()}};
      return hero;
    });
    ShipAsset(kSpark, []() -> Handle<Object> {
      SceneObject& spark = SceneObject::CreateTemplate("spark");
      spark.AddComponent<ModelEffect>();
      return spark;
    });
    StartClient();
    cache = SceneObject::Create("cache").transform();
    uiCache = SceneObject::Create("uiCache").transform();
    pools.Initialize(cache, uiCache);
    RunLua("U = Brask.LuaSceneObjectUtil Hero = 'Hero/knight.prefab'");
  }

  int32_t Take() { return pools.InstantiateSceneObject(kHero, ResType::RT_Hero); }
  void TakeAsync() {
    pools.InstantiateSceneObjectAsync(kHero, ResType::RT_Hero, [this](int32_t id) { answers.push_back(id); });
  }
  static Ptr<SceneObject> ObjectOf(int32_t id) { return SceneObjectIdManager::Instance().GetSceneObjectById(id); }
  static Renderer& SkinOf(int32_t id) { return *ObjectOf(id)->GetComponentInChildren<SkinnedMeshRenderer>(); }
  // Used, idle and total.
  std::string Counts() const {
    return RunLua(R"(return U.GetPooledSceneObjectUsedNum(Hero), U.GetPooledSceneObjectIdleNum(Hero),
                            U.GetPooledSceneObjectTotalNum(Hero))");
  }

  ObjectPoolManager& pools = ObjectPoolManager::Instance();
  Handle<Material> skin;
  Handle<Transform> cache;
  Handle<Transform> uiCache;
  std::vector<int32_t> answers;
};

TEST_F(ObjectPoolTest, TheInstanceReturnedLastIsHandedOutFirst) {
  const int32_t first = Take();
  const int32_t second = Take();
  SceneObject& object = *ObjectOf(second);
  object.transform().SetParent(nullptr);
  object.transform().SetPosition({1, 2, 3});

  // The second id is returned twice, yet the counts stay at two idle, so the repeat adds no entry.
  for (const int32_t id : {first, second, second}) pools.RecycleSceneObject(id);

  EXPECT_EQ(Counts(), "0 2 2");
  // An idle instance cannot be found by its id, although its object lives on, active, under the
  // cache.
  EXPECT_FALSE(ObjectOf(second));
  EXPECT_TRUE(object.activeSelf() && cache == object.transform().parent());
  EXPECT_EQ(object.transform().localPosition(), Vec3(0));
  EXPECT_EQ(Take(), second);
  EXPECT_EQ(Take(), first);
  EXPECT_TRUE(uiCache == ObjectOf(pools.InstantiateSceneObject(kSpark, ResType::RT_HealthBar))->transform().parent());
}

TEST_F(ObjectPoolTest, InstancesDestroyedFromOutsideLeaveTheCountsRight) {
  const int32_t swept = Take();
  const int32_t recycled = Take();
  // One destroyed instance is recycled at once, the other only after a fresh take. Neither may be
  // counted or handed out again, which leaves 1 used, 0 idle, 1 total.
  DestroyImmediate(*ObjectOf(swept));
  DestroyImmediate(*ObjectOf(recycled));
  pools.RecycleSceneObject(recycled);

  const int32_t fresh = Take();
  pools.RecycleSceneObject(swept);
  EXPECT_EQ(Counts(), "1 0 1");

  DestroyImmediate(*ObjectOf(fresh));
  pools.PreloadSceneObject(kHero, ResType::RT_Hero, 3);
  EXPECT_EQ(Counts(), "0 3 3");
}

TEST_F(ObjectPoolTest, ReleasingKeepsOneInstanceOrNothing) {
  pools.PreloadSceneObject(kHero, ResType::RT_Hero, 2);
  // Preloads add up: 2 + 2 makes four instances, and the take below turns one of them from idle to
  // used.
  pools.PreloadSceneObject(kHero, ResType::RT_Hero, 2);
  const int32_t id = Take();
  pools.ReleaseIdleSceneObject(kHero, 4);
  EXPECT_EQ(Counts(), "1 3 4");
  // With three idle, a limit of 4 leaves everything alone, while 3 drops all the idle ones and not
  // just the surplus.
  pools.ReleaseIdleSceneObject(kHero, 3);
  EXPECT_EQ(Counts(), "1 0 1");
  EXPECT_TRUE(ObjectOf(id));

  pools.ReleaseSceneObjectPool(kHero);
  EXPECT_FALSE(ObjectOf(id));
  Step();
  EXPECT_EQ(cache->childCount(), 0);
}

TEST_F(ObjectPoolTest, AsynchronousTakesWaitForTheLoad) {
  TakeAsync();
  TakeAsync();
  pools.PreloadSceneObjectAsync(kHero, ResType::RT_Hero, 2);
  // A synchronous take cannot wait for the load and gets -1, without disturbing the queued
  // requests.
  EXPECT_EQ(Take(), -1);
  // Instances are counted while the template is still loading; the three here match the three
  // children found under the cache afterwards.
  EXPECT_EQ(Counts(), "0 3 3");
  EXPECT_THAT(answers, IsEmpty());

  StepFrames(5);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(ObjectOf(answers[0]) && ObjectOf(answers[1]) && answers[0] != answers[1]);
  EXPECT_EQ(cache->childCount(), 3);

  pools.ReleaseAll();
  // No frame is stepped after this take, so its answer must arrive inside the call itself.
  TakeAsync();
  EXPECT_EQ(answers.size(), 3u) << "the template is still loaded";
}

TEST_F(ObjectPoolTest, AnAbortedPoolRefusesLaterTakesUntilItIsReleased) {
  TakeAsync();
  RunLua("U.AbortSceneObjectPoolLoad(Hero)");
  TakeAsync();
  StepFrames(5);
  TakeAsync();
  // Three requests were made, but just two answers arrive, both -1, and no instance is built.
  EXPECT_THAT(answers, ElementsAre(-1, -1));
  EXPECT_EQ(cache->childCount(), 0);

  pools.ReleaseSceneObjectPool(kHero);
  EXPECT_TRUE(ObjectOf(Take()));
}

TEST_F(ObjectPoolTest, APoolMayBeReleasedWhileItLoadsOrAnswers) {
  TakeAsync();
  pools.ReleaseAll();
  // This callback releases the pools while answers are being handed out. Of the two requests
  // around it that record their answer, one gets -1 and the other none.
  pools.InstantiateSceneObjectAsync(kHero, ResType::RT_Hero, [this](int32_t) { pools.ReleaseAll(); });
  TakeAsync();

  StepFrames(5);

  EXPECT_THAT(answers, ElementsAre(-1));
  EXPECT_EQ(cache->childCount(), 0);
}

TEST_F(ObjectPoolTest, AMissingTemplateGivesAnEmptyPool) {
  EXPECT_EQ(RunLua("return U.CreatePoolSceneObject('a/b.prefab', 1), U.HasSceneObjectPooled('a/b.prefab')"), "-1 true");
  EXPECT_THAT(TakeLog(LogLevel::Error), testing::Contains("instance is a/b.prefab").Times(2));
  // The failed take has left a pool under this path, and creating an entry for it now throws.
  EXPECT_THROW(pools.CreateObjectPoolEntry("a/b.prefab", ResType::RT_Hero, false, 1), ArgumentError);
}

TEST_F(ObjectPoolTest, ARecycledHeroComesBackAsAuthored) {
  const int32_t id = std::stoi(RunLua(R"(
    Id = U.CreatePoolSceneObject(Hero, Brask.PoolEntry.ResType.RT_Hero)
    U.SetWorldPosition(Id, 0, 7, 0)
    U.TransparentControlSetTransparentEnable(Id, true)
    U.TransparentControlSetAlpha(Id, 0.3)
    U.DissolveControlSetDissolveEnable(Id, true)
    U.DissolveControlSetDissolution(Id, 0.5)
    U.MoveToHighlightLayer(Id)
    return Id)"));
  // Transparency and dissolve write to a copy that belongs to this instance, so the shared skin
  // keeps its color.
  const Handle<Material> copy = SkinOf(id).sharedMaterial();
  EXPECT_EQ(copy->GetColor("_Color"), kRed.WithAlpha(0.3f));
  EXPECT_EQ(std::tuple(copy->GetInt("_SrcBlend"), copy->GetInt("_DstBlend"), copy->renderQueue()),
            std::tuple(5, 10, 3102));
  EXPECT_TRUE(copy->HasKeyword("_ALPHABLEND_ON") && copy->HasKeyword("DEAD_DOSSLVE"));
  // The 7 equals the height given to SetWorldPosition above.
  EXPECT_EQ(Vec3(copy->GetFloat("_DeadDosslve"), copy->GetFloat("_Dissolution"), copy->GetFloat("_DissolvePlane")),
            Vec3(1, 0.5f, 7));
  EXPECT_EQ(SkinOf(id).object().layer, LayerOf("HighlightModel"));
  // The second child is the shadow, whose layer was not set, so it moves to a different highlight
  // layer than the body.
  EXPECT_EQ(ObjectOf(id)->children()[1]->layer, LayerOf("HighlightDefault"));

  EXPECT_EQ(RunLua(R"(U.RecyclePooledSceneObjectById(Id)
    return U.CreatePoolSceneObject(Hero, 1) == Id, U.TransparentControlGetAlpha(Id))"),
            "true 1.0");
  EXPECT_FALSE(copy);
  EXPECT_TRUE(SkinOf(id).sharedMaterial() == skin);
  EXPECT_EQ(skin->GetColor("_Color"), kRed);
  EXPECT_EQ(SkinOf(id).object().layer, LayerOf("Model"));

  // DisableLayerChange outlasts the recycling: the reused instance ignores the move to the
  // highlight layer.
  RunLua(
      "U.DisableLayerChange(Id) U.RecyclePooledSceneObjectById(Id) "
      "U.MoveToHighlightLayer(U.CreatePoolSceneObject(Hero, 1))");
  EXPECT_EQ(SkinOf(id).object().layer, LayerOf("Model"));
}

TEST_F(ObjectPoolTest, CopiesMadeWithoutEnablingAreNotInherited) {
  for (const std::string call : {"TransparentControlSetAlpha", "DissolveControlSetDissolution"}) {
    const int32_t id = Take();
    RunLua(Format("U.{0}({1}, 0.5)", call, id));
    // Setting a value without enabling the effect already gives a hero its own copy, which has to
    // go on recycling too.
    const Handle<Material> copy = SkinOf(id).sharedMaterial();
    pools.RecycleSceneObject(id);

    // The Take in this check gets the same id back, so the alpha read next belongs to a live
    // object and is not the default for a dead id.
    EXPECT_TRUE(!copy && SkinOf(Take()).sharedMaterial() == skin) << call;
    EXPECT_EQ(RunLua(Format("return U.TransparentControlGetAlpha({0})", id)), "1.0");
  }
}

TEST_F(ObjectPoolTest, ABulletGetsItsDissolveControllerWhenItIsEnabled) {
  const int32_t id = pools.InstantiateSceneObject(kHero, ResType::RT_Bullet);
  RunLua(Format("U.DissolveControlSetDissolution({0}, 0.5) U.TransparentControlSetAlpha({0}, 0)", id));
  // Unlike the hero in the test before, a bullet still uses the shared skin after both setters.
  EXPECT_TRUE(SkinOf(id).sharedMaterial() == skin);

  RunLua(Format("U.DissolveControlSetDissolveEnable({0}, true)", id));
  EXPECT_TRUE(SkinOf(id).sharedMaterial()->HasKeyword("DEAD_DOSSLVE"));
}

TEST_F(ObjectPoolTest, AThousandRoundsLeaveNoMoreAliveThanOne) {
  // Round returns a closure over both ids, so the script can recycle them after a frame has
  // passed. The spark goes first, before the hero it hangs on.
  RunLua(R"(function Round()
    local hero, spark = U.CreatePoolSceneObject(Hero, 1), U.CreatePoolSceneObject('Effect/spark.prefab', 3)
    U.SetParentById(spark, hero, false)
    U.TransparentControlSetTransparentEnable(hero, true)
    U.DissolveControlSetDissolveEnable(hero, true)
    return function() U.RecyclePooledSceneObjectById(spark) U.RecyclePooledSceneObjectById(hero) end
  end)");
  SceneObject::Create("camera").AddComponent<Camera>();
  const auto aliveAfter = [this](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      RunLua("Recycle = Round()");
      Step();
      RunLua("Recycle()");
    }
    Step();
    return std::tuple(LiveCount<Object>(), LiveCount<Material>(), LiveCount<RenderTexture>());
  };

  // The first round loads the templates and fills the pools, so the baseline is taken after it;
  // later rounds should just reuse what is there.
  const auto afterOne = aliveAfter(1);

  EXPECT_EQ(aliveAfter(1000), afterOne);
  EXPECT_EQ(Counts(), "0 1 1");
}

TEST_F(ObjectPoolTest, OnlyAttachingShowsAModelEffectAgain) {
  const int32_t id = pools.InstantiateSceneObject(kSpark, ResType::RT_Effect);
  const ModelEffect& effect = *ObjectOf(id)->GetComponent<ModelEffect>();
  // A parent id of 0 detaches the effect and leaves it disabled until it is attached to an object.
  RunLua(Format("U.SetParentById({0}, 0, true)", id));
  EXPECT_FALSE(effect.enabled() || effect.transform().parent());

  RunLua(Format("U.SetParentById({0}, {1}, true)", id, Take()));
  EXPECT_TRUE(effect.enabled());
}

// Pools 14, objects 13, transforms 26, renderers and bones 4, controllers 23; and the three pool-wide ones.
TEST_F(ObjectPoolTest, ScriptsHaveEveryOperationAndNoMore) {
  lua_State* state = LuaManager::Instance()->Env()->state();
  Lua::ClassRegistry& registry = Lua::ClassRegistry::Of(state);
  // Counts the entries with at least one overload against all entries, so an operation that is
  // missing, extra or not callable changes the text.
  const auto operations = [&](const std::string& path) {
    const auto& statics = registry.Statics(state, path).statics;
    const auto callable = std::count_if(statics.begin(), statics.end(),
                                        [](const auto& entry) { return !entry.second.method.overloads.empty(); });
    return Format("{0} of {1} callable", callable, statics.size());
  };

  EXPECT_EQ(operations("LuaSceneObjectUtil"), "80 of 80 callable");
  EXPECT_EQ(operations("LuaUtil"), "3 of 3 callable");
}

TEST_F(ObjectPoolTest, ScriptsDriveObjectsByIdAndGetDefaultsForDeadOnes) {
  // Whole rounds its arguments to integers and joins them with spaces. The calls leave Id at (1,
  // 2, 3): first (9, 2, 9), then x and z become 1 and 2, then z moves by 1. It faces along x, a
  // yaw of 90, at scale 2.
  RunLua(R"(
    function Whole(...) return (('%d '):rep(select('#', ...))):format(table.unpack((function(list)
      for i, v in ipairs(list) do list[i] = math.floor(v + 0.5) end return list end)({...}))):sub(1, -2) end
    Dead = U.CreateEmptySceneObject('dead') U.DestroySceneObject(Dead)
    Id = U.LoadSceneObject(Hero)
    U.SetLocalPosition(Id, 9, 2, 9) U.SetLocalPositionXZ(Id, 1, 2) U.SetWorldOffset(Id, 0, 0, 1)
    U.SetForward(Id, 1, 0, 0) U.SetScale(Id, 2, 2, 2)
    Body = U.FindChildId(Id, 'body'))");
  // Distances run through the scale: 3 forward from x = 1 gives 1 + 3 * 2 = 7, and seen from the
  // body's parent that point is (7 - 1) / 2 = 3 along z. The order of rows matters, because Body
  // no longer resolves after the row that recycles it, though the child itself remains.
  const std::pair<const char*, const char*> cases[] = {
      {"Whole(U.GetWorldPosition(Id))", "1 2 3"},
      {"Whole(U.GetEulerAngles(Id))", "0 90 0"},
      {"Whole(U.GetForwardPosition(Id, 3))", "7 2 3"},
      {"Whole(U.InverseTransformPointToParentSpace(Body, 7, 2, 3))", "0 0 3"},
      {"Whole(U.InverseTransformPointToParentSpace(Id, 7, 2, 3))", "7 2 3"},
      {"Whole(U.CalcXAngleFromYZ(Id, -3, 0))", "315"},
      {"U.FindChildId(Id, 'body') == Body, U.FindBoneId(Id, 'Head') == Body, U.FindBoneId(Id, 'head')", "true true 0"},
      {"U.GetComponent(Id, Brask.Engine.MeshRenderer).name, U.IsActive(Id), U.HasAnimation(Id)", "shadow true false"},
      {"U.RecyclePooledSceneObjectById(Body) or U.GetTransform(Body), U.FindChild(Id, 'body').name", "nil body"},
      {"U.GetWorldPosition(Dead)", "0.0 0.0 0.0"},
      {"U.TransformPoint(Dead, 1, 2, 3)", "1.0 2.0 3.0"},
      {"U.GetRotation(Dead).w, U.GetRotationRaw(Dead)", "1.0 0.0 0.0 0.0 0.0"},
      {"U.FindChildId(Dead, 'body'), U.IsActive(Dead), U.TransparentControlGetAlpha(Dead)", "0 false 1.0"},
      {"U.LoadSceneObject('a/b.prefab'), U.GetSceneObjectPoolEntry('a/b.prefab')", "0 nil"},
  };
  // Dead ids give neutral values and no error: a point comes back as passed in, and the rotation
  // has w = 1, but the raw getter returns four zeros.
  for (const auto& [code, expected] : cases) EXPECT_EQ(RunLua(std::string("return ") + code), expected) << code;
}

}  // namespace
}  // namespace Brask
