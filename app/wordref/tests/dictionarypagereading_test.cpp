// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/dictionarypagereading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/wordref/tests/wordreffakes.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using LexicalModule::DictionaryPageReading;
using LexicalModule::DictionaryPageView;

// The documents' reading, which records what reaches it, and the page of
// the active window.
class RecordedDocuments final : public LexicalModule::PageReadingPorts,
                                public LexicalModule::LookupReading {
 public:
  DictionaryPageView* ActivePage() override { return page; }
  void StopReadingIfActive() override { calls.push_back("StopReadingIfActive"); }
  DictionaryPageView* page = nullptr;
  std::vector<std::string> calls;
};

struct PageRig {
  PageRig() {
    zt::forms::Runtime::Start();
    form = std::make_unique<zt::forms::Form>("frmChildDoc");
    view = &form->Add<DictionaryPageView>("DictionaryPage");
    view->SetPlainText("one two three");
    // Read is the documents' own, but in a dictionary window.
    commands.Add(app::CommandId::mnuReadStartReading,
                 [this](const app::CommandCall&) { documents.calls.push_back("Read"); });
    LexicalModule::AddDictionaryPageCommands(commands, reading);
  }
  // The Read command as the frame runs it.
  void Read() { (*commands.Find(app::CommandId::mnuReadStartReading))(app::CommandCall{}); }
  FakeSpeech speech;
  FakeStore store;
  LexicalModule::DefinitionReading definition{speech, speech, store};
  RecordedDocuments documents;
  DictionaryPageReading reading{definition, documents, documents};
  app::testing::SpeechRecorder feedback;
  app::Dialogs dialogs;
  app::CommandRegistry commands{feedback, dialogs};
  std::unique_ptr<zt::forms::Form> form;
  DictionaryPageView* view = nullptr;
};

// Outside a dictionary window Read is the documents' own, and the page's
// reading neither speaks nor stops the documents' at their events.
TEST(DictionaryPageReading, WithoutADictionaryPageTheDocumentsRead) {
  PageRig rig;
  rig.Read();
  rig.reading.Bookmark(3);
  rig.reading.SpeechStopped();
  rig.reading.ReadingStopped();
  EXPECT_EQ(rig.documents.calls, (std::vector<std::string>{"Read"}));
  EXPECT_FALSE(rig.reading.ReadsPage());
  EXPECT_FALSE(rig.reading.Applies());
  EXPECT_TRUE(rig.speech.spoken.empty());
}

// Read in a dictionary window stops the documents' reading and reads the
// page from its selection, its marks on the page; Read again stops it,
// wherever the student has gone meanwhile.
TEST(DictionaryPageReading, ReadReadsTheActivePageFromItsSelectionAndStopsIt) {
  PageRig rig;
  rig.documents.page = rig.view;
  rig.view->Select(4, 3);
  rig.Read();
  EXPECT_EQ(rig.documents.calls, std::vector<std::string>{"StopReadingIfActive"});
  EXPECT_EQ(rig.speech.spoken, std::vector<std::string>{"\\mrk=5\\two \\mrk=9\\three"});
  EXPECT_TRUE(rig.reading.ReadsPage());
  rig.reading.Bookmark(5);
  EXPECT_EQ(rig.view->MarkStart(), 4);
  EXPECT_EQ(rig.view->MarkLength(), 3);
  rig.documents.page = nullptr;  // another window is active
  rig.Read();
  EXPECT_FALSE(rig.reading.ReadsPage());
  EXPECT_EQ(rig.view->MarkLength(), 0);
  EXPECT_EQ(rig.documents.calls, std::vector<std::string>{"StopReadingIfActive"});
  rig.Read();  // the documents' again
  EXPECT_EQ(rig.documents.calls.back(), "Read");
}

// A page that goes while it is read ends the reading at its next speech
// event, which the documents never hear; a stop of reading stops it too.
TEST(DictionaryPageReading, APageThatGoesEndsItsReadingAndStopsStopBoth) {
  struct Case {
    const char* name;
    void (*after)(DictionaryPageReading&);
  };
  const Case cases[] = {
      {"bookmark", [](DictionaryPageReading& r) { r.Bookmark(5); }},
      {"stopped", [](DictionaryPageReading& r) { r.SpeechStopped(); }},
      {"stop", [](DictionaryPageReading& r) { r.ReadingStopped(); }},
  };
  for (const Case& c : cases) {
    PageRig rig;
    rig.documents.page = rig.view;
    rig.Read();
    ASSERT_TRUE(rig.reading.ReadsPage()) << c.name;
    rig.documents.page = nullptr;
    rig.form.reset();
    c.after(rig.reading);
    EXPECT_FALSE(rig.reading.ReadsPage()) << c.name;
    EXPECT_EQ(rig.documents.calls, std::vector<std::string>{"StopReadingIfActive"}) << c.name;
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
