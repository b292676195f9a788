/*
 * Checks two developer tools: the comparison of source folders with a recorded Merkle root, and
 * the small timing workloads. The fixture builds a throwaway project on disk whose two source
 * folders have the same content, so one known root fits both. Tests then alter a source, a
 * recorded root or the marker and look at whether the check throws and with which message. The
 * timing test reads captured log lines and leaves the measured times out of the comparison.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

#include "battle/check/hot_fix_logic_merkle.h"
#include "battle/check/runtime_timings.h"
#include "core/base/error.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using namespace testing;
using namespace HotFixLogicMerkle;
namespace fs = std::filesystem;

// Of the three checked files below, computed with Python's hashlib.
const std::string kRoot = "90CBE88A9738F4E6F0FE9AB06368AD80";

class SourceCheckTest : public Test {
 protected:
  // The default initialiser of project has run before this body, which the calls to Write rely on.
  SourceCheckTest() {
    for (const std::string folder : {"HotFixLogic", "Core"}) {
      const fs::path sources = fs::path("Assets/Scripts/AIMachine") / folder;
      Write(sources / "b.cpp", "one");
      Write(sources / "c.h", "two");
      Write(sources / "a/d.cpp", "three");
      // These files lie beside the real sources but must not affect the root: one has another
      // extension, one is skipped by its name and one by its folder.
      for (const char* ignored : {"notes.txt", "ai_machine.cpp", "protocol/e.cpp"}) Write(sources / ignored, "x");
      Write("Assets/HotFixBytes/" + folder + "Merkle.txt", kRoot);
    }
  }
  ~SourceCheckTest() override { fs::remove_all(project); }

  // Creates missing folders and replaces an existing file whole, so a test can overwrite what the
  // constructor wrote.
  void Write(const fs::path& name, const std::string& text) {
    fs::create_directories((project / name).parent_path());
    std::ofstream(project / name) << text;
  }

  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path project = TempDir() + "brask-sources-" + std::to_string(getpid());
};

TEST_F(SourceCheckTest, PassesUntilASourceChanges) {
  EXPECT_NO_THROW(HotFixLogicCheck(project));

  // Only Core changes, so the error naming CoreCheck also shows that the one call covers both
  // folders.
  Write("Assets/Scripts/AIMachine/Core/c.h", "changed");
  EXPECT_THAT([&] { HotFixLogicCheck(project); }, ThrowsMessage<DataError>(StartsWith("AIMachine.CoreCheck error")));
}

TEST_F(SourceCheckTest, RecordedRootMustMatchExactlyUnlessTheMarkerExists) {
  // The recorded text is compared as it stands: a trailing newline is enough to fail, and it shows
  // up in the message after the second root.
  Write("Assets/HotFixBytes/HotFixLogicMerkle.txt", kRoot + "\n");
  EXPECT_THAT([&] { HotFixLogic(project); },
              ThrowsMessage<DataError>("AIMachine.HotFixLogicCheck error 3 " + kRoot + " | " + kRoot + "\n"));

  // An empty marker file is enough. With it the check passes although the recorded root is still
  // the wrong one.
  Write("marker", "");
  EXPECT_NO_THROW(HotFixLogic(project, project / "marker"));
  EXPECT_THAT([&] { Core(project / "elsewhere"); }, ThrowsMessage<DataError>(EndsWith("CoreMerkle.txt not found!")));
}

// Files are walked in byte order of their names ("B" before "a", '-' before '.' before '_'); the digests are then
// grouped by their first character alone, keeping the walk's order inside a group (ED before E4, 3F before 3B). The
// root was computed with Python's hashlib.
TEST_F(SourceCheckTest, RootFollowsNameBytesThenFirstCharacters) {
  const fs::path sources = "Assets/Scripts/AIMachine/HotFixLogic";
  const std::vector<std::pair<std::string, std::string>> added = {
      {"d.h", "seven"}, {"a_x.cpp", "five"}, {"a.h", "four"}, {"a-.cpp", "ten"}, {"B.h", "nine"}};
  for (const auto& [name, text] : added) Write(sources / name, text);
  Write("Assets/HotFixBytes/HotFixLogicMerkle.txt", "2F2251953A2BAD8AAB8E08F913B4DE39");

  // The marker path does not exist, so the roots really are compared.
  EXPECT_NO_THROW(HotFixLogic(project, project / "no-marker"));
  // GetAllHash gives the walk's order, before any grouping. The 8 digests are the fixture's 3
  // sources and the 5 added ones.
  const auto digests = GetAllHash(project / sources, "*.cpp;*.h");
  ASSERT_EQ(digests.size(), 8u);
  EXPECT_THAT(digests[0], StartsWith("ED-CD"));  // B.h
  EXPECT_THAT(digests[1], StartsWith("E4-43"));  // a-.cpp
  EXPECT_THAT(digests[3], StartsWith("22-2B"));  // a_x.cpp
  EXPECT_THAT(digests[7], StartsWith("8B"));     // a/d.cpp, after the folder's own files
}

// A lone entry gives its plain MD5 digest, with no second round for a parent node.
TEST(MerkleTreeTest, OneEntryIsHashedOnceAndNoneIsAnError) {
  EXPECT_EQ(MerkleTree({"abc"}), "900150983CD24FB0D6963F7D28E17F72");  // RFC 1321.
  EXPECT_THROW(MerkleTree({}), DataError);
}

TEST(RuntimeTimingsTest, WorkloadsGiveTheirResults) {
  LogCapture log;
  EXPECT_EQ(ILRuntimeTest::primes(100), 25);
  ILRuntimeTest::TestPrimes(0, 100);
  ILRuntimeTest::TestMath();

  // The time at the end of the last three lines varies from run to run, so only their beginnings
  // are compared.
  EXPECT_THAT(log.Lines(), ElementsAre("IL primes loop 0 ", StartsWith("reckon_sqrt result 2 time"),
                                       StartsWith("shift_sqrt result 2 time"), StartsWith("Math.Sqrt result 2 time")));
}

}  // namespace
}  // namespace Brask
