// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_TESTS_BROWSERLINKFIXTURE_H
#define APP_ONLINE_BROWSERLINK_TESTS_BROWSERLINKFIXTURE_H

// The form on a loop of its own with a hand-moved clock, its listener on
// a local socket of this process's own name, and scripted add-on peers
// connecting to it.

#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/tests/linkfakes.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/ipc/localsocket.h"

namespace browserlink::testing {

class BrowserLinkTest : public ::testing::Test {
 protected:
  struct Peer {
    std::unique_ptr<zt::ipc::LocalConnection> socket;
    std::string got;
  };

  void SetUp() override {
    zt::SetReporter([this](bool condition, std::string_view text) {
      if (!condition) reports.emplace_back(text);
    });
    form = std::make_unique<frmAppIntegration>(f.Ports(), &loop);
    f.windows.ports = f.Ports();
    f.windows.link = form.get();
    f.windows.loop = &loop;
    f.windows.closeSocket = [this](int16_t s) { form->CloseMozSocket(s); };
  }
  void TearDown() override {
    form.reset();
    zt::SetReporter(nullptr);
  }

  void Listen() { ASSERT_TRUE(form->StartMozillaListener()); }

  // A peer connected and taken by the form (its window open).
  Peer Connect() {
    Peer p;
    std::string why;
    p.socket =
        zt::ipc::ConnectLocal(form->ListenerPath(), 2000, zt::ipc::PeerPolicy::SameUser(), &why);
    EXPECT_TRUE(p.socket) << why;
    const std::size_t before = f.windows.windows.size();
    EXPECT_TRUE(Until([&] { return f.windows.windows.size() > before; }));
    return p;
  }

  void Send(Peer& p, const std::string& bytes) {
    ASSERT_EQ(p.socket->SendRaw(bytes, 1000), zt::ipc::LocalConnection::Status::kOk);
  }

  // What the program sent to the peer so far.
  const std::string& Received(Peer& p) {
    p.socket->ReceiveSome(p.got, 65536, 0);
    return p.got;
  }
  bool Receives(Peer& p, const std::string& text) {
    return Until([&] { return Received(p).find(text) != std::string::npos; });
  }
  bool PeerSeesClose(Peer& p) {
    return Until([&] {
      return p.socket->ReceiveSome(p.got, 65536, 0) == zt::ipc::LocalConnection::Status::kClosed;
    });
  }

  // Lets the form take arrivals until done() holds; the bytes of a
  // loopback send are normally there at once.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      form->PollSockets();
      if (done()) return true;
      ::poll(nullptr, 0, 1);
    }
    return false;
  }
  // The arrivals of a send, handled.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      form->PollSockets();
      ::poll(nullptr, 0, 1);
    }
  }

  std::string LogFrom(std::size_t from) { return Joined(f.log, from); }

  // New fakes and a new form, for the next case of a table.
  void Fresh() {
    TearDown();
    reports.clear();
    fakes_.emplace();
    SetUp();
  }

  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  std::optional<Fakes> fakes_{std::in_place};
  Fakes& f = *fakes_;
  std::unique_ptr<frmAppIntegration> form;
  std::vector<std::string> reports;
};

}  // namespace browserlink::testing

#endif  // APP_ONLINE_BROWSERLINK_TESTS_BROWSERLINKFIXTURE_H
