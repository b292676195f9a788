// Brings the callbacks that the Java side makes on its own threads over to the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/framework/util/singleton.h"
#include "platform/phone/java_bridge.h"
#include "platform/scene/component.h"

namespace Brask {

using JavaCallBackHandler = std::function<void(const std::vector<std::string>& args)>;

// Messages are handed over once a frame, in the order of their arrival. One without a handler is dropped.
class JavaCallbackManager : public Engine::Component, public ComponentInstance<JavaCallbackManager> {
 public:
  // The prefix of its log lines.
  static std::string TAG();
  static void SetTAG(std::string tag);

  // On any thread.
  void InsertMessage(int32_t callbackId, std::vector<std::string> args);
  // A handler stays until it is removed or replaced.
  void InsertGameCallBack(int32_t type, JavaCallBackHandler action);
  // Gives a fresh id, from 101 on.
  int32_t InsertAction(JavaCallBackHandler action);
  void RemoveAction(int32_t callbackId) { mActionDict.erase(callbackId); }

 protected:
  void OnCreate() override;
  void OnUpdate() override { DealMessage(); }
  void OnDestroy() override;

 private:
  friend class GameCallBack;
  struct Inbox;

  void DealMessage();

  Shared<Inbox> inbox_;
  std::map<int32_t, JavaCallBackHandler> mActionDict;
};

// The object through which the Java side calls in: "com.Quarnel.vevor.duskwarden.zadizev.GameCallBack".
class GameCallBack {
 public:
  GameCallBack();

  // On any thread. Without a manager the callback is logged and dropped.
  void callBack(int32_t type, std::vector<std::string> args) const;
  // For the Java side to keep. Its "callBack" takes the id and then the texts.
  Engine::JavaRef ToJavaObject() const;

 private:
  Shared<JavaCallbackManager::Inbox> inbox_;
};

}  // namespace Brask
