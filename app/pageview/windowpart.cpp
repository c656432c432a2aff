// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/windowpart.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/core/usersettings.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/modes/statemodule.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/core/notices.h"
#include "platform/core/errors.h"
#include "platform/forms/framewindow.h"

namespace pageview {
namespace {

// A document window as the page view sees it, owned by the window.  The
// zoom copies live in the window; the selection and the master/sub
// relation are the page view's own and are kept here.
class ChildDocWindow final : public PageWindow, public docwindow::WindowPageView {
 public:
  ChildDocWindow(frmChildDoc& w, PageViewSite& site)
      : w_(w),
        site_(site),
        image_(MakeDocuvantImageControl(w.ImageControl())),
        print_(MakeDocuvantImageControl(w.ImageControlPrint())) {}

  int16_t Tag() override { return w_.DocTag(); }
  // The answer starts from the state last given to SetView and is then overlaid with the window's
  // live copies, so a zoom changed directly on the window wins over the stored one. Without a
  // model, IsSubDocument and SubDocumentType stay as SetView left them.
  WindowViewState View() override {
    WindowViewState v = own_;
    v.DocZoomFactor = w_.DocZoomFactor;
    v.DocZoomPercent = w_.DocZoomPercent;
    v.DocLastZoomPercent = w_.DocLastZoomPercent;
    v.NoteZoomPercent = w_.NoteZoomPercent;
    v.bFitToTextWidth = w_.bFitToTextWidth;
    v.bFitToTextHeight = w_.bFitToTextHeight;
    v.bThumbView = w_.bThumbView;
    v.BeingTiled = w_.BeingTiled;
    v.IsMasterDocument = w_.IsMasterDocument != 0;
    v.MasterDocument = w_.MasterDocument;
    if (app::DocModel* m = w_.Model()) {
      v.IsSubDocument = m->IsSubDocument;
      v.SubDocumentType = m->SubDocumentType;
    }
    return v;
  }
  // Every field is overwritten, in own_ and in the window. To change one value, take the result of
  // View, alter that field and pass the whole back; a fresh WindowViewState would reset the rest.
  void SetView(const WindowViewState& v) override {
    own_ = v;
    w_.DocZoomFactor = v.DocZoomFactor;
    w_.DocZoomPercent = v.DocZoomPercent;
    w_.DocLastZoomPercent = v.DocLastZoomPercent;
    w_.NoteZoomPercent = v.NoteZoomPercent;
    w_.bFitToTextWidth = v.bFitToTextWidth;
    w_.bFitToTextHeight = v.bFitToTextHeight;
    w_.bThumbView = v.bThumbView;
    w_.BeingTiled = v.BeingTiled;
    // View reads any nonzero value as true, so a round trip through View and SetView leaves
    // exactly 1 or 0 here.
    w_.IsMasterDocument = v.IsMasterDocument ? 1 : 0;
    w_.MasterDocument = v.MasterDocument;
    if (app::DocModel* m = w_.Model()) {
      m->IsSubDocument = v.IsSubDocument;
      m->SubDocumentType = v.SubDocumentType;
    }
  }
  // Rotating is the window's own view command.
  void RotatePage(int32_t angle) override {
    // Text is refused before the warning, the reading reset and the question below, so the command
    // has no side effect on a text window.
    if (w_.IsDisplayingText()) {
      zt::ShowPromptedNotice("Cannot rotate a text file!", zt::mb::kExclamation, "");
      return;
    }
    w_.Ports().Documents().Recognition().WarnScanLanguageMismatch();
    app::DocModel* m = w_.Model();
    if (!m || !m->CurrentPage()) return;
    w_.Ports().ReadingAloud().ResetReading();
    // The question comes after the reading is reset but before anything on the page is touched: a
    // refusal leaves annotations, zones and picture as they were.
    if (!w_.Ports().Highlights().ConfirmRotateLoss(Tag())) return;
    // Both names are declared outside the try block so that the catch block can delete whichever
    // temporary file was begun. An empty name means there is no file to delete.
    std::string file, colourFile;
    try {
      // The rotated text picture becomes the page's picture; its text layer
      // and the zones drawn over it no longer fit and go.
      RemoveAllAnnotations();
      w_.Ports().Ocr().ClearPageZones(Tag());
      const auto page = m->CurrentPage();
      if (DisplayingColor() && Imaging::PageContainsColorInfo(*page) &&
          !app::Settings.LoadColorAsBlackAndWhite) {
        // The colour picture shown is turned and kept for the page's new
        // colour layer; then the black-and-white picture is turned below.
        Imaging::RotatePageImageQuiet(site_, *this, angle);
        // The name is stored before the picture is saved under it, so a save that fails halfway
        // still leaves the catch block a name to delete.
        colourFile =
            fileModule::GetUniqueFileNameInTemp(w_.Ports().Documents(), "ZNDNewRotateColor", "tif");
        Imaging::ImgControlSaveFile(Image(), colourFile);
        // The page's text picture goes through a temporary file into the same image control,
        // replacing the colour picture already saved. The control then holds an unturned
        // black-and-white picture, which the call below turns once. With an angle of 90, each of
        // the two pictures is thus turned by 90, not one of them by 180.
        const std::string text = page->CopyTextPictureFromPage();
        Imaging::ImgControlOpenTiffFile(site_, text, false, *this, false, 1, false);
        fileModule::SafeKill(text);
      }
      Imaging::RotatePageImage(site_, *this, angle);
      file = fileModule::GetUniqueFileNameInTemp(w_.Ports().Documents(), "ZNDNewRotate", "tif");
      Imaging::ImgControlSaveFile(Image(), file);
      // The picture is saved from the control to a file first, because the page takes its new
      // picture from a file. The file can go once the page has it.
      fileModule::SaveTextPictureToCurrentPage(w_.Ports().Documents(), Tag(), file, 1);
      fileModule::SafeKill(file);
      w_.MarkExtraDirty();
      // The words of the page before the turn no longer lie on it: the
      // page is recognised again, turned.
      w_.Ports().Modes().SetNoTextState();
      // The queue makes the colour layer from the colour file and deletes it.
      const std::string handed = std::exchange(colourFile, std::string());
      // colourFile is already empty here, so if this call or a later step throws, the catch block
      // leaves alone the file that now belongs to the queue. The name handed over is empty when no
      // colour picture was turned.
      w_.Ports().Ocr().ReadRotatedPage(Tag(), m->CurrentPage(), angle, handed);
      if (w_.Ports().Magnifier().MagnifierShown()) w_.Ports().Magnifier().InvalidateMagPicture();
      // The navigator shows the page turned at once, not once it is read.
      Imaging::UpdateThumbnail(site_, *this);
    } catch (const std::exception&) {
      if (!file.empty()) fileModule::SafeKill(file);
      if (!colourFile.empty()) fileModule::SafeKill(colourFile);
      zt::ReportCurrentException("RotatePage");
      zt::ShowNotice("Internal error occurred while attempting to rotate the page.", zt::mb::kExclamation);
    }
  }
  ImageControl& Image() override { return *image_; }
  ImageControl* Print() override { return print_.get(); }
  bool IsUnloading() override { return w_.IsUnloading(); }
  bool IsDisplayingText() override { return w_.IsDisplayingText(); }
  void SetIsPicture() override { w_.SetIsPicture(); }
  void SizeDocControls() override { w_.SizeDocControls(); }
  bool DisplayingColor() override { return w_.Model() && w_.Model()->bDisplayingColor; }
  // Without a model the request is dropped, and DisplayingColor goes on answering false.
  void SetDisplayingColor(bool on) override {
    if (w_.Model()) w_.Model()->bDisplayingColor = on;
  }
  bool Displaying150DPIColor() override { return w_.Page().Displaying150DPIColor(); }
  void SetDisplaying150DPIColor(bool on) override {
    if (w_.Model()) w_.Model()->bDisplaying150DPIColor = on;
  }
  void RemoveAllAnnotations() override {
    w_.Ports().Notes().RemoveAllAnnotations(Tag());
  }
  bool FileIsZNDLFile() override { return w_.Model() && w_.Model()->FormFileIsZNDLFile; }
  // 0 stands for no model or no current page.
  int32_t CurrentPageNumber() override {
    app::DocModel* m = w_.Model();
    return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
  }
  // -1 stands for no model or no current section, which keeps it apart from a section that holds 0
  // pages.
  int32_t SectionPageCount() override {
    app::DocModel* m = w_.Model();
    return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : -1;
  }
  // An empty optional means there is no page to ask. A page whose zoom and coordinates are all 0
  // still gives a value, so callers must test the optional and not the numbers.
  std::optional<SavedView> PageSavedView() override {
    app::DocModel* m = w_.Model();
    if (!m || !m->CurrentPage()) return std::nullopt;
    const auto& p = m->CurrentPage();
    return SavedView{p->Zoom(), p->XCoordinate(), p->YCoordinate()};
  }
  bool PageContainsColorInfo() override {
    app::DocModel* m = w_.Model();
    // A compressed colour layer counts: it is what a processed page holds.
    return m && m->CurrentPage() && Imaging::PageContainsColorInfo(*m->CurrentPage());
  }
  bool UseHighResColor() override {
    app::DocModel* m = w_.Model();
    return m && m->CurrentPage() &&
           Imaging::UseHighResColor(site_.Ports().Prefs(), *m->CurrentPage(), false);
  }
  int32_t PageOffset() override { return w_.Model() ? w_.Model()->nPageOffset : 0; }
  int32_t TextPages() override { return w_.Model() ? w_.Model()->TextPages : 0; }
  void SetTextPages(int32_t pages) override { w_.Text().SetTextPages(pages); }
  int32_t TextBoxPageNumber() override { return w_.Text().TextBox().PageNumber(); }
  // Only a number above 0 names a page in the pool; for anything else the answer is null, and the
  // pool is not asked.
  std::shared_ptr<zt::ocr::OcrPage> OcrPage() override {
    const int16_t n = w_.Ports().Ocr().NumOcrPage(Tag());
    return n > 0 ? w_.Ports().Ocr().PoolPage(n) : nullptr;
  }
  void HighlightImageSelection(int16_t scrollMode) override { w_.Page().HighlightImageSelection(scrollMode); }
  void RemoveImageSelection() override { w_.Text().RemoveImageSelection(); }
  void DeleteRubberBand() override { w_.Page().DeleteRubberBand(); }
  // The state lies in the site, not in this window, so arming or disarming here holds for all
  // windows made over the same site.
  void ArmRectangleTool(bool armed) override {
    site_.Windows().imageInteractionState =
        armed ? docwindow::kInteractionStartRect : docwindow::kInteractionIdle;
  }
  void EndColorPick() override { site_.Windows().colorPickMode = false; }
  void ZoomDocumentDelta(int32_t step) override { w_.ZoomDocumentDelta(step); }
  void ZoomDocument(int32_t percent) override { w_.ZoomDocument(percent); }
  void ZoomText(int32_t percent) override { w_.ZoomText(percent); }
  void FitToHeightOrWidth(bool byHeight) override {
    Imaging::ImgControlFitToCommand(site_, byHeight, *this);
  }
  void CheckThumbnailDisplay() override { w_.CheckThumbnailDisplay(); }
  bool TextBoxVisible() override { return w_.IsDisplayingText(); }
  bool UsingSecondTextBox() override { return w_.Text().BoxInUse() == 2; }
  void EditCut() override { w_.EditCut(); }
  void EditCopy() override { w_.EditCopy(); }
  void EditPaste() override { w_.EditPaste(); }
  void PrintFile() override { w_.PrintFile(); }
  int16_t WindowState() override {
    return static_cast<int16_t>(zt::forms::GetWindowState(w_));
  }
  void SetWindowState(int16_t state) override {
    zt::forms::SetWindowState(w_, static_cast<zt::forms::WindowState>(state));
  }
  int32_t Top() override { return w_.Top(); }
  int32_t Left() override { return w_.Left(); }
  // The placement counts the window's frame, as the tiling computes it.
  void SetPlacement(int32_t top, int32_t left, int32_t width, int32_t height) override {
    // The parameters come top first, while Move takes left first. The window is moved and sized
    // before it is fitted into the document area, since that last step needs the final rectangle.
    w_.Move(left, top);
    zt::forms::SetOuterSize(w_, width, height);
    // What the frame reckons as its free height may be more than the
    // document area holds: the window's bottom edge stays in view.
    zt::forms::KeepInDocumentArea(w_);
  }
  int32_t RulerHeight() override { return w_.RulerHeight(); }
  ShownKinds ShownAnnotations() override {
    return {w_.ShowNoteAnns, w_.ShowSoundAnns, w_.ShowHighlightingAnns, w_.ShowCircleAnns,
            w_.ShowBookmarkAnns};
  }
  bool SecondTextBoxVisible() override { return w_.Text().TextBox2Visible(); }
  void FocusTextBox() override { w_.Text().FocusDocumentText(); }
  // The corners are put in order, because a rectangle drawn up and to the left has its right edge
  // below its left one. For example left 200, top 80, right 50, bottom 30 comes out as 50, 30,
  // 200, 80. When nothing is drawn the answer is false and rect is left untouched.
  bool DrawnRectangle(Rect& rect) override {
    if (!w_.Page().HasRubberBand()) return false;
    const docwindow::Rect& r = w_.PageEvents().RubberBandRect();
    rect = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
    return true;
  }
  void MarkDirty() override { w_.MarkDirty(); }
  bool CopyProtected() override { return w_.Model() && w_.Model()->CopyProtected; }
  std::string ImageSelString() override { return w_.ImageSelString(); }
  // The selected words leave the page as plain text; a drop on the page
  // itself is a copy while the drag runs.
  void DragOutText(const std::string& text) override {
    // Without a hosted window behind the image control there is nothing to drag from, and the call
    // does nothing.
    if (zt::forms::HostedControl* control = w_.ImageControl().Window()) control->DragText(text);
  }
  void EndSelectionDrag() override { w_.PageEvents().EndSelectionDrag(); }
  int32_t GetNotePosition(int32_t note) override {
    return w_.Data() ? w_.Data()->Tables().GetNotePosition(note) : 0;
  }
  int16_t NoteType(int32_t note) override { return w_.Data() ? w_.Data()->Tables().GetNoteType(note) : 0; }
  // The two ident getters answer -1 when the window has no data, while position and type answer 0.
  int32_t NoteIdent(int32_t note) override { return w_.Data() ? w_.Data()->Tables().GetNoteIdent(note) : -1; }
  // A window without data, or a number for which the tables hold no note, leaves the focus where
  // it is.
  void FocusNote(int32_t note) override {
    if (!w_.Data()) return;
    if (const app::AnnotationRef a = w_.Data()->Tables().GetNoteObject(note)) a->SetFocus();
  }
  int32_t SoundIdent(int32_t sound) override {
    return w_.Data() ? w_.Data()->Tables().GetSoundIdent(sound) : -1;
  }
  bool HasSelectedNote() override { return w_.Notes().StickyOrTextNoteIsSelected(); }
  // Moves the caret of the first text box to the character under a point without letting the view
  // jump. Scroll positions and write protection are read first and put back last, because placing
  // the caret can scroll the box.
  void PlaceTextCaretAt(int32_t x, int32_t y) override {
    ATX45Lib::ATX45& box = w_.Text().TextBox1();
    const int32_t scrollV = box.ScrollVert(), scrollH = box.ScrollHorz();
    const int16_t protect = box.WriteProtect();
    int32_t paragraph = 0, character = 0;
    // y is counted from the top of the visible part, so the scroll offset is added: y 50 in a box
    // scrolled by 1200 asks for the character at 1250.
    box.PointToChar(x, y + scrollV, paragraph, character);
    // The box is switched to program writing only while the caret is set. The former protection
    // must come back on the way out, or the box would stay in this mode.
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetCurPar(paragraph);
    box.SetCurChar(character);
    box.SetScrollHorz(scrollH);
    box.SetScrollVert(scrollV);
    box.SetWriteProtect(protect);
  }
  // Zooms each visible text box around the character under the point. A hidden box is passed over,
  // so its caret stays where it was.
  void ZoomTextAt(int32_t percent, int32_t x, int32_t y) override {
    for (ATX45Lib::ATX45* box : {&w_.Text().TextBox1(), &w_.Text().TextBox2()}) {
      if (!box->Visible()) continue;
      int32_t paragraph = 0, character = 0;
      // The character is looked up before the zoom; afterwards the same point would lie over
      // different text.
      box->PointToChar(x, y + box->ScrollVert(), paragraph, character);
      const int16_t protect = box->WriteProtect();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      box->SetSelect(false);
      box->SetCurPar(paragraph);
      box->SetCurChar(character);
      box->SetWriteProtect(protect);
      w_.ZoomText(percent);
      // The caret placed again brings its line into the zoomed view.
      box->SetSelStart(box->SelStart());
      box->SetSelect(false);
    }
    w_.Refresh();
  }
  // From the first character to beyond any end.
  void SelectAllNoteText() override {
    if (!w_.Data() || !w_.Data()->Fields.objSelectedNote) return;
    w_.Data()->Fields.objSelectedNote->SetProperty(
        "Sel", Docuvant::AnnotationValue(std::vector<int32_t>{0, 10000000}));
  }
  // The whole text of the box in use, its view where it was.
  void SelectAllText() override {
    if (!w_.IsDisplayingText()) return;
    ATX45Lib::ATX45& box = w_.Text().TextBox();
    // The scroll position is read before the selection is changed and set again after it, so
    // selecting the whole text does not carry the view to its start or end.
    const int32_t scroll = box.ScrollVert();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetScrollVert(scroll);
    box.SetWriteProtect(protect);
  }
  // The sub-document's text is laid out to its new width.
  void SetDocWidth(int32_t width) override {
    // Only the first text box is laid out anew, under program writing, and its former protection
    // is restored afterwards.
    ATX45Lib::ATX45& box = w_.Text().TextBox1();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetDocWidth(width);
    box.SetWriteProtect(protect);
  }
  void BringToFront() override { zt::forms::BringToFront(w_); }
  SavedPlace SavedPlacement() override {
    return {w_.SaveState, w_.SaveTop, w_.SaveLeft, w_.SaveWidth, w_.SaveHeight};
  }
  void Close() override { w_.UnloadSelf(); }

  // The reading highlight is drawn as the model holds it: a layer that
  // changed is taken off the page and drawn again whole.
  void DocumentChanged(app::DocModel& doc, uint32_t what) override {
    using app::ReadingLayer;
    // what is a set of bits, so one call may redraw both layers, one or none. If only the spoken
    // word changed, the marks of the reading unit are not touched.
    for (const auto& [layer, change] : {std::pair{ReadingLayer::kSpokenWord, app::docchange::kSpokenWordMarks},
                                       std::pair{ReadingLayer::kReadingUnit, app::docchange::kReadingUnitMarks}})
      if (what & change) DrawReadingLayer(doc, layer);
  }

 private:
  // Replaces one layer of reading marks. A window without data draws nothing, since there would be
  // no list to find the marks in again.
  void DrawReadingLayer(app::DocModel& doc, app::ReadingLayer layer) {
    if (!w_.Data()) return;
    zt::Guard("HighlightImage", [&] {
      app::AnnotationTables& tables = w_.Data()->Tables();
      // The layer's number is used directly as the list kind, so the values of ReadingLayer must
      // stay equal to those of the matching AnnListKind entries.
      const auto kind = static_cast<app::AnnListKind>(layer);
      // The old marks go first, so a mark the model no longer has disappears, and an empty list of
      // marks simply clears the layer.
      tables.RemoveAnnotations(kind);
      for (const app::ReadingMark& m : doc.ReadingMarks(layer)) {
        // Each mark drawn is entered below under the same kind that RemoveAnnotations clears,
        // which is how the next change can take it off the page.
        const Imaging::AnnotationRef a =
            Imaging::ImgControlAddRect(Image(), m.rgb, false, m.left, m.top, m.right, m.bottom);
        // The window's lists hold the control's own annotations.
        if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a))
          tables.AddAnnObjectToList(kind, own);
      }
    });
  }

  frmChildDoc& w_;
  PageViewSite& site_;
  std::unique_ptr<ImageControl> image_;
  std::unique_ptr<ImageControl> print_;
  // The state last passed to SetView. It alone holds the fields that the window and its model do
  // not; for the others it may be out of date, and View replaces them.
  WindowViewState own_;
};

}  // namespace

// Handed out under the interface the window stores; WindowPartOf casts it back to reach the page
// view's side.
std::unique_ptr<docwindow::WindowPageView> MakeWindowPart(frmChildDoc& window, PageViewSite& site) {
  return std::make_unique<ChildDocWindow>(window, site);
}

// The cast gives null both when the window holds no part and when its part is of another class, so
// the result must be tested before use.
PageWindow* WindowPartOf(frmChildDoc& window) {
  return dynamic_cast<ChildDocWindow*>(window.PageViewPart());
}

}  // namespace pageview
