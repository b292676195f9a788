// Debug views of units and their paths. They draw into the frame record and never change a battle.
#pragma once

#include "battle/world/unit/unit_facade.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace Brask {

class FunnelVectorField;

// Draws in every frame with `drawAlways`, and otherwise while its object is selected.
class Visualizer : public Engine::Component {
 public:
  void Refresh() { DrawVisualization(); }

  bool drawAlways = false;

 protected:
  virtual void DrawVisualization() = 0;
  void OnPhase(Engine::Phase phase) override;
};

// The way ahead of a unit, and its group's vector field when it is the model unit.
class PathVisualizer : public Visualizer {
 public:
  // The unit's map world must outlive the drawing.
  void SetUnit(Ptr<IUnitFacade> unit) { _unit = unit; }

  Engine::Color routeColor = Engine::ToColor(Engine::Color32{148, 214, 53, 255});
  Engine::Color waypointColor = Engine::ToColor(Engine::Color32{0, 150, 211, 255});
  bool showSegmentMarkers = true;
  bool drawVectorField = true;

 protected:
  void DrawVisualization() override;

 private:
  void DrawGroupRoute() const;
  void DrawOwnRoute() const;
  void DrawRoute(Engine::Vec3 from, const Path& path) const;

  Engine::Transient<Ptr<IUnitFacade>> _unit;
};

// The radius of the component on its object that has a unit's properties.
class UnitVisualizer : public Visualizer {
 public:
  Engine::Color radiusColor = Engine::ToColor(Engine::Color32{98, 93, 227, 255});

 protected:
  void DrawVisualization() override;
};

}  // namespace Brask
