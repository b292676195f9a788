// General helpers, mostly for the scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/lua/value.h"
#include "platform/scene/object_type.h"
#include "platform/ui/text.h"

namespace Brask::Util {

using OptionalPath = const std::optional<std::string>&;

// A script's value as a number: nil is 0, a boolean 0 or 1, a numeric text is read, and halves round to even.
// Anything else, and a value that does not fit, raises an ArgumentError.
int32_t Int(const Lua::Value& value);
int64_t Long(const Lua::Value& value);
double Double(const Lua::Value& value);
// Rounded to two decimals.
float Float(const Lua::Value& value);

// What follows the last "_".
std::string Uid(std::string_view text);
std::string HexNumber(int64_t number);
bool IsJarPath(OptionalPath path);

// Milliseconds. GetTime counts local time from the local time of the Unix epoch, and GetClock from the year 1.
int64_t GetTime();
int64_t GetClock();
// Reads "yyyy-MM-dd", with "/" allowed for "-", and an optional "HH:mm[:ss[.fff]]" after a blank or "T", as UTC.
int64_t GetTimeByTimeStr(const std::string& text);

Ptr<Engine::SceneObject> Child(const Engine::Transform& transform, std::string_view path);
// The same path from the parent.
Ptr<Engine::SceneObject> Peer(const Engine::Transform& transform, std::string_view path);
// Replaces every component of the type with one new one.
Ptr<Engine::Component> Add(Ptr<Engine::SceneObject> object, const Engine::ObjectType& type);
Ptr<Engine::Component> Get(Ptr<Engine::SceneObject> object, std::string_view path, const Engine::ObjectType& type);
void ClearChild(Ptr<Engine::Transform> transform);

// Of the UTF-8 bytes.
std::string md5(std::string_view text);
std::string md5file(const std::string& path);
std::string UnzipBytes(std::string_view gzip);
std::string GetFileText(const std::string& path);

// These report a failure in the engine's log and by their result.
bool FileExists(OptionalPath path);
bool DeleteFile(OptionalPath path);
bool CreateDir(OptionalPath path);
bool CleanDir(OptionalPath path);

void CollectMemory();
bool NetAvailable();
bool IsWifi();
// The flag is an XLogType; another writes nothing.
void LogLua(int32_t flag, const std::string& text);

void SetSortOrder(Engine::SceneObject& object, int32_t order);
// Takes the object's canvas away again, a tenth of a second later.
void MoveSortOrder(const Engine::SceneObject& object);
// A width that is not above 0 stands for the text's own preferred width.
float GetTextComponentPreferredHeight(const Engine::TextGraphic& text, float width);
void SetDragThreshold(int32_t pixels);
void ChangeRenderQueue(Engine::SceneObject& object, int32_t queue, bool changeChildern);
// A fraction as a coarse and a fine part, for two 8-bit colour channels.
Engine::Vec2 EncodeFloatToVector2(float value, float maxValue);

}  // namespace Brask::Util
