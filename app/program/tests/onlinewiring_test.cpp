// Zandrel Tessaly - GPL-3.0-or-later
// The online reference as the program wires it, over real document
// windows on the offscreen display: an article opens in a text document
// of its own, and a click on one of its links brings the linked article
// into the same window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/tests/nullspeech.h"
#include "app/core/tests/nullcore.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frameface/frameface.h"
#include "app/online/front/frmlexiqua.h"
#include "app/online/front/onlinebooks.h"
#include "app/online/front/reference.h"
#include "app/online/front/referencewindows.h"
#include "app/program/controlswiring.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/referencesettings.h"
#include "controls/onlinereference/requestthreads.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/net/testserver/testserver.h"
#include "platform/testing/notices.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

using zt::net::testing::Reply;
using zt::net::testing::TestServer;

// Gives the rig a frame without building a real one: status text is dropped, the client area is a
// fixed 12000 by 9000, and the null MDI parent means no form stands behind it.
class NoStatusBar final : public app::FrameFace {
 public:
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
};

// The windows' neighbours carry the reference as their online ports, made
// after them.
struct OnlineRig {
  // The address of `reference` goes into the port set while that member is still unbuilt, so
  // nothing may call through it until this constructor has finished. `reading` is different:
  // WindowReadingPorts() is called on it here, so it has to exist before `neighbours`.
  OnlineRig(app::Documents& table, lexiqua::LexiquaCtrlOptions options)
      : docs(table),
        controls(std::move(options)),
        neighbours(docs, docwindow::DocWindowPortSet{nullptr, &reading.WindowReadingPorts(), nullptr,
                                               nullptr, nullptr, nullptr, nullptr, &reference}),
        windows(neighbours, nullptr),
        tags(docs),
        referenceWindows(docs, windows, tags, frame),
        books({controls, windows, &frame, &speech, &referenceWindows}, noReading.modes,
              docs.Dialogs(), docs.Prefs()),
        reference(controls, referenceWindows, reading.Face(), noReading.modes) {}
  // Members are built in the order declared here, whatever the initializer list says, and
  // destroyed in reverse. Moving one above something it takes by reference or calls would hand it
  // an unbuilt object.
  app::Documents& docs;
  app::testing::SpeechRecorder speech;
  Reading::testing::NullReadingParts noReading;
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, noReading, nullptr, nullptr};
  NoStatusBar frame;
  ProgramControls controls;
  docwindow::TestDocWindowPorts neighbours;
  docwindow::DocumentWindows windows;
  docwindow::TagWindows tags;
  Online::ReferenceWindows referenceWindows;
  Online::OnlineBooks books;
  Online::OnlineReference reference;
};

class OnlineWiring : public ::testing::Test {
 protected:
  // The order matters: the forms runtime starts first, the document table comes next, and the rig
  // last, because it keeps a reference to the table.
  void SetUp() override {
    zt::forms::Runtime::Start();
    // The windows' command states have no command bar here.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    docs = testing::UseWiringFolders(docPorts, roots.Base());
    lexiqua::ReferenceSettings s;
    s.wikipediaScheme = "http";
    // The port is known only once the server runs, so the address is put together here: port 8080
    // would give "wikipedia.test:8080". The loopback entry below takes host and port apart and
    // names the "en." host of the English site.
    s.wikipediaDomain = "wikipedia.test:" + std::to_string(web.Port());
    s.loopbackHosts.Add("en.wikipedia.test", web.Port());
    rig = std::make_unique<OnlineRig>(**docs, lexiqua::LexiquaCtrlOptions{s, {}});
  }
  // Takes things down against the order of SetUp. The wait is an EXPECT, so the rest of the
  // cleanup still runs when request threads fail to end.
  void TearDown() override {
    EXPECT_TRUE(zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [] { return lexiqua::WaitForRequestThreads(0); }));
    zt::forms::Runtime::DoEvents();
    // The rig goes before the table, since its members hold references into it.
    rig.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    // The reporter captured this fixture and writes to `reports`, so it must be unset before the
    // fixture dies.
    zt::SetReporter(nullptr);
  }
  // A missing window reads as empty text, which lets WaitFor poll before the document has opened.
  std::string Text(int16_t doc) {
    frmChildDoc* w = docwindow::Window(**docs, doc);
    return w ? w->Text().TextBox().Text() : std::string();
  }
  // Each poll also runs the pending forms events, then looks for `words` in the text. Pass
  // something not yet shown: words already there, or an empty string, end the wait at once.
  bool WaitFor(int16_t doc, const std::string& words) {
    return zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] {
      zt::forms::Runtime::DoEvents();
      return Text(doc).find(words) != std::string::npos;
    });
  }

  TestServer web{TestServer::kHttp};
  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  // Declared after `docs`, so that even without TearDown the rig would be destroyed first.
  std::unique_ptr<OnlineRig> rig;
};

TEST_F(OnlineWiring, AnArticleOpensInADocumentAndAClickedLinkReplacesIt) {
  // The search answers with the article itself, and its link has no host, so following it leads
  // back to this server.
  web.Serve("/wiki/Special:Search",
            Reply::Html("<div class=\"content\"><p>Ada worked with <a href=\"/wiki/Charles_Babbage\">Charles "
                        "Babbage</a> on the engine.</p></div>"));
  web.Serve("/wiki/Charles_Babbage", Reply::Html("<p>Charles Babbage was a polymath.</p>"));
  Online::frmLexiqua& w = rig->reference.Window();
  // The site is chosen by its caption, not by a fixed position. If no caption matches, the
  // selection stays as it was.
  for (int i = 0; i < w.comboSite.ListCount(); ++i)
    if (w.comboSite.List(i) == "Wikipedia (English)") w.comboSite.SetListIndex(i);
  w.txtTopic.SetText("Ada");
  w.cmdSearch.Click();
  // The first document opened in a fresh table has number 1.
  const int16_t doc = 1;
  ASSERT_TRUE(WaitFor(doc, "Ada worked with"));
  EXPECT_EQ(rig->reference.OnlineRefArticleDocTag(), doc);
  app::DocModel* model = (*docs)->Doc(doc);
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->IsDictionaryWindow);

  // A click inside the link's text follows it.
  frmChildDoc* window = docwindow::Window(**docs, doc);
  ATX45Lib::ATX45& box = window->Text().TextBox();
  const docwindow::OnlineRefLinks* links = window->Text().OnlineReference();
  // An ASSERT, because Link(1) is dereferenced next; links count from 1.
  ASSERT_EQ(links->LinkCount(), 1);
  // Click is given no position, so the caret has to be placed first. Two characters in is well
  // within the 15 of "Charles Babbage".
  box.SetSelStart(links->Link(1)->StartPos + 2);
  window->TextEvents().Click(1);
  ASSERT_TRUE(WaitFor(doc, "polymath"));
  // The old text must be gone, which shows the article was replaced and not appended.
  EXPECT_EQ(Text(doc).find("Ada worked"), std::string::npos);
  // One entry for the search and one for the followed link, read through the pointer taken before
  // the click.
  EXPECT_EQ(links->History().size(), 2u);
  EXPECT_EQ(links->GetOnlineRefHistoryDesc(1), "Charles Babbage");
  // Closing the window forgets it as the target of the next article.
  rig->windows.CloseDocument(doc);
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(rig->reference.OnlineRefArticleDocTag(), -1);
}

}  // namespace
}  // namespace program
