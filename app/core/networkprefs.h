// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_NETWORKPREFS_H
#define APP_CORE_NETWORKPREFS_H

// What the preference readers need of the classroom network client: whether
// it is connected, and its store of per-user preferences that shadows the
// user's preference file.  The preference files are read and written
// through free procedures from every part of the program, so the store
// reaches them through the one ServerPrefsRoute the program makes over its
// client; without one the program is never in network mode.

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

namespace NetworkModule {

// While one lives, the procedures below ask its store; the route before
// comes back when it goes.  UI thread.
class ServerPrefsRoute {
 public:
  // store outlives this object.
  explicit ServerPrefsRoute(app::NetworkPrefStore& store);
  ~ServerPrefsRoute();
  ServerPrefsRoute(const ServerPrefsRoute&) = delete;
  ServerPrefsRoute& operator=(const ServerPrefsRoute&) = delete;

 private:
  app::NetworkPrefStore* previous_;
};

bool IsConnectedToServer();
std::string GetNetworkPref(std::string_view valueName, std::string_view section,
                           std::string_view defaultText, std::string_view fileName);
bool SaveNetworkPref(std::string_view valueName, std::string_view section,
                     std::string_view value, std::string_view fileName);
}  // namespace NetworkModule

#endif  // APP_CORE_NETWORKPREFS_H
