// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_SERVERSTORE_H
#define APP_NETWORK_SERVERSTORE_H

// What the classroom server keeps for the user while the client is
// connected: every per-user preference and every value of the toolbar set
// files (the preference-file layer asks here first, through
// app::NetworkPrefStore), the user's toolbar sets, the teacher's feature
// locks, text messages and toolbar sets left for the user; and every usage
// event goes to it.  Each operation is one waited exchange; when the
// server does not answer, the operation gives its fallback ("~", false,
// nothing shown) and the connection is lost, so the local files serve.
//
// The server is spoken to from the UI thread only: asked from another
// thread, the store is not connected (the local files serve), and a usage
// event is handed to the UI loop.
//
// A preference whose value or address cannot travel (a separator or a
// character outside Windows-1252 in it) is kept in the local file
// instead: the save gives false, and reads of that address go to the
// local file for the rest of the run, so a value once saved is never
// shadowed by an older one on the server.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/core/networkprefs.h"
#include "app/core/settingsowners.h"

namespace varModule {
class PendingMachineWrites;
}
namespace app {
class MessageBoxes;
class Modes;
}

namespace NetworkModule {

class Connection;

class ServerStore : public app::NetworkPrefStore,
                    public app::NetworkToolbarSets,
                    public app::ServerSettings {
 public:
  // networkMode: whether the program started in network mode (read at
  // each usage event); modes: the mode state the server's locks go to.
  ServerStore(Connection& connection, app::MessageBoxes& frame, app::ToolbarSetChoice& toolbars,
              const bool& networkMode, app::Modes& modes);

  // app::NetworkPrefStore, for the preference-file layer, and
  // app::NetworkToolbarSets, for the toolbars.
  bool IsConnected() override;
  std::string Get(std::string_view valueName, std::string_view section,
                  std::string_view defaultText, std::string_view fileName) override;
  bool Save(std::string_view valueName, std::string_view section, std::string_view value,
            std::string_view fileName) override;

  // The value the server keeps for the preference address (file name
  // without folder, "" for the user's own file); "~" when it keeps none or
  // did not answer.
  std::string GetNetworkPref(std::string_view key, std::string_view section,
                             std::string_view defaultText, std::string_view fileName);
  // True when the server acknowledged the value.
  bool SaveNetworkPref(std::string_view key, std::string_view section, std::string_view value,
                       std::string_view fileName);

  // Toolbar sets.  The list is 1-based: the names at 1, 2, ...; index 0
  // holds nothing.  An empty reply leaves it as it was.
  bool NetworkButtonSetExists(const std::string& setName) override;
  void GetNetworkButtonSetList(std::vector<std::string>& sets) override;
  static void ParseNetworkButtonSetList(std::string_view reply, std::vector<std::string>& sets);
  // The sets the server wants loaded, each announced and applied.
  void GetServerToolbarSetRequests();
  // Announces the set and applies it.  A name that could reach outside
  // the toolbar folder ("/", "\", "." or "..", control characters) is
  // refused and reported.
  void LoadServerToolbarSet(const std::string& setName);

  // The messages left for the user, one box each, in order.
  void GetServerMessages();
  void ShowServerMessage(const std::string& text);

  // Applies the server's feature locks, unless a document's are in force;
  // true when applied.  They are kept on the machine, through pending when
  // handed it (a settings load's writes).
  bool GetServerLockFeatures(varModule::PendingMachineWrites* pending = nullptr) override;
  bool ServerLockFeaturesLoaded() const;

  // In network mode: sends the usage event (code, text), waited for.  The
  // text is passed through zt::secrets::Redact, so no password reaches
  // the server's records.
  void LogServerEvent(int code, const std::string& text);

  // The start of network mode: no server locks, no locally kept addresses.
  void Reset();

 private:
  using Address = std::tuple<std::string, std::string, std::string>;
  static Address AddressOf(std::string_view key, std::string_view section,
                           std::string_view fileName);
  void AssertUserName(const char* text) const;

  Connection& connection_;
  app::MessageBoxes& frame_;
  app::ToolbarSetChoice& toolbars_;
  const bool& networkMode_;
  app::Modes& modes_;
  std::set<Address> keptLocally_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace NetworkModule

#endif  // APP_NETWORK_SERVERSTORE_H
