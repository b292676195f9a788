// Sets of ids read from a text file with one id a line. Blank lines are skipped, and the first line of a single
// character ends the list.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Brask {

// Its ids compare without regard to case.
class FileStringIDList {
 public:
  explicit FileStringIDList(std::string filename) : m_filename(std::move(filename)) {}
  virtual ~FileStringIDList() = default;

  // A missing file is logged and leaves the list as it was.
  virtual void ReadFromFile();
  virtual int32_t GetIdCount() const;
  void AddID(std::string_view id);
  bool IDInList(std::string_view id) const;

 protected:
  std::set<std::string> m_stringIDDict;

 private:
  std::string m_filename;
};

// A line that is no integer counts as the id 0.
class FileIntIDList : public FileStringIDList {
 public:
  using FileStringIDList::FileStringIDList;

  void ReadFromFile() override;
  int32_t GetIdCount() const override;
  void AddID(int64_t id) { m_IntIDDict.insert(id); }
  bool IDInList(int64_t id) const { return m_IntIDDict.contains(id); }

 private:
  std::set<int64_t> m_IntIDDict;
};

}  // namespace Brask
