// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_PREFFILEMODULE_H
#define APP_CORE_PREFFILEMODULE_H

// Per-user settings in the user's preference files "ZTessalySettings.zqs"
// and "ZTessalyLocalSettings.zqs".  A setting is addressed like a machine
// setting (key path and value name); the file section is the last
// component of the key path.  Readers supply a default, which they write
// back when the stored text is empty; in network mode the server's store is
// asked first (PrefFiles).  Readers always return a text; writers never
// raise.  A reader or writer handed a PendingWrites gathers its writes
// there (and reads what it gathered); without one it writes at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/convert.h"

namespace app {
class NetworkPrefStore;
}

namespace PrefFileModule {

inline constexpr const char* kPrefFileName = "ZTessalySettings.zqs";
inline constexpr const char* kLocalPrefFileName = "ZTessalyLocalSettings.zqs";

class PendingWrites;

// The user's settings of a group ("StudySkills", "Speech": a section under
// the program's settings key) as a part that keeps its own settings asks
// them; PrefFiles answers, a test keeps them in a map.
class GroupSettings {
 public:
  virtual ~GroupSettings() = default;
  // The stored text; fallback, written back, when none is stored.
  virtual std::string Setting(const std::string& group, const std::string& name,
                              const std::string& fallback) = 0;
  virtual void SaveSetting(const std::string& group, const std::string& name,
                           const std::string& value) = 0;
};

// The user's preference file and the named files beside it (toolbar sets),
// as the program reads and writes them.  While the classroom server's
// store is connected (network mode) it shadows them: readers and writers
// ask it first, and the user's file is not made from the master.  Without
// a store, or while it does not answer, the program works on its own
// files.  The machine-local file is never shadowed (the free procedures
// below).  The composition root makes one before the network client and
// hands it to every part that reads or writes the user's settings, then
// hands it the client's store once the client is made; a test makes its
// own over a fake store or none.  UI thread.
class PrefFiles final : public GroupSettings {
 public:
  // server null: no classroom server; else it outlives this object.
  explicit PrefFiles(app::NetworkPrefStore* store = nullptr) : server(store) {}
  PrefFiles(const PrefFiles&) = delete;
  PrefFiles& operator=(const PrefFiles&) = delete;

  // In the user's preference file (or the server's store).
  std::string Setting(const std::string& group, const std::string& name,
                      const std::string& fallback) override;
  void SaveSetting(const std::string& group, const std::string& name,
                   const std::string& value) override;

  // file empty: the user's preference file.
  std::string GetFromNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                   const zt::vb::TextValue& defaultValue, std::string_view file,
                                   PendingWrites* pending = nullptr);
  std::string GetFromPrefFile(std::string_view keyPath, std::string_view valueName,
                              const zt::vb::TextValue& defaultValue = {},
                              PendingWrites* pending = nullptr);
  int16_t GetIntFromPrefFile(std::string_view keyPath, std::string_view valueName,
                             int16_t defaultValue, PendingWrites* pending = nullptr);
  int16_t GetIntFromNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                  int16_t defaultValue, std::string_view file,
                                  PendingWrites* pending = nullptr);
  bool GetBoolFromPrefFile(std::string_view keyPath, std::string_view valueName,
                           bool defaultValue, PendingWrites* pending = nullptr);

  void SaveToNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                           std::string_view value, std::string_view file,
                           PendingWrites* pending = nullptr);
  void SaveToPrefFile(std::string_view keyPath, std::string_view valueName,
                      std::string_view value, PendingWrites* pending = nullptr);
  void SaveQuotedToPrefFile(std::string_view keyPath, std::string_view valueName,
                            std::string_view value, PendingWrites* pending = nullptr);
  void DelFromPrefFile(std::string_view keyPath, std::string_view valueName);

  // The logged-on user's file, made from the master when missing (not in
  // network mode).
  std::string FindPrefFile();
  // True when the user's file is in place (always in network mode).
  bool AddNewSettingsFile(std::string_view userName);

  // The classroom server's store; null: none (the user's own files).
  app::NetworkPrefStore* server;
};

// The machine-local file, which the server never shadows.
std::string GetFromNamedLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                                      const zt::vb::TextValue& defaultValue,
                                      std::string_view file, PendingWrites* pending = nullptr);
std::string GetFromLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                                 const zt::vb::TextValue& defaultValue = {},
                                 PendingWrites* pending = nullptr);
void SaveToNamedLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                              std::string_view value, std::string_view file,
                              PendingWrites* pending = nullptr);
void SaveToLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                         std::string_view value, PendingWrites* pending = nullptr);
void DelFromLocalPrefFile(std::string_view keyPath, std::string_view valueName);

std::string FindLocalPrefFile();
std::string PrefFilePathForUser(std::string_view userName, bool local);
bool AddNewLocalSettingsFile(std::string_view userName);

// The text after the last backslash (or slash, for a file path); the whole
// text when there is none.
std::string StripRegFormatting(std::string_view keyPath);
std::string StripFilePath(std::string_view path);

// Start of a run: each creation message may be shown once again.
void ResetPrefFileMessages();

// The writes of one pass over many settings (a settings load, a layout
// saved whole), gathered so that each file is rewritten once: what the
// readers handed it write back and what is saved through it is kept in
// memory, read from there by the calls handed it, and written by Commit in
// one replacement of each file.  The server's store (network mode) is
// written at once as ever.  A failed write leaves the file as it was; the
// values stay in memory for the run, and the failure is reported once.
// Made on an outer one, it gathers into that one, which writes (its own
// Commit does nothing).  Destroyed uncommitted, it commits; after Commit,
// what is handed it goes at once.  One thread uses it (the user-interface
// thread).
class PendingWrites {
 public:
  explicit PendingWrites(PendingWrites* outer = nullptr);
  ~PendingWrites();
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;
  // True when every file was written (or nothing was pending, or an
  // outer one writes).
  bool Commit();
  // The number of values waiting.
  std::size_t Pending() const;

  struct Files;  // the values by file, in the order they were written
 private:
  friend Files* Gathering(PendingWrites* pending);
  std::unique_ptr<Files> own_;
  PendingWrites* outer_ = nullptr;
  bool open_ = true;
};

}  // namespace PrefFileModule

#endif  // APP_CORE_PREFFILEMODULE_H
