// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_REGISTRYSETTINGS_H
#define APP_CORE_REGISTRYSETTINGS_H

// Machine-wide settings: string values under the machine root's key
// "SOFTWARE\ZNDL\Zandrel Tessaly\" + a settings group.  Read with a
// default; a missing value or one stored as the empty text gives the
// default, which is written back unless the caller says not to.  Booleans
// are stored as "True" and "False", numbers as their decimal text.

#include <string>
#include <string_view>

#include "platform/core/convert.h"

namespace varModule {

// "SOFTWARE\ZNDL\Zandrel Tessaly\" followed by group.
std::string SettingsKey(std::string_view group);

// Readers never report: a failure gives the default (or the empty text).
std::string GetRegistrySetting(std::string_view keyPath, std::string_view valueName,
                               const zt::vb::TextValue& defaultValue = {},
                               bool noWriteBack = false);
std::string GetRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                                    const zt::vb::TextValue& defaultValue = {},
                                    bool noWriteBack = false);
// Reports each failing step as "SaveRegistrySetting: <key>\<value>".
void SaveRegistrySetting(std::string_view keyPath, std::string_view valueName,
                         std::string_view text);
// Reports nothing; true when stored.
bool SaveRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                              std::string_view text);

// True when this account may not write the machine settings.
bool IsRestrictedUser();

// While one is alive (user-interface thread), the machine settings the
// readers write back and those saved through SaveRegistrySetting are kept
// in memory, read from there, and written by Commit key by key.  A value
// that cannot be written (a restricted account) holds for the run; the
// failure is reported once.  Destroyed uncommitted, it commits.
class DeferredMachineWrites {
 public:
  DeferredMachineWrites();
  ~DeferredMachineWrites();
  DeferredMachineWrites(const DeferredMachineWrites&) = delete;
  DeferredMachineWrites& operator=(const DeferredMachineWrites&) = delete;
  bool Commit();
 private:
  bool owner_ = false;  // false inside another one, which writes
};

}  // namespace varModule

#endif  // APP_CORE_REGISTRYSETTINGS_H
