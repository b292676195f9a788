/*
 * Checks the client's download paths against HTTP servers whose answers each test scripts: resumed
 * and refused transfers, digests, archive installs and the repair of an expansion file. Download
 * and Install start an operation, step the client until the completion callback delivers a success
 * flag, and leave the tests to inspect files under the test root. Partly received bytes wait in a
 * .temp file beside the target, which links separate Download calls: what one leaves there, the
 * next resumes.
 */
#include <atomic>

#include "client/framework/asset/downloader.h"
#include "client/framework/asset/hash_utility.h"
#include "client/framework/asset/vessa_engine.h"
#include "client/framework/phone/obb_guarder.h"
#include "platform/files/files.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"
#include "tests/support/client/client_test.h"
#include "tests/support/platform/http_server.h"

namespace Brask::Vessa {
namespace {

using testing::ElementsAre;

// The tests cut transfers at byte 400, where the letter changes, so a resume at a wrong offset
// alters the content. The digest below belongs to exactly these 1000 bytes.
const std::string kContent = std::string(400, 'a') + std::string(600, 'b');
const std::string kContentMd5 = "899bb4425a1afa5789b042b27cee62fc";

class DownloadTest : public ClientTest {
 protected:
  DownloadTest() { StartClient(); }

  // Returns once the callback has reported, since that callback writes to a local variable.
  // Fractions pile up in progress over several calls.
  bool Download(const HttpServer& server, std::optional<std::string> md5 = std::nullopt) {
    std::optional<bool> outcome;
    VessaEngine::Statics().downloader.Start(
        server.Url(), root() + "/out/file", Count(kContent), 0, md5,
        [this](float fraction) { progress.push_back(fraction); }, [&](bool success) { outcome = success; }, true);
    EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(false);
  }

  bool Install(const std::optional<std::string>& oldDir = std::nullopt) {
    std::optional<bool> outcome;
    installer.Start(root() + "/patch.zip", root() + "/new", oldDir, nullptr, [&](bool success) { outcome = success; });
    EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(false);
  }

  std::vector<float> progress;
  VessaInstaller& installer = VessaEngine::Statics().installer;
  const HttpServer honest{[](const auto& request) { return HttpServer::Ranged(request, kContent); }};
};

TEST_F(DownloadTest, ACutTransferIsResumedPastAnErrorPage) {
  // This server stops after 400 of the 1000 bytes, which stay in the .temp file. The 404 page that
  // follows must not be added to them.
  EXPECT_FALSE(Download(HttpServer([](const auto&) { return HttpServer::Answer{206, kContent, 400}; })));
  EXPECT_FALSE(Download(HttpServer([](const auto&) { return HttpServer::Answer{404, "no such file"}; })));
  // Without this, at(0) could hold a fraction from the failed attempts instead of the resumed 400
  // / 1000 = 0.4.
  progress.clear();

  EXPECT_TRUE(Download(honest, kContentMd5));

  EXPECT_EQ(honest.requests().at(0).headers.at("Range"), "bytes=400-");
  EXPECT_FLOAT_EQ(progress.at(0), 0.4f);
  EXPECT_EQ(ReadFile("out/file"), kContent);
  EXPECT_FALSE(Engine::FileExists(root() + "/out/file.temp"));
}

TEST_F(DownloadTest, AServerThatIgnoresTheRangeStillGivesTheRightFile) {
  WriteFile("out/file.temp", kContent.substr(0, 400));

  // Status 200 sends the file from the start. Appending it to the 400 bytes on disk would make
  // 1400, so the transfer has to begin anew.
  EXPECT_TRUE(Download(HttpServer([](const auto&) { return HttpServer::Answer{200, kContent}; })));

  EXPECT_EQ(ReadFile("out/file"), kContent);
}

TEST_F(DownloadTest, TheVideoDownloaderResumesItsOwnFileAndKeepsNoErrorPage) {
  MovieDownloader& movie = MovieDownloader::GetInstance();
  const auto fetch = [&](const HttpServer& server) {
    std::optional<bool> outcome;
    movie.Start(server.Url(), root() + "/movie", Count(kContent), nullptr, [&](bool success) { outcome = success; });
    EXPECT_TRUE(StepUntil([&] {
      movie.Update();
      return outcome.has_value();
    }));
    return outcome.value_or(false);
  };
  WriteFile("movie", kContent.substr(0, 400));

  // This downloader writes straight into the target file, so an error page let through would
  // damage the part already fetched.
  EXPECT_FALSE(fetch(HttpServer([](const auto&) { return HttpServer::Answer{404, "no such file"}; })));
  EXPECT_EQ(ReadFile("movie"), kContent.substr(0, 400));
  EXPECT_TRUE(fetch(HttpServer([](const auto&) { return HttpServer::Answer{200, kContent}; })));
  EXPECT_EQ(ReadFile("movie"), kContent);
  EXPECT_TRUE(fetch(honest)) << "a complete file needs no transfer";
  EXPECT_THAT(honest.requests(), testing::IsEmpty());
}

TEST_F(DownloadTest, AWrongDigestFailsEveryTimeAndKeepsTheGoodFile) {
  WriteFile("out/file", "good");

  EXPECT_FALSE(Download(honest, std::string(32, '0')));
  // Failing twice shows that the first attempt leaves no temporary data that would slip past the
  // check.
  EXPECT_FALSE(Download(honest, std::string(32, '0')));

  EXPECT_EQ(ReadFile("out/file"), "good");
  EXPECT_TRUE(Download(honest, kContentMd5));
}

TEST_F(DownloadTest, TheCentreSharesATransferAndTakesARetryFromItsCallback) {
  std::atomic<int> attempts = 0;
  const HttpServer flaky([&](const auto&) { return HttpServer::Answer{attempts++ == 0 ? 500 : 200, kContent}; });
  SetGlobal("url", flaky.Url());
  SetGlobal("path", root() + "/out/file");

  // The second start replaces the callback of the first and shares its request, so the error is
  // not raised. The third comes from inside the failure callback and needs a fresh request, giving
  // two attempts.
  RunLua(R"(
    local centre = Brask.Vessa.VessaEngine.downloadCenter
    centre:StartDownload(url, path, 0, nil, function() error("replaced") end)
    centre:StartDownload(url, path, 0, nil, function(first)
      centre:StartDownload(url, path, 0, nil, function(second) Outcome = {first, second} end)
    end))");

  ASSERT_TRUE(StepUntil([&] { return RunLua("return Outcome") != "nil"; }));
  EXPECT_EQ(RunLua("return table.unpack(Outcome)"), "false true");
  EXPECT_EQ(attempts, 2);
}

TEST_F(DownloadTest, AnArchiveIsInstalledOverTheOldFolderInSlices) {
  int64_t now = 0;
  // Each reading moves the clock on by 20, so time slices end after a fixed number of readings.
  // The four frames expected below depend on how often the installer looks at the clock.
  Engine::Time().stopwatch = [&now] { return now += 20; };
  WriteFile("old/a/b.lua", "old");
  WriteFile("old/kept.txt", "kept");
  WriteFile("patch.zip", "PK\x05\x06" + std::string(18, '\0'));
  EXPECT_TRUE(Install()) << "an empty archive";
  WriteZip(root() + "/patch.zip", {{"a/", ""}, {"a/b.lua", "new"}});
  const int64_t firstFrame = Engine::Time().frameCount();

  EXPECT_TRUE(Install(root() + "/old"));

  EXPECT_EQ(Engine::Time().frameCount() - firstFrame, 4);
  EXPECT_EQ(ReadFile("new/a/b.lua") + ReadFile("new/kept.txt"), "newkept");
  EXPECT_THAT(installer.needReloadLuaFiles, ElementsAre("a/b"));
}

TEST_F(DownloadTest, AnEscapingOrCorruptArchiveChangesNothing) {
  WriteFile("new/a.txt", "good");
  for (const std::string& name : {std::string("../x"), root() + "/x"}) {
    // The harmless entry comes first, so an installer that unpacked before checking later names
    // would already have changed a.txt.
    WriteZip(root() + "/patch.zip", {{"a.txt", "fresh"}, {name, "escaped"}});
    EXPECT_FALSE(Install());
  }
  WriteZip(root() + "/patch.zip", {{"a.txt", "fresh"}});
  std::string archive = ReadFile("patch.zip");
  // The new word has the same length, so sizes and offsets still fit and just the checksum gives
  // it away. The call also alters archive itself, from which the truncated copy below is taken.
  WriteFile("patch.zip", archive.replace(archive.find("fresh"), 5, "fraud"));
  EXPECT_FALSE(Install());
  WriteFile("patch.zip", archive.substr(0, 40));
  EXPECT_FALSE(Install());

  EXPECT_EQ(ReadFile("new/a.txt"), "good");
  EXPECT_FALSE(Engine::FileExists(root() + "/x"));
}

TEST_F(DownloadTest, ASpreadDigestIsWholeOrEmpty) {
  WriteFile("file", kContent);
  std::vector<std::string> digests;
  // Just the first name was given content here; the others must report an empty string, not a
  // partial digest.
  for (const char* name : {"/file", "/absent", "/data"}) {
    HashUtility::FileMD5Async(root() + name, [&](const std::string& digest) { digests.push_back(digest); });
  }

  EXPECT_THAT(digests, ElementsAre(kContentMd5, "", ""));
}

TEST_F(DownloadTest, TheGuardRepairsAMissingExpansionFile) {
  Engine::Application().packagedAssetsPath = "jar:file:///base.apk!/assets";
  auto& guard = Engine::SceneObject::Create("guard").AddComponent<ObbGuarder>();
  guard.state = Engine::SceneObject::Create("state").AddComponent<Engine::PlainText>();
  guard.exitButton = Engine::SceneObject::Create("exit").AddComponent<Engine::Button>();
  Step();
  const auto repair = [&](const std::string& md5) {
    const HttpServer info([&](const auto&) {
      return HttpServer::Answer{
          200, R"({"size": 1000, "md5": ")" + md5 + R"(", "url": ")" + honest.Url("/main.obb") + "\"}"};
    });
    // The guard shows the button after success and failure alike, so hiding it first makes its
    // return the sign that the repair has ended.
    guard.exitButton->object().SetActive(false);
    guard.StartDownloadObbInfo(info.Url());
    EXPECT_TRUE(StepUntil([&] { return guard.exitButton->object().activeSelf(); }));
    return guard.state->text;
  };

  EXPECT_EQ(repair("wrong"), "Failed to fix client,you can check network then retry");
  EXPECT_EQ(repair(kContentMd5), "Please restart to play game");

  EXPECT_EQ(ReadFile("persistent/obb/main.obb"), kContent);
  guard.exitButton->clicked.Invoke();
  EXPECT_TRUE(Engine::Application().quitRequested);
  // A last URL part of .. would name the parent folder, so fileName refuses it.
  EXPECT_THROW(OBBInfo{.url = "http://host/.."}.fileName(), DataError);
}

}  // namespace
}  // namespace Brask::Vessa
