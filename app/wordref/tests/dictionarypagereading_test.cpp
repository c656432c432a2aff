// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/dictionarypagereading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/wordref/tests/wordreffakes.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using LexicalModule::DictionaryPageReading;
using LexicalModule::DictionaryPageView;

// The documents' reading, which records what reaches it, and the page of
// the active window.
class RecordedDocuments final : public LexicalModule::PageReadingPorts {
 public:
  DictionaryPageView* ActivePage() override { return page; }
  bool IsReading() override { return reading; }
  bool DocumentReading() override { return reading; }
  void StopReading() override { calls.push_back("StopReading"); }
  void StopReadingIfActive() override { calls.push_back("StopReadingIfActive"); }
  void StopReadingNoSelect() override { calls.push_back("StopReadingNoSelect"); }
  void PauseOrResumeReadingCommand() override { calls.push_back("Read"); }
  void BookmarkEvent(int32_t mark) override { calls.push_back("Bookmark " + std::to_string(mark)); }
  void SpeechStoppedEvent() override { calls.push_back("SpeechStopped"); }
  DictionaryPageView* page = nullptr;
  bool reading = false;
  std::vector<std::string> calls;
};

struct PageRig {
  PageRig() {
    zt::forms::Runtime::Start();
    form = std::make_unique<zt::forms::Form>("frmChildDoc");
    view = &form->Add<DictionaryPageView>("DictionaryPage");
    view->SetPlainText("one two three");
  }
  FakeSpeech speech;
  FakeStore store;
  LexicalModule::DefinitionReading definition{speech, store};
  RecordedDocuments documents;
  DictionaryPageReading reading{definition, documents};
  std::unique_ptr<zt::forms::Form> form;
  DictionaryPageView* view = nullptr;
};

// Outside a dictionary window every call is the documents' own.
TEST(DictionaryPageReading, WithoutADictionaryPageTheDocumentsRead) {
  PageRig rig;
  rig.reading.PauseOrResumeReadingCommand();
  rig.reading.BookmarkEvent(3);
  rig.reading.SpeechStoppedEvent();
  rig.reading.StopReadingNoSelect();
  EXPECT_EQ(rig.documents.calls,
            (std::vector<std::string>{"Read", "Bookmark 3", "SpeechStopped", "StopReadingNoSelect"}));
  EXPECT_FALSE(rig.reading.IsReading());
  rig.documents.reading = true;
  EXPECT_TRUE(rig.reading.IsReading());
  EXPECT_TRUE(rig.reading.DocumentReading());
  EXPECT_TRUE(rig.speech.spoken.empty());
}

// Read in a dictionary window stops the documents' reading and reads the
// page from its selection, its marks on the page; Read again stops it.
TEST(DictionaryPageReading, ReadReadsTheActivePageFromItsSelectionAndStopsIt) {
  PageRig rig;
  rig.documents.page = rig.view;
  rig.view->Select(4, 3);
  rig.reading.PauseOrResumeReadingCommand();
  EXPECT_EQ(rig.documents.calls, std::vector<std::string>{"StopReadingIfActive"});
  EXPECT_EQ(rig.speech.spoken, std::vector<std::string>{"\\mrk=5\\two \\mrk=9\\three"});
  EXPECT_TRUE(rig.reading.ReadsPage());
  EXPECT_TRUE(rig.reading.DocumentReading());
  rig.reading.BookmarkEvent(5);
  EXPECT_EQ(rig.view->MarkStart(), 4);
  EXPECT_EQ(rig.view->MarkLength(), 3);
  rig.reading.PauseOrResumeReadingCommand();
  EXPECT_FALSE(rig.reading.ReadsPage());
  EXPECT_EQ(rig.view->MarkLength(), 0);
  EXPECT_EQ(rig.documents.calls, std::vector<std::string>{"StopReadingIfActive"});
  rig.reading.BookmarkEvent(9);  // the documents' again
  EXPECT_EQ(rig.documents.calls.back(), "Bookmark 9");
}

// A page that goes while it is read ends the reading at its next speech
// event, which the documents never hear; every stop stops both readings.
TEST(DictionaryPageReading, APageThatGoesEndsItsReadingAndStopsStopBoth) {
  struct Case {
    const char* name;
    void (*after)(DictionaryPageReading&);
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"bookmark", [](DictionaryPageReading& r) { r.BookmarkEvent(5); }, {"StopReadingIfActive"}},
      {"stopped", [](DictionaryPageReading& r) { r.SpeechStoppedEvent(); }, {"StopReadingIfActive"}},
      {"stop", [](DictionaryPageReading& r) { r.StopReading(); }, {"StopReadingIfActive", "StopReading"}},
  };
  for (const Case& c : cases) {
    PageRig rig;
    rig.documents.page = rig.view;
    rig.reading.PauseOrResumeReadingCommand();
    ASSERT_TRUE(rig.reading.ReadsPage()) << c.name;
    rig.documents.page = nullptr;
    rig.form.reset();
    c.after(rig.reading);
    EXPECT_FALSE(rig.reading.ReadsPage()) << c.name;
    EXPECT_EQ(rig.documents.calls, c.calls) << c.name;
  }
}

// A plain page stands in the user's font; an HTML page counts its font
// tags from the view's own size.
TEST(DictionaryPageView, APlainPageTakesTheUsersFontAnHtmlPageItsOwnSizes) {
  PageRig rig;
  rig.view->Show({"pony", "", "pony: a small horse", ""}, rig.store);
  EXPECT_EQ(rig.view->Text(), "pony: a small horse");
  EXPECT_EQ(rig.view->GetFont().name, "Arial");
  EXPECT_EQ(rig.view->GetFont().size, 18);
  rig.view->Show({"pony", "<p><b>pony</b></p>", "", ""}, rig.store);
  EXPECT_EQ(rig.view->Text().substr(0, 4), "pony");
  EXPECT_EQ(rig.view->GetFont().size, 12);
}

}  // namespace
}  // namespace wordreftest
