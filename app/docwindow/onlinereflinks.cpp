// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/onlinereflinks.h"

#include "platform/core/text.h"

namespace docwindow {

void OnlineRefLinks::ClearOnlineRefLinks() {
  // -1 is also the starting value and means no site. The history is left alone, since it outlives
  // the article shown.
  site_ = -1;
  links_.clear();
}

void OnlineRefLinks::AddOnlineRefLink(const std::string& url, const std::string& desc, int32_t startPos,
                                      int32_t length, int32_t destinationPos, bool isExternal) {
  // The order of adding gives the link its number: the first one added is link 1.
  links_.push_back(OnlineRefLink{url, desc, startPos, length, destinationPos, isExternal});
}

const OnlineRefLink* OnlineRefLinks::Link(int32_t n) const {
  if (n < 1 || n > LinkCount()) return nullptr;
  return &links_[static_cast<std::size_t>(n - 1)];
}

int32_t OnlineRefLinks::GetOnlineLinkNum(int32_t selStart, int32_t selLength) const {
  // Widened to 64 bits so that a start plus a length cannot overflow.
  const int64_t s = selStart;
  const int64_t e = static_cast<int64_t>(selStart) + selLength;
  for (std::size_t i = 0; i < links_.size(); ++i) {
    const int64_t a = links_[i].StartPos;
    const int64_t b = a + links_[i].Length;
    // A link at 10 with length 5 covers 10 to 15: a caret at 15 hits it, one at 16 does not. Where
    // two links touch at 15, the one added first wins.
    if (a <= e && s <= b) return static_cast<int32_t>(i + 1);
  }
  return -1;
}

void OnlineRefLinks::AddToOnlineRefHistory(int32_t siteNum, const std::string& link, const std::string& desc) {
  for (std::size_t k = 0; k < history_.size(); ++k) {
    const OnlineRefHistoryEntry& h = history_[k];
    if (h.site != siteNum || !zt::text::EqualsNoCase(h.desc, desc)) continue;
    if (!link.empty() && !zt::text::EqualsNoCase(h.link, link)) continue;
    // Copied before the erase, because h refers to the element being removed. The old entry keeps
    // its own link and spelling, so an empty link in the call does not blank the stored one.
    OnlineRefHistoryEntry found = h;
    history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(k));
    history_.insert(history_.begin(), std::move(found));
    return;
  }
  history_.insert(history_.begin(), OnlineRefHistoryEntry{siteNum, link, desc});
}

int16_t OnlineRefLinks::GetOnlineRefHistorySite(int32_t n) const {
  if (n < 1 || n > static_cast<int32_t>(history_.size())) return 0;
  return static_cast<int16_t>(history_[static_cast<std::size_t>(n - 1)].site);
}

std::string OnlineRefLinks::GetOnlineRefHistoryLink(int32_t n) const {
  if (n < 1 || n > static_cast<int32_t>(history_.size())) return {};
  return history_[static_cast<std::size_t>(n - 1)].link;
}

std::string OnlineRefLinks::GetOnlineRefHistoryDesc(int32_t n) const {
  if (n < 1 || n > static_cast<int32_t>(history_.size())) return {};
  return history_[static_cast<std::size_t>(n - 1)].desc;
}

}  // namespace docwindow
