// Holds the step, with its short cuts, against the rules written out in long hand.
#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/world/physics_values.h"

namespace Brask {
namespace {

using V = Fixed64Vector2;

Fixed64 Cross(V a, V b) { return a.x * b.y - a.y * b.x; }
V Left(V v) { return {-v.y, v.x}; }

struct Motion {
  // Turning adds the arm's left normal times the angular speed: with angular 2 and arm (1, 0), the
  // point gains (0, 2).
  V At(V arm) const { return angular * Left(arm) + linear; }

  V linear;
  Fixed64 angular;
};

struct Disc {
  Disc(V position, Fixed64 radius) : position(position), radius(radius) {
    const Fixed64 mass = radius * radius * Raw(0x3243F6A88) * Raw(0x28F5C28);
    invMass = 1 / mass;
    invInertia = 1 / (mass * (radius * radius / 2));
  }
  // The member pointer picks the pair to change, so one formula serves both velocity and bias.
  // Subtracting Cross(j, arm) is the same as adding Cross(arm, j).
  void Kick(Motion Disc::*motion, V j, V arm) {
    (this->*motion).linear += invMass * j;
    (this->*motion).angular -= invInertia * Cross(j, arm);
  }

  V position;
  Fixed64 radius, invMass, invInertia, angle;
  // bias is added to the position without the time step as a factor, and is cleared once it has
  // been used.
  Motion velocity, bias;
};

struct Touch {
  Touch(Disc& a, Disc& b) : a(a), b(b) {
    const V r = b.position - a.position;
    const Fixed64 min = a.radius + b.radius;
    const Fixed64 inv = 1 / r.Magnitude();
    // Middle of the overlap: with radii 1 and 0.5 at distance 1.2, the discs overlap from 0.7 to
    // 1.0 along the normal, and 0.6 + 1 - 0.75 gives 0.85.
    const V point = a.position + (Fixed64::Half + inv * (a.radius - min / 2)) * r;
    normal = inv * r;
    toA = point - a.position;
    toB = point - b.position;
    nMass = MassAlong(normal);
    tMass = MassAlong(Left(normal));
    // Zero while the overlap is within a small allowance, negative beyond it; Solve turns a
    // negative value into a push apart.
    bias = Raw(0x66666680) * std::min(Fixed64::Zero, r.Magnitude() - min + Raw(0x418937));
    // Must be read before the first pass, because the passes change the approach speed it is taken
    // from.
    bounce = Fixed64::Half * (normal * Relative(&Disc::velocity));
  }

  Fixed64 MassAlong(V n) const {
    return 1 / (a.invMass + b.invMass + a.invInertia * (Cross(toA, n) * Cross(toA, n)) +
                b.invInertia * (Cross(toB, n) * Cross(toB, n)));
  }
  V Relative(Motion Disc::*motion) const { return (a.*motion).At(toA) - (b.*motion).At(toB); }
  void Apply(Motion Disc::*motion, Fixed64 along, Fixed64 across) {
    const V j(along * normal.x - across * normal.y, across * normal.x + along * normal.y);
    a.Kick(motion, -j, toA);
    b.Kick(motion, j, toB);
  }
  void Solve(Fixed64 elasticity) {
    // The running sum is held at zero or above, not the single push, so a later pass may take back
    // what an earlier one gave too much.
    const Fixed64 jb = std::max(-sumBias, nMass * (Relative(&Disc::bias) * normal - bias));
    sumBias += jb;
    Apply(&Disc::bias, jb, 0);

    const V vr = Relative(&Disc::velocity);
    const Fixed64 jn = std::max(-sumNormal, nMass * (vr * normal + bounce * elasticity));
    sumNormal += jn;
    const Fixed64 limit = Fixed64::Sqrt(Raw(0xCCCCCD00) * Raw(0xCCCCCD00)) * sumNormal;
    // Friction is limited by the normal impulse gathered so far, this pass included, so sumNormal
    // has to be updated first.
    const Fixed64 jt = std::clamp(sumTangent + (vr * Left(normal)) * tMass, -limit, limit) - sumTangent;
    sumTangent += jt;
    Apply(&Disc::velocity, jn, jt);
  }

  Disc &a, &b;
  V normal, toA, toB;
  Fixed64 nMass, tMass, bias, bounce, sumBias, sumNormal, sumTangent;
};

int32_t LongHandStep(std::vector<Disc>& discs) {
  const Fixed64 dt = Raw(0x872B021);
  for (Disc& disc : discs) {
    disc.velocity = {disc.velocity.linear * Raw(0xFFBE7700), disc.velocity.angular * Raw(0xFFBE7700)};
    // Moves by the damped velocity and by the bias that the previous step's contacts left behind.
    disc.position += dt * disc.velocity.linear + disc.bias.linear;
    disc.angle += dt * disc.velocity.angular + disc.bias.angular;
    disc.bias = {};
  }

  std::vector<Touch> touches;
  // Pairs come in list order, and each solve changes what the next one reads, so another order
  // would give other bits.
  for (auto a = discs.begin(); a != discs.end(); ++a) {
    for (auto b = a + 1; b != discs.end(); ++b) {
      const Fixed64 min = a->radius + b->radius;
      if ((b->position - a->position).SqrMagnitude() < min * min) touches.emplace_back(*a, *b);
    }
  }
  for (int32_t pass = 0; pass < 6; ++pass) {
    for (Touch& touch : touches) touch.Solve(1);
  }
  // Applies the sums of the elastic passes a second time; the passes without bounce then start
  // from there.
  for (Touch& touch : touches) touch.Apply(&Disc::velocity, touch.sumNormal, touch.sumTangent);
  for (int32_t pass = 0; pass < 13; ++pass) {
    for (Touch& touch : touches) touch.Solve(0);
  }
  return Count(touches);
}

// The parameter is how many of the bodies start with a velocity.
class SolverTest : public PhysicsTest, public testing::WithParamInterface<int32_t> {};

TEST_P(SolverTest, ACrowdGetsTheBitsOfTheLongHandRules) {
  std::mt19937 random(7);
  const auto draw = [&](int32_t range) { return Raw(random()) * range; };

  std::vector<Disc> discs;
  for (int32_t i = 0; i < 14; ++i) {
    // Braces evaluate their parts from left to right, which keeps the drawn numbers in a fixed
    // order.
    const V position{draw(6), draw(6)};
    Disc& disc = discs.emplace_back(position, Fixed64::Half + draw(1));
    PhysicsShape* circle = &world.CreateCircleWorldSpace(position, disc.radius);
    PhysicsBody& body = world.CreateDynamicBody(position, 0, std::array{circle});
    if (i < GetParam()) body.LinearVelocity = disc.velocity.linear = V{draw(8) - 4, draw(8) - 4};
  }

  int32_t contacts = 0;
  for (int32_t step = 0; step < 40; ++step) {
    if (step == 3) {
      world.DestroyBody(*world.Bodies()[2]);
      // The last disc fills the gap, the order in which the world's bodies are expected to stand
      // after the removal.
      discs[2] = discs.back();
      discs.pop_back();
    }
    world.Update();
    contacts += LongHandStep(discs);

    for (int32_t i = 0; i < Count(discs); ++i) {
      const PhysicsBody& body = *world.Bodies()[i];
      ASSERT_EQ(std::tuple(body.Position(), body.Angle, body.LinearVelocity, body.AngularVelocity),
                std::tuple(discs[i].position, discs[i].angle, discs[i].velocity.linear, discs[i].velocity.angular))
          << "step " << step << ", body " << i;
    }
  }
  // Guards against a crowd that hardly touches, for which the comparison would prove little.
  EXPECT_GT(contacts, 50);
}

INSTANTIATE_TEST_SUITE_P(MovingBodies, SolverTest, testing::Values(0, 1, 14));

}  // namespace
}  // namespace Brask
