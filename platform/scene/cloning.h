// How the references inside a cloned tree come to point at the copies. Internal to the scene core.
#pragma once

#include <unordered_map>

#include "platform/scene/object.h"

namespace Brask::Engine::Detail {

// The identities of all copies are made before any copy is. While the scope lasts, copy-constructing an included
// object gives it that identity, and copy-constructing a handle to one redirects it there. A component's ordinary
// copy constructor thus remaps every handle that it holds, however deeply.
class CloneScope {
 public:
  CloneScope();
  CloneScope(const CloneScope&) = delete;
  ~CloneScope();

  void Include(const Object& original);
  const LifelinePtr& CopyOf(const LifelinePtr& original) const;

 private:
  const CloneScope* outer_;
  std::unordered_map<int32_t, LifelinePtr> copies_;
};

}  // namespace Brask::Engine::Detail
