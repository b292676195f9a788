// Constants that the whole battle shares.
#pragma once

#include <cstdint>

namespace Brask {

// 100 % of a rate or a chance.
inline constexpr int32_t PerMille = 1000;

namespace BattleConst {
inline constexpr int32_t LogicFrameMs = 33;

// Log levels. A line is written when its level is at least the battle's `_logLevel`.
inline constexpr int32_t LLTraceDetail = 1;
inline constexpr int32_t LLTrace = 2;
inline constexpr int32_t LLDebug = 3;
inline constexpr int32_t LLNoLog = 10;
}  // namespace BattleConst

// Fixed ids of the creatures that have no row of their own.
namespace CommDefine {
inline constexpr uint32_t MagicNpcObjID = 1000000;
inline constexpr uint32_t DmgCalcNpcObjID = 1000001;  // Its desc id as well.
inline constexpr int32_t MagicPropId = 10001;
inline constexpr int32_t MagicFeatureId = 1002;
inline constexpr int32_t CommanderLineUpPos = 5;
inline constexpr int32_t CommanderPropId = 10001;
inline constexpr int32_t CommanderFeatureId = 1002;
}  // namespace CommDefine

}  // namespace Brask
