/*
 * Converts script values to numbers, reads clocks and dates, and wraps scene, file, hash and UI
 * calls for the scripts. Int rests on Long, and Long and Float on Double, so these agree on what
 * nil, a boolean or an unreadable text means. The clock functions take local readings as if they
 * were UTC and subtract them. Changes to files run through one wrapper that turns a filesystem
 * error into a log line and false; other exceptions pass on.
 */
#include "client/framework/util/util.h"

#include <re2/re2.h>

#include <chrono>
#include <filesystem>

#include "client/framework/log/xlog.h"
#include "client/framework/scene/scene_utility.h"
#include "client/framework/script/lua_manager.h"
#include "client/framework/util/hash_helper.h"
#include "client/framework/util/text.h"
#include "client/framework/util/zip_utils.h"
#include "core/table/string_utils.h"
#include "core/time/date_time.h"
#include "core/time/time_util.h"
#include "platform/files/files.h"
#include "platform/system/application.h"
#include "platform/ui/pointer.h"

namespace Brask::Util {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

[[noreturn]] void RefuseNumber(const Lua::Value& value) {
  throw ArgumentError("'" + value.ToString() + "' is not a number of the expected kind");
}

// The calendar's reading taken as UTC, in Unix milliseconds.
int64_t AsIfUtc(const DateTime& time) {
  using namespace std::chrono;
  const year_month_day date{year(time.year), month(time.month), day(time.day)};
  // ok() checks the day against the month, so 30 February is refused and does not roll over into
  // March.
  if (!date.ok() || time.hour > 23 || time.minute > 59 || time.second > 59) throw ArgumentError("No such date or time");
  const auto moment =
      sys_days(date) + hours(time.hour) + minutes(time.minute) + seconds(time.second) + milliseconds(time.millisecond);
  return moment.time_since_epoch().count();
}

int64_t LocalNow() { return AsIfUtc(DateTime::FromUnixMs(TimeUtil::GetNowSysMs())); }

int64_t WarnIfNegative(int64_t time) {
  if (time < 0) LogWarning(Format("current utc {0} is negative ", time));
  return time;
}

bool TryFileOperation(const char* failurePrefix, const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const fs::filesystem_error& failure) {
    LogError(failurePrefix + std::string(failure.what()));
    return false;
  }
}

}  // namespace

double Double(const Lua::Value& value) {
  if (!value) return 0;
  if (const auto flag = value.As<bool>()) return *flag;
  const auto text = value.As<std::string>();
  const auto number = text ? StringUtils::ParseNumber<double>(*text) : value.As<double>();
  if (!number) RefuseNumber(value);
  return *number;
}

int64_t Long(const Lua::Value& value) {
  const auto text = value.As<std::string>();
  // Whole numbers are taken directly, since a double holds all of them exactly only up to 2^53.
  // What is left goes through Double and is rounded: 2.5 becomes 2 and 3.5 becomes 4.
  if (const auto whole = text ? StringUtils::ParseNumber<int64_t>(*text) : value.As<int64_t>()) return *whole;
  const double rounded = std::nearbyint(Double(value));
  // A text has to be a whole number already, so one that only Double can read is refused. The
  // negated comparison also catches NaN, for which `<` is false.
  if (text || !(std::abs(rounded) < 0x1p63)) RefuseNumber(value);
  return static_cast<int64_t>(rounded);
}

int32_t Int(const Lua::Value& value) {
  const int64_t number = Long(value);
  if (!std::in_range<int32_t>(number)) RefuseNumber(value);
  return static_cast<int32_t>(number);
}

float Float(const Lua::Value& value) {
  const double single = static_cast<float>(Double(value));
  // 0.125 becomes 12.5, then 12 as halves go to the even side, and 0.12 in the end.
  return static_cast<float>(std::nearbyint(single * 100) / 100);
}

std::string Uid(std::string_view text) { return AfterLast(text, '_'); }

std::string HexNumber(int64_t number) { return Format("{0:X}", number); }

bool IsJarPath(OptionalPath path) { return path && path->find(kPackageUrlPrefix) != std::string::npos; }

// Both terms carry the local offset, which cancels if it is the same now as at the epoch. With one
// hour then and two now, the result lies 3600000 above Unix time.
int64_t GetTime() { return WarnIfNegative(LocalNow() - AsIfUtc(DateTime::FromUnixMs(0))); }

int64_t GetClock() { return LocalNow() - AsIfUtc({.year = 1}); }

int64_t GetTimeByTimeStr(const std::string& text) {
  static const RE2 kPattern(R"(\s*(\d{4})[-/](\d\d?)[-/](\d\d?)(?:[ T](\d\d?):(\d\d?)(?::(\d\d?)(?:\.(\d+))?)?)?\s*)");
  DateTime time;
  // The optional parts are caught as strings, because RE2 fails the whole match when an empty
  // group is to be stored in a number.
  std::string hour, minute, second, fraction;
  if (!RE2::FullMatch(text, kPattern, &time.year, &time.month, &time.day, &hour, &minute, &second, &fraction)) {
    throw ArgumentError("'" + text + "' is not a date and time");
  }
  const auto number = [](const std::string& digits) { return StringUtils::ParseNumber<int32_t>(digits).value_or(0); };
  time.hour = number(hour);
  time.minute = number(minute);
  time.second = number(second);
  // Padding and cutting to three digits gives milliseconds: "5" becomes "500", "123456" becomes
  // "123", and a missing fraction "000".
  time.millisecond = number((fraction + "000").substr(0, 3));
  return WarnIfNegative(AsIfUtc(time));
}

Ptr<SceneObject> Child(const Transform& transform, std::string_view path) {
  const auto found = transform.Find(path);
  return found ? &found->object() : nullptr;
}

Ptr<SceneObject> Peer(const Transform& transform, std::string_view path) {
  return transform.parent() ? Child(*transform.parent(), path) : nullptr;
}

Ptr<Component> Add(Ptr<SceneObject> object, const ObjectType& type) {
  if (!object) return nullptr;
  for (const auto component : SceneUtility::GetComponent(object, type, false)) Destroy(component);
  return &type.AddTo(*object);
}

Ptr<Component> Get(Ptr<SceneObject> object, std::string_view path, const ObjectType& type) {
  const auto child = object ? Child(object->transform(), path) : nullptr;
  return child ? type.FindOn(*child) : nullptr;
}

void ClearChild(Ptr<Transform> transform) {
  // Counts down so that the index stays valid whether or not Destroy shortens the list at once. A
  // null transform starts at -1 and does nothing.
  for (int32_t i = transform ? transform->childCount() - 1 : -1; i >= 0; --i) Destroy(transform->Child(i).object());
}

std::string md5(std::string_view text) { return HashHelper::MD5Bytes(text); }

std::string md5file(const std::string& path) { return HashHelper::RequireMD5File(path, "md5file() fail, error:"); }

// Empty input is answered here, as Inflate would raise a DataError for it.
std::string UnzipBytes(std::string_view gzip) { return gzip.empty() ? "" : ZipUtils::DecompressBytesGzip(gzip); }

std::string GetFileText(const std::string& path) { return std::string(WithoutByteOrderMark(ReadFile(path))); }

// Without the qualifier the name would find this very function; the string would convert to an
// optional and the call recurse without end.
bool FileExists(OptionalPath path) { return path && Engine::FileExists(*path); }

// A missing path or file counts as success, since nothing is left to delete.
bool DeleteFile(OptionalPath path) {
  return !Util::FileExists(path) || TryFileOperation("Delete file failed,", [&] { fs::remove(*path); });
}

bool CreateDir(OptionalPath path) {
  return path && TryFileOperation("create directory failed,", [&] { fs::create_directories(*path); });
}

// An absent path, or one that is not a directory, is left alone and gives true. The directory
// itself is removed and made anew, so a failure in between can leave it gone.
bool CleanDir(OptionalPath path) {
  return !path || TryFileOperation("clean dir failed,", [&] {
    if (!fs::is_directory(*path)) return;
    fs::remove_all(*path);
    fs::create_directories(*path);
  });
}

void CollectMemory() {
  if (const auto manager = LuaManager::Instance()) manager->LuaGC();
}

bool NetAvailable() { return Application().reachability != Reachability::None; }

bool IsWifi() { return Application().reachability == Reachability::LocalNetwork; }

void LogLua(int32_t flag, const std::string& text) {
  if (NamesOf(XLogType{}).IsDefined(flag)) XLog::Instance().Log(XLogType{flag}, text);
}

void SetSortOrder(SceneObject& object, int32_t order) {
  // Only a canvas added here gets overrideSorting; one that exists already keeps its own setting.
  if (!object.GetComponent<Canvas>()) object.AddComponent<Canvas>().overrideSorting = true;
  object.GetComponent<Canvas>()->sortingOrder = order;
}

void MoveSortOrder(const SceneObject& object) { Destroy(object.GetComponent<Canvas>(), 0.1f); }

float GetTextComponentPreferredHeight(const TextGraphic& text, float width) {
  return text.PreferredHeight(width > 0 ? width : text.preferredWidth());
}

void SetDragThreshold(int32_t pixels) { Pointer().dragThreshold = pixels; }

void ChangeRenderQueue(SceneObject& object, int32_t queue, bool changeChildern) {
  if (changeChildern) return SceneUtility::SetRendererQueue(&object, queue);
  const auto renderer = object.GetComponent<Renderer>();
  if (const auto material = renderer ? renderer->OwnMaterial() : nullptr) material->SetRenderQueue(queue);
}

Vec2 EncodeFloatToVector2(float value, float maxValue) {
  const auto fractionOf = [](float number) { return number - std::floor(number); };
  // Staying 0.1 below the maximum holds the share under 1, whose fraction would be 0. For 10 of 10
  // the share is 0.99, 255 * 0.99 = 252.45, the fine part 0.45 and the coarse part 0.99 - 0.45 /
  // 255 = 252 / 255.
  const float share = std::min(value, maxValue - 0.1f) / maxValue;
  const float fine = fractionOf(255 * share);
  return {fractionOf(share) - fine * 0.003921569f, fine};
}

}  // namespace Brask::Util
