// The standard headers that nearly every source file needs. Sources still include what they use.
#ifndef BRASK_PRECOMPILED_H
#define BRASK_PRECOMPILED_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#endif
