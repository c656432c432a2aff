// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/networkprefs.h"

#include "app/core/application.h"

namespace NetworkModule {

bool IsConnectedToServer() {
  app::NetworkPrefStore* s = app::Users().NetworkPrefs();
  return s && s->IsConnected();
}

std::string GetNetworkPref(std::string_view valueName, std::string_view section,
                           std::string_view defaultText, std::string_view fileName) {
  app::NetworkPrefStore* s = app::Users().NetworkPrefs();
  return s ? s->Get(valueName, section, defaultText, fileName) : std::string("~");
}

bool SaveNetworkPref(std::string_view valueName, std::string_view section,
                     std::string_view value, std::string_view fileName) {
  app::NetworkPrefStore* s = app::Users().NetworkPrefs();
  return s && s->Save(valueName, section, value, fileName);
}

}  // namespace NetworkModule
