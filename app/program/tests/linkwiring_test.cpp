// Zandrel Tessaly - GPL-3.0-or-later
// The browser link as the program wires it, over real document windows on
// the offscreen display: a scripted add-on connects to the listener the
// browser start opened, lends a page that fills a "Mozilla Firefox
// Document", moves its selection there, and sees its connection closed
// with a goodbye when the window closes.  The add-on's own host links to
// the listener as the user running the tests, with the stored settings.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/online/browserlink/browserlink.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/mozwire.h"
#include "app/docwindow/linkedwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/appbarcommands.h"
#include "app/frame/frameside.h"
#include "app/frameface/framestate.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "outside/browserlink/hostrelay.h"
#include "outside/browserlink/jsonstring.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/ipc/localsocket.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

// The parts in the program's order: the windows' neighbours carry the
// linked windows, through which the windows send what they send the
// add-on, made after the windows, and bound to the link once it is made.
struct LinkRig {
  explicit LinkRig(app::Documents& table)
      : docs(table),
        neighbours(docs, [this] {
          docwindow::DocWindowPortSet s;
          s.reading = &reading.WindowReadingPorts();
          s.browser = &linked;
          return s;
        }()),
        windows(neighbours, nullptr),
        link(linked, reading.Face(), noReading.voices, side, docs.Dialogs(), barCommands) {
    reading.Documents().lending = &linked;
    linked.Bind(link.Ports(), link.Form());
  }
  app::Documents& docs;
  Reading::testing::NullReadingParts noReading;
  // Reading mirrors a lent text through the linked windows, made later
  // and handed on once made.
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, noReading,
                                  nullptr,   nullptr};
  mainframe::FrameSide side;
  docwindow::TestDocWindowPorts neighbours;
  docwindow::DocumentWindows windows;
  docwindow::TagWindows tags{docs};
  docwindow::LinkedTextWindows linked{windows, tags};
  browserlink::BrowserLink link;
  mainframe::AppBarCommands barCommands{side, link.Form(), linked, link.Bar(), noReading.voices};
};


class LinkWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    app::InitDefaultPaths();
    const std::string base = roots.Base();
    app::Paths.UserDataFolder = app::Paths.SettingsFolder = base + "/user";
    app::Paths.TempFolder = base + "/temp";
    for (const std::string& f : {app::Paths.UserDataFolder, app::Paths.TempFolder})
      std::filesystem::create_directories(f);
    // The listener's fixed name in a runtime folder of this test's own; the
    // stored settings (ZndlReaderPort 1007) stay as they are.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) oldRuntime = old;
    hadRuntime = old != nullptr;
    const std::string runtime = base + "/run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    docs = std::make_unique<app::ScopedDocuments>(docPorts, app::Paths.UserDataFolder, app::Paths.TempFolder);
    rig = std::make_unique<LinkRig>(**docs);
  }
  void TearDown() override {
    rig.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    mainframe::BrowserAddOnMode = false;
    app::Settings = app::UserSettings{};
    zt::SetReporter(nullptr);
    if (hadRuntime)
      ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  // Lets the program's loop run until done() holds (at most 10 s).
  static bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      zt::forms::Runtime::DoEvents();
      if (done()) return true;
      ::poll(nullptr, 0, 5);
    }
    return false;
  }
  frmChildDoc* Active() { return docwindow::Window(**docs, (*docs)->ActiveDocTag()); }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<LinkRig> rig;
  std::string oldRuntime;
  bool hadRuntime = false;
};

TEST_F(LinkWiring, AnAddOnPageFillsItsWindowFollowsItsSelectionAndEndsWithIt) {
  rig->link.StartBrowserLink();
  EXPECT_TRUE(mainframe::BrowserAddOnMode);
  std::string why;
  auto peer = zt::ipc::ConnectLocal(zt::ipc::RuntimeDir() + "/" + zt::browserlink::kProgramLink,
                                    2000, zt::ipc::PeerPolicy::SameUser(), &why);
  ASSERT_TRUE(peer) << why;
  std::string got;
  auto receives = [&](const std::string& text) {
    return Until([&] {
      peer->ReceiveSome(got, 65536, 0);
      return got.find(text) != std::string::npos;
    });
  };
  ASSERT_TRUE(Until([this] { return Active() && Active()->nMozillaSocket > 0; }));
  frmChildDoc* w = Active();
  EXPECT_EQ(static_cast<zt::forms::Form&>(*w).Caption(), "Mozilla Firefox Document");

  ASSERT_EQ(peer->SendRaw("ap", 1000), zt::ipc::LocalConnection::Status::kOk);
  ASSERT_TRUE(receives("aG"));  // the page asked for
  // Page text is plain text, never markup or speech tags.
  const std::string page = "Web {\\b page} \\mrk=1\\ text";
  ASSERT_EQ(peer->SendRaw("t" + std::to_string(page.size()) + "," + page + "c4,6;", 1000),
            zt::ipc::LocalConnection::Status::kOk);
  ASSERT_TRUE(Until([&] { return w->Text().TextBox().Text() == page; }));
  ASSERT_TRUE(Until([&] { return w->Text().TextBox().SelStart() == 4; }));
  EXPECT_EQ(w->Text().TextBox().SelLength(), 6);

  // A speed change in browser mode reaches the window's page.
  rig->link.SendToBrowser((*docs)->ActiveDocTag(), "W200;");
  ASSERT_TRUE(receives("W200;"));
  // Reading's message for the page shows in the page's own box.
  EXPECT_TRUE(rig->reading.Documents().LentMessage((*docs)->ActiveDocTag(), "End of the page."));
  ASSERT_TRUE(receives("End of the page."));

  // Reading's message about the page goes to the page's own box; a window
  // that lent nothing takes none.
  EXPECT_TRUE(rig->linked.LentMessage((*docs)->ActiveDocTag(), "No text here"));
  ASSERT_TRUE(receives(browserlink::MessageCommand("No text here")));
  EXPECT_FALSE(rig->linked.LentMessage(40, "No text here"));

  got.clear();
  w->UnloadWithoutAsking();
  EXPECT_TRUE(Until([&] {
    return peer->ReceiveSome(got, 65536, 0) == zt::ipc::LocalConnection::Status::kClosed;
  }));
  EXPECT_EQ(got, "W ;W ;");  // the window's goodbye, then the connection closes
}

// The browser's end of the add-on's host: framed JSON strings on pipes.
std::string Frame(std::string_view text) {
  const std::string json = zt::browserlink::EncodeJsonString(text);
  const uint32_t len = static_cast<uint32_t>(json.size());
  std::string f(4, '\0');
  std::memcpy(f.data(), &len, 4);
  return f + json;
}

TEST_F(LinkWiring, TheAddOnsHostLinksAsThisUserAndCarriesTextsUnchanged) {
  rig->link.StartBrowserLink();
  int toHost[2], fromHost[2];
  ASSERT_EQ(::pipe(toHost), 0);
  ASSERT_EQ(::pipe(fromHost), 0);
  ::fcntl(fromHost[0], F_SETFL, O_NONBLOCK);
  {
    zt::browserlink::HostRelay relay(toHost[0], fromHost[1], zt::browserlink::RelaySettings{});
    auto turn = [&](const std::function<bool()>& done) {
      return Until([&] {
        relay.Step(0);
        return done();
      });
    };
    ASSERT_TRUE(turn([&] { return relay.Connected(); })) << relay.EndReason();
    ASSERT_TRUE(Until([this] { return Active() && Active()->nMozillaSocket > 0; }));
    frmChildDoc* w = Active();

    // Page text with a character of two bytes and markup characters.
    const std::string page = "caf\xC3\xA9 {\\b x}";
    for (const std::string& m :
         {std::string("a"), std::string("p"), "t" + std::to_string(page.size()) + "," + page}) {
      const std::string f = Frame(m);
      ASSERT_EQ(::write(toHost[1], f.data(), f.size()), static_cast<ssize_t>(f.size()));
    }
    ASSERT_TRUE(turn([&] { return w->Text().TextBox().Text() == page; })) << w->Text().TextBox().Text();

    rig->link.SendToBrowser((*docs)->ActiveDocTag(), "W200;");
    std::string inbox, texts;
    ASSERT_TRUE(turn([&] {
      char buf[4096];
      ssize_t n;
      while ((n = ::read(fromHost[0], buf, sizeof buf)) > 0)
        inbox.append(buf, static_cast<std::size_t>(n));
      while (inbox.size() >= 4) {
        uint32_t len = 0;
        std::memcpy(&len, inbox.data(), 4);
        if (inbox.size() < 4 + len) break;
        texts +=
            zt::browserlink::DecodeJsonString(std::string_view(inbox).substr(4, len)).value_or("?");
        inbox.erase(0, 4 + len);
      }
      return texts.find("W200;") != std::string::npos;
    })) << texts;
    EXPECT_EQ(texts.find("cannot be reached"), std::string::npos) << texts;

    // The window closes: the program closes the link, and the host ends.
    w->UnloadWithoutAsking();
    EXPECT_TRUE(turn([&] { return relay.Ended(); }));
  }
  for (int fd : {toHost[0], toHost[1], fromHost[0], fromHost[1]}) ::close(fd);
}

}  // namespace
}  // namespace program
