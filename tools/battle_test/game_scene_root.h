// The root of the battle test scene, which runs the battle host without the scripts.
#pragma once

#include "client/framework/util/singleton.h"
#include "platform/scene/scene_object.h"

namespace Brask {

class AIMachine;
class AIViewEventProcessMgr;
class GameController;

// Owns the host, feeds it and drains it. If the host refuses to be created, the scene stays inert.
class GameSceneRoot : public Engine::Component, public ComponentInstance<GameSceneRoot> {
 public:
  // Those of the root that started last; none before that.
  static Ptr<Brask::AIMachine> AIMachine();
  static Ptr<GameController> Controller();

  Engine::Handle<Engine::SceneObject> moldSide1;  // Shown for the heroes of side 1.
  Engine::Handle<Engine::SceneObject> moldSide2;  // Shown for all others.

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Engine::Transient<Shared<Brask::AIMachine>> _aiMachine;
  Engine::Transient<Shared<AIViewEventProcessMgr>> _aiViewEventProcessMgr;
  Engine::Transient<Shared<GameController>> _gameController;
};

}  // namespace Brask
