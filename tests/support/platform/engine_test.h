// The fixture of every test that runs on the stand-in engine.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/runtime.h"
#include "platform/system/log.h"

namespace Brask {

// A fresh engine with empty data folders of its own. An exception that the engine logged fails the test, unless the
// test took it with TakeLog.
class EngineTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  EngineTest();
  ~EngineTest() override;

  void Step(float seconds = kFrame) { engine->Step(seconds); }
  void StepFrames(int count, float seconds = kFrame);
  // For what depends on other threads or sockets; gives up after twenty real seconds.
  [[nodiscard]] bool StepUntil(const std::function<bool()>& done);
  // With the primary button, in screen pixels. A drag takes one frame to press, `frames` to move and one to release.
  void Click(const Engine::Vec2& point);
  void Drag(const Engine::Vec2& from, const Engine::Vec2& to, int frames = 2);
  // Ends the engine and starts another on the same folders.
  void Restart();

  // The engine's log lines of a level since they were last taken.
  std::vector<std::string> TakeLog(Engine::LogLevel level);

  // Holds "data", "data/assets" (the packaged files) and "persistent"; removed after the test.
  const std::string& root() const { return root_; }
  // Paths are relative to root(); folders are made as needed.
  void WriteFile(const std::string& path, const std::string& content) const;
  std::string ReadFile(const std::string& path) const;

  std::unique_ptr<Engine::Runtime> engine;

 private:
  std::string root_;
  std::mutex logMutex_;
  std::vector<std::pair<Engine::LogLevel, std::string>> log_;
  Engine::LogReceiver receiver_;
};

// For vectors of any size: EXPECT_THAT(position, IsCloseTo(Vec3(1, 2, 3))).
MATCHER_P(IsCloseTo, expected, "is near " + Engine::ToString(expected)) {
  *result_listener << "it is " << Engine::ToString(arg);
  return glm::distance(arg, expected) < 2e-3f;
}

}  // namespace Brask
