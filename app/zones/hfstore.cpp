// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/hfstore.h"

#include <algorithm>

#include "app/zones/zonetable.h"
#include "platform/core/errors.h"

namespace HFEditor {

namespace {

// An empty out means n is the first number, so a list never begins with a comma: "" takes 4 as
// "4", then 5 as "4,5".
void Join(std::string& out, int32_t n) {
  if (!out.empty()) out += ',';
  out += std::to_string(n);
}

int32_t Next(std::string_view& s) { return ZoneEditor::NextNumber(s); }

}  // namespace

void HFStore::GetHFs(HFDocument& doc) {
  zt::Guard("GetHFs", [&] {
    PageList.clear();
    const int32_t page = doc.CurrentPage();
    // own, and ids further down, must stay alive while s walks them, since a string_view holds no
    // text itself.
    const std::string own = doc.PageValue(page, "HF");
    std::string_view s = own;
    while (!s.empty()) {
      const int32_t l = Next(s);
      // Only the left edge is tested. A list that breaks off inside a mark still gives one, with
      // -1 for what is missing: "1,2,3" reads as {1, 2, 3, -1}.
      if (l < 0) break;
      const int32_t t = Next(s), r = Next(s), b = Next(s);
      PageList.push_back({l, t, r, b, 0});
    }
    // Comparing the value catches a group written through another store, which sets only its own
    // GroupsStale.
    if (!IsHFGroupLoaded(doc.DocTag()) || GroupsStale || doc.DocValue("HFGroup") != GroupsRead)
      GetHFGroup(doc);
    if (Groups.empty()) return;
    // A group drawn on a page of another size never marks outside this
    // page: its rectangle is cut to the page's picture.
    const int32_t w = doc.PageWidth(), h = doc.PageHeight();
    const std::string ids = doc.PageValue(page, "HFGroupID");
    s = ids;
    while (!s.empty()) {
      const int32_t id = Next(s);
      if (id < 1) return;
      // Capping before the cast keeps a large id from wrapping onto a real group: 65537 would
      // become 1, but is looked up as 32767.
      const int j = FindHFGroup(static_cast<int16_t>(std::min<int32_t>(id, INT16_MAX)));
      if (j == -1) {
        zt::Report(false, "GetHFs");
        return;
      }
      // m is a copy, so the cut below leaves the rectangle in Groups whole for larger pages.
      HFRect m = Groups[static_cast<size_t>(j - 1)];
      if (w > 0 && h > 0) {
        m.Left = std::clamp(m.Left, 0, w);
        m.Right = std::clamp(m.Right, 0, w);
        m.Top = std::clamp(m.Top, 0, h);
        m.Bottom = std::clamp(m.Bottom, 0, h);
      }
      PageList.push_back(m);
    }
  });
}

void HFStore::PutHFs(HFDocument& doc) {
  zt::Guard("PutHFs", [&] {
    std::string own, ids;
    for (const HFRect& m : PageList) {
      // A group's mark is written as its id alone, so a rectangle that GetHFs cut to this page
      // never gets back into the tags.
      if (m.GroupID != 0) {
        Join(ids, m.GroupID);
      } else if (m.Right != 0 || m.Bottom != 0) {
        for (int32_t v : {m.Left, m.Top, m.Right, m.Bottom}) Join(own, v);
      } else {
        zt::Report(false, "PutHFs: discarding null Header/Footer.");
      }
    }
    const int32_t page = doc.CurrentPage();
    doc.SetPageValue(page, "HF", own);
    doc.SetPageValue(page, "HFGroupID", ids);
  });
}

void HFStore::GetHFGroup(HFDocument& doc) {
  zt::Guard("GetHFGroup", [&] {
    Groups.clear();
    GroupsRead = doc.DocValue("HFGroup");
    // s looks into GroupsRead itself, which must not change during the loop.
    std::string_view s = GroupsRead;
    while (!s.empty()) {
      const int32_t id = Next(s);
      const int32_t l = Next(s);
      if (l < 0) break;
      const int32_t t = Next(s), r = Next(s), b = Next(s);
      Groups.push_back({l, t, r, b, static_cast<int16_t>(std::clamp<int32_t>(id, INT16_MIN, INT16_MAX))});
    }
    GroupsDoc = doc.DocTag();
    GroupsStale = false;
  });
}

void HFStore::PutHFGroup(HFDocument& doc) {
  zt::Guard("PutHFGroup", [&] {
    std::string s;
    for (const HFRect& g : Groups) {
      if (g.Right == 0 && g.Bottom == 0) {
        zt::Report(false, "PutHFGroup: discarding null Header/Footer.");
        continue;
      }
      for (int32_t v : {static_cast<int32_t>(g.GroupID), g.Left, g.Top, g.Right, g.Bottom}) Join(s, v);
    }
    doc.SetDocValue("HFGroup", s);
    // Groups may still hold null groups that were skipped above; the next GetHFs replaces it with
    // what the tag says.
    GroupsStale = true;
  });
}

void HFStore::ResetHFGroups() {
  Groups.clear();
  GroupsRead.clear();
  GroupsStale = false;
  GroupsDoc = -1;
}

int HFStore::FindHFGroup(int16_t id) const {
  for (size_t j = 0; j < Groups.size(); ++j) {
    if (Groups[j].GroupID == id) return static_cast<int>(j + 1);
  }
  return -1;
}

// Groups must already hold the document's table. The id is one above the highest, so gaps are not
// filled: 1 and 4 give 5, and an empty table gives 1.
int16_t HFStore::NewHFGroupID() const {
  int16_t top = 0;
  for (const HFRect& g : Groups) top = std::max(top, g.GroupID);
  return static_cast<int16_t>(top + 1);
}

void HFStore::HFClearAll(HFDocument& doc) {
  for (int32_t p = 1; p <= doc.PageCount(); ++p) {
    doc.SetPageValue(p, "HF", "");
    doc.SetPageValue(p, "HFGroupID", "");
  }
  doc.SetDocValue("HFGroup", "");
  doc.MarkVeryDirty();
  PageList.clear();
  Groups.clear();
}

bool HFStore::DocHasNoHFs(HFDocument& doc) {
  for (int32_t p = 1; p <= doc.PageCount(); ++p) {
    // Group ids on a page are not looked at: with no groups in the document GetHFs returns before
    // it reads them.
    if (!doc.PageValue(p, "HF").empty()) return false;
  }
  return doc.DocValue("HFGroup").empty();
}

// Works on the tags and not on PageList, which shows the change after the next GetHFs. A PutHFs
// before that writes the old ids back to the current page.
void HFStore::AddGroupToPages(HFDocument& doc, int16_t id) {
  for (int32_t p = 1; p <= doc.PageCount(); ++p) {
    std::string v = doc.PageValue(p, "HFGroupID");
    Join(v, id);
    doc.SetPageValue(p, "HFGroupID", v);
  }
}

void HFStore::RemoveGroupFromPages(HFDocument& doc, int16_t id) {
  for (int32_t p = 1; p <= doc.PageCount(); ++p) {
    const std::string ids = doc.PageValue(p, "HFGroupID");
    std::string kept;
    std::string_view s = ids;
    while (!s.empty()) {
      const int32_t n = Next(s);
      if (n != id) Join(kept, n);
    }
    doc.SetPageValue(p, "HFGroupID", kept);
  }
}

bool HFStore::RectInHeaderFooter(int32_t left, int32_t top, int32_t right, int32_t bottom, bool halve) const {
  if (PageList.empty()) return false;
  if (halve) {
    left = ZoneEditor::ScaleDown(left);
    top = ZoneEditor::ScaleDown(top);
    right = ZoneEditor::ScaleDown(right);
    bottom = ZoneEditor::ScaleDown(bottom);
  }
  for (const HFRect& m : PageList) {
    // A single mark must hold the whole rectangle; one that spans two adjoining marks is outside.
    if (top >= m.Top && bottom <= m.Bottom && left >= m.Left && right <= m.Right) return true;
  }
  return false;
}

}  // namespace HFEditor
