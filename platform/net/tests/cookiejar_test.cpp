// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/cookiejar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/core/thread.h"
#include "platform/net/httpclient.h"
#include "platform/net/testserver/testserver.h"

namespace zt::net {
namespace {

using testing::Reply;
using testing::ServedRequest;
using testing::TestServer;

// Runs real requests against servers inside the test process and reads a jar's behaviour from two
// sides: the list the jar reports and the cookies the server says it received. GetWith puts a
// shared jar into one plain request, so calls made with the same jar act as one visitor and calls
// with another jar, or with none, as a stranger. The tests cover separation between jars,
// redirections with secure cookies, and one jar used from several threads.
HttpResponse GetWith(const std::string& url, std::shared_ptr<CookieJar> jar,
                     const LoopbackHosts& hosts = {}) {
  HttpRequest r;
  r.url = url;
  r.cookies = std::move(jar);
  r.loopbackHosts = hosts;
  return Perform(r);
}

TEST(CookieJar, ALogInLivesOnInTheSitesJarOnly) {
  TestServer server;
  server.Serve("/login", Reply::Html("welcome").WithHeader("Set-Cookie", "member=42; Path=/"));
  // Echoes the cookie as it arrived, so the body shows what was really sent: with no cookie it is
  // "member " and nothing after it.
  server.Serve("/who", [](const ServedRequest& r) { return Reply::Html("member " + r.Cookie("member")); });
  auto site = std::make_shared<CookieJar>();
  auto other = std::make_shared<CookieJar>();
  ASSERT_TRUE(GetWith(server.Url("/login"), site).Ok());
  // The jar lists bare name=value pairs: "member=42; Path=/" comes back as "member=42".
  EXPECT_EQ(site->Cookies(), std::vector<std::string>{"member=42"});
  EXPECT_EQ(GetWith(server.Url("/who"), site).body, "member 42");
  EXPECT_EQ(GetWith(server.Url("/who"), other).body, "member ");
  EXPECT_EQ(GetWith(server.Url("/who"), nullptr).body, "member ");
  site->Clear();
  EXPECT_TRUE(site->Cookies().empty());
  EXPECT_EQ(GetWith(server.Url("/who"), site).body, "member ");
}

TEST(CookieJar, CookiesFollowRedirectionsAndSecureOnesStayOnHttps) {
  // Loopback addresses count as secure to libcurl, as to browsers: the
  // site gets a name of its own.
  TestServer http;
  TestServer https(TestServer::kHttps, {"site.test"});
  LoopbackHosts site;
  ASSERT_TRUE(site.Add("site.test", http.Port()));
  // Cookies are kept per host, not per port, so with one name for both servers the scheme is the
  // only difference that can hold a cookie back.
  ASSERT_TRUE(site.Add("site.test", https.Port()));
  const std::string httpBase = "http://site.test:" + std::to_string(http.Port());
  const std::string httpsBase = "https://site.test:" + std::to_string(https.Port());
  https.Serve("/login", Reply::Redirect("/home").WithHeader("Set-Cookie", "session=s1; Secure; Path=/")
                            .WithHeader("Set-Cookie", "plain=p1; Path=/"));
  https.Serve("/home", [](const ServedRequest& r) { return Reply::Html(r.Cookie("session")); });
  http.Serve("/who", [](const ServedRequest& r) {
    return Reply::Html("[" + r.Cookie("session") + "|" + r.Cookie("plain") + "]");
  });
  auto jar = std::make_shared<CookieJar>();
  HttpRequest login;
  login.url = httpsBase + "/login";
  login.cookies = jar;
  login.caFile = https.AuthorityFile();
  login.loopbackHosts = site;
  const HttpResponse res = Perform(login);
  ASSERT_TRUE(res.Ok()) << res.detail;
  EXPECT_EQ(res.body, "s1");  // set with the redirection, sent to its target
  // Same host, plain http: the secure cookie is withheld.
  EXPECT_EQ(GetWith(httpBase + "/who", jar, site).body, "[|p1]");
}

// Meant for TSan: one jar under many requests at once.
TEST(CookieJar, ManyThreadsShareOneJar) {
  TestServer server;
  std::atomic<int> counter{0};
  server.Serve("/count", [&](const ServedRequest& r) {
    const int n = ++counter;
    return Reply::Html(r.Cookie("seen")).WithHeader("Set-Cookie", "seen=" + std::to_string(n));
  });
  auto jar = std::make_shared<CookieJar>();
  std::vector<zt::Thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([&] {
      for (int j = 0; j < 5; ++j) {
        if (GetWith(server.Url("/count"), jar).Ok()) ++ok;
      }
    });
  }
  for (zt::Thread& t : threads) t.Join();
  // Six threads with five requests each make 30, and one failure would leave the count short.
  EXPECT_EQ(ok, 30);
  // Every reply sets the same cookie name, so each replaces the last. Which number stays depends
  // on the order of the threads, hence only the prefix is compared.
  ASSERT_EQ(jar->Cookies().size(), 1u);
  EXPECT_EQ(jar->Cookies()[0].rfind("seen=", 0), 0u);
}

}  // namespace
}  // namespace zt::net
