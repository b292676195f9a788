/*
 * Drives a player through whole engine frames and looks at where it ends up. Stick values go
 * through PlayerInput to the controller, whose active mode (Hand, Spline or None) decides what
 * moves the player, and the animator's Speed shows the result. Automatic moves, teleports,
 * knockbacks and paths start from a call, and several report back through a callback. Time passes
 * only in Run, so what is checked without a Run between must happen within the call.
 */
#include "platform/animation/camera_rig.h"
#include "platform/system/input.h"
#include "tests/support/platform/engine_test.h"
#include "tests/tools/world/drawn_map.h"
#include "tools/world/player/creature_motion_controller.h"

namespace Brask::World::Player {
namespace {

using Engine::SceneObject;
using Mode = CreatureMotionController::MotionControlMode;

class PlayerTest : public EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  PlayerTest() {
    // The box is one unit high and centred at -0.5, so the ground lies at y = 0, the height the
    // expected positions use.
    AddBox({0, -0.5f, 0}, {200, 1, 200});
    auto& states = Engine::Create<Engine::AnimatorController>();
    states.clips = {Engine::Create<Engine::AnimationClip>("Run", 1.f),
                    Engine::Create<Engine::AnimationClip>("Hurt", 1.f)};
    states.parameters = {"Speed"};
    animator.controller = states;
  }

  static void AddBox(const Vec3& center, const Vec3& size) {
    auto& box = SceneObject::Create("Box").AddComponent<Engine::BoxCollider>();
    box.center = center;
    box.size = size;
  }

  static void Tilt(const Vec2& stick) {
    Engine::Input().SetAxis("Horizontal", stick.x);
    Engine::Input().SetAxis("Vertical", stick.y);
  }

  void Run(int frames) { StepFrames(frames, kStep); }
  Vec3 position() const { return player.transform().position(); }
  float shownSpeed() const { return animator.GetFloat(Engine::NameHash("Speed")); }

  // Members are built in this order and before the constructor's body. The animator needs the
  // player's object, so it must stay below the player.
  PlayerInput& input = SceneObject::Create("Input").AddComponent<PlayerInput>();
  PlayerController& player = SceneObject::Create("Player").AddComponent<PlayerController>();
  Engine::Animator& animator = player.object().AddComponent<Engine::Animator>();
};

TEST_F(PlayerTest, TheStickSetsSpeedAndHeading) {
  Run(2);
  EXPECT_EQ(player.activeMode(), Mode::None);
  // Without a camera the stick's angle is turned by -45: up gives 315, and (1, -1) at 135 gives
  // 90. A length of 0.5 gives speed 3.5, and a full or longer tilt gives 4.5. A tiny tilt turns
  // the player but does not move it.
  for (const auto& [stick, speed, yaw] : {std::tuple{Vec2(0, 1), 4.5f, 315.f},
                                          {{0.0005f, 0}, 0, 45},
                                          {{-0.3f, -0.4f}, 3.5f, 171.87f},
                                          {{1, -1}, 4.5f, 90}}) {
    Tilt(stick);
    // The 30 frames let speed and heading settle; the single frame after them is then measured on
    // its own.
    Run(30);
    const Vec3 before = position();
    Run(1);
    EXPECT_NEAR(shownSpeed(), speed, 1e-4);
    EXPECT_NEAR(player.transform().eulerAngles().y, yaw, 0.01);
    EXPECT_THAT(position() - before, IsCloseTo(player.transform().forward() * speed * kStep));
  }

  const Vec3 paused = position();
  player.PauseMotion();
  Run(3);
  player.ResumeMotion();
  // The stick stays tilted throughout. Motion is resumed just as control is released, so each of
  // the two must hold the player still by itself. GainControl brings the movement back without a
  // new tilt.
  input.ReleaseControl();
  Run(3);
  EXPECT_EQ(position(), paused);
  input.GainControl();
  Run(2);
  EXPECT_TRUE(player.currentControl()->IsMoving());
}

TEST_F(PlayerTest, UpOnTheStickFollowsTheCamera) {
  // Only the camera's yaw may count. Its pitch of 40 would otherwise tip the heading towards the
  // ground.
  SceneObject::Create("Camera").AddComponent<Engine::RigBrain>().transform().SetEulerAngles({40, 90, 0});
  Tilt({0, 1});
  Run(30);
  EXPECT_THAT(player.transform().forward(), IsCloseTo(Engine::kRight));
}

TEST_F(PlayerTest, AnAutomaticMoveEndsOnItsTargetAndMayBeginTheNext) {
  Run(1);
  std::vector<Vec3> arrivals;
  player.AutoMove({0, 0, 2}, {}, [&] {
    arrivals.push_back(position());
    // The next move begins inside the callback of the first. The first must be fully finished
    // before it calls back, or its clean-up would cancel the new one. The arrivals are compared
    // exactly, so the player has to be set on the target by then.
    player.AutoMove({2, 0, 2}, Engine::FromEuler({0, 180, 0}), [&] { arrivals.push_back(position()); });
  });
  Run(60);
  EXPECT_THAT(arrivals, testing::ElementsAre(Vec3(0, 0, 2), Vec3(2, 0, 2)));
  EXPECT_THAT(position(), IsCloseTo(Vec3(2, 0, 2)));
  EXPECT_THAT(player.transform().forward(), IsCloseTo(Engine::kBack));
}

TEST_F(PlayerTest, AnAutomaticMoveThatIsAlreadyThereEndsAtOnce) {
  Run(1);
  const Vec3 target = position() + Vec3(0.05f, 0, 0);
  int arrived = 0;
  // The target is 0.05 away, near enough to finish inside the call. The player still snaps to the
  // point and takes the rotation, and later frames must not call back again.
  player.AutoMove(target, Engine::FromEuler({0, 270, 0}), [&] { ++arrived; });
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(position(), target);
  EXPECT_THAT(player.transform().forward(), IsCloseTo(Engine::kLeft));
  EXPECT_FALSE(player.currentControl()->IsMoving());
  Run(5);
  EXPECT_EQ(arrived, 1);
  EXPECT_THAT(position(), IsCloseTo(target));
}

TEST_F(PlayerTest, ATeleportHopsOverWhatIsInTheWay) {
  // The box fills x from 2 to 4, right between the start and the target at 6.
  AddBox({3, 1, 0}, Vec3(2));
  Run(1);
  player.Teleport({6, 0, 0});
  EXPECT_THAT(position(), IsCloseTo(Vec3(6, 0, 0)));
}

TEST_F(PlayerTest, AKnockbackStaysOnWalkableTiles) {
  const Vec3 start(0.5f, 0, 4.45f);
  Run(1);
  // Each run starts from the same place and pushes the player towards lower z. The push lasts 0.1
  // s, and seven frames make 0.14 s, so Hand mode is back by the end.
  const auto knockedTo = [&](float distance) {
    player.transform().SetPosition(start);
    player.Knockback(0.1f, distance);
    EXPECT_EQ(player.activeMode(), Mode::None);
    Run(7);
    EXPECT_EQ(player.activeMode(), Mode::Hand);
    return position().z;
  };
  EXPECT_EQ(knockedTo(2), start.z) << "without a map";
  EXPECT_EQ(knockedTo(1e12f), start.z);
  EXPECT_EQ(animator.CurrentState(0).hash, Engine::NameHash("Hurt"));
  Map::ActivateDrawnMap({".", ".", ".", ".", "."});
  // With open tiles the full distance is covered: 4.45 - 2 = 2.45. A push of 9 would leave the map
  // and stops in the first tile. With the first two tiles blocked, a push of 3 would reach 1.45
  // and instead ends in the open tile from 2 to 3.
  EXPECT_NEAR(knockedTo(2), 2.45, 1e-3);
  EXPECT_NEAR(knockedTo(9), 0.5, 1e-3);
  Map::ActivateDrawnMap({"#", "#", ".", ".", "."});
  EXPECT_NEAR(knockedTo(3), 2.55, 1e-3);
}

TEST_F(PlayerTest, ALocalPathRunsFromWhereThePlayerStandsAndIgnoresTheStick) {
  player.transform().SetPosition({1, 0, 1});
  Run(1);
  int finished = 0;
  // The path is shifted so that its first point falls on the player: (5, 5), (7, 5), (7, 7) become
  // (1, 1), (3, 1), (3, 3). The height of 9 is not followed.
  player.ActivateSplineControl({{5, 0, 5}, {7, 9, 5}, {7, 9, 7}}, {0.5f}, false, [&] { ++finished; });
  Tilt({-1, 0});
  Run(25);
  EXPECT_THAT(position(), IsCloseTo(Vec3(2, 0, 1)));
  Run(30);
  EXPECT_EQ(shownSpeed(), 4);
  Run(40);
  EXPECT_LT(glm::distance(position(), Vec3(3, 0, 3)), 0.1f);
  EXPECT_EQ(shownSpeed(), 0);
  // Reaching the end stops the player but does not leave Spline mode; that takes
  // DeactivateControl.
  EXPECT_EQ(player.activeMode(), Mode::Spline);
  player.DeactivateControl();
  EXPECT_EQ(finished, 1);
}

TEST_F(PlayerTest, APathThatIsCutShortCallsBackOnce) {
  Run(1);
  std::string ended;
  player.ActivateSplineControl({{}, {9, 0, 0}}, {}, false, [&] { ended += 'a'; });
  // Starting a second path ends the first, which calls back before the second does. A path of one
  // point is over at once, so both callbacks run with no frame between. The switch to Hand mode
  // inside the last one must survive the return.
  player.ActivateSplineControl({{4, 0, 4}}, {}, true, [&] {
    ended += 'b';
    player.ActivateHandControl();
  });
  EXPECT_EQ(ended, "ab");
  EXPECT_EQ(position(), Vec3(4, 0, 4));
  EXPECT_EQ(player.activeMode(), Mode::Hand);
}

TEST_F(PlayerTest, InputReachesTheNewestListenerFirstAndNoDestroyedOne) {
  struct Recorder : InputListener {
    Recorder(std::vector<float>& heard, float mark) : heard(heard), mark(mark) {}
    virtual ~Recorder() = default;
    void UpdateMoveInput(const Vec2& move) override { heard.push_back(mark + move.x); }
    std::vector<float>& heard;
    float mark;
  };
  // The handle turns false as soon as a second PlayerInput exists, so the newer one replaces the
  // older.
  const Engine::Handle replaced = input;
  auto& current = SceneObject::Create("Input").AddComponent<PlayerInput>();
  EXPECT_FALSE(replaced);
  auto& creature = SceneObject::Create("Creature").AddComponent<AIMotionController>();
  Run(1);
  Engine::Destroy(creature.object());
  // This frame would reach a dangling listener if the destroyed creature were still in the list.
  Run(1);

  std::vector<float> heard;
  Recorder first(heard, 10);
  Recorder second(heard, 20);
  for (Recorder* listener : {&first, &second, &first}) current.AddListener(*listener);
  Tilt({1, 0});
  Run(1);
  for (Recorder* listener : {&first, &second, &first}) current.RemoveListener(*listener);
  // The move gives 21 and then 11, newest first, and adding a listener twice neither repeats nor
  // moves it. Each removal sends a zero move, so the listener stops: 10, then 20. The second
  // removal of the first listener sends nothing.
  EXPECT_THAT(heard, testing::ElementsAre(21, 11, 10, 20));
}

}  // namespace
}  // namespace Brask::World::Player
