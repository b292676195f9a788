/*
 * Independent components that act on the object they sit on. Partner components are looked up at
 * creation, start, enabling or first use and kept in handles, so a missing partner usually means
 * that nothing is done. The clicker, the touch marker and the trail poll input or position in each
 * update, while the others respond to calls and events. The random generator for sprite sheets is
 * the one piece of state that instances share.
 */
#include "client/ui/controls/small_controls.h"

#include <chrono>

#include "client/framework/script/lua_manager.h"
#include "platform/render/renderer.h"
#include "platform/scene/runtime.h"
#include "platform/system/clock.h"
#include "platform/system/input.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

using Engine::Key;

// One generator for every sheet, seeded from the clock: nothing about it needs to repeat.
struct SheetRandom {
  Engine::RandomSource sRandom{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

bool PressedThisFrame() { return Engine::Input().WasPressed(Key::PrimaryButton); }
bool ReleasedThisFrame() { return Engine::Input().WasReleased(Key::PrimaryButton); }

}  // namespace

void ButtonControl::OnCreate() {
  isEnabled = true;
  isStart = false;
  m_btn = object().GetComponent<Engine::Button>();
}

void ButtonControl::OnStart() {
  m_graphics.clear();
  for (const Ptr<Engine::Graphic> graphic : object().GetComponentsInChildren<Engine::Graphic>()) {
    m_graphics.emplace_back(graphic);
  }
  // SetEnabled acts only once this is set, and it needs the graphics gathered above. A switch made
  // earlier was just remembered and takes effect in the call below.
  isStart = true;
  SetEnabled(isEnabled);
}

void ButtonControl::SetEnabled(bool enabled) {
  isEnabled = enabled;
  if (!isStart || !m_btn || m_btn->enabled() == enabled) return;
  m_btn->SetEnabled(enabled);
  for (const Engine::Handle<Engine::Graphic>& graphic : m_graphics) {
    if (graphic) graphic->SetMaterial(enabled ? Engine::Handle(Engine::Canvas::DefaultMaterial()) : grayMat);
  }
}

void ButtonGuarder::OnStart() {
  _button = object().GetComponent<Engine::Button>();
  if (!_button) return;
  // The listeners present now move behind Guard, which takes their place on the button. They must
  // be taken out before Guard is added, or Guard would invoke itself. A listener added to the
  // button later is not held back.
  _originalEvent = std::move(_button->clicked);
  _button->clicked = Engine::Event<>();
  _button->clicked.Add(*this, [this] { Guard(); });
}

// A click exactly `guardDelta` after the last accepted one is dropped.
void ButtonGuarder::Guard() {
  if (!(guardDelta < Engine::Time().realTime() - _lastInvokeTime)) return;
  _originalEvent.Invoke();
  // Dropped clicks do not move this time: with a delta of 0.3 and the last time at 10.0, a click
  // at 10.2 is dropped and one at 10.4 passes. It is read after the listeners have run, so their
  // running time does not shorten the wait.
  _lastInvokeTime = Engine::Time().realTime();
}

void OuterClicker::OnStart() {
  mCanvas = object().GetComponentInParent<Engine::Canvas>();
  mRectTrans = Engine::UiTransform::Of(&transform());
}

bool OuterClicker::CkeckClickOut() const {
  return !mRectTrans->ContainsScreenPoint(Engine::Input().pointerPosition(), mCanvas->eventCamera());
}

void OuterClicker::OnUpdate() {
  if (!mCanvas || !mRectTrans) return;
  if (isClickDown) {
    if (PressedThisFrame() && CkeckClickOut()) onClick.Invoke();
    return;
  }
  // A press outside arms the click and a release outside fires it; a release inside only disarms.
  // Both tests run in the same update, so a press and release within one frame still count.
  if (PressedThisFrame() && CkeckClickOut()) isClickOut = true;
  if (isClickOut && ReleasedThisFrame()) {
    if (CkeckClickOut()) onClick.Invoke();
    isClickOut = false;
  }
}

void TouchEffect::OnStart() {
  const Ptr<Engine::SceneObject> parent = object().parent();
  const auto canvas = parent ? parent->GetComponent<Engine::Canvas>() : nullptr;
  uiCamera = canvas ? canvas->camera.get() : nullptr;
}

void TouchEffect::OnUpdate() {
  if (!PressedThisFrame()) return;
  const auto own = Engine::UiTransform::Of(&transform());
  if (!own) return;
  // When the point cannot be converted, pos keeps its last value and the marker goes there.
  if (const auto local = own->ScreenToLocal(Engine::Input().pointerPosition(), uiCamera)) pos = *local;
  if (!tsfEffectTouch) return;
  tsfEffectTouch->anchoredPosition = pos;
  // Activating it again restarts its effects.
  tsfEffectTouch->object().SetActive(false);
  tsfEffectTouch->object().SetActive(true);
}

bool SoundTrigger::Handles(Engine::PointerEventKind kind) const {
  switch (kind) {
    case Engine::PointerEventKind::Click: return pointerClick;
    case Engine::PointerEventKind::Up: return pointerUp;
    case Engine::PointerEventKind::Down: return pointerDown;
    default: return false;
  }
}

void SoundTrigger::OnPointerEvent(Engine::PointerEventKind kind, const Engine::PointerData& data) {
  if (!Handles(kind) || soundFile.empty()) return;
  if (const Ptr<LuaManager> lua = LuaManager::Instance()) lua->SendEvent(eventName, soundFile);
}

void UIImageAlphaHitTreshold::OnCreate() {
  // Copied once at creation; a later change of the threshold does not reach the image.
  if (const auto image = object().GetComponent<Engine::Image>()) image->minimumHitAlpha = alpahThreshold;
}

bool UIPolygonRaycastTargert::IsHitValid(const Engine::Vec2& screenPoint, Ptr<const Engine::Camera> camera) const {
  // Looked up at the first hit test, and again until a collider is found; without one, no point
  // hits.
  if (!_polygon) _polygon = object().GetComponent<Engine::PolygonCollider>();
  if (!_polygon) return false;
  const auto world = uiTransform().ScreenToWorld(screenPoint, camera);
  return world && _polygon->OverlapPoint({world->x, world->y});
}

// It draws nothing, whatever its sprite.
void UIPolygonRaycastTargert::BuildMesh(Engine::UiGeometry& geometry) { geometry = Engine::UiGeometry(); }

void UIAnimation::OnCreate() {
  if (anima) return;
  anima = object().GetComponent<Engine::ClipPlayer>();
  if (anima) anima->playAutomatically = false;
}

Ptr<Engine::AnimationClip> UIAnimation::ClipOf(AnimationType type) const {
  return type == AnimationType::Exit ? exitAnimClip.get() : enterAnimClip.get();
}

float UIAnimation::GetAnimClipLength(AnimationType type) const {
  const auto clip = ClipOf(type);
  return clip ? clip->length : 0;
}

bool UIAnimation::AddToPlayer(Engine::AnimationClip& clip) const {
  if (!anima) {
    Engine::LogError("No find anima " + object().name());
    return false;
  }
  // Clips are matched by name: a clip whose name the player already has is not added, and the
  // player's own one is used.
  if (!anima->FindState(clip.name())) anima->AddClip(clip, clip.name());
  return true;
}

void UIAnimation::PlayClip(AnimationType type, const float* fixedTime) {
  const auto clip = ClipOf(type);
  if (!clip || !AddToPlayer(*clip)) return;
  // AddToPlayer has made sure that the state exists, so the lookup is used untested. The time is
  // set before playing begins.
  if (fixedTime) anima->FindState(clip->name())->time = *fixedTime;
  anima->Play(clip->name());
  anima->Sample();
}

void UIAnimation::Play(AnimationType type) { PlayClip(type, nullptr); }
void UIAnimation::PlayInFixedTime(AnimationType type, float fixedTime) { PlayClip(type, &fixedTime); }

void UIAnimation::OnEnterAnimClipChanged() {
  if (enterAnimClip) AddToPlayer(*enterAnimClip);
}

void UIAnimation::OnExitAnimClipChanged() {
  if (exitAnimClip) AddToPlayer(*exitAnimClip);
}

void FrameAnimation::OnCreate() {
  if (const auto holder = object().GetComponent<Engine::MeshHolder>()) mMesh = holder->OwnMesh();
  ModifyMeshColor();
}

void FrameAnimation::ModifyMeshColor() {
  if (!mMesh) return;
  constexpr int32_t kVertices = 4;
  const int32_t shift = Engine::State<SheetRandom>().sRandom.Range(0, 20);
  // Index 3 with frames of 128 by 128 on a sheet of 1024 by 512 gives 3/255, the random shift over
  // 255, 0.125 and 0.25. The casts come before the divisions, since whole-number division would
  // cut such ratios to 0.
  const Engine::Color color{static_cast<float>(subTextureIndex) / 255, static_cast<float>(shift) / 255,
                            static_cast<float>(subTextureSize.x) / static_cast<float>(textureAltasSize.x),
                            static_cast<float>(subTextureSize.y) / static_cast<float>(textureAltasSize.y)};
  mMesh->colors.assign(kVertices, color);
}

void FrameAnimation::OnDestroy() {
  if (mMesh) Engine::Destroy(mMesh);
}

void TrailMove::OnEnable() {
  trans = transform();
  const auto renderer = object().GetComponent<Engine::MeshRenderer>();
  material = renderer ? renderer->sharedMaterial() : nullptr;
  // Both start at the present place, so a move made while disabled adds no strength.
  lastPosition = newPosition = transform().position();
}

// The strength may end a frame slightly below 0; the next frame's clamp brings it back.
void TrailMove::OnUpdate() {
  if (!trans) return;
  lastPosition = newPosition;
  newPosition = trans->position();
  // The distance moved is added first and the fade taken off after: from 1, a move of 0.2 in a
  // frame of 0.02 seconds at speed 2.5 gives 1.2 - 0.05 = 1.15.
  strength = std::clamp(strength + glm::distance(lastPosition, newPosition), 0.0f, maxstrength);
  if (strength > 0 && isCutDown) strength -= Engine::Time().deltaTime() * speed;
  if (strength == oldstrength) return;
  oldstrength = strength;
  if (material) material->SetFloat("_Strength", strength);
}

void UIEditorSceneEnable::OnCreate() {
  // This has to stay the last step, because the component goes with its object.
  if (destroyImmediate) Engine::DestroyImmediate(object());
}

}  // namespace Brask
