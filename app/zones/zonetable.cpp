// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/zonetable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"

namespace ZoneEditor {

namespace {

// Keeps the rectangles of one page as a table and carries them between a recognised page, its tag
// texts, its override notes and the template for the next recognition. Loading needs GetZones
// first, since it clears the table; ReadZoneTags and ReadOverrideNotes then change or add to what
// it left. Storing relies on the sort: template numbers and minor text numbers are both table
// positions, and they agree only while the text zones come first. The change flags tell a caller
// which kind of zone has to be stored.
void Log(const std::string& text) { zt::Report(false, text); }

int32_t ToShort(int32_t v) {
  return std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

void JoinNumber(std::string& out, int32_t n) {
  if (!out.empty()) out += ',';
  out += std::to_string(n);
}

}  // namespace

int32_t ScaleDown(int32_t v) { return static_cast<int32_t>(std::nearbyint(v / 2.0)); }

ZoneRecord& ZoneTable::Zone(int16_t i) {
  if (i < 1 || i > ZoneCount()) throw std::out_of_range("zone index");
  return zones_[static_cast<size_t>(i - 1)];
}

const ZoneRecord& ZoneTable::Zone(int16_t i) const {
  if (i < 1 || i > ZoneCount()) throw std::out_of_range("zone index");
  return zones_[static_cast<size_t>(i - 1)];
}

// SelectedZone, ResumeZone and the change flags stay as they are, so a caller marks the zone while
// it is still there and settles the two indexes itself.
void ZoneTable::Remove(int16_t i) {
  if (i < 1 || i > ZoneCount()) return;
  zones_.erase(zones_.begin() + (i - 1));
}

void ZoneTable::Clear() {
  zones_.clear();
  ZonesChanged = OverrideZonesChanged = NewZonesChanged = false;
}

// Swaps neighbours only, so that the two indexes can follow each swap. Types 3,1,1 go to 1,3,1 and
// then 1,1,3, and a selection on the first zone ends on the third.
void ZoneTable::SortZones() {
  if (ZoneCount() <= 1) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int16_t i = 1; i < ZoneCount(); ++i) {
      // Equal types must not swap: this keeps each group's own order, and swapping them would keep
      // the outer loop going forever.
      if (Zone(i).Type <= Zone(i + 1).Type) continue;
      std::swap(Zone(i), Zone(i + 1));
      swapped = true;
      for (int16_t* index : {&SelectedZone, &ResumeZone}) {
        if (*index == i) {
          *index = i + 1;
        } else if (*index == i + 1) {
          *index = i;
        }
      }
    }
  }
}

bool ZoneTable::ZoneTypeChange(int16_t i, int16_t type) {
  if (i < 1 || i > ZoneCount()) return false;
  bool changed = false;
  if (Zone(i).Type != type) {
    // Marked before and after, so a move into or out of the override type
    // raises both flags.
    MarkZoneChanged(i);
    Zone(i).Type = type;
    MarkZoneChanged(i);
    changed = true;
  }
  // Runs for an unchanged type too: choosing a type is enough to have it remembered.
  LastZoneTypeSet = true;
  LastZoneType = type;
  return changed;
}

bool ZoneTable::ZoneTextChange(int16_t i, const std::string& text) {
  if (i < 1 || i > ZoneCount() || Zone(i).AltText == text) return false;
  Zone(i).AltText = text;
  MarkZoneChanged(i);
  return true;
}

// Neither sorts nor adjusts SelectedZone and ResumeZone; only the moved zone is marked, at its new
// place.
bool ZoneTable::MoveZone(int16_t a, int16_t b) {
  if (a < 1 || b < 1 || a > ZoneCount() || b > ZoneCount() || a == b) return false;
  ZoneRecord moved = std::move(Zone(a));
  zones_.erase(zones_.begin() + (a - 1));
  // With a already taken out, b - 1 is the final place in both directions: in A,B,C,D moving 2 to
  // 4 gives A,C,D,B, and moving 4 to 2 gives A,D,B,C.
  zones_.insert(zones_.begin() + (b - 1), std::move(moved));
  MarkZoneChanged(b);
  return true;
}

int16_t ZoneTable::ZoneReadingOrder(int16_t i) const {
  if (i < 1 || i > ZoneCount() || Zone(i).Type == kGraphic) return 0;
  int16_t n = 0;
  for (int16_t k = 1; k <= i; ++k) {
    if (Zone(k).Type != kGraphic) ++n;
  }
  return n;
}

int16_t ZoneTable::ZoneIndexOfReadingOrder(int16_t n) const {
  if (n < 1) return 0;
  int16_t seen = 0, last = 0;
  for (int16_t k = 1; k <= ZoneCount(); ++k) {
    if (Zone(k).Type == kGraphic) continue;
    last = k;
    if (++seen == n) return k;
  }
  // With types 1,2,3, number 3 gives place 3, just after the last text zone; with types 1,2 it
  // stays at 2. An empty table gives 1, which Zone would refuse.
  return std::min<int16_t>(static_cast<int16_t>(last + 1), std::max<int16_t>(ZoneCount(), 1));
}

// Without a graphic zone this gives the last zone, or 0 for an empty table, so the type of the
// result has to be checked where it matters.
int16_t ZoneTable::FirstGraphicZone() const {
  for (int16_t k = 1; k <= ZoneCount(); ++k) {
    if (Zone(k).Type == kGraphic) return k;
  }
  return ZoneCount();
}

int16_t ZoneTable::FirstNonPrimaryZone() const {
  for (int16_t k = 1; k <= ZoneCount(); ++k) {
    if (Zone(k).Type != kPrimaryText) return k;
  }
  return ZoneCount();
}

void ZoneTable::MarkZoneChanged(int16_t i) {
  if (i < 1 || i > ZoneCount()) return;
  const ZoneRecord& z = Zone(i);
  // IsNew goes before the type, because a new zone can still change its type; FoldNewZoneChanges
  // settles later which flag it raises.
  if (z.IsNew) {
    NewZonesChanged = true;
  } else if (z.Type == kOverrideOCR) {
    OverrideZonesChanged = true;
  } else {
    ZonesChanged = true;
  }
}

// Goes by the types as they are now and leaves NewZonesChanged up. A new zone removed in the
// meantime raises nothing.
void ZoneTable::FoldNewZoneChanges() {
  if (!NewZonesChanged) return;
  for (const ZoneRecord& z : zones_) {
    if (!z.IsNew) continue;
    if (z.Type == kOverrideOCR) {
      OverrideZonesChanged = true;
    } else {
      ZonesChanged = true;
    }
  }
}

int16_t ZoneTable::ZoneAtPoint(int32_t x, int32_t y) const {
  // The whole table is tried without a margin first, so a zone that holds the point beats an
  // earlier one that is merely near. Edges count as inside: a zone from 100 to 200 is found at x
  // 210 but not at 211.
  for (int32_t margin : {0, 10}) {
    for (int16_t k = 1; k <= ZoneCount(); ++k) {
      const ZoneRecord& z = Zone(k);
      if (z.Top <= y && y <= z.Bottom && z.Left - margin <= x && x <= z.Right + margin) return k;
    }
  }
  return 0;
}

// The text 12,,7 gives 12, 0 and 7, then -1.
int32_t NextNumber(std::string_view& text) {
  if (text.empty()) return -1;
  const size_t comma = text.find(',');
  const std::string field(text.substr(0, comma));
  text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  const char* start = field.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // Only plain decimal numbers count (no hex, no infinities).
  double n = 0;
  if (end != start) {
    const std::string_view read(start, static_cast<size_t>(end - start));
    if (read.find_first_of("xXnNiI") == std::string_view::npos && std::isfinite(value)) n = value;
  }
  n = std::clamp(n, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(std::nearbyint(n));
}

void GetZones(ZoneTable& table, const zt::ocr::OcrPage& page, bool halve) {
  zt::Guard("GetZones", [&] {
    table.Clear();
    auto down = [halve](int32_t v) { return halve ? ScaleDown(v) : v; };
    const zt::ocr::ZoneTemplate& tpl = page.Template();
    for (int32_t i = 1; i <= tpl.Count(); ++i) {
      const zt::ocr::OcrRect& r = tpl.Item(i)->Rect();
      ZoneRecord z{down(r.left), down(r.top), down(r.right), down(r.bottom), kGraphic, {}, false};
      // Logged but kept: FromArea below counts template places, and leaving one out would shift
      // the zones after it.
      if (z.Right == 0 && z.Bottom == 0) Log("GetZones: null zone");
      table.Append(std::move(z));
    }
    const auto& regions = page.Regions();
    if (tpl.Count() == 0) {
      for (int32_t i = 1; i <= regions.Count(); ++i) {
        const zt::ocr::OcrRect& r = regions.Item(i)->Rect();
        table.Append({down(r.left), down(r.top), down(r.right), down(r.bottom), kPrimaryText, {}, false});
      }
      return;
    }
    for (int32_t i = 1; i <= regions.Count(); ++i) {
      const int32_t f = regions.Item(i)->FromArea();
      if (f >= 1 && f <= table.ZoneCount()) {
        ZoneRecord& z = table.Zone(static_cast<int16_t>(f));
        z.Type = kPrimaryText;
        z.IsNew = false;
        z.AltText.clear();
      } else {
        Log("GetZones: Can't find zone for Region " + std::to_string(i) + " FromArea: " + std::to_string(f));
      }
    }
  });
}

void ReadZoneTags(ZoneTable& table, std::string_view minorText, std::string_view graphicZones) {
  std::string_view s = minorText;
  while (!s.empty()) {
    const int32_t n = NextNumber(s);
    // A blank, zero or negative field ends the list, while a number past the table is skipped.
    if (n < 1) break;
    if (n <= table.ZoneCount()) table.Zone(static_cast<int16_t>(n)).Type = kSecondaryText;
  }
  s = graphicZones;
  while (!s.empty()) {
    const int32_t left = NextNumber(s);
    if (left < 0) break;
    const int32_t top = NextNumber(s), right = NextNumber(s), bottom = NextNumber(s);
    table.Append({left, top, right, bottom, kGraphic, {}, false});
  }
}

void ReadOverrideNotes(ZoneTable& table, const std::vector<OverrideNote>& notes) {
  for (const OverrideNote& n : notes) {
    // A width of -40 at left 100 gives a right edge of 140.
    table.Append({n.Left, n.Top, n.Left + std::abs(n.Width), n.Top + n.Height, kOverrideOCR, n.Text, false});
  }
}

ZoneTags MakeZoneTags(const ZoneTable& table) {
  ZoneTags tags;
  for (int16_t k = 1; k <= table.ZoneCount(); ++k) {
    const ZoneRecord& z = table.Zone(k);
    if (z.Type == kSecondaryText) {
      // Writes the table position with graphic zones counted in, so in an unsorted table it could
      // differ from the zone's template number.
      JoinNumber(tags.minorText, k);
    } else if (z.Type == kGraphic) {
      if (z.Right == 0 && z.Bottom == 0) {
        Log("PutZoneTags: discarding null graphic zone.");
        continue;
      }
      for (int32_t v : {z.Left, z.Top, z.Right, z.Bottom}) JoinNumber(tags.graphicZones, v);
    }
  }
  return tags;
}

void PutZones(ZoneTable& table, zt::ocr::ZoneTemplate& target, bool doubled) {
  table.SortZones();
  target.Clear();
  int32_t k = 1;
  for (const ZoneRecord& z : table.Zones()) {
    if (z.Type != kPrimaryText && z.Type != kSecondaryText) continue;
    if (!(z.Top < z.Bottom)) Log("PutZones: bottom <= top");
    if (!(z.Left < z.Right)) Log("PutZones: right <= left");
    auto up = [doubled](int32_t v) { return doubled ? ToShort(v) * 2 : ToShort(v); };
    zt::Guard("PutZones Error", [&] { target.Add(k, up(z.Left), up(z.Top), up(z.Right), up(z.Bottom)); });
    // Goes up whatever became of Add, so the numbers stay equal to the table positions that the
    // minor text names.
    ++k;
  }
}

std::vector<OverrideNote> OverrideNotesOf(const ZoneTable& table) {
  std::vector<OverrideNote> notes;
  for (const ZoneRecord& z : table.Zones()) {
    if (z.Type != kOverrideOCR) continue;
    notes.push_back({z.Left, z.Top, z.Right - z.Left, z.Bottom - z.Top, z.AltText});
  }
  return notes;
}

int16_t FirstMinorRegion(std::string_view minorText, int16_t fallback) {
  std::string_view s = minorText;
  if (!s.empty()) {
    const int32_t n = NextNumber(s);
    // The text 4,5 gives 4; a blank, zero or a number above 32767 takes the fallback.
    if (n > 0 && n <= std::numeric_limits<int16_t>::max()) return static_cast<int16_t>(n);
  }
  return fallback;
}

}  // namespace ZoneEditor
