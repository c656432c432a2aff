// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/linkedwindows.h"

#include <unistd.h>

#include <string>

#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/modes/statemodule.h"
#include "app/online/browserlink/mozwire.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"

namespace docwindow {
namespace {

// An untitled document under its own caption.
void LinkedTitle(frmChildDoc& w, const std::string& caption) {
  // The cast picks the base form's SetCaption, which the document window's own method of the same
  // name would otherwise hide, so the text goes straight to the form's title.
  static_cast<zt::forms::Form&>(w).SetCaption(caption);
}

}  // namespace

// Null when the lookup finds no window for the tag. Queries below test for that and fall back to a
// neutral answer, while operations that need a window go through LinkedWindowOrRaise.
frmChildDoc* LinkedTextWindows::LinkedWindow(int16_t tag) { return lookup_.WindowOfTag(tag); }
frmChildDoc& LinkedTextWindows::LinkedWindowOrRaise(int16_t tag) {
  frmChildDoc* w = LinkedWindow(tag);
  if (!w) zt::Raise(9, "No document window " + std::to_string(tag));
  return *w;
}

void LinkedTextWindows::Bind(const browserlink::BrowserLinkPorts& ports, browserlink::MozLink& link) {
  ports_ = ports;
  // Only the address is kept, so the link must outlive its use here. Until it is set, Selection
  // gives null, LentMessage gives false and sending does nothing.
  link_ = &link;
}

void LinkedTextWindows::Forget(int16_t tag) {
  // Both records of the slot go together. An attached program is dropped here without being told;
  // ReleaseAttachedApp is the way that disconnects it.
  selections_.erase(tag);
  attached_.erase(tag);
}

void LinkedTextWindows::ReleaseAttachedApp(int16_t tag) {
  auto it = attached_.find(tag);
  if (it == attached_.end()) return;
  // Moved out first because Forget erases the entry that holds it. The slot is thus already empty
  // when the program is asked to disconnect. The map is read directly, not through Find, so an
  // entry whose window has gone is still disconnected.
  const std::shared_ptr<browserlink::AttachedApp> app = std::move(it->second.app);
  Forget(tag);
  if (app) zt::Guard("DisconnectApplication", [&] { app->DisconnectApplication(); });
}

void LinkedTextWindows::MozSendData(int16_t socket, const std::string& command) {
  if (link_) link_->mozSendData(socket, command);
}

void LinkedTextWindows::CloseMozSocket(int16_t socket) {
  // Slots count from 1. The windows on this socket lose their mirrors before the link closes it;
  // their nMozillaSocket fields are left as they are.
  for (int16_t tag = 1, last = windows_.Table().UpperBound(); tag <= last; ++tag) {
    if (MozillaSocket(tag) == socket) Forget(tag);
  }
  if (link_) link_->CloseMozSocket(socket);
}

bool LinkedTextWindows::AttachedApp(int16_t tag) { return AttachedAppObject(tag) != nullptr; }

bool LinkedTextWindows::LentMessage(int16_t tag, const std::string& text) {
  const int16_t socket = MozillaSocket(tag);
  // Only a positive number is a socket. False tells the caller that nothing was sent; true means
  // the message was handed to the link, not that it was shown.
  if (socket <= 0 || !link_) return false;
  zt::Guard("MozMessageBox", [&] { link_->mozSendData(socket, browserlink::MessageCommand(text)); });
  return true;
}

void LinkedTextWindows::LentHighlight(int16_t tag, int32_t start, int32_t length, int16_t colour, bool unit) {
  AppSelection* mirror = Selection(tag);
  if (!mirror) return;
  // Only an attached program is scrolled, and a unit highlight clears the mirror's earlier
  // selection first. A window lent through a browser socket alone goes straight to the mirror's
  // highlight below.
  if (auto app = AttachedAppObject(tag)) {
    if (unit) mirror->ResetAppSelection();
    zt::Guard("ScrollWindow", [&] { app->ScrollWindow(start, length, app::Settings.ScrollModeCode); });
  }
  mirror->BrowserHighlight(start, length, colour, unit);
}

void LinkedTextWindows::LentUnHighlight(int16_t tag, int32_t start, int32_t length, bool unit) {
  if (AppSelection* mirror = Selection(tag)) mirror->BrowserUnHighlight(start, length, unit);
}

void LinkedTextWindows::ResetLentSelection(int16_t tag) {
  if (AppSelection* mirror = Selection(tag)) mirror->ResetAppSelection();
}

void LinkedTextWindows::ReplaceLentSelection(int16_t tag, int32_t start, int32_t length) {
  if (!AttachedAppObject(tag)) return;
  if (AppSelection* mirror = Selection(tag)) mirror->ReplaceAppSelection(start, length);
}

int16_t LinkedTextWindows::ActiveDocTag() { return windows_.Table().ActiveDocTag(); }
int16_t LinkedTextWindows::UpperBound() { return windows_.Table().UpperBound(); }
bool LinkedTextWindows::IsOpen(int16_t tag) { return windows_.Table().IsOpenDocTag(tag); }

int16_t LinkedTextWindows::MozillaSocket(int16_t tag) {
  frmChildDoc* w = LinkedWindow(tag);
  // The same value as the field's initial one, so a slot without a window reads like a window that
  // was never lent.
  return w ? w->nMozillaSocket : -1;
}
void LinkedTextWindows::SetMozillaSocket(int16_t tag, int16_t socket) {
  LinkedWindowOrRaise(tag).nMozillaSocket = socket;
}

// An attached program belongs to the window it was given to; a slot taken
// by a later window has none.
int32_t LinkedTextWindows::AttachedAppID(int16_t tag) {
  const Attached* a = Find(tag);
  return a ? a->id : 0;
}
std::shared_ptr<browserlink::AttachedApp> LinkedTextWindows::AttachedAppObject(int16_t tag) {
  const Attached* a = Find(tag);
  return a ? a->app : nullptr;
}
void LinkedTextWindows::SetAttachedApp(int16_t tag, std::shared_ptr<browserlink::AttachedApp> app,
                                       int32_t id) {
  // The window is stored beside the program so that Find can notice when the slot changes hands.
  // An earlier entry for the tag is overwritten without a disconnect.
  attached_[tag] = {&LinkedWindowOrRaise(tag), std::move(app), id};
}
const LinkedTextWindows::Attached* LinkedTextWindows::Find(int16_t tag) {
  auto it = attached_.find(tag);
  if (it == attached_.end()) return nullptr;
  // If tag 3 was attached for one window and another now holds slot 3, the pointers differ, the
  // entry is erased and AttachedAppID(3) gives 0. A slot with no window ends the same way.
  if (LinkedWindow(tag) != it->second.window) {
    attached_.erase(it);
    return nullptr;
  }
  return &it->second;
}

bool LinkedTextWindows::IsExtractedTextDocument(int16_t tag) {
  frmChildDoc* w = LinkedWindow(tag);
  return w && w->IsExtractedTextDocument;
}

// A window whose text is lent gets its mirror at the first ask; a slot
// taken by a later window starts anew.
AppSelection* LinkedTextWindows::Selection(int16_t tag) {
  frmChildDoc* w = LinkedWindow(tag);
  if (!w || !link_) return nullptr;
  auto it = selections_.find(tag);
  if (it != selections_.end()) {
    if (it->second.window == w) return it->second.mirror.get();
    selections_.erase(it);
  }
  // This test guards only the making of a mirror. One already made for the same window is returned
  // above, even if its socket or program has gone since, until Forget drops it.
  if (w->nMozillaSocket <= 0 && !AttachedAppObject(tag)) return nullptr;
  Mirror& m = selections_[tag];
  m.window = w;
  m.mirror = std::make_unique<AppSelection>(ports_, *link_, tag);
  return m.mirror.get();
}

// An empty untitled text window, made from an empty file of the private
// temp folder.
int16_t LinkedTextWindows::NewTextWindow(const browserlink::TextWindowSetup& setup) {
  const std::string empty = fileModule::GetUniqueTempName(windows_.Table(), "txt");
  // The file only has to exist while it is being opened, and is removed straight afterwards,
  // whether or not that succeeded.
  const int16_t kind = windows_.OpenDocument(empty, true, setup.caption);
  ::unlink(empty.c_str());
  if (kind <= 0) return 0;
  // Relies on the document just opened being the active one.
  const int16_t tag = windows_.Table().ActiveDocTag();
  frmChildDoc& w = LinkedWindowOrRaise(tag);
  app::DocModel& doc = *w.Model();
  doc.SetCaptionClean("");
  doc.SetFileReadOnly(setup.readOnly);
  doc.ContainsComplexText = false;
  ATX45Lib::ATX45& box = w.Text().TextBox();
  box.SetLeftIndent(0);
  box.SetRightIndent(0);
  if (setup.extractedText) {
    box.SetPageMarginTop(1440);
    box.SetPageMarginBottom(1440);
    // From here on SetCaption changes just the form's title for this window. Marking it dirty
    // makes the extracted text count as unsaved.
    w.IsExtractedTextDocument = true;
    w.MarkDirty();
  }
  LinkedTitle(w, setup.caption);
  app::Modes& modes = w.Ports().Modes();
  modes.ApplyActiveDocumentState();
  // Comes after the active document's state is applied, so that a writable window ends up
  // editable.
  if (!setup.readOnly) modes.SetStateEditable(tag);
  w.SizeDocControls();
  return tag;
}

void LinkedTextWindows::SetCaption(int16_t tag, const std::string& caption) {
  frmChildDoc& w = LinkedWindowOrRaise(tag);
  if (w.IsExtractedTextDocument) {
    LinkedTitle(w, caption);
  } else {
    w.SetCaption(caption);
  }
}
void LinkedTextWindows::Activate(int16_t tag) { windows_.FocusDocument(tag); }
void LinkedTextWindows::Unload(int16_t tag) {
  if (frmChildDoc* w = LinkedWindow(tag)) w->UnloadWithoutAsking();
  // Runs even when the slot has no window, which clears entries left behind by an earlier one.
  Forget(tag);
}

std::string LinkedTextWindows::Text(int16_t tag) { return LinkedWindowOrRaise(tag).Text().TextBox().Text(); }
void LinkedTextWindows::SetText(int16_t tag, const std::string& text) {
  LinkedWindowOrRaise(tag).Text().TextBox().SetText(text);
}
void LinkedTextWindows::ClearText(int16_t tag) { LinkedWindowOrRaise(tag).Text().TextBox().SetText(""); }
void LinkedTextWindows::AppendPageText(int16_t tag, const std::string& text) {
  ATX45Lib::ATX45& box = LinkedWindowOrRaise(tag).Text().TextBox();
  box.SetSelect(false);
  // With 120 characters in the box the insertion point goes to 120, so the new text lands after
  // the last one. The caret then returns to the start.
  box.SetSelStart(box.TextLength());
  box.SetSelText(text);
  box.SetSelStart(0);
  box.SetSelLength(0);
  box.SetUnDoAction(0);
}
void LinkedTextWindows::SelectText(int16_t tag, int32_t start0, int32_t length) {
  ATX45Lib::ATX45& box = LinkedWindowOrRaise(tag).Text().TextBox();
  box.SetSelect(false);
  box.SetSelStart(start0);
  // A zero length just leaves the caret at start0, which counts from 0.
  if (length != 0) box.SetSelLength(length);
}
void LinkedTextWindows::PasteClipboard(int16_t tag) {
  frmChildDoc& w = LinkedWindowOrRaise(tag);
  ATX45Lib::ATX45& box = w.Text().TextBox();
  // Emptied first, so the clipboard's content replaces the old text instead of joining it.
  box.ClearAll();
  box.SetClipboardAction(3);  // the box's paste
  windows_.SetDocEditingEnabled(tag, true);
  w.Ports().Modes().SetStateEditable(tag);
  w.Model()->SetCaptionClean("");
}
void LinkedTextWindows::ColourAllText(int16_t tag, uint32_t textColour, uint32_t backColour) {
  frmChildDoc& w = LinkedWindowOrRaise(tag);
  ATX45Lib::ATX45& box = w.Text().TextBox();
  box.SetBackColor(static_cast<int32_t>(backColour));
  box.SetSelStart(0);
  // The font colour applies to the selection, so the whole text is selected for it and released
  // again afterwards; the back colour is set on the box itself.
  box.SetSelLength(box.TextLength());
  box.SetFontColor(static_cast<int32_t>(textColour));  // highlighter colours stay
  box.SetSelect(false);
  box.SetSelStart(0);
  box.SetSelLength(0);
  w.Text().FocusDocumentText();
}

}  // namespace docwindow
