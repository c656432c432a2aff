// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/findbar.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/textedit/searchface.h"
#include "platform/core/errors.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/textcontrols.h"

namespace mainframe {
namespace {

using zt::forms::CommandButton;
using zt::forms::Label;
using zt::forms::TextBox;

// Builds the find bar's controls on the frame's holder, wires their handlers and walks the
// document's pages for a phrase. The controls are added through the frame, while a shared block
// keeps plain pointers to them and is held by the handlers too. The phrase in that block ties the
// parts together: Find Next and Advanced store it from the box, and Shown puts it back. Page moves
// go through the documents neighbour and matching through the search neighbour, which may be null.
void Speak(frmMDI& frame, const std::string& text) { frame.Ports().speech.SpeakButtonName(text); }

// The pointers are null until the FindBar constructor fills them, and the functions here use them
// unchecked.
struct Parts {
  Label* lblFind = nullptr;
  TextBox* txtFind = nullptr;
  CommandButton* cmdFindNext = nullptr;
  CommandButton* cmdFindCancel = nullptr;
  CommandButton* cmdFindAdvanced = nullptr;
  std::string searchText;  // the last phrase of the bar or the dialog

  void Enable(bool enabled) {
    // The casts give the braced list one element type; the differing pointer types would not
    // deduce one.
    for (zt::forms::Control* c : {static_cast<zt::forms::Control*>(lblFind),
                                  static_cast<zt::forms::Control*>(txtFind),
                                  static_cast<zt::forms::Control*>(cmdFindNext),
                                  static_cast<zt::forms::Control*>(cmdFindCancel),
                                  static_cast<zt::forms::Control*>(cmdFindAdvanced)}) {
      c->SetEnabled(enabled);
    }
  }
};

// Searches the rest of the current page, then every page from its top,
// ending with the starting page from its top.
void FindNext(frmMDI& frame, Parts& bar) {
  FramePorts& n = frame.Ports();
  // Stored ahead of the early returns, so the phrase is kept even when no document is active.
  bar.searchText = bar.txtFind->Text();
  frame.SetStatusText("Searching, please wait...");
  Speak(frame, "Searching, please wait");
  const int16_t doc = n.documents.ActiveDocTag();
  if (doc == 0) return;
  bool notFound = true;
  bar.Enable(false);
  zt::Guard("frmMDI::cmdFindNext_Click()", [&] {
    // A return in here leaves only the lambda, so the lines after the guard still enable the bar
    // again. An empty phrase or a null search ends as "Not found."
    if (!n.search || bar.searchText.empty()) return;
    const int32_t limit = std::max(1, n.search->PageCount(doc));
    // Makes at most limit + 1 searches. With 3 pages, starting on page 2, it tries 2 from the
    // selection, then 3, 1 and 2 from their tops; the fourth miss makes moves 4, above 3, and ends
    // the loop.
    for (int32_t moves = 0;;) {
      const int32_t page = std::max(1, n.documents.CurrentPageNumber(doc));
      if (n.search->FindInPage(doc, bar.searchText)) {
        notFound = false;
        return;
      }
      const int32_t next = page >= limit ? 1 : page + 1;
      if (++moves > limit) return;
      // In a one-page document next equals page, so only the move to the top happens before the
      // second try.
      if (next != page) n.documents.GoToPage(doc, next);
      frame.SetStatusText("Searching, please wait...");
      n.search->MoveToPageTop(doc);
    }
  });
  frame.SetStatusText(notFound ? "Not found." : "");
  // Comes before SetFocus, as a disabled box cannot take the focus.
  bar.Enable(true);
  bar.txtFind->SetFocus();
}

void Layout(frmMDI& frame, Parts& bar) {
  const int32_t width = frame.pctFind.Width();
  // The buttons go first, left to right, since each place is read from the one before and the box
  // takes what is left.
  bar.cmdFindNext->Move(width - 4920, 60, 1215, 375);
  bar.cmdFindCancel->Move(bar.cmdFindNext->Left() + bar.cmdFindNext->Width() + 105, 60, 1215,
                          375);
  bar.cmdFindAdvanced->Move(bar.cmdFindCancel->Left() + bar.cmdFindCancel->Width() + 105, 60,
                            1215, 375);
  // At a holder width of 10000, Find Next starts at 5080 and the box, at 735, gets 5080 - 735 -
  // 225 = 4120. Below 6180 the floor of 300 applies, which keeps the width from going negative.
  bar.txtFind->Move(bar.txtFind->Left(), 60,
                    std::max(300, bar.cmdFindNext->Left() - bar.txtFind->Left() - 225), 375);
}

}  // namespace

// Deriving from Parts lets the free functions above work on the block, as Controls itself is
// private to FindBar.
struct FindBar::Controls : Parts {};

FindBar::FindBar(frmMDI& frame) : frame_(frame), bar_(std::make_shared<Controls>()) {
  const std::shared_ptr<Controls>& bar = bar_;
  const zt::forms::Font font{"MS Sans Serif", 9.75};
  bar->lblFind = &frame.Add<Label>("lblFind", &frame.pctFind);
  bar->txtFind = &frame.Add<TextBox>("txtFind", &frame.pctFind);
  bar->cmdFindNext = &frame.Add<CommandButton>("cmdFindNext", &frame.pctFind);
  bar->cmdFindCancel = &frame.Add<CommandButton>("cmdFindCancel", &frame.pctFind);
  bar->cmdFindAdvanced = &frame.Add<CommandButton>("cmdFindAdvanced", &frame.pctFind);
  bar->lblFind->SetCaption("&Find:");
  bar->lblFind->SetAlignment(zt::forms::Alignment::Right);
  bar->lblFind->Move(60, 105, 615, 300);
  // The left edge of 735 lasts, since Layout reads it back; the width is replaced there.
  bar->txtFind->Move(735, 60, 3000, 375);
  bar->cmdFindNext->SetCaption("Find &Next");
  bar->cmdFindCancel->SetCaption("&Hide");
  // Esc in the bar hides it, as its cancel button.
  bar->cmdFindCancel->SetCancel(true);
  bar->cmdFindAdvanced->SetCaption("&Advanced...");
  for (zt::forms::Control* c : {static_cast<zt::forms::Control*>(bar->lblFind),
                                static_cast<zt::forms::Control*>(bar->txtFind),
                                static_cast<zt::forms::Control*>(bar->cmdFindNext),
                                static_cast<zt::forms::Control*>(bar->cmdFindCancel),
                                static_cast<zt::forms::Control*>(bar->cmdFindAdvanced)}) {
    c->SetFont(font);
  }
  mainframe::Layout(frame, *bar);

  // The handler copies the shared pointer, so the block lives as long as the handler does, even
  // past the FindBar.
  bar->cmdFindNext->Click = [&frame, bar] { FindNext(frame, *bar); };
  bar->txtFind->KeyDown = [&frame, bar](int& key, int shift) {
    // Plain Enter only; key is a reference, so zeroing it passes the change back to the caller.
    if (key == 13 && shift == 0) {
      key = 0;
      FindNext(frame, *bar);
    }
  };
  bar->cmdFindCancel->Click = [&frame] {
    frame.SetStatusText("");
    Speak(frame, "Hiding \"find\" bar");
    frame.HideFindBar();
  };
  bar->cmdFindAdvanced->Click = [&frame, bar] {
    FramePorts& n = frame.Ports();
    frame.SetStatusText("");
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc != 0) n.documents.ForceCloseStickyOrTextNoteEdit(doc);
    Speak(frame, "Showing advanced replace dialog");
    n.dialogs.HideMagnifier();
    bar->searchText = bar->txtFind->Text();
    frame.HideFindBar();
    ReplaceMode = false;
    if (n.search) n.search->ShowReplaceDialog(false, bar->searchText);
  };
}

FindBar::~FindBar() = default;

void FindBar::Layout() { mainframe::Layout(frame_, *bar_); }

void FindBar::Shown() {
  if (frame_.Ports().search) {
    const std::string kept = frame_.Ports().search->TakeRememberedSearch();
    // An empty answer leaves the bar's own last phrase in place.
    if (!kept.empty()) bar_->searchText = kept;
  }
  bar_->txtFind->SetText(bar_->searchText);
  bar_->txtFind->SetFocus();
  bar_->txtFind->SetSelection(0, bar_->searchText.size());
}

}  // namespace mainframe
