// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/referencesettings.h"

#include <mutex>

#include "platform/core/errors.h"
#include "platform/registry/registry.h"

namespace lexiqua {
namespace {

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::optional<ReferenceSettings>& Override() {
  static std::optional<ReferenceSettings> s;
  return s;
}

void ReadInto(std::string& field, const char* name) {
  auto& reg = zt::registry::RegistryControl::Instance();
  const std::optional<std::string> v = reg.ReadValue(reg.MachineRoot(), kSettingsKey, name);
  if (!v || v->empty()) return;
  std::string value = *v;
  while (!value.empty() && value.back() == '/') value.pop_back();
  field = value;
}

ReferenceSettings FromMachineSettings() {
  ReferenceSettings s;
  zt::Guard("ReferenceSettings", [&] {
    ReadInto(s.britannicaUrl, "BritannicaURL");
    ReadInto(s.britannicaLoginUrl, "BritannicaLoginURL");
    ReadInto(s.etextUrl, "ETextURL");
    ReadInto(s.wordReferenceUrl, "WordReferenceURL");
    ReadInto(s.medicalUrl, "MedicalURL");
    ReadInto(s.wikipediaScheme, "WikipediaScheme");
    ReadInto(s.wikipediaDomain, "WikipediaDomain");
  });
  return s;
}

}  // namespace

ReferenceSettings CurrentReferenceSettings() {
  {
    std::lock_guard lock(Mutex());
    if (Override()) return *Override();
  }
  return FromMachineSettings();
}

void SetReferenceSettings(std::optional<ReferenceSettings> settings) {
  std::lock_guard lock(Mutex());
  Override() = std::move(settings);
}

}  // namespace lexiqua
