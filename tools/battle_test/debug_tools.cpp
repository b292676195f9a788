/*
 * Holds three unrelated components: one submits a mesh for drawing in each frame, one plays an
 * animation once after a delay, and one forwards panel input to Lua functions. The last depends on
 * its order of callbacks, because OnCreate adds the Lua manager that OnStart then uses to start
 * Lua.
 */
#include "tools/battle_test/debug_tools.h"

#include "client/framework/script/lua_components.h"
#include "core/table/string_utils.h"
#include "platform/render/frame_record.h"
#include "platform/system/clock.h"

namespace Brask {

void DrawMeshTester::OnUpdate() {
  if (mesh) Engine::Frame().DrawMesh(*mesh, transform().localToWorld(), mat);
}

void PeakTest::OnStart() { animator = object().GetComponent<Engine::Animator>(); }

void PeakTest::OnUpdate() {
  constexpr float kDelaySeconds = 3;
  time += Engine::Time().deltaTime();
  // Frame times are summed. With steps of 0.5 s the sixth gives 3 and still waits, and the seventh
  // gives 3.5 and fires, once, because of hasSet.
  if (time <= kDelaySeconds || hasSet) return;
  transform().SetLocalPosition({});
  hasSet = true;
  animator->Play(Engine::NameHash("EnterAnimation"));
  Engine::LogInfo("hasSet");
}

void GPUSkinTest::OnCreate() {
  // A valid number from the beginning, so Play works before the field is edited.
  fixedTimeField->text = "0";
  object().AddComponent<LuaManager>();
}

void GPUSkinTest::OnStart() {
  LuaManager::Instance()->StartupLua();
  script_ = object().GetComponent<LuaSceneComponent>();
  script_->Initilize(script_->m_LuaFilePath);
  script_->CallLuaFunction("Start");
}

void GPUSkinTest::Play() const {
  const Engine::Dropdown& states = *stateNameDropDown;
  if (states.value < 0 || states.value >= Count(states.options)) return;
  CallWithNumber("PlayInFixedTime", states.options[states.value], *fixedTimeField);
}

void GPUSkinTest::SetFloat() const { CallWithNumber("SetFloat", floatNameField->text, *floatValueField); }

void GPUSkinTest::CallWithNumber(std::string_view function, const std::string& name,
                                 const Engine::InputField& numberField) const {
  const auto number = StringUtils::ParseNumber<double>(numberField.text);
  if (number) script_->CallLuaFunction(function, name, static_cast<float>(*number));
}

}  // namespace Brask
