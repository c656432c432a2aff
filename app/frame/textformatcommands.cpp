// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/textformatcommands.h"

#include <string>

#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/combobars.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/forms/lists.h"

namespace mainframe {
namespace {

// Keeps the alignment and spacing lists, their menu checks and the active text in step. A click
// procedure makes the twin list follow, announces the choice and calls the matching Change
// function, which updates the display and then applies the format to the text.
// app::ComboUpdateDepth is the shared state: ListDepth raises it while code selects entries, so
// the click procedures this sets off return early. Alignment values equal their list index, while
// spacing modes are one higher.
struct ListDepth {
  ListDepth() { ++app::ComboUpdateDepth; }
  ~ListDepth() { --app::ComboUpdateDepth; }
  // A copy would lower the counter a second time for a single raise.
  ListDepth(const ListDepth&) = delete;
  ListDepth& operator=(const ListDepth&) = delete;
};

// Both copies of a list select an entry, with no click procedure run.
void SelectInBothLists(frmMDI& frame, bool spacing, int index) {
  ComboBars* bars = frame.Combos();
  // A frame without the lists still gets its menu checks, which the callers set themselves.
  if (!bars) return;
  ListDepth depth;
  for (int copy = 0; copy < 2; ++copy) {
    ComboBarControls& b = bars->Bar(copy);
    zt::forms::ComboBox* list = spacing ? b.comboLineSpacing : b.comboTextAlignment;
    // The list that was clicked already stands at the index, so just its twin is set. Callers pass
    // 0 to 3, so there is no check for a negative index.
    if (list && index < list->ListCount() && list->ListIndex() != index) list->SetListIndex(index);
  }
}

// The active window when it shows a text document; 0 otherwise.
int16_t ActiveTextWindow(FramePorts& n) {
  const int16_t doc = n.documents.ActiveDocTag();
  if (doc <= 0 || !n.writing || n.documents.IsDisplayingPicture(doc)) return 0;
  return doc;
}

// Steps shared by the two lists: the twin follows, and a window that
// cannot be edited stops the choice.  The active window, or -1 to stop.
int16_t BeginListChoice(frmMDI& frame, bool spacing, int index) {
  // Selecting the twin runs its click procedure in turn. Without this check one choice would be
  // announced and applied twice.
  if (app::ComboUpdateDepth > 0) return -1;
  SelectInBothLists(frame, spacing, index);
  FramePorts& n = frame.Ports();
  const int16_t doc = n.documents.ActiveDocTag();
  // The lists have already moved by now, so a refused choice stays visible in both copies.
  if (doc > 0 && n.writing && !n.writing->windows.IsEditable(doc)) return -1;
  // Tag 0 is passed on and does not stop the choice: the lists and checks follow although there is
  // no text to change.
  return doc;
}

}  // namespace

void ShowSelectionFormats(frmMDI& frame) {
  if (app::ComboUpdateDepth > 0) return;
  FramePorts& n = frame.Ports();
  const int16_t doc = n.documents.ActiveDocTag();
  if (doc > 0 && n.writing) n.writing->controls.UpdateWritingControls(doc);
}

void SetTextAlignmentUI(frmMDI& frame, int32_t alignment) {
  zt::Guard("SetTextAlignmentUI", [&] {
    // 3 is both the blank entry's index and the last slot of kChecked, so an alignment of 7 shows
    // the blank entry and checks Left.
    if (alignment < 0 || alignment > 2) alignment = 3;
    SelectInBothLists(frame, false, alignment);
    // All three are cleared first, so that one check at most remains whatever was set before.
    for (Cmd id : {Cmd::mnuAlignmentLeft, Cmd::mnuAlignmentRight, Cmd::mnuAlignmentCenter})
      frame.Ports().modes.CheckTool(id, false);
    static constexpr Cmd kChecked[] = {Cmd::mnuAlignmentLeft, Cmd::mnuAlignmentRight,
                                       Cmd::mnuAlignmentCenter, Cmd::mnuAlignmentLeft};
    frame.Ports().modes.CheckTool(kChecked[alignment], true);
  });
}

void ShowLineSpacingUI(frmMDI& frame, int mode) {
  zt::Guard("UpdateWritingControls", [&] {
    // Unlike an alignment out of range, a bad mode leaves the lists and checks untouched.
    if (mode < 1 || mode > 4) return;
    SelectInBothLists(frame, true, mode - 1);
    for (Cmd id : {Cmd::mnuLineSpacingSingle, Cmd::mnuLineSpacingDouble, Cmd::mnuLineSpacingTriple})
      frame.Ports().modes.CheckTool(id, false);
    static constexpr Cmd kChecked[] = {Cmd::mnuLineSpacingSingle, Cmd::mnuLineSpacingDouble,
                                       Cmd::mnuLineSpacingTriple, Cmd::mnuLineSpacingSingle};
    frame.Ports().modes.CheckTool(kChecked[mode - 1], true);
  });
}

void ChangeTextAlignment(frmMDI& frame, int32_t alignment) {
  if (alignment < 0 || alignment > 2) return;
  SetTextAlignmentUI(frame, alignment);
  // Tested after the display is updated, so the lists follow even while the text must not change.
  if (app::ComboUpdateDepth > 0) return;
  zt::Guard("ChangeTextAlignment", [&] {
    FramePorts& n = frame.Ports();
    if (const int16_t doc = ActiveTextWindow(n)) n.writing->formatting.ApplyAlignment(doc, alignment);
  });
}

void ChangeLineSpacing(frmMDI& frame, int mode) {
  if (mode < 1 || mode > 3) return;
  ShowLineSpacingUI(frame, mode);
  if (app::ComboUpdateDepth > 0) return;
  zt::Guard("ChangeLineSpacing", [&] {
    FramePorts& n = frame.Ports();
    if (const int16_t doc = ActiveTextWindow(n)) n.writing->formatting.ApplyLineSpacing(doc, mode);
  });
}

void ComboTextAlignmentClicked(frmMDI& frame, int index) {
  zt::Guard("ComboTextAlignmentClicked", [&] {
    // This also keeps the index within kAlignmentEntries for the announcement below.
    if (index < 0 || index > 2) {
      ShowSelectionFormats(frame);
      return;
    }
    const int16_t doc = BeginListChoice(frame, false, index);
    if (doc < 0) return;
    if (app::MainFrameActivated)
      frame.Ports().speech.SpeakControlText(std::string("Text alignment set to ") +
                                            kAlignmentEntries[index]);
    ChangeTextAlignment(frame, index);
    // The focus moves once the format is applied, and only when there is a document to take it.
    if (doc > 0 && frame.Ports().writing) frame.Ports().writing->windows.FocusDocumentText(doc);
  });
}

void ComboLineSpacingClicked(frmMDI& frame, int index) {
  zt::Guard("ComboLineSpacingClicked", [&] {
    if (index < 0 || index > 2) {
      ShowSelectionFormats(frame);
      return;
    }
    const int16_t doc = BeginListChoice(frame, true, index);
    if (doc < 0) return;
    if (app::MainFrameActivated)
      frame.Ports().speech.SpeakControlText(std::string("Line spacing set to ") +
                                            kSpacingEntries[index]);
    // From list index to mode: "Double Spaced" is index 1 and mode 2.
    ChangeLineSpacing(frame, index + 1);
    if (doc > 0 && frame.Ports().writing) frame.Ports().writing->windows.FocusDocumentText(doc);
  });
}

}  // namespace mainframe
