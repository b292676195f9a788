/*
 * Places, turns, sizes or shifts interface elements, each component working on its own object.
 * Followers are the exception: they join the nearest group above them while enabled, and the group
 * moves them all in its late update, then orders them by the depth each one recorded. The others
 * act in their own update, when enabled, when a setter is called, or when their mesh is built.
 * Several measure once and keep the result, so a later change of screen or reference size does not
 * reach them.
 */
#include "client/ui/layout/placement.h"

#include "core/base/arith.h"
#include "core/containers/list_sort.h"
#include "platform/math/rotation.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"

namespace Brask {
namespace {

using Engine::Vec2;
using Engine::Vec3;

}  // namespace

// Called from both OnStart and OnEnable; a group once found is kept, and a failed search is
// repeated at the next call.
void SyncUIPosition::FindGroup() {
  if (!syncGroup) syncGroup = object().GetComponentInParent<SyncUIPositionGroup>();
}

void SyncUIPosition::OnStart() {
  const Ptr<Engine::SceneObject> parent = object().parent();
  _parent = parent ? Engine::UiTransform::Of(&parent->transform()) : nullptr;
  FindGroup();
}

void SyncUIPosition::OnEnable() {
  FindGroup();
  if (syncGroup) syncGroup->AddSyncObj(this);
}

void SyncUIPosition::OnDisable() {
  if (syncGroup) syncGroup->RemoveSyncObj(this);
}

void SyncUIPosition::UpdatePosition() {
  if (!activeAndEnabled() || !mainCamera || !_parent || !uiCamera || !target) return;
  if (tweenMoveDistance > 0) {
    // The speed is the full distance per second. With a distance of 20 and a frame of 0.1 seconds
    // a step is 2: from 19 it reaches 21, is cut to 20, and the direction turns down.
    currentMoveDistance += tweenMoveDistance * Engine::Time().deltaTime() * currentMoveDir;
    if (currentMoveDistance > tweenMoveDistance) {
      currentMoveDistance = tweenMoveDistance;
      currentMoveDir = -1;
    } else if (currentMoveDistance <= 0) {
      currentMoveDistance = 0;
      currentMoveDir = 1;
    }
  }
  const Vec3 world = target->position() + offset + Vec3(0, currentMoveDistance, 0);
  const Vec3 screen = mainCamera->WorldToScreenPoint(world);
  const auto local = _parent->ScreenToLocal(Vec2(screen), uiCamera);
  // In front of the camera the element follows the target, and keeps its place if the screen point
  // has no local position in the parent. A target behind the camera also projects to a point, so
  // without the second branch its element could appear on screen.
  if (screen.z > 0 && local) {
    transform().SetLocalPosition(Vec3(*local, 0));
  } else if (screen.z <= 0) {
    transform().SetLocalPosition(Vec3(_outPos, 0));
  }
  screenZ = screen.z;
}

void SyncUIPositionGroup::AddSyncObj(Ptr<SyncUIPosition> obj) {
  if (obj) _syncList.emplace_back(obj);
}

void SyncUIPositionGroup::RemoveSyncObj(Ptr<SyncUIPosition> obj) {
  if (!obj) return;
  const int32_t id = obj->id();
  std::erase_if(_syncList, [id](const Engine::Handle<SyncUIPosition>& held) { return held.id() == id; });
}

// Farther first; at equal depth the larger instance id first, so that followers never swap from frame to frame.
void SyncUIPositionGroup::OnLateUpdate() {
  std::erase_if(_syncList, [](const Engine::Handle<SyncUIPosition>& held) { return !held; });
  if (_syncList.empty()) return;
  // Walks a copy, so that a follower joining or leaving during the update cannot upset the loop.
  for (const Engine::Handle<SyncUIPosition>& member : std::vector(_syncList)) {
    if (member) member->UpdatePosition();
  }
  ListSort(_syncList, [](const Engine::Handle<SyncUIPosition>& a, const Engine::Handle<SyncUIPosition>& b) {
    // Depths 12 and 5 take the indices 0 and 1, which puts the nearer element later among its
    // siblings and so on top.
    if (a->screenZ != b->screenZ) return a->screenZ > b->screenZ ? -1 : 1;
    return -Compare(a.id(), b.id());
  });
  // A follower that is not sorted still uses up its index; the ones after it do not close the gap.
  for (int32_t i = 0; i < Count(_syncList); ++i) {
    if (_syncList[i] && _syncList[i]->enableSort) _syncList[i]->transform().SetSiblingIndex(i);
  }
}

void LookAtCamera::OnStart() {
  if (const auto camera = Engine::Camera::Main()) _cameraTransform = camera->transform();
  const Engine::Transform& own = transform();
  // The axis that counts as the front: minus right, minus up, or forward. The last gives a change
  // of no rotation.
  const Vec3 front = towards == FrontTowards::X ? -own.right() : towards == FrontTowards::Y ? -own.up() : own.forward();
  _forwardChange = Engine::FromToRotation(front, own.forward());
  _originalEuler = own.eulerAngles();
}

void LookAtCamera::OnUpdate() {
  if (!_cameraTransform) return;
  const Engine::Transform& camera = *_cameraTransform;
  const Engine::Quat roll = Engine::AngleAxis(camera.eulerAngles().z, camera.forward());
  // With faceToCamera the direction depends on where the object stands; otherwise all objects
  // share the camera's view direction and stay parallel.
  const Vec3 along = faceToCamera ? camera.position() - transform().position() : camera.forward();
  const Engine::Quat look = Engine::LookRotation(along);
  // Read from the right: bring the front to forward, aim forward along the direction, then add the
  // camera's roll about its view axis.
  Vec3 angles = Engine::ToEuler(roll * look * _forwardChange);
  if (freezeX) angles.x = _originalEuler.x;
  if (freezeY) angles.y = _originalEuler.y;
  if (freezeZ) angles.z = _originalEuler.z;
  transform().SetRotation(Engine::FromEuler(angles));
}

void AssociateSizeFitter::OnUpdate() {
  const auto own = Engine::UiTransform::Of(&transform());
  if (!associatedTransform || !own) return;
  // Padding is added once per axis, not per side: a sizeDelta of 100 and a padding of 20 give 120.
  own->SetSize(Engine::kHorizontal, associatedTransform->sizeDelta.x + padding.x);
  own->SetSize(Engine::kVertical, associatedTransform->sizeDelta.y + padding.y);
}

void TextWrapFitter::OnStart() {
  _text = object().GetComponent<Engine::TextGraphic>();
  _sizeFitter = object().GetComponent<Engine::SizeFitter>();
  // The text present at the start is only remembered; fitting begins with the first change.
  if (_text) _lastTextString = _text->text;
}

void TextWrapFitter::OnUpdate() {
  if (!_text || !_sizeFitter || _text->text == _lastTextString) return;
  // Back to the preferred size first, so that a short text after a long one can shrink again. With
  // a maximum of 300, a preferred width of 420 is then fixed at 300, while one of 120 stays with
  // the fitter. A maximum of 0 or less means no limit.
  _sizeFitter->horizontal = Engine::FitMode::PreferredSize;
  _lastTextString = _text->text;
  if (maxWidth <= 0 || _text->preferredWidth() <= maxWidth) return;
  _sizeFitter->horizontal = Engine::FitMode::Unconstrained;
  if (const auto own = Engine::UiTransform::Of(&transform())) own->SetSize(Engine::kHorizontal, maxWidth);
}

int32_t UIAdaptiveMaxWidth::maxIndentWidth() {
  if (_maxIndentWidth != -1) return _maxIndentWidth;
  constexpr float kMostIndent = 180;
  const Engine::ScreenInfo& screen = Engine::Screen();
  // Width left over once the screen is scaled to the standard height. A screen of 2160 by 1080 has
  // 240 extra, so at most 120 a side and 60 by default; 2400 by 1080 has 480, and its half of 240
  // is capped at 180.
  const int32_t extra = SaturateCast<int32_t>(static_cast<float>(STANDARD_HEIGHT) / static_cast<float>(screen.height) *
                                              static_cast<float>(screen.width)) -
                        STANDARD_WIDTH;
  _maxIndentWidth = extra < 1 ? 0 : SaturateCast<int32_t>(std::min(static_cast<float>(extra) * 0.5f, kMostIndent));
  return _maxIndentWidth;
}

int32_t UIAdaptiveMaxWidth::indentWidth() {
  if (_indentWidth == -1) _indentWidth = SaturateCast<int32_t>(static_cast<float>(maxIndentWidth()) * 0.5f);
  return _indentWidth;
}

void UIAdaptiveMaxWidth::SetIndentWidth(int32_t width) {
  // The clamp keeps the value at 0 or more, so a set width is never mistaken for the -1 that means
  // not yet worked out.
  _indentWidth = std::clamp(width, 0, maxIndentWidth());
  AdaptiveMaxWidth();
}

void UIAdaptiveMaxWidth::AdaptiveMaxWidth() {
  const auto own = Engine::UiTransform::Of(&transform());
  if (!own) return;
  const auto width = static_cast<float>(indentWidth());
  // The width moves the left edge right and the right edge left; the shared offset.y shifts the
  // lower and upper edges alike.
  own->SetOffsetMin({width, offset.y});
  own->SetOffsetMax({-width, offset.y});
}

void AdaptControl::OnCreate() {
  rectTransform = Engine::UiTransform::Of(&transform());
  if (relativeTransform) return;
  if (const auto canvas = object().GetComponentInParent<Engine::Canvas>()) relativeTransform = canvas->uiTransform();
}

void AdaptControl::OnEnable() {
  if (!rectTransform || !relativeTransform) return;
  const Engine::Axis axis = adaptMode == AdaptMode::Height ? Engine::kVertical : Engine::kHorizontal;
  const float own = rectTransform->rect().size()[axis];
  const float reference = relativeTransform->rect().size()[axis];
  // A reference of 1000 with a ratio of 0.8 scales an element of 1000 to 0.8; an element of 500
  // would get 1.6 and is held at 1.
  const float scale = std::min(1.0f, reference * orginalRatio / own);
  transform().SetLocalScale({scale, scale, 1});
}

void ParallaxImage::OnEnable() {
  MeshModifier::OnEnable();
  parallaxRoot = object().GetComponentInParent<ParallaxRoot>();
  if (parallaxRoot) parallaxRoot->Register(*this);
}

void ParallaxImage::OnDisable() {
  if (parallaxRoot) parallaxRoot->Unregister(*this);
  // Forgotten, so that the next enable searches again and finds the right root if the object has
  // moved.
  parallaxRoot = nullptr;
  MeshModifier::OnDisable();
}

void ParallaxImage::OnCameraMove() {
  if (const auto target = graphic()) target->SetVerticesDirty();
}

void ParallaxImage::ModifyMesh(Engine::UiGeometry& geometry) {
  if (!activeAndEnabled() || !parallaxRoot) return;
  const Engine::Transform& root = parallaxRoot->transform();
  for (Engine::UiVertex& vertex : geometry.vertices) {
    // The vertex's height within the root selects the offset, which is then added in the image's
    // own space.
    const Vec3 inRoot = root.InverseTransformPoint(transform().TransformPoint(vertex.position));
    vertex.position += parallaxRoot->GetParallaxOffset(inRoot.y, horizontalCurve, verticalCurve) * scale;
  }
}

}  // namespace Brask
