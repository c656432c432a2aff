// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/serverstore.h"

#include <algorithm>

#include "app/common/fields.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "app/modes/frmlockfeatures.h"
#include "app/modes/statemodule.h"
#include "app/network/connection.h"
#include "app/network/networkports.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"

namespace NetworkModule {
namespace {

using namespace NetworkConstants;

// Items 1, 2, ... of list cut at separator, up to the first empty one.
std::vector<std::string> Items(std::string_view list, std::string_view separator) {
  // Items are numbered from 1, and a gap ends the list just as its end does. Three items "a", ""
  // and "b" give only "a", and an empty list gives an empty vector.
  std::vector<std::string> out;
  for (int i = 1;; ++i) {
    std::string item = Piece(list, separator, i);
    if (item.empty()) break;
    out.push_back(std::move(item));
  }
  return out;
}

// A set name becomes part of a file name ("ToolbarSet_<name>.zqs").
bool SafeSetName(const std::string& name) {
  // "." and ".." are refused only as whole names. A name such as "a..b" passes, because without a
  // slash or backslash the dots cannot lead out of the folder.
  if (name.empty() || name == "." || name == "..") return false;
  for (char32_t c : zt::text::Decode(name)) {
    if (c < 32 || c == 127 || c == U'/' || c == U'\\') return false;
  }
  return true;
}

}  // namespace

// All five arguments are held by reference and must outlive the store. networkMode is a reference
// so that a flag the client turns on after building the store is still seen at the next usage
// event.
ServerStore::ServerStore(Connection& connection, app::MessageBoxes& frame,
                         app::ToolbarSetChoice& toolbars, const bool& networkMode,
                         app::Modes& modes)
    : connection_(connection),
      frame_(frame),
      toolbars_(toolbars),
      networkMode_(networkMode),
      modes_(modes) {}

// With the kept addresses forgotten, reads of them go to the server again.
void ServerStore::Reset() {
  app::ServerLockFeaturesLoaded = false;
  keptLocally_.clear();
}

void ServerStore::AssertUserName(const char* text) const {
  LexicalModule::ErrorReporter(!app::CurrentUserName.empty(), text);
}

ServerStore::Address ServerStore::AddressOf(std::string_view key, std::string_view section,
                                            std::string_view fileName) {
  // The tuple runs file, section, key, the reverse of the parameters. Each part is folded, so a
  // save and a later read whose spellings fold alike meet at the same entry of keptLocally_.
  return {zt::text::Fold(fileName), zt::text::Fold(section), zt::text::Fold(key)};
}

bool ServerStore::IsConnected() {
  // The thread is checked first, so another thread gets its answer without the connection's state
  // being looked at.
  return connection_.OnOwnerThread() && connection_.IsConnectedToServer();
}

std::string ServerStore::Get(std::string_view valueName, std::string_view section,
                             std::string_view defaultText, std::string_view fileName) {
  // This check also guards keptLocally_, which has no lock of its own. GetNetworkPref and
  // SaveNetworkPref do not check the thread themselves, so other threads must come in through Get
  // and Save.
  if (!connection_.OnOwnerThread()) return std::string(kNoValue);
  return GetNetworkPref(valueName, section, defaultText, fileName);
}

bool ServerStore::Save(std::string_view valueName, std::string_view section, std::string_view value,
                       std::string_view fileName) {
  if (!connection_.OnOwnerThread()) return false;
  return SaveNetworkPref(valueName, section, value, fileName);
}

// ---------------------------------------------------------------------------
// Preferences

std::string ServerStore::GetNetworkPref(std::string_view key, std::string_view section,
                                        std::string_view defaultText, std::string_view fileName) {
  return zt::GuardValue<std::string>("NetworkModule::GetNetworkPref", std::string(kNoValue), [&] {
    AssertUserName("GetNetworkPref: no user name");
    // Looked up before a request is built, so an address kept locally costs no exchange and the
    // caller falls back to its local file.
    if (keptLocally_.count(AddressOf(key, section, fileName))) return std::string(kNoValue);
    Request request(kReadPref);
    request.Field(connection_.MachineName()).Field(app::CurrentUserName).Field(fileName);
    request.List({key, section, defaultText}, kListSeparator);
    const auto reply = connection_.Ask(request);
    // Only a data reply carries a value; a bare acknowledgement holds none.
    if (!reply || !reply->hasData) return std::string(kNoValue);
    // The value is the second item of the reply's list; the first is not used here.
    return Piece(reply->data, kListSeparator, 2);
  });
}

bool ServerStore::SaveNetworkPref(std::string_view key, std::string_view section,
                                  std::string_view value, std::string_view fileName) {
  return zt::GuardValue("NetworkModule::SaveNetworkPref", false, [&] {
    AssertUserName("SaveNetworkPref: no user name");
    const Address address = AddressOf(key, section, fileName);
    Request request(kWritePref);
    request.Field(connection_.MachineName()).Field(app::CurrentUserName).Field(fileName);
    request.List({key, section, value}, kListSeparator);
    // Ok() is false when a field or list item could not be put into the request. The address is
    // marked only while connected; without a connection the save just gives false and the set
    // stays as it was.
    if (!request.Ok()) {
      if (!connection_.IsConnectedToServer()) return false;
      keptLocally_.insert(address);
      // The pending error is set only for the report and cleared straight after, so later code
      // does not find it and take it for its own failure.
      zt::SetPendingError(
          zt::errnum::kInvalidCall,
          "a preference that cannot travel to the server is kept in the local file");
      zt::Report(false, "NetworkModule::SaveNetworkPref");
      zt::ClearPendingError();
      return false;
    }
    // A failed send leaves an earlier mark in place, so reads of that address stay with the local
    // file.
    if (!connection_.SendToServer(request, true)) return false;
    // The server now holds the newest value, so reads may go to it again. For example, a value
    // with a separator in it marks the address, and a later plain value that is acknowledged lifts
    // the mark.
    keptLocally_.erase(address);
    return true;
  });
}

// ---------------------------------------------------------------------------
// Toolbar sets

bool ServerStore::NetworkButtonSetExists(const std::string& setName) {
  return zt::GuardValue("NetworkModule::NetworkButtonSetExists", false, [&] {
    AssertUserName("NetworkButtonSetExists: no user name");
    const auto reply = connection_.Ask(Request(kToolbarSetExists)
                                           .Field(connection_.MachineName())
                                           .Field(app::CurrentUserName)
                                           .Field(setName));
    // No reply and a reply that cannot be read as a boolean both count as "does not exist".
    return reply && ReadBoolean(reply->ResultFor(kToolbarSetExists)).value_or(false);
  });
}

void ServerStore::GetNetworkButtonSetList(std::vector<std::string>& sets) {
  zt::Guard("NetworkModule::GetNetworkButtonSetList", [&] {
    AssertUserName("GetNetworkButtonSetList: no user name");
    const auto reply = connection_.Ask(Request(kToolbarSetNames)
                                           .Field(connection_.MachineName())
                                           .Field(app::CurrentUserName)
                                           .Field(""));
    if (reply) ParseNetworkButtonSetList(reply->ResultFor(kToolbarSetNames), sets);
  });
}

void ServerStore::ParseNetworkButtonSetList(std::string_view reply,
                                            std::vector<std::string>& sets) {
  std::vector<std::string> names = Items(reply, kNameSeparator);
  // Returning before the assignment keeps the caller's earlier list when the reply names nothing.
  if (names.empty()) return;
  // The old content is replaced by one empty slot, so the names start at 1: a reply naming Basic
  // and Maths gives "", "Basic", "Maths".
  sets.assign(1, std::string());
  for (std::string& name : names) sets.push_back(std::move(name));
}

void ServerStore::GetServerToolbarSetRequests() {
  zt::Guard("NetworkModule::GetServerToolbarSetRequests", [&] {
    if (!connection_.IsConnectedToServer()) return;
    const auto reply = connection_.Ask(
        Request(kToolbarSetRequests).Field(connection_.MachineName()).Field(app::CurrentUserName));
    if (!reply) return;
    // The sets are applied in the server's order, one after the other. A refused name makes
    // LoadServerToolbarSet return early and does not stop the names after it.
    for (const std::string& name : Items(reply->ResultFor(kToolbarSetRequests), kListSeparator)) {
      LoadServerToolbarSet(name);
    }
  });
}

void ServerStore::LoadServerToolbarSet(const std::string& setName) {
  // The name comes from the server, so it is checked before the user is told anything and before
  // the toolbars see it.
  if (!SafeSetName(setName)) {
    zt::SetPendingError(zt::errnum::kInvalidCall,
                        "the server named a toolbar set that is not a plain name; not loaded");
    zt::Report(false, "NetworkModule::LoadServerToolbarSet");
    zt::ClearPendingError();
    return;
  }
  // The announcement and the loading have separate guards, so an error while showing the box does
  // not keep the set from being applied.
  zt::Guard("NetworkModule::LoadServerToolbarSet", [&] {
    frame_.MessageBox({.text = "The Zandrel Tessaly Network Engine has requested you load the "
                               "toolbar set \"" +
                               setName +
                               "\".  This toolbar set will now be loaded from the Zandrel "
                               "Tessaly Network Engine.",
                       .style = app::kMbOk | app::kMbInformation,
                       .prompt = ""});
  });
  zt::Guard("NetworkModule::LoadServerToolbarSet", [&] { toolbars_.ApplyToolbarSet(setName); });
}

// ---------------------------------------------------------------------------
// Messages, locks, usage events

void ServerStore::GetServerMessages() {
  zt::Guard("NetworkModule::GetServerMessages", [&] {
    if (!connection_.IsConnectedToServer()) return;
    const auto reply = connection_.Ask(
        Request(kTextMessages).Field(connection_.MachineName()).Field(app::CurrentUserName));
    if (!reply) return;
    for (const std::string& text : Items(reply->ResultFor(kTextMessages), kListSeparator)) {
      ShowServerMessage(text);
    }
  });
}

void ServerStore::ShowServerMessage(const std::string& text) {
  // Guarded for each message, so one box that fails does not cost the user the remaining messages.
  zt::Guard("NetworkModule::ShowServerMessage", [&] {
    frame_.MessageBox({.text = "Message from Network Engine: " + text,
                       .style = app::kMbOk | app::kMbInformation,
                       .prompt = ""});
  });
}

bool ServerStore::GetServerLockFeatures(varModule::PendingMachineWrites* pending) {
  return zt::GuardValue("NetworkModule::GetServerLockFeatures", false, [&] {
    // Tested before the server is asked: a document's locks take precedence, and no exchange is
    // spent on locks that would not be applied.
    if (fileModule::DocLockFeaturesLoaded()) return false;
    if (!connection_.IsConnectedToServer()) return false;
    auto reply = connection_.Ask(
        Request(kFeatureLocks).Field(connection_.MachineName()).Field(app::CurrentUserName));
    if (!reply) return false;
    std::string locks = reply->ResultFor(kFeatureLocks);
    if (locks.empty()) return false;
    // Its password field is hashed and registered as a secret there.
    modes_.UnpackLockFeatures(locks, true, false, pending);
    std::fill(locks.begin(), locks.end(), '\0');
    std::fill(reply->result.begin(), reply->result.end(), '\0');
    // Set only after unpacking has finished, so an error thrown there leaves the flag as it was
    // and the call gives false.
    app::ServerLockFeaturesLoaded = true;
    return true;
  });
}

bool ServerStore::ServerLockFeaturesLoaded() const { return app::ServerLockFeaturesLoaded; }

void ServerStore::LogServerEvent(int code, const std::string& text) {
  if (!connection_.OnOwnerThread()) {
    // The posted call holds a weak pointer to alive_, which goes away with the store. An event
    // still queued by then finds lock() empty and is dropped before this is used. Code and text
    // are copied into the closure, since the caller does not wait.
    std::weak_ptr<bool> alive = alive_;
    connection_.Loop().Post(
        [this, alive, code, text] {
          if (alive.lock()) LogServerEvent(code, text);
        },
        "NetworkModule::LogServerEvent");
    return;
  }
  zt::Guard("NetworkModule::LogServerEvent", [&] {
    // For a posted event this is tested when the loop runs it, not when it was posted, so an event
    // queued before the connection was lost is not sent.
    if (!networkMode_ || !connection_.IsConnectedToServer()) return;
    connection_.SendToServer(Request(kUsageEvent)
                                 .Field(connection_.MachineName())
                                 .Field(app::CurrentUserName)
                                 .Field(std::to_string(code))
                                 .FreeText(zt::secrets::Redact(text)),
                             true);
  });
}

}  // namespace NetworkModule
