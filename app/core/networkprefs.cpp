// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/networkprefs.h"

namespace NetworkModule {
namespace {
// The store of the live route; null: no server.
app::NetworkPrefStore* gServerPrefs = nullptr;
}  // namespace

// Sends server preference calls to the store of the latest live route. A route remembers the store
// before it and puts that back when destroyed, so routes must end in reverse order and a store
// must outlive its route.
ServerPrefsRoute::ServerPrefsRoute(app::NetworkPrefStore& store) : previous_(gServerPrefs) {
  gServerPrefs = &store;
}
ServerPrefsRoute::~ServerPrefsRoute() { gServerPrefs = previous_; }

bool IsConnectedToServer() { return gServerPrefs && gServerPrefs->IsConnected(); }

std::string GetNetworkPref(std::string_view valueName, std::string_view section,
                           std::string_view defaultText, std::string_view fileName) {
  // Without a store the answer is "~", the same mark a store gives for no value.
  return gServerPrefs ? gServerPrefs->Get(valueName, section, defaultText, fileName)
                      : std::string("~");
}

bool SaveNetworkPref(std::string_view valueName, std::string_view section,
                     std::string_view value, std::string_view fileName) {
  return gServerPrefs && gServerPrefs->Save(valueName, section, value, fileName);
}

}  // namespace NetworkModule
