// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/emphasis.h"

#include <optional>

#include "controls/speech/vocaloninfo.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"

namespace vocalon {
namespace {

constexpr std::string_view kIgnoredVoicesKey = "Software\\ZNDL\\IgnoredVoices\\";

// The mark as a number: a REG_DWORD, or the number text that earlier
// builds of the program wrote; a value of another type counts as absent.
std::optional<int32_t> ReadMark(const zt::registry::RegistryControl& reg,
                                const zt::registry::Root& root, const std::string& name) {
  try {
    if (!reg.ReadValue(root, kIgnoredVoicesKey, name)) return std::nullopt;
    const auto key = reg.OpenKey(root, kIgnoredVoicesKey);
    const std::optional<zt::registry::TypedValue> v = key.Typed(name);
    if (!v) return std::nullopt;
    if (const std::optional<uint32_t> n = v->Number()) return static_cast<int32_t>(*n);
    if (v->type == zt::registry::ValueType::kString) return key.intValue(name);
    return std::nullopt;
  } catch (...) {
    // An unreadable mark reads as missing.
    return std::nullopt;
  }
}

}  // namespace

int32_t EmphasisChoices(const CVocalonInfo& info) {
  int32_t choices = 0;
  if (!info.szEmphasisOn.empty()) choices |= kEmphasisTag;
  if (!info.szPitchFormat.empty() && info.ModeInfo.szSpeaker.rfind("LH ", 0) != 0)
    choices |= kEmphasisPitch;
  if (!info.szVoiceBegin.empty()) choices |= kEmphasisVoice;
  return choices;
}

int32_t ChooseEmphasisMode(int32_t choice, int32_t offered) {
  if (choice == 0) return kEmphasisNone;
  const int32_t allowed = choice & offered;
  for (int32_t bit : {kEmphasisTag, kEmphasisPitch, kEmphasisVoice})
    if (allowed & bit) return bit;
  RaiseVoiceError(kErrEmphasisUnsupported);
}

std::string FillPitchFormat(std::string_view format, int32_t value) {
  const std::size_t at = format.find("%d");
  if (at == std::string_view::npos) return std::string(format);
  return std::string(format.substr(0, at)) + std::to_string(value) +
         std::string(format.substr(at + 2));
}

EmphasisTexts MakeEmphasisTexts(int32_t mode, const CVocalonInfo& info, int32_t emphasisPitch,
                                int32_t currentPitch, const CVocalonInfo* otherVoice) {
  switch (mode) {
    case kEmphasisTag: return {info.szEmphasisOn, info.szEmphasisOff};
    case kEmphasisPitch:
      return {FillPitchFormat(info.szPitchFormat, emphasisPitch),
              FillPitchFormat(info.szPitchFormat, currentPitch)};
    case kEmphasisVoice:
      if (otherVoice != nullptr) return {otherVoice->szVoiceBegin, info.szVoiceEnd};
      return {};
    default: return {};
  }
}

std::string IgnoredVoiceName(const CVocalonInfo& info) {
  return info.ModeInfo.szProductName + info.ModeInfo.szModeName + info.ModeInfo.szSpeaker;
}

bool IsVoiceIgnored(const CVocalonInfo& info) {
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    const std::string name = IgnoredVoiceName(info);
    std::optional<int32_t> v = ReadMark(reg, reg.CurrentUserRoot(), name);
    if (!v) v = ReadMark(reg, reg.MachineRoot(), name);
    return v.value_or(0) != 0;
  } catch (...) {
    // A voice whose mark cannot be read is not ignored.
    return false;
  }
}

void SetVoiceIgnored(const CVocalonInfo& info, bool ignored) {
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    const std::string name = IgnoredVoiceName(info);
    auto write = [&](const zt::registry::Root& root) {
      auto key = reg.CreateKey(root, kIgnoredVoicesKey);
      if (ignored) key.SetDword(name, 1);
      else key.DeleteValue(name);
    };
    if (reg.CanWrite(reg.MachineRoot())) {
      write(reg.MachineRoot());
      // The user's mark is read first; left in place it would hide this one.
      if (reg.ReadValue(reg.CurrentUserRoot(), kIgnoredVoicesKey, name))
        reg.OpenKey(reg.CurrentUserRoot(), kIgnoredVoicesKey).DeleteValue(name);
    } else {
      write(reg.CurrentUserRoot());
    }
  } catch (...) {
    // A put that can open neither key does nothing.
  }
}

}  // namespace vocalon
