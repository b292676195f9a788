/*
 * Steps small worlds and checks the outcome against values worked out by hand: pushes between
 * overlapping circles, forces, resting contact, mass, the reuse of bodies and the contacts of
 * single shape pairs. A step turns contacts into a bias velocity, which moves the bodies in the
 * following step, so tests of a push either update twice or read BiasVelocity after one update.
 * Circles have radius 1 unless a test gives another.
 */
#include "battle/world/physics/collision/collision.h"
#include "battle/world/physics/physics_debug.h"
#include "core/base/error.h"
#include "tests/support/world/physics_values.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::Pointee;

using PhysicsWorldTest = PhysicsTest;

TEST_F(PhysicsWorldTest, AnOverlapIsPushedApartOneStepLater) {
  auto& a = Dynamic(Circle(0, 0));
  auto& b = Dynamic(Circle(1.5, 0));

  world.Update();
  // This step found the overlap, but the push it worked out has not moved anything yet.
  EXPECT_EQ(a.Position(), Xy(0, 0));

  world.Update();
  // Of the overlap of 0.5, 0.001 is left alone and 0.4 of the rest is removed, half by each body:
  // about 0.0998.
  const double share = 0.4 * (0.5 - 0.001) / 2;
  EXPECT_THAT(a.Position(), IsAbout(-share, 0));
  EXPECT_THAT(b.Position(), IsAbout(1.5 + share, 0));
  // The push shifts the position without leaving any velocity behind.
  EXPECT_TRUE(a.IsAtRest());
}

// A third of the budget goes to the elastic passes and two thirds to the inelastic ones, both rounded down, so a
// budget of 1 runs no pass that pushes.
TEST_F(PhysicsWorldTest, TheIterationBudgetSetsHowManyPassesPush) {
  const double share = 0.4 * (0.5 - 0.001) / 2;
  // A budget of 2 gives 0 elastic and 1 inelastic passes, and 3 gives 1 and 2. The second
  // inelastic pass adds nothing, as the first has already reached the full push.
  for (const auto& [iterations, push] : {std::pair(1, 0.0), std::pair(2, share), std::pair(3, share)}) {
    PhysicsWorld budgeted(kStep, 0, PhysicsConfig::DEFAULT_DAMPING);
    budgeted.IterationCount = iterations;
    PhysicsShape* left = &budgeted.CreateCircleWorldSpace(Xy(0, 0), 1);
    PhysicsShape* right = &budgeted.CreateCircleWorldSpace(Xy(1.5, 0), 1);
    auto& a = budgeted.CreateDynamicBody(Xy(0, 0), 0, std::array{left});
    budgeted.CreateDynamicBody(Xy(1.5, 0), 0, std::array{right});

    budgeted.Update();
    // The second step applies the push that the first one worked out.
    budgeted.Update();

    EXPECT_THAT(a.Position(), IsAbout(-push, 0)) << iterations << " iterations";
    EXPECT_EQ(budgeted.Elasticity, 0);
  }
}

TEST_F(PhysicsWorldTest, TouchingCoincidentAndFilteredCirclesStayPut) {
  // The pairs are two circles that just touch, two with the same centre and so no direction to
  // part in, and two that overlap by 1 but are kept apart by a filter on one of them.
  const std::array bodies{&Dynamic(Circle(0, 0)),  &Dynamic(Circle(2, 0)),  &Dynamic(Circle(10, 0)),
                          &Dynamic(Circle(10, 0)), &Dynamic(Circle(20, 0)), &Dynamic(Circle(21, 0))};
  bodies.back()->CollisionFilter = PhysicsBody::DisallowDynamic;

  world.Update();

  for (const PhysicsBody* body : bodies) EXPECT_EQ(body->BiasVelocity, Xy(0, 0));
}

TEST_F(PhysicsWorldTest, ForceActsHalfBeforeAndHalfAfterTheMove) {
  auto& body = Dynamic(Circle(0, 0));
  body.AddForce(Xy(100, 0) * body.Mass, Xy(0, 0.01));

  world.Update();

  EXPECT_THAT(body.LinearVelocity, IsAbout(3.3, 0));
  // After the first half of the force the speed is 1.65, and the move of one step of 0.033 uses
  // that, not the final 3.3.
  EXPECT_THAT(body.Position(), IsAbout(3.3 / 2 * 0.033, 0));
  // The offset gives a torque of -1 per unit of mass, and a unit circle has an inertia of 0.5 per
  // unit of mass, so one step yields -2 * 0.033.
  EXPECT_THAT(body.AngularVelocity, IsAbout(-0.066));
  EXPECT_EQ(body.Force, Xy(0, 0));
}

TEST_F(PhysicsWorldTest, ABoxAndABallComeToRestOnTheGround) {
  Static(Box(-10, -1, 10, 0));
  auto& box = Dynamic(Box(-4, 1, -2, 3));
  auto& ball = Dynamic(Circle(3, 2));

  for (int32_t step = 0; step < 150; ++step) {
    // A step uses up the force, so gravity has to be added before each one.
    for (auto* body : {&box, &ball}) body->AddForce(Xy(0, -10) * body->Mass);
    world.Update();
  }

  // The ground's surface is at y = 0 and both bodies reach 1 below their centres.
  EXPECT_NEAR(box.Position().y.AsDouble(), 1, 0.05);
  EXPECT_NEAR(ball.Position().y.AsDouble(), 1, 0.05);
}

TEST_F(PhysicsWorldTest, ASingleBodyMeetsDynamicBodiesOnlyOnRequest) {
  auto& body = Dynamic(Circle(0, 0));
  Dynamic(Circle(1, 0));

  world.Update(body, false);
  EXPECT_EQ(body.BiasVelocity, Xy(0, 0));
  world.Update(body, true);
  // The other circle overlaps from the right, so the push goes left.
  EXPECT_LT(body.BiasVelocity.x, 0);
}

TEST_F(PhysicsWorldTest, ShapesGiveTheirMassAndInertia) {
  auto& square = Box(0, 0, 1, 1);
  auto& circle = Circle(3, 4);
  auto& body = world.CreateDynamicBody({}, 0, std::array<PhysicsShape*, 2>{&square, &circle});

  EXPECT_EQ(square.Area, 1);
  // Taken about the body's origin, which is a corner of the square: 1/3 for each axis.
  EXPECT_THAT(square.Inertia, IsAbout(2.0 / 3));
  EXPECT_EQ(circle.Area, Raw(0x3243F6A88));
  // The squared distance of the centre from the origin, 9 + 16, plus half the squared radius.
  EXPECT_EQ(circle.Inertia, Fx(25.5));
  // The body weights each shape's inertia by its area and by a density of 0.01.
  EXPECT_THAT(body.Inertia, IsAbout(0.01 * (2.0 / 3 + 3.14159265 * 25.5)));
  EXPECT_EQ(body.AABB().TopRight(), Xy(4, 5));
  EXPECT_EQ(body.AABB().BottomLeft(), Xy(0, 0));

  EXPECT_THROW(Dynamic(Circle(0, 0, 0)), StateError);
  // The circle of radius 0 was refused without leaving a body in the world.
  EXPECT_THAT(world.Bodies(), ElementsAre(&body));
}

TEST_F(PhysicsWorldTest, ADestroyedBodyLeavesItsSlotToTheLastAndComesBackClean) {
  auto& first = Dynamic(Circle(0, 0));
  auto& second = Dynamic(Circle(5, 0));
  auto& third = Dynamic(Circle(9, 0));
  first.LinearVelocity = Xy(1, 1);
  first.CollisionFilter = PhysicsBody::DisallowDynamic;

  world.DestroyBody(first);
  EXPECT_THROW(world.DestroyBody(first), StateError);
  auto& reused = Dynamic(Circle(20, 0));

  // The last body, third, moved into the freed slot. The new body goes to the end and is the same
  // object as first, taken up again.
  EXPECT_THAT(world.Bodies(), ElementsAre(&third, &second, &first));
  EXPECT_TRUE(reused.IsAtRest());
  EXPECT_FALSE(reused.CollisionFilter);
}

TEST_F(PhysicsWorldTest, ContactsLieInTheOverlapAndPointFromAToB) {
  const auto& square = Box(0, 0, 2, 2);
  // Dispatch gives null for shapes that don't overlap, so this must be called with overlapping
  // ones.
  const auto contactsOf = [&](const PhysicsShape& a, const PhysicsShape& b) {
    return Collision::Dispatch(world, a, b)->Contacts();
  };
  const auto at = [](auto position, auto normal, double penetration) {
    return Pointee(testing::AllOf(testing::Field(&Contact::position, position),
                                  testing::Field(&Contact::normal, normal),
                                  testing::Field(&Contact::penetration, IsAbout(penetration))));
  };

  // A face, with the circle as shape A whichever way round it is asked.
  EXPECT_THAT(contactsOf(square, Circle(1, 2.5)), ElementsAre(at(IsAbout(1, 1.75), IsAbout(0, -1), -0.5)));
  // A corner.
  EXPECT_THAT(contactsOf(Circle(2.3, 2.4), square), ElementsAre(at(IsAbout(1.85, 1.8), IsAbout(-0.6, -0.8), -0.5)));
  EXPECT_FALSE(Collision::Dispatch(world, Circle(2.8, 2.8), square));
  // One vertex of each polygon, A's first.
  EXPECT_THAT(contactsOf(square, Box(1.5, 1, 5.5, 5)),
              ElementsAre(at(Xy(2, 2), IsAbout(1, 0), -0.5), at(Xy(1.5, 1), IsAbout(1, 0), -0.5)));
  // The fourth vertex is dropped.
  EXPECT_EQ(contactsOf(square, Box(0.5, 0.5, 1, 1)).size(), 3);
  EXPECT_FALSE(Collision::Dispatch(world, square, Box(2.1, 0, 4, 2)));
}

TEST(PhysicsDebugTest, WritesToTheConsoleUntilTheLoggerIsRemoved) {
  testing::internal::CaptureStdout();
  PhysicsDebug::LogWarning("loud");
  PhysicsDebug::SetLogger(nullptr);
  PhysicsDebug::LogError("quiet");
  // The logger is shared by the whole program, so it has to be put back for the tests that follow.
  PhysicsDebug::ResetLogger();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: loud\n");
}

}  // namespace
}  // namespace Brask
