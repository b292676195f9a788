// Pictures of what a camera sees. File errors reach the caller.
#pragma once

#include <string>

#include "platform/render/camera.h"

namespace Brask {

// A JPEG of the middle of the screen, cut to an aspect. It serves one capture, which destroys its object.
class CameraCapture : public Engine::Component {
 public:
  std::string CaptureToBytes();
  void CaptureToFile(const std::string& filePath);

  Engine::Handle<Engine::Camera> curCamera;
  // Only their ratio counts. A canvas scaler at or below the object replaces them.
  float width = 1280;
  float height = 720;

 protected:
  void OnCreate() override;
};

// A PNG of a chosen size.
class CameraCaptureTools : public Engine::Component {
 public:
  std::string CaptureToBytes();
  void CaptureToFile();

  Engine::Handle<Engine::Camera> curCamera;  // The one beside it when none is set.
  float width = 2340;
  float height = 1080;
  std::string filePath = "Assets";
  std::string fileName = "Test";
};

}  // namespace Brask
