/*
 * Registers the camera components and the rig helpers with the script binder. PublishCameras is
 * the way in and runs the other functions in turn, each chaining fields and methods onto a class
 * binder. The bindings point straight at C++ members, with small lambdas where a plain pointer
 * does not fit.
 */
#include "client/lua/binder.h"
#include "client/view/camera/camera_capture.h"
#include "client/view/camera/camera_control.h"
#include "client/view/camera/camera_shake.h"
#include "client/view/camera/radial_blur.h"
#include "client/view/view_classes.h"

namespace Brask {
namespace {

using Engine::Component;

// MoveCamera is overloaded, so its address alone would be ambiguous, and a lambda for each form
// settles the signature. The static functions take an unused self, which lets scripts call them on
// an instance like the other methods.
void PublishControl(Lua::Binder& binder) {
  using Control = CameraControl;
  binder.Class<Control, Component>("CameraControl")
      .StaticProperty("_active", &Control::Instance)
      .Method("CorrectForHeight", &Control::CorrectForHeight)
      .Method("CameraUpdate", &Control::CameraUpdate)
      .Method("RotateCamera", &Control::RotateCamera)
      .Method("MoveCamera", [](Control& self, float angle, float v) { self.MoveCamera(angle, v); })
      .Method("MoveCamera", [](Control& self, const Engine::Vec3& dir) { self.MoveCamera(dir); })
      .Method("GetMovementVector", &Control::GetMovementVector)
      .Method("GetMouseAngle", [](const Control&) { return Control::GetMouseAngle(); })
      .Method("SignedAngleBetween2d", [](const Control&, const Engine::Vec2& a,
                                         const Engine::Vec2& b) { return Control::SignedAngleBetween2d(a, b); })
      .Method("CameraZoom", &Control::CameraZoom)
      .Method("GetTerrainSampleHeight",
              [](const Control&, const Engine::Vec3& position) { return Control::GetTerrainSampleHeight(position); });
  binder.Class<CameraViewportModify, Component>("CameraViewportModify");
  // GetFirstActiveBrain goes through a lambda that turns its reference into a pointer. A missing
  // brain still raises the StateError rather than giving null.
  binder.Statics("xFrame.CameraRigHelper")
      .Static("GetFirstActiveBrain", [] { return &CameraRigHelper::GetFirstActiveBrain(); })
      .Static("ActiveVirtualCamera", &CameraRigHelper::ActiveVirtualCamera)
      .Static("SetDefaultBlendTime", &CameraRigHelper::SetDefaultBlendTime)
      .Static("SetFreeLockRecentering", &CameraRigHelper::SetFreeLockRecentering)
      .Static("CutVirtualCamera", &CameraRigHelper::CutVirtualCamera)
      .Static("CutNowVirtualCamera", &CameraRigHelper::CutNowVirtualCamera);
}

// Binds by member name what both capture classes share, so a type passed here needs all of these
// members. CaptureToFile takes a path in one class and nothing in the other, and the template
// binds whichever signature it finds. The binder is returned so that the caller can chain further
// fields.
template <class Capture>
Lua::ClassBinder<Capture> PublishCapture(Lua::Binder& binder, const std::string& name) {
  return binder.Class<Capture, Component>(name)
      .Field("curCamera", &Capture::curCamera)
      .Field("width", &Capture::width)
      .Field("height", &Capture::height)
      .Method("CaptureToBytes", &Capture::CaptureToBytes)
      .Method("CaptureToFile", &Capture::CaptureToFile)
      // There is nothing to share with, so the picture is dropped and the callback is never called.
      .Method("CaptureAndShare", [](Capture& self, const Lua::Value& luaFunc) { self.CaptureToBytes(); });
}

void PublishShakeAndBlur(Lua::Binder& binder) {
  using Shake = CameraShakeBase;
  // Scripts see currentPiority as ShakingPiority and set it themselves, since StartShake does not
  // touch it.
  binder.Class<Shake, Component>("CameraShakeBase")
      .Field("ShakingPiority", &Shake::currentPiority)
      .Method("CanStartShake", &Shake::CanStartShake)
      .Method("StartShake", &Shake::StartShake);
  binder.Class<CameraRigShake, Shake>("CameraRigShake");
  binder.Class<RadialBlur, Component>("RadialBlur");
}

}  // namespace

void PublishCameras(Lua::Binder& binder) {
  PublishControl(binder);
  PublishCapture<CameraCapture>(binder, "CameraCapture");
  PublishCapture<CameraCaptureTools>(binder, "CameraCaptureTools")
      .Field("filePath", &CameraCaptureTools::filePath)
      .Field("fileName", &CameraCaptureTools::fileName);
  PublishShakeAndBlur(binder);
}

}  // namespace Brask
