/*
 * Assembles steerable units and groups straight in the game of a MapScene and steps them itself.
 * Unit is the base that Walker extends with path steering, and Member extends Walker in turn. Both
 * pass their additions down as a callback, because components have to be added before the unit
 * finishes its initialization. Navigation events of the whole game land in `messages`, which
 * RunUntil and Events read.
 */
#include "tests/support/world/unit_scene.h"

#include <algorithm>

#include "battle/world/group/steer_for_formation.h"
#include "battle/world/group/steer_for_vector_field.h"
#include "battle/world/map/game_app_update.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steering_controller.h"

namespace Brask {
namespace {

// Copies each message into a vector that it does not own, so that vector must exist for as long as
// messages are handled.
class Recorder final : public IHandleMessage<UnitNavigationEventMessage> {
 public:
  explicit Recorder(std::vector<UnitNavigationEventMessage>& messages) : messages_(messages) {}
  void Handle(UnitNavigationEventMessage& message) override { messages_.push_back(message); }

 private:
  std::vector<UnitNavigationEventMessage>& messages_;
};

FlatGrid FieldWith(const std::vector<RectangleXZ>& blocked, Fixed64 groundHeight) {
  FlatGrid grid = MapScene::Field(40, 40);
  grid.origin.y = groundHeight;
  grid.blocked = blocked;
  return grid;
}

}  // namespace

UnitScene::UnitScene(const std::vector<RectangleXZ>& blocked, Fixed64 groundHeight)
    : map(FieldWith(blocked, groundHeight)) {
  game._gameMapservices->messageBus->Subscribe<UnitNavigationEventMessage>(MakeShared<Recorder>(messages));
}

SteerableUnit& UnitScene::Unit(const Vec3Ref& position, const Assembly& assemble) {
  SteerableUnit& unit = *units_.emplace_back(&game.CreateUnit());
  // The unit is already in the list, so the first one gets number 1. A group's model unit takes a
  // place in the list too and moves the next number up.
  unit.Initialize(Count(units_));
  unit.AddSeedComponent(std::make_unique<HumanoidSpeedComponent>());
  if (assemble) assemble(unit);
  unit.OnInitializeFinish();
  unit.UnitData().SetPosition(position);
  unit.Start();
  return unit;
}

SteerableUnit& UnitScene::Walker(const Vec3Ref& position, const Assembly& assemble) {
  return Unit(position, [&](SteerableUnit& unit) {
    // Comes before the caller's additions, because Member's callback fetches this component with
    // SteerForPath().
    AddSteering<SteerForPathComponent>(unit, 5);
    if (assemble) assemble(unit);
  });
}

SteerableUnit& UnitScene::Member(const Vec3Ref& position) {
  return Walker(position, [](SteerableUnit& unit) {
    auto& formation = AddSteering<SteerForFormationComponent>(unit, 10);
    // The controller joins the formation steering with the path steering, and the vector field
    // steering below needs it as an argument, which fixes the order of these three steps.
    auto& controller =
        unit.AddSteeringController(std::make_unique<SteeringController>(&formation, unit.SteerForPath()));
    AddSteering<SteerForVectorFieldComponent>(unit, 5, controller);
  });
}

Shared<DefaultSteeringTransientUnitGroup> UnitScene::Group(const std::vector<SteerableUnit*>& members) {
  const auto group = groups_.emplace_back(MakeShared<DefaultSteeringTransientUnitGroup>(Count(members)));
  for (SteerableUnit* member : members) group->Add(member->UnitData());
  // The model unit joins the list so that Run steps it like the others, after the units created
  // before the group.
  units_.push_back(group->ModelSteerableUnit().get());
  return group;
}

void UnitScene::Run(int32_t frames) {
  for (int32_t frame = 0; frame < frames; ++frame) {
    GameAppUpdate::UpdateBegin(game);
    // Groups go first, so the units of this frame already act on their group's new state.
    for (const auto& group : groups_) group->ExecuteUpdate(GameTime::LogicTimeOneFrameFixed64);
    for (SteerableUnit* unit : units_) unit->UpdateLogical(GameTime::LogicTimeOneFrameFixed64);
    GameAppUpdate::UpdateEnd(game);
  }
}

int32_t UnitScene::RunUntil(Event event) {
  const auto posted = [&] {
    return std::count_if(messages.begin(), messages.end(), [&](const auto& m) { return m.eventCode == event; });
  };
  // Only events beyond this count end the run, so an earlier one of the same kind does not. An
  // event posted in the very first frame gives 1.
  const auto before = posted();
  for (int32_t frames = 1; frames <= 60 * GameTime::LogicFPS; ++frames) {
    Run();
    if (posted() > before) return frames;
  }
  return -1;
}

std::vector<UnitScene::Event> UnitScene::Events() const {
  std::vector<Event> events;
  for (const auto& message : messages) events.push_back(message.eventCode);
  return events;
}

SteeringInput UnitScene::InputFor(SteerableUnit& unit) const {
  // Fixed limits and speeds, so that a test can work out the expected acceleration by hand. The
  // grid and the unit are borrowed from the scene.
  return {.maxAcceleration = 20,
          .maxDeceleration = 30,
          .maxAngularAcceleration = 40,
          .desiredSpeed = 3,
          .desiredAngularSpeed = 6,
          .grid = game._gridMap.get(),
          .unit = &unit.UnitData(),
          .deltaTime = GameTime::LogicTimeOneFrameFixed64};
}

Fixed64Vector3 UnitScene::Ask(SteeringComponent& component, const SteeringInput& input) const {
  SteeringOutput output;
  component.GetSteering(input, output);
  // kNoOutput tells a component that asks for nothing from one that asks for zero acceleration.
  return output.hasOutput() ? output.desiredAcceleration() : kNoOutput;
}

}  // namespace Brask
