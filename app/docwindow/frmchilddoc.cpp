// Zandrel Tessaly - GPL-3.0-or-later
// The document window's controls and life cycle: creation, the empty
// document, activation, deactivation, the close request and the unload.

#include "app/docwindow/frmchilddoc.h"

#include <algorithm>
#include <string>

#include "app/core/serverlog.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "app/notes/layernotes.h"
#include "app/notes/notetable.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/searchface.h"
#include "controls/pageimage/vbdataobject.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/devicecontext.h"

using namespace docwindow;

namespace {

// The page image control's zoom quality while the window shows a picture.
constexpr int16_t kShownImageQuality = 2;

// The page image control's events, on to the window's handlers.
class ImageEvents : public Docuvant::DocuvantEvents {
 public:
  explicit ImageEvents(frmChildDoc& w) : w_(w) {}
  // The control can still raise events while the window unloads and lets go of its document, so
  // the mouse handlers test for that before they pass anything on.
  void MouseDownImage(int16_t b, int16_t s, int32_t x, int32_t y) override {
    if (!w_.IsUnloading()) w_.PageEvents().MouseDownImage(b, s, x, y);
  }
  void MouseMoveImage(int16_t b, int16_t s, int32_t x, int32_t y) override {
    if (!w_.IsUnloading()) w_.PageEvents().MouseMoveImage(b, s, x, y);
  }
  void MouseUpImage(int16_t b, int16_t s, int32_t x, int32_t y) override {
    if (!w_.IsUnloading()) w_.PageEvents().MouseUpImage(b, s, x, y);
  }
  void DoubleClickImage(int32_t x, int32_t y) override {
    if (!w_.IsUnloading()) w_.PageEvents().DoubleClickImage(x, y);
  }
  void DraggingStarted(const Docuvant::AnnotationPtr&) override {
    if (!w_.IsUnloading()) w_.PageEvents().DraggingStarted();
  }
  void AnnotationEvent(const Docuvant::AnnotationPtr& a, const std::string& event,
                       const Docuvant::AnnotationEventArg& argument) override {
    // LostFocus is the one event that still goes through during the unload, so that a note losing
    // the focus as the window closes can be dealt with. Event names are compared without regard to
    // case, and a name not listed below is ignored.
    if (w_.IsUnloading() && !zt::text::EqualsNoCase(event, "LostFocus")) return;
    if (!a) zt::Report(false, "ImageControl_AnnotationEvent: null annotation");
    if (zt::text::EqualsNoCase(event, "GotFocus")) {
      w_.Notes().NoteGotFocus(a);
    } else if (zt::text::EqualsNoCase(event, "LostFocus")) {
      w_.Notes().NoteLostFocus(a);
    } else if (zt::text::EqualsNoCase(event, "Changed")) {
      w_.Notes().NoteChanged(a);
    } else if (zt::text::EqualsNoCase(event, "KeyDown")) {
      // The argument is a variant whose content depends on the event: KeyDown brings a shared key
      // record, KeyPress a plain character code. An argument of another kind, or an empty key
      // record, drops the event.
      if (const auto* key = std::get_if<std::shared_ptr<Docuvant::KeyEventData>>(&argument); key && *key)
        w_.Notes().NoteKeyDown(a, (*key)->keyCode, (*key)->shift);
    } else if (zt::text::EqualsNoCase(event, "KeyPress")) {
      if (const auto* character = std::get_if<int32_t>(&argument)) w_.Notes().NoteKeyPress(a, *character);
    } else if (zt::text::EqualsNoCase(event, "KeyUp")) {
      w_.Notes().NoteKeyUp(a);
    } else if (zt::text::EqualsNoCase(event, "SelChange")) {
      w_.Notes().NoteSelChange(a);
    } else if (zt::text::EqualsNoCase(event, "ContextMenu")) {
      w_.Notes().NoteContextMenu(a);
    }
  }
  void AnnotationClicked(const Docuvant::AnnotationPtr& a) override {
    if (!w_.IsUnloading()) w_.Notes().NoteClicked(a);
  }
  void AnnotationDoubleClicked(const Docuvant::AnnotationPtr& a) override {
    if (!w_.IsUnloading()) w_.Notes().NoteDoubleClicked(a);
  }
  void DraggingStopped(const Docuvant::AnnotationPtr& a) override {
    if (!w_.IsUnloading()) w_.Notes().NoteDraggingStopped(a);
  }
  void OriginChanged(int32_t, int32_t) override {
    if (!w_.IsUnloading()) w_.PageEvents().OriginChanged();
  }
  void OLEDragOver(const std::shared_ptr<Docuvant::CVBDataObject>& data, int32_t& effect, int32_t,
                   int32_t shift, int32_t x, int32_t y, int32_t) override {
    // The effect is passed by reference. During the unload it stays as the caller set it;
    // otherwise the page handler's answer replaces it.
    if (w_.IsUnloading()) return;
    effect = w_.PageEvents().OLEDragOver(HasText(data), static_cast<int16_t>(shift), x, y);
  }
  void OLEDragDrop(const std::shared_ptr<Docuvant::CVBDataObject>& data, int32_t& effect, int32_t,
                   int32_t shift, int32_t x, int32_t y) override {
    if (w_.IsUnloading()) return;
    std::string text;
    // The drop counts as text only if the data offers format 1 and reading it did not fail, a
    // negative result being a failure. The handler is called either way and is told by the flag
    // whether there is text to use.
    const bool has = HasText(data) && data->GetData(1, text) >= 0;
    effect = w_.PageEvents().OLEDragDrop(has, text, static_cast<int16_t>(shift), x, y);
  }

 private:
  static bool HasText(const std::shared_ptr<Docuvant::CVBDataObject>& data) {
    bool exists = false;
    // A missing object, a failed query and an absent format all come out as no text.
    return data && data->GetFormat(1, exists) >= 0 && exists;
  }
  frmChildDoc& w_;
};

// The separator line: drawn as a bar, its mouse is the window
// background's in the separator band.
class SeparatorHandler : public zt::forms::HostedControlHandler {
 public:
  explicit SeparatorHandler(frmChildDoc& w) : w_(w) {}
  void OnPaint(zt::gdi::DeviceContext& dc) override {
    // The bar has one colour throughout, so filling the part that needs painting is enough,
    // whatever that part is.
    const zt::gdi::Rect clip = dc.ClipBox();
    dc.FillRect(clip, 0x808080);
  }
  void OnMouse(const zt::forms::MouseInput& in) override {
    zt::forms::HostedControl& band = w_.lnNoteSep();
    // The mouse position comes in pixels from the band's own corner, while the window's handlers
    // expect window positions. With 15 twips to a pixel and the band's top at 3000, a y of 4
    // becomes 3000 + 60 = 3060.
    const int32_t x = band.Left() + in.x * zt::forms::Runtime::TwipsPerPixelX();
    const int32_t y = band.Top() + in.y * zt::forms::Runtime::TwipsPerPixelY();
    using A = zt::forms::MouseAction;
    switch (in.action) {
      // The capture keeps moves and the release coming to this thin bar when a drag takes the
      // pointer off it. The release gives the capture back before the window handles the end of
      // the drag.
      case A::LeftDown: band.SetCapture(); w_.FormMouseDown(1, x, y); break;
      case A::RightDown: w_.FormMouseDown(2, x, y); break;
      case A::Move: w_.FormMouseMove(static_cast<int16_t>(in.buttons), x, y); break;
      case A::LeftUp: band.ReleaseCapture(); w_.FormMouseUp(1, x, y); break;
      case A::LeftDoubleClick: w_.FormDblClick(); break;
      default: break;
    }
  }

 private:
  frmChildDoc& w_;
};

}  // namespace

frmChildDoc::Impl::Impl(frmChildDoc& w, const docwindow::DocWindowPorts& n)
    : window(w), pageEvents(w.Page(), n), textEvents(w.Text(), n) {
  image = std::make_unique<Docuvant::CDocuvantCtrl>(n.AnnotationKinds());
  image->SetUserMode(true);
  image->CreateControlWindow(w, "ImageControl");
  // The quality every activation sets: set before the first paint, the
  // first activation finds it and does not paint the page a second time.
  image->put_ImageQuality(kShownImageQuality);
  imagePrint = std::make_unique<Docuvant::CDocuvantCtrl>(n.AnnotationKinds());
  imagePrint->SetUserMode(true);
  imageSink = std::make_shared<ImageEvents>(w);
  image->Advise(imageSink);
  // The page taking the keyboard (a click or Tab) makes it the active view;
  // a window showing text keeps the control, empty, and its focus is none
  // of the page's.
  if (zt::forms::HostedControl* view = image->Window())
    view->GotFocus = [&w] {
      if (!w.IsUnloading() && w.PageShown()) w.PageEvents().GotFocus();
    };
  separatorHandler = std::make_unique<SeparatorHandler>(w);
  separator = &w.Add<zt::forms::HostedControl>("lnNoteSep", separatorHandler.get());
  // The line is dragged up and down: the pointer over it says so.
  separator->SetCursorShape(zt::forms::CursorShape::SizeNS);
  closeBox = &w.Add<zt::forms::PictureBox>("imgClose");
  editOcrLabel = &w.Add<zt::forms::Label>("lblEditOCR");
  editOcrField = &w.Add<zt::forms::TextBox>("txtEditOCR");
  ruler = &w.Add<zt::forms::PictureBox>("pctRuler");
  textBackupTimer = &w.Add<zt::forms::Timer>("tmrTextBackup");
  soundScrollTimer = &w.Add<zt::forms::Timer>("tmrSoundScroll");
  thumbnails = n.MakeThumbnailControl(w, "Miniara", w);
}

// Each stands where it would had it been made with the others: behind the
// control made after it.
ATX45Lib::ATX45& frmChildDoc::Impl::TextPrint() {
  // The box is made on first use and hidden at once. Its options are set here and again by OnLoad
  // if the box already exists by then, which is why they have a method of their own.
  if (!textPrint) {
    textPrint = &window.Add<ATX45Lib::ATX45>("TextBoxPrint");
    textPrint->StackUnder(*separator);
    textPrint->SetVisible(false);
    SetPrintBoxOptions();
  }
  return *textPrint;
}

void frmChildDoc::Impl::SetPrintBoxOptions() {
  textPrint->SetOption(37, 0);
  textPrint->SetOption(3, 0);
  textPrint->SetOption(78, -1);
}

namespace {

// A text box made late takes what was set on it meanwhile.
void GivePending(ATX45Lib::ATX45& box, std::array<frmChildDoc::Impl::Setting, frmChildDoc::Impl::kBoxSettings>& pending) {
  for (auto& set : pending) {
    if (set) zt::Guard("frmChildDoc." + box.Name(), [&] { set(box); });
    set = nullptr;
  }
}

// Whether the document's current page holds a colour layer, in either
// storage; a flag that cannot be read counts as colour.
bool PageHoldsColour(app::DocModel* doc) {
  const auto page = doc ? doc->CurrentPage() : nullptr;
  if (!page) return false;
  bool colour = true;
  zt::Guard("Imaging::PageContainsColorInfo()",
            [&] { colour = page->ContainsColorInfo() || page->ContainsColorJPEG(); });
  return colour;
}

}  // namespace

ATX45Lib::ATX45& frmChildDoc::Impl::Upper() {
  if (!text1) {
    text1 = &window.Add<ATX45Lib::ATX45>("TextBox1");
    // Made after the page image, before the lower box, the print box and
    // the separator.
    if (text2)
      text1->StackUnder(*text2);
    else if (textPrint)
      text1->StackUnder(*textPrint);
    else
      text1->StackUnder(*separator);
    text1->SetVisible(false);
    window.WireTextBox(*text1, 1);
    GivePending(*text1, upperPending);
  }
  return *text1;
}

ATX45Lib::ATX45& frmChildDoc::Impl::Lower() {
  if (!text2) {
    text2 = &window.Add<ATX45Lib::ATX45>("TextBox2");
    // Made before the print box and the separator.
    if (textPrint)
      text2->StackUnder(*textPrint);
    else
      text2->StackUnder(*separator);
    text2->SetVisible(false);
    window.WireTextBox(*text2, 2);
    GivePending(*text2, lowerPending);
  }
  return *text2;
}

void frmChildDoc::Impl::ToUpper(BoxSetting kind, Setting set) {
  if (text1)
    set(*text1);
  else
    upperPending[kind] = std::move(set);
}

void frmChildDoc::Impl::ToLower(BoxSetting kind, Setting set) {
  if (text2)
    set(*text2);
  else
    lowerPending[kind] = std::move(set);
}

bool frmChildDoc::Impl::UpperVisible() const { return text1 && text1->Visible(); }

ATX45Lib::ATX45& frmChildDoc::Impl::EditOcrBox() {
  // Unlike the lower box, this one has no queue of waiting settings: the load options and the font
  // and colour defaults do not reach it.
  if (!editOcrBox) {
    editOcrBox = &window.Add<ATX45Lib::ATX45>("EditOCRTextBox");
    editOcrBox->StackUnder(*editOcrLabel);
    editOcrBox->SetVisible(false);
    // The edit area of the underlying-text mode reports to the mode.
    editOcrBox->MouseUp = [&w = window](int, int, int32_t, int32_t) {
      if (!w.unloading_) w.n_.Ocr().EditOCRTextBoxMouseUp();
    };
  }
  return *editOcrBox;
}

frmChildDoc::frmChildDoc(const docwindow::DocWindowPorts& neighbours,
                         std::shared_ptr<docwindow::WindowActivation> activation)
    : zt::forms::Form("frmChildDoc"), n_(neighbours), activation_(std::move(activation)) {
  d_ = std::make_unique<Impl>(*this, n_);
  d_->pageView = n_.PageView().MakeWindowView(*this);
  for (zt::forms::Control* c : {static_cast<zt::forms::Control*>(d_->separator),
                                static_cast<zt::forms::Control*>(d_->closeBox),
                                static_cast<zt::forms::Control*>(d_->editOcrLabel),
                                static_cast<zt::forms::Control*>(d_->editOcrField),
                                static_cast<zt::forms::Control*>(d_->ruler)})
    c->SetVisible(false);
  if (auto* w = d_->image->Window()) w->SetVisible(false);
  d_->editOcrField->Change = [this] {
    if (!unloading_) n_.Ocr().EditOCRFieldChanged();
  };
  d_->closeBox->Click = [this] { CloseBoxClick(); };
  d_->closeBox->Paint = [](zt::forms::Canvas& c) {
    c.FillRect(0, 0, c.Width(), c.Height(), 0xC0C0C0);
    c.DrawLine(2, 2, c.Width() - 3, c.Height() - 3, 0, 2);
    c.DrawLine(c.Width() - 3, 2, 2, c.Height() - 3, 0, 2);
  };
  d_->ruler->Paint = [this](zt::forms::Canvas& c) { PaintRuler(c); };
  d_->ruler->MouseDown = [this](int b, int, int32_t x, int32_t) { RulerMouse(0, b, x); };
  d_->ruler->MouseMove = [this](int b, int, int32_t x, int32_t) { RulerMouse(1, b, x); };
  d_->ruler->MouseUp = [this](int b, int, int32_t x, int32_t) { RulerMouse(2, b, x); };
  d_->ruler->DblClick = [this](int b, int, int32_t x, int32_t) { RulerMouse(3, b, x); };
  ThumbnailControl& thumbs = *d_->thumbnails;
  thumbs.SetVisible(false);
  d_->textBackupTimer->SetEnabled(false);
  d_->textBackupTimer->Tick = [this] { TextBackupTick(); };
  d_->soundScrollTimer->SetEnabled(false);
  d_->soundScrollTimer->SetInterval(100);
  d_->soundScrollTimer->Tick = [this] { d_->pageEvents.SoundScrollTick(); };
}

// The events of both text boxes share their handlers.
void frmChildDoc::WireTextBox(ATX45Lib::ATX45& box, int n) {
  box.ATXChange = [this, n](int16_t code, int32_t a, int32_t b) {
    if (!unloading_) d_->textEvents.ATXChange(n, code, a, b);
  };
  box.Click = [this, n] {
    if (!unloading_) d_->textEvents.Click(n);
  };
  box.DblClick = [this, n] {
    if (!unloading_) d_->textEvents.DblClick(n);
  };
  box.GotFocus = [this, n] {
    if (!unloading_) d_->textEvents.GotFocus(n);
  };
  box.LostFocus = [this, n] {
    if (!unloading_) d_->textEvents.LostFocus(n);
  };
  // The key and the character go by reference, so that the handler can change or drop them before
  // the box acts on them.
  box.KeyDown = [this, n](int& key, int shift) { d_->textEvents.KeyDown(n, key, shift); };
  box.KeyPress = [this, n](int& c) { d_->textEvents.KeyPress(n, c); };
  box.KeyUp = [this, n](int& key, int shift) { d_->textEvents.KeyUp(n, key, shift); };
  // The frame's Cut, Copy and Paste take the clipboard keys (KeyDown
  // drops them when no command does).
  box.SetClipboardKeysToWindow(true);
  box.MouseDown = [this, n](int b, int s, int32_t x, int32_t y) {
    d_->textEvents.MouseDown(n, b, s, x, y);
  };
  box.MouseMove = [this, n](int b, int s, int32_t x, int32_t y) {
    d_->textEvents.MouseMove(n, b, s, x, y);
  };
  box.MouseUp = [this, n](int b, int s, int32_t x, int32_t y) {
    d_->textEvents.MouseUp(n, b, s, x, y);
  };
  // A long text's pages are counted once its layout is done, and the page
  // boxes and status show them while this is the window they show.
  box.LayoutDone = [this] {
    if (unloading_) return;
    Text().UpdateTextPageCount();
    // The model test comes first because DocTag() answers 0 for a window without a document, and 0
    // must not be compared with the active tag.
    if (doc_ && n_.Documents().ActiveDocTag() == DocTag())
      zt::Guard("frmChildDoc.LayoutDone", [&] { n_.PageView().UpdatePageSelection(DocTag()); });
  };
}

void frmChildDoc::TextBackupTick() {
  zt::Guard("frmChildDoc::tmrTextBackup_Timer()", [&] {
    if (unloading_) return;
    if (++d_->backupMinutes < app::Settings.AutoBackupTextInterval) return;
    d_->backupMinutes = 0;
    n_.Backups().AutoBackupTextFile(DocTag());
  });
}

bool frmChildDoc::TextBackupTimerOn() const { return d_->textBackupTimer->Enabled(); }

void frmChildDoc::SetTextBackupTimer(bool on) { d_->textBackupTimer->SetEnabled(on); }

void frmChildDoc::PaintRuler(zt::forms::Canvas& canvas) {
  const int16_t units = app::Settings.RulerUnits == 1 ? 1 : 0;
  // The ticks are built for the whole width of the screen and kept, so repaints and wider windows
  // need no new ones; only a change of units builds them again. A units setting other than 1
  // counts as 0.
  if (d_->rulerTickUnits != units) {
    d_->rulerTicks = Ruler::BuildTicks(zt::forms::Runtime::ScreenWidthTwips(), units);
    d_->rulerTickUnits = units;
  }
  Ruler::Paint(canvas, d_->rulerTicks, d_->rulerMarkers, d_->ruler->Enabled(), zt::forms::Runtime::TwipsPerPixelX());
}


void frmChildDoc::RulerMouse(int kind, int button, int32_t x) {
  zt::Guard("frmChildDoc::pctRuler_Mouse()", [&] {
    // A drag takes three calls. The press notes in rulerDrag which margin was hit (1 left, 2
    // right, 0 none), the moves change only the markers on the ruler, and the release writes the
    // margin to the paragraphs. Nothing happens on a disabled ruler, without the left button, or
    // while a picture is shown.
    if (!d_->ruler->Enabled() || !(button & 1) || IsDisplayingPicture()) return;
    ATX45Lib::ATX45& box = Text().TextBox();
    // A document width of 0 or less cannot bound the margins, so the width of the box itself
    // stands in for it.
    const int32_t width = box.DocWidth() > 0 ? box.DocWidth() : box.Width();
    const bool lower = Text().BoxInUse() == 2;
    if (kind == 0) {
      d_->rulerDrag = Ruler::HitMargin(d_->rulerMarkers, x);
      d_->rulerLastX = x;
      return;
    }
    if (kind == 1) {
      // The margins never cross: the paragraph keeps a width to be read.
      Ruler::Markers& m = d_->rulerMarkers;
      if (d_->rulerDrag == 1) m.left = Ruler::DragMargin(m, 1, x, d_->rulerLastX, width);
      if (d_->rulerDrag == 2) m.right = Ruler::DragMargin(m, 2, x, d_->rulerLastX, width);
      if (d_->rulerDrag != 0) d_->ruler->Refresh();
      return;
    }
    // A release that ends no drag stops here, so a plain click on the ruler neither changes a
    // paragraph nor marks the document as changed.
    if (kind == 2 && d_->rulerDrag == 0) return;
    // The ruler serves the main text only.
    if (kind == 3 && lower) return;
    // The indent or tab goes on the paragraphs of the selection, with the
    // program's write access for the change.
    const int16_t kept = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    if (kind == 3) {
      // A click beyond the text is brought back to its edge: with a width of 9000, an x of 9400 is
      // taken as 9000.
      Ruler::ToggleTabStop(box, std::clamp(x, 0, width), zt::forms::Runtime::TwipsPerPixelX());
    } else if (d_->rulerDrag == 1) {
      Ruler::SetLeftMargin(box, d_->rulerMarkers.left, lower);
    } else {
      // The marker is counted from the left edge but the right margin from the right one: a width
      // of 9000 with the marker at 8000 gives a margin of 1000.
      Ruler::SetRightMargin(box, width - d_->rulerMarkers.right, lower);
    }
    box.SetWriteProtect(kept);
    // The drag ends only after the margin is written, because the choice between left and right
    // above still reads it.
    d_->rulerDrag = 0;
    // Indents and tabs are formatting a plain-text save would lose.
    if (doc_) doc_->ContainsComplexText = true;
    if (app::Settings.ShowRuler) MarkDirty();
    Text().UpdateRulerMarkers();
  });
}


WindowState& frmChildDoc::S() const { return n_.State(); }

frmChildDoc::~frmChildDoc() {
  if (activation_->latest == this) activation_->latest = nullptr;
  Attach(nullptr);
  // The handlers go before the form's windows do: a resize or paint the
  // window system sends while the form's windows close finds none.
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  d_->separator->SetHandler(nullptr);
  // A focus change while the boxes go must not reach this window's
  // members any more.
  for (ATX45Lib::ATX45* box : {d_->text1, d_->text2}) {
    if (!box) continue;
    box->ATXChange = nullptr;
    box->Click = box->DblClick = box->GotFocus = box->LostFocus = nullptr;
    box->KeyDown = box->KeyUp = nullptr;
    box->KeyPress = nullptr;
    box->MouseDown = box->MouseMove = box->MouseUp = nullptr;
    box->LayoutDone = nullptr;
  }
  if (zt::forms::HostedControl* view = d_->image ? d_->image->Window() : nullptr) view->GotFocus = nullptr;
  d_->pageView.reset();
  if (d_->image) d_->image.reset();
}

void frmChildDoc::ListControl::DeleteAnnotation(app::AnnotationRef& ref) {
  if (!ref) return;
  // One class serves both annotation lists; print_ says which of the window's two image controls
  // the annotation belongs to. The caller's reference is emptied only after the control reports
  // success, so a reference still set afterwards means the annotation is still there.
  Docuvant::CDocuvantCtrl& c = print_ ? window_.ImageControlPrint() : window_.ImageControl();
  // The control keeps an annotation that is being dragged (and says so);
  // the reference stays with it then.
  if (c.DeleteAnnotation(ref) >= 0) ref.reset();
}

void frmChildDoc::Attach(app::DocModel* doc) {
  // Attaching the same model again changes nothing, so the data core and its lists are kept.
  if (doc_ == doc) return;
  // The note layer was built on the data core and the data core on the old model, so they go in
  // the reverse order, while that model is still there to be left.
  layerNotes_.reset();
  data_.reset();
  if (doc_) {
    doc_->RemoveObserver(this);
    doc_->RemoveObserver(d_->pageView.get());
  }
  doc_ = doc;
  // With null the window stays without a document: the data core and the note layer are empty and
  // DocTag() answers 0.
  if (!doc_) return;
  data_ = std::make_unique<app::ChildDocData>(*doc_, dataPorts_);
  layerNotes_ = std::make_unique<Notes::LayerNotes>(*data_);
  // The annotation lists take their objects off this window's controls.
  data_->Tables().SetAnnotationControls(&windowAnnotations_, &printAnnotations_);
  // The page view draws the model's page state into the data core's lists.
  doc_->AddObserver(d_->pageView.get());
  // After the data core: told last of the model's end, the window lets
  // the data core go while the model can still take its leave.
  doc_->AddObserver(this);
}

void frmChildDoc::DataPorts::EnableUndo(bool enabled) {
  window_.n_.Modes().EnableTool(app::CommandId::mnuUndo, enabled);
}

void frmChildDoc::DataPorts::SortNotes() {
  // The test is needed because these ports are handed to the data core's constructor: a call made
  // from in there finds data_ not yet assigned.
  if (window_.data_) Highlight::SortNotes(window_.data_->Tables(), window_.OpenFootnoteIndex);
}

void frmChildDoc::DataPorts::SortNotesTemp() {
  if (window_.data_) Highlight::SortNotesTemp(window_.data_->Tables());
}

app::NoteOptionValues frmChildDoc::DataPorts::UserNoteDefaults() {
  return window_.n_.NoteDefaults().UserNoteDefaults();
}

// The notes are placed anew in the page's reading order.
void frmChildDoc::DataPorts::ReadingOrderChanged() {
  // The caches go first, so that notes placed again by the restore below are not worked out from
  // pages cached under the old order.
  window_.n_.Ocr().InvalidatePageCaches();
  if (window_.IsDisplayingPicture()) window_.n_.Highlights().RestoreImageHSNB(window_.DocTag());
}

app::MarkCacheSettings frmChildDoc::DataPorts::CacheSettings() {
  // The values are gathered at each call, so a changed setting or highlighter colour counts from
  // the next call on without the data core being told.
  return {.OldStickyNotesAutoWidth = app::Settings.OldStickyNotesAutoWidth,
          .CurrentHighlighterColor = window_.n_.Highlights().CurrentHighlighterColor()};
}

void frmChildDoc::DataPorts::MarksLoaded() { window_.n_.Highlights().RestoreImageHSNB(window_.DocTag()); }

void frmChildDoc::Forget() {
  // A model that went without its closing notice (the table's own end)
  // can no longer be left: the data core is let go of with it.
  layerNotes_.reset();
  if (data_) (void)data_.release();
  doc_ = nullptr;
}

OCR::NoteTable* frmChildDoc::LayerNotes() const { return layerNotes_.get(); }

int16_t frmChildDoc::DocTag() const {
  if (!doc_) return 0;
  // A model the table has let go of is no longer this window's.
  return n_.Documents().Doc(doc_->Tag()) == doc_ ? doc_->Tag() : 0;
}

// ---- controls ---------------------------------------------------------------

Docuvant::CDocuvantCtrl& frmChildDoc::ImageControl() { return *d_->image; }

Docuvant::CDocuvantCtrl& frmChildDoc::ImageControlPrint() { return *d_->imagePrint; }
// Asking for this box makes it if it is not there yet, whereas the label and the field below were
// made with the window.
ATX45Lib::ATX45& frmChildDoc::EditOCRTextBox() { return d_->EditOcrBox(); }
zt::forms::Label& frmChildDoc::lblEditOCR() { return *d_->editOcrLabel; }
zt::forms::TextBox& frmChildDoc::txtEditOCR() { return *d_->editOcrField; }
ThumbnailControl& frmChildDoc::Miniara() { return *d_->thumbnails; }
docwindow::WindowPageView* frmChildDoc::PageViewPart() const { return d_->pageView.get(); }
zt::forms::HostedControl& frmChildDoc::lnNoteSep() { return *d_->separator; }
zt::forms::PictureBox& frmChildDoc::imgClose() { return *d_->closeBox; }
zt::forms::PictureBox& frmChildDoc::pctRuler() { return *d_->ruler; }
PageImageEvents& frmChildDoc::PageEvents() { return d_->pageEvents; }
TextBoxEvents& frmChildDoc::TextEvents() { return d_->textEvents; }

// ---- creation -----------------------------------------------------------------

void frmChildDoc::OnLoad() {
  auto step = [](auto&& body) { zt::Guard("ChildDoc Load", body); };
  step([&] {
    unloading_ = false;
    beingDeactivated_ = false;
  });
  step([&] { d_->soundScrollTimer->SetEnabled(false); });
  step([&] {
    auto options = [](ATX45Lib::ATX45& box) {
      box.SetOption(110, 0);
      for (int n : {37, 3, 78, 30}) box.SetOption(n, 0);
      box.SetOption(18, 304);
      box.SetOption(278, box.Option(278) + 2);
    };
    d_->ToBoth(Impl::kBoxLoad, options);
    if (d_->textPrint) d_->SetPrintBoxOptions();
  });
  step([&] { d_->thumbnails->SetLabelText("Page"); });
  DefaultDocumentData();
  step([&] {
    page_.ForgetRubberBand();
    d_->backupMinutes = 0;
    TextBackupFileName = n_.Backups().GetTextBackupFileName();
    d_->textBackupTimer->SetInterval(60000);
    d_->textBackupTimer->SetEnabled(app::Settings.AutoBackupText);
  });
  step([&] { Text().CheckAllTextDragDropEnabled(); });
  step([&] {
    zt::forms::WatchFrame(
        *this, [this] { FormResize(); },
        [this] {
          d_->painted = true;
          if (FirstPaint) FirstPaint();
        });
  });
}

void frmChildDoc::EmptyDocumentState(app::DocModel& doc) {
  doc.FootnoteID = -1;
  doc.TextPages = 1;
  doc.nPageOffset = 0;
  doc.bOCRPageDirty = false;
  doc.ContainsComplexText = false;
  doc.MarkClean();
}

void frmChildDoc::DefaultDocumentData() {
  DefaultWindowData();
  zt::Guard("DefaultDocumentData", [&] {
    if (doc_) EmptyDocumentState(*doc_);
  });
}

void frmChildDoc::DefaultWindowData() {
  zt::Guard("DefaultDocumentData", [&] {
    unloading_ = false;
    Text().SetBoxInUse(1);
    NoteRatio = 0.25f;
    BeingTiled = IsExtractedTextDocument = bThumbView = false;
    HighestSoundID = 0;
    OpenFootnoteIndex = -1;
    ShowNoteAnns = ShowSoundAnns = ShowHighlightingAnns = ShowCircleAnns = ShowBookmarkAnns = true;
    SaveState = 0;
    SaveTop = SaveLeft = SaveHeight = SaveWidth = 0;
    IsMasterDocument = MasterDocument = 0;
    soundID = -1;
    formFileIsIEControl_ = false;
    FileSaveEncryptionScheme = 0;
    Text().autoSpellEnabled = Text().autoSpellSpellCheckQueued = false;
    bZoneEdited = false;
    nMozillaSocket = -1;
    LocalPronFile.clear();
    page_.ForgetRubberBand();
    d_->pageEvents.ResetSoundDrag();
    n_.VoiceNotes().ResetBookmarkCache(DocTag());
    DocZoomPercent = DocLastZoomPercent = NoteZoomPercent = 100;
    DocZoomFactor = 1.0;
    bFitToTextWidth = bFitToTextHeight = false;
    firstActivation_ = true;
    CopyZoomItemsToGlobals();
    // The settings as they are now: a box not made yet takes these when it is.
    auto defaults =
        [name = app::Settings.FontName, size = app::Settings.FontSize,
         bold = app::Settings.FontBold, italic = app::Settings.FontItalic,
         fore = ColorNumberToRGB(app::Settings.TextColorNumber),
         back = ColorNumberToRGB(app::Settings.BackgroundColorNumber)](ATX45Lib::ATX45& box) {
          const int16_t saved = box.WriteProtect();
          box.SetWriteProtect(ATX45Lib::kProgramWrites);
          box.SetFontName(name);
          box.SetFontSize(size);
          box.SetFontBold(bold ? -1 : 0);
          box.SetFontItalic(italic ? -1 : 0);
          box.SetFontColor(static_cast<int32_t>(fore));
          box.SetOption(67, 32);
          box.SetBackColor(static_cast<int32_t>(back));
          box.SetWriteProtect(saved);
        };
    d_->ToBoth(Impl::kBoxDefaults, defaults);
  });
}

// ---- activation -------------------------------------------------------------------

void frmChildDoc::OnActivate() {
  const int16_t tag = DocTag();
  if (app::ProgramClosing) return;
  const std::string name = "ChildDoc Activate: DocTag = " + std::to_string(tag);
  auto step = [&](auto&& body) { zt::Guard(name, body); };
  // Refused before this window counts as the active one: the edited
  // window is not deactivated, and stays the one the next activation
  // leaves.
  if (n_.Ocr().EditUnderlyingTextActive() && n_.Ocr().EditUnderlyingTextDocTag() != tag) {
    step([&] {
      zt::ShowPromptedNotice("You must exit Edit Underlying Text before you can leave this document.\r\n"
                     "(You can use CTRL F10.)",
                     zt::mb::kOk | zt::mb::kInformation, "");
      n_.Documents().SetActiveDocTag(n_.Ocr().EditUnderlyingTextDocTag());
    });
    return;
  }
  // The find bar searched the document before; a window that is active
  // already keeps it (its own find moves the focus back into it).
  const bool another = activation_->latest != this;
  if (frmChildDoc* before = activation_->latest; before && before != this) before->Deactivate();
  activation_->latest = this;
  step([&] {
    if (another) n_.Frame().HideFindBar();
  });
  step([&] { n_.Modes().EnableTool(app::CommandId::mnuLexiquaHistory, n_.Online().OnlineRefArticleDocTag() == tag); });
  step([&] {
    beingDeactivated_ = false;
    S().separatorDragging = false;
    S().separatorDragY = 0;
  });
  step([&] {
    if (BrowserDoc() && n_.ReadingAloud().DocumentReading()) n_.ReadingAloud().StopReading();
  });
  step([&] {
    if (tag > 0 && n_.Documents().ActiveDocTag() != tag) n_.Documents().SetActiveDocTag(tag);
    n_.Modes().SetStateForDocument(tag, false);
    n_.Modes().UpdateEditCommands(tag);
  });
  step([&] {
    if (IsDisplayingText() && Text().BoxInUse() == 2) n_.Modes().SetDocumentStateAndNotes(tag, 1, false);
  });
  step([&] {
    if (!firstActivation_ && d_->imageShown) SetIsPicture();
  });
  step([&] {
    n_.Ocr().ZoneEditorQuit();
    n_.Ocr().HFEditorQuit();
  });
  firstActivation_ = false;
  d_->textEvents.ClearKeyFlag();
  step([&] {
    if (IsDisplayingPicture()) {
      n_.Ocr().InvalidatePageCaches();
      d_->image->put_ImageQuality(kShownImageQuality);
      d_->pageEvents.HighlightImageSelection(0);
      if (doc_) doc_->bDisplayingColor = PageHoldsColour(doc_) && !app::Settings.LoadColorAsBlackAndWhite;
    } else {
      Text().SetTextCaretWidth();
      if (doc_) doc_->bDisplayingColor = doc_->bDisplaying150DPIColor = false;
    }
  });
  step([&] { SizeDocControls(); });
  step([&] {
    n_.PageView().UpdateThumbnail(tag);
    n_.ReadingAloud().RefreshASRCommandSet();
    CopyZoomItemsToGlobals();
  });
  step([&] {
    S().currentDocumentTag = tag;
    n_.PageView().UpdatePageSelection(tag);
    n_.PageView().UpdateZoomDisplay(tag);
    n_.PageView().UpdateShowAnnotationsMenus(tag);
  });
  step([&] {
    n_.VoiceNotes().SetSelected(-1);
    n_.Notes().SetSelectedFootnoteId(-1);
    n_.Modes().UpdateNoteTools(tag);
  });
  step([&] {
    if (IsEditable() && n_.Modes().CanScan()) n_.Modes().SetScanningState(false);
  });
  step([&] {
    if (n_.Modes().IsNoTextState() && doc_ && doc_->CurrentPage() &&
        doc_->CurrentPage()->ContainsOCRInfo())
      n_.Modes().ClearNoTextState();
  });
  step([&] {
    if (n_.Magnifier().MagnifierShown()) n_.Magnifier().InvalidateMagPicture();
  });
  step([&] {
    const bool page = doc_ && doc_->CurrentPage();
    n_.Modes().EnablePageThumbnail(page);
    n_.Modes().EnableThumbnailView(page && IsDisplayingPicture());
    n_.Toolbars().TweakBackColorButton();
  });
}

void frmChildDoc::Deactivate() {
  const int16_t tag = DocTag();
  auto step = [](auto&& body) { zt::Guard("ChildDoc Form_Deactivate", body); };
  beingDeactivated_ = true;
  d_->pageEvents.ResetSoundDrag();
  // The find and replace dialog worked on this window.
  step([&] { n_.ReplaceDialog().CloseReplaceDialog(); });
  step([&] {
    if (n_.Highlights().HighlighterActive()) n_.Highlights().CancelHighlighter(tag);
  });
  step([&] {
    n_.PageView().ImageViewChanged(tag);
    n_.ReadingAloud().StopReadingOnUserAction();
    Text().TurnOffBlinkingCursor();
    n_.Modes().RestorePendingSelection(tag, true);
  });
  step([&] {
    if (d_->imageShown)
      SetIsPicture();
    else if (d_->UpperVisible())
      SetTextType();
  });
}

// ---- close ------------------------------------------------------------------------

bool frmChildDoc::QueryUnload() {
  const int16_t tag = DocTag();
  bool keep = false;
  auto step = [](auto&& body) { zt::Guard("ChildDoc QueryUnload", body); };
  // A window the running scan optimisation opened goes without a word:
  // its test scans are what made it changed, and the run discards them.
  if (n_.Ocr().ScanOptimizationRunning() && n_.Ocr().OpenedByScanOptimization(tag)) return true;
  if (CloseInterlock >= 1) return false;
  if (mainframe::TipOfTheDayShowing) return false;
  step([&] {
    if (bThumbView) n_.PageView().SetThumbnailView(false);
  });
  step([&] {
    if (bThumbView) {
      bThumbView = false;
      ZoomDocument(S().zoom.percent);
    }
  });
  step([&] {
    if (n_.Notes().NoteSelected(tag)) n_.Notes().UpdateAllStickies(tag);
    n_.Notes().CacheHSN(tag, false);
  });
  struct Refusal {
    bool applies;
    const char* first;
    const char* second;
  };
  const Refusal refusals[] = {
      {n_.Ocr().ZoneEditorDocTag() == tag,
       "You must exit the Zone Editor before you can leave this document.", "(You can use CTRL F5.)"},
      {n_.Ocr().HFEditorDocTag() == tag,
       "You must exit the Header/Footer Editor before you can leave this document.",
       "(You can use CTRL F8.)"},
      {n_.Extracting().ExtractionRunning(false), "Extract must finish before you can leave this document.",
       "(You can use <ESC> to cancel Extract.)"},
      {n_.ListHighlighting().HighlightRunning(),
       "Highlighting must finish before you can leave this document.",
       "(You can use <ESC> to cancel highlighting.)"},
      {n_.Spelling().IsSpellCheckRunning(),
       "Spell check must finish before you can leave this document.",
       "(You can use <ESC> to cancel spell check.)"},
      {n_.Ocr().EditUnderlyingTextActive(),
       "You must exit Edit Underlying Text before you can leave this document.",
       "(You can use CTRL F10.)"},
  };
  for (const Refusal& r : refusals) {
    if (!r.applies) continue;
    zt::ShowPromptedNotice(std::string(r.first) + "\r\n" + r.second, zt::mb::kOk | zt::mb::kInformation, "");
    return false;
  }
  if (!doc_ || doc_->IsDictionaryWindow) return true;
  step([&] {
    std::string name = GetMyFileName();
    if (doc_->FormFileIsZNDLFile && doc_->ZNDLFile() && doc_->ZNDLFile()->IsUntitled())
      name = fileModule::GetUntitledFileName(n_.Documents(), "znd");
    keep = fileModule::UnloadForm(n_.Documents(), IsDirty(), doc_->bIsUntitled(), name, tag);
  });
  return !keep;
}

void frmChildDoc::UnloadWithoutAsking() {
  // The flag makes OnQueryUnload return before it asks anything. Setting it back after Unload
  // relies on the window object still being there, as it goes only on a later turn of the loop.
  skipQuery_ = true;
  Unload();
  skipQuery_ = false;
}

void frmChildDoc::ShowPage(bool shown) {
  // What is wanted is recorded even if the control has no window yet. Activation, unload and focus
  // go by this flag and not by whether the control is visible.
  d_->imageShown = shown;
  zt::forms::Control* w = d_->image->Window();
  if (!shown) {
    if (w) w->SetVisible(false);
    return;
  }
  if (firstActivation_)
    FullWindowImage();
  else
    SizeDocControls();
}

bool frmChildDoc::PageShown() const { return d_->imageShown; }

void frmChildDoc::OnQueryUnload(bool& cancel, int) {
  // Three cases pass without a question and leave cancel as the caller set it: an unload already
  // under way, a close through UnloadWithoutAsking, and a window without a document.
  if (unloading_ || skipQuery_ || !doc_) return;
  cancel = !QueryUnload();
}

void frmChildDoc::OnUnload() {
  const int16_t tag = DocTag();
  auto step = [](auto&& body) { zt::Guard("frmChildDoc Unload", body); };
  step([&] {
    const int32_t lag = n_.Notes().HSNChangeCount(tag);
    if (lag != 0) zt::Report(false, "Unload Child Doc: cachedirty = " + std::to_string(lag));
  });
  unloading_ = true;
  if (activation_->latest == this) activation_->latest = nullptr;
  // The add-on hears of the close: "W ;", then "W ;X" when the whole
  // program goes or "W ;" again.  Pending events are not run here, so no
  // other handler runs inside the unload.
  step([&] {
    if (nMozillaSocket <= 0) return;
    n_.Browser().MozSendData(nMozillaSocket, "W ;");
    n_.Browser().MozSendData(nMozillaSocket, app::ProgramClosing ? "W ;X" : "W ;");
  });
  step([&] {
    if (n_.Online().OnlineRefArticleDocTag() == tag) n_.Online().SetOnlineRefArticleDocTag(-1);
    if (mainframe::TutorialDocTag == tag) mainframe::TutorialDocTag = 0;
  });
  step([&] { n_.Notes().ForceCloseStickyOrTextNoteEdit(tag); });
  step([&] { n_.Prediction().TurnOffWordPrediction(); });
  step([&] {
    n_.Notes().RemoveAllAnnotations(tag);
    page_.ForgetRubberBand();
    if (n_.Notes().NoteSelected(tag)) zt::Report(false, "Childdoc Form Unload");
    d_->pageEvents.ResetSoundDrag();
  });
  step([&] {
    d_->image->DeleteAnnotations();
    if (d_->imageShown) d_->image->Clear();
  });
  step([&] { n_.ReplaceDialog().CloseReplaceDialog(); });
  step([&] { n_.FindObject().CloseFindObject(); });
  beingDeactivated_ = true;
  step([&] { n_.ServerLog().LogServerEvent(303, doc_ && doc_->IsDictionaryWindow ? GetMyCaptionName()
                                                                          : GetMyFileName()); });
  step([&] {
    if (n_.Highlights().HighlighterActive()) n_.Highlights().CancelHighlighter(tag);
    n_.PageView().SetThumbnailView(false);
    n_.Ocr().ZoneEditorQuit();
    n_.Ocr().HFEditorQuit();
    n_.PageView().ImageViewChanged(tag);
    n_.ReadingAloud().ResetReading();
    Text().TurnOffBlinkingCursor();
  });
  // The frame's page line and boxes are the active window's: a window
  // closed behind it (Close All) leaves them to it.
  if (tag > 0 && n_.Documents().ActiveDocTag() == tag) {
    step([&] { n_.PageView().UpdatePageDisplay(0, 0, 0); });
    step([&] { n_.PageView().EnablePageSelection(tag, false, 0, 0); });
  }
  step([&] {
    if (doc_ && doc_->bOCRPageDirty) n_.Ocr().SaveCurrentOCRPage(tag);
    n_.Ocr().ReleaseOCRPage(tag);
  });
  step([&] {
    if (S().currentDocumentTag == tag) S().currentDocumentTag = 0;
  });
  step([&] { n_.PageView().UpdateZoomDisplay(0); });
  step([&] {
    if (n_.Magnifier().MagnifierShown()) {
      n_.Magnifier().ClearMagnifier();
      n_.Magnifier().InvalidateMagPicture();
    }
    n_.ReadingAloud().UpdateCommandSetOnClose();
  });
  step([&] {
    if (nMozillaSocket > 0) n_.Browser().CloseMozSocket(nMozillaSocket);
    nMozillaSocket = -1;
    n_.Browser().ReleaseAttachedApp(tag);
    IsExtractedTextDocument = false;
  });
  // A document closes its result windows with it; the last result window
  // of a document gives it back the place it had before the look-up.
  step([&] { n_.PageView().DocumentWindowClosing(tag); });
  beingDeactivated_ = false;
  step([&] {
    DeleteTempFiles();
    if (n_.Online().OnlineRefArticleDocTag() == tag) n_.Modes().EnableTool(app::CommandId::mnuLexiquaHistory, false);
    n_.Frame().HideFindBar();
  });
  // A result window tiled beside its document gives the focus back to it:
  // left to the window system, the next window in order would take it.
  const int16_t master = doc_ && doc_->IsSubDocument && doc_->SubDocumentType == 1 ? MasterDocument : 0;
  // The slot goes last: the model releases its document object and its
  // working file, and the window itself goes on a later turn of the loop.
  data_.reset();
  step([&] {
    if (tag > 0) n_.Documents().Unload(tag);
  });
  // The command states follow once the slot is free: set while this
  // window was still the active document, the no-document state and the
  // note tools took its page for the one in view, and the note, bookmark
  // and paste tools stayed on with no document left.
  step([&] {
    if (n_.Documents().CountOpenDocs() == 0) n_.Modes().ApplyNoDocumentState();
    n_.Modes().UpdateNoteTools(tag);
  });
  step([&] {
    if (master > 0 && master != tag && !app::ProgramClosing)
      if (app::DocModel* m = n_.Documents().Doc(master)) m->View().Focus();
  });
}

void frmChildDoc::DeleteTempFiles() {
  // The backup is of use only while the window is open, so an orderly close removes it. An empty
  // name means there is none to remove.
  if (!TextBackupFileName.empty()) fileModule::SafeKill(TextBackupFileName);
}


void frmChildDoc::UnloadSelf() {
  // The unload may itself lead back here; the test keeps it from starting a second time.
  if (!unloading_) Unload();
}

void frmChildDoc::TakeFocus() {
  // Only a shown picture takes the focus this way; a window showing text is left as it is.
  if (zt::forms::Control* w = d_->image->Window(); w && d_->imageShown) w->SetFocus();
}

std::string frmChildDoc::GetMyFileName() const {
  if (!doc_) return {};
  // The first name that is not empty wins: the ZNDL file's, then the form file's, then the model's
  // own. A ZNDL document whose file has no name yet thus falls through to strFormFile, and from
  // there to the model.
  if (doc_->FormFileIsZNDLFile && doc_->ZNDLFile() && !doc_->ZNDLFile()->FileName().empty())
    return doc_->ZNDLFile()->FileName();
  if (!doc_->strFormFile.empty()) return doc_->strFormFile;
  return doc_->GetMyFileName();
}
