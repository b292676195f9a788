// The bridge to the phone's Java side. There is no Java here: classes and objects are tables of named C++ functions,
// which the host or a test fills in, and every call is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/base/error.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {

class JavaObject;
using JavaRef = Shared<JavaObject>;
// The first is null, and the result of a void method.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, JavaRef>;
using JavaArgs = std::vector<JavaValue>;

// A missing class, method or field, a result of another type, or an exception on the Java side.
class JavaError : public Error {
 public:
  using Error::Error;
};

template <class T>
T JavaCast(const JavaValue& value) {
  if (const T* typed = std::get_if<T>(&value)) return *typed;
  if (!std::is_arithmetic_v<T> && std::holds_alternative<std::monostate>(value)) return T{};
  throw JavaError("A Java value is not of the expected type");
}

// An object, or a class with its static members.
class JavaObject {
 public:
  using Method = std::function<JavaValue(const JavaArgs&)>;

  explicit JavaObject(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  JavaValue Call(const std::string& method, const JavaArgs& args = {}) const;
  // A call made by the Java side itself: on any thread, and not recorded.
  JavaValue Invoke(const std::string& method, const JavaArgs& args) const;
  template <class T>
  T CallFor(const std::string& method, const JavaArgs& args = {}) const {
    return JavaCast<T>(Call(method, args));
  }
  const JavaValue& GetField(const std::string& field) const;

  void Define(const std::string& method, Method body) { methods_[method] = std::move(body); }
  // A method that only gives this result.
  void Answer(const std::string& method, JavaValue result = {});

  // An array keeps its elements under their indexes, and a map its entries under their keys.
  std::map<std::string, JavaValue> fields;

 private:
  std::string name_;
  std::map<std::string, Method> methods_;
};

inline constexpr const char* kPlayerJavaClass = "brask.engine.Player";
inline constexpr const char* kJavaConstructor = "<init>";

// It starts with the classes of simulated_phone.h. For the main thread, but for SendMessage and what
// CallBackFromThread runs.
class JavaBridge : public Service {
 public:
  JavaBridge();
  ~JavaBridge() override;

  JavaRef Class(const std::string& name) const;
  JavaRef DefineClass(const std::string& name);
  void RemoveClass(const std::string& name) { classes_.erase(name); }
  JavaRef New(const std::string& className, const JavaArgs& args = {}) const;
  // The static field "currentActivity" of the player class.
  JavaRef CurrentActivity() const;

  // The two ways in which the Java side calls in, from any thread. A message reaches the scene object of that name in
  // the next frame.
  void SendMessage(std::string objectName, std::string method, std::string argument);
  void CallBackFromThread(std::function<void()> call);
  void JoinThreads();

  // The calls made since they were last taken, the latest thousand at most: `activity.Pay("o1", 3, true)`.
  std::vector<std::string> TakeCalls() { return std::exchange(calls_, {}); }

 private:
  friend class JavaObject;
  struct Message {
    std::string objectName;
    std::string method;
    std::string argument;
  };

  void Run(Phase phase) override;

  std::map<std::string, JavaRef> classes_;
  std::vector<std::string> calls_;
  std::mutex messagesMutex_;
  std::vector<Message> messages_;
  std::vector<std::thread> threads_;
};

JavaBridge& Java();

}  // namespace Brask::Engine
