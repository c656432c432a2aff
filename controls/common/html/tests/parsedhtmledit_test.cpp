// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "controls/common/html/parsedhtml.h"
#include "controls/common/html/tests/htmltesthelpers.h"

namespace ctlcommon {
namespace {

using testing::Dump;
using testing::MessageLog;

// Repairs, searches, edits and writes back short pages: a CParsedHTML is built from a string, its
// node list is changed, and the outcome is compared. GetHTML gives the page text, while Dump gives
// one entry per node with kind, depth and text, so it also shows damage that the text would hide.
// Tests that care about parser messages declare a MessageLog ahead of the editing calls and read
// its texts afterwards. Nth walks from First and gives null past the end; tags, words and blanks
// each count as one position.
CHTMLNode* Nth(CParsedHTML& doc, int n) {
  CHTMLNode* p = doc.First;
  while (p && n-- > 0) p = p->Next;
  return p;
}

struct RepairCase {
  const char* name;
  const char* input;
  const char* output;
};

class Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Repair, FixNestingGivesWellNestedPage) {
  MessageLog log;
  CParsedHTML doc(GetParam().input);
  doc.FixNesting();
  EXPECT_EQ(doc.GetHTML(), GetParam().output);
  // Repair is silent: dropping a stray tag or adding a missing one must log no message.
  EXPECT_TRUE(log.texts.empty());
  // Each Offset must equal the text length of all nodes before it. For "<li>a</li><li>b</li>" the
  // offsets are 0, 4, 5, 10, 14 and 15.
  int32_t offset = 0;
  for (CHTMLNode* p = doc.First; p; p = p->Next) {
    EXPECT_EQ(p->Offset, offset);
    offset += static_cast<int32_t>(p->GetText().size());
    if (p->OpensLevel()) {
      // Partner is read without a null check, so a node that opens a level must have one.
      EXPECT_EQ(p->Depth, p->Partner->Depth) << p->Text;
    }
  }
}

// An end tag first closes whatever is still open inside its pair. In "<i>a<b>x</i>y</b>" the </i>
// forces a </b> ahead of it, y lands outside both, and the later </b> has nothing left to close
// and goes.
INSTANTIATE_TEST_SUITE_P(
    Pages, Repair,
    ::testing::Values(
        RepairCase{"ItemsCloseBeforeNextItemAndListEnd", "<ul><li>a<li>b</ul>",
                   "<ul><li>a</li><li>b</li></ul>"},
        RepairCase{"ItemsAtTopCloseAtTheEnd", "<li>a<li>b", "<li>a</li><li>b</li>"},
        RepairCase{"ParagraphClosesBeforeTable", "<p>x<table><tr><td>y</td></tr></table>",
                   "<p>x</p><table><tr><td>y</td></tr></table>"},
        RepairCase{"ParagraphClosesBeforeEnclosingEnd", "<div><p>a <b>b</b></div>",
                   "<div><p>a <b>b</b></p></div>"},
        RepairCase{"ParagraphClosesAtTheEnd", "<p>a <i>b</i>", "<p>a <i>b</i></p>"},
        RepairCase{"ParagraphBeforeRuleLeavesRuleLone", "<p>a<hr>b<p>c",
                   "<p>a</p><hr>b<p>c</p>"},
        RepairCase{"ParagraphsCloseEachOther", "<p>a<p>b", "<p>a</p><p>b</p>"},
        RepairCase{"StrayEndTagGoes", "a</i>b", "ab"},
        RepairCase{"SecondEndTagGoes", "<b>x</b></b>", "<b>x</b>"},
        RepairCase{"CrossingClosesInnerFirst", "<b><i>x</b></i>", "<b><i>x</i></b>"},
        RepairCase{"CrossingOtherOrder", "<i>a<b>x</i>y</b>", "<i>a<b>x</b></i>y"},
        RepairCase{"DoubleCrossing", "<u><b><i>x</u></b></i>", "<u><b><i>x</i></b></u>"}));

TEST(Repair, CrossingDepthsAfterRepair) {
  CParsedHTML doc("<b><i>x</b></i>");
  doc.FixNesting();
  // An end tag has the depth of its start tag, 0 for b and 1 for i, and the word inside both is at
  // 2.
  EXPECT_EQ(Dump(doc), "PS0<b>|PS1<i>|W2x|PE1</i>|PE0</b>");
}

TEST(Repair, WorksWithAutoUpdateOff) {
  CParsedHTML doc("<ul><li>a</i><li>b</ul>");
  doc.SetAutoUpdate(false);
  doc.FixNesting();
  EXPECT_EQ(doc.GetHTML(), "<ul><li>a</li><li>b</li></ul>");
  // Switching auto update on again must bring the positions up to date without a Renumber call.
  // The repaired list has eight nodes, so the last Index is 7.
  doc.SetAutoUpdate(true);
  EXPECT_FALSE(doc.PositionsStale);
  EXPECT_EQ(doc.Last->Index, 7);
}

TEST(Search, FindTagAnyCaseAndFindTagBeforeStopsAtEnd) {
  CParsedHTML doc("<TD>a</Td><a>1</a><b>2</b>");
  CHTMLNode* td = doc.First->FindTag("td");
  ASSERT_EQ(td, doc.First);
  // The search starts at the node itself and also matches end tags, so from the next node on it
  // finds </Td>.
  EXPECT_EQ(td->Next->FindTag("td"), td->Partner);
  CHTMLNode* a = doc.First->FindTag("a");
  // The stop node bounds the search: <b> lies behind </a>, so it is not found here, but it is
  // found when the stop is the last node.
  EXPECT_EQ(a->FindTagBefore(a->Partner, "b"), nullptr);
  EXPECT_EQ(a->FindTagBefore(doc.Last, "b")->Text, "<b>");
  EXPECT_EQ(doc.Last->FindTag("p"), nullptr);
}

TEST(Text, InnerTextAndTextBetweenSkipTags) {
  CParsedHTML doc("<p>one <b>two</b>&nbsp;<!--x-->three</p>");
  // Tags and the comment add nothing, and the entity stays as written instead of becoming a blank.
  EXPECT_EQ(doc.First->GetInnerText(), "one two&nbsp;three");
  EXPECT_EQ(CParsedHTML::GetTextBetween(doc.First, true, doc.Last, true), "one two&nbsp;three");
  CHTMLNode* two = doc.First->FindTag("b")->Next;
  // The flags say whether each end counts: "one" is left out and "two" is taken in, which leaves
  // the blank between them.
  EXPECT_EQ(CParsedHTML::GetTextBetween(doc.First->Next, false, two, true), " two");
  EXPECT_EQ(two->GetInnerText(), "");
}

TEST(Attributes, SetWithOtherCaseAppendsAndLoneTagEndsInSlash) {
  CParsedHTML doc("<a HREF=\"x\">text");
  CHTMLNode* a = doc.First;
  // Setting compares names by exact case, so href is added beside HREF. Getting ignores case and
  // answers with the first match, x.
  a->SetAttribute("href", "y");
  EXPECT_EQ(a->GetAttribute("href"), "x");
  EXPECT_EQ(a->GetText(), "<a HREF=\"x\" href=\"y\"/>");
  EXPECT_EQ(doc.GetHTML(), "<a HREF=\"x\" href=\"y\"/>text");

  CParsedHTML paired("<img src=a.png alt=''><b id=1>x</b>");
  CHTMLNode* b = paired.First->FindTag("b");
  b->SetAttribute("id", "2");
  // The same name in the same case is replaced, and the tag is rewritten with quotes. The img tag,
  // never set, keeps its source text below.
  EXPECT_EQ(b->GetText(), "<b id=\"2\">");
  b->Next->SetAttribute("id", "ignored");  // a word has no attributes
  EXPECT_EQ(paired.GetHTML(), "<img src=a.png alt=''><b id=\"2\">x</b>");
}

TEST(Editing, RemoveRangeMessagesAndShifts) {
  MessageLog log;
  CParsedHTML doc("a b c d");
  CHTMLNode* a = doc.First;
  CHTMLNode* blank = a->Next;
  // With false neither neighbour is removed, so there is nothing to do: the end node comes back
  // and a message is logged.
  EXPECT_EQ(doc.RemoveRange(a, blank, false), blank);
  EXPECT_EQ(doc.RemoveRange(nullptr, blank, true), nullptr);
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_EQ(log.texts[0], "CParsedHTML::RemoveRange: end pointer isn't after start.");
  EXPECT_EQ(log.texts[1], "CParsedHTML::RemoveRange: one or both arguments are NULL.");
  EXPECT_EQ(doc.GetHTML(), "a b c d");

  // With true both ends go, and the node after the range is returned. Five nodes of one character
  // each remain, so the last has Index 4 and Offset 4.
  CHTMLNode* b = doc.RemoveRange(a, blank, true);
  EXPECT_EQ(b, doc.First);
  EXPECT_EQ(b->Text, "b");
  EXPECT_EQ(b->Index, 0);
  EXPECT_EQ(b->Offset, 0);
  EXPECT_EQ(doc.Last->Index, 4);
  EXPECT_EQ(doc.Last->Offset, 4);
}

TEST(Editing, RemoveRangeAcrossDocumentsTouchesNeither) {
  MessageLog log;
  CParsedHTML one("a b");
  CParsedHTML two("c d e");
  // The lists must be compared before anything is unlinked, because a walk from a node of one
  // never meets the last node of two.
  two.RemoveRange(one.First, two.Last, true);
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], "CParsedHTML::RemoveRange: arguments point to different lists.");
  EXPECT_EQ(one.GetHTML(), "a b");
  EXPECT_EQ(two.GetHTML(), "c d e");
}

TEST(Editing, RemoveKeepsContentOneLevelUp) {
  CParsedHTML doc("<div>a<b>c</b>d</div>");
  CHTMLNode* b = doc.First->FindTag("b");
  // Remove takes the end tag along with its start and returns the node that followed the start.
  // The word c moves from depth 2 to 1.
  CHTMLNode* next = doc.Remove(b);
  EXPECT_EQ(next->Text, "c");
  EXPECT_EQ(Dump(doc), "PS0<div>|W1a|W1c|W1d|PE0</div>");
  EXPECT_EQ(doc.Last->Index, 4);
}

TEST(Editing, RemovingHalfAPairLeavesTheOtherLone) {
  CParsedHTML doc("<b>x</b>y");
  // Unlike Remove, RemoveRange takes just the nodes in the range, so </b> stays behind. Its
  // Partner must be cleared, or it would point to a removed node.
  doc.RemoveRange(doc.First, doc.First->Next, true);
  EXPECT_EQ(doc.First->Kind, LoneEnd);
  EXPECT_EQ(doc.First->Partner, nullptr);
  doc.FixNesting();
  EXPECT_EQ(doc.GetHTML(), "y");
}

TEST(Editing, InsertBeforeShiftsLaterNodes) {
  CParsedHTML doc("a b");
  CHTMLNode* b = doc.Last;
  // The result is the number of characters added. Node b moves from Index 2 to 3 and from Offset 2
  // to 2 + 4 = 6.
  EXPECT_EQ(doc.InsertBefore(b, CParsedHTML::NewNode("<hr>")), 4);
  EXPECT_EQ(b->Index, 3);
  EXPECT_EQ(b->Offset, 6);
  // A null target appends: "a <hr>b" has 7 characters, so "!" starts at Offset 7.
  EXPECT_EQ(doc.InsertBefore(nullptr, CParsedHTML::NewNode("!")), 1);
  EXPECT_EQ(doc.Last->Offset, 7);
  EXPECT_EQ(doc.GetHTML(), "a <hr>b!");

  doc.SetAutoUpdate(false);
  doc.InsertBefore(doc.First, CParsedHTML::NewNode("x"));
  // With auto update off an insert just marks the positions stale; they can be relied on again
  // after Renumber.
  EXPECT_TRUE(doc.PositionsStale);
  doc.Renumber();
  EXPECT_FALSE(doc.PositionsStale);
  EXPECT_EQ(doc.Last->Index, 5);
  EXPECT_EQ(doc.Last->Offset, 8);
}

TEST(Editing, InsertPairWrapsAndWarnsOnBadNesting) {
  MessageLog log;
  CParsedHTML doc("<p>one two three</p>");
  // Nodes 1 and 5 are the words "one" and "three". Both end up inside the new pair, whose end tag
  // is made from the given start tag.
  doc.InsertPair(Nth(doc, 1), Nth(doc, 5), CParsedHTML::NewNode("<b>"));
  EXPECT_EQ(Dump(doc), "PS0<p>|PS1<b>|W2one|S2 |W2two|S2 |W2three|PE1</b>|PE0</p>");
  EXPECT_TRUE(log.texts.empty());

  CParsedHTML crossing("<p><i>one</i> two</p>");
  // The range starts inside <i> and ends outside it. The pair is still inserted, and the message
  // is the one sign of the crossing.
  crossing.InsertPair(Nth(crossing, 2), Nth(crossing, 5), CParsedHTML::NewNode("<b>"));
  EXPECT_EQ(crossing.GetHTML(), "<p><i><b>one</i> two</b></p>");
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0],
            "ZNDL HTML Parser: CParsedHTML::InsertPair's arguments would violate nesting rules.");
}

TEST(Editing, CopyRangeRecreatesInnerPairsOnly) {
  CParsedHTML src("<div><b >x</b   > y</div>");
  CParsedHTML dst("end");
  dst.CopyRange(dst.First, src.First->Next, src.Last);
  // The inner pair is built anew, so "</b   >" becomes "</b>". The start of </div> is outside the
  // range, so its copy is a lone end. The copied text has 4+1+4+1+1+6 = 17 characters, which is
  // the Offset of "end".
  EXPECT_EQ(Dump(dst), "PS0<b >|W1x|PE0</b>|S0 |W0y|LE0</div>|W0end");
  CHTMLNode* b = dst.First;
  EXPECT_EQ(b->Partner, Nth(dst, 2));
  EXPECT_EQ(dst.Last->Index, 6);
  EXPECT_EQ(dst.Last->Offset, 17);

  // Copying a range into itself ends and doubles it.
  CParsedHTML self("<i>a</i>b");
  // A null target appends, so the copies land right behind the range being read; copying must stop
  // at the node that was last beforehand.
  self.CopyRange(nullptr, self.First, self.Last);
  EXPECT_EQ(self.GetHTML(), "<i>a</i>b<i>a</i>b");
  EXPECT_EQ(self.Last->Index, 7);
}

TEST(Output, WrapLinesBreaksLongTextButNotInsidePre) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  const std::string page = "<p>" + words + "</p><pre>" + words + "</pre>";
  CParsedHTML doc(page);
  EXPECT_EQ(doc.GetHTML(false), page);
  const std::string wrapped = doc.GetHTML(true);
  const std::size_t pre = wrapped.find("<pre>");
  ASSERT_NE(pre, std::string::npos);
  EXPECT_EQ(wrapped.substr(pre), "<pre>" + words + "</pre>");
  std::size_t lineStart = 0;
  int breaks = 0;
  // The length leaves out the line break itself, hence the step of 2. Text after the last break is
  // not measured, so the long pre line does not count.
  for (std::size_t at; (at = wrapped.find("\r\n", lineStart)) != std::string::npos; ++breaks) {
    EXPECT_GT(at - lineStart, 80u);
    EXPECT_LE(at - lineStart, 86u);
    lineStart = at + 2;
  }
  // The paragraph has 3 + 200 + 4 = 207 characters, enough for two lines of just over 80 and a
  // short rest.
  EXPECT_EQ(breaks, 2);
}

TEST(Url, EscapeAndUnescape) {
  EXPECT_EQ(EscapeURL("a b%c\"<>"), "a%20b%25c%22%3C%3E");
  // From the question mark on nothing is escaped: the blank in the path becomes %20, the one in
  // the query stays.
  EXPECT_EQ(EscapeURL("/wiki/A b?q=c d"), "/wiki/A%20b?q=c d");
  EXPECT_EQ(EscapeURL("\xE9"), "%E9");
  // Hex digits may be in lower case, and a percent sign without two hex digits after it stays as
  // it is.
  EXPECT_EQ(UnescapeURL("a%20b%2fc%zz%4"), "a b/c%zz%4");
  EXPECT_EQ(UnescapeURL("caf%C3%A9"), "caf\xC3\xA9");
}

TEST(Url, BlockElements) {
  EXPECT_TRUE(IsBlockElement("table"));
  EXPECT_TRUE(IsBlockElement("H6"));
  EXPECT_FALSE(IsBlockElement("span"));
  // List items are not block elements, although repair closes them by rules of their own.
  EXPECT_FALSE(IsBlockElement("LI"));
}

}  // namespace
}  // namespace ctlcommon
