// Plays the game scene on the packed sample, as brask-player does, and watches the view objects that its scripts use.

#include <map>
#include <set>

#include "client/view/objects/object_pool_manager.h"
#include "platform/render/renderer.h"
#include "platform/system/application.h"
#include "tests/support/platform/engine_test.h"
#include "tests/support/sample/sample_test.h"
#include "tools/scenes.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kKnight = "Hero/knight.prefab";
constexpr int kFrameLimit = 20000;  // Of 1/60 s, far beyond the battle.
// The campaign fields five heroes against the five monsters of its stage; the commander has no body.
constexpr int kCreatures = 10;
constexpr int kMonsters = 5;

// What the frames showed of the pooled objects.
struct Watched {
  std::set<int32_t> taken;
  std::set<int32_t> moved;
  std::set<int32_t> dissolved;  // Seen part way through the dissolve, on a copy of the material.
  std::set<int32_t> recycled;
  bool offTheGround = false;
};

class SampleStageTest : public EngineTest {
 protected:
  SampleStageTest() {
    Application().dataPath = Application().packagedAssetsPath = SampleFolder().string();
    TestScenes().front().build();
  }

  static Shared<PoolEntry> Pool() { return ObjectPoolManager::Instance().GetPoolEntryByPath(kKnight); }
  static Ptr<SkinnedMeshRenderer> SkinOf(const PoolEntryInstance& entry) {
    return entry.instance->GetComponentInChildren<SkinnedMeshRenderer>();
  }

  void Observe(const PoolEntryInstance& entry) {
    const Vec3 position = entry.instance->transform().position();
    if (!entry.used) {
      if (lastPosition.erase(entry.id) > 0) watched.recycled.insert(entry.id);
      return;
    }
    watched.taken.insert(entry.id);
    watched.offTheGround |= position.y != 0;
    const auto last = lastPosition.find(entry.id);
    if (last != lastPosition.end() && last->second != position) watched.moved.insert(entry.id);
    lastPosition[entry.id] = position;

    const Ptr<SkinnedMeshRenderer> skin = SkinOf(entry);
    const Handle<Material> material = skin->sharedMaterial();
    if (skin->Owns(material) && material->HasProperty("_Dissolution")) {
      const float dissolution = material->GetFloat("_Dissolution");
      if (dissolution > 0 && dissolution < 1) watched.dissolved.insert(entry.id);
    }
  }

  // Until the scripts quit.
  void Play() {
    for (int frame = 0; frame < kFrameLimit && !Application().quitRequested; ++frame) {
      Step();
      if (const auto pool = Pool()) {
        for (const auto& entry : pool->instances) Observe(*entry);
      }
    }
    ASSERT_TRUE(Application().quitRequested) << "the battle did not end";
  }

  Watched watched;
  std::map<int32_t, Vec3> lastPosition;
};

int32_t CountObjects(const std::function<bool(Object&)>& matches) {
  int32_t count = 0;
  ForEachObject([&](Object& object) { count += matches(object); });
  return count;
}

TEST_F(SampleStageTest, CreaturesEnterMoveAndDieAsPooledObjects) {
  Play();

  const std::vector<std::string> said = TakeLog(Engine::LogLevel::Info);
  const int fallenHeroes = static_cast<int>(std::count_if(said.begin(), said.end(), [](const std::string& line) {
    return line.find(" and has 0 of ") != std::string::npos;
  }));
  EXPECT_EQ(static_cast<int>(watched.taken.size()), kCreatures);
  EXPECT_FALSE(watched.offTheGround);
  EXPECT_EQ(watched.moved, watched.taken) << "every creature walks";
  EXPECT_EQ(watched.recycled, watched.taken);
  EXPECT_EQ(static_cast<int>(watched.dissolved.size()), kMonsters + fallenHeroes);
  EXPECT_THAT(said, Contains(HasSubstr("The pool holds 10 objects again, 0 of them in use")));
}

TEST_F(SampleStageTest, ThePoolHoldsEveryObjectAgainWithItsSharedMaterial) {
  Play();

  const Shared<PoolEntry> pool = Pool();
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->active, 0);
  EXPECT_EQ(pool->number, kCreatures);
  const Handle<Material> shared =
      pool->loader->request->asset.As<SceneObject>()->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMaterial();
  for (const auto& entry : pool->instances) {
    EXPECT_FALSE(entry->used);
    EXPECT_TRUE(entry->instance->transform().parent() == pool->container);
    EXPECT_EQ(entry->instance->transform().localPosition(), Vec3(0));
    EXPECT_THAT(SkinOf(*entry)->sharedMaterials, ElementsAre(shared));
  }
  // The template and the pool's objects carry the only skins, and their one material has no copies left.
  EXPECT_EQ(LiveCount<SkinnedMeshRenderer>(), kCreatures + 1);
  EXPECT_EQ(CountObjects([&](Object& object) {
              const auto* material = dynamic_cast<Material*>(&object);
              return material && material->shader() == shared->shader();
            }),
            1);
}

}  // namespace
}  // namespace Brask
