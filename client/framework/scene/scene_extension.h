// Operations on the engine's own types, which the scripts call as methods of those types.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/lua/value.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/animation/video_player.h"
#include "platform/render/renderer.h"
#include "platform/scene/object_type.h"
#include "platform/scene/scene.h"
#include "platform/timeline/playable.h"
#include "platform/ui/text.h"

namespace Brask::SceneExtension {

// The table bound to the object's LuaSceneComponent; nil without one.
Lua::Value GetLuaObject(const Engine::SceneObject& object);
Engine::Component& GetAddComponent(Engine::SceneObject& object, const Engine::ObjectType& type);
void RemoveComponent(const Engine::SceneObject& object, const Engine::ObjectType& type);
// On the scene's roots and their active descendants.
std::vector<Ptr<Engine::Component>> FindObjectsOfType(const Engine::Scene& scene, const Engine::ObjectType& type);
Ptr<Engine::Component> FindObjectOfType(const Engine::Scene& scene, const Engine::ObjectType& type);
// The transform itself first, then depth first.
Ptr<Engine::Transform> FindChildByName(const Engine::Transform& transform, std::string_view name);
// Turns about the vertical axis only.
void LookAtXZ(Engine::Transform& transform, const Engine::Vec3& target);

// In seconds. The animator is left in the state that it was in.
float GetStateLength(Engine::Animator& animator, std::string_view stateName, int32_t layer);
// That of the first clip without "stand" in its name, else 1.
float GetEntryClipDuration(const Engine::Animator& animator);
// The last clip of the first animator at or below the object; empty without an animator.
std::string GetRuntimeAnimationDefaultStateName(const Engine::SceneObject& object);

void PlayInFixedTime(Engine::ClipPlayer& player, const std::string& name, float time);
void PlayInNormalizedTime(Engine::ClipPlayer& player, const std::string& name, float normalizedTime);
// Leaves the object posed at that time.
void StuckAtFixedTime(Engine::ClipPlayer& player, const std::string& name, float time);

// Appends a copy of the material.
void AddMaterial(Engine::Renderer& renderer, const Engine::Material& material);
void RemoveMaterialAtIndex(Engine::Renderer& renderer, int32_t index);

// Takes the playable off the one that it feeds. None is ignored.
void DisconnectAndDestroy(Ptr<Engine::Playable> playable);

// Through the text's colour adapter where it has one, else straight from the theme's palette. Nothing happens without a
// theme or for a number beyond the palette; a negative one raises an IndexError.
void SetColorNumber(Engine::MeshText& text, int32_t number);
void SetColorNumber(Engine::PlainText& text, int32_t number);

void PlayVideoWithAbsolutePath(Engine::VideoPlayer& player, std::string path, bool autoPlay);

// A smooth path from the transform's local position through the points: for each, the point and its two control points.
std::vector<Engine::Vec3> BezierPathThrough(const Engine::Vec3& start, const std::vector<Engine::Vec3>& points);
Engine::Tween DOBezierPath(Engine::Transform& transform, const std::vector<Engine::Vec3>& points, float duration);

// After that many frames the call is handed to the component's delayed calls, with no further delay.
void InvokeFrameDelay(Engine::Component& component, std::function<void()> call, int32_t delayFrame);
Engine::Routine InvokeDelayCoroutine(Engine::Handle<Engine::Component> component, std::function<void()> call,
                                     int32_t delayFrame);

}  // namespace Brask::SceneExtension
