// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_PREFFILEMODULE_H
#define APP_CORE_PREFFILEMODULE_H

// Per-user settings in the user's preference files "ZTessalySettings.zqs"
// and "ZTessalyLocalSettings.zqs".  A setting is addressed like a machine
// setting (key path and value name); the file section is the last
// component of the key path.  Readers supply a default, which they write
// back when the stored text is empty; in network mode the server's store is
// asked first.  Readers always return a text; writers never raise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/convert.h"

namespace PrefFileModule {

inline constexpr const char* kPrefFileName = "ZTessalySettings.zqs";
inline constexpr const char* kLocalPrefFileName = "ZTessalyLocalSettings.zqs";

std::string GetFromNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                 const zt::vb::TextValue& defaultValue, std::string_view file);
std::string GetFromPrefFile(std::string_view keyPath, std::string_view valueName,
                            const zt::vb::TextValue& defaultValue = {});
int16_t GetIntFromPrefFile(std::string_view keyPath, std::string_view valueName,
                           int16_t defaultValue);
int16_t GetIntFromNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                int16_t defaultValue, std::string_view file);
bool GetBoolFromPrefFile(std::string_view keyPath, std::string_view valueName,
                         bool defaultValue);

void SaveToNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                         std::string_view value, std::string_view file);
void SaveToPrefFile(std::string_view keyPath, std::string_view valueName,
                    std::string_view value);
void SaveQuotedToPrefFile(std::string_view keyPath, std::string_view valueName,
                          std::string_view value);
void DelFromPrefFile(std::string_view keyPath, std::string_view valueName);

std::string GetFromNamedLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                                      const zt::vb::TextValue& defaultValue,
                                      std::string_view file);
std::string GetFromLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                                 const zt::vb::TextValue& defaultValue = {});
void SaveToNamedLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                              std::string_view value, std::string_view file);
void SaveToLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                         std::string_view value);
void DelFromLocalPrefFile(std::string_view keyPath, std::string_view valueName);

std::string FindPrefFile();
std::string FindLocalPrefFile();
std::string PrefFilePathForUser(std::string_view userName, bool local);
bool AddNewSettingsFile(std::string_view userName);
bool AddNewLocalSettingsFile(std::string_view userName);

// The text after the last backslash (or slash, for a file path); the whole
// text when there is none.
std::string StripRegFormatting(std::string_view keyPath);
std::string StripFilePath(std::string_view path);

// Start of a run: each creation message may be shown once again.
void ResetPrefFileMessages();

// While one is alive (user-interface thread), what the readers write back
// and what is saved to the user's files is kept in memory, read from
// there, and written by Commit in one replacement of each file, so a load
// of many settings rewrites the file once.  The server's store (network
// mode) is written at once as ever.  A failed write leaves the file as it
// was; the values stay in memory for the run, and the failure is reported
// once.  Destroyed uncommitted, it commits.
class DeferredWrites {
 public:
  DeferredWrites();
  ~DeferredWrites();
  DeferredWrites(const DeferredWrites&) = delete;
  DeferredWrites& operator=(const DeferredWrites&) = delete;
  // True when every file was written (or nothing was pending).
  bool Commit();
  // The number of values waiting.
  std::size_t Pending() const;
 private:
  bool owner_ = false;  // false inside another one, which writes
};

}  // namespace PrefFileModule

#endif  // APP_CORE_PREFFILEMODULE_H
