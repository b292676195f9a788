/*
 * Runs eased value changes once per Tweens phase until their time is up, they are killed or their
 * target is gone. The shared List owns the running state and a Tween holds only a weak reference,
 * so a Tween kept after the end simply reports that it is not running. Killing only marks the
 * state; Run erases it after its pass.
 */
#include "platform/animation/tween.h"

#include "platform/math/polyline.h"
#include "platform/scene/runtime.h"
#include "platform/system/clock.h"

namespace Brask::Engine {

struct Tween::Running {
  Handle<Object> target;
  float duration;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  float elapsed = 0;
  bool ended = false;

  bool IsOver() const { return ended || !target; }

  void Advance() {
    elapsed += Time().deltaTime();
    ended = elapsed >= duration;
    // The eased value is one minus the square of the remaining share: halfway gives 0.75. A
    // duration of zero ends at once and never reaches the division.
    const float rest = ended ? 0 : 1 - elapsed / duration;
    // Kept apart from ended because apply may kill this very tween, which must not count as
    // completion.
    const bool completed = ended;
    apply(1 - rest * rest);
    if (completed && onComplete) onComplete();
  }
};

struct Tween::List : Service {
  std::vector<std::shared_ptr<Running>> tweens;

  void Run(Phase phase) override {
    if (phase != Phase::Tweens) return;
    // The copy lets callbacks start tweens while the loop runs; those first advance in the next
    // pass. A tween killed earlier in the pass is skipped.
    for (const auto& tween : std::vector(tweens)) {
      if (!tween->IsOver()) Guarded([&] { tween->Advance(); });
    }
    std::erase_if(tweens, [](const auto& tween) { return tween->IsOver(); });
  }
};

Tween Tween::Start(Object& target, float duration, std::function<void(float)> apply) {
  Tween tween;
  tween.running_ =
      State<List>().tweens.emplace_back(std::make_shared<Running>(Running{target, duration, std::move(apply)}));
  return tween;
}

void Tween::KillAll(const Object& target) {
  for (const auto& tween : State<List>().tweens) {
    if (tween->target == &target) tween->ended = true;
  }
}

Tween Tween::Position(Transform& transform, const Vec3& to, float duration) {
  return Start(transform, duration, [target = Handle(transform), from = transform.position(), to](float t) {
    // The last step sets the target value itself, free of rounding from the interpolation.
    target->SetPosition(t < 1 ? Lerp(from, to, t) : to);
  });
}

Tween Tween::LocalPosition(Transform& transform, const Vec3& to, float duration) {
  return Start(transform, duration, [target = Handle(transform), from = transform.localPosition(), to](float t) {
    target->SetLocalPosition(t < 1 ? Lerp(from, to, t) : to);
  });
}

Tween Tween::BezierPath(Transform& transform, const std::vector<Vec3>& path, float duration, int resolution) {
  Polyline line(transform.position());
  // The path stores the segment's end first, but AppendBezier takes it after the controls.
  // Leftover points that do not fill a group of three are ignored.
  for (size_t i = 0; i + 2 < path.size(); i += 3) line.AppendBezier(path[i + 1], path[i + 2], path[i], resolution);
  return Start(transform, duration,
               [target = Handle(transform), line](float t) { target->SetPosition(line.PointAt(t)); });
}

bool Tween::running() const {
  const auto tween = running_.lock();
  return tween && !tween->IsOver();
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  // A callback given to a tween that is already over is dropped, not called.
  if (running()) running_.lock()->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() const {
  if (const auto tween = running_.lock()) tween->ended = true;
}

}  // namespace Brask::Engine
