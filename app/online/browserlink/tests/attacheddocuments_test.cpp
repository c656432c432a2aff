// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/attacheddocuments.h"

#include <algorithm>

#include "app/online/browserlink/tests/browserlinkfixture.h"

namespace browserlink::testing {
namespace {

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class AttachedDocumentsTest : public BrowserLinkTest {
 protected:
  AttachedDocuments& Docs() { return form->Documents(); }
  // A window attached to an application.
  std::shared_ptr<FakeApp> Attach(int32_t id, std::vector<std::string> chunks = {}) {
    auto app = std::make_shared<FakeApp>(f.log, id, "Lender");
    app->chunks = std::move(chunks);
    Docs().CreateAppIntegrationDocument(app, id);
    return app;
  }
};

TEST_F(AttachedDocumentsTest, ChunksAreJoinedWithOneBlankBetween) {
  struct Case {
    std::vector<std::string> chunks;
    std::string text;
  } cases[] = {
      {{"Hello", "world"}, "Hello world"},
      {{"Hello ", "world"}, "Hello world"},
      {{"Hello", " world"}, "Hello world"},
      {{"Hello", "", "world"}, "Hello world"},
      {{}, ""},
      {{"Hello", "!", "world"}, "Hello world"},  // a chunk that cannot be read adds nothing
  };
  for (const Case& c : cases) {
    Fresh();
    Attach(5, c.chunks);
    EXPECT_EQ(f.windows.W(1)->text, c.text);
    EXPECT_EQ(Has(reports, "GetApplicationText"), c.chunks.size() == 3 && c.chunks[1] == "!");
  }
}

TEST_F(AttachedDocumentsTest, AnApplicationsWindowIsMadeAndFilled) {
  auto app = std::make_shared<FakeApp>(f.log, 5, "Lender");
  app->chunks = {"Some text"};
  app->checkFailures = 1;  // ready only at the second ask
  Docs().CreateAppIntegrationDocument(app, 5);
  EXPECT_EQ(f.windows.W(1)->caption, "Lender Document");
  EXPECT_TRUE(f.windows.W(1)->readOnly);
  EXPECT_EQ(f.windows.W(1)->socket, -1);
  EXPECT_EQ(f.windows.W(1)->appId, 5);
  EXPECT_EQ(f.windows.W(1)->text, "Some text");
  EXPECT_TRUE(Has(reports, "CreateAppIntegrationDocument: 3077"));
  EXPECT_TRUE(f.frame.minimized);
}

TEST_F(AttachedDocumentsTest, AProgramThatHasGoneLeavesTheWindowItsText) {
  auto app = Attach(5, {"Lent text"});
  app->gone = true;
  form->ChangedPageEvent(5);
  EXPECT_EQ(f.windows.W(1)->text, "Lent text");
  EXPECT_TRUE(std::any_of(f.log.begin(), f.log.end(), [](const std::string& l) {
    return l.rfind("box [The program that lent this text cannot be reached", 0) == 0;
  }));
  EXPECT_TRUE(Has(reports, "GetApplicationText"));
}

TEST_F(AttachedDocumentsTest, LookUpsOfTheWindows) {
  EXPECT_EQ(Docs().ActiveApplicationDocumentTag(), 0);
  Attach(5);
  Attach(7);
  f.frame.activeAppId = 7;
  // The first window with any application, not the active application's.
  EXPECT_EQ(Docs().ActiveApplicationDocumentTag(), 1);
  EXPECT_EQ(Docs().ApplicationDocumentTag(7), 2);
  EXPECT_EQ(Docs().ApplicationDocumentTag(9), 0);
  f.frame.mozillaMode = true;
  EXPECT_EQ(Docs().ApplicationDocumentTag(7), 0);
  f.frame.mozillaMode = false;
  f.windows.active = 0;
  EXPECT_EQ(Docs().ApplicationDocumentTag(7), 0);
  EXPECT_EQ(Docs().ActiveApplicationDocumentTag(), 0);

  Fresh();
  Docs().CreateMozillaDocument(3);
  Docs().CreateMozillaDocument(4);
  EXPECT_EQ(Docs().ActiveApplicationDocumentTag(), 2);  // the last browser-linked one
  EXPECT_EQ(Docs().ExtractedTextDocumentTag(), 0);
  Docs().CreateTextExtractionDocument();
  EXPECT_EQ(Docs().ExtractedTextDocumentTag(), 3);
  f.windows.tableBroken = true;
  EXPECT_EQ(Docs().ExtractedTextDocumentTag(), 0);
  EXPECT_EQ(Docs().ActiveApplicationDocumentTag(), 0);
}

TEST_F(AttachedDocumentsTest, InBrowserModeTheTextIsAskedOfTheAddOn) {
  f.frame.mozillaMode = true;
  Listen();
  Peer peer = Connect();
  f.windows.W(1)->text = "old page";
  Docs().GetApplicationText(1);
  EXPECT_TRUE(f.windows.W(1)->text.empty());
  EXPECT_TRUE(Receives(peer, "G"));
  EXPECT_TRUE(Has(reports, "GetApplicationText: called for Mozilla"));
}

TEST_F(AttachedDocumentsTest, TheIntegrationControlsEvents) {
  // Started while browser reading and no window is active: the next
  // connection's window takes it.
  f.frame.mozillaMode = true;
  auto browser = std::make_shared<FakeApp>(f.log, 41, "Browser");
  form->ApplicationStartedEvent(browser);
  EXPECT_TRUE(form->HasPendingApp());
  EXPECT_EQ(f.frame.activeAppId, 41);
  Listen();
  Peer peer = Connect();
  EXPECT_TRUE(Has(f.log, "attach 1 41"));
  EXPECT_FALSE(form->HasPendingApp());

  // Started while an active window lends nothing to the add-on: nothing.
  Fresh();
  f.frame.mozillaMode = true;
  Docs().CreateTextExtractionDocument();
  form->ApplicationStartedEvent(std::make_shared<FakeApp>(f.log, 42, "Other"));
  EXPECT_EQ(f.windows.W(1)->appId, 0);
  EXPECT_FALSE(form->HasPendingApp());

  // Outside browser reading an application gets a window and the app bar.
  Fresh();
  auto app = std::make_shared<FakeApp>(f.log, 5, "Lender");
  app->chunks = {"first"};
  form->ApplicationStartedEvent(app);
  EXPECT_EQ(f.windows.W(1)->text, "first");
  EXPECT_FALSE(f.appBar.calls.empty());

  // A new page refills it and brings the application back to the front.
  app->chunks = {"second"};
  form->NewPageEvent(5);
  EXPECT_EQ(f.windows.W(1)->text, "second");
  loop.AdvanceTime(1);
  EXPECT_TRUE(Has(f.log, "app activate 5"));

  // Activated while its window is active already: nothing moves.
  const std::size_t from = f.log.size();
  form->ApplicationActivatedEvent(5);
  loop.AdvanceTime(10);
  EXPECT_EQ(LogFrom(from), "");

  // A selection in the application is selected in its window.
  form->SelectionPageEvent(5, 3, 4);
  EXPECT_EQ(f.windows.W(1)->selStart, 2);
  EXPECT_EQ(f.windows.W(1)->selLength, 4);

  // Another application ends: the active one stays, the window closes.
  auto other = std::make_shared<FakeApp>(f.log, 6, "Second");
  form->ApplicationStartedEvent(other);
  f.frame.activeAppId = 5;
  form->ApplicationEndedEvent(6);
  EXPECT_EQ(f.frame.activeAppId, 5);
  loop.AdvanceTime(AttachedDocuments::kCloseIntegrationMs);
  EXPECT_FALSE(f.windows.IsOpen(2));
  EXPECT_TRUE(f.windows.IsOpen(1));
  EXPECT_FALSE(Has(f.log, "app bar closed"));  // an application's window remains
  // The last one ends: the integration ends with it.
  form->ApplicationEndedEvent(5);
  EXPECT_EQ(f.frame.activeAppId, 0);
  loop.AdvanceTime(AttachedDocuments::kCloseIntegrationMs);
  EXPECT_FALSE(f.windows.IsOpen(1));
  EXPECT_TRUE(Has(f.log, "app bar closed"));
  EXPECT_TRUE(Has(f.log, "main window restored"));
}

TEST_F(AttachedDocumentsTest, TheAppBarsLabelsFollowTheLanguageAndTheMode) {
  struct Case {
    int32_t language;
    bool web;
    const char* phrase;
    const char* line;
  } cases[] = {{9, false, "13 Phrase", "14 Line"}, {12, false, "13 ", "14 Line"}, {9, true, "13 Phrase", "14 "}};
  for (const Case& c : cases) {
    Fresh();
    f.frame.language = c.language;
    f.frame.mozillaMode = c.web;
    Docs().SwitchToAppBar();
    const auto& calls = f.appBar.calls;
    EXPECT_TRUE(Has(calls, "1 AppBar|ann SOFTWARE\\ZNDL\\Zandrel Tessaly\\User"));
    EXPECT_TRUE(Has(calls, c.phrase)) << c.language;
    EXPECT_TRUE(Has(calls, c.line)) << c.web;
    EXPECT_TRUE(Has(calls, "5 180"));
    EXPECT_TRUE(Has(calls, std::string("19 ") + (c.language == 9 ? "1" : "0")));
  }
}

TEST_F(AttachedDocumentsTest, ExtractAndReadFillsOneWindowWithTheSelection) {
  f.windows.clipboard = "picked text";
  Docs().ExtractAndReadCommand(false);
  EXPECT_EQ(f.windows.W(1)->caption, "Extracted Text Document");
  EXPECT_TRUE(Docs().Extracting());
  Docs().ExtractAndReadCommand(false);  // a second one while the first runs: nothing
  loop.AdvanceTime(2 * AttachedDocuments::kExtractStepMs);
  EXPECT_EQ(f.windows.W(1)->text, "picked text");
  EXPECT_TRUE(Has(f.log, "colour 1 0 on 16777215"));
  ASSERT_GE(f.log.size(), 2u);
  EXPECT_EQ(f.log[f.log.size() - 2], "extract end");
  EXPECT_EQ(f.log.back(), "read");  // and read aloud

  // The second extraction reuses the window; a true flag asks the settings.
  f.windows.clipboard = "more";
  f.extraction.settingsFlag = true;
  Docs().ExtractAndReadCommand(true);
  loop.AdvanceTime(2 * AttachedDocuments::kExtractStepMs);
  EXPECT_EQ(f.windows.windows.size(), 1u);
  EXPECT_EQ(f.windows.W(1)->text, "more");
  EXPECT_TRUE(Has(f.log, "extract settings SOFTWARE\\ZNDL\\Zandrel Tessaly\\Clipboard Reader"));
  EXPECT_TRUE(Has(f.log, "extract take 1"));

  // Nothing selected: the window keeps its text and the control is not ended.
  f.extraction.takes = false;
  const std::size_t from = f.log.size();
  Docs().ExtractAndReadCommand(false);
  loop.AdvanceTime(2 * AttachedDocuments::kExtractStepMs);
  EXPECT_EQ(f.windows.W(1)->text, "more");
  EXPECT_EQ(LogFrom(from), "extract begin | extract take 0");
}

}  // namespace
}  // namespace browserlink::testing
