/*
 * Helpers for scene objects, animation, materials, playables, text colours and curved movement,
 * written as free functions that take the object they work on. They keep no state of their own,
 * and several build on one another, as StuckAtFixedTime does on PlayInFixedTime. The longest chain
 * is the path: DOBezierPath takes the transform's local position as the start, BezierPathThrough
 * makes the knots, and FirstControlPoints solves for the control points.
 */
#include "client/framework/scene/scene_extension.h"

#include "client/framework/script/lua_components.h"
#include "client/ui/theme/ui_theme.h"
#include "core/containers/list.h"

namespace Brask::SceneExtension {

using namespace Engine;

namespace {

// The control points next to each segment's start, for a spline with continuous slope and curvature.
std::vector<Vec3> FirstControlPoints(const std::vector<Vec3>& knots) {
  // The number of segments. At least two are needed, since with one the special first and last
  // rows would coincide; BezierPathThrough deals with a single point before calling.
  const int32_t count = Count(knots) - 1;
  std::vector<float> diagonal(count, 4);
  std::vector<Vec3> right(count);
  for (int32_t i = 0; i < count; ++i) right[i] = 4.0f * knots[i] + 2.0f * knots[i + 1];
  diagonal.front() = 2;
  right.front() = knots[0] + 2.0f * knots[1];
  diagonal.back() = 7;
  right.back() = 8.0f * knots[count - 1] + knots[count];

  for (int32_t i = 1; i < count; ++i) {
    // Eliminates the entry below the diagonal, which is 1 but 2 in the last row. With three
    // segments the diagonal 2, 4, 7 becomes 2, 3.5 and about 6.43.
    const float factor = (i == count - 1 ? 2 : 1) / diagonal[i - 1];
    diagonal[i] -= factor;
    right[i] -= factor * right[i - 1];
  }
  std::vector<Vec3> first(count);
  // Solved from the end backwards, because a row still depends on the control point after it.
  for (int32_t i = count - 1; i >= 0; --i)
    first[i] = (right[i] - (i + 1 < count ? first[i + 1] : Vec3{})) / diagonal[i];
  return first;
}

template <class Adapter>
void SetThemeColor(Engine::TextGraphic& text, int32_t number) {
  const Ptr<UITheme> theme = UITheme::theme();
  if (!theme) return;
  // An adapter takes precedence and receives the number itself. Without one the colour is set
  // directly, and a number past the end of colors changes nothing.
  if (const auto adapter = text.object().GetComponent<Adapter>()) return adapter->SetColorNumber(number);
  if (number < Count(theme->colors)) text.SetColor(At(theme->colors, number));
}

}  // namespace

Lua::Value GetLuaObject(const SceneObject& object) {
  const auto component = object.GetComponent<LuaSceneComponent>();
  if (!component) return {};
  const Lua::Value& table = component->LuaModule;
  return table;
}

Component& GetAddComponent(SceneObject& object, const ObjectType& type) {
  const auto existing = type.FindOn(object);
  return existing ? *existing : type.AddTo(object);
}

void RemoveComponent(const SceneObject& object, const ObjectType& type) { Destroy(type.FindOn(object)); }

std::vector<Ptr<Component>> FindObjectsOfType(const Scene& scene, const ObjectType& type) {
  std::vector<Ptr<Component>> found;
  for (const SceneObject* root : scene.roots()) {
    for (const Ptr<Component> component : root->GetComponentsInChildren<Component>()) {
      if (type.Matches(*component)) found.push_back(component);
    }
  }
  return found;
}

Ptr<Component> FindObjectOfType(const Scene& scene, const ObjectType& type) {
  const auto found = FindObjectsOfType(scene, type);
  return found.empty() ? nullptr : found.front();
}

Ptr<Transform> FindChildByName(const Transform& transform, std::string_view name) {
  for (const SceneObject* object : transform.object().Subtree(Inactive::Include)) {
    if (!name.empty() && object->name() == name) return &object->transform();
  }
  return nullptr;
}

void LookAtXZ(Transform& transform, const Vec3& target) {
  // Dropping the height keeps the turn level: seen from the origin, (3, 5, 4) gives (3, 0, 4). A
  // target straight above leaves a zero vector, which has no direction, so the rotation stays.
  const Vec3 direction = (target - transform.position()) * Vec3(1, 0, 1);
  if (!NearlyEqual(direction, {})) transform.SetForward(direction);
}

float GetStateLength(Animator& animator, std::string_view stateName, int32_t layer) {
  const Animator::StateInfo previous = animator.CurrentState(layer);
  if (previous.hash == NameHash(stateName)) return previous.length;
  // The length is read from the current state, so the wanted state is played for a moment and the
  // former one then resumed at its saved time.
  animator.Play(NameHash(stateName), layer);
  const float length = animator.CurrentState(layer).length;
  animator.PlayInFixedTime(previous.hash, layer, previous.time);
  return length;
}

float GetEntryClipDuration(const Animator& animator) {
  for (const Handle<AnimationClip>& clip : animator.controller->clips) {
    if (clip->name().find("stand") == std::string::npos) return clip->length;
  }
  return 1;
}

std::string GetRuntimeAnimationDefaultStateName(const SceneObject& object) {
  const auto animator = object.GetComponentInChildren<Animator>();
  if (!animator) return "";
  const auto& clips = animator->controller->clips;
  return At(clips, Count(clips) - 1)->name();
}

void PlayInFixedTime(ClipPlayer& player, const std::string& name, float time) {
  if (player.Play(name)) player.FindState(name)->time = time;
}

void PlayInNormalizedTime(ClipPlayer& player, const std::string& name, float normalizedTime) {
  if (player.Play(name)) player.FindState(name)->SetNormalizedTime(normalizedTime);
}

void StuckAtFixedTime(ClipPlayer& player, const std::string& name, float time) {
  PlayInFixedTime(player, name, time);
  // Sampling comes before Stop, so that the pose at the given time is applied while the clip is
  // still playing.
  player.Sample();
  player.Stop();
}

void AddMaterial(Renderer& renderer, const Material& material) {
  Materials materials = renderer.OwnMaterials();
  materials.emplace_back(Create<Material>(material));
  renderer.SetOwnMaterials(std::move(materials));
}

void RemoveMaterialAtIndex(Renderer& renderer, int32_t index) {
  Materials materials = renderer.OwnMaterials();
  if (index >= 0 && index < Count(materials)) RemoveAt(materials, index);
  renderer.SetOwnMaterials(std::move(materials));
}

void DisconnectAndDestroy(Ptr<Playable> playable) {
  if (!playable) return;
  if (const Ptr<Playable> consumer = playable->consumer()) {
    const auto& inputs = consumer->inputs();
    const auto port =
        std::ranges::find_if(inputs, [&](const Playable::Input& input) { return input.source == playable; });
    // The consumer gives up its input first, so it is not left with a source that no longer
    // exists.
    consumer->DisconnectInput(static_cast<int32_t>(port - inputs.begin()));
  }
  DestroyImmediate(*playable);
}

void SetColorNumber(MeshText& text, int32_t number) { SetThemeColor<MeshTextColorAdapter>(text, number); }

void SetColorNumber(PlainText& text, int32_t number) { SetThemeColor<UITextColorAdapter>(text, number); }

void PlayVideoWithAbsolutePath(VideoPlayer& player, std::string path, bool autoPlay) {
  player.Stop();
  player.url = std::move(path);
  if (autoPlay) player.Play();
}

std::vector<Vec3> BezierPathThrough(const Vec3& start, const std::vector<Vec3>& points) {
  if (points.empty()) return {};
  if (points.size() == 1)
    return {points[0], start + 0.33333f * (points[0] - start), start + 0.66666f * (points[0] - start)};

  std::vector<Vec3> knots{start};
  knots.insert(knots.end(), points.begin(), points.end());
  const std::vector<Vec3> first = FirstControlPoints(knots);
  std::vector<Vec3> path;
  for (size_t i = 0; i < points.size(); ++i) {
    // Inside the path the second control point mirrors the next segment's first one across the
    // shared knot, which makes the slope continuous: with the knot at 5 and the next control at 6,
    // this one is 4. The last segment has no successor and takes the midpoint of its end and its
    // first control.
    const Vec3 second = i + 1 < points.size() ? 2.0f * points[i] - first[i + 1] : (points[i] + first[i]) / 2.0f;
    // The order is end point, first control, second control, so n points give 3n entries and the
    // start is not among them.
    path.insert(path.end(), {points[i], first[i], second});
  }
  return path;
}

Tween DOBezierPath(Transform& transform, const std::vector<Vec3>& points, float duration) {
  return Tween::BezierPath(transform, BezierPathThrough(transform.localPosition(), points), duration);
}

void InvokeFrameDelay(Component& component, std::function<void()> call, int32_t delayFrame) {
  component.StartRoutine(InvokeDelayCoroutine(component, std::move(call), delayFrame));
}

Routine InvokeDelayCoroutine(Handle<Component> component, std::function<void()> call, int32_t delayFrame) {
  // A delay of 3 waits three frames; 0 or less does not wait. The parameters are taken by value
  // because they have to survive the suspensions.
  for (; delayFrame >= 1; --delayFrame) co_await NextFrame();
  // The component may have been destroyed during the wait, so the handle is tested before use.
  if (component && call) component->CallLater(0, std::move(call));
}

}  // namespace Brask::SceneExtension
