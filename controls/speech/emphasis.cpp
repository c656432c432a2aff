// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/emphasis.h"

#include <atomic>
#include <optional>
#include <unordered_map>

#include "controls/speech/vocaloninfo.h"
#include "controls/speech/voice.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"

namespace vocalon {
namespace {

constexpr std::string_view kIgnoredVoicesKey = "Software\\ZNDL\\IgnoredVoices\\";

std::atomic<uint64_t> marksWritten{0};

// A mark as a number: a REG_DWORD, or the number text that earlier builds
// of the program wrote; a value of another type counts as absent.
std::optional<int32_t> MarkOf(const zt::registry::TypedValue& v) {
  if (const std::optional<uint32_t> n = v.Number()) return static_cast<int32_t>(*n);
  if (v.type != zt::registry::ValueType::kString || !zt::vb::IsNumeric(v.data)) return std::nullopt;
  return zt::vb::CLng(v.data);
}

std::optional<int32_t> ReadMark(const zt::registry::RegistryControl& reg,
                                const zt::registry::Root& root, const std::string& name) {
  try {
    if (!reg.KeyExists(root, kIgnoredVoicesKey)) return std::nullopt;
    const std::optional<zt::registry::TypedValue> v =
        reg.OpenKey(root, kIgnoredVoicesKey).Typed(name);
    return v ? MarkOf(*v) : std::nullopt;
  } catch (...) {
    // An unreadable mark reads as missing.
    return std::nullopt;
  }
}

// Every mark of a root, by folded name, in one read.
std::unordered_map<std::string, int32_t> ReadMarks(const zt::registry::RegistryControl& reg,
                                                   const zt::registry::Root& root) {
  std::unordered_map<std::string, int32_t> marks;
  try {
    if (!reg.KeyExists(root, kIgnoredVoicesKey)) return marks;
    for (const auto& [name, value] : reg.OpenKey(root, kIgnoredVoicesKey).TypedValues()) {
      try {
        if (const std::optional<int32_t> mark = MarkOf(value))
          marks.emplace(zt::text::Fold(name), *mark);
      } catch (...) {
        // A mark out of range reads as missing, as it does alone.
      }
    }
  } catch (...) {
    // An unreadable root has no marks.
    marks.clear();
  }
  return marks;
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

IgnoredVoices ReadIgnoredVoices() {
  IgnoredVoices ignored;
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    const auto user = ReadMarks(reg, reg.CurrentUserRoot());
    auto marks = ReadMarks(reg, reg.MachineRoot());
    // The user's mark hides the machine's.
    for (const auto& [name, mark] : user) marks[name] = mark;
    for (const auto& [name, mark] : marks)
      if (mark != 0) ignored.folded.insert(name);
  } catch (...) {
    // Voices whose marks cannot be read are not ignored.
    ignored.folded.clear();
  }
  return ignored;
}

bool IgnoredVoices::Has(const CVocalonInfo& info) const {
  return !folded.empty() && folded.count(zt::text::Fold(IgnoredVoiceName(info))) != 0;
}

uint64_t IgnoreMarksWritten() { return marksWritten.load(); }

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
  // Counted even when the write failed part-way: lists read before it are
  // read again.
  ++marksWritten;
}

}  // namespace vocalon
