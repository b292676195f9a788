// Field lists: a record or a table row names its members once, and every other form of it (wire bytes, JSON, table
// cells, script access) is derived from that list through `TypeOf<T>()` of record_type.h.
#pragma once

// Lists the data members of the enclosing struct. The order is the wire tags, counted from 1, and the names are the
// JSON keys. It costs next to nothing until the struct's description is asked for.
//
//   struct Reward {
//     int32_t id = 0;
//     std::vector<int32_t> amounts;
//
//     BRASK_FIELDS(id, amounts)
//   };
#define BRASK_FIELDS(...)                                         \
  template <class BraskVisitor>                                   \
  auto VisitFields(BraskVisitor&& braskVisitor) {                 \
    return braskVisitor(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__); \
  }
