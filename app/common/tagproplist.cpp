// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/tagproplist.h"

#include "platform/core/text.h"

namespace fileModule {

namespace {

// 1-based character position of the entry's name in tag (the character
// after its ";" in ";" + tag), or 0.
std::size_t FindEntry(std::string_view tag, std::string_view name) {
  const std::string text = ";" + std::string(tag);
  const std::string key = ";" + std::string(name) + "=";
  const std::size_t at = zt::text::InStr(text, key, true);
  return at == 0 ? 0 : at;  // position of ";" in text == position of name in tag
}

}  // namespace

std::string GetPropValueFromTag(std::string_view tag, std::string_view name) {
  if (name.empty()) return {};
  const std::size_t at = FindEntry(tag, name);
  if (at == 0) return {};
  const std::size_t valueStart = at + zt::text::Length(name) + 1;  // after "="
  const std::size_t end = zt::text::InStr(tag, ";", false, valueStart);
  return end == 0 ? zt::text::Mid(tag, valueStart) : zt::text::Mid(tag, valueStart, end - valueStart);
}

std::string SetPropValueInTag(std::string_view tag, std::string_view name,
                              std::string_view value) {
  if (name.empty()) return std::string(tag);
  const std::string entry = std::string(name) + "=" + std::string(value);
  if (tag.empty()) return entry;
  const std::size_t at = FindEntry(tag, name);
  if (at == 0) return std::string(tag) + ";" + entry;
  const std::size_t valueStart = at + zt::text::Length(name) + 1;
  const std::size_t end = zt::text::InStr(tag, ";", false, valueStart);
  std::string out = zt::text::Left(tag, at - 1) + entry;
  if (end != 0) out += zt::text::Mid(tag, end);
  return out;
}

}  // namespace fileModule
