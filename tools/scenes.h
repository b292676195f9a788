// The scenes that brask-player can run. Each is built in code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Brask {

struct TestScene {
  std::string_view name;
  void (*build)();        // Into a fresh engine.
  int32_t frames = 0;     // Of 1/60 s; 0 runs until the scene quits.
  std::string_view keys;  // What a user would press to see it work; tools/key_script.h has the form.
};

// The first is the game itself.
std::span<const TestScene> TestScenes();

}  // namespace Brask
