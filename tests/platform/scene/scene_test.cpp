/*
 * Checks the life of scene objects and their components: callbacks, destruction, cloning,
 * parenting, routines, loading, look-ups and time. Most tests attach Witness components, whose
 * callbacks write "name event" lines to a shared journal, then step the engine and compare the
 * journal with the expected order. TakeJournal empties the journal as it reads it, so each check
 * covers only what happened since the previous one. Handles are used to observe objects past their
 * destruction, where a plain reference would dangle.
 */
#include "platform/scene/scene.h"

#include <map>
#include <set>

#include "core/base/error.h"
#include "platform/scene/object_type.h"
#include "platform/system/clock.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using testing::ElementsAre;

// A type of its own gives the journal its own slot in State, which is looked up by type.
struct Journal : std::vector<std::string> {};
std::vector<std::string> TakeJournal() { return std::exchange(State<Journal>(), {}); }

struct Witness : Component {
  Handle<Transform> target;
  std::vector<Handle<SceneObject>> friends;
  // Cloning does not carry this over; the copy starts again at 0.
  Transient<int> visits;
  std::function<void(Witness&)> onUpdate;

  void Note(const std::string& what) { State<Journal>().push_back(name() + " " + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFixedUpdate() override { Note("fixed"); }
  // A test that sets onUpdate replaces the "update" note and does not add to it.
  void OnUpdate() override { onUpdate ? onUpdate(*this) : Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  Routine Inner() {
    Note("inner");
    co_await NextFrame();
  }
  // The inner routine runs at once up to its own wait, and this one goes on only when the inner
  // one has finished.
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
  // Creating and enabling happen while the component is added, whereas the start waits for the
  // first step.
  EXPECT_THAT(TakeJournal(), ElementsAre("a create", "a enable", "b create", "b enable"));

  // Destroy only schedules the end, so both objects still go through the whole frame. At its close
  // the tree is disabled from the parent down before anything in it is destroyed.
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
  AddWitness("odd thrower").onUpdate = [](Witness&) { throw 7; };
  Witness& killer = AddWitness("killer");
  const Handle victim = AddWitness("victim").object();
  // The killer was created before the victim and so updates first, which is why the victim never
  // gets its update. The capture lives in a function held by self, so the victim has to be dealt
  // with before self is destroyed.
  killer.onUpdate = [victim](Witness& self) {
    DestroyImmediate(*victim);
    DestroyImmediate(self.object());
  };

  Step();

  // Each exception is logged, even one not derived from Error, and ends only that callback: the
  // thrower still gets its late update.
  EXPECT_THAT(TakeLog(LogLevel::Exception), ElementsAre("boom", "An exception of an unknown type"));
  EXPECT_THAT(TakeJournal(),
              testing::AllOf(testing::Contains("thrower late"), testing::Not(testing::Contains("victim update"))));
  // The two throwers are left.
  EXPECT_EQ(LiveCount<SceneObject>(), 2);
}

TEST_F(SceneTest, CloningRepointsReferencesInsideTheTreeOnly) {
  SceneObject& outsider = SceneObject::Create("outsider");
  // A template runs no callbacks and FindObject does not see it, although the object and its
  // components can be set up as usual.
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
  // References into the cloned tree move to the matching part of the copy, while the outsider,
  // which is not in the tree, stays the same object. The original keeps its own references.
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
  // The child is 4 units along world x from the parent. The parent's quarter turn makes that its
  // local z, and its scale of 2 halves it, giving (0, 0, 2). The local turn of 270 degrees and a
  // local scale of one half cancel the parent's, so the world placement does not change.
  EXPECT_THAT(child.localPosition(), IsCloseTo(Vec3(0, 0, 2)));
  EXPECT_THAT(child.localEulerAngles(), IsCloseTo(Vec3(0, 270, 0)));
  EXPECT_THAT(child.worldScale(), IsCloseTo(Vec3(1)));
  // Making a parent the child of its own child would close a loop, so it is refused.
  EXPECT_THROW(parent.SetParent(&child), ArgumentError);

  child.ClearChanged();
  parent.Translate(kUp, Space::World);
  EXPECT_TRUE(child.hasChanged());

  // With false the local values stay and are now read as world values, so the child jumps to (0,
  // 0, 2).
  child.SetParent(nullptr, false);
  EXPECT_THAT(child.position(), IsCloseTo(Vec3(0, 0, 2)));
}

TEST_F(SceneTest, RoutinesNestWaitInGameTimeAndEndWithTheirObject) {
  Witness& witness = AddWitness("w");
  // A disabled component can still run routines, and it adds no update notes to the journal.
  witness.SetEnabled(false);
  TakeJournal();
  Time().timeScale = 0.5f;

  const RoutineHandle first = witness.StartRoutine(witness.Outer());
  EXPECT_THAT(TakeJournal(), ElementsAre("w inner"));
  // The first frame resumes the routine at game time 0.5, so the one second wait ends at 1.5. The
  // second frame only reaches 1.0, and the third step gets there.
  StepFrames(2, 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("w resumed"));
  Step(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("w done"));
  EXPECT_FALSE(first.running());

  const RoutineHandle second = witness.StartRoutine(witness.Outer());
  // Deactivating the object ends its routines for good; activating it again does not bring them
  // back.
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
  // The notes carry the name set after AddWitness returned, so during a load the callbacks wait
  // until the setup function is done.
  EXPECT_THAT(TakeJournal(), ElementsAre("configured create", "configured enable"));
  EXPECT_EQ(FindComponent<Witness>()->object().scene().name(), "town");
}

TEST_F(SceneTest, IdsAreNeverZeroNorMinusOneAndNeverComeBack) {
  std::set<int32_t> seen;
  for (int round = 0; round < 3; ++round) {
    const Handle object = SceneObject::Create("o");
    const Handle component = object->AddComponent<Witness>();
    seen.insert({object.id(), component.id(), object->transform().id()});
    // Each round destroys its objects before the next creates new ones, so a reused id would make
    // the set smaller than 3 rounds times 3 ids.
    DestroyImmediate(*object);
    EXPECT_FALSE(component);
    EXPECT_NE(component.id(), 0) << "a handle keeps the id of what it held";
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_FALSE(seen.contains(0) || seen.contains(-1));
  EXPECT_EQ(Handle<Object>().id(), 0);
}

TEST_F(SceneTest, ASiblingIndexIsClampedToTheList) {
  const struct {
    int32_t index;
    const char* order;
  } cases[] = {{-5, "cab"}, {0, "cab"}, {1, "acb"}, {2, "abc"}, {99, "abc"}};
  for (const auto& [index, order] : cases) {
    Transform& parent = SceneObject::Create("parent").transform();
    for (const char* name : {"a", "b", "c"}) SceneObject::Create(name, &parent);

    // The child "c" starts last. Index 1 puts it between the others, -5 acts as 0, and 99 acts as
    // 2, the last place.
    parent.Child(2).SetSiblingIndex(index);

    std::string names;
    for (int32_t i = 0; i < parent.childCount(); ++i) names += parent.Child(i).name();
    EXPECT_EQ(names, order) << index;
    EXPECT_EQ(parent.Find("c")->siblingIndex(), static_cast<int32_t>(names.find('c')));
  }
}

TEST_F(SceneTest, LookUpsGoDepthFirstAndSkipInactiveObjectsUnlessAsked) {
  Witness& root = AddWitness("root");
  Witness& left = AddWitness("left", &root.transform());
  AddWitness("leftChild", &left.transform());
  Witness& off = AddWitness("off", &root.transform());
  AddWitness("offChild", &off.transform());
  // This makes "offChild" inactive too, through its parent, though its own switch stays on.
  off.object().SetActive(false);
  const auto names = [](const std::vector<Ptr<Witness>>& found) {
    std::vector<std::string> list;
    for (const auto& witness : found) list.push_back(witness->name());
    return list;
  };

  EXPECT_THAT(names(root.object().GetComponentsInChildren<Witness>()), ElementsAre("root", "left", "leftChild"));
  EXPECT_THAT(names(root.object().GetComponentsInChildren<Witness>(Inactive::Include)),
              ElementsAre("root", "left", "leftChild", "off", "offChild"));
  EXPECT_THAT(names(off.object().GetComponentsInChildren<Witness>()), ElementsAre("off"))
      << "the object asked counts even when inactive";
  EXPECT_EQ(left.object().GetComponentInChildren<Component>()->name(), "left");
  EXPECT_EQ(FindObject("root/off/offChild"), nullptr);

  // Find on a transform reaches inactive children, unlike FindObject above.
  SceneObject& offChild = off.transform().Find("offChild")->object();
  // The upward search skips even the object it is asked on when that is inactive, so it passes
  // "offChild" and "off" and ends at "root". The downward search above treats its starting object
  // differently.
  EXPECT_EQ(offChild.GetComponentInParent<Witness>()->name(), "root");
  EXPECT_EQ(offChild.GetComponentInParent<Witness>(Inactive::Include)->name(), "offChild");
  EXPECT_EQ(off.object().GetComponentInParent<Witness>()->name(), "root");
  EXPECT_EQ(offChild.GetComponentInParent<Component>(Inactive::Include), &offChild.transform())
      << "by base class as well";
}

TEST_F(SceneTest, DestructionWaitsForTheFrameEndOrItsDelayInGameTime) {
  Time().timeScale = 0.5f;
  const Handle now = SceneObject::Create("now");
  const Handle later = SceneObject::Create("later");
  const Handle immediate = SceneObject::Create("immediate");
  Destroy(now);
  // The delay counts game time, so at half speed it takes two steps of one real second.
  Destroy(later, 1);
  DestroyImmediate(*immediate);

  EXPECT_FALSE(immediate);
  EXPECT_TRUE(now) << "until the frame ends";
  Step(1);
  EXPECT_FALSE(now);
  EXPECT_TRUE(later) << "half a game second has passed";
  Step(1);
  EXPECT_FALSE(later);
}

TEST_F(SceneTest, TimeScaleSlowsGameTimeAndTheFixedStepsOnly) {
  AddWitness("w");
  Time().timeScale = 0.5f;
  Time().fixedDeltaTime = 0.02f;
  TakeJournal();

  Step(0.1f);

  EXPECT_FLOAT_EQ(Time().deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time().unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time().time(), 0.05f);
  EXPECT_FLOAT_EQ(Time().realTime(), 0.1f);
  EXPECT_EQ(Time().frameCount(), 1);
  // The frame brings 0.05 game seconds, enough for two fixed steps of 0.02 with 0.01 left over.
  EXPECT_EQ(std::ranges::count(TakeJournal(), std::string("w fixed")), 2);
}

// Notes some of the phases of a frame, to show where the components' own calls fall between them.
struct PhaseWatcher : Service {
  void Run(Phase phase) override {
    static const std::map<Phase, std::string> kNoted = {{Phase::Input, "input"},
                                                        {Phase::Physics, "physics"},
                                                        {Phase::Completions, "completions"},
                                                        {Phase::Render, "render"},
                                                        {Phase::FrameEnd, "frame end"}};
    if (const auto noted = kNoted.find(phase); noted != kNoted.end()) State<Journal>().push_back(noted->second);
  }
};

TEST_F(SceneTest, AFrameRunsItsPhasesInOneOrder) {
  // Asking for the state is what puts the watcher into the engine, so the result is not needed.
  State<PhaseWatcher>();
  Witness& witness = AddWitness("w");
  // The witness is a parameter and not a capture because the lambda object is gone by the time the
  // routine resumes; a coroutine keeps its parameters but not the captures of its lambda.
  witness.StartRoutine([](Witness& self) -> Routine {
    co_await NextFrame();
    self.Note("routine");
  }(witness));
  Destroy(witness.object());
  TakeJournal();
  // A fixed step as long as the frame gives one fixed update in it.
  Time().fixedDeltaTime = kFrame;

  Step();

  EXPECT_THAT(TakeJournal(), ElementsAre("input", "w start", "w fixed", "physics", "w update", "completions",
                                         "w routine", "w late", "render", "frame end", "w disable", "w destroy"));
}

TEST_F(SceneTest, TearingTheEngineDownDestroysTheSceneThenRunsTheResets) {
  // This outlives the engine, unlike anything kept in State, which the restart empties. Being
  // static it also survives between repeated runs of the test, hence the clear.
  static std::vector<std::string> order;
  order.clear();
  struct Leaving : Component {
    void OnDestroy() override { order.push_back("destroy " + name()); }
  };
  SceneObject::Create("manager").AddComponent<Leaving>();
  engine->AtTearDown([] { order.push_back("reset"); });
  State<Journal>().push_back("left over");

  Restart();

  EXPECT_THAT(order, ElementsAre("destroy manager", "reset"));
  EXPECT_THAT(State<Journal>(), testing::IsEmpty());
  Restart();
  EXPECT_THAT(order, ElementsAre("destroy manager", "reset")) << "a reset hook belongs to one engine";
}

TEST_F(SceneTest, AClassIsNamedWithoutItsNamespacesAlsoFromAnObjectsDynamicType) {
  // The reference has the base type, yet typeid still yields the class of the object itself,
  // because Component is polymorphic.
  const Component& witness = AddWitness("w");

  EXPECT_EQ(ObjectType::NameOf(typeid(witness)), "Witness");
  EXPECT_EQ(ObjectType::Of<Transform>().name(), "Transform");
}

}  // namespace
}  // namespace Brask::Engine
