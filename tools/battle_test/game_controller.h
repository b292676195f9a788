// The clock and the game speed of the battle test scene.
#pragma once

#include <cstdint>
#include <string>

#include "core/record/battle_traffic.h"
#include "platform/scene/object.h"

namespace Brask {

class AIMachine;
class GameApp;

namespace Engine {
class TextGraphic;
}

// Turns rendered-frame time into one-frame inputs for the host.
class GameController {
 public:
  static constexpr int32_t MinSpeed = 0;
  static constexpr int32_t MaxSpeed = 3;

  explicit GameController(AIMachine& host) : _aiMachine(host) {}

  void Update();
  void CheckAndUpdateLogical(float frameSeconds);
  void UpdateFrameCount();
  // The scene shows each event as it comes, so there is nothing to do between two logic frames.
  void UpdateGraphical(float) {}

  void OnInitNewGame(int32_t mainlandId);
  void TestBattleSetGameGrid();
  void OnBattleStart();
  void OnGameLogicStarted() { _gameLogicStarted = true; }
  void SendUpdateOneFrame();
  // Every input of the scene travels as text.
  void SendInput(InputMsgType type, std::string text, int32_t ioType = 0);

  // Acts through the engine's time scale. A speed out of range is logged and ignored.
  void SetGameSpeed(int32_t speed);
  static bool IsValidSpeed(int32_t speed) { return speed >= MinSpeed && speed <= MaxSpeed; }
  bool IsPaused() const { return GameSpeed == MinSpeed; }
  bool IsGameStart() const { return _gameStart; }
  bool IsGameLogicStart() const { return _gameLogicStarted; }

  int32_t GameSpeed = MinSpeed;

 private:
  static constexpr float _oneLogicFrameCostTime = 1.0f / 30;

  AIMachine& _aiMachine;
  int32_t frameCount = 0;  // The logic frame last shown.
  Engine::Handle<Engine::TextGraphic> frameCountText;
  Shared<GameApp> worldOfShownGrid_;  // The grid points at it, and the host drops it with its battle.
  bool _gameStart = false;
  bool _gameLogicStarted = false;
  float logicUpdateTime = 0;  // Single precision on purpose: a frame of 0.1 s covers two steps, not three.
};

}  // namespace Brask
