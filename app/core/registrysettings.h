// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_REGISTRYSETTINGS_H
#define APP_CORE_REGISTRYSETTINGS_H

// Machine-wide settings: string values under the machine root's key
// "SOFTWARE\ZNDL\Zandrel Tessaly\" + a settings group.  Read with a
// default; a missing value or one stored as the empty text gives the
// default, which is written back unless the caller says not to.  Booleans
// are stored as "True" and "False", numbers as their decimal text.  A
// reader or writer handed a PendingMachineWrites gathers its writes there
// (and reads what it gathered); without one it writes at once.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/convert.h"

namespace varModule {

class PendingMachineWrites;

// "SOFTWARE\ZNDL\Zandrel Tessaly\" followed by group.
std::string SettingsKey(std::string_view group);

// Readers never report: a failure gives the default (or the empty text).
std::string GetRegistrySetting(std::string_view keyPath, std::string_view valueName,
                               const zt::vb::TextValue& defaultValue = {},
                               bool noWriteBack = false, PendingMachineWrites* pending = nullptr);
std::string GetRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                                    const zt::vb::TextValue& defaultValue = {},
                                    bool noWriteBack = false,
                                    PendingMachineWrites* pending = nullptr);
// Reports each failing step as "SaveRegistrySetting: <key>\<value>".
void SaveRegistrySetting(std::string_view keyPath, std::string_view valueName,
                         std::string_view text, PendingMachineWrites* pending = nullptr);
// Reports nothing; true when stored (or gathered).
bool SaveRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                              std::string_view text, PendingMachineWrites* pending = nullptr);

// True when this account may not write the machine settings.
bool IsRestrictedUser();

// The machine settings of the "User" group as a part that keeps its own
// asks them: an absent value reads as "" and is not written back, and
// neither a read nor a write reports a failure.  UserMachineSettings
// answers over the machine root; a test keeps them in a map.
class MachineSettings {
 public:
  virtual ~MachineSettings() = default;
  virtual std::string MachineSetting(const std::string& name) = 0;
  virtual void SaveMachineSetting(const std::string& name, const std::string& value) = 0;
};

class UserMachineSettings final : public MachineSettings {
 public:
  std::string MachineSetting(const std::string& name) override;
  void SaveMachineSetting(const std::string& name, const std::string& value) override;
};

// The machine settings of one pass over many settings (a settings load):
// what the readers handed it write back and what is saved through it is
// kept in memory, read from there by the calls handed it, and written by
// Commit in one transaction.  A value that cannot be written (a restricted
// account) holds for the run; the failure is reported once.  Made on an
// outer one, it gathers into that one, which writes (its own Commit does
// nothing).  Destroyed uncommitted, it commits; after Commit, what is
// handed it goes at once.  One thread uses it (the user-interface thread).
class PendingMachineWrites {
 public:
  explicit PendingMachineWrites(PendingMachineWrites* outer = nullptr);
  ~PendingMachineWrites();
  PendingMachineWrites(const PendingMachineWrites&) = delete;
  PendingMachineWrites& operator=(const PendingMachineWrites&) = delete;
  bool Commit();
  // The number of values waiting.
  std::size_t Pending() const;

  struct Values;  // the values in the order they were written
 private:
  friend Values* Gathering(PendingMachineWrites* pending);
  std::unique_ptr<Values> own_;
  PendingMachineWrites* outer_ = nullptr;
  bool open_ = true;
};

}  // namespace varModule

#endif  // APP_CORE_REGISTRYSETTINGS_H
