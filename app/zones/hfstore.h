// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_HFSTORE_H
#define APP_ZONES_HFSTORE_H

// Headers and footers of page images, marked as rectangles so that
// reading aloud can leave out the words inside them.  A page keeps its
// own rectangles in its tag "HF" (four numbers a mark) and the ids of the
// groups applied to it in "HFGroupID"; the document keeps its groups in
// "HFGroup" (id and four numbers a group).  Changing a group's rectangle
// changes the mark on every page that names it.
//
// One page list and one group table serve the editor and reading; the
// last to fill the page list owns it.  Qt-free, UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace HFEditor {

struct HFRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  // 0: the page's own mark; else the group the mark belongs to.
  int16_t GroupID = 0;
  bool operator==(const HFRect&) const = default;
};

// The document of a window as the store reads and writes it: the tags of
// its pages (1..PageCount) and its own tag.
class HFDocument {
 public:
  virtual ~HFDocument() = default;
  virtual int16_t DocTag() = 0;
  virtual int32_t CurrentPage() = 0;
  virtual int32_t PageCount() = 0;
  virtual std::string PageValue(int32_t page, const std::string& key) = 0;
  virtual void SetPageValue(int32_t page, const std::string& key, const std::string& value) = 0;
  virtual std::string DocValue(const std::string& key) = 0;
  virtual void SetDocValue(const std::string& key, const std::string& value) = 0;
  // The shown page's picture in the marks' units; 0 when unknown.
  virtual int32_t PageWidth() = 0;
  virtual int32_t PageHeight() = 0;
  virtual void MarkVeryDirty() = 0;
};

class HFStore {
 public:
  // HFPageList: the page's own marks, then one a group it names.
  std::vector<HFRect> PageList;
  // HFGroupTable, the document it was read for (-1 none), and whether to
  // read it again before the next use.
  std::vector<HFRect> Groups;
  int16_t GroupsDoc = -1;
  bool GroupsStale = false;
  // The document's "HFGroup" value the table was read from: reading keeps
  // a store of its own, which another store's writes do not mark stale.
  std::string GroupsRead;

  int16_t HFCount() const { return static_cast<int16_t>(PageList.size()); }

  void GetHFs(HFDocument& doc);
  void PutHFs(HFDocument& doc);
  void GetHFGroup(HFDocument& doc);
  void PutHFGroup(HFDocument& doc);
  bool IsHFGroupLoaded(int16_t doc) const { return GroupsDoc == doc; }
  void ResetHFGroups();
  // 1-based index of the group, -1 none.
  int FindHFGroup(int16_t id) const;
  int16_t NewHFGroupID() const;
  void HFClearAll(HFDocument& doc);
  bool DocHasNoHFs(HFDocument& doc);
  // Every page of the document names the group (appended to its list), or
  // no longer names it.
  void AddGroupToPages(HFDocument& doc, int16_t id);
  void RemoveGroupFromPages(HFDocument& doc, int16_t id);
  // The rectangle (full-resolution pixels) lies wholly inside a mark of
  // the page list, edges included; halve: the window shows the 150-DPI
  // colour image.
  bool RectInHeaderFooter(int32_t left, int32_t top, int32_t right, int32_t bottom, bool halve) const;
};

}  // namespace HFEditor

#endif  // APP_ZONES_HFSTORE_H
