// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/zoneeditors.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/tagproplist.h"
#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/noteplacement.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/windowlookup.h"
#include "app/docwindow/windowstate.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/ocrqueueglue.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewstate.h"
#include "app/pageview/windowpart.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/underlying/underlyingface.h"
#include "app/zones/editorports.h"
#include "app/zones/hfeditor.h"
#include "app/zones/zonedialogs.h"
#include "app/zones/zoneeditor.h"
#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"
#include "platform/forms/hostedcontrol.h"

namespace ocrglue {
namespace {

// The note type under which zone overrides are stored among a document's notes. InvisibleNotes and
// ReplaceInvisibleNotes both filter by it, so other notes stay out of their reach.
constexpr int16_t kInvisibleZoneNote = 5;

// The editors' ports over the document windows, their documents and the queue.
class ZoneEditorWindowPorts final : public zones::EditorPorts {
 public:
  // Only references are kept, so all the arguments must outlive the editors. Each call names a
  // document by tag and looks its window and model up anew, so a window closed in between is found
  // missing, not dangling.
  ZoneEditorWindowPorts(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                        docwindow::WindowLookup& lookup, app::FrameFace& frame,
                        pageview::PageViewSite& site, ProgramOcr& ocr, app::SpeechPorts& speech)
      : docs_(documents),
        windows_(windows),
        lookup_(lookup),
        frame_(frame),
        site_(site),
        ocr_(ocr),
        speech_(speech) {}

  pageview::PageViewSite& Site() { return site_; }
  const docwindow::DocWindowPorts& Windows() const { return windows_; }

  // Set by Impl once the editor exists, because the editor itself takes these ports in its
  // constructor. It is null until then, which ShowZoneProps checks.
  ZoneEditor::Editor* zoneEditor = nullptr;

  frmChildDoc* ZoneWindow(int16_t doc) { return lookup_.WindowOfTag(doc); }
  app::DocModel* ZoneDocModel(int16_t doc) { return doc > 0 ? docs_.Doc(doc) : nullptr; }
  // Page numbers count from 1. Numbers outside the section, such as 0 or one past the last page,
  // give null, so the page tag methods need no range check of their own.
  std::shared_ptr<zt::docstore::Page> ZonePageAt(int16_t doc, int32_t number) {
    app::DocModel* m = ZoneDocModel(doc);
    if (!m || !m->CurrentSection) return nullptr;
    const auto pages = m->CurrentSection->Pages();
    if (number < 1 || number > pages->Count()) return nullptr;
    return pages->Item(number);
  }
  pageview::PageWindow* ZonePageView(int16_t doc) {
    frmChildDoc* w = ZoneWindow(doc);
    return w ? pageview::WindowPartOf(*w) : nullptr;
  }

  int16_t ActiveDocTag() override {
    const int16_t doc = docs_.ActiveDocTag();
    frmChildDoc* w = ZoneWindow(doc);
    return w && w->IsDisplayingPicture() ? doc : 0;
  }
  bool QueueRecognizing() override { return ocr_.ImageQueueBusy(); }
  bool KeysResting() override { return app::ModalDialogDepth() > 0 || app::ComboEntryHasFocus; }
  bool ZoneEditorWarningDisabled() override {
    return docs_.Prefs().GetBoolFromPrefFile(varModule::SettingsKey("HiddenSettings"),
                                                     "ZoneEditorWarningDisabled", false);
  }
  void StopReading() override { windows_.ReadingAloud().StopReading(); }
  void HideMagnifier() override { windows_.Magnifier().HideMagnifier(); }
  void WarnScanLanguageMismatch() override { ocrglue::WarnScanLanguageMismatch(Dialogs()); }
  void Speak(const std::string& text) override { speech_.SpeakControlText(text); }
  void SetStatusText(const std::string& text) override { frame_.SetStatusText(text); }
  void ClearStatusText() override { frame_.SetStatusText(""); }
  int16_t Ask(const std::string& text, int buttons, int icon) override {
    std::string prompt;
    return Dialogs().ZNDLBox(text, &prompt, buttons, icon);
  }
  app::Dialogs& Dialogs() override { return docs_.Dialogs(); }
  void CheckZoneCommands(bool on) override {
    windows_.Modes().CheckTool(app::CommandId::mnuZoneEditor, on);
    windows_.Modes().CheckTool(app::CommandId::mnuZoneEditorPopup, on);
    windows_.Modes().CheckToolbarButton(37, on);
  }
  void CheckHFCommands(bool on) override {
    windows_.Modes().CheckTool(app::CommandId::mnuHFEditor, on);
    windows_.Modes().CheckTool(app::CommandId::mnuHFEditorPopup, on);
    windows_.Modes().CheckToolbarButton(47, on);
  }
  void SetZoneEditorState(bool on) override { windows_.Modes().SetZoneEditorState(on); }
  void SetHFEditorState(bool on) override { windows_.Modes().SetHFEditorState(on); }
  void EnableCommand(app::CommandId id, bool enabled) override {
    windows_.Modes().EnableTool(id, enabled);
  }
  void ShowCommand(app::CommandId id, bool shown) override { windows_.Modes().ShowTool(id, shown); }
  void ShowZoneHelp() override {
    app::ModalDialogGuard modal;
    frmZoneHelp help;
    help.Show(true);
  }
  void ShowHFHelp() override {
    app::ModalDialogGuard modal;
    frmHFHelp help;
    help.Show(true);
  }
  void ShowZoneProps() override {
    if (!zoneEditor) return;
    app::ModalDialogGuard modal;
    frmZoneProps props(*zoneEditor);
    props.Show(true);
  }

  bool WindowActive(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    // A window being unloaded can still be the active one by tag, so it is ruled out explicitly
    // before an editor draws on it.
    return w && !w->IsUnloading() && docs_.ActiveDocTag() == doc;
  }
  bool Displaying150DPIColor(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    return w && w->Page().Displaying150DPIColor();
  }
  // Prepares the page for an editor: the window gets the focus, the highlighter is cancelled and
  // note annotations are taken off the image. LeaveWindowMode undoes this, so the two belong in
  // pairs.
  void EnterWindowMode(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    if (!w) return;
    w->TakeFocus();
    windows_.Highlights().CancelHighlighter(doc);
    if (w->Data()) w->Data()->Tables().ImageControlRemoveNoteAnnotations();
    w->UpdateEditingDisabledCaption();
  }
  void LeaveWindowMode(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    if (!w) return;
    windows_.PageView().UpdateZoomDisplay(doc);
    // Highlights and notes come back only if this window is set to show them; leaving an editor
    // must not turn them on.
    if (w->ShowNoteAnns) windows_.Highlights().RestoreImageHSNB(doc);
    w->PageEvents().HighlightImageSelection(0);
    w->UpdateEditingDisabledCaption();
    w->Page().RestorePointers();
  }
  bool RefuseIfPageMarked(int16_t doc) override { return windows_.Highlights().RefuseIfPageMarked(doc); }
  bool ConfirmLoseLangTags(int16_t doc) override { return windows_.Highlights().ConfirmLoseLangTags(doc); }
  void CacheOCREdits(int16_t doc) override {
    ocr_.PageQueue().Ports().CacheOCREdits(doc);
  }
  // The tables take off the temporary annotations and are handed a callback that removes the
  // window's image selection, so both are cleared in one call.
  void RemoveTempAnnotations(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    if (w && w->Data())
      w->Data()->Tables().ImageControlRemoveTempAnnotations([w] { w->Text().RemoveImageSelection(); });
  }
  void AddRectangle(int16_t doc, const zones::Box& b, uint32_t rgb) override {
    frmChildDoc* w = ZoneWindow(doc);
    pageview::PageWindow* v = ZonePageView(doc);
    if (!w || !w->Data() || !v) return;
    Imaging::AnnotationRef a =
        Imaging::ImgControlAddRect(v->Image(), rgb, true, b.left, b.top, b.right, b.bottom);
    // Only annotations of the control's own type can go into the word list. The cast also gives
    // null when no annotation was made, so a failed add leaves no empty entry.
    if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a))
      w->Data()->Tables().AddAnnObjectToList(app::AnnListKind::kWord, own);
  }
  void AddZoneLabel(int16_t doc, const zones::Box& box, const std::string& text) override {
    frmChildDoc* w = ZoneWindow(doc);
    pageview::PageWindow* v = ZonePageView(doc);
    if (!w || !w->Data() || !v) return;
    zt::Guard("ImageControlAddZoneLabel", [&] {
      Imaging::AnnotationRef a = v->Image().CreateLabelAnnotation(false);
      // Without an annotation from the control the label is skipped and the list stays unchanged.
      if (!a) return;
      // Appearance, text and position are set before Show, so the label first appears in its final
      // form.
      a->SetProperty("Transparent", Docuvant::AnnotationValue(true));
      a->SetProperty("Border", Docuvant::AnnotationValue(false));
      a->SetProperty("Draggable", Docuvant::AnnotationValue(false));
      Imaging::SetEditAnnForeColor(a, 0);
      Imaging::SetEditAnnText(a, text);
      a->Move(box.left, box.top, box.right, box.bottom);
      a->Show(1);
      if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a)) {
        app::AnnotationTables& t = w->Data()->Tables();
        // Appends by writing one past the last slot: with an upper bound of 4, the label goes into
        // slot 5.
        t.SetAnnListSlot(app::AnnListKind::kWord, t.AnnListUbound(app::AnnListKind::kWord) + 1, own);
      }
    });
  }
  void SetToolTip(int16_t doc, const std::string& text) override {
    frmChildDoc* w = ZoneWindow(doc);
    // Both the window and its hosted control may be missing; in either case the text is dropped.
    if (zt::forms::HostedControl* view = w ? w->ImageControl().Window() : nullptr) view->SetToolTipText(text);
  }
  void ImageViewChanged(int16_t doc) override {
    Imaging::ImageViewChanged(site_, doc);
    // The rubber band belongs to the view as it was before the change, so it is deleted once the
    // new view has been taken in.
    if (frmChildDoc* w = ZoneWindow(doc)) w->Page().DeleteRubberBand();
  }
  // The band's corners and state live in the site's shared window state, not in the document's
  // window, so there is one band at a time. RubberBand and RubberBandState read back what is
  // stored here.
  void StartRubberBand(int16_t doc, const zones::Box& b, int16_t state) override {
    frmChildDoc* w = ZoneWindow(doc);
    if (!w) return;
    Imaging::SetImageSelectorMode(site_, true);
    docwindow::WindowState& s = site_.Windows();
    s.rubberBandCorners = {b.left, b.top, b.right, b.bottom};
    s.imageInteractionState = state;
    // Called last, after the selector mode, corners and state are in place, so the page events
    // work with the new band and not the one before.
    w->PageEvents().ImageControlRctImageSet(false, 0, 0);
  }
  int16_t RubberBandState() override { return site_.Windows().imageInteractionState; }
  void SetRubberBandState(int16_t state) override { site_.Windows().imageInteractionState = state; }
  zones::Box RubberBand() override {
    const docwindow::Rect& r = site_.Windows().rubberBandCorners;
    // A drag may run in any direction, so the corners are put in order: a band from (300, 200) to
    // (100, 50) is returned as left 100, top 50, right 300, bottom 200.
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
  }
  // In the page view's scroll units, as its scrolling takes them (the
  // control's own scroll position is in its scroll bar's steps).
  zones::ViewArea ShownArea(int16_t doc) override {
    pageview::PageWindow* w = ZonePageView(doc);
    if (!w) return {};
    // A zoom factor that is zero or negative counts as 1.0, so callers can divide by it.
    const double zoom = site_.Zoom().factor > 0 ? site_.Zoom().factor : 1.0;
    return {zoom, Imaging::GetImageControlYScroll(site_, w->Image()),
            Imaging::GetVisibleImageHeight(site_, w->Image())};
  }
  void ScrollViewTo(int16_t doc, int32_t y) override {
    if (pageview::PageWindow* w = ZonePageView(doc)) Imaging::ScrollImageToY(site_, *w, y);
  }
  void GoToPage(int16_t doc, int32_t page) override { fileModule::GoToPage(docs_, doc, page); }
  // The document tag is ignored: the scrolling functions act on the view the site is showing.
  void ScrollPage(int16_t, zones::Scroll how) override {
    switch (how) {
      case zones::Scroll::kPageUp:
        Imaging::ScrollPageUp(site_, 0);
        break;
      case zones::Scroll::kPageDown:
        Imaging::ScrollPageDown(site_, 0);
        break;
      case zones::Scroll::kPageLeft:
        Imaging::ScrollPageLeft(site_, 0);
        break;
      case zones::Scroll::kPageRight:
        Imaging::ScrollPageRight(site_, 0);
        break;
    }
  }
  void RightButtonPopup(int16_t doc) override {
    if (frmChildDoc* w = ZoneWindow(doc)) w->RightButtonPopup();
  }
  void MarkVeryDirty(int16_t doc) override {
    if (frmChildDoc* w = ZoneWindow(doc)) w->MarkVeryDirty();
  }
  void ResetPageSelection(int16_t doc) override {
    // Word 1 with length 0 is an empty selection at the page's start. The reading string is reset
    // with it, since its words may no longer be those of the page.
    windows_.PageView().SetImageSelection(doc, 1, 0);
    windows_.ReadingAloud().ResetReadingString(true);
  }

  std::shared_ptr<zt::ocr::OcrPage> OcrPage(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    // The slot number is 0 when there is no window or no data, and the pool is asked only for
    // numbers above 0.
    const int16_t n = w && w->Data() ? w->Data()->Fields.NumOcrPage : 0;
    return n > 0 ? ocr_.PagePool().PoolPage(n) : nullptr;
  }
  std::string PageTagValue(int16_t doc, const std::string& key) override {
    app::DocModel* m = ZoneDocModel(doc);
    // Without a document or a current page the value is an empty string, and SetPageTagValue then
    // does nothing. The editors can therefore ask without checking the document first.
    return m && m->CurrentPage() ? fileModule::GetPropValueFromObjTag(*m->CurrentPage(), key) : "";
  }
  void SetPageTagValue(int16_t doc, const std::string& key, const std::string& value) override {
    app::DocModel* m = ZoneDocModel(doc);
    if (m && m->CurrentPage()) fileModule::SetPropValueInObjTag(*m->CurrentPage(), key, value);
  }
  int32_t PageCount(int16_t doc) override {
    app::DocModel* m = ZoneDocModel(doc);
    // No document counts as 0 pages, so a loop from page 1 to the count does not run at all.
    return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
  }
  int32_t CurrentPageNumber(int16_t doc) override {
    app::DocModel* m = ZoneDocModel(doc);
    return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
  }
  std::string PageTagValueAt(int16_t doc, int32_t page, const std::string& key) override {
    const auto p = ZonePageAt(doc, page);
    // Reads the tag of a page without making it the current one. A page out of range reads as
    // empty, and the setter below drops the value.
    return p ? fileModule::GetPropValueFromObjTag(*p, key) : "";
  }
  void SetPageTagValueAt(int16_t doc, int32_t page, const std::string& key,
                         const std::string& value) override {
    if (const auto p = ZonePageAt(doc, page)) fileModule::SetPropValueInObjTag(*p, key, value);
  }
  int32_t ImageWidth(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    return w ? w->Page().ImageWidth() : 0;
  }
  int32_t ImageHeight(int16_t doc) override {
    frmChildDoc* w = ZoneWindow(doc);
    return w ? w->Page().ImageHeight() : 0;
  }
  std::string DocTagValue(int16_t doc, const std::string& key) override {
    app::DocModel* m = ZoneDocModel(doc);
    // These values belong to the whole document: they sit in the tag of its file object and not in
    // that of a page.
    return m && m->ZNDLFile() ? fileModule::GetPropValueFromObjTag(*m->ZNDLFile(), key) : "";
  }
  void SetDocTagValue(int16_t doc, const std::string& key, const std::string& value) override {
    app::DocModel* m = ZoneDocModel(doc);
    if (m && m->ZNDLFile()) fileModule::SetPropValueInObjTag(*m->ZNDLFile(), key, value);
  }
  std::vector<ZoneEditor::OverrideNote> InvisibleNotes(int16_t doc) override {
    std::vector<ZoneEditor::OverrideNote> notes;
    frmChildDoc* w = ZoneWindow(doc);
    if (!w || !w->Data()) return notes;
    const app::AnnotationTables& t = w->Data()->Tables();
    for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
      // Slots are not closed up when a note is deleted; ident -1 marks an empty one, which must be
      // passed over.
      if (t.GetNoteIdent(i) == -1 || t.GetNoteType(i) != kInvisibleZoneNote) continue;
      const int32_t tl = t.GetNoteTopLeft(i), hw = t.GetNoteHeightWidth(i);
      // Each number packs two values in base 32768, the vertical one in the upper part. Left 120
      // and top 300 are stored as 300 * 32768 + 120 = 9830520; the remainder gives back 120 and
      // the quotient 300.
      notes.push_back({tl % 32768, tl / 32768, hw % 32768, hw / 32768, t.GetNoteText(i)});
    }
    return notes;
  }
  // Replaces the whole set: the old override notes are emptied first, then one new slot is
  // appended for each entry. An empty list therefore just removes the overrides, and notes of
  // other types keep their slots and idents.
  void ReplaceInvisibleNotes(int16_t doc, const std::vector<ZoneEditor::OverrideNote>& notes) override {
    frmChildDoc* w = ZoneWindow(doc);
    if (!w || !w->Data()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    int32_t top = 0;
    for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
      // Taken before the skip, so notes of every type count, including those about to go. With
      // idents 1, 4 and -1 the first new note gets 5, so no ident in use is given twice.
      top = std::max(top, t.GetNoteIdent(i));
      if (t.GetNoteIdent(i) == -1 || t.GetNoteType(i) != kInvisibleZoneNote) continue;
      // The note's page is deleted while the slot still holds the ident that names it; only then
      // is the slot marked empty with -1.
      zt::Guard("SaveOverrideZones",
                [&] { fileModule::DeleteNotePage(docs_, doc, t.GetNoteIdent(i)); });
      t.SetNoteIdent(i, -1);
    }
    for (const ZoneEditor::OverrideNote& n : notes) {
      const int32_t i = t.GetNumNotes() + 1;
      // The count is raised before the fields are set, so that slot i lies within the tables when
      // they are written.
      t.SetNumNotes(i);
      t.SetNoteIdent(i, ++top);
      t.SetNoteType(i, kInvisibleZoneNote);
      t.SetNotePosition(i, -1);
      // The limits keep the packed number valid. A left of 32768 would otherwise read back as one
      // more in top, and the largest pair, 65535 * 32768 + 32767 = 2147483647, is just what an
      // int32_t can hold.
      t.SetNoteTopLeft(i, std::clamp(n.Top, 0, 65535) * 32768 + std::clamp(n.Left, 0, 32767));
      t.SetNoteHeightWidth(i, std::clamp(n.Height, 0, 65535) * 32768 + std::clamp(n.Width, 0, 32767));
      t.SetNoteText(i, AddOcrSpaces(n.Text));
    }
    w->Data()->CacheHSN(false);
    w->Data()->UncacheHSN(false);
  }
  // Saves the present recognition in the page's second stream, before edited zones replace it.
  // This is done only for pages with colour information.
  void KeepOriginalRecognition(int16_t doc) override {
    app::DocModel* m = ZoneDocModel(doc);
    const auto ocr = OcrPage(doc);
    if (!m || !m->CurrentPage() || !ocr) return;
    zt::docstore::Page& page = *m->CurrentPage();
    // A page that already has a second stream is left alone, so repeated edits keep the first
    // recognition and not a later one. ZoneEditors::ClearPageZones clears the flag, after which a
    // new one can be kept.
    if (!Imaging::PageContainsColorInfo(page) || page.ContainsOCRInfo2()) return;
    page.OCRStream2()->Write(ocr->SaveToStream());
    // Set only after the write, so the flag does not announce a stream that failed to be written.
    page.SetContainsOCRInfo2(true);
  }
  bool QueueWithZones(int16_t doc) override {
    app::DocModel* m = ZoneDocModel(doc);
    frmChildDoc* w = ZoneWindow(doc);
    if (!m || !m->CurrentPage() || !w) return false;
    // The window, the model and the page each keep their own mark of the change, and all are set
    // before the page is queued, whatever the queue answers.
    w->bZoneEdited = true;
    m->bOCRPageDirty = true;
    m->CurrentPage()->SetContainsModifiedOCRInfo(true);
    w->MarkVeryDirty();
    windows_.Modes().SetNoTextState();
    // The queue decides whether the page is taken, and its answer is returned. The selection is
    // reset in both cases, as it refers to words from the earlier recognition.
    const bool queued = ocr_.PageQueue().ReadPageWithZones(doc, m->CurrentPage());
    ResetPageSelection(doc);
    return queued;
  }

 private:
  app::Documents& docs_;
  const docwindow::DocWindowPorts& windows_;
  docwindow::WindowLookup& lookup_;
  app::FrameFace& frame_;
  pageview::PageViewSite& site_;
  ProgramOcr& ocr_;
  app::SpeechPorts& speech_;
};

}  // namespace

// Holds the ports and both editors together. The order of the members matters: ports comes first
// because the editors are built on it, and it is destroyed after them.
struct ZoneEditors::Impl {
  Impl(app::Documents& documents, const docwindow::DocWindowPorts& windows,
       docwindow::WindowLookup& lookup, app::FrameFace& frame, pageview::PageViewSite& site,
       ProgramOcr& ocr, app::SpeechPorts& speech)
      : ports(documents, windows, lookup, frame, site, ocr, speech),
        zoneEditor(ports),
        hfEditor(ports) {
    // Closes the circle between the two: the editor needs the ports to be constructed, and the
    // ports need the editor for its properties dialog.
    ports.zoneEditor = &zoneEditor;
  }
  ZoneEditorWindowPorts ports;
  ZoneEditor::Editor zoneEditor;
  HFEditor::Editor hfEditor;
  // Reading's own page list, so that reading never takes the editor's.
  HFEditor::HFStore readingMarks;
};

ZoneEditors::ZoneEditors(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                         docwindow::WindowLookup& lookup, app::FrameFace& frame,
                         pageview::PageViewSite& site, ProgramOcr& ocr, app::SpeechPorts& speech)
    : d_(std::make_unique<Impl>(documents, windows, lookup, frame, site, ocr, speech)) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
ZoneEditors::~ZoneEditors() = default;

int16_t ZoneEditors::ZoneEditorDocTag() { return d_->zoneEditor.ZoneDocTag(); }
int16_t ZoneEditors::HFEditorDocTag() { return d_->hfEditor.HFDocTag(); }
// Zones are numbered from 1, so a selected zone of 0 means none. HFSelected uses the same rule.
bool ZoneEditors::ZoneSelected() { return d_->zoneEditor.Table().SelectedZone > 0; }
bool ZoneEditors::ZonesChangedOnPage(int16_t doc) { return d_->zoneEditor.ChangedOnPage(doc); }
bool ZoneEditors::HFSelected() { return d_->hfEditor.SelectedHF() > 0; }
// Quitting takes the same path as the window losing its activation, so there is one way out of the
// editor to maintain.
void ZoneEditors::ZoneEditorQuit() { d_->zoneEditor.WindowDeactivated(); }
void ZoneEditors::HFEditorQuit() { d_->hfEditor.WindowDeactivated(); }
void ZoneEditors::ZoneAdjustFinish() { d_->zoneEditor.ZoneAdjustFinish(); }
void ZoneEditors::HFAdjustFinish() { d_->hfEditor.HFAdjustFinish(); }
void ZoneEditors::ZoneAdjustCancel() { d_->zoneEditor.ZoneAdjustCancel(); }
void ZoneEditors::HFAdjustCancel() { d_->hfEditor.HFAdjustCancel(); }
void ZoneEditors::ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  d_->zoneEditor.ZoneMouseUp(button, shift, x, y);
}
void ZoneEditors::HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  d_->hfEditor.HFMouseUp(button, shift, x, y);
}
bool ZoneEditors::ZoneKeyCapHandler(int16_t key, int16_t shift) {
  return d_->zoneEditor.ZoneKeyCapHandler(key, shift);
}
bool ZoneEditors::HFKeyCapHandler(int16_t key, int16_t shift) {
  return d_->hfEditor.HFKeyCapHandler(key, shift);
}
bool ZoneEditors::PageChanging(int16_t doc, int32_t toPage) {
  // Either editor can refuse the change of page. The zone editor is asked first, and if it refuses
  // the other is not asked; only the zone editor is told the page being turned to.
  return d_->zoneEditor.PageChanging(doc, toPage) && d_->hfEditor.PageChanging(doc);
}
void ZoneEditors::PageChanged(int16_t doc) {
  // Both editors are told of the new page, with no answer to weigh, unlike PageChanging.
  d_->zoneEditor.PageChanged(doc);
  d_->hfEditor.PageChanged(doc);
}
void ZoneEditors::ClearPageZones(int16_t doc) {
  d_->zoneEditor.ClearPageZones(doc);
  app::DocModel* m = d_->ports.ZoneDocModel(doc);
  // The kept original recognition is given up along with the zones. With the flag cleared,
  // KeepOriginalRecognition will store a new one for this page.
  if (m && m->CurrentPage()) m->CurrentPage()->SetContainsOCRInfo2(false);
}
void ZoneEditors::PutZones(int16_t doc, zt::ocr::OcrPage& page) { d_->zoneEditor.PutQueuedZones(doc, page); }
void ZoneEditors::ZoneEditorCleanup() { d_->zoneEditor.ZoneEditorCleanup(); }
void ZoneEditors::PageRecognitionSettled(int16_t doc) { d_->zoneEditor.PageRecognitionSettled(doc); }
int16_t ZoneEditors::FirstMinorRegion(int16_t, const std::shared_ptr<zt::docstore::Page>& page) {
  if (!page) return 0;
  // The answer is 0 without a page, and 0 is also the fallback given to the guard. The value is
  // worked out from the page's MinorText tag and the word layer's first secondary note, so the
  // layer should hold the same page.
  return zt::GuardValue<int16_t>("FirstMinorRegion", 0, [&] {
    OCR::WordLayer& layer = d_->ports.Windows().Ocr().Layer();
    return ZoneEditor::FirstMinorRegion(fileModule::GetPropValueFromObjTag(*page, "MinorText"),
                                        static_cast<int16_t>(layer.VirGetFirstSecondaryNoteID()));
  });
}
void ZoneEditors::LoadHeaderFooters(int16_t doc) {
  HFEditor::PortsDocument document(d_->ports, doc);
  // Fills reading's own list from the document. Call it before RectInHeaderFooter, which tests
  // against whatever was loaded last.
  d_->readingMarks.GetHFs(document);
}
bool ZoneEditors::RectInHeaderFooter(int16_t doc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The tag serves only to learn whether the window shows the 150 DPI colour picture, which the
  // test needs to compare coordinates; it does not choose whose list is searched.
  return d_->readingMarks.RectInHeaderFooter(left, top, right, bottom, d_->ports.Displaying150DPIColor(doc));
}

void ZoneEditors::ZoneEditorToggle() { d_->zoneEditor.Toggle(); }
void ZoneEditors::ZoneShowHelp() { d_->zoneEditor.ZoneShowHelp(); }
void ZoneEditors::ZoneRestoreAll() { d_->zoneEditor.ZoneRestoreAll(); }
void ZoneEditors::ZoneDelete() { d_->zoneEditor.ZoneDelete(); }
void ZoneEditors::ZoneDeleteAll() { d_->zoneEditor.ZoneDeleteAll(); }
void ZoneEditors::ZoneProps() { d_->zoneEditor.ZoneProps(); }
void ZoneEditors::ZoneNew() { d_->zoneEditor.ZoneNew(); }
void ZoneEditors::ZoneAdjustStart() { d_->zoneEditor.ZoneAdjustStart(); }
void ZoneEditors::HFEditorToggle() { d_->hfEditor.Toggle(); }
void ZoneEditors::HFShowHelp() { d_->hfEditor.HFShowHelp(); }
void ZoneEditors::HFNew() { d_->hfEditor.HFNew(); }
void ZoneEditors::HFAdjustStart() { d_->hfEditor.HFAdjustStart(); }
void ZoneEditors::HFApplyAll() { d_->hfEditor.HFApplyAll(); }
void ZoneEditors::HFDelete() { d_->hfEditor.HFDelete(); }
void ZoneEditors::HFDeleteAll() { d_->hfEditor.HFDeleteAll(); }

void ZoneEditors::ImageFill(int16_t doc, int32_t colourIndex) {
  // The colour arrives as a palette index and is turned into RGB before it reaches the image. A
  // tag without a page window changes nothing.
  if (pageview::PageWindow* w = d_->ports.ZonePageView(doc))
    Imaging::SetRectColor(d_->ports.Site(), *w, docwindow::ColorNumberToRGB(colourIndex));
}

void ZoneEditors::ImageFillPick(int16_t doc) {
  frmChildDoc* w = d_->ports.ZoneWindow(doc);
  // Returns before the pick mode is set, so that no pick is left waiting when there is no page to
  // click on.
  if (!w) return;
  // The next press on the page picks the colour (the page view's colour pick).
  d_->ports.Site().Windows().colorPickMode = true;
  w->Page().SetPointerOnAll(2);
  const std::string text = "Click the desired color in the image";
  // The same instruction is spoken and put in the status bar, so it reaches users who listen as
  // well as those who read.
  d_->ports.Speak(text);
  d_->ports.SetStatusText(text);
}

}  // namespace ocrglue
