// Reusable objects. Each type has a pool of its own, which any thread may use.
#pragma once

#include <algorithm>
#include <concepts>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "core/base/checked.h"
#include "core/base/error.h"

namespace Brask::World::Utils {

// An object comes back as it was released. Of a type with ==, no two equal objects are pooled.
template <std::default_initializable T>
class ObjectPoolSimple {
 public:
  static Shared<T> Claim() {
    const std::lock_guard lock(state_.mutex);
    if (state_.pool.empty()) return MakeShared<T>();
    Shared<T> object = std::move(state_.pool.back());
    state_.pool.pop_back();
    state_.inPool.erase(object);
    return object;
  }

  // The caller's reference becomes none, unless the release is refused.
  static void Release(Shared<T>& object) {
    if (!object) ThrowNull();
    const std::lock_guard lock(state_.mutex);
    if (HoldsEqual(*object) || !state_.inPool.insert(object).second) {
      throw StateError("You are trying to pool an object twice. Please make sure that you only pool it once.");
    }
    state_.pool.push_back(object);
    object.reset();
  }

  static void Clear() {
    const std::lock_guard lock(state_.mutex);
    state_.inPool.clear();
    state_.pool.clear();
  }

  static int32_t GetSize() {
    const std::lock_guard lock(state_.mutex);
    return Count(state_.pool);
  }

 private:
  struct State {
    std::recursive_mutex mutex;
    std::vector<Shared<T>> pool;  // The newest last.
    std::unordered_set<Shared<T>> inPool;
  };

  static bool HoldsEqual(const T& object) {
    if constexpr (std::equality_comparable<T>) {
      return std::any_of(state_.pool.begin(), state_.pool.end(), [&](const auto& held) { return *held == object; });
    }
    return false;
  }

  static inline State state_;
};

// An object that is told when it has been given back.
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  virtual void OnEnterPool() = 0;
};

// Shares its objects with ObjectPoolSimple<T>.
template <std::derived_from<IPooledObject> T>
class ObjectPool {
 public:
  static Shared<T> Claim() { return ObjectPoolSimple<T>::Claim(); }

  static void Release(Shared<T>& object) {
    const Shared<T> released = object;
    ObjectPoolSimple<T>::Release(object);
    released->OnEnterPool();
  }
};

}  // namespace Brask::World::Utils
