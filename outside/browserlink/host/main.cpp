// Zandrel Tessaly - GPL-3.0-or-later
//
// zt-browserlink-host: the reader add-on's native-messaging host.  The
// browser starts it when the add-on links a tab, and it carries that
// tab's texts to the program (hostrelay.h) until either side goes.  The
// program's listener is the local socket of a fixed name in the user's
// runtime folder; the machine setting "ZndlReaderPort" no longer names it
// (a port below 1024 could never be opened by a student).  The start
// notice's port is the machine setting "ZndlReaderStartPort"; the
// browser's own arguments (the manifest's path and the add-on's identity)
// are not needed.

#include <csignal>
#include <cstdio>
#include <string>

#include "outside/browserlink/hostrelay.h"
#include "platform/registry/registry.h"

namespace {

constexpr const char* kInstalledKey = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Installed";

uint16_t Setting(const char* name, uint16_t fallback) {
  try {
    zt::registry::RegistryControl registry;
    const auto text = registry.ReadValue(registry.MachineRoot(), kInstalledKey, name);
    if (!text) return fallback;
    const long v = std::stol(*text);
    return v > 0 && v < 65536 ? static_cast<uint16_t>(v) : fallback;
  } catch (...) {
    return fallback;  // no readable setting: the program's own default
  }
}

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a browser that has gone shows as a failed write
  zt::browserlink::RelaySettings settings;
  settings.startPort = Setting("ZndlReaderStartPort", 5003);
  zt::browserlink::HostRelay relay(0, 1, settings);
  while (relay.Step(-1)) {
  }
  std::fprintf(stderr, "%s: %s\n", "zt-browserlink-host", relay.EndReason().c_str());
  return 0;
}
