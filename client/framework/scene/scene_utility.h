// Small operations on the scene, for the scripts and the presentation. Where a parameter may be none, none is ignored.
// The plain transform getters and setters that only the scripts use are in scene_utility_classes.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/timeline/director.h"

namespace Brask::SceneUtility {

using ObjectPtr = Ptr<Engine::SceneObject>;
using ParticleSystems = std::vector<Ptr<Engine::ParticleSystem>>;

// With searchHierarchy, inactive descendants count too.
std::vector<Ptr<Engine::Component>> GetComponent(ObjectPtr object, const Engine::ObjectType& type,
                                                 bool searchHierarchy);
// With searchHierarchy, the systems that have no other above them.
ParticleSystems GetParticleSystemRoots(const Engine::SceneObject& object, bool searchHierarchy);
// The first name is an active object anywhere; the rest of the path lies below it.
ObjectPtr FindSceneObject(std::string_view path);
// The relative path from the parent, or else from any descendant.
ObjectPtr FindChildSceneObject(const Engine::SceneObject& parent, std::string_view name);

// The pitch, from 0 to 360, of looking from the origin at the target's depth and at an absolute height.
float CalXAngel(const Engine::Transform& target, const Engine::Vec3& origin, float targetYOffset);
// Places a floating label; the offsets scatter and stack it.
void TranslateWorldToLocalPosition(Engine::Transform& transform, const Engine::Vec3& worldPosition, int32_t yOffset,
                                   int32_t step, int32_t xOffset);
// The ground point (x, z) itself, or where the nearest edge of the view meets the ground.
Engine::Vec2 BoundPositionInViewPoint(const Engine::Camera& camera, float originX, float originZ);

// The first renderer on the object or its active descendants.
Ptr<Engine::Renderer> FirstRenderer(ObjectPtr object);
// These set a renderer's own property block.
void SetRendererTexture(Ptr<Engine::Renderer> renderer, Ptr<Engine::Texture> texture, const std::string& propertyName,
                        const std::optional<Engine::Vec4>& scaleOffset = std::nullopt);
void SetRendererColor(Ptr<Engine::Renderer> renderer, const Engine::Color& color, const std::string& propertyName);
void SetRendererFloat(Ptr<Engine::Renderer> renderer, float value, const std::string& propertyName);

// These act on every renderer of the object and its active descendants, and on their own materials.
void SetRendererKeywordEnable(ObjectPtr object, const std::string& keyword, bool enable);
void SetRendererKeywordEnable(Ptr<Engine::Renderer> renderer, const std::string& keyword, bool enable);
void DarkenModel(ObjectPtr object, const Engine::Color& color);
inline void LightenModel(ObjectPtr object) { DarkenModel(object, Engine::kWhite); }
void SetRendererLayer(ObjectPtr object, int32_t layer);
void SetRendererQueue(ObjectPtr object, int32_t queue);
// Children means one level.
void SetSceneObjectLayer(ObjectPtr object, int32_t layer, bool containChildren);
void InitializeDissolveShaderGlobalProperty(const std::string& texturePath, Ptr<Engine::Object> holder);

// A marked system loops while it is played.
void PlayPoolModelParticles(const ParticleSystems& systems, const std::vector<bool>& loopMarks);
void StopPoolModelParticles(const ParticleSystems& systems, const std::vector<bool>& loopMarks);
void EnableTrailsRenderers(const std::vector<Ptr<Engine::TrailRenderer>>& trails);
void DisableTrailsRenderers(const std::vector<Ptr<Engine::TrailRenderer>>& trails);
void RestartAnimationParticleSystem(const Engine::SceneObject& object);
void ResetParticleControl(const std::vector<Ptr<Engine::Playable>>& playables);

// Binds every track that wants a component of the type to the one on the object, which is added if it is missing.
void BindTracksOfType(Engine::Director& director, const Engine::ObjectType& type, Engine::SceneObject& object);
// The same for the radial-blur tracks and a camera.
void SetTimelineGenericBinding(Engine::Director& director, Engine::SceneObject& cameraObject);
// For a control track, the target becomes the source of each clip without a template.
void SetGenericBindingEx(Engine::Director& director, Engine::Track& binding, Ptr<Engine::Object> target);
void SetSourceBinding(Engine::ControlClip& clip, Ptr<Engine::Object> source);

// Positions count 16-bit characters, and one outside the text raises an ArgumentError. An empty text stays as it is.
std::string SubString(const std::string& content, int32_t startIndex, int32_t length);
std::string InsertString(const std::string& source, int32_t startIndex, const std::string& value);

// Whether the URL answers within a second; it blocks that long.
bool CheckIfInCompany(const std::string& url);
// Collects the scripts' garbage, unless their memory is as the last collection left it.
void ManagedCollectMemory();

}  // namespace Brask::SceneUtility
