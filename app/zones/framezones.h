// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_FRAMEZONES_H
#define APP_ZONES_FRAMEZONES_H

// The zone and header/footer editors of the active image window, and the
// fill of its drawn rectangle, as the zones' commands run them.  The
// program's wiring implements it over the editors.  UI thread only.

#include <cstdint>

namespace zones {

class FrameZones {
 public:
  virtual ~FrameZones() = default;
  // The editors' toggles: on when off (unless the queue is recognising),
  // else off, asking to keep changes.
  virtual void ZoneEditorToggle() = 0;
  virtual void ZoneShowHelp() = 0;
  virtual void ZoneRestoreAll() = 0;
  virtual void ZoneDelete() = 0;
  virtual void ZoneDeleteAll() = 0;
  virtual void ZoneProps() = 0;
  virtual void ZoneNew() = 0;
  virtual void ZoneAdjustStart() = 0;
  virtual void HFEditorToggle() = 0;
  virtual void HFShowHelp() = 0;
  virtual void HFNew() = 0;
  virtual void HFAdjustStart() = 0;
  virtual void HFApplyAll() = 0;
  virtual void HFDelete() = 0;
  virtual void HFDeleteAll() = 0;
  // The drawn rectangle filled with a standard colour (0 black .. 15
  // white); the next press on the page picks the fill colour.
  virtual void ImageFill(int16_t doc, int32_t colourIndex) = 0;
  virtual void ImageFillPick(int16_t doc) = 0;
};

}  // namespace zones

#endif  // APP_ZONES_FRAMEZONES_H
