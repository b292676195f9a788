/*
 * Maps released keys to battle commands, which reach the host through the scene's GameController.
 * A new game can be asked for as soon as there is a controller, and the other keys count only
 * after it. Spell casts and the auto-fight switch travel as JSON records with their type code,
 * while the battle's start, the speed and single steps use the controller's own methods.
 */
#include "tools/battle_test/test_game_input.h"

#include "battle/host/record/input_records.h"
#include "battle/host/record/io_type.h"
#include "core/base/arith.h"
#include "core/record/json_format.h"
#include "platform/system/input.h"
#include "tools/battle_test/event_display.h"
#include "tools/battle_test/game_controller.h"
#include "tools/battle_test/game_scene_root.h"
#include "tools/scene_kit.h"

namespace Brask {
namespace {

using Engine::Key;

constexpr int32_t kTestStage = 10;
constexpr uint32_t kTestHero = 1;

bool IsLogicStarted() {
  const auto controller = GameSceneRoot::Controller();
  return controller && controller->IsGameLogicStart();
}

// Callers must check IsLogicStarted first, since the controller is dereferenced here without a
// test.
void SendRecord(BattleIOType type, const auto& record) {
  GameSceneRoot::Controller()->SendInput(InputMsgType::JsonInput, JsonSerialize::Serialize(record), ToInt(type));
}

void ChangeSpeed(int32_t change) {
  if (!IsLogicStarted()) return;
  GameController& controller = *GameSceneRoot::Controller();
  // Nothing is clamped here: at speed 3 a step up asks for 4, which SetGameSpeed logs and drops. A
  // step down from 1 gives 0, the pause.
  controller.SetGameSpeed(controller.GameSpeed + change);
}

// Reverses the display's scaling, so 4.75 becomes 4750. A plain cast of a float beyond the range
// of int32_t would be undefined.
int32_t ToThousandths(float mapUnits) { return SaturateCast<int32_t>(mapUnits * 1000); }

}  // namespace

void TestGameInput::OnUpdate() {
  const auto controller = GameSceneRoot::Controller();
  if (!controller) return;
  const Engine::InputState& input = Engine::Input();
  // Each command returns, so a frame handles one key at most, and the earlier test wins when
  // several are released together.
  if (input.WasReleased(Key{'1'})) return OnInitNewGame();
  if (!controller->IsGameStart()) return;

  if (input.WasReleased(Key{'2'})) return controller->OnBattleStart();
  if (input.WasReleased(Key{'z'})) return OnAutoFight();
  if (input.WasReleased(Key{'3'})) return OnCastSpell();
  if (input.WasReleased(Key{'4'})) return OnCastSpellSelectTest();
  if (input.WasReleased(Key::Minus)) return OnSubSpeed();
  if (input.WasReleased(Key::Equals)) return OnAddSpeed();
  // Only during a pause, as otherwise this step would come on top of the timed ones.
  if (input.WasReleased(Key::Space) && controller->IsPaused()) controller->SendUpdateOneFrame();
}

void TestGameInput::OnInitNewGame() {
  // The new battle may use the same unit ids again, and AddUnit throws for an id that still has an
  // entry.
  TestBattleGOMgr::Instance().DestroyAll();
  GameSceneRoot::Controller()->OnInitNewGame(kTestStage);
}

void TestGameInput::OnAutoFight() {
  if (!IsLogicStarted()) return;
  // Flipped before it is sent, so the first press asks for true and the second for false.
  _autofightStatus = !_autofightStatus;
  SendRecord(BattleIOType::SetAutoFight, SetAutoFightInput{.bAuto = _autofightStatus});
}

void TestGameInput::OnCastSpell() {
  constexpr int32_t kSpell = 108002;
  if (!IsLogicStarted()) return;
  const auto point = SceneKit::PointUnderPointer();
  if (!point) return;
  const CastSpellTarget target{.posX = ToThousandths(point->x), .posZ = ToThousandths(point->z)};
  SendRecord(BattleIOType::HeroCastSpell,
             HeroCastSpellInput{.casterId = kTestHero, .spellId = kSpell, .target = target});
}

void TestGameInput::OnCastSpellSelectTest() {
  constexpr int32_t kSpell = 101006;
  // In thousandths, like the pointer's target in OnCastSpell, but fixed, so this cast does not
  // depend on the pointer.
  constexpr CastSpellTarget kTarget{.posX = 4750, .posZ = 12200};
  if (!IsLogicStarted()) return;
  SendRecord(BattleIOType::HeroCastSpellSelectTest,
             HeroCastSpellSelectTestInput{.casterId = kTestHero, .spellId = kSpell, .target = kTarget});
}

void TestGameInput::OnSubSpeed() { ChangeSpeed(-1); }

void TestGameInput::OnAddSpeed() { ChangeSpeed(1); }

}  // namespace Brask
