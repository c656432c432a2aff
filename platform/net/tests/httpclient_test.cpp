// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/httpclient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/core/thread.h"
#include "platform/net/testserver/testserver.h"

namespace zt::net {
namespace {

using testing::Reply;
using testing::ServedRequest;
using testing::TestServer;

// Checks Perform from end to end against local servers: what goes out on the wire, what comes
// back, and which error each refusal or failure gives. Get makes a request with default settings,
// and each test then changes the fields it is about. Handlers often echo the method, body or Host
// header, so the reply itself proves what the server saw, while request counts prove that a
// refused request never arrived. Where a transfer runs on its own thread, the test waits for the
// server to stall before it acts and joins before it reads the response.
HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

TEST(HttpClient, GetPostAndHeadReachTheServerAsSent) {
  TestServer server;
  server.Serve("/page", Reply::Html("<p>hello</p>").WithHeader("X-Extra", "1"));
  server.Serve("/form", [](const ServedRequest& r) { return Reply::Html(r.method + ":" + r.body); });

  HttpRequest get = Get(server.Url("/page?q=a%26b"));
  get.userAgent = "Zandrel Educational Systems Product";
  get.headers.push_back({"Accept-Language", "en"});
  HttpResponse res = Perform(get);
  ASSERT_TRUE(res.Ok()) << res.detail;
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.body, "<p>hello</p>");
  // Counts body bytes: "<p>hello</p>" is 3 + 5 + 4 = 12.
  EXPECT_EQ(res.received, 12);
  // Header names match in any case: the server sent X-Extra.
  EXPECT_EQ(res.HeaderValue("x-extra"), "1");
  EXPECT_EQ(res.Charset(), "utf-8");
  ServedRequest seen = server.Requests().back();
  EXPECT_EQ(seen.method, "GET");
  // The target arrives with its escape intact. Only QueryValue decodes it, so the escaped & stays
  // part of the value and does not start a second parameter.
  EXPECT_EQ(seen.target, "/page?q=a%26b");
  EXPECT_EQ(seen.QueryValue("q"), "a&b");
  EXPECT_EQ(seen.HeaderValue("User-Agent"), "Zandrel Educational Systems Product");
  EXPECT_EQ(seen.HeaderValue("Accept-Language"), "en");

  HttpRequest post = Get(server.Url("/form"));
  post.method = Method::kPost;
  post.body = "username=a%20b&x=5";
  res = Perform(post);
  // The body goes out byte for byte. The caller has to encode it, even though the form content
  // type is filled in when none is given.
  EXPECT_EQ(res.body, "POST:username=a%20b&x=5");
  seen = server.Requests().back();
  EXPECT_EQ(seen.HeaderValue("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.FormValue("username"), "a b");

  HttpRequest head = Get(server.Url("/page"));
  head.method = Method::kHead;
  res = Perform(head);
  EXPECT_TRUE(res.Ok());
  EXPECT_EQ(res.status, 200);
  EXPECT_TRUE(res.body.empty());
  EXPECT_EQ(server.Requests().back().method, "HEAD");
}

TEST(HttpClient, AnErrorStatusIsTheCallersToRead) {
  TestServer server;
  HttpResponse res = Perform(Get(server.Url("/missing")));
  // Ok() says that the exchange completed, not that the server agreed: a 404 is Ok with its status
  // and page filled in.
  EXPECT_TRUE(res.Ok());
  EXPECT_EQ(res.status, 404);
  EXPECT_EQ(res.body, "<p>Not Found</p>");
}

TEST(HttpClient, AddressesAndSchemesThatAreRefused) {
  struct Case {
    std::string url;
    bool allowFtp;
    NetError expected;
  };
  // Schemes are compared without regard to case, and a known form with a scheme that is not
  // allowed is told apart from text that is no usable address at all. FTP is refused here because
  // allowFtp is false.
  const Case cases[] = {
      {"file:///etc/passwd", false, NetError::kSchemeRefused},
      {"FILE:///etc/passwd", false, NetError::kSchemeRefused},
      {"gopher://127.0.0.1/", false, NetError::kSchemeRefused},
      {"ftp://127.0.0.1:1/file", false, NetError::kSchemeRefused},
      {"not an address", false, NetError::kBadUrl},
      {"", false, NetError::kBadUrl},
      {"http://", false, NetError::kBadUrl},
  };
  for (const Case& c : cases) {
    HttpRequest r = Get(c.url);
    r.allowFtp = c.allowFtp;
    EXPECT_EQ(Perform(r).error, c.expected) << c.url;
  }
}

TEST(HttpClient, ConnectionRefused) {
  int port;
  {
    // The inner scope ends the server but keeps its number, which gives a port that was free a
    // moment ago and now has no listener.
    TestServer gone;
    port = gone.Port();
  }
  EXPECT_EQ(Perform(Get("http://127.0.0.1:" + std::to_string(port) + "/")).error, NetError::kConnect);
}

TEST(HttpClient, RedirectionsFollowOnlyToAllowedSchemes) {
  TestServer http;
  TestServer https(TestServer::kHttps);
  // Echoes method and body, which shows whether a POST survived the redirection.
  http.Serve("/final", [](const ServedRequest& r) { return Reply::Html(r.method + " " + r.body); });
  https.Serve("/final", Reply::Html("secure"));
  http.Serve("/relative", Reply::Redirect("/final"));
  http.Serve("/to-https", Reply::Redirect(https.Url("/final")));
  http.Serve("/to-file", Reply::Redirect("file:///etc/passwd"));
  http.Serve("/to-ftp", Reply::Redirect("ftp://127.0.0.1/x"));
  http.Serve("/to-data", Reply::Redirect("data:text/plain,hi"));
  http.Serve("/loop", Reply::Redirect("/loop"));
  // A 303 turns the POST into a GET and drops the body, giving "GET ". A 307 repeats the request
  // as it was, giving "POST a=1".
  http.Serve("/post303", Reply::Redirect("/final", 303));
  http.Serve("/post307", Reply::Redirect("/final", 307));
  http.Serve("/to-lan", Reply::Redirect("http://10.255.255.1/x"));
  http.Serve("/to-metadata", Reply::Redirect("http://169.254.169.254/latest"));
  http.Serve("/to-lan6", Reply::Redirect("http://[fd00::1]/x"));
  // The step from https down to http is refused, while /to-https on the plain server, the step up,
  // is followed.
  https.Serve("/to-http", Reply::Redirect(http.Url("/final")));
  https.Serve("/to-https", Reply::Redirect("/final"));

  struct Case {
    std::string url;
    Method method;
    NetError error;
    std::string body;
  };
  const Case cases[] = {
      {http.Url("/relative"), Method::kGet, NetError::kOk, "GET "},
      {http.Url("/to-https"), Method::kGet, NetError::kOk, "secure"},
      {https.Url("/to-https"), Method::kGet, NetError::kOk, "secure"},
      {https.Url("/to-http"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/to-file"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/to-ftp"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/to-data"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/loop"), Method::kGet, NetError::kTooManyRedirects, ""},
      // A request to the machine itself goes on only to the machine or
      // out: never onto the local network.
      {http.Url("/to-lan"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/to-metadata"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/to-lan6"), Method::kGet, NetError::kRedirectRefused, ""},
      {http.Url("/post303"), Method::kPost, NetError::kOk, "GET "},
      {http.Url("/post307"), Method::kPost, NetError::kOk, "POST a=1"},
  };
  for (const Case& c : cases) {
    HttpRequest r = Get(c.url);
    r.method = c.method;
    // Set for the GET cases too: their expected "GET " shows that a body is not sent with that
    // method.
    r.body = "a=1";
    r.caFile = https.AuthorityFile();  // kept on every hop
    const HttpResponse res = Perform(r);
    EXPECT_EQ(res.error, c.error) << c.url << ": " << res.detail;
    if (c.error == NetError::kOk) {
      EXPECT_EQ(res.body, c.body) << c.url;
      EXPECT_EQ(res.status, 200);
    } else {
      EXPECT_TRUE(res.body.empty()) << c.url;  // a redirection's own body is never handed on
    }
  }

  // With following switched off the redirection itself is the result, so its status and Location
  // can be read.
  HttpRequest noFollow = Get(http.Url("/relative"));
  noFollow.followRedirects = false;
  const HttpResponse res = Perform(noFollow);
  EXPECT_EQ(res.status, 302);
  EXPECT_EQ(res.HeaderValue("Location"), "/final");
}

TEST(HttpClient, ThroughAProxyOnTheMachineARedirectionIsJudgedByItsOwnTarget) {
  // A school's proxy on the machine itself: it answers for the sites, and
  // a site's redirection to the machine must not reach the machine.
  TestServer proxy, local;
  local.Serve("/secret", Reply::Html("private"));
  // A client sends a plain http proxy the whole address as its target, so these replies are served
  // under full addresses and not under paths.
  proxy.Serve("http://site.example.test/start", Reply::Redirect(local.Url("/secret")));
  proxy.Serve("http://site.example.test/away", Reply::Redirect("http://other.example.test/final"));
  proxy.Serve("http://other.example.test/final", Reply::Html("elsewhere"));
  ::setenv("http_proxy", proxy.Url("").c_str(), 1);
  // The proxy variable belongs to the whole process. Both requests run while it is set, and it is
  // removed before the checks so that later tests connect directly.
  const HttpResponse refused = Perform(Get("http://site.example.test/start"));
  const HttpResponse followed = Perform(Get("http://site.example.test/away"));
  ::unsetenv("http_proxy");
  EXPECT_EQ(refused.error, NetError::kRedirectRefused) << refused.detail;
  EXPECT_TRUE(refused.body.empty());
  EXPECT_EQ(local.RequestCount(), 0u);
  EXPECT_TRUE(followed.Ok()) << followed.detail;
  EXPECT_EQ(followed.body, "elsewhere");
}

TEST(HttpClient, CertificatesAreAlwaysChecked) {
  TestServer https(TestServer::kHttps);
  https.Serve("/", Reply::Html("secure"));
  // Without the test authority the server is not trusted.
  HttpResponse res = Perform(Get(https.Url("/")));
  EXPECT_EQ(res.error, NetError::kTls) << res.detail;
  // The handshake fails before any HTTP is sent, so the server records no request.
  EXPECT_EQ(https.RequestCount(), 0u);

  HttpRequest trusted = Get(https.Url("/"));
  trusted.caFile = https.AuthorityFile();
  res = Perform(trusted);
  EXPECT_TRUE(res.Ok()) << res.detail;
  EXPECT_EQ(res.body, "secure");

  // A name the certificate does not hold is refused, trusted authority or not.
  ASSERT_TRUE(trusted.loopbackHosts.Add("impostor.test", https.Port()));
  trusted.url = "https://impostor.test:" + std::to_string(https.Port()) + "/";
  // The mapping makes the name reach this very server and the authority is trusted, so what fails
  // is the match between the name and the certificate.
  EXPECT_EQ(Perform(trusted).error, NetError::kTls);
}

TEST(HttpClient, LoopbackHostsReachOnlyLoopbackAddresses) {
  TestServer server;
  server.Serve("/", [](const ServedRequest& r) { return Reply::Html(r.HeaderValue("Host")); });
  HttpRequest r = Get("http://en.example.test:" + std::to_string(server.Port()) + "/");
  // Three ways to be refused: an address outside loopback, a colon in the name, and port 0. A
  // refused Add leaves no entry behind.
  EXPECT_FALSE(r.loopbackHosts.Add("example.test", server.Port(), "192.0.2.1"));
  EXPECT_FALSE(r.loopbackHosts.Add("bad:name", server.Port()));
  EXPECT_FALSE(r.loopbackHosts.Add("en.example.test", 0));
  EXPECT_TRUE(r.loopbackHosts.Entries().empty());
  ASSERT_TRUE(r.loopbackHosts.Add("en.example.test", server.Port()));
  const HttpResponse res = Perform(r);
  EXPECT_TRUE(res.Ok()) << res.detail;
  // The mapping changes only where the connection goes: the server still sees the name and port of
  // the address asked for.
  EXPECT_EQ(res.body, "en.example.test:" + std::to_string(server.Port()));
}

TEST(HttpClient, ProgressRisesToTheWholeBody) {
  TestServer server;
  Reply big = Reply::Html("0123456789");
  big.size = 300000;
  server.Serve("/big", big);
  std::vector<std::pair<int64_t, int64_t>> seen;
  HttpRequest r = Get(server.Url("/big"));
  r.progress = [&](int64_t got, int64_t total) { seen.emplace_back(got, total); };
  const HttpResponse res = Perform(r);
  ASSERT_TRUE(res.Ok());
  EXPECT_EQ(res.body.size(), 300000u);
  // 300000 is a multiple of 10, so the repeated pattern ends on a whole "0123456789".
  EXPECT_EQ(res.body.substr(299990), "0123456789");
  ASSERT_GE(seen.size(), 2u);
  // Each report must show more bytes than the one before: a repeated count fails as well as a
  // falling one.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].first, seen[i - 1].first);
  EXPECT_EQ(seen.back().first, 300000);
  EXPECT_EQ(seen.back().second, 300000);
}

TEST(HttpClient, HostileRepliesEndWithAClearError) {
  TestServer server;
  Reply huge = Reply::Html("abcdefgh");
  // 8 MiB, against the limit of 1 MiB set on every request below.
  huge.size = 8 << 20;
  server.Serve("/huge", huge);
  Reply hugeUnannounced = huge;
  // With no length announced the limit cannot be judged from the headers: the bytes have to be
  // counted as they arrive.
  hugeUnannounced.noLength = true;
  server.Serve("/huge-unannounced", hugeUnannounced);
  Reply truncated = Reply::Html(std::string(1000, 'a'));
  // Promises 5000 bytes and delivers 1000. A body that stops early is an error and not a short
  // success.
  truncated.announcedSize = 5000;
  server.Serve("/truncated", truncated);
  Reply empty = Reply::Html("");
  server.Serve("/empty", empty);
  server.Serve("/many-headers", [](const ServedRequest&) {
    Reply r = Reply::Html("x");
    // The values come to 5000 * 80 = 400000 bytes, and with the names the headers still stay below
    // the 1 MiB given to the body. The error therefore shows that headers have a bound of their
    // own.
    for (int i = 0; i < 5000; ++i) r.headers.push_back({"X-Filler-" + std::to_string(i), std::string(80, 'h')});
    return r;
  });

  struct Case {
    const char* path;
    NetError error;
  };
  const Case cases[] = {
      {"/huge", NetError::kTooLarge},
      {"/huge-unannounced", NetError::kTooLarge},
      {"/truncated", NetError::kReceive},
      {"/empty", NetError::kOk},
      {"/many-headers", NetError::kTooLarge},
  };
  for (const Case& c : cases) {
    HttpRequest r = Get(server.Url(c.path));
    r.maxBytes = 1 << 20;
    const HttpResponse res = Perform(r);
    EXPECT_EQ(res.error, c.error) << c.path << ": " << res.detail;
    // Holds for failed requests too: whatever part of a body is handed back stays within the
    // limit.
    EXPECT_LE(res.body.size(), static_cast<std::size_t>(1 << 20)) << c.path;
  }
}

TEST(HttpClient, CancelEndsAStalledTransferAtOnce) {
  TestServer server;
  Reply slow = Reply::Html(std::string(10000, 's'));
  slow.stallAfter = 4000;
  server.Serve("/slow", slow);
  std::atomic<bool> cancel{false};
  HttpRequest r = Get(server.Url("/slow"));
  r.cancel = &cancel;
  r.stallTimeoutMs = 0;
  HttpResponse res;
  zt::Thread transfer([&] { res = Perform(r); });
  // Makes sure that the transfer is under way, with 4000 of 10000 bytes sent, before the flag is
  // set.
  ASSERT_TRUE(server.WaitForStalls(1));
  const auto start = std::chrono::steady_clock::now();
  cancel = true;
  transfer.Join();
  // libcurl calls back at least once a second even while nothing arrives.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(res.error, NetError::kCancelled);
  EXPECT_LE(res.body.size(), 4000u);
  server.ReleaseStalls();

  // A flag already set stops the request before it is sent.
  server.ClearRequests();
  // The request still points to the flag, which is still true. The record was cleared first, so a
  // count of 0 can only mean that nothing new was sent.
  EXPECT_EQ(Perform(r).error, NetError::kCancelled);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(HttpClient, AStalledReplyTimesOut) {
  TestServer server;
  Reply slow = Reply::Html("abc");
  slow.stallAfter = 1;
  server.Serve("/slow", slow);
  HttpRequest r = Get(server.Url("/slow"));
  // The server holds the reply after one of three bytes, so only this limit of 300 ms ends the
  // request.
  r.timeoutMs = 300;
  EXPECT_EQ(Perform(r).error, NetError::kTimeout);
  server.ReleaseStalls();
}

TEST(NetError, EveryCodeHasItsText) {
  EXPECT_TRUE(NetErrorText(NetError::kOk).empty());
  // Relies on the codes running without gaps from 1 to kFailed as the last one. A code added after
  // kFailed would not be checked here.
  for (int i = 1; i <= static_cast<int>(NetError::kFailed); ++i) {
    EXPECT_FALSE(NetErrorText(static_cast<NetError>(i)).empty()) << i;
  }
  EXPECT_EQ(NetErrorText(NetError::kRedirectRefused),
            "The server sent the request on to an address that is not allowed.");
}

}  // namespace
}  // namespace zt::net
