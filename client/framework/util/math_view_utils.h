// Between the battle's fixed-point numbers and the view's floats, and the view's angle helpers. Angles are degrees.
#pragma once

#include "core/math/fixed64_quaternion.h"
#include "core/math/fixed64_vector2.h"
#include "platform/math/fixed_conversions.h"
#include "platform/math/rotation.h"

namespace Brask::MathViewUtils {

Engine::Vec2 ToVector2(const Fixed64Vector2& vector);
Engine::Quat ToQuaternion(const Fixed64Quaternion& rotation);

// Counter-clockwise from +x. The zero direction gives not-a-number, and 0 in the integer form, which also truncates
// before it mirrors into the quadrant: (1, 1) is 44 and (-1, 1) is 136.
float Vector2ToAngle(const Engine::Vec2& direction);
int32_t Vector2ToAngle(const Engine::Vec2Int& direction);

// The middle of the angle's sector: 30, 90 ... 330, and 0, 90, 180, 270.
float RoundAngleTo60(float angle);
float RoundAngleTo90(float angle);
inline float VectorToAngle60(const Engine::Vec2& direction) { return RoundAngleTo60(Vector2ToAngle(direction)); }
inline float VectorToAngle90(const Engine::Vec2& direction) { return RoundAngleTo90(Vector2ToAngle(direction)); }

// Turns pos about center from +x toward +z, and truncates.
Engine::Vec3Int RotationPosY(const Engine::Vec3Int& center, const Engine::Vec3Int& pos, int32_t angle);
// Turns `original` about the axis opposite to `direction`.
Engine::Vec3 RotAround(float rotAngle, const Engine::Vec3& original, const Engine::Vec3& direction);

}  // namespace Brask::MathViewUtils
