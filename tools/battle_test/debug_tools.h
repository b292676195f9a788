// Small, independent aids for test scenes and editing tools. The game never creates them.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/timeline/timeline.h"
#include "platform/ui/controls.h"

namespace Brask {

class LuaSceneComponent;

// A timeline marker that carries a message name.
struct GameMessageMarker : Engine::Marker {
  Engine::Handle<Engine::Track> parent;
  std::string messageName;
};

// The stored settings of the spreadsheet export.
class SheetExportSerializedData final : public Engine::Object {
 public:
  std::string share_proj_path = "Assets/../../../vandrel_share_proj";
  std::vector<std::string> excelSelectList;
  std::vector<std::string> excelMarkList;
};

// Only marks its object.
class AnimationPathPreview : public Engine::Component {};

// Draws a mesh at its object in every frame, without a renderer.
class DrawMeshTester : public Engine::Component {
 public:
  Engine::Handle<Engine::Mesh> mesh;
  Engine::Handle<Engine::Material> mat;

 protected:
  void OnUpdate() override;
};

// After three seconds, moves its object to the local origin and plays its entrance.
class PeakTest : public Engine::Component {
 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float time = 0;
  Engine::Handle<Engine::Animator> animator;
  bool hasSet = false;
};

// A panel that drives the animation script of its own object.
class GPUSkinTest : public Engine::Component {
 public:
  // For buttons. Each does nothing while its controls hold no valid choice.
  void Play() const;
  void SetFloat() const;

  Engine::Handle<Engine::Dropdown> stateNameDropDown;
  Engine::Handle<Engine::InputField> stateNameField;
  Engine::Handle<Engine::InputField> fixedTimeField;
  Engine::Handle<Engine::InputField> floatNameField;
  Engine::Handle<Engine::InputField> floatValueField;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void CallWithNumber(std::string_view function, const std::string& name, const Engine::InputField& numberField) const;

  Engine::Handle<LuaSceneComponent> script_;
};

}  // namespace Brask
