// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/registrysettings.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/core/errorlog.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"

namespace varModule {
namespace {

using zt::registry::RegistryControl;

}  // namespace

// Reads and writes the machine settings in the registry, either at once or gathered in a
// PendingMachineWrites. Both readers go through Read, which looks at the gathered values, then the
// registry, then the default, and may save that default. Both savers offer the value to Defer
// first and touch the registry when it declines. Gathered values wait in this structure until
// Commit hands them over in one call.
struct PendingMachineWrites::Values {
  struct Value {
    std::string keyPath, name, text;
  };
  std::vector<Value> values;
  std::unordered_map<std::string, std::size_t> index;  // folded key\nname
};

// Where the writes handed pending go: null when they go at once.
PendingMachineWrites::Values* Gathering(PendingMachineWrites* pending) {
  // Follows the outer links to the outermost object, the one that owns values, so an outer object
  // must outlive those made on it. After that one's Commit the result is null and savers write
  // directly.
  if (!pending) return nullptr;
  if (pending->outer_) return Gathering(pending->outer_);
  return pending->open_ ? pending->own_.get() : nullptr;
}

namespace {

// Folding makes paths and names that differ in letter case share one entry. The line break keeps
// the two parts apart, so "ab" with "c" is not mistaken for "a" with "bc".
std::string PendingKey(std::string_view keyPath, std::string_view name) {
  return zt::text::Fold(zt::registry::NormaliseKeyPath(keyPath)) + '\n' + zt::text::Fold(name);
}

// Returns true when the value was gathered, false when the caller has to write it. Saving A, B and
// A again leaves two values: A keeps position 0 and its first spelling but takes the newer text.
bool Defer(PendingMachineWrites* pending, std::string_view keyPath, std::string_view name,
           std::string_view text) {
  PendingMachineWrites::Values* gathered = Gathering(pending);
  if (!gathered) return false;
  const std::string k = PendingKey(keyPath, name);
  auto i = gathered->index.find(k);
  if (i != gathered->index.end()) {
    gathered->values[i->second].text = std::string(text);
  } else {
    // The size before the append is the new value's position. Values are not removed one by one,
    // so stored positions stay valid.
    gathered->index.emplace(k, gathered->values.size());
    gathered->values.push_back({std::string(keyPath), std::string(name), std::string(text)});
  }
  return true;
}

// save is the calling reader's own saver, so a default is written back with that reader's way of
// reporting. A gathered text is returned as it stands, without asking the registry.
template <typename Save>
std::string Read(std::string_view keyPath, std::string_view valueName,
                 const zt::vb::TextValue& defaultValue, bool noWriteBack,
                 PendingMachineWrites* pending, Save save) {
  std::string result;
  if (PendingMachineWrites::Values* gathered = Gathering(pending)) {
    auto i = gathered->index.find(PendingKey(keyPath, valueName));
    if (i != gathered->index.end()) return gathered->values[i->second].text;
  }
  try {
    RegistryControl& reg = RegistryControl::Instance();
    result = reg.ReadValue(reg.MachineRoot(), keyPath, valueName).value_or(std::string());
  } catch (...) {
    // A missing key or value reads as unset.
  }
  if (result.empty() && defaultValue.HasValue()) {
    result = defaultValue.Text();
    // An empty default is not stored. With pending set, the default is gathered too, and the next
    // read handed the same object finds it there.
    if (!noWriteBack && !result.empty()) save(keyPath, valueName, result, pending);
  }
  return result;
}

}  // namespace

std::string SettingsKey(std::string_view group) {
  return "SOFTWARE\\ZNDL\\Zandrel Tessaly\\" + std::string(group);
}

std::string GetRegistrySetting(std::string_view keyPath, std::string_view valueName,
                               const zt::vb::TextValue& defaultValue, bool noWriteBack,
                               PendingMachineWrites* pending) {
  return Read(keyPath, valueName, defaultValue, noWriteBack, pending, SaveRegistrySetting);
}

std::string GetRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                                    const zt::vb::TextValue& defaultValue, bool noWriteBack,
                                    PendingMachineWrites* pending) {
  return Read(keyPath, valueName, defaultValue, noWriteBack, pending,
              [](std::string_view k, std::string_view v, std::string_view t,
                 PendingMachineWrites* p) { SaveRegistrySettingQuiet(k, v, t, p); });
}

void SaveRegistrySetting(std::string_view keyPath, std::string_view valueName,
                         std::string_view text, PendingMachineWrites* pending) {
  if (Defer(pending, keyPath, valueName, text)) return;
  const std::string what =
      "SaveRegistrySetting: " + std::string(keyPath) + "\\" + std::string(valueName);
  RegistryControl& reg = RegistryControl::Instance();
  // Left empty when the first step fails, which is how the second step knows.
  std::optional<zt::registry::RegistryKey> key;
  zt::Guard(what, [&] { key.emplace(reg.CreateKey(reg.MachineRoot(), keyPath)); });
  // A failed first step is followed by a failing second step and a
  // second report, so the log shows where the write went wrong.
  zt::Guard(what, [&] {
    if (!key) zt::Raise(zt::errnum::kPermissionDenied, "The registry key could not be opened");
    key->SetValue(valueName, text);
  });
}

// True for a gathered value means that it waits, not that it is in the registry; its failure would
// show up in Commit.
bool SaveRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                              std::string_view text, PendingMachineWrites* pending) {
  if (Defer(pending, keyPath, valueName, text)) return true;
  try {
    RegistryControl& reg = RegistryControl::Instance();
    reg.CreateKey(reg.MachineRoot(), keyPath).SetValue(valueName, text);
    return true;
  } catch (...) {
    // The quiet form: the caller is told by the result, and nothing is logged.
    return false;
  }
}

// An unset value reads as empty, and the read itself writes nothing.
std::string UserMachineSettings::MachineSetting(const std::string& name) {
  return GetRegistrySettingQuiet(SettingsKey("User"), name, "", true);
}
// The saver's result is dropped, so a failed write goes unnoticed by the caller.
void UserMachineSettings::SaveMachineSetting(const std::string& name, const std::string& value) {
  SaveRegistrySettingQuiet(SettingsKey("User"), name, value);
}

// Finds out by trying: writes a marker value and deletes it again, so a successful test leaves no
// marker behind. A failure in any of the steps counts as restricted.
bool IsRestrictedUser() {
  try {
    RegistryControl& reg = RegistryControl::Instance();
    auto key = reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly");
    key.SetValue("RestrictedUser", "True");
    key.DeleteValue("RestrictedUser");
    return false;
  } catch (...) {
    // A write that fails is the answer: this user may not write the machine settings.
    return true;
  }
}

PendingMachineWrites::PendingMachineWrites(PendingMachineWrites* outer) : outer_(outer) {
  // An object made on an outer one has no values of its own; own_ stays null, which is why Pending
  // and Commit test outer_ first.
  if (!outer_) own_ = std::make_unique<Values>();
}

// Does nothing after an explicit Commit. The result is lost here, so a caller that needs it must
// call Commit itself.
PendingMachineWrites::~PendingMachineWrites() { Commit(); }

std::size_t PendingMachineWrites::Pending() const {
  if (outer_) return outer_->Pending();
  return open_ ? own_->values.size() : 0;
}

bool PendingMachineWrites::Commit() {
  if (outer_ || !open_) return true;
  // Closed before writing, so a setting saved through this object from now on goes straight to the
  // registry. own_ is null after the move below, and the other methods check open_ before using
  // it.
  open_ = false;
  const std::unique_ptr<Values> taken = std::move(own_);
  if (taken->values.empty()) return true;
  // One transaction: the machine settings are written whole or not at all.
  std::vector<RegistryControl::ValueWrite> writes;
  writes.reserve(taken->values.size());
  for (const Values::Value& v : taken->values) writes.push_back({v.keyPath, v.name, v.text});
  std::size_t failed = 0;
  std::string firstFailure;
  try {
    RegistryControl& reg = RegistryControl::Instance();
    reg.SetValues(reg.MachineRoot(), writes);
  } catch (const std::exception& e) {
    firstFailure = e.what();
    // Since the write is all or nothing, one error counts for the whole batch: with five values
    // waiting, the report says 5.
    failed = writes.size();
  }
  if (failed == 0) return true;
  LexicalModule::ErrorReporter(false, "SaveRegistrySetting: " + std::to_string(failed) +
                                          " machine settings hold for this run only (" +
                                          firstFailure + ")");
  return false;
}

}  // namespace varModule
