// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_ONLINEREFLINKS_H
#define APP_DOCWINDOW_ONLINEREFLINKS_H

// A reference article window's links (with their character ranges in the
// text, so a click finds the link under it) and the history of the
// articles it showed, newest first.  The history lives with the window and
// is not saved with the document.

#include <cstdint>
#include <string>
#include <vector>

namespace docwindow {

struct OnlineRefLink {
  std::string URL;
  std::string Desc;
  int32_t StartPos = 0;
  int32_t Length = 0;
  // Where a link inside the article jumps to (0 for links that leave it).
  int32_t DestinationPos = 0;
  bool IsExternal = false;
};

struct OnlineRefHistoryEntry {
  int32_t site = 0;
  std::string link;
  std::string desc;
};

class OnlineRefLinks {
 public:
  void ClearOnlineRefLinks();
  void SetOnlineRefSiteNum(int32_t siteNum) { site_ = siteNum; }
  int32_t SiteNum() const { return site_; }
  void AddOnlineRefLink(const std::string& url, const std::string& desc, int32_t startPos, int32_t length,
                        int32_t destinationPos, bool isExternal);
  int32_t LinkCount() const { return static_cast<int32_t>(links_.size()); }
  // Link n (from 1); null outside the table.
  const OnlineRefLink* Link(int32_t n) const;
  // The first link (from 1) whose range, both ends counted, meets the
  // selection from selStart to selStart + selLength; -1 when none.
  int32_t GetOnlineLinkNum(int32_t selStart, int32_t selLength) const;

  // Moves a matching entry (same site, the same desc and link without
  // regard to case, or any link when link is empty) to the front, else
  // puts the new one there.
  void AddToOnlineRefHistory(int32_t siteNum, const std::string& link, const std::string& desc);
  const std::vector<OnlineRefHistoryEntry>& History() const { return history_; }
  // Fields of history entry n (from 1); 0 or "" outside the list.
  int16_t GetOnlineRefHistorySite(int32_t n) const;
  std::string GetOnlineRefHistoryLink(int32_t n) const;
  std::string GetOnlineRefHistoryDesc(int32_t n) const;

 private:
  int32_t site_ = -1;
  std::vector<OnlineRefLink> links_;
  std::vector<OnlineRefHistoryEntry> history_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_ONLINEREFLINKS_H
