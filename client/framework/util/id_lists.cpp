/*
 * Loads ids from a text file into a set and answers whether an id is in it. The integer list runs
 * the text loader first and then converts each stored text.
 */
#include "client/framework/util/id_lists.h"

#include "client/framework/util/text.h"
#include "core/base/checked.h"
#include "core/log/trace_log.h"
#include "core/table/string_utils.h"
#include "platform/files/files.h"

namespace Brask {

void FileStringIDList::ReadFromFile() {
  if (!Engine::FileExists(m_filename))
    return TraceLog::Error("FileStringIDList.InitFromFile file {0} not exists", m_filename);
  // A "\r\n" pair becomes two line ends, and the blank line between them is skipped.
  const std::string text = ReplaceAll(WithoutByteOrderMark(Engine::ReadFile(m_filename)), "\r", "\n");
  m_stringIDDict.clear();
  for (const std::string_view line : StringUtils::Split(text, "\n")) {
    if (StringUtils::Trim(line).empty()) continue;
    // Counts the untrimmed line, so "7" ends the list but " 7" does not.
    if (ToUtf16(line).size() < 2) break;
    AddID(line);
  }
}

int32_t FileStringIDList::GetIdCount() const { return Count(m_stringIDDict); }

void FileStringIDList::AddID(std::string_view id) { m_stringIDDict.insert(ToLower(id)); }

bool FileStringIDList::IDInList(std::string_view id) const { return m_stringIDDict.contains(ToLower(id)); }

void FileIntIDList::ReadFromFile() {
  m_IntIDDict.clear();
  FileStringIDList::ReadFromFile();
  // Several unreadable lines merge into a single 0.
  for (const std::string& id : m_stringIDDict) AddID(StringUtils::ParseNumber<int64_t>(id).value_or(0));
}

int32_t FileIntIDList::GetIdCount() const { return Count(m_IntIDDict); }

}  // namespace Brask
