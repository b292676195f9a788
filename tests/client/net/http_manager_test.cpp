/*
 * Runs HttpManager against real local servers, from scripts and from native code. Simple answers
 * and deliberate misbehaviour come from HttpServer, while nginx supplies genuine range handling,
 * TLS and an access log to compare with. Download starts a transfer, steps the client until the
 * callback has answered and checks that the downloader's state agrees. The download tests share
 * one target path and one side file, and what an earlier attempt left there decides what the next
 * one requests.
 */
#include "client/net/http/http_manager.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "core/base/format.h"
#include "tests/support/client/client_test.h"
#include "tests/support/platform/http_server.h"
#include "tests/support/platform/server_process.h"

namespace Brask {
namespace {

using Http::NetState;

// Counts upwards without a break, so Digits(12) is "012345678910". Bytes joined at a wrong offset
// therefore show up in a comparison, which a repeated letter would hide.
std::string Digits(size_t length) {
  std::string text;
  for (int i = 0; text.size() < length; ++i) text += std::to_string(i);
  return text.substr(0, length);
}

// Writes a key and a certificate for 127.0.0.1 that signs itself, so no client trusts it.
void WriteUntrustedCertificate(const std::string& keyPath, const std::string& certificatePath) {
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  ASSERT_TRUE(key && certificate);
  X509* const made = certificate.get();
  // X.509 versions count from zero, so 2 means version 3.
  X509_set_version(made, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
  constexpr long kValidity = 3600;  // Seconds.
  // Valid from now for an hour, so the dates give a client no reason to refuse it.
  X509_gmtime_adj(X509_getm_notBefore(made), 0);
  X509_gmtime_adj(X509_getm_notAfter(made), kValidity);
  X509_set_pubkey(made, key.get());
  X509_NAME* const name = X509_get_subject_name(made);
  // The first -1 has OpenSSL measure the text, the second appends the entry at the end.
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, as befits a self-signed certificate. The signature
  // covers all the fields, so it has to come last.
  X509_set_issuer_name(made, name);
  ASSERT_GT(X509_sign(made, key.get(), EVP_sha256()), 0);

  // Both PEM writers return 1 on success. A file that could not be opened yields false, and
  // unique_ptr does not call fclose on null.
  const auto write = [](const std::string& path, const auto& writer) {
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), std::fclose);
    return file && writer(file.get()) == 1;
  };
  ASSERT_TRUE(write(keyPath, [&](FILE* file) {
    return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  }));
  ASSERT_TRUE(write(certificatePath, [&](FILE* file) { return PEM_write_X509(file, made); }));
}

class HttpManagerTest : public ClientTest {
 protected:
  static constexpr const char* kTarget = "downloads/file";
  // Holds bytes that follow those already in the target: with 1000 in the target and 500 here, a
  // download resumes at 1500.
  static constexpr const char* kSideFile = "downloads/file.patch";

  HttpManagerTest() {
    StartClient();
    Engine::SceneObject::Create("Http").AddComponent<HttpManager>();
  }

  // Blocks until the callback has run and returns its state. Exactly one of IsDone and IsFailed
  // must then hold. If no answer comes in time, value() throws and ends the test.
  NetState Download(const std::string& url) {
    std::optional<NetState> result;
    downloader = HttpManager::Instance()->DownFile(url, root() + "/" + kTarget,
                                                   [&](NetState state, const auto&, const auto&) { result = state; });
    EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(downloader->IsDone(), result == NetState::Success);
    EXPECT_NE(downloader->IsFailed(), downloader->IsDone());
    return result.value();
  }

  bool Exists(const std::string& path) const { return std::filesystem::exists(root() + "/" + path); }

  // A finished download has its side file merged into the target and removed.
  void ExpectWhole() const {
    EXPECT_EQ(ReadFile(kTarget), content);
    EXPECT_FALSE(Exists(kSideFile));
  }

  // It serves `content` as "/file", and logs each request's method, range and status.
  std::unique_ptr<ServerProcess> StartNginx(int port, const std::string& server = "") const {
    WriteFile("www/file", content);
    // Doubled braces are literal ones for Format. Without daemon and master process, nginx stays
    // the one process that ServerProcess started. The server text lands right after the port, so
    // "ssl; ..." completes the listen directive and can add others behind it.
    WriteFile("nginx.conf", Format(R"(
      daemon off; master_process off; pid nginx.pid; events {{}}
      http {{
        log_format ranges '$request_method $http_range $status'; access_log access.log ranges;
        client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
        server {{ listen 127.0.0.1:{0} {1}; root www; }}
      }})",
                                   port, server));
    // The -p option makes root() the base of the relative paths in the configuration.
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{BRASK_NGINX, "-p", root(), "-c", "nginx.conf", "-e", "error.log"}, port);
  }

  const std::string content = Digits(3000);
  Shared<Http::Downloader> downloader;
};

TEST_F(HttpManagerTest, ScriptsGetOneAnswerForEachUrlInFlight) {
  // Echoes method and body, so an answer shows which request produced it. The redirect points to a
  // file, which the client must not follow.
  const HttpServer server([](const HttpServer::Request& request) {
    if (request.target == "/elsewhere") return HttpServer::Answer{302, "", {}, {{"Location", "file:///etc/passwd"}}};
    return HttpServer::Answer{request.target == "/missing" ? 404 : 200, request.method + request.body};
  });
  SetGlobal("base", server.Url("/"));
  SetGlobal("nowhere", Format("http://127.0.0.1:{0}/", FreePort()));
  // The Post to "a" comes while the Get to the same URL is in flight, so its callback is not
  // called: seven requests give six answers.
  RunLua(R"(
    http, answers = Brask.xFrame.HttpManager.Instance, {}
    function note(name) return function(code, url, body) answers[#answers + 1] = name .. code .. tostring(body) end end
    http:Get(base .. "a", note("a")) http:Post(base .. "a", {}, note("ignored"))
    http:Post(base .. "b", {hero = "red knight"}, note("b"))
    http:Get(base .. "missing", note("c")) http:Get(nowhere, note("d")) http:Get("file:///etc/passwd", note("e"))
    http:Get(base .. "elsewhere", note("g")))");
  ASSERT_TRUE(StepUntil([&] { return RunLua("return #answers") == "6"; }));
  // With the first answer in, the same URL can be requested again.
  RunLua("http:Get(base .. 'a', note('f'))");
  ASSERT_TRUE(StepUntil([&] { return RunLua("return #answers") == "7"; }));

  // Answers may arrive in any order, hence the sort. The digit is the state: 0 for success, 1 for
  // a network error and 2 for an HTTP error such as the 404. Failures pass nil as the body.
  EXPECT_EQ(RunLua("table.sort(answers) return table.unpack(answers)"),
            "a0GET b0POSThero=red%20knight c2nil d1nil e1nil f0GET g1nil");
}

TEST_F(HttpManagerTest, ADownloadFromNginxEndsWholeWhateverIsOnDisk) {
  const int port = FreePort();
  const auto nginx = StartNginx(port);

  // What lies on disk before a download, and the request expected after the HEAD. A whole target
  // needs none, a partial one asks for the rest, and a side file without a target or a target that
  // is too long means starting over.
  const struct {
    std::optional<std::string> target, sideFile;
    std::string bodyRequest;
  } cases[] = {
      {{}, {}, "GET - 200\n"},
      {content, {}, ""},
      {content.substr(0, 1000), {}, "GET bytes=1000- 206\n"},
      {content.substr(0, 1000), content.substr(1000, 500), "GET bytes=1500- 206\n"},
      {{}, "stale", "GET - 200\n"},
      {content + "too long", {}, "GET - 200\n"},
  };
  std::string requests;
  for (const auto& [target, sideFile, bodyRequest] : cases) {
    std::filesystem::remove_all(root() + "/downloads");
    if (target) WriteFile(kTarget, *target);
    if (sideFile) WriteFile(kSideFile, *sideFile);

    EXPECT_EQ(Download(Format("http://127.0.0.1:{0}/file", port)), NetState::Success);
    ExpectWhole();
    requests += "HEAD - 200\n" + bodyRequest;
    // The log line may appear after the client has its answer, so wait for the expected length.
    // The log is not cleared between cases, which is why requests accumulates.
    ASSERT_TRUE(StepUntil([&] { return ReadFile("access.log").size() >= requests.size(); }));
    EXPECT_EQ(ReadFile("access.log"), requests);
  }
  EXPECT_EQ(downloader->Progress(), 1);
}

TEST_F(HttpManagerTest, AServerWhoseCertificateIsNotTrustedGetsNoRequest) {
  WriteUntrustedCertificate(root() + "/key.pem", root() + "/certificate.pem");
  const int port = FreePort();
  const auto nginx = StartNginx(port, "ssl; ssl_certificate certificate.pem; ssl_certificate_key key.pem");

  std::optional<NetState> result;
  // The certificate names this address and is in date, so missing trust is what stops the
  // connection, and it does so before a request is sent.
  HttpManager::Instance()->Get(Format("https://127.0.0.1:{0}/file", port),
                               [&](NetState state, const auto&, const auto&) { result = state; });

  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result, NetState::NetworkError);
  EXPECT_EQ(ReadFile("access.log"), "");
}

TEST_F(HttpManagerTest, ABadAnswerSpoilsNoLaterAttempt) {
  enum class Conduct { Cuts, NotFound, IgnoresRange, SendsTooLittle };
  // Atomic, so that the handler may read it on another thread while the test changes it.
  std::atomic<Conduct> conduct;
  const HttpServer server([&](const HttpServer::Request& request) {
    HttpServer::Answer answer = HttpServer::Ranged(request, content);
    // HEAD stays truthful, so the client knows of 3000 bytes whatever the GET does.
    if (request.method == "HEAD") return answer;
    if (conduct == Conduct::Cuts) answer.cutAfter = 500;
    if (conduct == Conduct::NotFound) answer = {404, "error page"};
    if (conduct == Conduct::IgnoresRange) answer = {200, content};
    if (conduct == Conduct::SendsTooLittle) answer.body.resize(100);
    return answer;
  });
  WriteFile(kTarget, content.substr(0, 1000));

  conduct = Conduct::Cuts;
  EXPECT_EQ(Download(server.Url()), NetState::NetworkError);
  // The 500 bytes before the cut count on top of the 1000 on disk.
  EXPECT_EQ(downloader->DownloadedSize(), 1500);
  conduct = Conduct::NotFound;
  EXPECT_EQ(Download(server.Url()), NetState::HttpError);
  conduct = Conduct::SendsTooLittle;
  EXPECT_EQ(Download(server.Url()), NetState::NetworkError);
  // 1000 + 500 + 100: both short answers keep their bytes, and nothing of the error page got in
  // between.
  EXPECT_EQ(ReadFile(kTarget), content.substr(0, 1600));

  conduct = Conduct::IgnoresRange;
  EXPECT_EQ(Download(server.Url()), NetState::Success);
  // A 200 carries the file from its beginning, so it must replace the 1600 bytes; appending would
  // give 4600.
  EXPECT_EQ(downloader->DownloadedSize(), 3000);
  ExpectWhole();
}

TEST_F(HttpManagerTest, OnlyALengthThatWasAnnouncedCanBeReachedInFull) {
  std::atomic<bool> bodyAnnounced;
  const HttpServer server([&](const HttpServer::Request& request) {
    // HEAD announces no length in either round, which is why TotalSize stays 0. Without one on the
    // GET either, an end of data cannot be told from a cut, so the download fails although every
    // byte arrived.
    return HttpServer::Answer{.body = content, .announcesLength = request.method == "GET" && bodyAnnounced};
  });
  for (const bool announced : {false, true}) {
    bodyAnnounced = announced;
    std::filesystem::remove_all(root() + "/downloads");

    EXPECT_EQ(Download(server.Url()), announced ? NetState::Success : NetState::NetworkError);
    EXPECT_EQ(ReadFile(kTarget), content);
    EXPECT_EQ(downloader->TotalSize(), 0);
  }
}

TEST_F(HttpManagerTest, AFileErrorIsReportedAndFreesTheUrl) {
  const HttpServer server([](const HttpServer::Request&) { return HttpServer::Answer{200, ""}; });
  // A file of this name keeps the downloads folder from being created.
  WriteFile("downloads", "a file where the folder belongs");
  EXPECT_EQ(Download(server.Url()), NetState::NetworkError);

  std::filesystem::remove(root() + "/downloads");
  const auto first = HttpManager::Instance()->DownFile(server.Url(), root() + "/" + kTarget, nullptr);
  // A URL in flight yields its existing downloader, and the new path is not used.
  EXPECT_EQ(HttpManager::Instance()->DownFile(server.Url(), "ignored", nullptr), first);
  ASSERT_TRUE(StepUntil([&] { return first->IsDone() || first->IsFailed(); }));
  EXPECT_TRUE(first->IsDone());
  // Even an empty body has to leave a file behind.
  EXPECT_TRUE(Exists(kTarget));
}

}  // namespace
}  // namespace Brask
