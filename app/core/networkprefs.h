// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_NETWORKPREFS_H
#define APP_CORE_NETWORKPREFS_H

// What the preference files (PrefFileModule::PrefFiles) need of the
// classroom network client: whether it is connected, and its store of
// per-user preferences that shadows the user's preference file.  The
// program hands its preference files the network client's store; without
// one they are never in network mode.

#include <string>
#include <string_view>

namespace app {

class NetworkPrefStore {
 public:
  virtual ~NetworkPrefStore() = default;
  virtual bool IsConnected() = 0;
  // "~" when the server holds no value.
  virtual std::string Get(std::string_view valueName, std::string_view section,
                          std::string_view defaultText, std::string_view fileName) = 0;
  virtual bool Save(std::string_view valueName, std::string_view section,
                    std::string_view value, std::string_view fileName) = 0;
};

}  // namespace app

#endif  // APP_CORE_NETWORKPREFS_H
