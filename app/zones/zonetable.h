// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_ZONETABLE_H
#define APP_ZONES_ZONETABLE_H

// The zone table of the page being zone-edited: the rectangles that tell
// recognition what to read and in which order.  The array order is the
// reading order; the table stays sorted by type (primary, secondary,
// graphic, override), each group in its own order.  Indexes are 1-based
// as the editor and its dialog count them; 0 means none.
//
// The table is loaded from an OCR page's template and regions, the page
// tags "MinorText" and "GraphicZones" and the page's invisible notes, and
// written back into the template and the tags.  Qt-free, UI thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::ocr {
class OcrPage;
class ZoneTemplate;
}  // namespace zt::ocr

namespace ZoneEditor {

enum ZoneType : int16_t {
  kPrimaryText = 1,
  kSecondaryText = 2,
  kGraphic = 3,
  kOverrideOCR = 4,
};

struct ZoneRecord {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int16_t Type = kPrimaryText;
  std::string AltText;
  // Made by the new-zone command since editing began on the page.
  bool IsNew = false;
  bool operator==(const ZoneRecord&) const = default;
};

// An override zone as the page keeps it: an invisible note at the zone's
// place with the zone's text.
struct OverrideNote {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Text;
};

class ZoneTable {
 public:
  int16_t ZoneCount() const { return static_cast<int16_t>(zones_.size()); }
  // Zone i (1..ZoneCount); throws std::out_of_range outside.
  ZoneRecord& Zone(int16_t i);
  const ZoneRecord& Zone(int16_t i) const;
  const std::vector<ZoneRecord>& Zones() const { return zones_; }
  void Append(ZoneRecord zone) { zones_.push_back(std::move(zone)); }
  // Zone i goes; later zones move up one place.
  void Remove(int16_t i);
  void DropLast() {
    if (!zones_.empty()) zones_.pop_back();
  }
  // Empties the table and lowers the change flags.
  void Clear();

  int16_t SelectedZone = 0;
  int16_t ResumeZone = 0;
  bool ZonesChanged = false;
  bool OverrideZonesChanged = false;
  bool NewZonesChanged = false;
  bool LastZoneTypeSet = false;
  int16_t LastZoneType = kPrimaryText;

  bool AnyChange() const { return ZonesChanged || OverrideZonesChanged || NewZonesChanged; }

  // Stable sort by type; SelectedZone and ResumeZone follow their zones.
  void SortZones();
  // True when the type changed; the type becomes the next new zone's.
  bool ZoneTypeChange(int16_t i, int16_t type);
  bool ZoneTextChange(int16_t i, const std::string& text);
  // Moves zone a to place b, the zones between shift towards a.
  bool MoveZone(int16_t a, int16_t b);
  // The zone's number counted over the zones that are not graphic; 0 for
  // a graphic zone.
  int16_t ZoneReadingOrder(int16_t i) const;
  // The zone holding reading-order number n; with fewer such zones the
  // place after the last of them (1 when none), at most ZoneCount.
  int16_t ZoneIndexOfReadingOrder(int16_t n) const;
  int16_t FirstGraphicZone() const;
  int16_t FirstNonPrimaryZone() const;
  void MarkZoneChanged(int16_t i);
  void FoldNewZoneChanges();
  // The first zone holding the point, else the first within 10 pixels to
  // its left or right; 0 none.
  int16_t ZoneAtPoint(int32_t x, int32_t y) const;

 private:
  std::vector<ZoneRecord> zones_;
};

// Takes the leading number off a comma list: -1 for an empty text, else
// the decimal number at its start (leading blanks skipped, 0 when none,
// rounded), and the text becomes what follows its first comma.  Each call
// costs its own field only, so a list of any length reads in linear time.
int32_t NextNumber(std::string_view& text);

// Fills the table from a recognised page: the template's rectangles (as
// graphic zones, each that produced a region becomes primary), or the
// regions themselves when the template is empty.  halve: the window shows
// the 150-DPI colour image, whose pixels are half the recognised ones.
void GetZones(ZoneTable& table, const zt::ocr::OcrPage& page, bool halve);
// "MinorText" makes zones secondary; "GraphicZones" appends graphic zones.
void ReadZoneTags(ZoneTable& table, std::string_view minorText, std::string_view graphicZones);
// One override zone per invisible note.
void ReadOverrideNotes(ZoneTable& table, const std::vector<OverrideNote>& notes);

struct ZoneTags {
  std::string minorText;
  std::string graphicZones;
};
// The two tag values of the (sorted) table.
ZoneTags MakeZoneTags(const ZoneTable& table);
// Sorts, then rewrites the template from the text zones in table order
// (numbers 1, 2, ...); doubled for the 150-DPI colour image.
void PutZones(ZoneTable& table, zt::ocr::ZoneTemplate& target, bool doubled);
// The override zones as invisible notes, in table order.
std::vector<OverrideNote> OverrideNotesOf(const ZoneTable& table);
// Where the secondary text of a page begins: the leading number of its
// "MinorText" when above 0, else the fallback (the first secondary note).
int16_t FirstMinorRegion(std::string_view minorText, int16_t fallback);

// The 150-DPI colour view's halving, a half to the even neighbour.
int32_t ScaleDown(int32_t v);

}  // namespace ZoneEditor

#endif  // APP_ZONES_ZONETABLE_H
