/*
 * Plays timelines on a director and checks the weights, times and events that reach the clips,
 * plus the state left behind afterwards. Noting clips and a noting mixer write each call to
 * State<Calls>, so one list shows how they interleave with markers. The clip weight test needs no
 * engine and calls the calculation directly.
 */
#include <tuple>

#include "platform/timeline/director.h"

#include "core/base/format.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using testing::ElementsAre;

struct Calls : std::vector<std::string> {};
void Note(std::string call) { State<Calls>().push_back(std::move(call)); }

struct NotingClip : ClipAsset {
  struct Behaviour : PlayableBehaviour {
    void OnPlay(Playable&) override { Note("play"); }
    void OnPause(Playable&) override { Note("pause"); }
  };
  std::unique_ptr<PlayableBehaviour> CreateBehaviour() const override { return std::make_unique<Behaviour>(); }
};

struct NotingTrack : Track {
  struct Mixer : PlayableBehaviour {
    void ProcessFrame(Playable& mixer, Ptr<Object> binding) override {
      Note(Format("{0} weight {1} at {2}", binding->name(), mixer.inputs()[0].weight, mixer.inputs()[0].source->time));
    }
    void OnGraphStop(Playable&) override { Note("stop"); }
    void OnDestroy(Playable&) override { Note("destroy"); }
  };
  std::unique_ptr<PlayableBehaviour> CreateMixer() const override { return std::make_unique<Mixer>(); }
};

class DirectorTest : public EngineTest {
 protected:
  // The body runs after the members below are initialised, so both references are valid here.
  DirectorTest() { director.timeline = timeline; }

  Timeline& timeline = Create<Timeline>();
  Director& director = SceneObject::Create("stage").AddComponent<Director>();
};

TEST_F(DirectorTest, AClipIsMixedWithItsWeightAndLocalTime) {
  auto& track = timeline.AddTrack<NotingTrack>("noting");
  track.clips = {{Create<NotingClip>(), 1.5, 2, 1}};
  timeline.markers = {{"cue", 2.5}};
  director.SetBinding(track, director.object());
  director.markerReached.Add([](const Marker& marker) { Note(marker.name); });

  director.Play();
  // The speed belongs to the graph's root, so Play has to come first.
  director.graph()->root()->speed = 2;
  StepFrames(5, 0.5f);

  // Each step of 0.5 advances the timeline by 1. At 2 the clip, which starts at 1.5, is 0.5 in and
  // halfway through its blend; at 3 it is 1.5 in with full weight, and the marker at 2.5 falls
  // between the two. Past its end the weight is 0 and the local time stays at 2.
  EXPECT_THAT(State<Calls>(), ElementsAre("stage weight 0 at 0", "play", "stage weight 0.5 at 0.5", "cue",
                                          "stage weight 1 at 1.5", "pause", "stage weight 0 at 2", "stop", "destroy"));
  EXPECT_FALSE(director.graph());
  EXPECT_EQ(LiveCount<Playable>(), 0);
}

TEST(ClipWeightTest, RisesThroughTheBlendInAndFallsThroughTheBlendOut) {
  const TimelineClip clip{.start = 1, .duration = 4, .blendIn = 1, .blendOut = 2};
  const TimelineClip overlapping{.start = 0, .duration = 2, .blendIn = 2, .blendOut = 2};
  // The first clip ends at 5, so at 3.5 it has 1.5 of its 2 seconds of blend out left, giving
  // 0.75. Where the blends overlap the smaller ramp counts: at 0.5 the second clip is at 0.25
  // going in and 0.75 going out, so its weight is 0.25.
  for (const auto& [time, weight, crossed] :
       {std::tuple(0.5, 0.0f, 0.25f), std::tuple(1.0, 0.0f, 0.5f), std::tuple(1.5, 0.5f, 0.25f),
        std::tuple(2.5, 1.0f, 0.0f), std::tuple(3.5, 0.75f, 0.0f), std::tuple(4.5, 0.25f, 0.0f),
        std::tuple(5.0, 0.0f, 0.0f)}) {
    EXPECT_FLOAT_EQ(clip.WeightAt(time), weight) << time;
    EXPECT_FLOAT_EQ(overlapping.WeightAt(time), crossed) << time;
  }
}

TEST_F(DirectorTest, AManualDirectorShowsOnlyTheTimesItIsGiven) {
  SceneObject& prop = SceneObject::Create("prop");
  prop.SetActive(false);
  auto& clip = Create<ControlClip>();
  clip.source.name = "prop";
  timeline.AddTrack<ControlTrack>("control").AddClip(clip, 1);
  director.references["prop"] = prop;
  director.update = DirectorUpdate::Manual;

  director.Play();
  // If the director advanced with the frame, it would reach the same time 2 that shows the prop
  // below.
  Step(2);
  EXPECT_FALSE(prop.activeSelf());

  director.SetTime(2);
  director.Evaluate();
  EXPECT_TRUE(prop.activeSelf());
  // Stopping returns the prop to the inactive state it had before playing.
  director.Stop();
  EXPECT_FALSE(prop.activeSelf());
}

}  // namespace
}  // namespace Brask::Engine
