/*
 * Fills, copies out and empties two shared byte strings under one lock.
 */
#include "client/framework/hotfix_manager.h"

#include "client/framework/util/buffer_utils.h"

namespace Brask {

void HotfixManager::LoadDllFile() {
  const std::lock_guard lock(mutex_);
  dllAssetbytes = BufferUtils::LoadFileToBytes(ILDLL).value_or("");
  pdbAssetbytes = BufferUtils::LoadFileToBytes(ILPDB).value_or("");
}

void HotfixManager::ClearDllFile() {
  const std::lock_guard lock(mutex_);
  dllAssetbytes = std::string();
  pdbAssetbytes = std::string();
}

std::string HotfixManager::GetDLLBytes(int32_t selector) {
  const std::lock_guard lock(mutex_);
  return selector == 0 ? dllAssetbytes : pdbAssetbytes;
}

// Takes no lock itself, because GetDLLBytes locks the mutex for each call. The streams hold their
// own copies, so a later ClearDllFile does not affect them.
void HotfixManager::Init() {
  msdll = std::istringstream(GetDLLBytes(0));
  mspdb = std::istringstream(GetDLLBytes(1));
}

}  // namespace Brask
