// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/testserver/testserver.h"

#include <gtest/gtest.h>

#include "platform/core/thread.h"

namespace zt::net::testing {
namespace {

// Checks the test server itself, since the other tests trust what it records and how it ends. A
// ServedRequest filled by hand exercises the decoding without a network, and live servers show
// their addresses and their shutdown.
TEST(TestServer, RecordsWhatClientsSentAndDecodesFormsAndCookies) {
  ServedRequest r;
  r.query = "q=AT%26T&empty=&plus=a+b";
  r.body = "username=me&password=p%40ss";
  // The header name is in lower case on purpose: Cookie must find it all the same, and pick one
  // pair out of the list.
  r.headers = {{"cookie", "a=1; member=xyz; b=2"}};
  EXPECT_EQ(r.QueryValue("q"), "AT&T");
  EXPECT_EQ(r.QueryValue("plus"), "a b");
  EXPECT_EQ(r.QueryValue("empty"), "");
  EXPECT_EQ(r.QueryValue("none"), "");
  EXPECT_EQ(r.FormValue("password"), "p@ss");
  EXPECT_EQ(r.Cookie("member"), "xyz");
  EXPECT_EQ(r.Cookie("c"), "");
}

TEST(TestServer, BindsLoopbackOnItsOwnPort) {
  TestServer a;
  TestServer b(TestServer::kHttps);
  EXPECT_NE(a.Port(), b.Port());
  EXPECT_EQ(a.BaseUrl(), "http://127.0.0.1:" + std::to_string(a.Port()));
  EXPECT_EQ(b.Url("/x"), "https://127.0.0.1:" + std::to_string(b.Port()) + "/x");
  EXPECT_FALSE(b.AuthorityFile().empty());
  EXPECT_TRUE(a.AuthorityFile().empty());
}

TEST(TestServer, AStoppedServerReleasesItsStalledReplies) {
  auto server = std::make_unique<TestServer>();
  Reply slow = Reply::Html("abcdef");
  // Two of six bytes go out, so the client is still waiting for four when the server is destroyed.
  slow.stallAfter = 2;
  server->Serve("/slow", slow);
  HttpRequest req;
  req.url = server->Url("/slow");
  HttpResponse res;
  zt::Thread client([&] { res = Perform(req); });
  ASSERT_TRUE(server->WaitForStalls(1));
  server.reset();  // must not hang on the held reply
  client.Join();
  EXPECT_EQ(res.error, NetError::kReceive);
}

}  // namespace
}  // namespace zt::net::testing
