// The small id and value pairs that records of every kind are made of.
#pragma once

#include <cstdint>

#include "core/record/fields.h"

namespace Brask {

// An id (of a property, a buff, a slot ...) with its value or level.
struct IDValue32 {
  int32_t Id = 0;
  int32_t Value = 0;

  BRASK_FIELDS(Id, Value)
};

// An id of a given kind with its value.
struct TypeIDValue32 {
  int32_t Type = 0;
  int32_t Id = 0;
  int32_t Value = 0;

  BRASK_FIELDS(Type, Id, Value)
};

// An id and its value, in answers to the scripts.
struct IDValue32IL {
  int32_t id = 0;
  int32_t value = 0;

  BRASK_FIELDS(id, value)
};

// A property id and its value, in answers to the scripts.
struct IDValue64IL {
  int64_t id = 0;
  int64_t value = 0;

  BRASK_FIELDS(id, value)
};

// A key and its count, in statistics.
struct IDValue32Up {
  int32_t Id = 0;
  int32_t Value = 0;

  BRASK_FIELDS(Id, Value)
};

// A key and its value, in statistics.
struct IDValue64Up {
  int64_t Id = 0;
  int64_t Value = 0;

  BRASK_FIELDS(Id, Value)
};

}  // namespace Brask
