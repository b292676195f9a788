// How a SteerableUnit is put together from its components.
#include "battle/world/group/steer_for_formation.h"
#include "battle/world/group/steer_for_vector_field.h"
#include "battle/world/steering/steer_for_neighbours.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steer_for_point.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/steering/steering_controller.h"
#include "battle/world/steering/steering_scanner.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "battle/world/unit/steerable_unit.h"
#include "core/containers/list.h"
#include "core/containers/list_sort.h"

namespace Brask {
namespace {

// Sets `shortcut` only when the component's dynamic type matches, so one of another kind leaves it
// alone and a later match replaces an earlier one.
template <class T>
void RememberIfKind(Ptr<T>& shortcut, ComponentBase& component) {
  if (auto* match = dynamic_cast<T*>(&component)) shortcut = match;
}

// Passing `b` before `a` reverses the comparison, so priorities 1, 5, 3 end up as 5, 3, 1.
template <class Component>
void SortByDescendingPriority(std::vector<Component*>& components) {
  ListSort(components, [](const Component* a, const Component* b) { return Compare(b->priority, a->priority); });
}

}  // namespace

// The facade is made first because the steering input and the mover both refer to it. It can't
// answer questions until OnInitializeFinish has called its own Initialize.
void SteerableUnit::Initialize(int32_t unitId) {
  _unit = MakeShared<UnitFacade>(unitId);
  _steeringInput.unit = _unit.get();
  _pathOptions = MakeShared<PathOptionsComponent>();
  _mover = MakeShared<PhysicsMover>(*_unit);
  _heights = &Own(std::make_unique<DefaultHeightNavigator>());
  _unitComponent = &Own(std::make_unique<UnitComponent>());
}

SteeringScanner& SteerableUnit::AddSteeringScanner(std::unique_ptr<SteeringScanner> scanner) {
  _scanner = &Own(std::move(scanner));
  return *_scanner;
}

SteeringController& SteerableUnit::AddSteeringController(std::unique_ptr<SteeringController> controller) {
  _controller = &Own(std::move(controller));
  return *_controller;
}

// The priority is stored before registering, since RegisterSteeringBehavior compares it with the
// entries already listed.
void SteerableUnit::EnlistSteering(SteeringComponent& component, int32_t priority) {
  component.priority = priority;
  RegisterSteeringBehavior(component);
  RememberIfKind(_steerForPath, component);
  RememberIfKind(_steerForFormation, component);
  RememberIfKind(_steerForVectorField, component);
  RememberIfKind(_steerForPoint, component);
  RememberIfKind(_steerForUnitAvoidance, component);
}

void SteerableUnit::EnlistOrientation(OrientationComponent& component, int32_t priority) {
  component.priority = priority;
  RegisterOrientationBehavior(component);
  RememberIfKind(_alignWithTarget, component);
  RememberIfKind(_alignWithModelUnit, component);
}

void SteerableUnit::EnlistCommon(ComponentBase& component) { RememberIfKind(_dynamicObstacle, component); }

// Keeps one entry for each priority. Behaviours enlisted with 5, 3 and 5 leave two entries: a
// group of priority 5 holding the first and third, and the lone 3.
void SteerableUnit::RegisterSteeringBehavior(SteeringComponent& behaviour) {
  for (SteeringComponent*& entry : _steeringComponents) {
    if (entry->priority != behaviour.priority) continue;
    auto* group = dynamic_cast<SteeringGroup*>(entry);
    if (!group) {
      group = &Own(std::make_unique<SteeringGroup>(behaviour.priority));
      // The exchange puts the group into the list slot and hands back the old occupant, which
      // becomes the group's first member.
      group->Add(*std::exchange(entry, group));
      // Once the unit has started, the loops that wake and start components have already run, so a
      // group made this late gets both calls here.
      if (_started) {
        Wake(*group);
        group->Start();
      }
    }
    group->Add(behaviour);
    return;
  }
  _steeringComponents.push_back(&behaviour);
}

void SteerableUnit::UnregisterSteeringBehavior(SteeringComponent& behaviour) {
  // Walking backwards keeps the indexes still to be visited valid after RemoveAt.
  for (int32_t i = Count(_steeringComponents) - 1; i >= 0; --i) {
    if (_steeringComponents[i]->priority != behaviour.priority) continue;
    if (auto* group = dynamic_cast<SteeringGroup*>(_steeringComponents[i])) {
      group->Remove(behaviour);
    } else {
      RemoveAt(_steeringComponents, i);
    }
  }
}

void SteerableUnit::RegisterOrientationBehavior(OrientationComponent& behaviour) {
  _orientationComponents.push_back(&behaviour);
}

void SteerableUnit::UnregisterOrientationBehavior(OrientationComponent& behaviour) {
  Remove(_orientationComponents, &behaviour);
}

// A group's model unit must have its vector-field steering and speed component by now, because
// both are used without a check. Its acceleration limit grows by half, for example from 10 to 15.
void SteerableUnit::OnInitializeFinish() {
  if (IsGroupModelUnit) {
    _steerForVectorField->arrivalRadiusMargin = 0;
    _steerForVectorField->arrivalDistance = Fixed64::FromFloat(0.2f);
    _speedComponent->SetMaxAcceleration(_speedComponent->maxAcceleration() * Fixed64::FromFloat(1.5f));
    _unitComponent->isSelectable = false;
  }
  SortByDescendingPriority(_steeringComponents);
  SortByDescendingPriority(_orientationComponents);
  // The facade has to be linked before the loop below, as Wake hands it to each component just
  // ahead of Awake.
  _unit->Initialize(*this);
  // The count is read again on each pass, so a component appended during an Awake is woken too.
  for (int32_t i = 0; i < Count(_allComponents); ++i) Wake(*_allComponents[i]);
}

void SteerableUnit::Wake(ComponentBase& component) {
  component._game = &_game;
  component._unitData = _unit.get();
  component.Awake();
}

void SteerableUnit::Start() {
  _lastFramePosition = _unit->position();
  _stopped = true;
  UpdateSteeringInput();
  // `_started` stays false during this loop, so RegisterSteeringBehavior does not itself start a
  // group formed meanwhile.
  for (int32_t i = 0; i < Count(_allComponents); ++i) _allComponents[i]->Start();
  _started = true;
}

}  // namespace Brask
