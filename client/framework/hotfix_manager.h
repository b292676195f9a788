// Holds the hot-fix build of the battle logic between reading it from the assets and handing it to the battle host.
#pragma once

#include <mutex>
#include <sstream>
#include <string>

namespace Brask {

// Both files are opaque bytes; one that is missing is empty. The battle's logic thread clears them, hence the lock.
class HotfixManager {
 public:
  static constexpr const char* HotFixPath = "HotFixBytes/";
  static constexpr const char* ILDLL = "HotFixBytes/HotFix_Project.dll.bytes";
  static constexpr const char* ILPDB = "HotFixBytes/HotFix_Project.pdb.bytes";

  static void LoadDllFile();
  static void ClearDllFile();
  // The library for 0, and its debug symbols for anything else.
  static std::string GetDLLBytes(int32_t selector);

  // Opens both streams anew over the present bytes.
  void Init();

  std::istringstream msdll;
  std::istringstream mspdb;

 private:
  static inline std::mutex mutex_;
  static inline std::string dllAssetbytes;
  static inline std::string pdbAssetbytes;
};

}  // namespace Brask
