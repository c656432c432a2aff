// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/linksettings.h"

#include <gtest/gtest.h>

#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"

namespace {

// The settings keep the listener's start port in 16 bits: a port above
// 32767 comes back as the same port, never as a negative number cut down.
TEST(LinkSettings, TheListenersStartPortIsReadAsItsSixteenBits) {
  struct Case {
    int16_t stored;
    uint16_t port;
  };
  const Case cases[] = {{5003, 5003}, {32767, 32767}, {-32768, 32768}, {-1, 65535}};
  const int16_t saved = app::Settings.ZndlReaderStartPort;
  app::Dialogs dialogs;
  browserlink::LinkSettings link(dialogs);
  for (const Case& c : cases) {
    app::Settings.ZndlReaderStartPort = c.stored;
    EXPECT_EQ(link.ReaderStartPort(), c.port) << c.stored;
  }
  app::Settings.ZndlReaderStartPort = saved;
}

}  // namespace
