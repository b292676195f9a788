/*
 * Publishes the scene model to Lua: objects, components, scenes, transforms and colliders.
 * PublishScene runs three local functions, with PublishObjects first because it publishes Object
 * and Component, the bases of the transform and colliders here and of classes in later steps of
 * PublishEngine. Component types arrive as class tables, which the ObjectType converter turns into
 * an ObjectType that can add or find a component. Lambdas fill in arguments that scripts may leave
 * out and turn references into pointers.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/converters.h"
#include "client/lua/engine/engine_classes.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace Brask::Lua {
namespace {

using namespace Engine;

// Bound below as GetComponentInChildren. Returns the first match in the order in which Subtree
// yields the objects, and null if there is none.
Ptr<Component> FindInChildren(const SceneObject& root, ObjectType type, std::optional<bool> includeInactive) {
  // Leaving out includeInactive is the same as passing false: inactive objects are skipped.
  for (const SceneObject* object : root.Subtree(includeInactive.value_or(false) ? Inactive::Include : Inactive::Skip)) {
    if (const auto found = type.FindOn(*object)) return found;
  }
  return nullptr;
}

void PublishObjects(Binder& binder) {
  // Destroy takes a Handle where the other bindings take references or pointers, and a missing
  // delay counts as 0. DestroyImmediate is bound as it is, with no delay added.
  binder.Class<Object>("Engine.Object")
      .Property("id", &Object::id)
      .Property("name", &Object::name, &Object::SetName)
      .Static("Destroy", [](Handle<Object> object, std::optional<float> delay) { Destroy(object, delay.value_or(0)); })
      .Static("DestroyImmediate", &DestroyImmediate);

  // Clone and AddComponent return references in C++; taking the address gives the script the new
  // object itself, not a copy. Active state is read through two getters and changed through
  // SetActive. KeepAcrossLoads is a method of the object for scripts, but the call goes to the
  // scene manager returned by Scenes().
  binder.Class<SceneObject, Object>("Engine.SceneObject")
      .Constructor(&SceneObject::Create)
      .Static("CreateTemplate", &SceneObject::CreateTemplate)
      .Static("Find", &FindObject)
      .Field("tag", &SceneObject::tag)
      .Field("layer", &SceneObject::layer)
      .Property("transform", &SceneObject::transform)
      .Property("scene", &SceneObject::scene)
      .Property("activeSelf", &SceneObject::activeSelf)
      .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
      .Method("SetActive", &SceneObject::SetActive)
      .Method("Clone", [](const SceneObject& object, Ptr<Transform> parent) { return &object.Clone(parent); })
      .Method("AddComponent", [](SceneObject& object, ObjectType type) { return &type.AddTo(object); })
      .Method("GetComponent", [](const SceneObject& object, ObjectType type) { return type.FindOn(object); })
      .Method("GetComponentInChildren", &FindInChildren)
      .Method("KeepAcrossLoads", [](SceneObject& object) { Scenes().KeepAcrossLoads(object); });

  // GetComponent on a component searches the object that it sits on, so a script can go from one
  // component to its neighbour without fetching the object first.
  binder.Class<Component, Object>("Engine.Component")
      .Property("object", &Component::object)
      .Property("transform", &Component::transform)
      .Property("enabled", &Component::enabled, &Component::SetEnabled)
      .Property("activeAndEnabled", &Component::activeAndEnabled)
      .Method("GetComponent",
              [](const Component& component, ObjectType type) { return type.FindOn(component.object()); })
      .Method("StopAllRoutines", &Component::StopAllRoutines);

  // The lambda asks Scenes() when it is called, so the property follows a change of the active
  // scene. A scene captured at publishing time would go stale.
  binder.Class<Scene, Object>("Engine.Scene").Property("roots", &Scene::roots).StaticProperty("active", [] {
    return &Scenes().active();
  });
  // Scripts see just the names listed here, so a new load mode needs an entry of its own.
  binder.Enum<SceneLoadMode>("Engine.SceneLoadMode",
                             {{"Single", SceneLoadMode::Single}, {"Additive", SceneLoadMode::Additive}});
  // A table of statics with no class behind it, so there are no instances.
  binder.Statics("Engine.Layers").Static("Of", &LayerOf);
}

void PublishTransform(Binder& binder) {
  // World and local placement are both written through setters. The properties right, parent and
  // childCount have getters alone: a new parent is set with SetParent, which needs a second choice
  // that an assignment could not carry.
  binder.Class<Transform, Component>("Engine.Transform")
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("rotation", &Transform::rotation, &Transform::SetRotation)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("forward", &Transform::forward, &Transform::SetForward)
      .Property("up", &Transform::up, &Transform::SetUp)
      .Property("right", &Transform::right)
      .Property("parent", &Transform::parent)
      .Property("childCount", &Transform::childCount)
      .Property("siblingIndex", &Transform::siblingIndex, &Transform::SetSiblingIndex)
      .Method("SetParent",
              [](Transform& transform, Ptr<Transform> parent, std::optional<bool> keepWorldPlacement) {
                // A missing argument means true, so the world placement is kept. An explicit false
                // is passed on as false, since value_or replaces only an absent value.
                transform.SetParent(parent, keepWorldPlacement.value_or(true));
              })
      .Method("Child", &Transform::Child)
      .Method("Find", &Transform::Find)
      .Method("LookAt", &Transform::LookAt)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint);
}

// Members common to the colliders sit on Collider. The center is published for each shape because
// it is a member of the shapes bound here, not taken from the base.
void PublishPhysics(Binder& binder) {
  binder.Class<Collider, Component>("Engine.Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Property("bounds", &Collider::bounds);
  binder.Class<BoxCollider, Collider>("Engine.BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  binder.Class<SphereCollider, Collider>("Engine.SphereCollider")
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  // A plain record without a base or constructor: scripts read the hits that they are given.
  binder.Class<CastHit>("Engine.CastHit")
      .Field("collider", &CastHit::collider)
      .Field("point", &CastHit::point)
      .Field("distance", &CastHit::distance);
}

}  // namespace

void PublishScene(Binder& binder) {
  PublishObjects(binder);
  PublishTransform(binder);
  PublishPhysics(binder);
}

}  // namespace Brask::Lua
