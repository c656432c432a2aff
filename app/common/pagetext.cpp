// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/pagetext.h"

#include <algorithm>

#include "platform/core/convert.h"
#include "platform/core/errors.h"

namespace vocalonModule {

std::string PageBoxText(int32_t page, int32_t offset) {
  const int32_t shown = page + offset;
  return shown > 0 ? std::to_string(shown) : "(" + std::to_string(page) + ")";
}

bool ConvertPageNum(const std::string& text, int32_t& value, int16_t offset) {
  return zt::GuardValue<bool>("ConvertPageNum", false, [&] {
    const auto blank = [](char c) { return c == ' '; };
    auto b = std::find_if_not(text.begin(), text.end(), blank);
    auto e = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    const std::string t = b < e ? std::string(b, e) : std::string();
    if (!t.empty() && t.front() == '(') {
      if (t.size() < 2 || t.back() != ')') return false;
      const std::string inner = t.substr(1, t.size() - 2);
      if (!zt::vb::IsNumeric(inner)) return false;
      value = zt::vb::CInt(inner);
      const bool ok = value != 0;
      value += offset;
      return ok;
    }
    if (!t.empty() && t.front() == '-') return false;
    if (!zt::vb::IsNumeric(t)) return false;
    value = zt::vb::CInt(t);
    return value != 0;
  });
}

}  // namespace vocalonModule
