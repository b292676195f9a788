// Frame-rate meters, the pacer of the scripts' garbage collector, and two tools for reviewing scenes and effects.
#pragma once

#include "client/framework/util/singleton.h"
#include "platform/ui/text.h"

namespace Brask {

// A smoothed frame rate and its average. The statics read the newest instance, and give 0 without one.
class FpsInfo : public Engine::Component, public ComponentInstance<FpsInfo> {
 public:
  static int32_t GetFps();
  static void InitFps();
  static float GetAverageFps();

  float fps = 30;
  int32_t count = 0;
  float duration = 0;

 protected:
  void OnCreate() override { BecomeInstance(*this); }
  void OnUpdate() override;
};

// The frame rate of the last second, for an owner that updates it in every frame.
struct FPSCount {
  void Update();

  float _fps = 0;
  float _refreshTime = 1;
  float _totalDeltaTime = 0;
  int32_t _nDeltaTime = 0;
};

// Collects the scripts' garbage while their heap is large, with a pause between collections.
class GCManualControl : public Engine::Component {
 public:
  static constexpr int64_t kHighWater = 128 * 1024 * 1024;

  // The time slice of ExecuteIncrementalGC.
  static int64_t& nanoseconds();
  // Steps the collector until its cycle or the time slice ends.
  static void ExecuteIncrementalGC();

  float TimeKeeping = 0;  // Game seconds since the last collection.
  float TimeFrame = 5;

 protected:
  void OnUpdate() override;
};

// Shows the resolution, frame rate and quality level, and changes them for a scene's controls.
class DisplayInfo : public Engine::Component {
 public:
  void UpdateResolution() const;
  // A height of 0 goes back to the original resolution.
  void ChangeResolution(int32_t h) const;
  void ChangeQuality(int32_t level) const;

  Engine::Handle<Engine::TextGraphic> TxtResolution;
  Engine::Handle<Engine::TextGraphic> TxtFPS;
  Engine::Handle<Engine::TextGraphic> TxtQuality;
  float fps = 60;
  Engine::Vec2Int originalResolution;
  float ratio = 0;  // Width over height.

 protected:
  void OnUpdate() override;
};

// Measures what an effect costs, over its root and all descendants, active or not.
class LookDevManager : public Engine::Component {
 public:
  float GetFPS() const { return m_fps; }
  // Live particles and meshes.
  static int32_t GetParticleNum(const Engine::Transform& root);
  // A rough measure of the screen area covered.
  static float GetParticleScreenScale(const Engine::Transform& root);
  // The texture properties of all its materials.
  static float GetParticleTextureNum(const Engine::Transform& root);

 protected:
  void OnUpdate() override;

 private:
  float m_deltaTime = 0;
  float m_fps = 60;
};

}  // namespace Brask
