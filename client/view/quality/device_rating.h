// The raters, which turn a device's facts into a hardware level. A malformed rating table raises a DataError.
#pragma once

#include <string>
#include <vector>

#include "core/base/checked.h"
#include "core/containers/slot_map.h"
#include "core/record/named_enum.h"

namespace Brask {

BRASK_ENUM(HardwareLevel, LOW = 1, MEDIUM = 2, HIGH = 3, MidLow = 4, FIALED = 5);
BRASK_ENUM(ParameterType, CPU_FREQUENCY = 1, CPU_COUNT = 2, MEMORY_SIZE = 3, OS = 4, UNKNOWN = 5);

// One row of a level table.
struct LevelValue {
  // The upper bound is outside, unless it is the lower one too.
  bool InRange(float v) const { return mLow < mHigh ? mLow <= v && v < mHigh : v == mLow && v == mHigh; }

  float mLow = -1;
  float mHigh = -1;
  float mValue = -1;
};

// Reads the level tables.
namespace RatingBinData {

// With isDecrease, the bounds are in hundredths. An empty text is logged and gives no rows.
std::vector<LevelValue> GetDescConfig(const std::string& text, bool isDecrease);
std::vector<LevelValue> GetCpuHzArray();
std::vector<LevelValue> GetCpuCountArray();
std::vector<LevelValue> GetMemeryArray();
std::vector<LevelValue> GetOSVersionArray();

}  // namespace RatingBinData

// One fact of the device, scored against its level table.
struct Parameter {
  // The value of the first row that holds the level; -1 when none does.
  float ComputeValue(float level) const;
  float GetScore() const { return mScore; }

  ParameterType mType = ParameterType::UNKNOWN;
  std::vector<LevelValue> mLevels;
  float mScore = 0;
};

Parameter GHzParameter();
Parameter CPUCountParameter();
Parameter MemorySizeParameter();
Parameter OSVersionParameter();

class IHardwareRatin {
 public:
  virtual ~IHardwareRatin() = default;
  virtual HardwareLevel GetHardwareLevel() const = 0;
  virtual int32_t GetHardwareScore() const { return 0; }
};

// By the device's name; the last record that matches decides.
class DeviceRating : public IHardwareRatin {
 public:
  HardwareLevel GetHardwareLevel() const override;
};

// By the weighted sum of the four scored facts, taken when it is made.
class AndroidRating : public IHardwareRatin {
 public:
  AndroidRating();

  HardwareLevel GetHardwareLevel() const override { return mLevel; }
  int32_t GetHardwareScore() const override;

 private:
  SlotMap<HardwareLevel, LevelValue> mLevelToValues;
  std::vector<Parameter> mParameters;
  HardwareLevel mLevel = HardwareLevel::FIALED;
  float mScore = 0;
};

// Every such device counts as fast.
class iOSDeviceRating : public IHardwareRatin {
 public:
  HardwareLevel GetHardwareLevel() const override { return HardwareLevel::HIGH; }
};

}  // namespace Brask
