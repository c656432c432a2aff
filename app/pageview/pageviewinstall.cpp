// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pageviewinstall.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/modes/statemodule.h"
#include "app/pageview/anchorpictures.h"
#include "app/pageview/colorlayerdecoder.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/tagviews.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/pageview/windowpart.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "app/thumbnails/thumbnailsite.h"
#include "app/textedit/textboxmodule.h"
#include "app/zones/zonedialogs.h"
#include "app/zones/zonesface.h"
#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/picture.h"
#include "outside/commandbar/tavrix.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/thumbnails/miniara.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/graphics.h"

namespace pageview {
namespace {

// Connects the page view with the rest of the program in both directions. InstalledPorts answers
// what the page view asks: it passes calls on to the document windows' ports, the thumbnails, the
// word layer, the settings and the dialogs, and it owns two hidden image controls for building and
// storing pictures. PageViewForWindows carries calls the other way, turning a window's tag into
// its PageWindow before it calls Imaging, Selection or the viewer procedures. ProgramPageView
// keeps host, decoder and site together in Impl, and its destructor releases the hidden controls
// while the rest still stands.
class InstalledPorts : public PageViewPorts {
 public:
  // The site is the one over this host; it is used only once both are made.
  InstalledPorts(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                 ThumbnailModule::ViewThumbnails& thumbnails, const PageViewProgramParts& program,
                 PageViewSite& site)
      : docs_(documents), n_(windows), thumbnails_(thumbnails), p_(program), site_(site) {}
  // The window's own part, made with it by the ports below.
  PageWindow* Window(int16_t tag) override {
    // A tag without an open window gives null, and callers here and in the page view take that as
    // a window that is gone. The part belongs to the window, so the pointer must not be kept past
    // the window's closing.
    frmChildDoc* w = docwindow::Window(docs_, tag);
    return w ? WindowPartOf(*w) : nullptr;
  }
  void ShowThumbnails(int16_t tag) override { thumbnails_.ShowThumbnails(tag); }
  void UpdateThumbnail(PageWindow& window) override { Imaging::UpdateThumbnail(site_, window); }
  void ApplyThumbnailSize(int16_t tag, int16_t percent) override {
    thumbnails_.ApplyThumbnailSize(tag, percent);
  }
  int16_t ActiveDocTag() override { return docs_.ActiveDocTag(); }
  int16_t UpperBound() override { return docs_.UpperBound(); }
  // The current tag lives in the window state the site was given, not in this host, so code that
  // reads that state sees the change at once.
  void SetCurrentDocTag(int16_t tag) override { site_.Windows().currentDocumentTag = tag; }
  void FocusWindow(int16_t tag) override {
    if (frmChildDoc* w = docwindow::Window(docs_, tag)) w->Activate();
  }
  // The screen the windows are on: its resolution, pixel size in twips,
  // scroll bars and height.
  ScreenMetrics Metrics() override {
    ScreenMetrics m;
    m.dpiY = zt::gdi::ScreenDpiY();
    m.twipsPerPixelX = zt::forms::Runtime::TwipsPerPixelX();
    m.twipsPerPixelY = zt::forms::Runtime::TwipsPerPixelY();
    m.horizontalScrollBarHeight = zt::forms::HostedControl::ScrollBarHeight();
    m.verticalScrollBarWidth = zt::forms::HostedControl::ScrollBarWidth();
    m.verticalThumbHeight = zt::forms::HostedControl::ScrollBarWidth();
    // The runtime gives the height in twips; dividing by the twips of one pixel gives pixels, so
    // 16200 twips at 15 twips a pixel are 1080. The lower limit of 1 keeps a zero pixel size from
    // dividing by zero.
    m.screenHeight = zt::forms::Runtime::ScreenHeightTwips() / std::max(m.twipsPerPixelY, 1);
    return m;
  }
  bool IsReading() override { return n_.ReadingAloud().IsReading(); }
  void StopReading() override { n_.ReadingAloud().StopReading(); }
  void StopReadingIfActive() override {
    if (n_.ReadingAloud().IsReading()) n_.ReadingAloud().StopReading();
  }
  void StopReadingOnUserAction() override { n_.ReadingAloud().StopReadingOnUserAction(); }
  void ResetReadingString() override { n_.ReadingAloud().ResetReadingString(true); }
  void UpdateReadingAfterPaste() override { n_.ReadingAloud().UpdateReadingAfterPaste(); }
  void SpeakButtonName(const std::string& text) override { p_.feedback.SpeakButtonName(text); }
  int32_t SelectedFootnote() override { return n_.Notes().SelectedFootnoteId(); }
  int32_t FootnoteAnchorAtXY(int16_t tag, int32_t x, int32_t y) override {
    return n_.Notes().FootnoteAnchorAtXY(tag, x, y);
  }
  int32_t InvisNoteAnchorAtXY(int16_t tag, int32_t x, int32_t y) override {
    return n_.Notes().InvisNoteAnchorAtXY(tag, x, y);
  }
  int32_t SoundAtXY(int16_t tag, int32_t x, int32_t y) override { return n_.VoiceNotes().SoundAtXY(tag, x, y); }
  int32_t BookmarkAtXY(int16_t tag, int32_t x, int32_t y) override {
    return n_.VoiceNotes().BookmarkAtXY(tag, x, y);
  }
  void SelectFootnote(int16_t tag, int32_t id, int16_t flag) override {
    // The notes module takes a bool, so any flag other than 0 counts as set.
    n_.Notes().SelectFootnote(tag, id, flag != 0);
  }
  int32_t NoteAnchorFrom(int16_t tag, int32_t word, bool back, int16_t& note) override {
    return n_.Highlights().NoteAnchorFrom(tag, word, back, note);
  }
  int32_t SoundAnchorFrom(int16_t tag, int32_t word, bool back, int16_t& sound) override {
    return n_.Highlights().SoundAnchorFrom(tag, word, back, sound);
  }
  int32_t SelectedSound() override { return n_.VoiceNotes().SelectedVoiceNote(); }
  void SelectSound(int16_t tag, int32_t id) override { n_.VoiceNotes().SelectSound(tag, id, true); }
  void PlayOrEditSound(int16_t tag, int32_t id) override {
    n_.VoiceNotes().PlayOrEditSoundAnnotation(tag, id);
  }
  void OpenFootnote(int16_t tag, int32_t id) override { n_.Notes().OpenFootnote(tag, id, -1); }
  void RestorePendingSelection(int16_t tag) override { n_.Modes().RestorePendingSelection(tag, true); }
  // The word layer of the window's page, notes and edits included.
  OCR::WordLayer& Layer() override { return n_.Ocr().Layer(); }
  int32_t VirGetNumWords(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page) override {
    return Layer().VirGetNumWords(tag, page);
  }
  int32_t VirGetIndexOfWord(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page,
                            const std::shared_ptr<zt::ocr::Word>& word) override {
    return Layer().VirGetIndexOfWord(tag, page, word);
  }
  int32_t WordNumberToVirIndex(int32_t n, int16_t tag) override {
    return Layer().WordNumberToVirIndex(n, tag);
  }
  // The word layer returns a whole word, of which only the edges are passed on. Rect is filled in
  // the order left, top, right, bottom, unlike TextDimensions below, which starts with the top.
  Rect VirGetWordRect(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page, int32_t n) override {
    const VirWord w = Layer().VirGetWordN(tag, page, n);
    return {w.Left, w.Top, w.Right, w.Bottom};
  }
  // Mixes three sources: left and right come from the word, top and bottom from its line, and the
  // last value is the left edge of the word's container. Words of one line therefore share their
  // vertical extent whatever their own heights, which line-by-line moves of the selection can rely
  // on.
  WordPlace VirGetWordPlace(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& page, int32_t n) override {
    const VirWord w = Layer().VirGetWordN(tag, page, n);
    const VirRect line = Layer().VirGetLineRectOfWord(w);
    return {w.Left, w.Right, line.Top, line.Bottom, Layer().VirGetWordContainerLeft(tag, w)};
  }
  // A multi-page file still being added page by page counts its pages.
  int32_t QueuedFilePageCount(int16_t tag) override { return n_.Ocr().QueuedFilePageCount(tag); }
  // The edit commands follow the page's selection: a selection made by
  // the keyboard or the mouse enables Copy and its shortcut key.
  void UpdateEditCommands(int16_t tag) override { n_.Modes().UpdateEditCommands(tag); }
  void UpdateSelectionTools(int16_t tag) override { n_.Modes().UpdateSelectionTools(tag); }
  // Takes no tag from the caller and works on the window that is active at the moment of the call.
  void SetCutCopyEnabled() override { n_.Modes().SetCutCopyEnabled(docs_.ActiveDocTag()); }
  void EnableCopyMenus(bool enable) override { n_.Modes().EnableCopyMenus(enable); }
  bool DocCopyAllowed(int16_t tag) override { return n_.Modes().DocCopyAllowed(tag); }
  void UpdateNoteTools(int16_t tag) override { n_.Modes().UpdateNoteTools(tag); }
  // The thumbnail view switched: the window's command set follows.
  void SetStateForDocument(int16_t tag) override { n_.Modes().SetStateForDocument(tag, false); }
  void ResetCommandState() override { n_.Modes().ResetState(); }
  // Page Up above the page's top and Page Down past its end turn the page.
  void GoToNextPage(int16_t tag) override {
    // A tag without a document is dropped here, so the page turn is only asked for when there is a
    // document to turn.
    if (docs_.Doc(tag)) fileModule::GoToNextPage(docs_, tag);
  }
  void GoToPreviousPage(int16_t tag) override {
    if (docs_.Doc(tag)) fileModule::GoToPreviousPage(docs_, tag);
  }
  // The View menu's checks of the annotation kinds shown.
  void CheckTool(app::CommandId id, bool checked) override { n_.Modes().CheckTool(id, checked); }
  void CheckToolbarButton(int16_t button, bool pressed) override { n_.Modes().CheckToolbarButton(button, pressed); }
  bool CommandMenusOpen() override {
    // There may be no active command bar; that counts as no open menu.
    zt::commandbar::Tavrix* bar = n_.Modes().ActiveTB();
    return bar && bar->OpenMenus() > 0;
  }
  void RefreshImageHighlightsAndNotes(int16_t tag) override { n_.Highlights().RestoreImageHSNB(tag); }
  TextDimensions GetTextDimensions(int16_t tag) override {
    // The word layer has its own struct of the same name. The fields are copied one by one in the
    // order top, left, bottom, right, so a change to the order of either struct has to be followed
    // here.
    const OCR::TextDimensions d = n_.Ocr().GetTextDimensions(tag);
    return {d.top, d.left, d.bottom, d.right};
  }
  void CloseFootnote(int16_t tag) override { n_.Notes().CloseFootnote(tag); }
  bool WPInterruptTraining() override { return n_.Prediction().WPInterruptTraining(); }
  Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large) override {
    return anchors_.Picture(name, large);
  }
  bool EditOCRActive() override { return n_.Ocr().EditUnderlyingTextActive(); }
  void ExitEditOCRMode() override { n_.Ocr().ExitEditOCRMode(); }
  // Finishes a zone adjustment and a header/footer adjustment alike, without asking which one is
  // under way. CancelRectangleAdjustments is the counterpart that goes through the zones part and
  // cancels them.
  void EndRectangleAdjustments() override {
    n_.Ocr().ZoneAdjustFinish();
    n_.Ocr().HFAdjustFinish();
  }
  void CancelRectangleAdjustments() override {
    p_.zones.ZoneAdjustCancel();
    p_.zones.HFAdjustCancel();
  }
  // Esc leaves the extracted-text window alone.
  int16_t ExtractedTextDocumentTag() override {
    // Tags count from 1, so 0 is free to mean that there is no such window. With several, the
    // lowest tag is returned. Tags in the range may have no window, hence the null check.
    for (int16_t t = 1; t <= docs_.UpperBound(); ++t) {
      frmChildDoc* w = docwindow::Window(docs_, t);
      if (w && w->IsExtractedTextDocument) return t;
    }
    return 0;
  }
  bool SearchRunning() override { return p_.search.SearchRunning(); }
  void RequestSearchStop() override { p_.search.InterruptSearch(); }
  bool FindDialogsOpen() override { return p_.search.FindDialogsOpen(); }
  void SaveSetting(const std::string& group, const std::string& name, const std::string& value,
                   PrefFileModule::PendingWrites* pending) override {
    // The group is turned into its settings key before the write. A pending set, when given, is
    // handed on with the value; null means there is no such set.
    p_.prefs.SaveToPrefFile(varModule::SettingsKey(group), name, value, pending);
  }
  PrefFileModule::PrefFiles& Prefs() override { return p_.prefs; }
  void SetMousePointer(int16_t pointer) override { p_.pointers.SetMousePointer(pointer); }
  void RestoreMousePointer() override { p_.pointers.RestoreMousePointer(); }
  // Tiling lets each window draw before the next one moves.
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  // The hidden controls: colour pages are put together in the background
  // one, the background processing turns and compresses a page's colours
  // in the colour one.  Made on first use.
  ImageControl* BackgroundImageControl() override { return background_.Get(n_); }
  ImageControl* ColorImageControl() override { return colour_.Get(n_); }
  bool ConfirmColorPick(uint32_t colour) override {
    // Declared before the dialog, so it is in force while the dialog is made and shown, and ends
    // only after the dialog has been destroyed.
    app::ModalDialogGuard modal;
    frmConfirmColorPick dialog;
    return dialog.ValidateSelection(colour);
  }
  // Goes through a temporary file: the window's shown picture is written as a TIFF, and page 1 of
  // that file becomes the text picture of the document's current page. The answer is true only
  // when the guarded steps ran to their end.
  bool SaveShownPictureToPage(PageWindow& window) override {
    PageWindow* w = &window;
    const int16_t tag = w->Tag();
    const std::string file = fileModule::GetUniqueFileNameInTemp(docs_, "ZNDFill", "tif");
    bool saved = false;
    zt::Guard("Imaging::SetRectColor()", [&] {
      Imaging::ImgControlSaveFile(w->Image(), file);
      fileModule::SaveTextPictureToCurrentPage(docs_, tag, file, 1);
      saved = true;
    });
    // Outside the guard, so the temporary file is removed whether or not the page took the
    // picture.
    fileModule::SafeKill(file);
    return saved;
  }
  // Fills the rectangle of a colour page in two stages. First the black-and-white text picture is
  // loaded into the hidden control, filled and stored; then the colour layer is compressed again
  // from the window's shown picture. The result speaks of the second stage: false may also mean
  // that the text picture was stored but no new colour layer was written.
  bool StoreFilledColourPage(PageWindow& window, const Rect& r, uint32_t colour) override {
    PageWindow* w = &window;
    const int16_t tag = w->Tag();
    ImageControl* bg = BackgroundImageControl();
    app::DocModel* m = docs_.Doc(tag);
    // Checked before anything is touched: without the hidden control, a document or a current
    // page, nothing has been changed when this returns.
    if (!bg || !m || !m->CurrentPage()) return false;
    // Held as a shared pointer for the whole method, so the page stays alive and both stages work
    // on the same one.
    const std::shared_ptr<zt::docstore::Page> page = m->CurrentPage();
    bool stored = false;
    zt::Guard("Imaging::SetRectColor()", [&] {
      bg->Clear();
      // The loader reports its own failure and answers false. Throwing here ends the guarded
      // block, so the rectangle is not painted and nothing is stored for the page.
      if (!Imaging::BkgdImgControlLoadCPCPicture(site_, *page))
        throw zt::Error(481, "No black-and-white picture");
      // r is used as it comes, with no scaling, so it has to be in pixels of the text picture.
      bg->SetBitmapRectangle(r.left, r.top, r.right, r.bottom, colour);
      const std::string file = fileModule::GetUniqueFileNameInTemp(docs_, "ZNDFill", "tif");
      try {
        Imaging::ImgControlSaveFile(*bg, file);
        fileModule::SaveTextPictureToCurrentPage(docs_, tag, file, 1);
      } catch (...) {
        // The file's name is known only inside the guarded block, so it is removed here before the
        // error goes on to the guard. The rethrow matters: without it, stored would be set to true
        // after a failed save.
        fileModule::SafeKill(file);
        throw;
      }
      fileModule::SafeKill(file);
      stored = true;
    });
    // With no filled text picture on the page, a new colour layer would not match it. The method
    // stops here and empties the hidden control so that the next user does not find this page's
    // picture in it.
    if (!stored) {
      bg->Clear();
      return false;
    }
    // The colour layer again, from the filled colour picture over the
    // filled text picture; the page's old layer stays when that fails.
    bool compressed = false;
    zt::Guard("Imaging::HuevaneCompressImage()", [&] {
#ifdef ZT_HAVE_COLORLAYER
      // The hidden control still holds the filled text picture from the first stage, which is why
      // it is not cleared in between. The colours come from the window's own control, so the
      // window must already show the fill.
      const Docuvant::PicturePtr text = bg->Picture(), shown = w->Image().Picture();
      if (!text || !shown) return;
      std::string stream;
      // Setting 1 selects quality 90; any other value gives 75.
      const int32_t quality = app::Settings.ColorImageQuality == 1 ? 90 : 75;
      // The resolution flag follows the shown picture: one at 300 dpi or more is compressed as
      // high resolution, one at 150 dpi is not.
      if (!CompressColourLayer(text->Bitmap(), shown->Bitmap(), w->Image().PictureOriginalDPI() >= 300, quality,
                               stream))
        return;
      // The stream is written first and the two flags change after it, so a write that throws
      // leaves the flags as they were. The flags change as a pair: from here on the page counts as
      // holding a JPEG colour layer and not the earlier kind.
      page->ColorInfoStream()->Write(stream);
      page->SetContainsColorInfo(false);
      page->SetContainsColorJPEG(true);
      compressed = true;
#endif
    });
    bg->Clear();
    // Stamped even when compression did not succeed, since the page's text picture has changed by
    // this point.
    fileModule::StampPageVersion(docs_, tag, page->PageNumber());
    return compressed;
  }
  void ReRecognizeCurrentPage(int16_t tag) override {
    if (frmChildDoc* w = docwindow::Window(docs_, tag)) w->ReRecognizeCurrentPage();
  }
  // Before the program's end: a control waits on the UI loop's clock,
  // which the end of the program may already have taken away.
  void ReleaseHidden() {
    // Run from ProgramPageView's destructor. Calling BackgroundImageControl or ColorImageControl
    // after this would make the control afresh, so it has to be the last use of them.
    background_.Release();
    colour_.Release();
  }

 private:
  // The control, then the image control over it (which goes first).
  struct Hidden {
    std::unique_ptr<Docuvant::CDocuvantCtrl> control;
    std::unique_ptr<ImageControl> image;
    // Made with the windows' annotation kinds, as a window's own control.
    ImageControl* Get(const docwindow::DocWindowPorts& n) {
      // Only image is tested, because it is set last: if making it throws, the next call starts
      // again with a new control. Otherwise later calls return the same object, with whatever
      // picture its last user left in it, so users clear it themselves.
      if (!image) {
        control = std::make_unique<Docuvant::CDocuvantCtrl>(n.AnnotationKinds());
        image = MakeDocuvantImageControl(*control);
      }
      return image.get();
    }
    void Release() {
      // The image control refers to the real control without owning it, so it has to go first.
      image.reset();
      control.reset();
    }
  };
  app::Documents& docs_;
  const docwindow::DocWindowPorts& n_;
  ThumbnailModule::ViewThumbnails& thumbnails_;
  // Held by value, so the caller's struct may go after construction; the neighbouring members are
  // references whose objects must outlive this host.
  const PageViewProgramParts p_;
  PageViewSite& site_;
  Hidden background_, colour_;
  AnchorPictures anchors_;
};

// The document window's calls into the page view: each turns the window's
// tag into its part once; a tag that is no open window does what the
// procedure does without one.
class PageViewForWindows : public docwindow::WindowPageViewPorts {
 public:
  PageViewForWindows(PageViewSite& site, app::Documents& documents) : site_(site), docs_(documents) {}
  std::unique_ptr<docwindow::WindowPageView> MakeWindowView(frmChildDoc& window) override {
    return MakeWindowPart(window, site_);
  }
  Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large) override {
    return site_.Ports().AnchorPicture(name, large);
  }
  // Without a window nothing is hit, and the latest selection's window is
  // the tag all the same.
  WordHit GetWordXY(int16_t doc, int32_t x, int32_t y) override {
    // GetWordXY returns the position and fills the other members of the hit by reference; without
    // a window they keep their defaults.
    WordHit h;
    if (PageWindow* w = site_.WindowOf(doc)) {
      h.position =
          Selection::GetWordXY(site_, *w, x, y, h.footnote, h.sound, h.bookmark, h.nearestOnly);
    } else {
      site_.Ports().State().selectionDocTag = doc;
    }
    return h;
  }
  void MouseSelection(int16_t doc, int phase, int16_t shift, int32_t x, int32_t y,
                      bool force) override {
    if (PageWindow* w = site_.WindowOf(doc)) {
      // The selection code takes force as a number: -1 for yes and 0 for no.
      Selection::MouseSelection(site_, *w, static_cast<int16_t>(phase), shift, x, y,
                                force ? -1 : 0);
    } else {
      site_.Ports().State().selectionDocTag = doc;
    }
  }
  int32_t SelectStartWord(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    // Words are numbered from 1, so 0 stands for no word.
    return w ? w->View().gSelectStartWord : 0;
  }
  int32_t SelectLength(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    return w ? w->View().gSelectLength : 0;
  }
  void SetImageSelection(int16_t doc, int32_t start, int32_t length) override {
    if (PageWindow* w = site_.WindowOf(doc)) Selection::SetImageSelection(site_, *w, start, length);
  }
  void CollapseImageSelection(int16_t doc) override {
    if (PageWindow* w = site_.WindowOf(doc)) Selection::CollapseImageSelection(site_, *w);
  }
  void SelectImageWordsAndScroll(int16_t doc, int32_t word) override {
    if (PageWindow* w = site_.WindowOf(doc))
      Selection::SetImageSelectionAndScroll(site_, *w, word, 0);
  }
  void RestorePendingSelection(int16_t doc) override { site_.Ports().RestorePendingSelection(doc); }
  void SelectAndScrollImageWords(int16_t doc, int32_t start, int32_t length) override {
    SelectAndScrollWords(site_, doc, start, length);
  }
  bool ImageSelectionRect(int16_t doc, int32_t& left, int32_t& top, int32_t& right,
                          int32_t& bottom) override {
    // The four outputs are left untouched when the answer is false, so the caller must look at the
    // answer first.
    if (!site_.WindowOf(doc)) return false;
    const Rect r = SelectionRectOf(site_, doc);
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
    return true;
  }
  bool HasPageImage(int16_t doc) override { return site_.WindowOf(doc) != nullptr; }
  // A highlight's rectangle or circle on the page image, kept as the
  // window's own annotation.
  app::AnnotationRef DrawShape(int16_t doc, const Highlight::Box& b, uint32_t rgb,
                               bool circle) override {
    PageWindow* w = site_.WindowOf(doc);
    if (!w) return nullptr;
    // Imaging hands back the annotation interface while the document window keeps the concrete
    // base class. The cast shares ownership, and gives null when no annotation was made or when it
    // is of another class, so callers must expect null even for an open window.
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(
        circle
            ? Imaging::ImgControlAddEllipse(w->Image(), rgb, b.left, b.top, b.right, b.bottom)
            : Imaging::ImgControlAddRect(w->Image(), rgb, false, b.left, b.top, b.right, b.bottom));
  }
  void GoToPage(int16_t doc, int32_t page) override { fileModule::GoToPage(docs_, doc, page); }
  int32_t PictureWidth(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    return w ? Imaging::ImageWidth(w->Image()) : 0;
  }
  int32_t PictureHeight(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    return w ? Imaging::ImageHeight(w->Image()) : 0;
  }
  app::AnnotationRef CreateAnchor(int16_t doc, bool bookmark, int32_t x, int32_t y) override {
    PageWindow* w = site_.WindowOf(doc);
    if (!w) return nullptr;
    // The same cast as in DrawShape, with the same null result. Voice-note and bookmark anchors
    // carry no text, hence the empty string.
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(Imaging::ImgControlCreateAnchor(
        site_, *w, bookmark ? Imaging::kAnchorBookmark : Imaging::kAnchorSound, x, y, ""));
  }
  // A column of 0 or less makes the next move up or down take its column from the selection again.
  // Without this reset the move would aim at the column of an earlier series of arrow keys.
  void ForgetArrowKeyColumn() override { Selection::State(site_).GoalColumn = -1; }
  bool InternalTextDrag() override { return Selection::State(site_).DraggingSelection; }
  std::string WordText(int16_t doc, int32_t n) override {
    PageWindow* w = site_.WindowOf(doc);
    // Needs both an open window and a recognised page; a window whose page has no recognised words
    // gives the empty string. The number n is passed on unchecked, unlike in WordRect.
    const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
    return page ? site_.Ports().Layer().VirGetWordN(doc, page, n).Text : std::string();
  }
  int32_t WordLine(int16_t doc, int32_t n) override {
    PageWindow* w = site_.WindowOf(doc);
    const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
    return page ? site_.Ports().Layer().VirGetWordN(doc, page, n).LineIndex : 0;
  }
  int32_t WordCount(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
    return page ? site_.Ports().Layer().VirGetNumWords(doc, page) : 0;
  }
  // Checks n against the word count before reading, so with 10 words 0 and 11 give false and leave
  // the outputs alone. The layer's edges go through Reading::ScaleDown for this window. Mind the
  // order top, left, bottom, right, which differs from ImageSelectionRect.
  bool WordRect(int16_t doc, int32_t n, int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) override {
    PageWindow* w = site_.WindowOf(doc);
    const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
    OCR::WordLayer& layer = site_.Ports().Layer();
    if (!page || n < 1 || n > layer.VirGetNumWords(doc, page)) return false;
    const ::VirWord word = layer.VirGetWordN(doc, page, n);
    top = Reading::ScaleDown(docs_, doc, word.Top);
    left = Reading::ScaleDown(docs_, doc, word.Left);
    bottom = Reading::ScaleDown(docs_, doc, word.Bottom);
    right = Reading::ScaleDown(docs_, doc, word.Right);
    return true;
  }
  void CopyImageRectCommand(int16_t doc) override {
    // Returning here keeps the notice below for the case where the tag has no window.
    if (PageWindow* w = site_.WindowOf(doc)) return Imaging::CopyImageRectCommand(site_, *w);
    zt::ShowNotice("Copy was not successful.", zt::mb::kInformation);
  }
  void FinishColorPick(int16_t doc, int32_t x, int32_t y) override {
    if (PageWindow* w = site_.WindowOf(doc)) Imaging::FinishColorPick(site_, *w, x, y);
  }
  void ImageViewChanged(int16_t doc) override { Imaging::ImageViewChanged(site_, doc); }
  // Doc 0 or less: the active window.
  void UpdateThumbnail(int16_t doc) override {
    // The pointer form of UpdateThumbnail is called, so a tag that is no open window arrives there
    // as null and is dealt with there rather than skipped.
    Imaging::UpdateThumbnail(site_, doc <= 0 ? site_.ActiveWindow() : site_.WindowOf(doc));
  }
  void PlaceBeside(int16_t master, int16_t sub) override { captureModule::TileDocs(site_, 1, master, sub); }
  void DocumentWindowClosing(int16_t doc) override {
    // A failure while the page view lets go of the window is reported by the guard and does not
    // stop the window from closing.
    zt::Guard("frmChildDoc Unload", [&] { captureModule::DocumentWindowClosing(site_, doc); });
  }
  // Without a window the zoom boxes are emptied.
  void UpdateZoomDisplay(int16_t doc) override {
    if (PageWindow* w = site_.WindowOf(doc)) return viewerModule::UpdateZoomDisplay(site_, *w);
    zt::Guard("UpdateZoomDisplay", [&] { site_.Frame().SetZoomText(""); });
  }
  bool SetPictureZoom(int16_t doc, double factor) override {
    // A null window is passed on deliberately: the program's own zoom is set even then, so the
    // answer is true with or without a window.
    Imaging::ImgControlSetZoom(site_, site_.WindowOf(doc), factor);
    return true;
  }
  void UpdateShowAnnotationsMenus(int16_t doc) override {
    if (PageWindow* w = site_.WindowOf(doc)) viewerModule::UpdateShowAnnotationsMenus(site_, *w);
  }
  void UpdatePageDisplay(int32_t page, int32_t count, int32_t offset) override {
    viewerModule::UpdatePageDisplay(site_, page, count, offset);
  }
  void UpdatePageSelection(int16_t doc) override {
    if (PageWindow* w = site_.WindowOf(doc)) vocalonModule::UpdatePageSelection(site_, *w);
  }
  void EnablePageSelection(int16_t doc, bool enable, int32_t count, int32_t page) override {
    // EnablePageSelection may raise count to page, but here count is this method's own copy, so
    // the caller of this port does not see the raised value.
    vocalonModule::EnablePageSelection(site_, site_.WindowOf(doc), enable, count, page);
  }
  void SetThumbnailView(bool on) override { viewerModule::SetThumbnailView(site_, on); }
  bool ThumbnailPaneShown() override { return site_.Ports().State().thumbnailPaneShown; }
  int16_t ThumbnailPercent() override { return viewerModule::GetThumbnailPercent(site_); }
  void ShowThumbnailViewRect(double l, double t, double w, double h) override {
    viewerModule::ShowThumbnailViewRect(site_, l, t, w, h);
  }
  bool RestorePageView(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    return w && Imaging::RestorePageView(site_, *w);
  }
  int32_t ImageScrollX(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    return w ? Imaging::GetImageControlXScroll(site_, w->Image()) : 0;
  }
  int32_t ImageScrollY(int16_t doc) override {
    PageWindow* w = site_.WindowOf(doc);
    return w ? Imaging::GetImageControlYScroll(site_, w->Image()) : 0;
  }
  void SetImageScrollY(int16_t doc, int32_t y) override {
    if (PageWindow* w = site_.WindowOf(doc)) Imaging::SetImageControlYScroll(site_, w->Image(), y);
  }
  void ApplyZoomDecision(int16_t doc, bool applyDefaultFit) override {
    PageWindow* w = site_.WindowOf(doc);
    // The page's saved view comes first. Only when there is none to restore is the zoom decided
    // anew, so the fit does not overwrite the position the user left.
    if (w && !Imaging::RestorePageView(site_, *w))
      Imaging::ApplyZoomDecision(site_, *w, applyDefaultFit);
  }
  int32_t FootnoteAnchorDimension(int16_t doc) override {
    return Imaging::GetFootnoteAnchorDimension(site_, site_.WindowOf(doc));
  }
  int16_t AnchorSize() override { return Imaging::GetAnchorSize(site_); }
  void SetStatusText(const std::string& text) override {
    captureModule::SetStatusText(site_, text);
  }

 private:
  PageViewSite& site_;
  app::Documents& docs_;
};

}  // namespace

std::unique_ptr<docwindow::WindowPageViewPorts> MakeWindowPageViewPorts(PageViewSite& site,
                                                                        app::Documents& documents) {
  // The object keeps references to site and documents, so both must outlive it.
  return std::make_unique<PageViewForWindows>(site, documents);
}

// Without the colour processor every colour page shows black and white.
static std::unique_ptr<ColorLayerDecoder> Decoder() {
#ifdef ZT_HAVE_COLORLAYER
  return MakeColorLayerDecoder();
#else
  return nullptr;
#endif
}

// The order of the members matters. The site is made last, since it takes the host and the
// decoder's pointer, and is destroyed first. Moving decoder below site would hand the site a
// pointer that has not been set yet.
struct ProgramPageView::Impl {
  // The host receives a reference to a site that does not exist yet. That holds only while the
  // InstalledPorts constructor merely stores it; a call through site_ in there would reach an
  // unmade object.
  Impl(app::Documents& documents, const docwindow::DocWindowPorts& windows,
       ThumbnailModule::ViewThumbnails& thumbnails, FrameControls& frame, docwindow::WindowState& state,
       const PageViewProgramParts& program)
      : docs(documents),
        host(documents, windows, thumbnails, program, site),
        site(host, frame, state, decoder.get()) {}
  app::Documents& docs;
  InstalledPorts host;
  std::unique_ptr<ColorLayerDecoder> decoder = Decoder();
  PageViewSite site;
};

ProgramPageView::ProgramPageView(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                                 ThumbnailModule::ViewThumbnails& thumbnails, FrameControls& frame,
                                 docwindow::WindowState& state, const PageViewProgramParts& program)
    : d_(std::make_unique<Impl>(documents, windows, thumbnails, frame, state, program)) {
  // Written straight into the state and not through SetAnchorSize or SetShowThumbnail: the values
  // have just come from the settings, so there is nothing to store again and no marker to redraw.
  ViewState& s = d_->host.State();
  s.thumbnailPaneShown = app::Settings.ShowThumbnail;
  s.anchorSize = app::Settings.AnchorSize;
}

ProgramPageView::~ProgramPageView() { d_->host.ReleaseHidden(); }

PageViewPorts& ProgramPageView::Ports() { return d_->host; }
PageViewSite& ProgramPageView::Site() { return d_->site; }

// The Options dialog's page image settings.
uint32_t ProgramPageView::ColorNumberToRGB(int16_t number) { return viewerModule::ColorNumberToRGB(number); }
void ProgramPageView::UpdatePageSelection(int16_t tag) { UpdatePageSelectionOf(d_->site, tag); }
bool ProgramPageView::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  // The conversion works with a 16-bit offset, so the value given here has to fit into -32768 to
  // 32767.
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}
bool ProgramPageView::RecompressColourPage(int16_t tag,
                                           const std::shared_ptr<zt::docstore::Page>& page) {
  // The name is qualified because inside this method the plain name would find the method itself
  // and not the free function.
  return pageview::RecompressColourPage(d_->site, tag, page);
}
void ProgramPageView::SetImageBackgroundColor(int16_t number) {
  captureModule::SetImageBackgroundColor(d_->site, number);
}
int16_t ProgramPageView::AnchorSize() { return Imaging::GetAnchorSize(d_->site); }
// Uses ApplyAnchorSize, not SetAnchorSize, so that the markers already on open pages are made
// again at the new size as well as the size being stored.
void ProgramPageView::SetAnchorSize(int16_t size) { Imaging::ApplyAnchorSize(d_->site, size); }
bool ProgramPageView::ImageScrollFrozen() { return d_->host.State().autoScrollImagesOff; }
// Changes only the state in memory; no setting is saved here.
void ProgramPageView::SetImageScrollFrozen(bool frozen) { d_->host.State().autoScrollImagesOff = frozen; }

void ProgramPageView::BuildZoomCombos(bool forImage) { viewerModule::BuildZoomCombos(d_->site, forImage); }
void ProgramPageView::UpdateThumbnail(int16_t doc) {
  Imaging::UpdateThumbnail(d_->site, doc <= 0 ? d_->site.ActiveWindow() : d_->site.WindowOf(doc));
}

// The game pad.
void ProgramPageView::ThumbnailButton(int16_t doc, int button, bool pressed) {
  int32_t number = button;
  // A window without a thumbnail view gives null, and the button press is then ignored.
  if (zt::thumbnails::Miniara* view = ThumbnailModule::ThumbnailView(d_->docs, doc))
    view->GamePadButton(number, pressed);
}
void ProgramPageView::ThumbnailDirection(int16_t doc, int direction) {
  int32_t code = direction;
  if (zt::thumbnails::Miniara* view = ThumbnailModule::ThumbnailView(d_->docs, doc))
    view->GamePadDirection(true, code);
}
void ProgramPageView::ActivateNextDocument() { viewerModule::ActivateNextDocument(d_->site); }
// The arrow keys' moves, none extending.
void ProgramPageView::MoveSelectionUpDown(bool up) {
  if (PageWindow* w = d_->site.ActiveWindow()) Selection::LeadUpDownArrowKey(d_->site, *w, up, 0);
}
void ProgramPageView::MoveSelectionRight() {
  if (PageWindow* w = d_->site.ActiveWindow()) Selection::LeadRightArrowKey(d_->site, *w, 0);
}
void ProgramPageView::MoveSelectionLeft() {
  if (PageWindow* w = d_->site.ActiveWindow()) Selection::LeadLeftArrowKey(d_->site, *w, 0);
}

}  // namespace pageview
