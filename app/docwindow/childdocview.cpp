// Zandrel Tessaly - GPL-3.0-or-later
// The document window's caption and display kind, its layouts and zoom,
// change marking, the thumbnail and close box events, and what the page
// image and text box handlers ask of it.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "platform/core/text.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/forms/webpage.h"
#include "app/core/errorlog.h"

using namespace docwindow;

namespace {

// Keeps a document window's caption, layout, zoom and change marks in step with its model. Model
// changes arrive in DocumentChanged; a new display kind leads to SizeDocControls, which gathers
// the window's state, lets ComputeLayout choose an arrangement and has PlaceLayout move the
// controls. Separator drags run from FormMouseDown through FormMouseMove to FormMouseUp over
// shared drag state and move the panes without a new layout. Zoom is kept both in the window and
// in the shared state, and the two must be updated together for the active window. Code that
// restyles text saves the selection and write protection first and restores them afterwards.
int32_t Tpx() { return zt::forms::Runtime::TwipsPerPixelX(); }
int32_t Tpy() { return zt::forms::Runtime::TwipsPerPixelY(); }

}  // namespace

// ---- caption and display kind ---------------------------------------------------

namespace {

CaptionState StateOf(const frmChildDoc& w, int16_t tag) {
  CaptionState s;
  s.fileReadOnly = w.Text().FileReadOnly();
  s.editable = w.IsEditable();
  // A tag of 0 means no document on either side, so without the first test a window with no tag
  // would match an editor that is closed.
  s.zoneEditor = tag > 0 && w.Ports().Ocr().ZoneEditorDocTag() == tag;
  s.hfEditor = tag > 0 && w.Ports().Ocr().HFEditorDocTag() == tag;
  return s;
}

}  // namespace

// The model takes the name first; the window's title is then built from what the model answers.
// That second step is outside the guard and runs even if the first failed.
void frmChildDoc::SetCaption(const std::string& name) {
  zt::Guard("SetCaptionInternal", [&] {
    if (doc_) doc_->SetCaption(name);  // the model counts the untitled documents
  });
  UpdateEditingDisabledCaption();
}

void frmChildDoc::SetCaptionClean(const std::string& name) {
  zt::Guard("SetCaptionInternal", [&] {
    if (doc_) doc_->SetCaptionClean(name);
  });
  UpdateEditingDisabledCaption();
}

void frmChildDoc::UpdateEditingDisabledCaption() {
  zt::Guard("SetCaptionInternal", [&] {
    const std::string base = doc_ ? doc_->Caption() : std::string();
    // Searching back from position 0 tests the beginning of the name alone. "Untitled: 2" is shown
    // as it is, while other names get the suffix for their read-only or editor state.
    const bool untitled = base.rfind("Untitled: ", 0) == 0;
    Form::SetCaption(untitled ? base : base + CaptionSuffix(StateOf(*this, DocTag())));
  });
}

std::string frmChildDoc::GetMyCaptionName() const { return CaptionName(Caption()); }

void frmChildDoc::SetIsPicture() {
  // Cleared before the model is told, because the display change can come back through
  // DocumentChanged into a layout that reads this flag.
  formFileIsIEControl_ = false;
  if (doc_) doc_->SetDisplay(app::DisplayKind::kPicture);
}
void frmChildDoc::SetIsASCIIText() {
  formFileIsIEControl_ = false;
  if (doc_) doc_->SetDisplay(app::DisplayKind::kPlainText);
}
void frmChildDoc::SetIsRTFText() {
  formFileIsIEControl_ = false;
  if (doc_) doc_->SetDisplay(app::DisplayKind::kRichText);
}
// The model has no display kind for a web page and is given kNone; the window's own flag is what
// tells that the browser is shown.
void frmChildDoc::SetIsIEControl() {
  formFileIsIEControl_ = true;
  if (doc_) doc_->SetDisplay(app::DisplayKind::kNone);
}
bool frmChildDoc::IsDisplayingPicture() const {
  return !formFileIsIEControl_ && doc_ && doc_->FormFileIsPicture();
}
// All that is not a picture counts as text here, including a web page and a window without a
// model. Callers that need a real document or text box must test for it themselves.
bool frmChildDoc::IsDisplayingText() const { return !IsDisplayingPicture(); }

bool frmChildDoc::IsEditable() const {
  return doc_ && doc_->DocEditingEnabled && !doc_->FileReadOnly() && !doc_->FormFileIsHelpFile &&
         !doc_->IsDictionaryWindow;
}


void frmChildDoc::CheckEditing() {
  if (!IsDisplayingText()) return;
  if (IsEditable())
    n_.Modes().SetStateEditable(DocTag());
  else
    n_.Modes().SetStateReadOnly(DocTag());
}

void frmChildDoc::CheckItems() {
  const int16_t tag = DocTag();
  const bool text = IsDisplayingText();
  ATX45Lib::ATX45& box = Text().TextBox();
  // The steps below can move the selection, so it is noted here and put back at the end. For a
  // picture there is nothing to keep.
  const int32_t start = text ? box.SelStart() : 0, length = text ? box.SelLength() : 0;
  // Each step has a guard of its own, so one that fails does not keep the others from running.
  zt::Guard("CheckItems", [&] { n_.PageView().UpdatePageSelection(tag); });
  zt::Guard("CheckItems", [&] { CheckEditing(); });
  if (text) zt::Guard("CheckItems", [&] { CheckFonts(); });
  zt::Guard("CheckItems", [&] { n_.PageView().UpdateZoomDisplay(tag); });
  if (text) {
    box.SetSelStart(start);
    box.SetSelLength(length);
  }
}

void frmChildDoc::CheckFonts() {
  if (!IsDisplayingText() || !doc_) return;
  ATX45Lib::ATX45& box = Text().TextBox();
  const app::UserSettings& s = app::Settings;
  // Plain text has one look, so the settings are applied to the whole of it. Other text takes them
  // at the selection as it stands.
  const bool plain = doc_->FormFileIsASCIIText();
  const int16_t kept = box.WriteProtect();
  const int32_t start = box.SelStart(), length = box.SelLength();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  {
    // The six changes of a long text's look are laid out once.
    ATX45Lib::LayoutHold hold(box);
    if (plain) {
      box.SetSelStart(0);
      box.SetSelLength(box.TextLength());
    }
    box.SetFontName(s.FontName);
    box.SetFontSize(s.FontSize);
    box.SetFontBold(s.FontBold ? -1 : 0);
    box.SetFontItalic(s.FontItalic ? -1 : 0);
    box.SetFontUnder(ATX45Lib::MakeUnderline(s.FontUnderline ? 1 : 0, 0, s.TextColorNumber));
    box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(s.TextColorNumber)));
    box.SetSelStart(start);
    box.SetSelLength(length);
  }
  // The layout hold has ended with its block, so the text is laid out again before the former
  // protection returns.
  box.SetWriteProtect(kept);
  if (!plain) return;
  // The zoom box shows the plain text's size: a zoom step then makes it
  // bigger, not smaller.
  DocLastZoomPercent = DocZoomPercent;
  // A setting of 12 points shows as 120 percent. The clamp keeps the product within what a 16-bit
  // value can hold.
  DocZoomPercent = static_cast<int16_t>(std::clamp<int32_t>(s.FontSize * 10, 1, 32767));
  // The shared zoom belongs to the active document; a window in the background changes its own
  // values alone.
  if (n_.Documents().ActiveDocTag() == DocTag()) {
    S().zoom.previousPercent = S().zoom.percent;
    S().zoom.percent = DocZoomPercent;
  }
}

// The argument is a set of bits, and one call can carry several. The closing bit is handled first,
// and the later steps test the model again because it may be gone by then.
void frmChildDoc::DocumentChanged(app::DocModel&, uint32_t what) {
  using namespace app::docchange;
  // The model is about to go: the data core leaves it while it can.
  if (what & kClosed) data_.reset();
  if (what & (kCaption | kReadOnly)) UpdateEditingDisabledCaption();
  if (what & kDisplayKind) {
    // A layout can itself change the display kind, which would lead back here, and before the
    // first activation the window is not laid out yet.
    if (!layingOut_ && !firstActivation_) SizeDocControls();
  }
  // Another page became current: the frame's page boxes and status follow
  // it while this is the window they show.  A window being closed has
  // turned them off; its model's going does not show its pages again.
  if ((what & kCurrentPage) && doc_ && !unloading_ && n_.Documents().ActiveDocTag() == DocTag()) {
    zt::Guard("frmChildDoc.DocumentChanged", [&] { n_.PageView().UpdatePageSelection(DocTag()); });
  }
  // A document opened in the window or another of its pages shown: the
  // misspellings of that page are marked once the text box has the focus.
  if ((what & (kCurrentPage | kDocument | kDisplayKind)) && doc_) {
    zt::Guard("frmChildDoc.DocumentChanged", [&] { n_.Spelling().autoSpellQueueCheck(DocTag()); });
  }
}

// ---- layouts ----------------------------------------------------------------------

int32_t frmChildDoc::RulerHeight() const {
  return d_->ruler->Visible() ? d_->ruler->Height() : 0;
}

void frmChildDoc::ShowRuler(bool active) {
  // Changes the look of a ruler that is already visible and does not bring up a hidden one. A
  // ruler already in the wanted state is not painted again.
  if (!app::Settings.ShowRuler || !d_->ruler->Visible() || d_->ruler->Enabled() == active) return;
  d_->ruler->SetEnabled(active);
  d_->ruler->Refresh();
}

void frmChildDoc::HideRuler() { d_->ruler->SetVisible(false); }

void frmChildDoc::PlaceLayout(const Layout& L) {
  // Read before the panes are touched: the split text arrangement at the end gives the pane in use
  // back from it.
  const bool lowerAtEntry = Text().BoxInUse() == 2;
  auto place = [](zt::forms::Control& c, const Place& p) {
    if (!p.shown) {
      c.SetVisible(false);
      return;
    }
    // Moved first and shown afterwards, so the control appears in its new place at once. Width and
    // height are kept at 1 or more.
    c.Move(p.left, p.top, std::max(p.width, 1), std::max(p.height, 1));
    c.SetVisible(true);
  };
  if (zt::forms::Control* w = d_->image->Window()) {
    // The layout must want the picture and the window must have one shown; otherwise the image
    // control is hidden.
    if (L.image.shown && d_->imageShown) {
      // Hidden while it is placed; one shown in its place already stays
      // shown: hiding it would only paint the page whole once more.
      const Place& p = L.image;
      if (!w->IsPlacedAt(p.left, p.top, std::max(p.width, 1), std::max(p.height, 1))) w->SetVisible(false);
      place(*w, L.image);
    } else {
      w->SetVisible(false);
    }
  }
  // A window's page view is its web page too: it fills the browser's place.
  const bool browser = L.arrangement == Arrangement::kBrowser;
  // The dictionary page stands where the main text would be, or fills the browser's place in the
  // browser arrangement. A main pane already made is hidden so that it does not lie in the same
  // spot.
  if (dictionaryPage_ && (L.arrangement == Arrangement::kDictionaryHelp || browser)) {
    place(*dictionaryPage_, browser ? L.browser : L.text1);
    if (d_->text1) d_->text1->SetVisible(false);
  } else {
    if (dictionaryPage_) dictionaryPage_->SetVisible(false);
    // A text box never made stays unmade while its pane stays hidden.
    if (L.text1.shown || d_->text1) place(d_->Upper(), L.text1);
  }
  // A width of 0 leaves the wrapping width as it was. Going through ToUpper avoids Upper(), which
  // would make the pane.
  if (const int32_t width = L.text1DocWidth; width > 0)
    d_->ToUpper(Impl::kBoxDocWidth, [width](ATX45Lib::ATX45& box) { box.SetDocWidth(width); });
  if (L.text2.shown || d_->text2) place(d_->Lower(), L.text2);
  if (const int32_t width = L.text2DocWidth; width > 0)
    d_->ToLower(Impl::kBoxDocWidth, [width](ATX45Lib::ATX45& box) { box.SetDocWidth(width); });
  if (ieControl_) place(*ieControl_, L.browser);
  if (L.thumbnails.shown) {
    d_->thumbnails->Move(0, 0, L.thumbnails.width, L.thumbnails.height);
    d_->thumbnails->SetVisible(true);
  } else {
    d_->thumbnails->SetVisible(false);
  }
  if (L.rulerShown) {
    d_->ruler->Move(0, 0, Width(), Impl::kRulerHeight);
    d_->ruler->SetEnabled(L.rulerActive);
    d_->ruler->SetVisible(true);
    // Called after the ruler is visible, since UpdateRulerMarkers does nothing for a hidden one.
    Text().UpdateRulerMarkers();
  } else {
    d_->ruler->SetVisible(false);
  }
  if (L.separatorShown) {
    d_->separatorY = L.separatorY;
    const int32_t thick = Impl::kSeparatorBorder * Tpy();
    // The strip is centred on separatorY: 60 twips thick, it starts 30 above it.
    d_->separator->Move(L.separatorX1, L.separatorY - thick / 2,
                        std::max(1, L.separatorX2 - L.separatorX1), thick);
    d_->separator->SetVisible(true);
    const int32_t box = Impl::kCloseBoxPixels * Tpx();
    // The box is centred on its line in the same way, but not moved above the window's top edge.
    d_->closeBox->Move(L.closeBox.left, std::max(0, L.closeBox.top - box / 2), box, box);
    d_->closeBox->SetVisible(true);
  } else {
    d_->separator->SetVisible(false);
    d_->closeBox->SetVisible(false);
  }
  // Under a page image the lower pane is the text in use. With two text panes the earlier choice
  // stands, and where no lower pane is shown the main one takes over.
  if (L.arrangement == Arrangement::kSplitImage) Text().SetBoxInUse(2);
  else if (L.arrangement == Arrangement::kSplitText) Text().SetBoxInUse(lowerAtEntry ? 2 : 1);
  else if (!L.text2.shown) Text().SetBoxInUse(1);
}

bool frmChildDoc::DisplayFileInIEControl(const std::string& fileName) {
  return zt::GuardValue("DisplayFileInIEControl", false, [&] {
    if (!doc_) return false;
    n_.ReadingAloud().ResetReading();
    // The browser is made at the first web page and used again for later ones. Its error handler
    // is set once, before the first navigation.
    if (!ieControl_) {
      ieControl_ = &Add<zt::forms::WebPage>("Browser2");
      ieControl_->NavigateError = [](const std::string& url) {
        LexicalModule::ErrorReporter(false, "IEControl_NavigateError: " + url);
      };
    }
    ieControl_->Navigate(fileName);
    doc_->strFormFile = fileName;
    SetIsIEControl();
    SizeDocControls();
    doc_->ContainsComplexText = false;
    MarkClean();
    return true;
  });
}

// Null is accepted: the next layout then uses the main text pane in its place. The layout follows
// at once so that the change shows.
void frmChildDoc::SetDictionaryPage(zt::forms::Control* page) {
  dictionaryPage_ = page;
  SizeDocControls();
}

void frmChildDoc::SizeDocControls() {
  // Placing controls or setting the display kind inside a layout can lead back here; the flag
  // turns such a call away.
  if (layingOut_ || !doc_) return;
  // A minimized or empty window keeps its last layout, as its size says nothing about where the
  // controls belong.
  if (zt::forms::GetWindowState(*this) == zt::forms::WindowState::Minimized) return;
  if (Height() < 1 || Width() < 1) return;
  layingOut_ = true;
  zt::Guard("SizeDocControls", [&] {
    LayoutInput in;
    in.H = Height();
    in.W = Width();
    in.showsBrowser = formFileIsIEControl_;
    in.dictionary = doc_->IsDictionaryWindow;
    in.helpFile = doc_->FormFileIsHelpFile;
    in.tipFile = doc_->FormFileIsTipFile;
    in.thumbView = bThumbView;
    in.subDocumentType2 = doc_->IsSubDocument && doc_->SubDocumentType == 2;
    in.imageVisible = d_->imageShown;
    // Has to come before the next line, which asks the display kind that this call may change.
    if (in.subDocumentType2 && in.imageVisible) SetIsPicture();
    in.displayPicture = IsDisplayingPicture() && d_->imageShown;
    in.editUnderlyingText = n_.Ocr().EditUnderlyingTextActive();
    in.showRuler = mainframe::Bars.showRuler;
    in.lendsText = BrowserDoc();
    in.editable = IsEditable();
    in.readOnlyOrEditingOff = doc_->FileReadOnly() || !doc_->DocEditingEnabled;
    in.rulerHeight = Impl::kRulerHeight;
    in.separatorBorder = Impl::kSeparatorBorder;
    in.twipsPerPixelY = Tpy();
    in.closeBoxWidth = Impl::kCloseBoxPixels * Tpx();
    in.outerWidth = zt::forms::OuterWidth(*this);
    in.noteRatio = NoteRatio;
    const Layout L = ComputeLayout(in);
    // No arrangement means nothing is moved, and arrangement_ keeps the last one that was placed.
    if (L.arrangement == Arrangement::kNone) return;
    arrangement_ = L.arrangement;
    PlaceLayout(L);
    if (L.editOcrTools) n_.Ocr().ShowEditOCRTools(true);
  });
  // Outside the guard, so the flag is cleared after a failure too; left set, it would stop all
  // later layouts.
  layingOut_ = false;
  // The text wraps at the window's width, so its pages follow the window:
  // the page boxes name the count the text now has.
  if (IsDisplayingText() && !formFileIsIEControl_ && doc_ && !doc_->FormFileIsZNDLFile &&
      n_.Documents().ActiveDocTag() == DocTag())
    Text().UpdateTextPageCount();
}

void frmChildDoc::FullWindowImage() {
  if (zt::forms::Control* w = d_->image->Window()) {
    // As a layout: hidden while it is placed, unless it is shown in its
    // place already.
    if (!d_->imageShown || !w->IsPlacedAt(0, 0, std::max(1, Width()), std::max(1, Height())))
      w->SetVisible(false);
    w->Move(0, 0, std::max(1, Width()), std::max(1, Height()));
    if (d_->imageShown) w->SetVisible(true);
  }
}

void frmChildDoc::FormResize() {
  if (app::ProgramClosing) return;
  zt::Guard("frmChildDoc Resize", [&] {
    const int16_t tag = DocTag();
    // A resize that reaches a window which is not the active one marks it as being deactivated,
    // and the next line then leaves it without a layout.
    if (n_.Documents().ActiveDocTag() != tag) beingDeactivated_ = true;
    if (tag <= 0 || beingDeactivated_) return;
    // Help files are laid out even before the first activation, unlike the other documents below.
    if (doc_->FormFileIsHelpFile) {
      SizeDocControls();
      return;
    }
    if (firstActivation_ && !doc_->IsDictionaryWindow) Text().HideTextBox();
    // A page shown before the window's first activation keeps filling the
    // window as the window is sized: placed now, while the window is still
    // hidden, the activation's layout finds it in its place and neither
    // hides nor shows it again.
    if (firstActivation_ && d_->imageShown && IsDisplayingPicture()) FullWindowImage();
    if (!firstActivation_) SizeDocControls();
    CheckThumbnailDisplay();
  });
}

void frmChildDoc::FormMouseDown(int16_t button, int32_t x, int32_t y) {
  // The separator is tested first, so a press on it starts a drag and is not noted as a press on
  // the background.
  if (d_->separator->Visible() &&
      InSeparatorBand(y, d_->separatorY, Impl::kSeparatorBorder, Tpy())) {
    S().separatorDragging = true;
    S().separatorDragY = y;
    return;
  }
  // Button 2 is the right one; a press of another button is kept as a left press.
  if (button == 2)
    S().backgroundRightPress = {x, y};
  else
    S().backgroundLeftPress = {x, y};
}

void frmChildDoc::FormMouseMove(int16_t, int32_t x, int32_t y) {
  zt::Guard("ChildDoc MouseMove", [&] {
    if (!S().separatorDragging) return;
    if (n_.Ocr().EditUnderlyingTextActive()) {
      // The start of the drag moves on when the resize was accepted. Small moves that are refused
      // therefore add up until they are large enough.
      if (n_.Ocr().ResizeEditOCRDocument(x, y)) S().separatorDragY = y;
      return;
    }
    // What lies above the separator is the page image when it is visible, otherwise the main text
    // pane.
    zt::forms::Control* upper = d_->imageShown && d_->image->Window() && d_->image->Window()->Visible()
                                    ? static_cast<zt::forms::Control*>(d_->image->Window())
                                    : &d_->Upper();
    ATX45Lib::ATX45& lower = d_->Lower();
    SeparatorDrag drag{upper->Height(), lower.Top(), lower.Height(),
                       d_->separatorY,  NoteRatio,   S().separatorDragY};
    // The new sizes are worked out in the local drag record, so a refused drag leaves the panes,
    // the separator and the ratio as they were.
    if (!DragSeparatorTo(drag, y, Height())) return;
    upper->Move(upper->Left(), upper->Top(), upper->Width(), drag.upperHeight);
    lower.Move(lower.Left(), drag.lowerTop, lower.Width(), drag.lowerHeight);
    d_->separatorY = drag.separatorY;
    const int32_t thick = Impl::kSeparatorBorder * Tpy();
    d_->separator->Move(d_->separator->Left(), drag.separatorY - thick / 2, d_->separator->Width(),
                        thick);
    const int32_t box = d_->closeBox->Height();
    d_->closeBox->Move(Width() - d_->closeBox->Width(),
                       std::max(0, Whole(drag.separatorY - Impl::kSeparatorBorder * Tpy() / 2.0) -
                                       box / 2));
    // The next SizeDocControls divides the window by this ratio; without it a resize would throw
    // away the place the user dragged to.
    NoteRatio = drag.noteRatio;
    S().separatorDragY = drag.dragY;
  });
}

void frmChildDoc::FormMouseUp(int16_t, int32_t, int32_t) {
  S().separatorDragging = false;
  S().separatorDragY = 0;
}

void frmChildDoc::FormDblClick() {
  // The visible separator tells that a lower pane is open; without one a double click does
  // nothing.
  if (d_->separator->Visible()) n_.Notes().CloseFootnote(DocTag());
}

// ---- zoom -----------------------------------------------------------------------------

void frmChildDoc::CopyZoomItemsToGlobals() {
  // Goes one way: this window's values replace the shared ones.
  S().zoom.percent = DocZoomPercent;
  S().zoom.previousPercent = DocLastZoomPercent;
  S().zoom.factor = DocZoomFactor;
}

void frmChildDoc::ZoomDocument(int32_t newZoom) {
  zt::Guard("ZoomDocument", [&] {
    if (n_.ReadingAloud().DocumentReading()) n_.ReadingAloud().StopReading();
    if (d_->imageShown && IsDisplayingPicture()) ZoomPicture(newZoom);
    // Asks which panes are visible and not the display kind, so a page with footnotes under it has
    // both its picture and its notes zoomed.
    if (Text().TextBox1Visible() || Text().TextBox2Visible()) ZoomText(newZoom);
  });
}

void frmChildDoc::ZoomPicture(int32_t newZoom) {
  if (!PictureZoomAllowed(newZoom)) return;
  const int16_t tag = DocTag();
  if (d_->imageShown) {
    const double factor = newZoom / 100.0;
    // The page view scales the control to the screen and keeps the zoom
    // the next page is shown at.
    if (!n_.PageView().SetPictureZoom(tag, factor)) {
      // Reached when the page view did not take the zoom; the control and both sets of zoom values
      // are then set here.
      d_->image->put_Zoom(static_cast<int16_t>(newZoom));
      DocZoomFactor = factor;
      S().zoom.factor = factor;
      // Taken before percent is overwritten. From 100 to 150, the factor is 1.5, previousPercent
      // and DocLastZoomPercent end at 100, and percent and DocZoomPercent at 150.
      S().zoom.previousPercent = S().zoom.percent;
      DocZoomPercent = static_cast<int16_t>(Whole(factor * 100));
      S().zoom.percent = DocZoomPercent;
      DocLastZoomPercent = S().zoom.previousPercent;
    }
    n_.PageView().UpdateZoomDisplay(tag);
    CheckThumbnailDisplay();
  }
  // A zoom chosen by number ends fitting to the width or height.
  bFitToTextWidth = bFitToTextHeight = false;
}

namespace {

// Every run of a range scaled by the ratio: a range of one size is set at
// once, a mixed one is split.
void ScaleRange(ATX45Lib::TextDocument& box, int32_t start, int32_t length, double ratio) {
  if (length <= 0) return;
  box.SetSelStart(start);
  box.SetSelLength(length);
  const int32_t size = box.FontSize();
  // A single character cannot be split further, so the recursion ends there even if its size is
  // still reported as mixed.
  if (size != ATX45Lib::kMixed || length == 1) {
    // At a ratio of 1.5 a size of 12 becomes 18. A size never falls below 1, and one that is not
    // positive is left alone.
    if (size > 0) box.SetFontSize(std::max(1, Whole(size * ratio)));
    return;
  }
  // A length of 5 is split into 2 and 3, so no character is missed or scaled twice. The depth
  // grows with the number of halvings, not with the length itself.
  const int32_t half = length / 2;
  ScaleRange(box, start, half, ratio);
  ScaleRange(box, start + half, length - half, ratio);
}

void ScaleSizes(ATX45Lib::TextDocument& box, bool plain, int32_t zoom, int32_t lastZoom) {
  const int16_t saved = box.WriteProtect();
  const int32_t selStart = box.SelStart(), selLength = box.SelLength();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  // Plain text gets its size from the zoom directly, so repeated zooms gather no rounding. Other
  // text is scaled from its present sizes by new over last zoom; with an equal zoom or no last
  // zoom its sizes stay.
  if (plain) {
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetFontSize(PlainTextFontSize(zoom));
  } else if (lastZoom > 0 && zoom != lastZoom) {
    ScaleRange(box, 0, box.TextLength(), static_cast<double>(zoom) / lastZoom);
  }
  box.SetSelStart(selStart);
  box.SetSelLength(selLength);
  box.SetWriteProtect(saved);
}

// The zoom is no edit of the student's: undo passes over it.
void ScaleText(ATX45Lib::TextDocument& box, bool plain, int32_t zoom, int32_t lastZoom) {
  box.ChangeLook([&box, plain, zoom, lastZoom] { ScaleSizes(box, plain, zoom, lastZoom); });
}

}  // namespace

void frmChildDoc::ZoomText(int32_t newZoom) {
  const int16_t tag = DocTag();
  if (n_.ReadingAloud().DocumentReading()) n_.ReadingAloud().StopReading();
  S().currentDocumentTag = tag;
  std::string message;
  const int16_t zoom = ClampTextZoom(newZoom, message);
  // The message does not end the zoom: after the notice the work goes on with the value
  // ClampTextZoom returned.
  if (!message.empty()) {
    zt::ShowPromptedNotice(message, zt::mb::kOk | zt::mb::kInformation, "");
    n_.PageView().UpdateZoomDisplay(tag);
  }
  const bool plain = doc_ && doc_->FormFileIsASCIIText();
  // Each pane is made the one in use while it is scaled, so the user's pane is noted here and set
  // again afterwards.
  const bool remembered = Text().BoxInUse() == 2;
  if (Text().TextBox1Visible()) {
    Text().SetBoxInUse(1);
    ScaleText(*d_->text1, plain, zoom, DocLastZoomPercent);
  }
  if (Text().TextBox2Visible()) {
    Text().SetBoxInUse(2);
    NoteZoomPercent = zoom;
    ScaleText(*d_->text2, plain, zoom, DocLastZoomPercent);
  }
  Text().SetBoxInUse(remembered ? 2 : 1);
  // Set after both panes are scaled, since both start from the old value. It holds the zoom the
  // text now has: after 100 to 150, a step to 75 scales by 0.5. ZoomPicture differs and keeps the
  // earlier zoom here.
  DocLastZoomPercent = zoom;
  DocZoomPercent = zoom;
  S().zoom.previousPercent = S().zoom.percent;
  S().zoom.percent = DocZoomPercent;
  n_.PageView().UpdateZoomDisplay(tag);
  bFitToTextWidth = bFitToTextHeight = false;
  if (doc_ && doc_->FormFileIsHelpFile) {
    S().helpZoom = zoom;
    app::Settings.HelpZoom = zoom;
    // Guarded apart, so a preference that cannot be written does not stop the caret update below.
    zt::Guard("ZoomText", [&] {
      n_.Documents().Prefs().SaveToPrefFile(varModule::SettingsKey("View"), "HelpZoom",
                                                    std::to_string(zoom));
    });
  }
  // The caret's width comes from the font size, which has just changed.
  Text().SetTextCaretWidth();
}

void frmChildDoc::CheckThumbnailDisplay() {
  zt::Guard("frmChildDoc::CheckThumbnailDisplay()", [&] {
    // The rectangle marks the visible part of a page, so there is nothing to draw for text or
    // without the thumbnail pane.
    if (!n_.PageView().ThumbnailPaneShown() || IsDisplayingText()) return;
    const ViewFractions f = NavigatorRect(Page().XScroll(), Page().YScroll(), Page().VisibleWidth(), Page().VisibleHeight(),
                                          Page().MaxXScroll(), Page().MaxYScroll());
    n_.PageView().ShowThumbnailViewRect(f.left, f.top, f.width, f.height);
  });
}

// ---- change marking --------------------------------------------------------------------

namespace {

void MarkDirtyBy(frmChildDoc& w, int times) {
  if (w.Ports().State().markDirtySuspended || !w.Model()) return;
  // Reports and goes on: the change is still counted in a window that cannot be edited.
  if (!w.IsEditable()) zt::Report(false, "MarkDirty and Editing not enabled.");
  for (int i = 0; i < times; ++i) w.Model()->MarkDirty();
  // Undo is offered for editable text. Marking a picture dirty turns the command off.
  w.Ports().Modes().EnableTool(app::CommandId::mnuUndo, w.IsDisplayingText() && w.IsEditable());
}

}  // namespace

void frmChildDoc::MarkDirty() { MarkDirtyBy(*this, 1); }
// Five marks at once, and ten for MarkVeryDirty, raise the model's change count faster than a
// single edit does.
void frmChildDoc::MarkExtraDirty() { MarkDirtyBy(*this, 5); }
void frmChildDoc::MarkVeryDirty() { MarkDirtyBy(*this, 10); }
void frmChildDoc::MarkClean() {
  if (doc_) doc_->MarkClean();
}
bool frmChildDoc::IsDirty() const { return doc_ && doc_->DirtyCount() > 0; }

void frmChildDoc::SavePosition() {
  SaveState = static_cast<int16_t>(zt::forms::GetWindowState(*this));
  SaveTop = Top();
  SaveLeft = Left();
  SaveHeight = Height();
  SaveWidth = Width();
}

void frmChildDoc::SetTextType() {
  const std::string name = GetMyFileName();
  // The length is tested first because size() - 4 would wrap round for a shorter name. The case is
  // ignored, so "A.TXT" counts as well.
  const bool txt = name.size() >= 4 && zt::text::LCase(name.substr(name.size() - 4)) == ".txt";
  // An untitled document or one without a model is rich text whatever its name ends in.
  if (txt && doc_ && !doc_->bIsUntitled())
    SetIsASCIIText();
  else
    SetIsRTFText();
}

// The box can give its HTML through a file, so it is saved to a temporary one, read back and the
// file removed. The result is empty when the box is hidden, the saving fails or the file cannot be
// read.
std::string frmChildDoc::HTMLString() {
  ATX45Lib::ATX45& box = Text().TextBox();
  if (!box.Visible()) return {};
  const int32_t start = box.SelStart(), length = box.SelLength();
  const int16_t protect = box.WriteProtect();
  const int32_t scroll = box.ScrollVert();
  const std::string path = fileModule::GetUniqueTmpFileName(n_.Documents());
  std::string html;
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  const int16_t type = box.DataType();
  box.SetDataType(ATX45Lib::kDataHtml);
  box.SetFileName(path);
  // Setting the property starts the save, and reading it back as 0 afterwards means it succeeded.
  box.SetFileSave(1);
  const bool ok = box.FileSave() == 0;
  box.SetDataType(type);
  // Selection and scroll position are put back while the program may still write; the protection
  // returns last.
  box.SetSelStart(start);
  box.SetSelLength(length);
  box.SetScrollVert(scroll);
  box.SetWriteProtect(protect);
  if (ok) html = zt::files::ReadFile(path).value_or(std::string());
  // Removed whether or not the save succeeded, after the text has been read.
  fileModule::SafeKill(path);
  return html;
}

// ---- thumbnails and the close box ---------------------------------------------------------

void frmChildDoc::ThumbnailPageChosen(int32_t page) {
  zt::Guard("frmChildDoc::Miniara_PageChosen()", [&] {
    const int16_t tag = DocTag();
    // The page is changed before the pane closes, so the view restored below belongs to the chosen
    // page.
    fileModule::GoToPage(n_.Documents(), tag, page);
    n_.PageView().SetThumbnailView(false);
    bThumbView = false;
    // When no page view can be restored, the page is shown at the zoom the frame has now.
    if (!n_.PageView().RestorePageView(tag)) ZoomDocument(S().zoom.percent);
    n_.Modes().SetStateForDocument(tag, false);
    if (n_.Magnifier().MagnifierShown()) n_.Magnifier().ShowMagnifier();
  });
}

void frmChildDoc::ThumbnailPageSelected(int32_t page) {
  // Goes to the page and leaves the thumbnail pane open, unlike ThumbnailPageChosen.
  zt::Guard("frmChildDoc::Miniara_PageSelected()",
            [&] { fileModule::GoToPage(n_.Documents(), DocTag(), page); });
}

void frmChildDoc::ThumbnailPageDeletionAsked(int32_t page) {
  // The deletion asks as the Delete Page command does; a failure is
  // reported, never passed over.
  zt::Guard("frmChildDoc::Miniara_PageDeletionAsked()", [&] {
    const int16_t tag = DocTag();
    if (!doc_ || !doc_->CurrentSection) return;
    auto pages = doc_->CurrentSection->Pages();
    if (!pages || pages->Count() == 0) return;
    // Pages count from 1, so with three pages 1 to 3 pass. The error raised here goes to the guard
    // around this block.
    if (page < 1 || page > pages->Count()) zt::Raise(zt::errnum::kSubscriptOutOfRange, "No such page.");
    // The deletion below takes no tag, so this window is made active and the asked page current
    // before it is called.
    if (n_.Documents().ActiveDocTag() != tag) n_.Documents().SetActiveDocTag(tag);
    doc_->SetCurrentPage(pages->Item(page));
    fileModule::DeleteCurrentPage(n_.Documents(), false);
    // Asked again after the deletion, which may have been declined or may have left no page; 0 is
    // passed when there is none.
    const auto& current = doc_->CurrentPage();
    d_->thumbnails->FillPages(tag, current ? current->PageNumber() : 0);
    d_->thumbnails->SetFocus();
  });
}

void frmChildDoc::CloseBoxClick() {
  zt::Guard("frmChildDoc::imgClose_Click()", [&] {
    // The same box closes the underlying-text mode or the footnote pane; the mode is asked first.
    if (n_.Ocr().EditUnderlyingTextActive())
      n_.Ocr().ExitEditOCRMode();
    else
      n_.Notes().CloseFootnote(DocTag());
  });
}

// ---- what the handlers ask of the window -------------------------------------------------











// ---- the underlying-text mode's edit area -------------------------------------

namespace {
// Twips: the area below the page, the box in it, the field's and label's
// offsets, the box's lines narrower than the box, the least drag, the
// least area left below the page.
constexpr int32_t kEditArea = 3500, kEditBoxHeight = 2450, kFieldGap = 100, kLabelDrop = 60,
                  kLineInset = 300, kDragSlack = 25, kLeastEditArea = 2000;
constexpr int32_t kLabelWidth = 2175, kLabelHeight = 255, kFieldWidth = 3615, kFieldHeight = 375;
}  // namespace

bool frmChildDoc::ShowEditOCRArea(bool show) {
  zt::forms::Control* image = d_->image->Window();
  zt::forms::Label& label = *d_->editOcrLabel;
  zt::forms::TextBox& field = *d_->editOcrField;
  if (show && image) {
    ATX45Lib::ATX45& box = d_->EditOcrBox();
    const int32_t b = Impl::kSeparatorBorder * Tpy();
    // The window's inside, so that the field stays in view under the box.
    const int32_t h = Height() - kEditArea - b;
    // The page must keep a tenth of the window. With a 60 twip separator, a height of 9000 leaves
    // it 5440 and passes, while 3900 leaves 340, less than 390, and the area is refused before
    // anything moves.
    if (Height() / 10 > h) return false;
    image->Move(image->Left(), image->Top(), image->Width(), h);
    const int32_t closeWidth = Impl::kCloseBoxPixels * Tpx();
    // The middle of the band that lies between the page and the edit box, as the drag code expects
    // it.
    d_->separatorY = image->Top() + h + b / 2;
    d_->separator->Move(0, d_->separatorY - b / 2, std::max(1, Width() - closeWidth), b);
    d_->closeBox->Move(Width() - closeWidth, std::max(0, d_->separatorY - b / 2 - closeWidth / 2), closeWidth,
                       closeWidth);
    box.Move(0, image->Top() + h + b, std::max(1, image->Width()), kEditBoxHeight);
    box.SetDocWidth(std::max(1, box.Width() - kLineInset));
    // Box, gap and field take 2450 + 100 + 375 = 2925 twips of the 3500 kept below the page, so
    // the field stays inside the window.
    const int32_t fieldTop = box.Top() + kEditBoxHeight + kFieldGap;
    // Label, gap and field are centred as one group 5890 wide. In a window 9000 wide the label
    // starts at 4500 - 2945 = 1555; in one narrower than the group it starts at 0.
    const int32_t g = kLabelWidth + kFieldGap + kFieldWidth;
    const int32_t labelLeft = std::max(0, Width() / 2 - g / 2);
    label.SetCaption("Selected Word:");
    label.SetAlignment(zt::forms::Alignment::Right);
    label.Move(labelLeft, fieldTop + kLabelDrop, kLabelWidth, kLabelHeight);
    field.Move(labelLeft + kLabelWidth + kFieldGap, fieldTop, kFieldWidth, kFieldHeight);
  }
  // A box never made stays unmade while the area stays hidden.
  for (zt::forms::Control* c : {static_cast<zt::forms::Control*>(d_->editOcrBox),
                                static_cast<zt::forms::Control*>(&label),
                                static_cast<zt::forms::Control*>(&field),
                                static_cast<zt::forms::Control*>(d_->separator),
                                static_cast<zt::forms::Control*>(d_->closeBox)})
    if (c) c->SetVisible(show && image);
  // With the area gone, the page takes the whole window again.
  if (!show) FullWindowImage();
  return show && image;
}

bool frmChildDoc::DragEditOCRArea(int32_t, int32_t y) {
  zt::forms::Control* image = d_->image->Window();
  // The difference is taken in 64 bits so that it cannot overflow. A move of 25 is still refused
  // and 26 is accepted; separatorDragY is not advanced here, which is left to the caller.
  if (!image || std::abs(static_cast<int64_t>(y) - S().separatorDragY) <= kDragSlack) return false;
  const int32_t b = Impl::kSeparatorBorder * Tpy();
  const int32_t dy = y - S().separatorDragY;
  const int32_t newH = image->Height() + dy;
  const int32_t rest = Height() - newH - b;
  // Both sides have a least size. With a height of 9000 and a 60 twip separator, the page's new
  // height must be above 900 and at most 6940. A refused drag moves nothing.
  if (newH <= Height() / 10 || rest < kLeastEditArea) return false;
  image->Move(image->Left(), image->Top(), image->Width(), newH);
  ATX45Lib::ATX45& box = d_->EditOcrBox();
  // The top goes down by dy and the height shrinks by as much, so the lower edge stays in place.
  // If the height is held at 1, the edge moves, and the field and label below follow it.
  box.Move(box.Left(), box.Top() + dy, box.Width(), std::max(1, box.Height() - dy));
  const int32_t fieldTop = box.Top() + box.Height() + kFieldGap;
  d_->editOcrField->Move(d_->editOcrField->Left(), fieldTop, d_->editOcrField->Width(), d_->editOcrField->Height());
  d_->editOcrLabel->Move(d_->editOcrLabel->Left(), fieldTop + kLabelDrop, d_->editOcrLabel->Width(),
                         d_->editOcrLabel->Height());
  d_->separatorY += dy;
  d_->separator->Move(d_->separator->Left(), d_->separatorY - b / 2, d_->separator->Width(), b);
  const int32_t closeWidth = Impl::kCloseBoxPixels * Tpx();
  d_->closeBox->Move(Width() - closeWidth, std::max(0, d_->separatorY - b / 2 - closeWidth / 2));
  // The share of the window left under the separator: 3440 of 9000 gives about 0.38.
  NoteRatio = static_cast<float>(rest) / static_cast<float>(std::max(1, Height()));
  return true;
}
