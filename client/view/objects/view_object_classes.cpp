/*
 * Publishes the view object classes to Lua. Each helper in the unnamed namespace describes related
 * classes to the binder, pairing a script name with a C++ member, and PublishViewObjects runs the
 * helpers in turn. The strings are the contract with the scripts: a C++ member can be renamed
 * freely as long as its string stays, while a changed string breaks the scripts that use it.
 */
#include "client/lua/binder.h"
#include "client/view/objects/asset_data.h"
#include "client/view/objects/object_pool_manager.h"
#include "client/view/objects/scene_object_id_manager.h"
#include "client/view/view_classes.h"

namespace Brask {
namespace {

using Engine::Component;
using Engine::SceneObject;

// Scripts reach the one registry through `Instance`, as no constructor is published. Unregister is
// not published either, so a script that wants to drop an object together with its group calls
// both RemoveSceneObjectById and RemoveComponentManager. `ResetComponentManger` is spelled as in
// C++, and scripts have to write it that way.
void PublishRegistry(Lua::Binder& binder) {
  using Registry = SceneObjectIdManager;
  binder.Class<Registry>("SceneObjectIdManager")
      .StaticProperty("Instance", [] { return Ptr(&Registry::Instance()); })
      .Method("AddSceneObject", &Registry::AddSceneObject)
      .Method("RemoveSceneObject", &Registry::RemoveSceneObject)
      .Method("RemoveSceneObjectById", &Registry::RemoveSceneObjectById)
      .Method("GetSceneObjectById", &Registry::GetSceneObjectById)
      .Method("AddComponentManager", &Registry::AddComponentManager)
      .Method("RemoveComponentManager", &Registry::RemoveComponentManager)
      .Method("GetComponentManagerById", &Registry::GetComponentManagerById)
      .Method("ResetComponentManger", &Registry::ResetComponentManger)
      .Method("StartComponentManager", &Registry::StartComponentManager)
      .Method("ClearAll", &Registry::ClearAll)
      .Method("ClearNullSceneObject", &Registry::ClearNullSceneObject);
}

// kNoInstance has no script name, so scripts compare a returned id, or the one passed to the
// callback of InstantiateSceneObjectAsync, with -1. An entry from GetPoolEntryByPath is shared: a
// script may hold it beyond the release of its pool, after which its `isValid` reads false.
void PublishPoolManager(Lua::Binder& binder) {
  using Pools = ObjectPoolManager;
  binder.Class<Pools>("ObjectPoolManager")
      .StaticProperty("Instance", [] { return Ptr(&Pools::Instance()); })
      .Method("Initialize", &Pools::Initialize)
      .Method("InstantiateSceneObject", &Pools::InstantiateSceneObject)
      .Method("InstantiateSceneObjectAsync", &Pools::InstantiateSceneObjectAsync)
      .Method("InstantiateSceneObjectFromEntry", &Pools::InstantiateSceneObjectFromEntry)
      .Method("RecycleSceneObject", &Pools::RecycleSceneObject)
      .Method("PreloadSceneObject", &Pools::PreloadSceneObject)
      .Method("PreloadSceneObjectAsync", &Pools::PreloadSceneObjectAsync)
      .Method("ReleaseIdleSceneObject", &Pools::ReleaseIdleSceneObject)
      .Method("ReleaseSceneObjectPool", &Pools::ReleaseSceneObjectPool)
      .Method("ReleaseAll", &Pools::ReleaseAll)
      .Method("HasSceneObjectPooled", &Pools::HasSceneObjectPooled)
      .Method("GetPoolEntryByPath", &Pools::GetPoolEntryByPath)
      .Method("CreateObjectPoolEntry", &Pools::CreateObjectPoolEntry);
}

// These methods work below ObjectPoolManager. An instance taken with DequeueInstance is neither
// registered nor noted by the manager, so RecycleSceneObject cannot bring it back; it has to
// return through EnqueueInstance or EnqueueInstanceById. Likewise, Release called here leaves the
// dead entry in the manager, where takes for its path give -1 until ReleaseSceneObjectPool removes
// it. Trimming is published on the manager alone, which first checks that the pool is loaded.
void PublishPoolEntry(Lua::Binder& binder) {
  binder.Class<PoolEntry>("PoolEntry")
      .Field("id", &PoolEntry::id)
      .Field("name", &PoolEntry::name)
      .Field("path", &PoolEntry::path)
      .Field("container", &PoolEntry::container)
      .Field("loader", &PoolEntry::loader)
      .Field("type", &PoolEntry::type)
      .Field("resType", &PoolEntry::resType)
      .Field("number", &PoolEntry::number)
      .Field("active", &PoolEntry::active)
      .Field("keepCount", &PoolEntry::keepCount)
      .Field("recycleCount", &PoolEntry::recycleCount)
      .Field("keepInMemory", &PoolEntry::keepInMemory)
      .Field("instances", &PoolEntry::instances)
      .Field("initialComplete", &PoolEntry::initialComplete)
      .Property("isValid", &PoolEntry::isValid)
      .Method("DequeueInstance", &PoolEntry::DequeueInstance)
      .Method("EnqueueInstance", &PoolEntry::EnqueueInstance)
      .Method("EnqueueInstanceById", &PoolEntry::EnqueueInstanceById)
      .Method("PreloadInstance", &PoolEntry::PreloadInstance)
      .Method("CreateInstance", &PoolEntry::CreateInstance)
      .Method("OnLoadComplete", &PoolEntry::OnLoadComplete)
      .Method("Release", &PoolEntry::Release)
      .Method("Abort", &PoolEntry::Abort);
  // In C++ the enum belongs to the namespace, not to PoolEntry; the dotted name exists for the
  // scripts.
  binder.Enum<ResType>("PoolEntry.ResType");
  // A script that calls Destroy leaves the entry in its pool's `instances`. The next take sweeps
  // it out and corrects `number` and `active`.
  binder.Class<PoolEntryInstance>("PoolEntryInstance")
      .Field("id", &PoolEntryInstance::id)
      .Field("instance", &PoolEntryInstance::instance)
      .Field("used", &PoolEntryInstance::used)
      .Field("idleStartTime", &PoolEntryInstance::idleStartTime)
      .Field("usedCount", &PoolEntryInstance::usedCount)
      .Field("componentManager", &PoolEntryInstance::componentManager)
      .Field("isInstanceNull", &PoolEntryInstance::isInstanceNull)
      .Method("Destroy", &PoolEntryInstance::Destroy);
}

// Pooled objects arrive with a group that the pool has reset and started, and the pool resets it
// again on return. Scripts need Initialize just for a group they add themselves. Naming Component
// as the second type tells the binder the base class.
void PublishControllerGroup(Lua::Binder& binder) {
  using Group = ComponentManager;
  binder.Class<Group, Component>("ComponentManager")
      .Field("animationEffectControl", &Group::animationEffectControl)
      .Field("transparentControl", &Group::transparentControl)
      .Field("dissolveControl", &Group::dissolveControl)
      .Field("layerControl", &Group::layerControl)
      .Field("resType", &Group::resType)
      .Method("Initialize", &Group::Initialize)
      .Method("StartAll", &Group::StartAll)
      .Method("ResetAll", &Group::ResetAll)
      .Method("ClearAll", &Group::ClearAll)
      .Method("AddDissolveControl", &Group::AddDissolveControl)
      .Method("SetSpeed", &Group::SetSpeed)
      .Method("SetGlobalSpeed", &Group::SetGlobalSpeed)
      .Method("Pause", &Group::Pause)
      .Method("Resume", &Group::Resume)
      .Method("Simulate", &Group::Simulate);
}

void PublishAnimationControl(Lua::Binder& binder) {
  using Control = AnimationEffectControl;
  using Flag = AnimationEffectFlag;
  // Published over int32_t, the type the constructor below takes for `flag`, so a script can pass
  // these values directly. A plain integer carries no names, hence the explicit list, which has to
  // be extended along with AnimationEffectFlag.
  binder.Enum<int32_t>("AnimationEffectFlag", {{"Animator", Flag::Animator},
                                               {"Particle", Flag::Particle},
                                               {"Timeline", Flag::Timeline},
                                               {"Trail", Flag::Trail},
                                               {"ModelEffect", Flag::ModelEffect},
                                               {"All", Flag::All}});
  // PlayInFixedTime is overloaded, and its address is ambiguous without a cast that picks one
  // signature. Both go under one script name and differ in the first parameter, text in one and an
  // integer in the other. The constructor returns a shared object, so a script can own a control
  // that belongs to no group.
  binder.Class<Control>("AnimationEffectControl")
      .Constructor([](SceneObject& target, int32_t flag) { return MakeShared<Control>(target, flag); })
      .StaticField("Epsilon", &Control::Epsilon)
      .Property("hasModelEffect", &Control::hasModelEffect)
      .Method("Start", &Control::Start)
      .Method("Stop", &Control::Stop)
      .Method("Reset", &Control::Reset)
      .Method("Pause", &Control::Pause)
      .Method("Resume", &Control::Resume)
      .Method("SetSpeed", &Control::SetSpeed)
      .Method("SetGlobalSpeed", &Control::SetGlobalSpeed)
      .Method("SetRawSpeed", &Control::SetRawSpeed)
      .Method("PlayInFixedTime",
              static_cast<void (Control::*)(std::string_view, int32_t, float)>(&Control::PlayInFixedTime))
      .Method("PlayInFixedTime", static_cast<void (Control::*)(int32_t, int32_t, float)>(&Control::PlayInFixedTime))
      .Method("CrossFadeInFixedTime", &Control::CrossFadeInFixedTime)
      .Method("SetFloat", &Control::SetFloat)
      .Method("SetTrigger", &Control::SetTrigger)
      .Method("ResetTrigger", &Control::ResetTrigger)
      .Method("FadeOutParticle", &Control::FadeOutParticle)
      .Method("Simulate", &Control::Simulate)
      .Method("SetModelEffect", &Control::SetModelEffect)
      .Method("HasAnimation", &Control::HasAnimation)
      .Method("Destroy", &Control::Destroy);
}

void PublishAppearanceControls(Lua::Binder& binder) {
  // SetAlpha can be called with or without a value. A member pointer carries no default argument
  // and cannot stand for two overloads, so each form has its own lambda under the same script
  // name.
  binder.Class<TransparentControl>("TransparentControl")
      .Constructor([](const SceneObject& target) { return MakeShared<TransparentControl>(target); })
      .Field("m_Alpha", &TransparentControl::m_Alpha)
      .Field("m_TextureRenderQueue", &TransparentControl::m_TextureRenderQueue)
      .Property("IsTransparent", &TransparentControl::IsTransparent)
      .Method("EnableTransparent", &TransparentControl::EnableTransparent)
      .Method("DisableTransparent", &TransparentControl::DisableTransparent)
      .Method("SetAlpha", [](TransparentControl& self, float alpha) { self.SetAlpha(alpha); })
      .Method("SetAlpha", [](TransparentControl& self) { self.SetAlpha(); })
      .Method("GetAlpha", &TransparentControl::GetAlpha)
      .Method("ChangeMaterialToTransparent", &TransparentControl::ChangeMaterialToTransparent)
      .Method("ChangeMaterialToOpaque", &TransparentControl::ChangeMaterialToOpaque)
      .Method("Destroy", &TransparentControl::Destroy);
  // SetDissolution has the same two forms as SetAlpha above and is published in the same way.
  binder.Class<DissolveControl>("DissolveControl")
      .Constructor([](const SceneObject& object) { return MakeShared<DissolveControl>(object); })
      .Method("EnableDissolve", &DissolveControl::EnableDissolve)
      .Method("DisableDissolve", &DissolveControl::DisableDissolve)
      .Method("SetDissolveProps", &DissolveControl::SetDissolveProps)
      .Method("SetDissolution", [](DissolveControl& self, float dissolution) { self.SetDissolution(dissolution); })
      .Method("SetDissolution", [](DissolveControl& self) { self.SetDissolution(); })
      .Method("Destroy", &DissolveControl::Destroy);
  // Scripts use the spelling `MoveToNomalLayer`, which matches the C++ method. A change of the
  // string has to go together with the scripts.
  binder.Class<LayerControl>("LayerControl")
      .Constructor([](const SceneObject& object) { return MakeShared<LayerControl>(object); })
      .Method("MoveToHighlightLayer", &LayerControl::MoveToHighlightLayer)
      .Method("MoveToNomalLayer", &LayerControl::MoveToNomalLayer)
      .Method("DisableLayerChange", &LayerControl::DisableLayerChange)
      .Method("Reset", &LayerControl::Reset)
      .Method("Destroy", &LayerControl::Destroy);
}

// Mostly components that carry data on an object, published field by field so that scripts can
// read what was set up there. The `xFrame.` prefix is part of the script name and has no
// counterpart in the C++ names used here.
void PublishAssetData(Lua::Binder& binder) {
  binder.Class<AssetContainer, Component>("AssetContainer").Field("materials", &AssetContainer::materials);
  binder.Class<EffectDataManager, Component>("EffectDataManager")
      .Field("text1", &EffectDataManager::text1)
      .Field("text2", &EffectDataManager::text2)
      .Field("text3", &EffectDataManager::text3)
      .Field("text4", &EffectDataManager::text4)
      .Field("text5", &EffectDataManager::text5);
  binder.Class<EffectTemplateData, Component>("EffectTemplateData")
      .Field("EffectTemplate", &EffectTemplateData::EffectTemplate);
  // Has no members of its own here; publishing it lets scripts name the type and treat it as a
  // Component.
  binder.Class<AnimatorProxy, Component>("xFrame.AnimatorProxy");
  binder.Enum<BindPartType>("xFrame.BindPartType");
  // A plain value and not a Component, so scripts construct it directly instead of finding it on
  // an object.
  binder.Class<BindPartData>("xFrame.BindPartData")
      .Constructor([] { return BindPartData(); })
      .Field("partType", &BindPartData::partType)
      .Field("bone", &BindPartData::bone);
  binder.Class<BoneBinder, Component>("xFrame.BoneBinder")
      .Field("ColliderBindParts", &BoneBinder::ColliderBindParts)
      .Method("FindBone", &BoneBinder::FindBone);
}

}  // namespace

// The single way in from outside, as the helpers are local to this unit. A new helper has no
// effect until it is called here.
void PublishViewObjects(Lua::Binder& binder) {
  PublishRegistry(binder);
  PublishPoolManager(binder);
  PublishPoolEntry(binder);
  PublishControllerGroup(binder);
  PublishAnimationControl(binder);
  PublishAppearanceControls(binder);
  PublishAssetData(binder);
}

}  // namespace Brask
