#include "platform/scene/scene.h"

#include "core/base/error.h"
#include "platform/scene/object_type.h"
#include "platform/system/clock.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using testing::ElementsAre;

struct Journal : std::vector<std::string> {};
std::vector<std::string> TakeJournal() { return std::exchange(State<Journal>(), {}); }

struct Witness : Component {
  Handle<Transform> target;
  std::vector<Handle<SceneObject>> friends;
  Transient<int> visits;
  std::function<void(Witness&)> onUpdate;

  void Note(const std::string& what) { State<Journal>().push_back(name() + " " + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFixedUpdate() override { Note("fixed"); }
  void OnUpdate() override { onUpdate ? onUpdate(*this) : Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  Routine Inner() {
    Note("inner");
    co_await NextFrame();
  }
  Routine Outer() {
    co_await Inner();
    Note("resumed");
    co_await Seconds(1);
    Note("done");
  }
};

Witness& AddWitness(const std::string& name, Ptr<Transform> parent = nullptr) {
  return SceneObject::Create(name, parent).AddComponent<Witness>();
}

using SceneTest = EngineTest;

TEST_F(SceneTest, LifeCycleRunsInOrder) {
  const Handle a = AddWitness("a");
  AddWitness("b", &a->transform());
  EXPECT_THAT(TakeJournal(), ElementsAre("a create", "a enable", "b create", "b enable"));

  Destroy(a->object());
  EXPECT_TRUE(a);
  Step(0.02f);

  EXPECT_THAT(TakeJournal(), ElementsAre("a start", "b start", "a fixed", "b fixed", "a update", "b update", "a late",
                                         "b late", "a disable", "b disable", "a destroy", "b destroy"));
  EXPECT_FALSE(a);
  EXPECT_THROW(a->name(), NullError);
}

TEST_F(SceneTest, CallbacksMayFailOrDestroyWhatIsBeingWalked) {
  AddWitness("thrower").onUpdate = [](Witness&) { throw Error("boom"); };
  Witness& killer = AddWitness("killer");
  const Handle victim = AddWitness("victim").object();
  killer.onUpdate = [victim](Witness& self) {
    DestroyImmediate(*victim);
    DestroyImmediate(self.object());
  };

  Step();

  EXPECT_THAT(TakeLog(LogLevel::Exception), ElementsAre("boom"));
  EXPECT_THAT(TakeJournal(),
              testing::AllOf(testing::Contains("thrower late"), testing::Not(testing::Contains("victim update"))));
  EXPECT_EQ(LiveCount<SceneObject>(), 1);
}

TEST_F(SceneTest, CloningRepointsReferencesInsideTheTreeOnly) {
  SceneObject& outsider = SceneObject::Create("outsider");
  SceneObject& original = SceneObject::CreateTemplate("hero");
  SceneObject& hand = SceneObject::Create("hand", &original.transform());
  Witness& witness = original.AddComponent<Witness>();
  witness.target = hand.transform();
  witness.friends = {outsider, hand};
  witness.visits = 3;
  EXPECT_THAT(TakeJournal(), testing::IsEmpty());
  EXPECT_FALSE(FindObject("hero"));

  const Witness& copy = CloneObjectOf(witness);

  EXPECT_THAT(TakeJournal(), ElementsAre("hero create", "hero enable"));
  EXPECT_TRUE(copy.target == copy.transform().Find("hand"));
  EXPECT_TRUE(copy.friends[0] == &outsider && copy.friends[1] == FindObject("hero/hand"));
  EXPECT_TRUE(witness.target == &hand.transform());
  EXPECT_EQ(copy.visits, 0);
}

TEST_F(SceneTest, ReparentingKeepsEitherWorldOrLocalPlacement) {
  Transform& parent = SceneObject::Create("parent").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale(Vec3(2));
  Transform& child = SceneObject::Create("child").transform();
  child.SetPosition({14, 0, 0});

  child.SetParent(&parent);
  EXPECT_THAT(child.localPosition(), IsCloseTo(Vec3(0, 0, 2)));
  EXPECT_THAT(child.localEulerAngles(), IsCloseTo(Vec3(0, 270, 0)));
  EXPECT_THAT(child.worldScale(), IsCloseTo(Vec3(1)));
  EXPECT_THROW(parent.SetParent(&child), ArgumentError);

  child.ClearChanged();
  parent.Translate(kUp, Space::World);
  EXPECT_TRUE(child.hasChanged());

  child.SetParent(nullptr, false);
  EXPECT_THAT(child.position(), IsCloseTo(Vec3(0, 0, 2)));
}

TEST_F(SceneTest, RoutinesNestWaitInGameTimeAndEndWithTheirObject) {
  Witness& witness = AddWitness("w");
  witness.SetEnabled(false);
  TakeJournal();
  Time().timeScale = 0.5f;

  const RoutineHandle first = witness.StartRoutine(witness.Outer());
  EXPECT_THAT(TakeJournal(), ElementsAre("w inner"));
  StepFrames(2, 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("w resumed"));
  Step(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("w done"));
  EXPECT_FALSE(first.running());

  const RoutineHandle second = witness.StartRoutine(witness.Outer());
  witness.object().SetActive(false);
  witness.object().SetActive(true);
  Step();
  EXPECT_FALSE(second.running());
  EXPECT_THAT(TakeJournal(), ElementsAre("w inner"));
}

TEST_F(SceneTest, ALoadReplacesAllButTheLastingObjects) {
  const Handle gone = SceneObject::Create("gone");
  const Handle kept = SceneObject::Create("kept");
  Scenes().KeepAcrossLoads(*kept);

  Scenes().Load("town", SceneLoadMode::Single, [] { AddWitness("npc").SetName("configured"); });

  EXPECT_FALSE(gone);
  EXPECT_TRUE(kept);
  EXPECT_THAT(TakeJournal(), ElementsAre("configured create", "configured enable"));
  EXPECT_EQ(FindComponent<Witness>()->object().scene().name(), "town");
}

TEST_F(SceneTest, AClassIsNamedWithoutItsNamespacesAlsoFromAnObjectsDynamicType) {
  const Component& witness = AddWitness("w");

  EXPECT_EQ(ObjectType::NameOf(typeid(witness)), "Witness");
  EXPECT_EQ(ObjectType::Of<Transform>().name(), "Transform");
}

}  // namespace
}  // namespace Brask::Engine
