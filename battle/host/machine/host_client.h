// What the battle host needs of the program around it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/base/checked.h"
#include "core/record/payload.h"

namespace Brask {

// Called on the thread that calls the host, except for `ClearDllFile`. A server needs only the first four members.
class IHostClient {
 public:
  virtual ~IHostClient() = default;

  // A file of the game, such as "SvrDesc/HeroDesc.bin"; nothing when it cannot be read.
  virtual std::optional<Bytes> LoadFileToBytes(const std::string& path) = 0;
  // A folder that the host may write to.
  virtual std::string PersistentDataPath() const = 0;
  virtual void ConsoleLog(const std::string& line) = 0;
  virtual void ConsoleError(const std::string& line) = 0;

  // The hot-fix library, which the client holds from the creation of a host until its set-up.
  virtual void LoadDllFile() {}
  virtual std::optional<Bytes> GetDLLBytes() { return std::nullopt; }
  virtual void ClearDllFile() {}  // On the logic thread.

  virtual void SetAutomaticCollection(bool /*on*/) {}
  virtual bool IsAndroid() const { return false; }
};

// The client of a program that keeps the game's files in a folder and has the terminal for its console.
class FolderHostClient : public IHostClient {
 public:
  FolderHostClient(std::filesystem::path gameFolder, std::filesystem::path dataFolder)
      : gameFolder_(std::move(gameFolder)), dataFolder_(std::move(dataFolder)) {}

  std::optional<Bytes> LoadFileToBytes(const std::string& path) override;
  std::string PersistentDataPath() const override { return dataFolder_.string(); }
  void ConsoleLog(const std::string& line) override;
  void ConsoleError(const std::string& line) override;

 private:
  std::filesystem::path gameFolder_;
  std::filesystem::path dataFolder_;
};

}  // namespace Brask
