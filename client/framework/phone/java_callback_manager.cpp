/*
 * Carries callbacks from Java threads to the main thread through an inbox that the manager and the
 * GameCallBack objects share. Insert appends a message under the inbox's lock, and DealMessage,
 * run on each update, finds the handler by id and calls it. The handlers lie in the manager's own
 * map, outside that lock, so they must be added and removed on the thread that runs the updates.
 */
#include "client/framework/phone/java_callback_manager.h"

#include "client/framework/log/xlog.h"

namespace Brask {

// All that Java threads touch. It is apart from the component, which they may outlive.
struct JavaCallbackManager::Inbox {
  struct JavaMessage {
    int32_t callbackId;
    std::vector<std::string> args;
  };

  static const std::shared_ptr<Inbox>& Current() {
    struct Holder {
      std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    };
    return Engine::State<Holder>().inbox;
  }

  void Insert(int32_t callbackId, std::vector<std::string> args) {
    const std::lock_guard lock(mLockObject);
    // Without a manager nobody would empty the list, and it would grow without end.
    if (managers == 0) return XLog::LogWarning("[{0}] No manager for the callback {1}", tag, callbackId);
    mMessageList.push_back({callbackId, std::move(args)});
    XLog::LogDebug("[{0}] InsertMessage:{1}", tag, callbackId);
  }

  std::recursive_mutex mLockObject;  // A handler may queue a further message.
  std::vector<JavaMessage> mMessageList;
  std::string tag = "JavaCallbackManager";
  // A count rather than a flag: if a new manager is created before the old one is destroyed, it
  // goes 1, 2, 1 and messages are still accepted.
  int32_t managers = 0;
  // Kept here and not in the manager, so a later manager on the same inbox continues the numbering
  // instead of reusing ids.
  int32_t sCallbackId = 100;
};

std::string JavaCallbackManager::TAG() { return Inbox::Current()->tag; }

void JavaCallbackManager::SetTAG(std::string tag) {
  const std::lock_guard lock(Inbox::Current()->mLockObject);
  Inbox::Current()->tag = std::move(tag);
}

void JavaCallbackManager::OnCreate() {
  BecomeInstance(*this);
  inbox_ = Inbox::Current();
  const std::lock_guard lock(inbox_->mLockObject);
  ++inbox_->managers;
}

void JavaCallbackManager::OnDestroy() {
  const std::lock_guard lock(inbox_->mLockObject);
  --inbox_->managers;
}

void JavaCallbackManager::InsertMessage(int32_t callbackId, std::vector<std::string> args) {
  inbox_->Insert(callbackId, std::move(args));
}

// Shares the map with InsertAction, whose ids begin at 101, so a type in that range could displace
// an action.
void JavaCallbackManager::InsertGameCallBack(int32_t type, JavaCallBackHandler action) {
  mActionDict[type] = std::move(action);
  XLog::LogDebug("[{0}] InsertGameCallBack:{1}", TAG(), type);
}

int32_t JavaCallbackManager::InsertAction(JavaCallBackHandler action) {
  const int32_t id = ++inbox_->sCallbackId;
  mActionDict[id] = std::move(action);
  XLog::LogDebug("[{0}] InsertAction:{1}", TAG(), id);
  return id;
}

void JavaCallbackManager::DealMessage() {
  const std::lock_guard lock(inbox_->mLockObject);
  // Goes by index and reads the size anew, because a handler may append to the list while it runs.
  // Such a message is handled in this same pass.
  for (size_t i = 0; i < inbox_->mMessageList.size(); ++i) {
    // A copy, since an append may move the list's elements.
    const Inbox::JavaMessage message = inbox_->mMessageList[i];
    const auto found = mActionDict.find(message.callbackId);
    if (found == mActionDict.end() || !found->second) continue;
    Engine::LogInfo(Format("JavaCall action callbackId:{0}", message.callbackId));
    try {
      // Calls a copy of the handler, which may remove or replace its own map entry while running.
      // An exception is logged and the next message still gets its turn.
      JavaCallBackHandler(found->second)(message.args);
    } catch (const std::exception& failure) {
      XLog::LogError(failure.what());
    }
  }
  inbox_->mMessageList.clear();
}

GameCallBack::GameCallBack() : inbox_(JavaCallbackManager::Inbox::Current()) {}

void GameCallBack::callBack(int32_t type, std::vector<std::string> args) const {
  inbox_->Insert(type, std::move(args));
}

Engine::JavaRef GameCallBack::ToJavaObject() const {
  const auto object = MakeShared<Engine::JavaObject>("com.Quarnel.vevor.duskwarden.zadizev.GameCallBack");
  // The copy of this object holds a share of the inbox, so the Java side may call after the
  // original is gone.
  object->Define("callBack", [*this](const Engine::JavaArgs& args) {
    std::vector<std::string> texts;
    // Argument 0 is the id: (7, "a", "b") gives the id 7 and the texts "a" and "b".
    for (size_t i = 1; i < args.size(); ++i) texts.push_back(Engine::JavaCast<std::string>(args[i]));
    callBack(Engine::JavaCast<int32_t>(At(args, 0)), std::move(texts));
    return Engine::JavaValue();
  });
  return object;
}

}  // namespace Brask
