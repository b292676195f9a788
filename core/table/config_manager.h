// What a loader needs of a table, whatever its rows are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Brask {

// Base of every table manager. A way of loading that a table does not offer changes nothing and gives false.
class IConfigManager {
 public:
  // A fitting budget for one AsynReadBin call.
  static constexpr int32_t m_MaxOneAsynLine = 10;

  IConfigManager() = default;
  IConfigManager(const IConfigManager&) = delete;
  IConfigManager& operator=(const IConfigManager&) = delete;
  virtual ~IConfigManager() = default;

  // Replaces the rows by those of a tab-separated text.
  virtual bool Init(std::string_view fileName, std::string_view fileContent) { return false; }
  // The number of faults that the last load logged.
  int32_t GetErrorCount() const { return m_ErrorCount; }
  // Whether the next load reads only the keys and leaves the rest of each row for its first use.
  void SetReadKeyOnlyInit(bool readKeyOnly) { m_readKeyOnly = readKeyOnly; }
  bool IsReadKeyOnly() const { return m_readKeyOnly; }
  // Whether AsynReadBin has passed the last row; a full load leaves this false.
  bool IsAllRead() const { return m_allRead; }
  // A notification for loaders to send; no table acts on it.
  virtual void ReadComplete() {}
  // Replaces the rows by those of a binary table file. Raises a DataError for a file that cannot be parsed.
  virtual bool InitBin(std::string_view fileName, std::span<const uint8_t> fileContent) { return false; }
  // As InitBin, except that rows of no bytes are reported one by one.
  virtual bool InitBinByIL(std::string_view fileName, std::span<const uint8_t> fileContent) { return false; }
  // Completes at most `maxTimes` rows that a key-only load left pending, and gives their number.
  virtual int32_t AsynReadBin(int32_t maxTimes) { return 0; }

 protected:
  int32_t m_ErrorCount = 0;
  bool m_readKeyOnly = false;
  bool m_allRead = false;
};

}  // namespace Brask
