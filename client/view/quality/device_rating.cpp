/*
 * Rates the device from text tables in HardwareData and measured values in HardwareInfo, both of
 * which must be filled beforehand. Regular expressions cut a table into records, which become
 * ranges or weights. AndroidRating scores four parameters by range, adds them up by weight and
 * picks the level whose range holds the sum, while DeviceRating::GetHardwareLevel looks up the
 * model name instead.
 */
#include "client/view/quality/device_rating.h"

#include <re2/re2.h>

#include <map>

#include "client/framework/util/text.h"
#include "client/net/trace_log.h"
#include "client/view/quality/hardware_info.h"
#include "core/base/arith.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/table/string_utils.h"

namespace Brask {
namespace {

// The tables hold whole digits, so fractions are stored as hundredths: 245 stands for 2.45.
constexpr float kHundredths = 100;

// The patterns match bytes, so that a text need not be valid UTF-8.
std::vector<std::string> RecordBodies(const std::string& text) {
  // Matches `[1] = {...}` and captures up to the first closing brace, so a record cannot contain
  // nested braces.
  static const RE2 kRecord(R"(\[\d+\]\s*=\s*\{([\s\S]*?)\})", RE2::Latin1);
  std::vector<std::string> bodies;
  re2::StringPiece rest(text);
  for (std::string body; RE2::FindAndConsume(&rest, kRecord, &body);) bodies.push_back(body);
  return bodies;
}

// Empty when the pattern is not found.
std::string Capture(const std::string& body, const RE2& pattern) {
  std::string text;
  RE2::PartialMatch(body, pattern, &text);
  return text;
}

// The name is not anchored: `ID` also matches the end of a longer field name that comes earlier in
// the record.
std::string Digits(const std::string& body, const std::string& field) {
  return Capture(body, RE2(field + R"(\s*=\s*(\d+))", RE2::Latin1));
}

template <class T>
T Number(const std::string& body, const std::string& field) {
  using Parsed = std::conditional_t<std::floating_point<T>, double, T>;
  const auto number = StringUtils::ParseNumber<Parsed>(Digits(body, field));
  // The outer doubled braces print as literal ones, so the record appears as in its table.
  if (!number) throw DataError(Format("The rating record {{{0}}} has no number {1}", body, field));
  return static_cast<T>(*number);
}

LevelValue ReadRange(const std::string& body, float divisor) {
  // The divisor scales the bounds but not the score: 100, 245 and 300 with divisor 100 give 1 to
  // 2.45, worth 300.
  return {Number<float>(body, "Min") / divisor, Number<float>(body, "Max") / divisor, Number<float>(body, "Value")};
}

std::map<ParameterType, float> ReadWeights() {
  std::map<ParameterType, float> weights;
  for (const std::string& body : RecordBodies(HardwareData::Instance().WeightValueData)) {
    const ParameterType type{Number<int32_t>(body, "ID")};
    // Skipped before its weight is read, so a row of another type can neither fail nor count as a
    // duplicate.
    if (type < ParameterType::CPU_FREQUENCY || type > ParameterType::OS) continue;
    if (!weights.emplace(type, Number<float>(body, "Weight") / kHundredths).second) {
      throw DataError(Format("The weight of {0} is given twice", type));
    }
  }
  return weights;
}

Parameter Scored(ParameterType type, std::vector<LevelValue> levels, float level, const char* logLine) {
  Parameter parameter{type, std::move(levels)};
  parameter.mScore = parameter.ComputeValue(level);
  NetWork::TraceLog::Trace(logLine, parameter.mScore);
  return parameter;
}

// Only a version of one character is looked up; any longer one is taken to be recent.
float ScoreVersion(const Parameter& parameter, const std::string& version) {
  constexpr float kLongVersionScore = 1200;
  // "9" is looked up as level 9, while "10" gets the fixed score.
  if (ToUtf16(version).size() >= 2) return kLongVersionScore;
  const auto number = StringUtils::ParseNumber<int32_t>(version);
  return number ? parameter.ComputeValue(static_cast<float>(*number)) : 0;
}

}  // namespace

namespace RatingBinData {

// `isDecrease` means that the bounds are in hundredths. An empty text is logged and gives no rows,
// so ComputeValue then returns -1.
std::vector<LevelValue> GetDescConfig(const std::string& text, bool isDecrease) {
  if (text.empty()) Engine::LogInfo("配置表不存在------");
  std::vector<LevelValue> rows;
  for (const std::string& body : RecordBodies(text)) rows.push_back(ReadRange(body, isDecrease ? kHundredths : 1));
  return rows;
}

std::vector<LevelValue> GetCpuHzArray() { return GetDescConfig(HardwareData::Instance().CPUGradeData, true); }
std::vector<LevelValue> GetCpuCountArray() { return GetDescConfig(HardwareData::Instance().CPUCoreGradeData, false); }
std::vector<LevelValue> GetMemeryArray() { return GetDescConfig(HardwareData::Instance().MemoryGradeData, false); }
std::vector<LevelValue> GetOSVersionArray() { return GetDescConfig(HardwareData::Instance().OSGradeData, true); }

}  // namespace RatingBinData

float Parameter::ComputeValue(float level) const {
  // The first matching row wins, so the table's order matters where ranges overlap.
  for (const LevelValue& row : mLevels) {
    if (row.InRange(level)) return row.mValue;
  }
  return -1;
}

Parameter GHzParameter() {
  constexpr float kMegahertzPerGigahertz = 1000;
  // 2450 MHz becomes 2.45, which is comparable with a bound stored as 245.
  return Scored(ParameterType::CPU_FREQUENCY, RatingBinData::GetCpuHzArray(),
                static_cast<float>(HardwareInfo::Instance().sMaxCoreFreq) / kMegahertzPerGigahertz,
                "---主频参数---mScore---{0}--");
}

Parameter CPUCountParameter() {
  return Scored(ParameterType::CPU_COUNT, RatingBinData::GetCpuCountArray(),
                static_cast<float>(HardwareInfo::Instance().sCoreNumbers), "---cpu核数---mScore---{0}--");
}

Parameter MemorySizeParameter() {
  return Scored(ParameterType::MEMORY_SIZE, RatingBinData::GetMemeryArray(),
                static_cast<float>(HardwareInfo::Instance().sMemoryTotal), "---内存大小---mScore---{0}--");
}

Parameter OSVersionParameter() {
  Parameter parameter{ParameterType::OS, RatingBinData::GetOSVersionArray()};
  parameter.mScore = ScoreVersion(parameter, HardwareInfo::Instance().sOsVersionStr);
  NetWork::TraceLog::Trace("---操作系统---mScore---{0}--", parameter.mScore);
  return parameter;
}

HardwareLevel DeviceRating::GetHardwareLevel() const {
  // The capture is greedy and runs to the last quote in the record, so DeviceName has to be its
  // last quoted field.
  static const RE2 kDeviceName(R"re(DeviceName\s*=\s*"([\s\S]*)")re", RE2::Latin1);
  const std::string model = ToLower(HardwareInfo::Instance().sModel);
  HardwareLevel level = HardwareLevel::FIALED;
  // Without a break, the last record that matches decides, even when its level is unusable. Case
  // is ignored on both sides.
  for (const std::string& body : RecordBodies(HardwareData::Instance().DeviceGradeData)) {
    if (ToLower(Capture(body, kDeviceName)) != model) continue;
    const std::string text = Digits(body, "Level");
    // The length check is needed because text is compared: "12" sorts between "1" and "4".
    const bool isLevel = text.size() == 1 && text >= "1" && text <= "4";
    level = isLevel ? HardwareLevel{text.front() - '0'} : HardwareLevel::FIALED;
  }
  return level;
}

AndroidRating::AndroidRating() {
  for (const std::string& body : RecordBodies(HardwareData::Instance().AndroidGradeData)) {
    const HardwareLevel level{Number<int32_t>(body, "Value")};
    if (!mLevelToValues.Add(level, ReadRange(body, 1)))
      throw DataError(Format("The range of {0} is given twice", level));
  }
  const auto weights = ReadWeights();
  mParameters = {GHzParameter(), CPUCountParameter(), MemorySizeParameter(), OSVersionParameter()};

  for (const Parameter& parameter : mParameters) {
    const auto weight = weights.find(parameter.mType);
    // Leaves out the -1 of a value outside its table, the 0 of an unreadable version, and types
    // without a weight. The other weights are not scaled up to compensate.
    if (parameter.GetScore() <= 0 || weight == weights.end()) continue;
    // A score of 800 with a stored weight of 25 adds 800 * 0.25 = 200.
    mScore += parameter.GetScore() * weight->second;
    NetWork::TraceLog::Trace("------mScore---{0}--", mScore);
  }
  // The first range that holds the sum wins; if none does, mLevel keeps the value it had.
  for (const auto& [level, range] : mLevelToValues) {
    if (!range.InRange(mScore)) continue;
    mLevel = level;
    break;
  }
}

// A sum beyond the range of int32_t is clamped to its limit instead of overflowing.
int32_t AndroidRating::GetHardwareScore() const { return SaturateCast<int32_t>(mScore); }

}  // namespace Brask
