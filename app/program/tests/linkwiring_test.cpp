// Zandrel Tessaly - GPL-3.0-or-later
// The browser link as the program wires it, over real document windows on
// the offscreen display: a scripted add-on connects to the listener the
// browser start opened, lends a page that fills a "Mozilla Firefox
// Document", moves its selection there, and sees its connection closed
// with a goodbye when the window closes.

#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullseams.h"
#include "app/frame/frameside.h"
#include "app/frameface/framestate.h"
#include "app/program/linkwiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/ipc/localsocket.h"
#include "platform/ipc/loopback.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

// What the windows send the add-on goes to the link, as the program's
// online seam hands it on.
struct LinkOnline : docwindow::NullOnlineSeam {
  explicit LinkOnline(ProgramLink& l) : link(l) {}
  void MozSendData(int16_t socket, const std::string& command) override { link.MozSendData(socket, command); }
  void CloseMozSocket(int16_t socket) override { link.CloseMozSocket(socket); }
  ProgramLink& link;
};

// The parts in the program's order: the windows' neighbours carry the
// link's seam, the link is made after the windows.
struct LinkRig {
  LinkRig()
      : online(link),
        neighbours(docwindow::Seams{nullptr, &reading.WindowSeam(), nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &online}),
        windows(neighbours, nullptr),
        link(windows, reading, side) {}
  Reading::testing::NullReadingParts noReading;
  Reading::ProgramReading reading{noReading, noReading, noReading, noReading};
  mainframe::FrameSide side;
  LinkOnline online;
  docwindow::TestNeighbours neighbours;
  docwindow::DocumentWindows windows;
  ProgramLink link;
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
    // A port of the system's choosing, free a moment ago.
    zt::ipc::LoopbackListener probe;
    ASSERT_EQ(probe.Listen(0, zt::ipc::PeerPolicy::SameUser()), zt::ipc::LoopbackListener::Result::kListening);
    port = probe.Port();
    probe.Close();
    app::Settings.ZndlReaderPort = static_cast<int16_t>(port);
    docs = std::make_unique<app::ScopedDocuments>(app::Paths.UserDataFolder, app::Paths.TempFolder);
    rig = std::make_unique<LinkRig>();
  }
  void TearDown() override {
    rig.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    mainframe::BrowserAddOnMode = false;
    app::Settings = app::UserSettings{};
    zt::SetReporter(nullptr);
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
  static frmChildDoc* Active() { return docwindow::Window(app::Docs().ActiveDocTag()); }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<LinkRig> rig;
  uint16_t port = 0;
};

TEST_F(LinkWiring, AnAddOnPageFillsItsWindowFollowsItsSelectionAndEndsWithIt) {
  rig->link.StartBrowserLink();
  EXPECT_TRUE(mainframe::BrowserAddOnMode);
  std::string why;
  auto peer = zt::ipc::ConnectLoopback(port, 2000, zt::ipc::PeerPolicy::SameUser(), &why);
  ASSERT_TRUE(peer) << why;
  std::string got;
  auto receives = [&](const std::string& text) {
    return Until([&] {
      peer->ReceiveSome(got, 65536, 0);
      return got.find(text) != std::string::npos;
    });
  };
  ASSERT_TRUE(Until([] { return Active() && Active()->nMozillaSocket > 0; }));
  frmChildDoc* w = Active();
  EXPECT_EQ(static_cast<zt::forms::Form&>(*w).Caption(), "Mozilla Firefox Document");

  ASSERT_EQ(peer->SendRaw("ap", 1000), zt::ipc::LocalConnection::Status::kOk);
  ASSERT_TRUE(receives("aG"));  // the page asked for
  // Page text is plain text, never markup or speech tags.
  const std::string page = "Web {\\b page} \\mrk=1\\ text";
  ASSERT_EQ(peer->SendRaw("t" + std::to_string(page.size()) + "," + page + "c4,6;", 1000),
            zt::ipc::LocalConnection::Status::kOk);
  ASSERT_TRUE(Until([&] { return w->TextBox().Text() == page; }));
  ASSERT_TRUE(Until([&] { return w->TextBox().SelStart() == 4; }));
  EXPECT_EQ(w->TextBox().SelLength(), 6);

  // A speed change in browser mode reaches the window's page.
  rig->link.SendToBrowser(app::Docs().ActiveDocTag(), "W200;");
  ASSERT_TRUE(receives("W200;"));

  got.clear();
  w->UnloadWithoutAsking();
  EXPECT_TRUE(Until([&] {
    return peer->ReceiveSome(got, 65536, 0) == zt::ipc::LocalConnection::Status::kClosed;
  }));
  EXPECT_EQ(got, "W ;");  // the window's goodbye, then the connection closes
}

}  // namespace
}  // namespace program
