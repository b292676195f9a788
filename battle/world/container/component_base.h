// The base classes of the navigation components.
#pragma once

#include <cstdint>

#include "battle/world/container/attribute_mask.h"
#include "core/base/checked.h"

namespace Brask {

class GameApp;
class UnitFacade;

// A part of a unit. The owning unit drives its life cycle: `Awake`, then `Start`.
class ComponentBase {
 public:
  ComponentBase() = default;
  ComponentBase(const ComponentBase&) = delete;
  ComponentBase& operator=(const ComponentBase&) = delete;
  virtual ~ComponentBase() = default;

  virtual void Awake() {}

  virtual void Start() {
    _hasStarted = true;
    enabled = true;
    OnStartAndEnable();
  }

  // Has no effect before `Start`.
  virtual void OnEnable() {
    if (!_hasStarted) return;
    enabled = true;
    OnStartAndEnable();
  }

  virtual void OnStartAndEnable() {}

  Ptr<GameApp> _game;
  Ptr<UnitFacade> _unitData;
  bool enabled = false;

 private:
  bool _hasStarted = false;
};

// A component that carries attributes.
class AttributedComponent : public ComponentBase {
 public:
  virtual AttributeMask attributes() const { return _attributeMask; }
  void SetAttributes(AttributeMask attributes) { _attributeMask = attributes; }

 private:
  AttributeMask _attributeMask;
};

}  // namespace Brask
