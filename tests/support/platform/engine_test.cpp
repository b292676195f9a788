/*
 * Runs an engine on a temporary folder and drives it frame by frame, with pointer input and files
 * for the test. The log receiver outlives each engine, so lines from start-up, restarts and
 * shutdown all gather in one list, which TakeLog empties level by level.
 */
#include "tests/support/platform/engine_test.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/base/error.h"
#include "platform/system/application.h"
#include "platform/system/input.h"

namespace Brask {

EngineTest::EngineTest()
    : root_(testing::TempDir() + "brask-engine-XXXXXX"),
      receiver_([this](Engine::LogLevel level, const std::string& text) {
        const std::lock_guard lock(logMutex_);
        log_.emplace_back(level, text);
      }) {
  // Replaces the six X in place, so root_ holds the real folder name from here on.
  if (!mkdtemp(root_.data())) throw Error("Cannot make " + root_);
  std::filesystem::create_directories(root_ + "/data/assets");
  std::filesystem::create_directories(root_ + "/persistent");
  Restart();
}

EngineTest::~EngineTest() {
  // The engine ends first, so that exceptions logged during its shutdown are still checked below.
  engine.reset();
  EXPECT_THAT(TakeLog(Engine::LogLevel::Exception), testing::IsEmpty());
  std::filesystem::remove_all(root_);
}

void EngineTest::Restart() {
  // Assigning alone would build the new engine while the old one still lived.
  engine.reset();
  engine = std::make_unique<Engine::Runtime>();
  Engine::Application().dataPath = root_ + "/data";
  Engine::Application().packagedAssetsPath = root_ + "/data/assets";
  Engine::Application().persistentDataPath = root_ + "/persistent";
}

void EngineTest::StepFrames(int count, float seconds) {
  for (int i = 0; i < count; ++i) Step(seconds);
}

// No frames of movement leave two steps, one after the press and one after the release.
void EngineTest::Click(const Engine::Vec2& point) { Drag(point, point, 0); }

void EngineTest::Drag(const Engine::Vec2& from, const Engine::Vec2& to, int frames) {
  Engine::Input().MovePointer(from);
  Engine::Input().Press(Engine::Key::PrimaryButton);
  Step();
  for (int frame = 1; frame <= frames; ++frame) {
    // With two frames the pointer is halfway after the first and at the end after the second. No
    // frames skip the loop, and with it the division.
    Engine::Input().MovePointer(Engine::Lerp(from, to, static_cast<float>(frame) / frames));
    Step();
  }
  Engine::Input().Release(Engine::Key::PrimaryButton);
  Step();
}

bool EngineTest::StepUntil(const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // The condition is tested before the first step, so one that already holds costs no frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Step();
    // Gives other threads real time to work between frames.
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

std::vector<std::string> EngineTest::TakeLog(Engine::LogLevel level) {
  const std::lock_guard lock(logMutex_);
  std::vector<std::string> lines;
  for (const auto& [lineLevel, text] : log_) {
    if (lineLevel == level) lines.push_back(text);
  }
  // Under the same lock as the copy, so no line can arrive in between and be erased unseen. Lines
  // of other levels stay.
  std::erase_if(log_, [level](const auto& line) { return line.first == level; });
  return lines;
}

void EngineTest::WriteFile(const std::string& path, const std::string& content) const {
  const std::filesystem::path file = root_ + "/" + path;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the content can be read back at
  // once.
  std::ofstream(file, std::ios::binary) << content;
}

std::string EngineTest::ReadFile(const std::string& path) const {
  std::ifstream file(root_ + "/" + path, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace Brask
