/*
 * Finds scene objects and components, changes how they are drawn, runs and resets their effects,
 * binds timelines, edits text and collects the scripts' garbage. The functions stand alone, and
 * what they change lies in the objects handed in, except for the shader globals and the byte count
 * that ManagedCollectMemory remembers. Texture, colour and float go into a renderer's property
 * block, whereas keyword, queue and darkening change its own materials. The play and stop
 * functions for pooled particles are meant to be given the same lists.
 */
#include "client/framework/scene/scene_utility.h"

#include "client/framework/asset/load_manager.h"
#include "client/framework/scene/scene_extension.h"
#include "client/framework/script/lua_manager.h"
#include "client/framework/util/text.h"
#include "client/view/camera/radial_blur.h"
#include "platform/math/random_source.h"
#include "platform/net/http.h"

namespace Brask::SceneUtility {

using namespace Engine;

namespace {

template <class T>
std::vector<Ptr<T>> AllBelow(ObjectPtr object) {
  return object ? object->GetComponentsInChildren<T>() : std::vector<Ptr<T>>();
}

// Subtracting start, rather than adding it to length, keeps large values from overflowing. With 5
// characters, start 5 and length 0 pass, while start 6 fails because 0 > -1.
void CheckRange(const std::u16string& text, int32_t start, int32_t length) {
  if (start < 0 || length < 0 || length > Count(text) - start)
    throw ArgumentError("The position lies outside the text");
}

}  // namespace

std::vector<Ptr<Component>> GetComponent(ObjectPtr object, const ObjectType& type, bool searchHierarchy) {
  if (!object) return {};
  auto found = searchHierarchy ? object->GetComponentsInChildren<Component>(Inactive::Include)
                               : object->GetComponents<Component>();
  std::erase_if(found, [&type](Ptr<Component> component) { return !type.Matches(*component); });
  return found;
}

ParticleSystems GetParticleSystemRoots(const SceneObject& object, bool searchHierarchy) {
  if (!searchHierarchy) return object.GetComponents<ParticleSystem>();
  // A system found here ends the descent, so those nested below it are not listed.
  if (const auto own = object.GetComponent<ParticleSystem>()) return {own};
  ParticleSystems roots;
  for (const SceneObject* child : object.children()) {
    const ParticleSystems below = GetParticleSystemRoots(*child, true);
    roots.insert(roots.end(), below.begin(), below.end());
  }
  return roots;
}

ObjectPtr FindSceneObject(std::string_view path) {
  // For "a/b/c", FindObject gets "a" and the transform's Find gets "b/c". Without a slash, substr
  // takes the whole path.
  const size_t slash = path.find('/');
  const ObjectPtr first = FindObject(path.substr(0, slash));
  if (!first || slash == path.npos) return first;
  const auto below = first->transform().Find(path.substr(slash + 1));
  return below ? &below->object() : nullptr;
}

ObjectPtr FindChildSceneObject(const SceneObject& parent, std::string_view name) {
  for (const SceneObject* object : parent.Subtree(Inactive::Include)) {
    if (const auto found = object->transform().Find(name)) return &found->object();
  }
  return nullptr;
}

// The target's own height is not used. With the origin at y 3, targetYOffset 1 and the target 2
// further along z, the direction is (0, -2, 2); its x is zero, so sideways distance does not
// matter.
float CalXAngel(const Transform& target, const Vec3& origin, float targetYOffset) {
  return ToEuler(LookRotation({0, targetYOffset - origin.y, target.position().z - origin.z})).x;
}

void TranslateWorldToLocalPosition(Transform& transform, const Vec3& worldPosition, int32_t yOffset, int32_t step,
                                   int32_t xOffset) {
  constexpr int32_t kScatter = 10;
  constexpr int32_t kStackHeight = 5;
  Vec3 position = transform.parent()->InverseTransformPoint(worldPosition);
  // An xOffset of 0 turns off the scatter too; with 5, the label moves by a random 0 to 10, less
  // 5.
  if (xOffset != 0) position.x = position.x + Random().Range(0, kScatter) - xOffset;
  // The stack starts again after five steps: with yOffset 20, step 4 lowers the label by 80, step
  // 5 by 0 and step 7 by 40.
  position.y -= yOffset * (step % kStackHeight);
  transform.SetLocalPosition(position);
}

Vec2 BoundPositionInViewPoint(const Camera& camera, float originX, float originZ) {
  const Vec2 seen = camera.WorldToViewportPoint({originX, 0, originZ});
  // Clamping leaves a point within the view's bounds unchanged, and it is then returned as it
  // came. One seen at (1.3, 0.5) becomes (1, 0.5), and the ray through there is met with the plane
  // y = 0. A ray that misses the plane also gives the original point.
  const Vec2 inside(Clamp01(seen.x), Clamp01(seen.y));
  const Ray ray = camera.ViewportPointToRay(inside);
  const auto distance = inside == seen ? std::nullopt : ray.HitPlane(kUp, {});
  return distance ? Vec2(ray.GetPoint(*distance).x, ray.GetPoint(*distance).z) : Vec2(originX, originZ);
}

Ptr<Renderer> FirstRenderer(ObjectPtr object) { return object ? object->GetComponentInChildren<Renderer>() : nullptr; }

void SetRendererTexture(Ptr<Renderer> renderer, Ptr<Texture> texture, const std::string& propertyName,
                        const std::optional<Vec4>& scaleOffset) {
  if (!renderer) return;
  renderer->propertyBlock.SetTexture(propertyName, texture);
  if (scaleOffset) renderer->propertyBlock.SetVector(propertyName + "_ST", *scaleOffset);
}

void SetRendererColor(Ptr<Renderer> renderer, const Color& color, const std::string& propertyName) {
  if (renderer) renderer->propertyBlock.SetColor(propertyName, color);
}

void SetRendererFloat(Ptr<Renderer> renderer, float value, const std::string& propertyName) {
  if (renderer) renderer->propertyBlock.SetFloat(propertyName, value);
}

void SetRendererKeywordEnable(ObjectPtr object, const std::string& keyword, bool enable) {
  for (const auto renderer : AllBelow<Renderer>(object)) SetRendererKeywordEnable(renderer, keyword, enable);
}

void SetRendererKeywordEnable(Ptr<Renderer> renderer, const std::string& keyword, bool enable) {
  if (const auto material = renderer ? renderer->OwnMaterial() : nullptr) material->SetKeyword(keyword, enable);
}

// Only skinned meshes are tinted. The colour replaces "_Color", so LightenModel sets white and
// does not bring back an earlier tint.
void DarkenModel(ObjectPtr object, const Color& color) {
  for (const auto renderer : AllBelow<SkinnedMeshRenderer>(object)) {
    for (const Handle<Material>& material : renderer->OwnMaterials()) {
      if (material) material->SetColor("_Color", color);
    }
  }
}

void SetRendererLayer(ObjectPtr object, int32_t layer) {
  for (const auto renderer : AllBelow<Renderer>(object)) renderer->object().layer = layer;
}

void SetRendererQueue(ObjectPtr object, int32_t queue) {
  for (const auto renderer : AllBelow<Renderer>(object)) {
    if (const auto material = renderer->OwnMaterial()) material->SetRenderQueue(queue);
  }
}

void SetSceneObjectLayer(ObjectPtr object, int32_t layer, bool containChildren) {
  if (!object) return;
  object->layer = layer;
  if (!containChildren) return;
  for (SceneObject* child : object->children()) child->layer = layer;
}

void InitializeDissolveShaderGlobalProperty(const std::string& texturePath, Ptr<Object> holder) {
  // Handed to the loader as its callback, so the shader globals keep their earlier values until
  // the texture arrives.
  const auto publish = [](const std::string&, const Vessa::Asset& texture) {
    ShaderGlobals().SetTexture("_DissolveTex", texture.As<Texture>());
    ShaderGlobals().SetColor("_DissolveColor", {0.1f, 0.1f, 0.1f, 1});
    ShaderGlobals().SetFloat("_DownDistance", 2);
    ShaderGlobals().SetFloat("_DissolveWidth", 0.1f);
  };
  Vessa::VessaLoadManager::Instance().LoadAssetAsync(texturePath, ObjectType::Of<Texture>(), holder, publish);
}

// The marks match the systems by index. Each system is played without its children, so the list
// has to name every one that should run. An unmarked system keeps its own loop setting.
void PlayPoolModelParticles(const ParticleSystems& systems, const std::vector<bool>& loopMarks) {
  for (int32_t i = 0; i < Count(systems); ++i) {
    if (At(loopMarks, i)) systems[i]->loop = true;
    systems[i]->Play(Children::Without);
  }
}

void StopPoolModelParticles(const ParticleSystems& systems, const std::vector<bool>& loopMarks) {
  for (int32_t i = 0; i < Count(systems); ++i) {
    if (At(loopMarks, i)) systems[i]->loop = false;
    systems[i]->Stop(Children::Without);
    // Stopping is followed by clearing, so that particles already emitted disappear as well.
    systems[i]->Clear(Children::Without);
  }
}

void EnableTrailsRenderers(const std::vector<Ptr<TrailRenderer>>& trails) {
  for (const auto trail : trails) trail->SetEnabled(true);
}

void DisableTrailsRenderers(const std::vector<Ptr<TrailRenderer>>& trails) {
  for (const auto trail : trails) {
    trail->SetEnabled(false);
    // Drops the recorded trail, so that enabling it elsewhere does not draw a streak from the old
    // place.
    trail->Clear();
  }
}

void RestartAnimationParticleSystem(const SceneObject& object) {
  for (const auto animator : object.GetComponentsInChildren<Animator>()) {
    if (animator->controller) animator->Play(animator->CurrentState(0).hash, 0, 0);
  }
  for (const auto system : object.GetComponentsInChildren<ParticleSystem>()) system->Play(Children::Without);
}

void ResetParticleControl(const std::vector<Ptr<Playable>>& playables) {
  for (const auto playable : playables) {
    playable->time = 0;
    playable->behaviour<ParticleControl>()->lastTime = -1;
  }
}

void BindTracksOfType(Director& director, const ObjectType& type, SceneObject& object) {
  if (!director.timeline) return;
  for (const Handle<Track>& track : director.timeline->tracks) {
    // The component is fetched only for a matching track, so the object gets none added when the
    // timeline has no such track.
    if (track->bindingType() == type) director.SetBinding(*track, SceneExtension::GetAddComponent(object, type));
  }
}

void SetTimelineGenericBinding(Director& director, SceneObject& cameraObject) {
  BindTracksOfType(director, ObjectType::Of<RadialBlur>(), cameraObject);
}

void SetGenericBindingEx(Director& director, Track& binding, Ptr<Object> target) {
  // Other tracks are bound in the director; a control track is bound clip by clip, and a clip with
  // a template keeps its source.
  if (!dynamic_cast<ControlTrack*>(&binding)) return director.SetBinding(binding, target);
  for (const TimelineClip& clip : binding.clips) {
    const auto control = clip.asset.As<ControlClip>();
    if (control && !control->templateObject) SetSourceBinding(*control, target);
  }
}

void SetSourceBinding(ControlClip& clip, Ptr<Object> source) { clip.source = {.defaultValue = source}; }

std::string SubString(const std::string& content, int32_t startIndex, int32_t length) {
  if (content.empty()) return content;
  // Counting in UTF-16 keeps an accented letter whole: "héllo" from 1 for 3 gives "éll". A
  // character beyond 16 bits counts as two.
  const std::u16string text = ToUtf16(content);
  CheckRange(text, startIndex, length);
  return ToUtf8(text.substr(startIndex, length));
}

std::string InsertString(const std::string& source, int32_t startIndex, const std::string& value) {
  if (source.empty()) return source;
  std::u16string text = ToUtf16(source);
  // Length 0 lets the position equal the text's length, which appends: "abc" at 3 with "d" gives
  // "abcd", while 4 raises.
  CheckRange(text, startIndex, 0);
  return ToUtf8(text.insert(startIndex, ToUtf16(value)));
}

bool CheckIfInCompany(const std::string& url) {
  HttpRequest request({.url = url, .method = HttpMethod::Head, .timeout = std::chrono::seconds(1)});
  request.SendAndWait();
  return !request.failed();
}

void ManagedCollectMemory() {
  struct LastCollection {
    // No real size is -1, so the first call with an environment collects.
    int64_t bytesLeft = -1;
  };
  if (!LuaManager::EnvExist()) return;
  const Lua::Interpreter& lua = *LuaManager::Instance()->Env();
  if (lua.bytesInUse() == State<LastCollection>().bytesLeft) return;
  lua.CollectGarbage();
  // Read again after the collection: if 480 bytes are left, a next call at 480 does nothing and
  // one at 500 collects.
  State<LastCollection>().bytesLeft = lua.bytesInUse();
}

}  // namespace Brask::SceneUtility
