/*
 * Holds the throwing halves of the checked pointers and indexing, so that their header needs
 * neither the error nor the format header.
 */
#include "core/base/checked.h"

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {

void ThrowNull() { throw NullError("An absent object was used"); }

void ThrowIndex(int64_t index, size_t size) {
  throw IndexError(Format("Index {0} is outside a list of {1} elements", index, size));
}

void ThrowMissingKey() { throw IndexError("The key is not in the map"); }

}  // namespace Brask
