/*
 * Publishes the utility and view-maths functions that scripts call without an object, together
 * with fixed-point number, vector and quaternion types. PublishUtilities is the entry point and
 * runs one helper for Util and one for the maths. Most entries bind a C++ function by pointer;
 * lambdas let a script pass another kind of scene object or pick one argument type of a shared
 * name. Random reads the Lua stack itself, since its result depends on how its arguments are
 * stored.
 */
#include "client/framework/publish/framework_classes.h"
#include "client/framework/util/math_view_utils.h"
#include "client/framework/util/util.h"
#include "client/lua/binder.h"
#include "platform/math/random_source.h"

namespace Brask {
namespace {

using Engine::SceneObject;
using Engine::Transform;

// Two integers give an integer below the maximum; anything else a number up to and including it.
int RandomInRange(lua_State* state) {
  // lua_isinteger looks at how the number is stored: 3 is an integer but 3.0 is not. Random(1, 3)
  // therefore gives 1 or 2, while Random(1, 3.0) takes the float branch and may give 2.7. A bound
  // computed with Lua's / operator is a float too, even when it comes out whole.
  if (lua_isinteger(state, 1) && lua_isinteger(state, 2)) {
    Lua::Push(state, Engine::Random().Range(Lua::Get<int32_t>(state, 1), Lua::Get<int32_t>(state, 2)));
  } else {
    Lua::Push(state, Engine::Random().Range(Lua::Get<float>(state, 1), Lua::Get<float>(state, 2)));
  }
  return 1;
}

void PublishUtil(Lua::Binder& binder) {
  // Child, Peer, Add and Get are each registered twice under one name. The lambdas turn the object
  // in the script's hand into the one Util works on: a scene object into its transform, a
  // transform or component into its object. UnzipBytes treats an absent text as an empty one.
  binder.Statics("Util")
      .Static("Random", &RandomInRange)
      .Static("Child",
              [](const SceneObject& object, std::string_view path) { return Util::Child(object.transform(), path); })
      .Static("Peer",
              [](const SceneObject& object, std::string_view path) { return Util::Peer(object.transform(), path); })
      .Static("Add",
              [](const Transform& transform, Engine::ObjectType type) { return Util::Add(&transform.object(), type); })
      .Static("Get", [](const Engine::Component& component, std::string_view path,
                        Engine::ObjectType type) { return Util::Get(&component.object(), path, type); })
      .Static("UnzipBytes", [](std::optional<std::string_view> gzip) { return Util::UnzipBytes(gzip.value_or("")); })
      .Static("Int", &Util::Int)
      .Static("Long", &Util::Long)
      .Static("Float", &Util::Float)
      .Static("Uid", &Util::Uid)
      .Static("GetTime", &Util::GetTime)
      .Static("GetTimeByTimeStr", &Util::GetTimeByTimeStr)
      .Static("GetClock", &Util::GetClock)
      .Static("Child", &Util::Child)
      .Static("Peer", &Util::Peer)
      .Static("Add", &Util::Add)
      .Static("Get", &Util::Get)
      .Static("md5", &Util::md5)
      .Static("md5file", &Util::md5file)
      .Static("ClearChild", &Util::ClearChild)
      .Static("CollectMemory", &Util::CollectMemory)
      .Static("GetFileText", &Util::GetFileText)
      .Static("NetAvailable", &Util::NetAvailable)
      .Static("IsWifi", &Util::IsWifi)
      .Static("LogLua", &Util::LogLua)
      .Static("SetSortOrder", &Util::SetSortOrder)
      .Static("MoveSortOrder", &Util::MoveSortOrder)
      .Static("FileExists", &Util::FileExists)
      .Static("DeleteFile", &Util::DeleteFile)
      .Static("CreateDir", &Util::CreateDir)
      .Static("CleanDir", &Util::CleanDir)
      .Static("GetTextComponentPreferredHeight", &Util::GetTextComponentPreferredHeight)
      .Static("IsJarPath", &Util::IsJarPath)
      .Static("HexNumber", &Util::HexNumber)
      .Static("SetDragThreshold", &Util::SetDragThreshold)
      .Static("EncodeFloatToVector2", &Util::EncodeFloatToVector2)
      .Static("ChangeRenderQueue", &Util::ChangeRenderQueue);
}

void PublishViewMath(Lua::Binder& binder) {
  // No constructor is published for Fixed64; FromRaw makes one from its raw value.
  binder.Class<Fixed64>("Fixed64").Static("FromRaw", &Fixed64::FromRaw).Property("RawValue", &Fixed64::RawValue);
  // Constructors are wrapped in lambdas because C++ gives no pointer to a constructor.
  binder.Class<Fixed64Vector2>("Fixed64Vector2")
      .Constructor([](Fixed64 x, Fixed64 y) { return Fixed64Vector2(x, y); })
      .Field("x", &Fixed64Vector2::x)
      .Field("y", &Fixed64Vector2::y);
  binder.Class<Fixed64Vector3>("Fixed64Vector3")
      .Constructor([](Fixed64 x, Fixed64 y, Fixed64 z) { return Fixed64Vector3(x, y, z); })
      .Field("x", &Fixed64Vector3::x)
      .Field("y", &Fixed64Vector3::y)
      .Field("z", &Fixed64Vector3::z);
  // Its components are not published, so scripts can build a quaternion and pass it on but not
  // read x, y, z or w from it.
  binder.Class<Fixed64Quaternion>("Fixed64Quaternion").Constructor([](Fixed64 x, Fixed64 y, Fixed64 z, Fixed64 w) {
    return Fixed64Quaternion(x, y, z, w);
  });
  // The two Vector2ToAngle lambdas fix the argument type, so that float and integer vectors are
  // both accepted under one name. GetWorldScale reads the transform directly and does not go
  // through MathViewUtils.
  binder.Statics("MathViewUtils")
      .Static("Vector2ToAngle", [](const Engine::Vec2& direction) { return MathViewUtils::Vector2ToAngle(direction); })
      .Static("Vector2ToAngle",
              [](const Engine::Vec2Int& direction) { return MathViewUtils::Vector2ToAngle(direction); })
      .Static("GetWorldScale", [](const Transform& transform) { return transform.worldScale(); })
      .Static("ToFloat", &MathViewUtils::ToFloat)
      .Static("ToVector2", &MathViewUtils::ToVector2)
      .Static("ToVector3", &MathViewUtils::ToVector3)
      .Static("ToQuaternion", &MathViewUtils::ToQuaternion)
      .Static("ToVector3Fixed", &MathViewUtils::ToVector3Fixed)
      .Static("RoundAngleTo60", &MathViewUtils::RoundAngleTo60)
      .Static("VectorToAngle60", &MathViewUtils::VectorToAngle60)
      .Static("RoundAngleTo90", &MathViewUtils::RoundAngleTo90)
      .Static("VectorToAngle90", &MathViewUtils::VectorToAngle90)
      .Static("RotationPosY", &MathViewUtils::RotationPosY)
      .Static("RotAround", &MathViewUtils::RotAround);
}

}  // namespace

void PublishUtilities(Lua::Binder& binder) {
  PublishUtil(binder);
  PublishViewMath(binder);
}

}  // namespace Brask
