// Most of SceneUtility exists so that scripts can pass plain numbers where the engine takes vectors.
#include "client/framework/publish/framework_classes.h"
#include "client/framework/scene/scene_utility.h"
#include "client/framework/script/scene_variable.h"
#include "client/lua/binder.h"
#include "client/lua/engine/converters.h"
#include "platform/physics/physics.h"
#include "platform/system/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

namespace Brask {
namespace {

using namespace Engine;
using Statics = Lua::ClassBinder<void>;
using Numbers = std::tuple<float, float, float>;
using Given = std::optional<float>;
using TransformPtr = Ptr<Transform>;
using ObjectPtr = SceneUtility::ObjectPtr;

// These two overloads let the templates below take a transform or an object as holder with the
// same code.
TransformPtr TransformOf(TransformPtr transform) { return transform; }
// A null object becomes a null transform, so callers need only one null check, made after the
// conversion.
TransformPtr TransformOf(ObjectPtr object) { return object ? &object->transform() : nullptr; }

// Splits a vector into a tuple, so that scripts receive plain numbers.
Numbers ToNumbers(const Vec3& v) { return {v.x, v.y, v.z}; }

// (holder; x, y, z): the three numbers come back as they were given when the holder is missing.
template <class Holder = TransformPtr>
auto Reader(auto read) {
  // The read argument is a pointer to a member of Transform, and std::invoke applies it to the
  // transform found. With no holder, a number that was left out counts as 0: given 1, nothing and
  // 3, the result is 1, 0, 3.
  return [read](Holder holder, Given x, Given y, Given z) {
    const TransformPtr transform = TransformOf(holder);
    return ToNumbers(transform ? Vec3(std::invoke(read, *transform))
                               : Vec3(x.value_or(0), y.value_or(0), z.value_or(0)));
  };
}

// (axis from 1 to 3, transform)
auto AxisReader(auto read) {
  // Scripts count axes from 1 and the vector counts from 0, so axis 2 reads index 1, which is y. A
  // null transform, or an axis such as 0 or 4, gives 0 instead of reading past the vector.
  return [read](int32_t axis, TransformPtr transform) {
    return transform && axis >= 1 && axis <= 3 ? std::invoke(read, *transform)[axis - 1] : 0.0f;
  };
}

// (holder, x, y, z)
template <class Holder = TransformPtr>
auto Writer(void (Transform::*write)(const Vec3&)) {
  // All three numbers are required and the whole vector is written at once, so a script that wants
  // to change one axis must pass the other two as they are. A null holder makes the call do
  // nothing.
  return [write](Holder holder, float x, float y, float z) {
    if (const TransformPtr transform = TransformOf(holder)) std::invoke(write, *transform, Vec3(x, y, z));
  };
}

// (target, source)
template <class Holder = TransformPtr>
auto Copier(auto read, void (Transform::*write)(const Vec3&)) {
  // Reads one vector from the source and writes it to the target through the matching setter. If
  // either is null, the target stays as it was.
  return [read, write](Holder target, Holder source) {
    if (target && source) std::invoke(write, *TransformOf(target), std::invoke(read, *TransformOf(source)));
  };
}

// (target, transform; x, y, z)
template <class Holder>
Numbers Direction(Holder target, TransformPtr from, Given x, Given y, Given z) {
  // The result runs from the second argument to the target and keeps its full length; it is not
  // scaled to 1. With the target at (5, 0, 1) and the transform at (2, 0, 1) it is 3, 0, 0. If
  // either is null, the given numbers come back, with 0 for those left out.
  if (!target || !from) return {x.value_or(0), y.value_or(0), z.value_or(0)};
  return ToNumbers(TransformOf(target)->position() - from->position());
}

// Height plays no part: from a start at (0, 9, 0) to x 3 and z 4 the distance is 5. Both positions
// are in world space.
float DistanceXZ(const Transform& start, float x, float z) {
  return std::hypot(start.position().x - x, start.position().z - z);
}

// Yaw comes before pitch in the arguments, but the angles are stored as x, y, z, so yaw 90 and
// pitch 10 become (10, 90, 0). Roll is set to 0 on each call. Position and angles are both
// relative to the parent.
void PlaceAndTurn(TransformPtr transform, const Vec3& position, float yaw, float pitch) {
  if (!transform) return;
  transform->SetLocalPosition(position);
  transform->SetLocalEulerAngles({pitch, yaw, 0});
}

// Each entry pairs a script name with one getter of Transform. GetSceneObjectPos alone takes an
// object as holder, and the last two return a single axis instead of three numbers.
void PublishReaders(Statics& utility) {
  utility.Static("GetLocalPosition", Reader(&Transform::localPosition))
      .Static("GetWorldPosition", Reader(&Transform::position))
      .Static("GetSceneObjectPos", Reader<ObjectPtr>(&Transform::position))
      .Static("GetTrForward", Reader(&Transform::forward))
      .Static("GetTrUp", Reader(&Transform::up))
      .Static("GetTrLocalScale", Reader(&Transform::localScale))
      .Static("GetEulerAngles", Reader(&Transform::eulerAngles))
      .Static("GetLocalEulerAngles", Reader(&Transform::localEulerAngles))
      .Static("GetTrLocalValue", AxisReader(&Transform::localPosition))
      .Static("GetLocalAnglesValue", AxisReader(&Transform::localEulerAngles));
}

// Writer entries take a holder and three numbers, while Copier entries take a target and a source.
// Names that look alike can differ in this: SetGoPostion expects numbers and SetGoPosition expects
// a second object. SetTrAngles and SetTrLocalAngles take an object as holder, not a transform.
void PublishWriters(Statics& utility) {
  utility.Static("SetTrLocalPos", Writer(&Transform::SetLocalPosition))
      .Static("SetTrWorldPos", Writer(&Transform::SetPosition))
      .Static("SetTrLocalPosition", Copier(&Transform::localPosition, &Transform::SetLocalPosition))
      .Static("SetTrPosition", Copier(&Transform::position, &Transform::SetPosition))
      .Static("SetGoLocalPos", Writer<ObjectPtr>(&Transform::SetLocalPosition))
      .Static("SetGoPostion", Writer<ObjectPtr>(&Transform::SetLocalPosition))
      .Static("SetGoPosition", Copier<ObjectPtr>(&Transform::position, &Transform::SetPosition))
      .Static("SetTransForward", Writer(&Transform::SetForward))
      .Static("SetTransUp", Writer(&Transform::SetUp))
      .Static("SetTrForward", Copier(&Transform::forward, &Transform::SetForward))
      .Static("SetTrUp", Copier(&Transform::up, &Transform::SetUp))
      .Static("SetTrLocalScale", Writer(&Transform::SetLocalScale))
      .Static("SetGoLocalScale", Writer<ObjectPtr>(&Transform::SetLocalScale))
      .Static("SetTrAngles", Writer<ObjectPtr>(&Transform::SetEulerAngles))
      .Static("SetTrLocalAngles", Writer<ObjectPtr>(&Transform::SetLocalEulerAngles))
      // Scripts call it, and it turns nothing.
      .Static("SetTrAnglesToY", [](TransformPtr, ObjectPtr) {})
      .Static("SetRectTrAnchoredPos",
              [](Ptr<UiTransform> transform, float x, float y, Given) {
                // The fourth argument is accepted and ignored, because an anchored position has
                // only x and y. Scripts can therefore pass three numbers here, as they do to the
                // other setters.
                if (transform) transform->anchoredPosition = {x, y};
              })
      .Static("SetGoLocalRotationIdentity",
              [](ObjectPtr object) {
                if (object) object->transform().SetLocalRotation({});
              })
      .Static("SetTransformLocalFace",
              [](Transform& transform, float yaw) {
                // Pitch and roll are reset to 0, so any earlier tilt is lost. The transform is
                // taken by reference, so unlike most setters here this one has no case for a null
                // holder.
                transform.SetLocalEulerAngles({0, yaw, 0});
              })
      .Static("SetTransformLocalPos_RotY", &PlaceAndTurn)
      .Static("SetTransformLocalPosXZ_RotY",
              [](TransformPtr transform, float x, float z, float yaw, float pitch) {
                // The current local height is kept: at (1, 5, 2), a call with x 7 and z 8 moves
                // the transform to (7, 5, 8). The null check has to stand here as well as in
                // PlaceAndTurn, because the height is read before that function is entered.
                if (transform) PlaceAndTurn(transform, {x, transform->localPosition().y, z}, yaw, pitch);
              })
      .Static("TweenDOMove", [](Transform& transform, float x, float y, float z, float duration) {
        Tween::Position(transform, {x, y, z}, duration);
      });
}

void PublishGeometry(Statics& utility) {
  // GetDistancePostion returns a difference for each axis, not a length: a target of (5, 5, 5) and
  // the numbers 1, 2, 3 give 4, 3, 2. GetTrDirection is registered twice under one name, for a
  // transform and for an object as target; the second argument is a transform in both.
  utility.Static("QuaternionXVector3", [](const Quat& rotation, const Vec3& v) { return rotation * v; })
      .Static("GetDistancePostion",
              [](const Vec3& target, float x, float y, float z) { return ToNumbers(target - Vec3(x, y, z)); })
      .Static("GetAdditionPostion",
              [](const Vec3& target, float x, float y, float z) { return ToNumbers(target + Vec3(x, y, z)); })
      .Static("GetTransDisXZ",
              [](const Transform& start, const Transform& end) {
                // Reduces the second transform to its x and z, so this and GetDistanceXZ share one
                // formula.
                return DistanceXZ(start, end.position().x, end.position().z);
              })
      .Static("GetDistanceXZ", &DistanceXZ)
      .Static("GetTrDirection", &Direction<TransformPtr>)
      .Static("GetTrDirection", &Direction<ObjectPtr>)
      .Static("CalXAngel", &SceneUtility::CalXAngel)
      .Static("TranslateWorldToLocalPosition", &SceneUtility::TranslateWorldToLocalPosition)
      .Static("BoundPositionInViewPoint",
              [](const Camera& camera, float originX, float originZ, Given, Given) {
                // The two optional numbers after the origin are accepted and ignored. The point
                // comes back as two separate numbers.
                const Vec2 point = SceneUtility::BoundPositionInViewPoint(camera, originX, originZ);
                return std::tuple(point.x, point.y);
              })
      .Static("GetWorldToScreenPos",
              [](float x, float y, float z) {
                return ToNumbers(Camera::Main()->WorldToScreenPoint({x, y, z}));
              })
      .Static("GetScreenToWorld",
              [](float x, float y, float z) {
                return ToNumbers(Camera::Main()->ScreenToWorldPoint({x, y, z}));
              })
      .Static("RaycastWithHit", [](const Ray& ray, Given maxDistance, std::optional<LayerMask> layers) {
        // A default CastOptions supplies whatever the script leaves out, so the engine's own
        // limits apply without being repeated here. The braces below fill the options by position,
        // the distance first and the layers second.
        const CastOptions any;
        const auto hit = Physics().Raycast(ray, {maxDistance.value_or(any.maxDistance), layers.value_or(any.layers)});
        // The first result says whether anything was hit and the second carries the hit. Without a
        // hit they are false and an empty optional, so scripts should test the first before they
        // use the second.
        return std::tuple(hit.has_value(), hit);
      });
}

// For a renderer, or for an object and so its first renderer.
template <class Holder>
void PublishRendererProperties(Statics& utility, Ptr<Renderer> (*rendererOf)(Holder)) {
  using Name = const std::string&;
  // Every setter but the keyword one first turns its holder into a renderer through rendererOf,
  // which lets one template serve both kinds. SetRendererTexture has two forms under one name, and
  // the longer one takes the scale and offset before the property name, while SceneUtility expects
  // them after it.
  utility
      .Static("SetRendererTexture",
              [rendererOf](Holder holder, Ptr<Texture> texture, Name name) {
                SceneUtility::SetRendererTexture(rendererOf(holder), texture, name);
              })
      .Static("SetRendererTexture",
              [rendererOf](Holder holder, Ptr<Texture> texture, const Vec4& scaleOffset, Name name) {
                SceneUtility::SetRendererTexture(rendererOf(holder), texture, name, scaleOffset);
              })
      .Static("SetRendererColor",
              [rendererOf](Holder holder, const Color& color, Name name) {
                SceneUtility::SetRendererColor(rendererOf(holder), color, name);
              })
      .Static("SetRendererFloat",
              [rendererOf](Holder holder, float value, Name name) {
                SceneUtility::SetRendererFloat(rendererOf(holder), value, name);
              })
      .Static("SetRendererKeywordEnable", [](Holder holder, Name keyword, bool enable) {
        // The holder is passed on as it is, not through rendererOf, so SceneUtility must accept
        // each type that this template is used with.
        SceneUtility::SetRendererKeywordEnable(holder, keyword, enable);
      });
}

void PublishTimelines(Statics& utility) {
  using Graphs = const std::vector<Ptr<PlayableGraph>>&;
  utility.Static("SetGenericBindingEx", &SceneUtility::SetGenericBindingEx)
      .Static("SetTimelineGenericBinding", &SceneUtility::SetTimelineGenericBinding)
      .Static("SetSourceBinding", &SceneUtility::SetSourceBinding)
      .Static("GetOutputs",
              [](const Director& director) {
                // Without a timeline the result is an empty optional, not an empty list, so
                // scripts must check it before they loop. GetBindingOutputs, which Director has as
                // a method, returns an empty list in the same case.
                return director.timeline ? std::optional(director.timeline->tracks) : std::nullopt;
              })
      .Static("GetClipList", [](const Track& track) { return track.clips; })
      .Static("EvaluatePlayableGraphs",
              [](Graphs graphs, const std::vector<float>& deltas) {
                // The lists run in parallel: with deltas 0.1 and 0.2, the first graph is evaluated
                // with 0.1 and the second with 0.2. There must be a delta for each graph, and any
                // further deltas are not read.
                for (int32_t i = 0; i < Count(graphs); ++i) graphs[i]->Evaluate(At(deltas, i));
              })
      .Static("PlayPlayableGraphs",
              [](Graphs graphs) {
                for (const auto graph : graphs) graph->Play();
              })
      .Static("StopPlayableGraphs", [](Graphs graphs) {
        for (const auto graph : graphs) graph->Stop();
      });
}

void PublishInterface(Statics& utility) {
  // Builds one function for each axis. The inner lambda captures the axis by value, because the
  // parameter is gone once fitter returns. Only the size along that axis is set, so fitting the
  // width leaves the height to the other function.
  const auto fitter = [](Axis axis) {
    return [axis](UiTransform& transform) { transform.SetSize(axis, PreferredSizeOf(transform.object(), axis)); };
  };
  utility.Static("SetHorizontalPerferredSize", fitter(kHorizontal))
      .Static("SetVerticalPerferredSize", fitter(kVertical))
      .Static("AddDropDownOption",
              [](Dropdown& dropdown, std::string text) { dropdown.options.push_back(std::move(text)); })
      .Static("SetImageAlpha",
              [](Ptr<Graphic> graphic, float alpha) {
                // The colour is read, given the new alpha and set again as a whole through
                // SetColor. A null graphic is passed over.
                if (graphic) graphic->SetColor(graphic->color().WithAlpha(alpha));
              })
      .Static("CreateSprite", [](Texture& texture) { return &Create<Sprite>(texture); });
}

}  // namespace

// All parts receive the same binder object by reference, so their functions end up together under
// the one name SceneUtility, whichever part they come from.
void PublishSceneUtility(Lua::Binder& binder) {
  using Text = std::optional<std::string>;
  Statics utility = binder.Statics("SceneUtility");
  PublishReaders(utility);
  PublishWriters(utility);
  PublishGeometry(utility);
  // The holder type is spelled out because a lambda, as in the next call, is not turned into a
  // function pointer while the template argument is still being deduced. The object form looks up
  // its first renderer, and the renderer form hands back what it was given.
  PublishRendererProperties<ObjectPtr>(utility, &SceneUtility::FirstRenderer);
  PublishRendererProperties<Ptr<Renderer>>(utility, [](Ptr<Renderer> renderer) { return renderer; });
  PublishTimelines(utility);
  PublishInterface(utility);
  // Functions that need no change of arguments are published by address, and the lambdas further
  // down adapt the rest. GetBytes returns its text unchanged, since a Lua string can hold any
  // bytes and needs no separate byte array.
  utility.Static("GetComponent", &SceneUtility::GetComponent)
      .Static("GetParticleSystemRoots", &SceneUtility::GetParticleSystemRoots)
      .Static("FindSceneObject", &SceneUtility::FindSceneObject)
      .Static("FindChildSceneObject", &SceneUtility::FindChildSceneObject)
      .Static("DarkenModel", &SceneUtility::DarkenModel)
      .Static("LightenModel", &SceneUtility::LightenModel)
      .Static("SetRendererLayer", &SceneUtility::SetRendererLayer)
      .Static("SetRendererQueue", &SceneUtility::SetRendererQueue)
      .Static("SetSceneObjectLayer", &SceneUtility::SetSceneObjectLayer)
      .Static("InitializeDissolveShaderGlobalProperty", &SceneUtility::InitializeDissolveShaderGlobalProperty)
      .Static("PlayPoolModelParticles", &SceneUtility::PlayPoolModelParticles)
      .Static("StopPoolModelParticles", &SceneUtility::StopPoolModelParticles)
      .Static("EnableTrailsRenderers", &SceneUtility::EnableTrailsRenderers)
      .Static("DisableTrailsRenderers", &SceneUtility::DisableTrailsRenderers)
      .Static("RestartAnimationParticleSystem", &SceneUtility::RestartAnimationParticleSystem)
      .Static("ResetParticleControl", &SceneUtility::ResetParticleControl)
      .Static("CheckIfInCompany", &SceneUtility::CheckIfInCompany)
      .Static("ManagedCollectMemory", &SceneUtility::ManagedCollectMemory)
      .Static("GetCurveFromJson", &MoveCurve::ParseFromJson)
      .Static("GetEnumeratorCurrent", [](const Routine& routine) { return routine.current(); })
      .Static("GetBytes", [](std::string text) { return text; })
      .Static("SubString", [](Text text, int32_t start,
                              int32_t length) { return text ? SceneUtility::SubString(*text, start, length) : text; })
      .Static("InsertString",
              [](Text text, int32_t start, const std::string& value) {
                // A missing text comes back as missing and is not treated as an empty one, so
                // nothing is inserted into it. SubString above keeps the same rule.
                return text ? SceneUtility::InsertString(*text, start, value) : text;
              })
      .Static("GetPlatform", [] { return Application().platform; })
      .Static("GetSystemLanguage", [] { return Application().systemLanguage; })
      // There is no profiler to tag.
      .Static("UWAProfilerTag", [](const Lua::Value&) {});
}

}  // namespace Brask
