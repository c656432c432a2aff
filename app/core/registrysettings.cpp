// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/registrysettings.h"

#include <optional>

#include "platform/core/errors.h"
#include "platform/registry/registry.h"

namespace varModule {
namespace {

using zt::registry::RegistryControl;

template <typename Save>
std::string Read(std::string_view keyPath, std::string_view valueName,
                 const zt::vb::TextValue& defaultValue, bool noWriteBack, Save save) {
  std::string result;
  try {
    RegistryControl& reg = RegistryControl::Instance();
    result = reg.ReadValue(reg.MachineRoot(), keyPath, valueName).value_or(std::string());
  } catch (...) {
    // A missing key or value reads as unset.
  }
  if (result.empty() && defaultValue.HasValue()) {
    result = defaultValue.Text();
    if (!noWriteBack && !result.empty()) save(keyPath, valueName, result);
  }
  return result;
}

}  // namespace

std::string SettingsKey(std::string_view group) {
  return "SOFTWARE\\ZNDL\\Zandrel Tessaly\\" + std::string(group);
}

std::string GetRegistrySetting(std::string_view keyPath, std::string_view valueName,
                               const zt::vb::TextValue& defaultValue, bool noWriteBack) {
  return Read(keyPath, valueName, defaultValue, noWriteBack, SaveRegistrySetting);
}

std::string GetRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                                    const zt::vb::TextValue& defaultValue, bool noWriteBack) {
  return Read(keyPath, valueName, defaultValue, noWriteBack,
              [](std::string_view k, std::string_view v, std::string_view t) {
                SaveRegistrySettingQuiet(k, v, t);
              });
}

void SaveRegistrySetting(std::string_view keyPath, std::string_view valueName,
                         std::string_view text) {
  const std::string what =
      "SaveRegistrySetting: " + std::string(keyPath) + "\\" + std::string(valueName);
  RegistryControl& reg = RegistryControl::Instance();
  std::optional<zt::registry::RegistryKey> key;
  zt::Guard(what, [&] { key.emplace(reg.CreateKey(reg.MachineRoot(), keyPath)); });
  // As the original: a failed first step is followed by a failing second
  // step and a second report.
  zt::Guard(what, [&] {
    if (!key) zt::Raise(zt::errnum::kPermissionDenied, "The registry key could not be opened");
    key->SetValue(valueName, text);
  });
}

bool SaveRegistrySettingQuiet(std::string_view keyPath, std::string_view valueName,
                              std::string_view text) {
  try {
    RegistryControl& reg = RegistryControl::Instance();
    reg.CreateKey(reg.MachineRoot(), keyPath).SetValue(valueName, text);
    return true;
  } catch (...) {
    // The quiet form: the caller is told by the result, and nothing is logged.
    return false;
  }
}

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

}  // namespace varModule
