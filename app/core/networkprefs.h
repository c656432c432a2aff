// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_NETWORKPREFS_H
#define APP_CORE_NETWORKPREFS_H

// What the preference files (PrefFileModule::PrefFiles) need of the
// classroom network client: whether it is connected, and its store of
// per-user preferences that shadows the user's preference file.  The
// program hands its preference files the network client's store; without
// one they are never in network mode.  The toolbars ask the same store
// for the user's toolbar sets the server keeps, and the server asks them
// to apply one; scanning asks the connection the computer's name.

#include <string>
#include <string_view>
#include <vector>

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

// The classroom server's toolbar sets of the user, asked while connected.
class NetworkToolbarSets {
 public:
  virtual ~NetworkToolbarSets() = default;
  // Connected to the server, asked from the UI thread.
  virtual bool IsConnected() = 0;
  virtual bool NetworkButtonSetExists(const std::string& setName) = 0;
  // The names at 1, 2, ...; index 0 holds nothing.  An empty reply
  // leaves sets as they were.
  virtual void GetNetworkButtonSetList(std::vector<std::string>& sets) = 0;
};

// The toolbars as the classroom server asks them: the named set applied,
// "Classic" being the built-in one.  The toolbars answer it.
class ToolbarSetChoice {
 public:
  virtual ~ToolbarSetChoice() = default;
  virtual void ApplyToolbarSet(const std::string& setName) = 0;
};

// This computer's name on the classroom network, as a part that keeps a
// setting for each computer asks it; "" without a connection.  The
// network connection answers it.
class NetworkMachine {
 public:
  virtual ~NetworkMachine() = default;
  virtual const std::string& MachineName() const = 0;
};

}  // namespace app

#endif  // APP_CORE_NETWORKPREFS_H
