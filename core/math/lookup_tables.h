// The trigonometric tables. generate_lookup_tables.py writes their definitions during the build.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask::Fixed64Internal {

// Raw values. Entry i is the function of i / (LUT_SIZE - 1) of a right angle, or of 1 for the arc cosine.
extern const int64_t SinLut[Fixed64::LUT_SIZE];
extern const int64_t TanLut[Fixed64::LUT_SIZE];
extern const int64_t AcosLut[Fixed64::LUT_SIZE];

}  // namespace Brask::Fixed64Internal

namespace Brask::ILMath {

extern const int32_t s_Sin[360];    // Thousandths, by whole degree.
extern const int32_t s_Cos[360];    // Thousandths, by whole degree.
extern const int32_t s_ATan[960];   // Whole degrees, by slope in hundredths.
extern const int32_t s_ACos[1001];  // Whole degrees, by cosine in thousandths.

}  // namespace Brask::ILMath
