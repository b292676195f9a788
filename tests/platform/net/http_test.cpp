/*
 * Checks HTTP requests against a small local server. A request is sent, progresses as frames are
 * stepped and is read once done. The server's answer echoes the method, a header and the body, so
 * the tests see what really went over the wire. Failures come in two kinds: a broken transfer is a
 * network error, while a complete answer with an error status is an HTTP error.
 */
#include "platform/net/http.h"

#include "tests/support/platform/engine_test.h"
#include "tests/support/platform/http_server.h"

namespace Brask::Engine {
namespace {

class HttpTest : public EngineTest {
 protected:
  // Sends it through the frames and waits for its end.
  void Run(HttpRequest& request) {
    request.Send();
    // A failed assertion leaves just this helper, so the calling test goes on to its own checks.
    ASSERT_TRUE(StepUntil([&] { return request.done(); }));
  }

  // Targets other than the two special ones look up X-Hero with at(), so a request to them has to
  // send that header.
  HttpServer server{[](const HttpServer::Request& request) {
    if (request.target == "/missing") return HttpServer::Answer{.status = 404, .body = "no such page"};
    if (request.target == "/cut") return HttpServer::Answer{.body = "0123456789", .cutAfter = 4};
    return HttpServer::Answer{.body = request.method + " " + request.headers.at("X-Hero") + " " + request.body,
                              .headers = {{"X-Answer", "yes"}}};
  }};
};

TEST_F(HttpTest, GetHeadAndPostSendTheirHeadersAndForm) {
  HttpRequest get({.url = server.Url("/page"), .headers = {{"X-Hero", "knight"}}});
  HttpRequest head({.url = server.Url("/page"), .method = HttpMethod::Head, .headers = {{"X-Hero", "knight"}}});
  HttpRequest post({.url = server.Url("/page"),
                    .method = HttpMethod::Post,
                    .headers = {{"X-Hero", "archer"}},
                    .form = {{"hero", "red knight"}, {"level", "3&4"}}});
  for (HttpRequest* request : {&get, &head, &post}) Run(*request);

  EXPECT_EQ(get.body(), "GET knight ");
  EXPECT_EQ(get.status(), 200);
  // Header names are matched without regard to case.
  EXPECT_EQ(get.Header("x-answer"), "yes");
  // GET, a blank, knight and a blank make 3 + 1 + 6 + 1 = 11 bytes; the request body at the end is
  // empty.
  EXPECT_EQ(get.bytesReceived(), 11);
  EXPECT_EQ(get.progress(), 1);
  EXPECT_EQ(head.body(), "");
  EXPECT_EQ(head.Header("X-Answer"), "yes");
  // The ampersand inside a value is escaped to %26, since a bare one would start a new field.
  EXPECT_EQ(post.body(), "POST archer hero=red%20knight&level=3%264");
  EXPECT_EQ(server.requests().back().headers.at("Content-Type"), "application/x-www-form-urlencoded");
  for (HttpRequest* request : {&get, &head, &post}) EXPECT_FALSE(request->failed()) << request->error();
}

TEST_F(HttpTest, AnHttpErrorIsNotANetworkError) {
  struct Case {
    std::string target;
    bool networkError;
    bool httpError;
  };
  // The cut answer stops after 4 of its 10 bytes, which makes it a network error although the
  // server did respond.
  for (const Case& c : {Case{"/missing", false, true}, Case{"/cut", true, false}}) {
    HttpRequest request({.url = server.Url(c.target)});
    Run(request);
    EXPECT_EQ(request.networkError(), c.networkError) << c.target;
    EXPECT_EQ(request.httpError(), c.httpError) << c.target;
    EXPECT_FALSE(request.error().empty()) << c.target;
  }
  HttpRequest missing({.url = server.Url("/missing")});
  Run(missing);
  EXPECT_EQ(missing.error(), "HTTP 404");
  // The page sent with an error status stays readable.
  EXPECT_EQ(missing.body(), "no such page");
}

TEST_F(HttpTest, AnAbortEndsTheRequestWithANetworkError) {
  HttpRequest request({.url = server.Url("/page"), .headers = {{"X-Hero", "knight"}}});
  request.Send();
  // No frame has run yet, so the abort meets a request that is still under way. It still has to
  // reach done, or code waiting for its end would hang.
  request.Abort();
  StepFrames(3);

  EXPECT_TRUE(request.done());
  EXPECT_TRUE(request.networkError());
  EXPECT_FALSE(request.httpError());
}

TEST_F(HttpTest, ABodyGoesToItsFileButAnErrorPageDoesNot) {
  std::vector<int32_t> asked;
  const auto toFile = [&](int32_t status) {
    asked.push_back(status);
    return BodyFile{root() + "/download"};
  };
  HttpRequest missing({.url = server.Url("/missing"), .bodyFile = toFile});
  Run(missing);
  HttpRequest page({.url = server.Url("/page"), .headers = {{"X-Hero", "knight"}}, .bodyFile = toFile});
  Run(page);

  // The callback is not asked about the 404, so an error page cannot overwrite the download.
  EXPECT_THAT(asked, testing::ElementsAre(200));
  EXPECT_EQ(ReadFile("download"), "GET knight ");
  // Bytes written to the file are counted but not kept in memory as well.
  EXPECT_EQ(page.body(), "");
  EXPECT_EQ(page.bytesReceived(), 11);
}

}  // namespace
}  // namespace Brask::Engine
