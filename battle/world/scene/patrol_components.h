// Patrol routes as components of scene objects. GetComponent finds each by the class that it carries, too.
#pragma once

#include "battle/world/group/patrol_scene.h"
#include "platform/scene/component.h"

namespace Brask {

// Presents its scene object to the patrol code.
class PatrolCarrier : public Engine::Component {
 protected:
  PatrolCarrier() = default;
  PatrolCarrier(const PatrolCarrier& other) : Component(other) {}

  const IPatrolSceneObject& patrolObject() const { return adapter_; }
  bool DrawsSelectedIn(Engine::Phase phase) const;

 private:
  class Adapter final : public IPatrolSceneObject {
   public:
    explicit Adapter(const Component& owner) : owner_(owner) {}

    std::string name() const override { return owner_.name(); }
    glm::vec3 position() const override;
    std::vector<const PatrolPoint*> PatrolPointsInChildren() const override;

   private:
    const Component& owner_;
  };

  Adapter adapter_{*this};
};

// A route kept as a list of points.
class ScenePatrolPoints : public PatrolCarrier, public PatrolPointsSceneComponent {
 public:
  ScenePatrolPoints() : PatrolPointsSceneComponent(patrolObject()) {}
  ScenePatrolPoints(const ScenePatrolPoints& other);

 protected:
  void OnPhase(Engine::Phase phase) override;
};

// One point of the route on an object above it.
class ScenePatrolPoint : public PatrolCarrier, public PatrolPoint {
 public:
  ScenePatrolPoint() : PatrolPoint(patrolObject()) {}
  ScenePatrolPoint(const ScenePatrolPoint& other);

  using Component::name;

 protected:
  void OnPhase(Engine::Phase phase) override;
};

// Collects its points when it starts. They must last as long as the route is read.
class ScenePatrolRoute : public PatrolCarrier, public PatrolRoute {
 public:
  ScenePatrolRoute() : PatrolRoute(patrolObject()) {}
  ScenePatrolRoute(const ScenePatrolRoute& other);

 protected:
  void OnStart() override { Start(); }
};

}  // namespace Brask
