// Zandrel Tessaly - GPL-3.0-or-later
// Addresses, languages, the searchable file, local files and page walks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "controls/onlinebooks/booktransport.h"
#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/languages.h"
#include "controls/onlinebooks/localfile.h"
#include "controls/onlinebooks/searchablefile.h"
#include "controls/onlinebooks/urls.h"
#include "platform/testing/testroots.h"

namespace bibliant {
namespace {

// Checks the helpers under the book sites, mostly by comparing a call's result with a fixed value.
// The tests share no state and can run in any order. Those for the searchable file and the local
// file work on real files, each in a temporary folder of its own, and there the order of calls
// within the test matters, since a search moves the file's position and a created file takes up
// its name.
TEST(Urls, SplitAndCombine) {
  auto p = SplitUrl("https://www.example.org:8443/web/x.html?a=1");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->scheme, "https");
  EXPECT_EQ(p->host, "www.example.org");
  EXPECT_EQ(p->port, 8443);
  EXPECT_EQ(p->object, "/web/x.html?a=1");
  EXPECT_EQ(p->Origin(), "https://www.example.org:8443");
  // Without a path the object is a single slash, and without a port the scheme decides.
  EXPECT_EQ(SplitUrl("http://h")->object, "/");
  EXPECT_EQ(SplitUrl("http://h")->port, 80);
  EXPECT_FALSE(SplitUrl("www.example.org/x"));
  EXPECT_FALSE(SplitUrl("http://:80/x"));
  // The highest port number is 65535.
  EXPECT_FALSE(SplitUrl("http://h:99999/"));
  EXPECT_EQ(SplitUrl("http://h:/x")->port, 80);

  // A reference replaces what follows the base's last slash, and a bare query keeps the path. For
  // /a/b with ./c/../d the folder is /a/, c is entered and left again, and /a/d remains with port
  // 8080 kept. A reference that names a network path without a host gives an empty string.
  struct Case {
    const char* base;
    const char* ref;
    const char* out;
  } cases[] = {
      {"http://h/a/b/c.html", "d.html", "http://h/a/b/d.html"},
      {"http://h/a/b/c.html", "../d.html", "http://h/a/d.html"},
      {"http://h/a/b/c.html", "/web/x?y=1", "http://h/web/x?y=1"},
      {"http://h/a/b/c.html?q=1", "?start=50", "http://h/a/b/c.html?start=50"},
      {"http://h/a/", "SingleTitle.html?submittitleid=7", "http://h/a/SingleTitle.html?submittitleid=7"},
      {"http://h/a/", "https://other/x", "https://other/x"},
      {"https://h/a/", "//cdn/x", "https://cdn/x"},
      {"http://h:8080/a/b", "./c/../d", "http://h:8080/a/d"},
      // A network path with an empty port, and one without a host.
      {"http://h/a", "//cdn:/x", "http://cdn/x"},
      {"http://h/a", "//cdn:?q", "http://cdn?q"},
      {"http://h/a", "////x", ""},
      {"http://h/a", "//:80/x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CombineUrl(c.base, c.ref), c.out) << c.base << " + " << c.ref;
}

TEST(Languages, TagsAndIdentifiers) {
  // Only the low byte is compared, which leaves the region open for a bare tag.
  EXPECT_EQ(LcidFromTag("en") & 0xFF, 9u);
  EXPECT_EQ(LcidFromTag("en-US"), 0x0409u);
  EXPECT_EQ(LcidFromTag("EN-gb"), 0x0809u);
  EXPECT_EQ(LcidFromTag("it"), 0x0410u);
  // Zero stands for an unknown or empty tag, and turns back into an empty tag below.
  EXPECT_EQ(LcidFromTag("xx"), 0u);
  EXPECT_EQ(LcidFromTag(""), 0u);
  EXPECT_EQ(TagFromLcid(9), "en");
  EXPECT_EQ(TagFromLcid(0x0410), "it");
  EXPECT_EQ(TagFromLcid(0), "");
}

TEST(Patterns, StarAndQuestionMark) {
  EXPECT_TRUE(MatchesPattern("news1.zni", "*.zni", false));
  // The pattern must cover the whole name, not just a part of it.
  EXPECT_FALSE(MatchesPattern("news1.zni.bak", "*.zni", false));
  // The last argument makes the match ignore case.
  EXPECT_TRUE(MatchesPattern("BookshareIndex2.ZIP", "BookshareIndex*.zip", true));
  EXPECT_FALSE(MatchesPattern("BookshareIndex2.ZIP", "BookshareIndex*.zip", false));
  EXPECT_TRUE(MatchesPattern("a", "?", false));
  EXPECT_TRUE(MatchesPattern("", "*", false));
}

TEST(Patterns, FtpListings) {
  // Both the Unix and the DOS style of listing are read, even mixed. Folders, the total line and
  // unreadable lines are dropped, and a name may contain blanks.
  const std::vector<FtpEntry> files = ParseFtpListing(
      "total 3\r\n"
      "-rw-r--r--   1 ftp  ftp      1234 Jan 01 12:00 news 1.zni\r\n"
      "drwxr-xr-x   2 ftp  ftp      4096 Jan 01 12:00 old\r\n"
      "01-02-03  12:00PM            77 BookshareIndex2.zip\r\n"
      "01-02-03  12:00PM       <DIR>    folder\r\n"
      "garbage\r\n");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "news 1.zni");
  EXPECT_EQ(files[0].size, 1234u);
  EXPECT_EQ(files[1].name, "BookshareIndex2.zip");
  EXPECT_EQ(files[1].size, 77u);
}

TEST(SearchableFile, FindsAPatternAcrossTheBlockBoundary) {
  const std::string dir = zt::testing::MakeTempDir("sfile");
  // The 8188 filler bytes put the ten-byte pattern at offsets 8188 to 8197, across the boundary at
  // 8191.
  std::string bytes(8191 - 3, 'x');
  bytes += "</script>\nrest";
  zt::testing::WriteFile(dir + "/f", bytes);
  CSearchableFile f;
  ASSERT_TRUE(f.OpenRead(dir + "/f"));
  EXPECT_EQ(f.Find("</script>\n", false), 8191 - 3);
  // A hit leaves the position just after the pattern, here 8198; a miss puts it back to 0.
  EXPECT_EQ(f.Position(), static_cast<int64_t>(8191 - 3 + 10));
  EXPECT_EQ(f.Find("absent", false), -1);
  EXPECT_EQ(f.Position(), 0);
  // A zero byte ends the search within its block.
  zt::testing::WriteFile(dir + "/g", std::string("ab\0cd", 5));
  // The length given above keeps the zero byte in the string, so "cd" really is in the file,
  // behind it.
  ASSERT_TRUE(f.OpenRead(dir + "/g"));
  EXPECT_EQ(f.Find("cd", false), -1);
}

TEST(LocalFile, CleanNamesAndNeverReplace) {
  // Separators are removed and dots stay, so the result can no longer name another folder.
  EXPECT_EQ(CleanFileName("../../etc/passwd"), "....etcpasswd");
  EXPECT_EQ(CleanFileName(".."), "download");
  EXPECT_EQ(CleanFileName(""), "download");
  EXPECT_EQ(CleanFileName("a\\b\r\n.txt"), "ab.txt");
  // The name comes in as single-byte text and is returned as UTF-8.
  EXPECT_EQ(CleanFileName("caf\xE9.txt"), "caf\xC3\xA9.txt");
  EXPECT_EQ(CleanFileName(std::string(300, 'n') + ".zip").size(), 200u);

  const std::string dir = zt::testing::MakeTempDir("local");
  zt::testing::WriteFile(dir + "/book.txt", "old");
  LocalFile a;
  ASSERT_TRUE(a.Create("book.txt", dir));
  // The number goes before the extension, so the file type survives.
  EXPECT_EQ(a.Path(), dir + "/book (2).txt");
  ASSERT_TRUE(a.Write("new", 3));
  // Without this call the file would be deleted when its object goes, as happens to broken.bin
  // below.
  ASSERT_TRUE(a.Keep());
  EXPECT_EQ(zt::testing::ReadFile(dir + "/book.txt"), "old");
  struct stat st {};
  ASSERT_EQ(::stat(a.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // never executable
  {
    LocalFile b;
    ASSERT_TRUE(b.Create("broken.bin", dir));
    b.Write("x", 1);
  }  // not kept: removed
  EXPECT_FALSE(std::filesystem::exists(dir + "/broken.bin"));
  // A link planted under the name is never followed.
  std::filesystem::create_symlink(dir + "/book.txt", dir + "/link.txt");
  LocalFile c;
  ASSERT_TRUE(c.Create("link.txt", dir));
  // The link itself counts as a name already taken, so the next free number is used.
  EXPECT_EQ(c.Path(), dir + "/link (2).txt");
}

TEST(HtmlScan, NodeTextsAndWalks) {
  html::CParsedHTML page(
      "<p>x</p><a href=\"one.htm\" name=\"titolo\">Jos&eacute; <b>Bold</b> Name</a>"
      "<td>cell</td><br/><a href='two'>2</a>");
  html::CHTMLNode* a = html::FirstElement(page, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(html::GetAttribute(a, "HREF"), "one.htm");
  // The text is rebuilt from the parsed node: the tag name becomes upper case, the attributes stay
  // as written.
  EXPECT_EQ(html::GetNodeText(a), "<A href=\"one.htm\" name=\"titolo\">");
  // Inner text loses its tags but keeps its entities undecoded.
  EXPECT_EQ(html::GetInnerText(a), "Jos&eacute; Bold Name");
  EXPECT_EQ(html::ElementContent(a), "Jos&eacute; <B>Bold</B> Name");
  html::CHTMLNode* td = html::FindElement(a, "td");
  EXPECT_EQ(html::GetTextBetween(a, false, td, false), "Jos&eacute; Bold Name");
  html::CHTMLNode* br = html::FindElement(a, "br");
  EXPECT_EQ(html::GetNodeText(br), "<BR/>");
  // An element that closes itself has no end node, so callers must expect null here.
  EXPECT_EQ(html::EndOf(br), nullptr);
  // The search starts behind the end tag of the first link, which a plain FindAfter would return
  // instead.
  html::CHTMLNode* second = html::FindAfterEnd(a, "a");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(html::GetAttribute(second, "href"), "two");
  // End tags carry their name and are found too.
  html::CHTMLNode* end = html::FindAfter(second, "a");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(html::IsEndTag(end));
  // The cell comes after the link, so a search that stops at the link must not reach it.
  EXPECT_EQ(html::FindElementBefore(page.First, a, "td"), nullptr);
}

}  // namespace
}  // namespace bibliant
