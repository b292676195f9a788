// The order of a frame.
#pragma once

namespace Brask::Engine {

// Within a phase, the engine's own services run first, then the components in the order of their creation.
enum class Phase {
  Input,
  FixedUpdate,  // These two repeat once for each fixed step that is due.
  Physics,
  Update,
  Completions,  // Routines, delayed calls, HTTP requests and asset loads.
  Tweens,
  Animation,  // Animators, particles and timelines.
  Scrolling,
  LateUpdate,
  CameraRig,
  Layout,
  Canvas,
  Render,
  Overlay,  // Labels and debug drawing.
  FrameEnd,
};

}  // namespace Brask::Engine
