// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/zoneeditor.h"

#include <algorithm>

#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"

namespace ZoneEditor {

namespace {

// Runs the zone edit mode of one page at a time: zones are read from the page's recognition, tags
// and notes into a table, edited there by mouse and keys, drawn as temporary annotations, and
// written back only on leaving. docTag_ above 0 means the mode is on for that document. Changed
// zones are stored and the page queued for recognition again; while queued_ is set the table must
// survive, since the queue still takes zones from it. Leaving can therefore end the mode for the
// user before the table is cleared. Page changes pass through here too, and the mode is entered
// again on the new page.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Unselected and selected colour of each type (red in the low byte).
uint32_t ZoneColour(int16_t type, bool selected) {
  switch (type) {
    case kPrimaryText: return selected ? Rgb(192, 192, 0) : Rgb(255, 255, 0);
    case kSecondaryText: return selected ? Rgb(0, 192, 0) : Rgb(0, 255, 0);
    case kGraphic: return selected ? Rgb(0, 192, 192) : Rgb(0, 255, 255);
    // Override OCR and any type not named above.
    default: return selected ? Rgb(192, 0, 192) : Rgb(255, 0, 255);
  }
}

// Modifier bits. KeyToText tests the shift bit alone, while the key handler mostly compares the
// whole value, so there kShift means Shift with no other modifier.
constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;

// The editor's own entries of the page's pop-up menu: the menu shows them
// only in the editor, and out of it they are off, so that no shortcut
// (Del is Delete Zone's) reaches a mode that is off.
constexpr app::CommandId kPopupCommands[] = {
    app::CommandId::mnuZoneAdd,       app::CommandId::mnuZoneAdjust,
    app::CommandId::mnuZoneProps,     app::CommandId::mnuZoneEditorExit,
    app::CommandId::mnuZoneResetPage, app::CommandId::mnuZoneEditorHelp,
    app::CommandId::mnuDeleteZone,    app::CommandId::mnuDeleteZoneAll};

}  // namespace

// The label ends a little above its zone and is as high as its line of
// 10-point text with the box's margins: a lower box let the digits reach
// into the zone, whose colour covered them.
zones::Box LabelBox(int32_t left, int32_t top, const std::string& text, bool halved) {
  // For the label "7" of a zone with its top at 200, DisplayZones passes 150: the box is 50 wide
  // and runs from 134 to 196, ending 4 above the zone. Near the page's upper edge y stops at 0 and
  // the box keeps its height of 62, reaching down into the zone instead. On a halved page all
  // sizes are half.
  const int32_t half = halved ? 2 : 1;
  const int32_t width = (34 * static_cast<int32_t>(text.size()) + 16) / half;
  const int32_t bottom = std::max(0, top) + 46 / half;
  const int32_t y = std::max(0, bottom - 62 / half);
  return {left, y, left + width, std::max(bottom, y + 62 / half)};
}

// Turns a Windows virtual-key code into the character a US keyboard gives for it, or into an empty
// string for a key that types nothing here, the number pad's among them. Only the shift bit is
// looked at, not Caps Lock.
std::string KeyToText(int16_t key, int16_t m) {
  if (key == 16 || key == 17 || key == 18 || key == 20) return {};
  const bool shift = (m & kShift) != 0;
  // Letter codes equal the capitals, and 32 more is the small letter: 65 gives "a", or "A" with
  // Shift.
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(shift ? key : key + 32));
  if (key == 32) return " ";
  if (shift) {
    // Indexed by the digit, so the string starts with the sign above 0: Shift and 1, code 49,
    // gives kDigits[1], "!".
    static constexpr const char* kDigits = ")!@#$%^&*(";
    if (key >= '0' && key <= '9') return std::string(1, kDigits[key - '0']);
    switch (key) {
      case 186: return ":";
      case 187: return "+";
      case 188: return "<";
      case 189: return "_";
      case 190: return ">";
      case 191: return "?";
      case 192: return "~";
      case 219: return "{";
      case 220: return "|";
      case 221: return "}";
      case 222: return "\"";
      default: return {};
    }
  }
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  switch (key) {
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: return {};
  }
}

Editor::Editor(zones::EditorPorts& ports) : ports_(ports) {}

// Sets checked_, which Toggle reads to decide between entering and leaving, together with the menu
// state. It does not touch docTag_, so the entries can be off while the page is still held for the
// queue.
void Editor::SetZoneEditorMenus(bool on) {
  checked_ = on;
  ports_.CheckZoneCommands(on);
  // In the editor the pop-up menu shows them as it plans itself.
  for (app::CommandId id : kPopupCommands) {
    ports_.EnableCommand(id, on);
    if (!on) ports_.ShowCommand(id, false);
  }
}

void Editor::Toggle() {
  // The stored setting is read once, at the first use. Later the properties dialog may have
  // changed the field, and reading again would undo that choice.
  if (!warningSettingRead_) {
    warningSettingRead_ = true;
    ZoneSaveWithoutWarning = ports_.ZoneEditorWarningDisabled();
  }
  // Leaving is tested ahead of the queue, so a running recognition only keeps the user from
  // entering.
  if (checked_) {
    ZoneEditorOff();
  } else if (ports_.QueueRecognizing()) {
    zt::Report(false, "Wait for OCR to finish before zone edit.");
  } else {
    ZoneEditorOn();
  }
}

// Enters the mode on the active document. ok turns true only as the last step, so any earlier end,
// a refusal or a failure, leaves docTag_ at 0 and the menus off.
bool Editor::ZoneEditorOn() {
  bool ok = false;
  zt::Guard("ZoneEditorOn", [&] {
    const int16_t doc = ports_.ActiveDocTag();
    if (doc <= 0) return;
    // Set this early because LoadZones, DisplayZones and ZoneEditorCleanup all work on docTag_.
    docTag_ = doc;
    queued_ = false;
    ports_.StopReading();
    ports_.HideMagnifier();
    ports_.WarnScanLanguageMismatch();
    if (!ports_.ConfirmLoseLangTags(doc) || ports_.RefuseIfPageMarked(doc)) {
      ZoneEditorCleanup();
      SetZoneEditorMenus(false);
      return;
    }
    // From here on the user has agreed. Pending text edits are put away before the zones are read,
    // and the menus come on only when the table is filled.
    ports_.CacheOCREdits(doc);
    ports_.EnterWindowMode(doc);
    LoadZones();
    ports_.SetZoneEditorState(true);
    SetZoneEditorMenus(true);
    SetFileZoneEditedFlag(doc, true);
    ok = true;
  });
  if (!ok) {
    docTag_ = 0;
    SetZoneEditorMenus(false);
  }
  return ok;
}

// Builds the table anew from what the page holds; used on entry and to restore the zones. Tags and
// override notes come after GetZones, as they add to the table it filled. Without a recognised
// page it starts empty.
void Editor::LoadZones() {
  const int16_t doc = docTag_;
  const auto page = ports_.OcrPage(doc);
  table_.Clear();
  if (page) GetZones(table_, *page, ports_.Displaying150DPIColor(doc));
  ReadZoneTags(table_, ports_.PageTagValue(doc, "MinorText"), ports_.PageTagValue(doc, "GraphicZones"));
  ReadOverrideNotes(table_, ports_.InvisibleNotes(doc));
  table_.SelectedZone = table_.ResumeZone = 0;
  DisplayZones();
  // Lowered last, so that filling and drawing the table does not count as a change by the user.
  table_.ZonesChanged = table_.OverrideZonesChanged = table_.NewZonesChanged = false;
  adjusting_ = overrideTyping_ = false;
}

// Leaves the mode and returns the answer, which PageChanging needs: kCancel means the mode is
// still on, kNo that the changes were dropped, and kYes stands also for nothing to save.
int16_t Editor::ZoneEditorOff() {
  int16_t answer = kYes;
  zt::Guard("ZoneEditorOff", [&] {
    // A rectangle still being adjusted and text still being typed are finished first, and changes
    // to new zones folded in, so that the flags read below cover them.
    ZoneAdjustFinish();
    EndOverrideTyping();
    table_.FoldNewZoneChanges();
    const bool changed = table_.ZonesChanged || table_.OverrideZonesChanged;
    // Zones already queued are not asked about or queued a second time.
    if (docTag_ > 0 && changed && !queued_) {
      if (!ZoneSaveWithoutWarning)
        answer = ports_.Ask("Do you want to save your Zone Editor changes?", 3, 32);
      if (answer == kCancel) return;
      if (answer == kNo) {
        SetZoneEditorMenus(false);
        ZoneEditorCleanup();
        return;
      }
      // Whatever else the box returned counts as Yes from here on.
      answer = kYes;
      // Override text lives in notes of its own, so a change to it alone is saved without
      // recognising the page again.
      if (table_.OverrideZonesChanged) {
        SaveOverrideZones();
        ports_.MarkVeryDirty(docTag_);
      }
      SetZoneEditorMenus(false);
      if (table_.ZonesChanged) {
        // The mode ends once the queue has taken the zones.
        ZonesUpdateOCR();
      } else {
        ZoneEditorCleanup();
      }
      return;
    }
    SetZoneEditorMenus(false);
    ZoneEditorCleanup();
  });
  return answer;
}

// Ends the mode and drops the table. It may be called when the mode is already off, and then only
// clears up after the queue.
void Editor::ZoneEditorCleanup() {
  if (docTag_ <= 0) {
    // The queue took the zones of a page whose mode had already ended.
    if (queued_) {
      table_.Clear();
      queued_ = false;
      queuedDoc_ = 0;
    }
    return;
  }
  zt::Guard("ZoneEditorCleanup", [&] {
    const int16_t doc = docTag_;
    // Lowered first: the view reset below drops an adjustment it finds.
    adjusting_ = false;
    ports_.RemoveTempAnnotations(doc);
    ports_.ImageViewChanged(doc);
    table_.Clear();
    table_.SelectedZone = table_.ResumeZone = 0;
    overrideTyping_ = false;
    queued_ = false;
    ports_.SetZoneEditorState(false);
    // Cleared before the window leaves its mode, so that anything calling back into the editor
    // from there finds it off. The local copy still names the document.
    docTag_ = 0;
    ports_.LeaveWindowMode(doc);
  });
  // Repeated outside the guard, so that the mode counts as off even if the steps above were cut
  // short.
  docTag_ = 0;
}

// Quits only when the window of the edited page is really no longer the active one.
void Editor::WindowDeactivated() {
  if (!ports_.WindowActive(docTag_)) ZoneEditorQuit();
}

// Ends the mode without asking about changes. If the zones are queued and the mode is already
// over, only the menus are switched off, and the table stays for the queue.
void Editor::ZoneEditorQuit() {
  if (queued_ && docTag_ > 0) {
    // The mode ends for the user; the table stays for the queue, which
    // recognises the page with it.
    const int16_t doc = docTag_;
    zt::Guard("ZoneEditorCleanup", [&] {
      ports_.RemoveTempAnnotations(doc);
      ports_.ImageViewChanged(doc);
      ports_.SetZoneEditorState(false);
      docTag_ = 0;
      ports_.LeaveWindowMode(doc);
    });
    docTag_ = 0;
  } else if (!queued_) {
    ZoneEditorCleanup();
  }
  SetZoneEditorMenus(false);
}

// Redraws all zones from the table: the old annotations go, the table is sorted, then each zone
// gets its rectangle. Callers change the table first and call this after.
void Editor::DisplayZones() {
  zt::Guard("DisplayZones", [&] {
    const int16_t doc = docTag_;
    if (doc <= 0) return;
    ports_.RemoveTempAnnotations(doc);
    table_.SortZones();
    const bool halved = ports_.Displaying150DPIColor(doc);
    const int32_t offset = halved ? 25 : 50;
    int16_t number = 0;
    for (int16_t k = 1; k <= table_.ZoneCount(); ++k) {
      const ZoneRecord& z = table_.Zone(k);
      ports_.AddRectangle(doc, {z.Left, z.Top, z.Right, z.Bottom}, ZoneColour(z.Type, k == table_.SelectedZone));
      if (z.Type == kPrimaryText || z.Type == kSecondaryText) {
        // Only text zones raise the number, so a label shows the place in the reading order and
        // not the position in the table.
        const std::string label = std::to_string(++number);
        ports_.AddZoneLabel(doc, LabelBox(z.Left, z.Top - offset, label, halved), label);
      }
    }
    if (table_.SelectedZone > 0 && table_.SelectedZone <= table_.ZoneCount()) {
      // The selected zone is brought into view, unless its top lies above the page.
      const int32_t top = table_.Zone(table_.SelectedZone).Top;
      if (top >= 0) zones::ScrollToShow(ports_, doc, top);
    }
  });
}

void Editor::ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  (void)shift;
  zt::Guard("ZoneMouseUp", [&] {
    const bool justFinished = adjustJustFinished_;
    // The mark of a just finished adjustment holds for one click only, so it is read and lowered
    // together. The finish below can raise it again for the next click.
    adjustJustFinished_ = false;
    EndOverrideTyping();
    if (button == 2) {
      ports_.RightButtonPopup(docTag_);
      return;
    }
    if (adjusting_) {
      ZoneAdjustFinish();
      // The click that ends an adjustment leaves nothing selected but remembers the place: after
      // zone 3, Tab goes on to zone 4.
      table_.ResumeZone = static_cast<int16_t>(table_.SelectedZone + 1);
      table_.SelectedZone = 0;
      return;
    }
    const int16_t z = table_.ZoneAtPoint(x, y);
    // A click on empty page right after an adjustment belongs to it and does not change the
    // selection.
    if (z == 0 && justFinished) return;
    // The first click on a zone selects it, the second opens its properties. A click on empty page
    // gives 0 and so deselects.
    if (z == table_.SelectedZone && z != 0) {
      ZoneProps();
    } else {
      table_.SelectedZone = z;
      table_.ResumeZone = 0;
      DisplayZones();
    }
    SpeakOverrideZone();
  });
}

void Editor::SpeakOverrideZone() {
  const int16_t s = table_.SelectedZone;
  if (s > 0 && s <= table_.ZoneCount() && table_.Zone(s).Type == kOverrideOCR)
    ports_.Speak(table_.Zone(s).AltText);
}

// Zero, nothing selected, is one stop of the round: with three zones Tab goes 1, 2, 3, 0 and again
// 1. A remembered ResumeZone takes the place of the next step once.
void Editor::NextZone() {
  if (table_.ZoneCount() == 0) return;
  int16_t n = (table_.SelectedZone == 0 && table_.ResumeZone > 0) ? table_.ResumeZone
                                                                  : static_cast<int16_t>(table_.SelectedZone + 1);
  if (n > table_.ZoneCount()) n = 0;
  table_.SelectedZone = n;
  table_.ResumeZone = 0;
  DisplayZones();
  SpeakOverrideZone();
}

// The same round backwards: from 0 the step gives -1, which becomes the last zone.
void Editor::PreviousZone() {
  if (table_.ZoneCount() == 0) return;
  int16_t n = (table_.SelectedZone == 0 && table_.ResumeZone > 0) ? table_.ResumeZone
                                                                  : static_cast<int16_t>(table_.SelectedZone - 1);
  if (n < 0) n = table_.ZoneCount();
  table_.SelectedZone = n;
  table_.ResumeZone = 0;
  DisplayZones();
  SpeakOverrideZone();
}

// Adds an empty zone at the end of the table, selects it and lets the user draw its rectangle. It
// does nothing while a zone is selected.
void Editor::ZoneNew() {
  if (docTag_ <= 0 || table_.SelectedZone > 0) return;
  ZoneRecord z;
  // The type set last is used again; before any was set the zone is primary text.
  z.Type = table_.LastZoneTypeSet ? table_.LastZoneType : static_cast<int16_t>(kPrimaryText);
  z.IsNew = true;
  table_.Append(std::move(z));
  table_.SelectedZone = table_.ZoneCount();
  ZoneAdjustStart();
  // Must follow ZoneAdjustStart, which starts the band as drawn. The waiting state is how
  // ZoneAdjustFinish knows that no rectangle was made.
  ports_.SetRubberBandState(zones::kBandWaiting);
}

// The zones' annotations are taken away while the band is shown; ZoneAdjustFinish and
// ZoneAdjustCancel draw them again.
void Editor::ZoneAdjustStart() {
  const int16_t s = table_.SelectedZone;
  if (docTag_ <= 0 || s <= 0 || s > table_.ZoneCount()) return;
  ports_.RemoveTempAnnotations(docTag_);
  const ZoneRecord& z = table_.Zone(s);
  ports_.StartRubberBand(docTag_, {z.Left, z.Top, z.Right, z.Bottom}, zones::kBandDrawn);
  adjusting_ = true;
}

void Editor::ZoneAdjustFinish() {
  if (!adjusting_) return;
  // Lowered first, so that a call back into here from the view reset or the drawing finds no
  // adjustment to end again.
  adjusting_ = false;
  zt::Guard("ZoneAdjustFinish", [&] {
    const int16_t s = table_.SelectedZone;
    const int16_t state = ports_.RubberBandState();
    if (s <= 0 || s > table_.ZoneCount() || state == zones::kBandOff) return;
    if (state == zones::kBandWaiting) {
      // A new zone whose rectangle was never drawn.
      table_.DropLast();
      table_.SelectedZone = 0;
    } else {
      const zones::Box b = ports_.RubberBand();
      ZoneRecord& z = table_.Zone(s);
      z.Left = b.left;
      z.Top = b.top;
      // Keeps a zone at least 4 wide and 4 high: a band from 100 to 101 gives a right edge of 104.
      z.Right = std::max(b.right, b.left + 4);
      z.Bottom = std::max(b.bottom, b.top + 4);
      table_.MarkZoneChanged(s);
    }
    ports_.ImageViewChanged(docTag_);
    DisplayZones();
    adjustJustFinished_ = true;
  });
}

// Ends an adjustment without taking the band's rectangle, so an existing zone keeps its old place.
// A right and bottom edge of 0 mark a new zone as not yet drawn.
void Editor::ZoneAdjustCancel() {
  if (!adjusting_) return;
  // A new zone that was never drawn goes with the adjustment.
  const int16_t s = table_.SelectedZone;
  if (s > 0 && s == table_.ZoneCount() && table_.Zone(s).IsNew && table_.Zone(s).Right == 0 &&
      table_.Zone(s).Bottom == 0)
    table_.DropLast();
  table_.SelectedZone = 0;
  adjusting_ = false;
  DisplayZones();
}

void Editor::ZoneDelete() {
  const int16_t s = table_.SelectedZone;
  if (s <= 0 || s > table_.ZoneCount()) return;
  // Marked before it is removed, while s still names this zone.
  table_.MarkZoneChanged(s);
  table_.Remove(s);
  // Tab goes on from the place the deleted zone had.
  table_.ResumeZone = s;
  table_.SelectedZone = 0;
  DisplayZones();
}

void Editor::ZoneDeleteAll() {
  if (docTag_ <= 0) return;
  if (ports_.Ask("Do you want to delete all zones?", 1, 32) != 1) return;
  // Each zone is marked so that its own kind of change is flagged; those flags then make
  // ZoneEditorOff save the empty table.
  for (int16_t k = 1; k <= table_.ZoneCount(); ++k) table_.MarkZoneChanged(k);
  // The flags stay raised: only the zones go.
  const bool a = table_.ZonesChanged, b = table_.OverrideZonesChanged, c = table_.NewZonesChanged;
  table_.Clear();
  table_.ZonesChanged = a;
  table_.OverrideZonesChanged = b;
  table_.NewZonesChanged = c;
  table_.SelectedZone = 0;
  DisplayZones();
}

// Reads the page again. This works because edits stay in the table until the mode is left, so the
// page still holds the zones as they were.
void Editor::ZoneRestoreAll() {
  if (docTag_ <= 0 || !table_.AnyChange()) return;
  if (ports_.Ask("Do you want to restore all zones to their original states?", 1, 32) != 1) return;
  LoadZones();
}

void Editor::ZoneShowHelp() { ports_.ShowZoneHelp(); }

void Editor::ZoneProps() {
  if (docTag_ <= 0 || table_.SelectedZone <= 0 || table_.SelectedZone > table_.ZoneCount()) return;
  ports_.ShowZoneProps();
}

// Makes the selected zone an override zone and sends the following keys to its text. With no zone
// selected the keys go on to the commands instead.
void Editor::StartOverrideTyping() {
  const int16_t s = table_.SelectedZone;
  if (s > 0 && s <= table_.ZoneCount()) {
    if (table_.ZoneTypeChange(s, kOverrideOCR)) DisplayZones();
  }
  ShowOverridePrompt();
  overrideTyping_ = true;
}

void Editor::ShowOverridePrompt() {
  const int16_t s = table_.SelectedZone;
  const std::string text = s > 0 && s <= table_.ZoneCount() ? table_.Zone(s).AltText : std::string();
  ports_.SetStatusText("Type text for the \"Override OCR\" zone: " + text);
}

// Returns true when the key was used up as text, and false to let ZoneKeyCapHandler treat it as a
// command. Enter ends the typing and returns false.
bool Editor::OverrideTypingKey(int16_t key, int16_t m) {
  if (key == 13) {
    EndOverrideTyping();
    return false;
  }
  const int16_t s = table_.SelectedZone;
  if (s <= 0 || s > table_.ZoneCount()) return false;
  std::string text = table_.Zone(s).AltText;
  // Backspace works on UTF-8: for "é", the bytes C3 A9, cut starts on A9, steps back to C3 and
  // both go. On an empty text it does nothing but is still used up.
  if (key == 8) {
    if (!text.empty()) {
      // One character off the end, whole.
      size_t cut = text.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text.erase(cut);
    }
  } else {
    // Keys without a character, such as Tab or Delete, add nothing but are used up too, so no
    // command runs while text is typed.
    text += KeyToText(key, m);
  }
  table_.ZoneTextChange(s, text);
  ShowOverridePrompt();
  return true;
}

void Editor::EndOverrideTyping() {
  if (overrideTyping_) ports_.ClearStatusText();
  overrideTyping_ = false;
}

bool Editor::ZoneKeyCapHandler(int16_t key, int16_t m) {
  if (docTag_ <= 0 || ports_.KeysResting()) return false;
  bool handled = false;
  zt::Guard("ZoneKeyCapHandler", [&] {
    // Typing comes first, or letters such as A and R would start their commands.
    if (overrideTyping_ && OverrideTypingKey(key, m)) {
      handled = true;
      return;
    }
    // Modifier keys pressed alone must not get as far as ZoneAdjustFinish, or reaching for Shift
    // would end an adjustment.
    if (key == 16 || key == 17 || key == 18 || key == 20) return;
    // Kept because the next line lowers the flag: + or A pressed while adjusting then only ends
    // the adjustment and does not start another.
    const bool wasAdjusting = adjusting_;
    ZoneAdjustFinish();
    handled = true;
    ZoneTable& t = table_;
    // Read after the adjustment is finished, since dropping a zone that was never drawn sets the
    // selection to 0.
    const int16_t s = t.SelectedZone;
    const bool textZone = s > 0 && s <= t.ZoneCount() &&
                          (t.Zone(s).Type == kPrimaryText || t.Zone(s).Type == kSecondaryText);
    if (key == 9 && m == 0) {
      NextZone();
    } else if (key == 9 && m == kShift) {
      PreviousZone();
    } else if (key == 33) {
      ports_.ScrollPage(docTag_, m == kShift ? zones::Scroll::kPageLeft : zones::Scroll::kPageUp);
    } else if (key == 34) {
      ports_.ScrollPage(docTag_, m == kShift ? zones::Scroll::kPageRight : zones::Scroll::kPageDown);
    } else if (key == 46 && m == 0) {
      ZoneDelete();
    } else if (key == 46 && m == kShift) {
      ZoneDeleteAll();
    } else if (key == 72 && m == 0) {
      ZoneShowHelp();
    } else if (key >= 49 && key <= 57 && m == 0) {
      // Codes 49 to 57 are the digits 1 to 9, so 51 moves the zone to place 3.
      if (textZone && t.MoveZone(s, static_cast<int16_t>(key - 48))) DisplayZones();
    } else if ((key == 49 || key == 51) && m == kCtrl) {
      t.ZoneTypeChange(s, static_cast<int16_t>(key == 49 ? kPrimaryText : kGraphic));
      // Goes on to the next zone, so that a run of zones can be typed one after the other. Past
      // the last zone the check at the end brings it back.
      ++t.SelectedZone;
      DisplayZones();
    } else if (key == 50 && m == kCtrl) {
      const bool typed = t.ZoneTypeChange(s, kSecondaryText);
      // FirstGraphicZone is asked after the type change, so that it counts the zone under its new
      // type.
      const bool moved = t.MoveZone(s, t.FirstGraphicZone());
      if (typed || moved) DisplayZones();
    } else if (key == 52 && m == kCtrl) {
      // A zone just made an override stays selected, ready for its text, and Tab continues behind
      // it. If it was not changed, the selection goes on as for the other types.
      if (t.ZoneTypeChange(s, kOverrideOCR)) {
        DisplayZones();
        t.ResumeZone = static_cast<int16_t>(t.SelectedZone + 1);
      } else {
        ++t.SelectedZone;
        DisplayZones();
      }
    } else if (key == 187 && m == kShift) {
      if (!wasAdjusting) ZoneNew();
    } else if (key == 65) {
      // This and the letters below act with any modifier held.
      if (!wasAdjusting) ZoneAdjustStart();
    } else if (key == 80) {
      ZoneProps();
    } else if (key == 82) {
      ZoneRestoreAll();
    } else if (key == 84) {
      StartOverrideTyping();
    } else {
      handled = false;
    }
    if (t.SelectedZone > t.ZoneCount()) t.SelectedZone = t.ZoneCount();
  });
  return handled;
}

// Returns whether the page may change now. Unchanged or dropped zones let it, and the mode is then
// entered again on the new page by PageChanged.
bool Editor::PageChanging(int16_t doc, int32_t toPage) {
  if (docTag_ <= 0 || doc != docTag_) return true;
  ZoneAdjustFinish();
  table_.FoldNewZoneChanges();
  // The queue is at work on this page, so it has to stay.
  if (queued_) return false;
  if (table_.ZonesChanged || table_.OverrideZonesChanged) {
    // Kept changes: the page stays while it is recognised again, and the
    // page asked for comes once that recognition is settled.
    if (ZoneEditorOff() != kNo) {
      if (queued_) {
        changeDoc_ = doc;
        changeToPage_ = toPage;
      }
      return false;
    }
  } else {
    ZoneEditorCleanup();
  }
  // Only a permitted change gets here; PageChanged uses the mark up once.
  reenter_ = true;
  return true;
}

// Makes the page change that PageChanging held back until the zones were recognised. Zero or less
// in changeToPage_ means none is waiting.
void Editor::PageRecognitionSettled(int16_t doc) {
  zt::Guard("SaveZoneEditChangePages", [&] {
    if (changeToPage_ <= 0 || doc != changeDoc_) return;
    const int32_t page = changeToPage_;
    // Forgotten before GoToPage, whose page change may come back into this editor and must not
    // find the request still open.
    changeDoc_ = 0;
    changeToPage_ = -1;
    ports_.GoToPage(doc, page);
    if (ports_.ActiveDocTag() == doc) ZoneEditorOn();
  });
}

void Editor::PageChanged(int16_t doc) {
  if (!reenter_) return;
  reenter_ = false;
  // Not if the mode is already on, or if the user has gone to another document meanwhile.
  if (docTag_ == 0 && ports_.ActiveDocTag() == doc) ZoneEditorOn();
}

// Stores the table in the page and its tags and queues the page. If the queue does not take it,
// zones and tags are put back from the copies made first, and the mode ends.
void Editor::ZonesUpdateOCR() {
  const int16_t doc = docTag_;
  const auto page = ports_.OcrPage(doc);
  if (doc <= 0 || !page) return;
  // What the page held, so that a table that cannot be stored leaves the
  // recognition as it was.
  std::vector<std::pair<int32_t, zt::ocr::OcrRect>> before;
  for (int32_t i = 1; i <= page->Template().Count(); ++i)
    before.emplace_back(page->Template().Item(i)->Kind(), page->Template().Item(i)->Rect());
  const std::string minor = ports_.PageTagValue(doc, "MinorText");
  const std::string graphic = ports_.PageTagValue(doc, "GraphicZones");
  bool ok = false;
  zt::Guard("ZonesUpdateOCR", [&] {
    ports_.KeepOriginalRecognition(doc);
    PutZones(*page);
    PutZoneTags();
    ok = ports_.QueueWithZones(doc);
  });
  if (ok) {
    // The table is kept and docTag_ stays set: the mode is cleaned up later, once the queue has
    // the zones.
    queued_ = true;
    queuedDoc_ = doc;
    return;
  }
  zt::Report(false, "ZonesUpdateOCR");
  zt::Guard("ZonesUpdateOCR", [&] {
    // Emptied first, as the new zones may already be in the template; the kept ones then go back
    // under their old numbers, counted from 1.
    page->Template().Clear();
    for (size_t i = 0; i < before.size(); ++i)
      page->Template().Add(static_cast<int32_t>(i + 1), before[i].first, before[i].second);
    ports_.SetPageTagValue(doc, "MinorText", minor);
    ports_.SetPageTagValue(doc, "GraphicZones", graphic);
  });
  ports_.SetStatusText("The zones could not be stored; the page is unchanged.");
  ZoneEditorCleanup();
}

void Editor::PutZones(zt::ocr::OcrPage& page) {
  // After ZoneEditorQuit docTag_ is 0 while the queue still needs the table, so the queued
  // document answers for the page's scale.
  const int16_t doc = docTag_ > 0 ? docTag_ : queuedDoc_;
  zt::Guard("PutZones Error", [&] { ZoneEditor::PutZones(table_, page.Template(), ports_.Displaying150DPIColor(doc)); });
}

void Editor::PutQueuedZones(int16_t doc, zt::ocr::OcrPage& page) {
  // The table belongs to the queued document only; another page's recognition must not get these
  // zones.
  if (doc == QueuedDocTag()) PutZones(page);
}

bool Editor::ChangedOnPage(int16_t doc) const { return doc == docTag_ && table_.AnyChange(); }

void Editor::PutZoneTags() {
  zt::Guard("PutZoneTags", [&] {
    const ZoneTags tags = MakeZoneTags(table_);
    ports_.SetPageTagValue(docTag_, "MinorText", tags.minorText);
    ports_.SetPageTagValue(docTag_, "GraphicZones", tags.graphicZones);
  });
}

void Editor::SaveOverrideZones() {
  zt::Guard("SaveOverrideZones", [&] { ports_.ReplaceInvisibleNotes(docTag_, OverrideNotesOf(table_)); });
}

void Editor::ClearPageZones(int16_t doc) {
  zt::Guard("ClearPageZones", [&] {
    ports_.SetPageTagValue(doc, "MinorText", "");
    ports_.SetPageTagValue(doc, "GraphicZones", "");
    ports_.ReplaceInvisibleNotes(doc, {});
  });
}

// Kept as a tag of the document, not the page, so it outlasts the edit mode.
void Editor::SetFileZoneEditedFlag(int16_t doc, bool on) {
  zt::Guard("ZoneEditor::SetFileZoneEditedFlag()",
            [&] { ports_.SetDocTagValue(doc, "ZoneEditingDone", on ? "True" : "False"); });
}

bool Editor::GetFileZoneEditedFlag(int16_t doc) {
  const std::string v = ports_.DocTagValue(doc, "ZoneEditingDone");
  // No tag means the document was never marked, which is no error; a value that is none of the
  // known ones is reported and also counts as false.
  if (v.empty()) return false;
  if (v == "True" || v == "true" || v == "-1") return true;
  if (v == "False" || v == "false" || v == "0") return false;
  zt::Report(false, "ZoneEditor::GetFileZoneEditedFlag()");
  return false;
}

}  // namespace ZoneEditor

namespace zones {

void ScrollToShow(EditorPorts& ports, int16_t doc, int32_t top) {
  const ViewArea v = ports.ShownArea(doc);
  // The zone's top is in page units and the shown area in zoomed ones. At zoom 0.5, with 0 to 400
  // shown, a top of 1000 wants 500 to 550 in view, so the page scrolls to 480, leaving 40 page
  // units above the zone.
  if (top * v.zoom < v.top || (top + 100) * v.zoom > v.top + v.height)
    ports.ScrollViewTo(doc, static_cast<int32_t>((top - 40) * v.zoom));
}

}  // namespace zones
