/*
 * Connects tests to the battle host without a real client. The tables' rows and a grid are written
 * into an in-memory file map, from which the host then loads them. The polling loop turns the
 * host's JSON event passes into plain events and, if asked, drives the battle frame by frame. The
 * table rows must be in place before they are written out, since later changes don't reach the
 * files.
 */
#include "tests/support/battle/host_rig.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "config/game_config_mgr.h"
#include "core/base/error.h"
#include "core/table/tab_bin_writer.h"
#include "tests/support/battle/battle_rows.h"

namespace Brask {
namespace {

using namespace std::chrono_literals;

// Parents are written before their children, depth first. A node without an item adds no row
// itself, but its children still count.
void WriteRows(const RowNode& node, TabBinWriter& writer) {
  if (node.item) writer.AddRow(node.item->Item);
  for (const RowNode& child : node.children) WriteRows(child, writer);
}

Payload PayloadOf(const rapidjson::Value& data) {
  if (data.IsString()) return data.GetString();
  if (!data.IsArray()) throw DataError("DataJson is neither a text nor a list of bytes");
  Bytes bytes;
  for (const auto& byte : data.GetArray()) bytes.push_back(static_cast<uint8_t>(byte.GetUint()));
  return bytes;
}

}  // namespace

MemoryHostClient::MemoryHostClient() {
  std::string pattern = testing::TempDir() + "brask-host-XXXXXX";
  // mkdtemp writes the real name over the X's, so the pattern is the folder's path only after this
  // call.
  if (!mkdtemp(pattern.data())) throw StateError("no temporary folder");
  dataFolder = pattern;
}

MemoryHostClient::~MemoryHostClient() {
  // With an error code the removal reports failure instead of throwing, which a destructor must
  // not do.
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
}

void MemoryHostClient::AddBattleFiles() {
  for (const ConfigRegistration& entry : GameConfigMgr::Instance().allConfigMgr()) {
    auto& table = dynamic_cast<Table&>(entry.manager.get());
    TabBinWriter writer(table.Type().layout.columns);
    WriteRows(table.AllRows(), writer);
    files["SvrDesc/" + entry.fileName] = writer.Bytes();
  }
  files[std::string("MapGridFile/") + Sample::GridName] = SampleGridFile();
}

std::optional<Bytes> MemoryHostClient::LoadFileToBytes(const std::string& path) {
  ++reads[path];
  const auto file = files.find(path);
  return file == files.end() ? std::nullopt : std::optional(file->second);
}

std::vector<HostEvent> PollUntil(AIMachine& host, BattleIOType code, bool stepping,
                                 const std::function<void(const HostEvent&)>& answer) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::vector<HostEvent> events;
  for (bool found = false; !found;) {
    if (std::chrono::steady_clock::now() > deadline) throw StateError("The host never sent " + ToString(code));
    const auto text = host.GetNextAIViewEventData();
    if (!text) {
      // A frame is asked for only when no pass is waiting, so events already queued are read
      // first.
      if (stepping) host.NotifyUpdateLogicFrame(1);
      std::this_thread::sleep_for(100us);
      continue;
    }
    rapidjson::Document pass;
    pass.Parse(*text);
    for (const auto& event : pass.GetArray()) {
      EXPECT_EQ(event["eventType"].GetInt(), 2);
      events.push_back({BattleIOType{event["IOType"].GetInt()}, PayloadOf(event["DataJson"])});
      found |= events.back().code == code;
      if (answer) answer(events.back());
    }
  }
  return events;
}

}  // namespace Brask
