/*
 * Runs and records calls on the Java objects, and brings calls from the Java side into the engine.
 * Call writes the call as text to the bridge's list and hands over to Invoke, which looks the
 * method up by name and runs it. In the other direction, SendMessage only queues under a mutex,
 * and Run delivers the queue in the Input phase; CallBackFromThread starts a thread that
 * JoinThreads or the destructor waits for.
 */
#include "platform/phone/java_bridge.h"

#include "core/base/format.h"
#include "platform/phone/simulated_phone.h"
#include "platform/scene/scene.h"
#include "platform/system/log.h"

namespace Brask::Engine {
namespace {

constexpr size_t kMaxRecordedCalls = 1000;

// The number 3 is written 3 as an int32_t and 3L as an int64_t, so a recorded call shows the type
// passed.
struct Describe {
  std::string operator()(std::monostate) const { return "null"; }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
  std::string operator()(int32_t value) const { return Format("{0}", value); }
  std::string operator()(int64_t value) const { return Format("{0}L", value); }
  std::string operator()(double value) const { return Format("{0}d", value); }
  std::string operator()(const std::string& text) const { return '"' + text + '"'; }
  std::string operator()(const JavaRef& object) const { return object ? object->name() : "null"; }
};

}  // namespace

JavaValue JavaObject::Call(const std::string& method, const JavaArgs& args) const {
  std::string listed;
  for (const JavaValue& arg : args) listed += (listed.empty() ? "" : ", ") + std::visit(Describe{}, arg);
  auto& calls = Java().calls_;
  // The call is recorded before it runs, so one that raises a JavaError is listed too; at 1000
  // entries the oldest makes room.
  if (calls.size() == kMaxRecordedCalls) calls.erase(calls.begin());
  calls.push_back(name_ + "." + method + "(" + listed + ")");
  return Invoke(method, args);
}

JavaValue JavaObject::Invoke(const std::string& method, const JavaArgs& args) const {
  const auto found = methods_.find(method);
  if (found == methods_.end()) throw JavaError("No Java method " + name_ + "." + method);
  // Runs a copy, so a body may replace its own entry in methods_ without destroying itself midway.
  return Method(found->second)(args);
}

const JavaValue& JavaObject::GetField(const std::string& field) const {
  const auto found = fields.find(field);
  if (found == fields.end()) throw JavaError("No Java field " + name_ + "." + field);
  return found->second;
}

void JavaObject::Answer(const std::string& method, JavaValue result) {
  Define(method, [result = std::move(result)](const JavaArgs&) { return result; });
}

JavaBridge::JavaBridge() { InstallSimulatedPhone(*this); }

// A std::thread destroyed unjoined ends the program, and the threads may still use this bridge.
JavaBridge::~JavaBridge() { JoinThreads(); }

JavaRef JavaBridge::Class(const std::string& name) const {
  const auto found = classes_.find(name);
  if (found == classes_.end()) throw JavaError("No Java class " + name);
  return found->second;
}

// Replaces a class of the same name; references taken earlier keep the old object.
JavaRef JavaBridge::DefineClass(const std::string& name) { return classes_[name] = MakeShared<JavaObject>(name); }

JavaRef JavaBridge::New(const std::string& className, const JavaArgs& args) const {
  return Class(className)->CallFor<JavaRef>(kJavaConstructor, args);
}

JavaRef JavaBridge::CurrentActivity() const {
  return JavaCast<JavaRef>(Class(kPlayerJavaClass)->GetField("currentActivity"));
}

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string argument) {
  const std::lock_guard lock(messagesMutex_);
  messages_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void JavaBridge::CallBackFromThread(std::function<void()> call) {
  threads_.emplace_back([call = std::move(call)] { Guarded(call); });
}

void JavaBridge::JoinThreads() {
  for (std::thread& thread : std::exchange(threads_, {})) thread.join();
}

void JavaBridge::Run(Phase phase) {
  if (phase != Phase::Input) return;
  std::vector<Message> messages;
  {
    const std::lock_guard lock(messagesMutex_);
    // Taking the queue and unlocking before delivery lets a receiver call SendMessage without a
    // deadlock; its message waits for the next Input phase.
    messages = std::exchange(messages_, {});
  }
  for (const Message& message : messages) {
    Guarded([&] {
      const auto receiver = FindObject(message.objectName);
      if (receiver && receiver->SendMessage(message.method, message.argument)) return;
      LogWarning("Nothing on " + message.objectName + " took the message " + message.method);
    });
  }
}

JavaBridge& Java() { return State<JavaBridge>(); }

}  // namespace Brask::Engine
