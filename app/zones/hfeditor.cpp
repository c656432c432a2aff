// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/hfeditor.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace HFEditor {

namespace {

// Red sits in the low byte and green eight bits above it, so 192u << 8 gives 0x00C000.
constexpr uint32_t kSelectedColour = 0 | (192u << 8);  // red 0, green 192, blue 0
constexpr uint32_t kMarkColour = 0 | (255u << 8);      // colour number 10
// The key handler compares the whole shift argument with this, so a value with further bits set
// matches neither the plain nor the shifted form of a key.
constexpr int16_t kShift = 1;

// The editor's own entries of the page's pop-up menu: on only in the
// editor.
constexpr app::CommandId kPopupCommands[] = {
    app::CommandId::mnuHFAdd,        app::CommandId::mnuHFAdjust,     app::CommandId::mnuHFApplyAll,
    app::CommandId::mnuHFEditorExit, app::CommandId::mnuHFEditorHelp, app::CommandId::mnuHFDelete,
    app::CommandId::mnuHFDeleteAll};

}  // namespace

// selected_ counts from 1 and 0 means no mark, so every caller must expect null. The pointer goes
// into PageList and is valid only until a mark is added to or erased from that list.
HFRect* Editor::Selected() {
  if (selected_ < 1 || selected_ > store_.HFCount()) return nullptr;
  return &store_.PageList[static_cast<size_t>(selected_ - 1)];
}

// checked_ is what Toggle goes by, so it has to change together with the commands the user sees.
void Editor::SetHFEditorMenus(bool on) {
  checked_ = on;
  ports_.CheckHFCommands(on);
  // In the editor the pop-up menu shows them as it plans itself.
  for (app::CommandId id : kPopupCommands) {
    ports_.EnableCommand(id, on);
    if (!on) ports_.ShowCommand(id, false);
  }
}

void Editor::Toggle() {
  if (checked_) {
    HFEditorOff();
    // The groups are dropped only after HFEditorOff, because finishing an open adjustment there
    // may still look up the mark's group in the table.
    store_.ResetHFGroups();
  } else if (ports_.QueueRecognizing()) {
    zt::Report(false, "Wait for OCR to finish before header/footer edit.");
  } else {
    HFEditorOn();
  }
}

// Returns true only when the body ran to its end. With no active document, or when a step stops
// early, ok stays false and the document and the menus are put back to the off state.
bool Editor::HFEditorOn() {
  bool ok = false;
  zt::Guard("HFEditorOn", [&] {
    const int16_t doc = ports_.ActiveDocTag();
    if (doc <= 0) return;
    // Set before the load, which reads the marks and draws them through docTag_.
    docTag_ = doc;
    ports_.StopReading();
    ports_.HideMagnifier();
    ports_.WarnScanLanguageMismatch();
    ports_.EnterWindowMode(doc);
    HFEditorLoad();
    ports_.SetHFEditorState(true);
    SetHFEditorMenus(true);
    ok = true;
  });
  if (!ok) {
    docTag_ = 0;
    SetHFEditorMenus(false);
  }
  return ok;
}

// Starts from the page's stored tags with nothing selected. Marks held in the list from before are
// replaced, so anything worth keeping must have been written by HFUpdate first.
void Editor::HFEditorLoad() {
  PortsDocument doc(ports_, docTag_);
  store_.GetHFs(doc);
  selected_ = resume_ = 0;
  DisplayHFs();
  changed_ = false;
  adjusting_ = false;
}

void Editor::HFEditorOff() {
  zt::Guard("HFEditorOff", [&] {
    // Comes first because it moves the rubber band's corners into the mark and may set changed_,
    // which decides below whether the page is written at all.
    HFAdjustFinish();
    if (docTag_ > 0) ports_.SetToolTip(docTag_, "");
    if (docTag_ > 0 && changed_) {
      SetHFEditorMenus(false);
      HFUpdate();
    }
  });
  SetHFEditorMenus(false);
  // Cleanup empties the page list, so it must follow HFUpdate.
  HFEditorCleanup();
}

// PutHFs writes to the page the window shows at this moment, so this has to run before another
// page comes up.
void Editor::HFUpdate() {
  zt::Guard("HFUpdate", [&] {
    PortsDocument doc(ports_, docTag_);
    store_.PutHFs(doc);
    ports_.MarkVeryDirty(docTag_);
    ports_.ResetPageSelection(docTag_);
  });
}

void Editor::HFEditorCleanup() {
  if (docTag_ <= 0) return;
  zt::Guard("HFEditorCleanup", [&] {
    // Kept in a local because docTag_ is already 0 when LeaveWindowMode is called; anything that
    // calls back into the editor from there finds the mode off.
    const int16_t doc = docTag_;
    // Lowered first: the view reset below drops an adjustment it finds.
    adjusting_ = false;
    ports_.RemoveTempAnnotations(doc);
    ports_.ImageViewChanged(doc);
    store_.PageList.clear();
    changed_ = false;
    selected_ = resume_ = 0;
    ports_.SetHFEditorState(false);
    docTag_ = 0;
    ports_.LeaveWindowMode(doc);
  });
  // Repeated outside the guard so that the mode ends even if a step above did not complete.
  docTag_ = 0;
}

void Editor::WindowDeactivated() {
  if (!ports_.WindowActive(docTag_)) HFEditorQuit();
}

// Ends the mode without HFUpdate: marks changed on this page since the last write go with the
// list, while group changes are already in the document's tags. HFEditorOff is the way out that
// writes.
void Editor::HFEditorQuit() {
  HFEditorCleanup();
  SetHFEditorMenus(false);
}

void Editor::DisplayHFs() {
  zt::Guard("DisplayHFs", [&] {
    if (docTag_ <= 0) return;
    ports_.RemoveTempAnnotations(docTag_);
    // -1 means that no selected mark was drawn, and then the view does not scroll. During an
    // adjustment the selected mark is skipped, so the view stays where it is as well.
    int32_t top = -1;
    for (int16_t i = 1; i <= store_.HFCount(); ++i) {
      if (i == selected_ && adjusting_) continue;  // the rubber band shows it
      const HFRect& m = store_.PageList[static_cast<size_t>(i - 1)];
      const bool sel = i == selected_;
      if (sel) top = m.Top;
      ports_.AddRectangle(docTag_, {m.Left, m.Top, m.Right, m.Bottom}, sel ? kSelectedColour : kMarkColour);
    }
    if (top >= 0) zones::ScrollToShow(ports_, docTag_, top);
    ports_.SetToolTip(docTag_, store_.HFCount() == 0 ? "Use Right Mouse Button to mark Header/Footer." : "");
  });
}

int16_t Editor::HFHitTest(int32_t x, int32_t y) const {
  if (docTag_ <= 0) return 0;
  // The exact rectangles are all tried before the widened ones, so a near miss on one mark cannot
  // win over a direct hit on its neighbour. With Left 100 and Right 200, x = 205 misses in the
  // first pass and hits in the second, where the right edge counts as 210. Top and bottom get no
  // margin.
  for (int32_t margin : {0, 10}) {
    for (int16_t i = 1; i <= store_.HFCount(); ++i) {
      const HFRect& m = store_.PageList[static_cast<size_t>(i - 1)];
      if (m.Top <= y && y <= m.Bottom && m.Left - margin <= x && x <= m.Right + margin) return i;
    }
  }
  return 0;
}

void Editor::HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  (void)shift;
  // The flag lasts for one release of the button, whatever that release does.
  const bool f = adjustJustFinished_;
  adjustJustFinished_ = false;
  if (button == 2) {
    ports_.RightButtonPopup(docTag_);
    return;
  }
  if (adjusting_) {
    HFAdjustFinish();
    // Nothing stays selected after the click that ends an adjustment, but Tab order is remembered:
    // after adjusting mark 2, HFSelectNext goes on with mark 3.
    resume_ = static_cast<int16_t>(selected_ + 1);
    selected_ = 0;
    return;
  }
  const int16_t i = HFHitTest(x, y);
  // The first release after an adjustment that hits no mark leaves the selection alone; later ones
  // clear it.
  if ((i == 0 && f) || i == selected_) return;
  resume_ = 0;
  selected_ = i;
  DisplayHFs();
}

void Editor::HFSelectNext() {
  if (store_.HFCount() <= 0) return;
  // resume_ counts only while nothing is selected. If mark 2 of 3 was deleted, resume_ is 2 and
  // the next step selects the mark that moved into its place. No selection is itself a stop in the
  // round: from the last mark the step leads to 0, and from there to mark 1.
  const int16_t n = (selected_ > 0 || resume_ <= 0) ? static_cast<int16_t>(selected_ + 1) : resume_;
  selected_ = n > store_.HFCount() ? 0 : n;
  resume_ = 0;
  DisplayHFs();
}

void Editor::HFSelectPrevious() {
  if (store_.HFCount() <= 0) return;
  const int16_t n = (selected_ > 0 || resume_ <= 0) ? static_cast<int16_t>(selected_ - 1) : resume_;
  // From mark 1 the step gives 0, no selection; from 0 it gives -1, which wraps to the last mark.
  selected_ = n < 0 ? store_.HFCount() : n;
  resume_ = 0;
  DisplayHFs();
}

// Refused while a mark is selected. The new mark is an empty rectangle at the end of the list, and
// HFAdjustFinish depends on that place when it takes an undrawn one away again.
void Editor::HFNew() {
  if (docTag_ <= 0 || selected_ > 0) return;
  store_.PageList.push_back({});
  selected_ = store_.HFCount();
  HFAdjustStart();
  // Must follow HFAdjustStart, which starts the band as already drawn; the new mark still needs
  // its first corner.
  ports_.SetRubberBandState(zones::kBandWaiting);
}

void Editor::HFAdjustStart() {
  HFRect* m = Selected();
  if (docTag_ < 1 || !m) return;
  ports_.RemoveTempAnnotations(docTag_);
  ports_.StartRubberBand(docTag_, {m->Left, m->Top, m->Right, m->Bottom}, zones::kBandDrawn);
  // Raised before DisplayHFs so that the selected mark is left to the rubber band and not drawn
  // twice.
  adjusting_ = true;
  DisplayHFs();
}

void Editor::HFAdjustFinish() {
  if (!adjusting_) return;
  // Lowered before anything else, so a call that comes back here during the view reset or the
  // question finds no adjustment to finish.
  adjusting_ = false;
  zt::Guard("HFAdjustFinish", [&] {
    HFRect* m = Selected();
    if (docTag_ < 1 || !m) return;
    const int16_t state = ports_.RubberBandState();
    if (state == zones::kBandOff) return;
    if (state == zones::kBandWaiting) {
      // The band never got a first corner, so the empty mark HFNew appended is removed.
      store_.PageList.pop_back();
      selected_ = 0;
    } else {
      const zones::Box b = ports_.RubberBand();
      m->Left = b.left;
      m->Top = b.top;
      // Keeps a mark at least 4 pixels wide and high: a band from left 100 to right 101 is stored
      // as 100 to 104.
      m->Right = std::max(b.right, b.left + 4);
      m->Bottom = std::max(b.bottom, b.top + 4);
      changed_ = true;
    }
    ports_.ImageViewChanged(docTag_);
    DisplayHFs();
    adjustJustFinished_ = true;
    // The selection is looked up again because the branch for an undrawn mark has cleared it. Only
    // a mark that belongs to a group raises the question.
    if (HFRect* s = Selected(); s && s->GroupID != 0) HFApplyAdjust(AskApplyToOtherPages("adjusted"));
  });
}

// The band's corners are not read, so the mark keeps the rectangle it had.
void Editor::HFAdjustCancel() {
  if (!adjusting_) return;
  selected_ = 0;
  adjusting_ = false;
  DisplayHFs();
}

// Cancel does not undo the adjustment or the deletion; it only keeps it to this page.
bool Editor::AskApplyToOtherPages(const char* verb) {
  const std::string text = std::string("This header/footer is previously applied to all pages. ") +
                           "Do you want it to be " + verb + " as well on the other pages?";
  if (ports_.Ask(text, 1, 64) == 1) return true;
  ports_.SetStatusText("Cancelled.");
  return false;
}

void Editor::HFDelete() {
  HFRect* m = Selected();
  if (!m) return;
  // Must come before the erase, since HFRemoveGroup takes the group's id from the selected mark.
  // If the user declines, the group stays in the document and only this page stops naming it, once
  // HFUpdate writes the page.
  if (m->GroupID != 0 && AskApplyToOtherPages("unmarked")) HFRemoveGroup();
  store_.PageList.erase(store_.PageList.begin() + (selected_ - 1));
  changed_ = true;
  resume_ = selected_;
  selected_ = 0;
  DisplayHFs();
}

void Editor::HFDeleteAll() {
  if (docTag_ <= 0) return;
  PortsDocument doc(ports_, docTag_);
  // The tags alone are not enough: marks drawn since the page was loaded exist only in the page
  // list.
  if (store_.DocHasNoHFs(doc) && store_.HFCount() == 0) {
    ports_.SetStatusText("There are no Header/Footers in this document.");
    return;
  }
  if (ports_.Ask("Do you want to unmark all the Header/Footers in this document?", 1, 64) != 1) return;
  store_.HFClearAll(doc);
  changed_ = true;
  store_.GroupsStale = true;
  selected_ = 0;
  DisplayHFs();
  ports_.SetStatusText("All the Header/Footers are unmarked.");
}

void Editor::HFApplyAll() {
  HFRect* m = Selected();
  if (!m || docTag_ == 0) return;
  zt::Guard("HFApplyAll", [&] {
    if (m->GroupID != 0) {
      ports_.SetStatusText("This header/footer is previously applied to all pages.");
      return;
    }
    PortsDocument doc(ports_, docTag_);
    const int16_t id = store_.NewHFGroupID();
    m->GroupID = id;
    // The page's own tag may still hold the rectangle. The write on leaving stores the mark as a
    // group id instead, and rebuilds the id list from the page list, so the id appended to this
    // page below is not doubled.
    changed_ = true;
    store_.Groups.push_back({m->Left, m->Top, m->Right, m->Bottom, id});
    store_.PutHFGroup(doc);
    store_.AddGroupToPages(doc, id);
    ports_.MarkVeryDirty(docTag_);
    ports_.SetStatusText("Changes applied.");
  });
}

void Editor::HFRemoveGroup() {
  HFRect* m = Selected();
  if (!m || docTag_ == 0) return;
  zt::Guard("HFApplyAll", [&] {
    const int16_t id = m->GroupID;
    const int j = store_.FindHFGroup(id);
    if (j == -1) {
      zt::Report(false, "HFApplyAll");
      return;
    }
    PortsDocument doc(ports_, docTag_);
    // FindHFGroup counts from 1, hence the subtraction.
    store_.Groups.erase(store_.Groups.begin() + (j - 1));
    store_.PutHFGroup(doc);
    store_.RemoveGroupFromPages(doc, id);
    ports_.MarkVeryDirty(docTag_);
    ports_.SetStatusText("Changes applied.");
  });
}

void Editor::HFApplyAdjust(bool applyToOthers) {
  HFRect* m = Selected();
  if (!m || docTag_ == 0 || m->GroupID == 0) return;
  zt::Guard("HFApplyAdjust", [&] {
    if (applyToOthers) {
      const int j = store_.FindHFGroup(m->GroupID);
      if (j == -1) {
        zt::Report(false, "HFApplyAdjust");
        return;
      }
      PortsDocument doc(ports_, docTag_);
      HFRect& g = store_.Groups[static_cast<size_t>(j - 1)];
      g.Left = m->Left;
      g.Top = m->Top;
      g.Right = m->Right;
      g.Bottom = m->Bottom;
      // Pages name the group by id only, so rewriting the group table moves the mark on all of
      // them without touching their tags.
      store_.PutHFGroup(doc);
      ports_.SetStatusText("Changes applied.");
      ports_.MarkVeryDirty(docTag_);
    } else {
      // The mark becomes this page's own with its new rectangle; the group and the other pages
      // keep the old one.
      m->GroupID = 0;
      changed_ = true;
      ports_.MarkVeryDirty(docTag_);
    }
  });
}

void Editor::HFShowHelp() { ports_.ShowHFHelp(); }

bool Editor::HFKeyCapHandler(int16_t key, int16_t shift) {
  if (docTag_ < 1 || ports_.KeysResting()) return false;
  // These keys return before HFAdjustFinish, so pressing one leaves a running adjustment alone.
  // Any other key finishes it, even one the editor does not handle.
  if (key == 16 || key == 17 || key == 18 || key == 20) return false;
  bool handled = true;
  zt::Guard("HFKeyCapHandler", [&] {
    // Read before HFAdjustFinish clears the flag. Without it, A or the key for a new mark, pressed
    // to end an adjustment, would at once start another.
    const bool wasAdjusting = adjusting_;
    HFAdjustFinish();
    if (key == 9 && shift == 0) {
      HFSelectNext();
    } else if (key == 9 && shift == kShift) {
      HFSelectPrevious();
    } else if (key == 33) {
      ports_.ScrollPage(docTag_, shift == kShift ? zones::Scroll::kPageLeft : zones::Scroll::kPageUp);
    } else if (key == 34) {
      ports_.ScrollPage(docTag_, shift == kShift ? zones::Scroll::kPageRight : zones::Scroll::kPageDown);
    } else if (key == 46 && shift == 0) {
      HFDelete();
    } else if (key == 46 && shift == kShift) {
      HFDeleteAll();
    } else if (key == 80) {
      if (selected_ > 0) HFApplyAll();
    } else if (key == 72 && shift == 0) {
      HFShowHelp();
    } else if (key == 65 && shift == 0) {
      // The key help lists A for an adjustment.
      if (!wasAdjusting) HFAdjustStart();
    } else if (key == 187 && shift == kShift) {
      if (!wasAdjusting) HFNew();
    } else {
      handled = false;
    }
    if (selected_ > store_.HFCount()) selected_ = store_.HFCount();
  });
  return handled;
}

bool Editor::PageChanging(int16_t doc) {
  if (docTag_ <= 0 || doc != docTag_) return true;
  // The old page must still be shown here, because the band, the marks and the tags are all read
  // or written through the current page. The page turn is never refused.
  HFAdjustFinish();
  if (changed_) HFUpdate();
  HFEditorCleanup();
  reenter_ = true;
  return true;
}

void Editor::PageChanged(int16_t doc) {
  if (!reenter_) return;
  // Used up by the first page change, even when another document is active by then and the mode is
  // not entered again.
  reenter_ = false;
  if (docTag_ == 0 && ports_.ActiveDocTag() == doc) HFEditorOn();
}

}  // namespace HFEditor
