// LuaSceneObjectUtil and LuaUtil: how the scripts drive view objects by id. They exist only for the scripts.
#include "client/framework/scene/scene_utility.h"
#include "client/lua/binder.h"
#include "client/view/objects/asset_data.h"
#include "client/view/objects/object_pool_manager.h"
#include "client/view/objects/scene_object_id_manager.h"
#include "client/view/view_classes.h"

namespace Brask {
namespace {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;
using Statics = Lua::ClassBinder<void>;
using Text = const std::string&;
using Triple = std::tuple<float, float, float>;

SceneObjectIdManager& Registry() { return SceneObjectIdManager::Instance(); }
ObjectPoolManager& Pools() { return ObjectPoolManager::Instance(); }

Triple Spread(const Vec3& v) { return {v.x, v.y, v.z}; }

// 0 for none.
int32_t Register(Ptr<SceneObject> object) { return object ? Registry().AddSceneObject(*object) : 0; }

// What an id stands for, as the kind that an operation works on.
template <class Target>
auto Resolve(int32_t id) {
  // The branch is chosen at compile time, so each kind has its own return type: a pointer for
  // objects and transforms, a counted one for controllers.
  if constexpr (std::same_as<Target, SceneObject>) {
    return Registry().GetSceneObjectById(id);
  } else if constexpr (std::same_as<Target, Transform>) {
    const auto object = Registry().GetSceneObjectById(id);
    return Ptr<Transform>(object ? &object->transform() : nullptr);
  } else if constexpr (std::same_as<Target, ComponentManager>) {
    return Registry().GetComponentManagerById(id);
  } else {
    // What remains are the controllers. None can mean that the id has no group, or that its group
    // lacks this controller; callers cannot tell the two apart.
    const auto group = Registry().GetComponentManagerById(id);
    return group ? group->Control<Target>() : nullptr;
  }
}

// Makes an operation take an id in place of its first argument. For an id that does not resolve it does nothing, and
// gives zeros, false, none or the identity rotation.
template <class Result, class Target, class... Args>
auto ById(std::function<Result(Target&, Args...)> operation) {
  // The const is stripped so that an operation on a const Transform resolves like one on a plain
  // Transform. The target is held in a local until the operation returns, which keeps a counted
  // controller alive even if the operation clears its group. Result() also works for void, so one
  // body serves setters and getters.
  return [operation](int32_t id, Args... args) -> Result {
    const auto target = Resolve<std::remove_const_t<Target>>(id);
    return target ? operation(*target, args...) : Result();
  };
}

// Takes non-const methods. std::function accepts a method pointer with the object as its first
// argument, which is the argument that the id then replaces.
template <class Result, class Target, class... Args>
auto ById(Result (Target::*method)(Args...)) {
  return ById(std::function<Result(Target&, Args...)>(method));
}

// Takes lambdas and plain functions, whose signature std::function deduces. The type of the first
// parameter therefore decides what the id is resolved to: changing it from Transform to
// SceneObject changes the lookup as well. The two overloads above are more specialized and win for
// their own kinds of argument.
auto ById(auto operation) { return ById(std::function(operation)); }

// A transform's vectors cross as three numbers.
auto VectorGetter(auto getter) {
  return ById([getter](const Transform& transform) { return Spread((transform.*getter)()); });
}

auto VectorSetter(void (Transform::*setter)(const Vec3&)) {
  return ById([setter](Transform& transform, float x, float y, float z) { (transform.*setter)({x, y, z}); });
}

// For an id that does not resolve, the point stays as it is.
auto PointMapping(Vec3 (*map)(const Transform&, const Vec3&)) {
  // Written without ById, whose fallback would be zeros: for an unknown id, the point (1, 2, 3)
  // comes back as (1, 2, 3) and not as (0, 0, 0).
  return [map](int32_t id, float x, float y, float z) {
    const auto transform = Resolve<Transform>(id);
    return transform ? Spread(map(*transform, {x, y, z})) : Triple(x, y, z);
  };
}

// A path without a pool counts as 0, so a script cannot tell it from a pool whose count is 0. The
// idle count is the difference of the other two: with a number of 5 and 2 active, it is 3.
auto PoolCount(int32_t (*count)(const PoolEntry&)) {
  return [count](Text path) {
    const auto entry = Pools().GetPoolEntryByPath(path);
    return entry ? count(*entry) : 0;
  };
}

// Hands back the child's object and not its transform, and none if the path leads nowhere. The
// child is not registered here; FindChildId does that.
Ptr<SceneObject> FindChild(const Transform& transform, Text childPath) {
  const auto child = transform.Find(childPath);
  return child ? &child->object() : nullptr;
}

// The name is that of a BindPartType, such as "LeftHand", and not the name of the bone's own
// object. Only one binder is asked: if it lacks the part the result is none, even if another
// binder below has it.
Ptr<Transform> FindBone(const SceneObject& object, Text boneName) {
  const auto binder = object.GetComponentInChildren<BoneBinder>();
  return binder ? binder->FindBone(boneName) : nullptr;
}

Ptr<Engine::Component> GetComponent(const SceneObject& object, Engine::ObjectType type) {
  // Inactive objects are skipped, so a component on one of them is not found. The first match in
  // the order of the subtree wins.
  for (const SceneObject* candidate : object.Subtree(Engine::Inactive::Skip)) {
    if (const auto component = type.FindOn(*candidate)) return component;
  }
  return nullptr;
}

// The controller group stays registered.
void DestroySceneObject(SceneObject& object) {
  // The object leaves the registry before it is handed over for destruction, so the registry is
  // never given an object that has already been passed to Destroy.
  Registry().RemoveSceneObject(object);
  Engine::Destroy(object);
}

// A reset switches the model effect off, and only attaching the object to another switches it on again.
void SetParentById(SceneObject& object, int32_t parentId, bool worldPositionStays) {
  // A parent id that does not resolve still reaches SetParent, as none, and the model effect is
  // then left as it is.
  const auto parent = Resolve<Transform>(parentId);
  object.transform().SetParent(parent, worldPositionStays);
  if (!parent) return;
  // The operation receives the object and not its id, so the controller is looked up again through
  // object.id(). An object without an animation controller is simply attached.
  if (const auto animation = Resolve<AnimationEffectControl>(object.id())) animation->SetModelEffect(true);
}

// The x angle of the direction from height fromY and depth fromZ to height 0 at the object's own
// local z; its local y is not read. With fromY 3, fromZ 1 and a local z of 5, the direction is (0,
// -3, 4), which falls 3 for every 4 forward.
float CalcXAngleFromYZ(const Transform& transform, float fromY, float fromZ) {
  return Engine::ToEuler(Engine::LookRotation({0, -fromY, transform.localPosition().z - fromZ})).x;
}

// Works on the group and not on DissolveControl, because ById would do nothing for an object that
// has no such controller yet. After AddDissolveControl the pointer is set, so it is used without a
// check. Switching the dissolve off makes the controller too.
void SetDissolveEnable(ComponentManager& group, bool enable) {
  group.AddDissolveControl();
  enable ? group.dissolveControl->EnableDissolve() : group.dissolveControl->DisableDissolve();
}

// The binder carries the accessor of the pool manager, so the manager's methods are listed as they
// are; only what needs an entry or an object first goes through a lambda.
void PublishPools(Lua::SingletonBinder<ObjectPoolManager> util) {
  util.Static("CreatePoolSceneObject", &ObjectPoolManager::InstantiateSceneObject)
      .Static("CreatePoolSceneObjectAsync", &ObjectPoolManager::InstantiateSceneObjectAsync)
      .Static("PreloadPoolSceneObject", &ObjectPoolManager::PreloadSceneObject)
      .Static("PreloadPoolSceneObjectAsync", &ObjectPoolManager::PreloadSceneObjectAsync)
      .Static("HasSceneObjectPooled", &ObjectPoolManager::HasSceneObjectPooled)
      .Static("GetSceneObjectPoolEntry", &ObjectPoolManager::GetPoolEntryByPath)
      .Static("GetPooledSceneObjectUsedNum", PoolCount([](const PoolEntry& pool) { return pool.active; }))
      .Static("GetPooledSceneObjectIdleNum", PoolCount([](const PoolEntry& pool) { return pool.number - pool.active; }))
      .Static("GetPooledSceneObjectTotalNum", PoolCount([](const PoolEntry& pool) { return pool.number; }))
      .Static("RecyclePooledSceneObjectById", &ObjectPoolManager::RecycleSceneObject)
      .Static("RecyclePooledSceneObject",
              [](Ptr<SceneObject> object) {
                // Recycling works by id, so an object passed directly is turned into its id, and
                // none is ignored.
                if (object) Pools().RecycleSceneObject(object->id());
              })
      .Static("ReleaseIdlePooledSceneObject", &ObjectPoolManager::ReleaseIdleSceneObject)
      .Static("ReleaseSceneObjectPool", &ObjectPoolManager::ReleaseSceneObjectPool)
      .Static("AbortSceneObjectPoolLoad", [](Text path) {
        // An entry exists only for a known path; for other paths there is nothing to abort.
        if (const auto entry = Pools().GetPoolEntryByPath(path)) entry->Abort();
      });
}

void PublishObjects(Statics& util) {
  // Objects that are created or loaded here are registered at once and reach the script as ids,
  // with 0 for a failed load. RemoveSceneObjectFromManager only takes the id out of the registry
  // and passes it on unresolved, while DestroySceneObject also destroys the object. FindChild
  // gives the object itself, and FindChildId registers it.
  util.Static("CreateEmptySceneObject", [](Text name) { return Register(&SceneObject::Create(name)); })
      .Static("LoadSceneObject",
              [](Text path) { return Register(Vessa::VessaLoadManager::Instance().LoadPrefab(path, nullptr)); })
      .Static("DestroySceneObject", ById(&DestroySceneObject))
      .Static("RemoveSceneObjectFromManager", [](int32_t id) { Registry().RemoveSceneObjectById(id); })
      .Static("AddSceneObjectToManager", [](Ptr<SceneObject> object) { Register(object); })
      .Static("FindChild", ById(&FindChild))
      .Static("FindChildId", ById([](Transform& self, Text path) { return Register(FindChild(self, path)); }))
      .Static("GetTransform", &Resolve<Transform>)
      .Static("GetComponent", ById(&GetComponent))
      .Static("SetActive", ById(&SceneObject::SetActive))
      .Static("IsActive", ById([](SceneObject& self) { return self.activeSelf(); }))
      .Static("SetTag", ById([](SceneObject& self, Text tag) { self.tag = tag; }))
      .Static("SetName", ById([](SceneObject& self, Text name) { self.SetName(name); }));
}

void PublishPositions(Statics& util) {
  // SetParent takes the parent itself and leaves the model effect alone. SetParentById takes the
  // parent's id and goes through the function above, which switches the effect on.
  util.Static("GetWorldPosition", VectorGetter(&Transform::position))
      .Static("SetWorldPosition", VectorSetter(&Transform::SetPosition))
      .Static("GetLocalPosition", VectorGetter(&Transform::localPosition))
      .Static("SetLocalPosition", VectorSetter(&Transform::SetLocalPosition))
      .Static("SetLocalPositionXZ", ById([](Transform& self, float x, float z) {
                // The present height is read back and kept: from (1, 2, 3), the values 5 and 6
                // lead to (5, 2, 6).
                self.SetLocalPosition({x, self.localPosition().y, z});
              }))
      .Static("SetWorldOffset", ById([](Transform& self, float x, float y, float z) {
                // The offset follows the world's axes, however the object is turned.
                self.Translate({x, y, z}, Engine::Space::World);
              }))
      .Static("TransformPoint",
              PointMapping([](const Transform& self, const Vec3& p) { return self.TransformPoint(p); }))
      .Static("InverseTransformPoint",
              PointMapping([](const Transform& self, const Vec3& p) { return self.InverseTransformPoint(p); }))
      .Static("InverseTransformPointToParentSpace", PointMapping([](const Transform& self, const Vec3& p) {
                // Without a parent, the parent space is the world itself, so the point is returned
                // unchanged.
                return self.parent() ? self.parent()->InverseTransformPoint(p) : p;
              }))
      .Static("GetForwardPosition", ById([](Transform& self, float forwardDistance) {
                // The distance is the z of a point in the object's own space, which is then mapped
                // to the world.
                return Spread(self.TransformPoint({0, 0, forwardDistance}));
              }))
      .Static("GetScale", VectorGetter(&Transform::localScale))
      .Static("SetScale", VectorSetter(&Transform::SetLocalScale))
      .Static("SetParent", ById(&Transform::SetParent))
      .Static("SetParentById", ById(&SetParentById));
}

void PublishRotations(Statics& util) {
  // GetRotation, SetRotation and their raw forms work on the local rotation, although the names do
  // not say so; for Euler angles the local and the plain form are separate. SetDirection and
  // SetForward are two names for one setter.
  util.Static("GetRotation", ById([](Transform& self) { return self.localRotation(); }))
      .Static("SetRotation", ById(&Transform::SetLocalRotation))
      .Static("GetRotationRaw", ById([](Transform& self) {
                const Quat& rotation = self.localRotation();
                // Crosses as four numbers in the order x, y, z, w, which SetRotationRaw expects
                // back. For an id that does not resolve these are four zeros, and not the identity
                // that GetRotation gives.
                return std::tuple(rotation.x, rotation.y, rotation.z, rotation.w);
              }))
      .Static("SetRotationRaw", ById([](Transform& self, float x, float y, float z, float w) {
                self.SetLocalRotation(Engine::QuatFromComponents(x, y, z, w));
              }))
      .Static("GetEulerAngles", VectorGetter(&Transform::eulerAngles))
      .Static("SetEulerAngles", VectorSetter(&Transform::SetEulerAngles))
      .Static("GetLocalEulerAngles", VectorGetter(&Transform::localEulerAngles))
      .Static("SetLocalEulerAngles", VectorSetter(&Transform::SetLocalEulerAngles))
      .Static("SetDirection", VectorSetter(&Transform::SetForward))
      .Static("SetForward", VectorSetter(&Transform::SetForward))
      .Static("GetForward", VectorGetter(&Transform::forward))
      .Static("CalcXAngleFromYZ", ById(&CalcXAngleFromYZ));
}

void PublishRenderersAndBones(Statics& util) {
  util.Static("SetRendererLayer",
              ById([](SceneObject& self, int32_t layerId) { SceneUtility::SetRendererLayer(&self, layerId); }))
      .Static("SetMaterialFloat", ById([](SceneObject& self, Text propertyName, float value) {
                // Only the first renderer is written, unlike the layer above, which is handed the
                // whole object.
                SceneUtility::SetRendererFloat(SceneUtility::FirstRenderer(&self), value, propertyName);
              }))
      .Static("FindBone", ById(&FindBone))
      .Static("FindBoneId", ById([](SceneObject& self, Text boneName) {
                const auto bone = FindBone(self, boneName);
                // Registers the bone's object so that the script can use it by id like others; a
                // missing bone gives 0.
                return Register(bone ? &bone->object() : nullptr);
              }));
}

void PublishAnimationControl(Statics& util) {
  using Control = AnimationEffectControl;
  // The names ending in Component go through the group and the rest straight to the animation
  // controller; either way, an object without that controller ignores the call.
  // HasAnimationEffectControl does without ById because whether the id resolves is itself the
  // answer.
  util.Static("SetComponentSpeed", ById(&ComponentManager::SetSpeed))
      .Static("SetComponentGlobalSpeed", ById(&ComponentManager::SetGlobalSpeed))
      .Static("PauseComponent", ById(&ComponentManager::Pause))
      .Static("ResumeComponent", ById(&ComponentManager::Resume))
      .Static("StartComponent", ById(&ComponentManager::StartAll))
      .Static("ResetComponent", ById(&ComponentManager::ResetAll))
      .Static("SimulateComponent", ById(&ComponentManager::Simulate))
      .Static("HasAnimationEffectControl", [](int32_t id) { return static_cast<bool>(Resolve<Control>(id)); })
      .Static("HasAnimation", ById([](Control& self) { return self.HasAnimation(); }))
      .Static("AnimationEffectControlPlayInFixedTime", ById([](Control& self, Text state, int32_t layer, float time) {
                // PlayInFixedTime is overloaded for names and hashes, so its address alone would
                // be ambiguous; the lambda settles on the name.
                self.PlayInFixedTime(state, layer, time);
              }))
      .Static("AnimationEffectControlCrossFadeInFixedTime", ById(&Control::CrossFadeInFixedTime))
      .Static("AnimationEffectControlSetFloat", ById(&Control::SetFloat))
      .Static("AnimationEffectControlSetTrigger", ById(&Control::SetTrigger))
      .Static("AnimationEffectControlResetTrigger", ById(&Control::ResetTrigger))
      .Static("AnimationEffectControlFadeOutParticle", ById(&Control::FadeOutParticle));
}

void PublishAppearanceControls(Statics& util) {
  // The lambdas choose between two methods or, for SetAlpha, between two overloads. Methods with a
  // single form are bound directly.
  util.Static("TransparentControlSetTransparentEnable", ById([](TransparentControl& self, bool enable) {
                enable ? self.EnableTransparent() : self.DisableTransparent();
              }))
      .Static("TransparentControlSetAlpha", ById([](TransparentControl& self, float alpha) { self.SetAlpha(alpha); }))
      .Static("TransparentControlGetAlpha",
              [](int32_t id) {
                const auto control = Resolve<TransparentControl>(id);
                // An object without the controller counts as opaque and gives 1, where ById would
                // have given 0.
                return control ? control->GetAlpha() : 1;
              })
      .Static("DissolveControlSetDissolveEnable", ById(&SetDissolveEnable))
      .Static("DissolveControlSetDissolution",
              ById([](DissolveControl& self, float dissolution) { self.SetDissolution(dissolution); }))
      .Static("MoveToHighlightLayer", ById(&LayerControl::MoveToHighlightLayer))
      .Static("MoveToNormalLayer", ById(&LayerControl::MoveToNomalLayer))
      .Static("DisableLayerChange", ById(&LayerControl::DisableLayerChange));
}

}  // namespace

// Fills two script tables. The pool functions are added to the same LuaSceneObjectUtil table as
// the rest, through a binder that wraps it together with the pool accessor.
void PublishSceneObjectUtil(Lua::Binder& binder) {
  Statics util = binder.Statics("LuaSceneObjectUtil");
  PublishPools({util, &Pools});
  PublishObjects(util);
  PublishPositions(util);
  PublishRotations(util);
  PublishRenderersAndBones(util);
  PublishAnimationControl(util);
  PublishAppearanceControls(util);

  // LuaUtil holds the calls that concern whole managers and not one object. The last goes to the
  // registry and not to the pools, hence the lambda.
  binder.StaticsOf("LuaUtil", &Pools)
      .Static("InitializeObjectPoolManager", &ObjectPoolManager::Initialize)
      .Static("ClearAllPool", &ObjectPoolManager::ReleaseAll)
      .Static("ClearManagerNullSceneObject", [] { Registry().ClearNullSceneObject(); });
}

}  // namespace Brask
