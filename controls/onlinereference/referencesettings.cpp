// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/referencesettings.h"

#include <optional>

#include "platform/core/errors.h"
#include "platform/registry/registry.h"

namespace lexiqua {
namespace {

void ReadInto(std::string& field, const char* name) {
  auto& reg = zt::registry::RegistryControl::Instance();
  const std::optional<std::string> v = reg.ReadValue(reg.MachineRoot(), kSettingsKey, name);
  if (!v || v->empty()) return;
  std::string value = *v;
  while (!value.empty() && value.back() == '/') value.pop_back();
  field = value;
}

}  // namespace

ReferenceSettings MachineReferenceSettings() {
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
  // Fields without a registry name, such as the byte limits and timeouts, leave here with their
  // defaults.
  return s;
}

}  // namespace lexiqua
