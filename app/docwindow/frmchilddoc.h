// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_FRMCHILDDOC_H
#define APP_DOCWINDOW_FRMCHILDDOC_H

// The document window: the MDI child of the main frame that shows one
// open document through its page image control, its rich-text boxes (the
// main text and the lower note pane), the note separator with its close
// box, the ruler and the page thumbnails.  The document's state lives in
// its app::DocModel (owned by the open-documents table); the window is
// that model's view and observer, and keeps only what belongs to the
// window: its layout, zoom, the shown annotation kinds and the state of
// its tools.  The window is made before the opener fills it (Load and
// DefaultDocumentData), bound to its slot with Attach, shown as a child
// of the frame once the document is in it, and goes away after its
// Unload, on a later turn of the loop.  Printing and extraction meet it
// as their Printing::PrintWindow and Extraction::ExtractionWindow.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docprops/printwindow.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/childdocnotes.h"
#include "app/docwindow/childdocpage.h"
#include "app/docwindow/childdoctext.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/textboxevents.h"
#include "app/extraction/extractionwindow.h"
#include "app/docwindow/thumbnailevents.h"
#include "app/docwindow/windowrules.h"
#include "app/documents/model/docmodel.h"
#include "app/voicenotes/voicenotewindow.h"
#include "platform/forms/form.h"

namespace ATX45Lib {
class ATX45;
}
namespace Docuvant {
class CDocuvantCtrl;
}
namespace zt::forms {
class Canvas;
class HostedControl;
class Label;
class PictureBox;
class TextBox;
class Timer;
class WebPage;
}  // namespace zt::forms

namespace docwindow {
class DocWindowPorts;
class ThumbnailControl;
class WindowPageView;
}
namespace Notes {
class LayerNotes;
}
namespace OCR {
class NoteTable;
}
namespace app {
class ChildDocData;
}

namespace docwindow {
struct WindowActivation;
}

class frmChildDoc : public zt::forms::Form,
                    public app::DocEvents,
                    public docwindow::ThumbnailEvents,
                    public SoundModule::VoiceNoteWindow,
                    public Printing::PrintWindow,
                    public Extraction::ExtractionWindow {
 public:
  // The neighbours and the activation are the program's and outlive the
  // window.
  frmChildDoc(const docwindow::DocWindowPorts& neighbours, std::shared_ptr<docwindow::WindowActivation> activation);
  ~frmChildDoc() override;
  const docwindow::DocWindowPorts& Ports() const { return n_; }

  // Binds the window to its slot's model (its Tag); null lets it go.
  void Attach(app::DocModel* doc);
  app::DocModel* Model() const override { return doc_; }
  // The window's data core (annotation tables, note options, page mark
  // cache) while it is bound to its model; null otherwise.
  app::ChildDocData* Data() const override { return data_.get(); }
  // The notes of the window's data core as the word layer places them in
  // the page's reading order; null while it has none.
  OCR::NoteTable* LayerNotes() const;

  // ---- life cycle
  void OnLoad() override;
  // The window's and its document's state of an empty, untitled document.
  void DefaultDocumentData();
  // The window's part alone, for a window bound to a document already filled.
  void DefaultWindowData();
  // The document's part: what its window keeps of it in an empty document.
  static void EmptyDocumentState(app::DocModel& doc);
  void OnActivate() override;
  void Deactivate();
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;
  // The close request alone: true when the window may close.
  bool QueryUnload();
  bool IsUnloading() const { return unloading_; }
  // Unloads after a close request that already passed.
  void UnloadWithoutAsking();
  // The model went first: the window keeps nothing of it.
  void Forget();
  // The page image control shows a page (or none).
  void ShowPage(bool shown);
  bool PageShown() const;
  bool FirstActivation() const { return firstActivation_; }
  bool BeingDeactivated() const { return beingDeactivated_; }
  std::string GetMyFileName() const;
  // While 1 or more every close is refused.
  int16_t CloseInterlock = 0;

  // ---- caption, display kind, editing state
  void SetCaption(const std::string& name);
  void SetCaptionClean(const std::string& name);
  void UpdateEditingDisabledCaption();
  std::string GetMyCaptionName() const override;
  void SetIsPicture();
  void SetIsASCIIText();
  void SetIsRTFText();
  void SetIsIEControl();
  // Shows a local HTML file in the window's web page view (made on first
  // use), which then fills the window; false when the view cannot be made.
  // A page or link that cannot be shown is logged, not refused.
  bool DisplayFileInIEControl(const std::string& fileName);
  zt::forms::WebPage* IEControl() const { return ieControl_; }
  bool IsDisplayingPicture() const override;
  bool IsDisplayingText() const override;
  bool IsDisplayingIEControl() const { return formFileIsIEControl_; }
  void CheckEditing();
  // After the window's text was shown: the page boxes, the editing state,
  // the writing defaults (CheckFonts) and the zoom display follow it, the
  // selection kept.
  void CheckItems();
  // A plain text takes the user's writing font, size, style and colour
  // over the whole text, and its zoom follows the size (10 points is
  // 100 %); a rich text takes them at its selection.
  void CheckFonts();

  // ---- layouts
  void SizeDocControls();
  void FullWindowImage();
  void FormResize();
  // The window background's mouse (twips of the window).
  void FormMouseDown(int16_t button, int32_t x, int32_t y);
  void FormMouseMove(int16_t button, int32_t x, int32_t y);
  void FormMouseUp(int16_t button, int32_t x, int32_t y);
  void FormDblClick();
  docwindow::Arrangement CurrentArrangement() const { return arrangement_; }
  int32_t RulerHeight() const;
  // The ruler the layout placed, drawn active or greyed as the editing
  // state now says (nothing while the ruler option is off), or hidden.
  void ShowRuler(bool active);
  void HideRuler();
  // A dictionary window shows its page in this control (made on this form
  // by the word reference) where the text box would stand; null: none.
  void SetDictionaryPage(zt::forms::Control* page);
  zt::forms::Control* DictionaryPage() const { return dictionaryPage_; }

  // ---- zoom
  void CopyZoomItemsToGlobals();
  void ZoomDocument(int32_t newZoom);
  void ZoomDocumentDelta(int32_t delta) { ZoomDocument(DocZoomPercent + delta); }
  void ZoomPicture(int32_t newZoom);
  void ZoomText(int32_t newZoom);

  // ---- edit commands (the frame's Cut, Copy and Paste)
  void EditCopy();
  void EditCut();
  void EditPaste();
  // The print options dialog for the document, unless its printing is
  // withdrawn.
  void PrintFile();
  // The selected words of the shown page as text.
  std::string ImageSelString() override;
  // The right-button pop-up menu over the window (release of the right
  // button or the context-menu key).
  void RightButtonPopup();
  // ---- the page word under the mouse (where it last moved over the page)
  // The word's number, -1 when the mouse is over none (or only near one).
  int32_t GetMouseOverVirWordNum();
  // Word n's rectangle in the shown picture's pixels: false (all 0) for a
  // negative n or a window without a text layer.
  bool GetMouseOverWordRect(int32_t n, int32_t& top, int32_t& left, int32_t& bottom, int32_t& right);
  std::string GetMouseOverWordText(int32_t n);

  // ---- the switches of the notes and the text boxes
  // The notes' switches and the text boxes' drops follow the settings.
  void CheckDragDropEnabled();

  // Recognises the shown page again after the user's changes to it (its
  // zones, a fill): refused while the page carries marks, and after
  // asking when it has recognition overrides or language marks.
  void ReRecognizeCurrentPage();

  // ---- dirty state and services
  void MarkDirty() override;
  void MarkExtraDirty() override;
  void MarkVeryDirty();
  void MarkClean();
  bool IsDirty() const;
  void SavePosition();
  void SetTextType();
  std::string HTMLString();

  // ---- the thumbnail control's events
  void ThumbnailPageChosen(int32_t page) override;
  void ThumbnailPageSelected(int32_t page) override;
  void ThumbnailPageDeletionAsked(int32_t page) override;
  void CloseBoxClick();

  // ---- controls
  Docuvant::CDocuvantCtrl& ImageControl();
  Docuvant::CDocuvantCtrl& ImageControlPrint() override;
  docwindow::ThumbnailControl& Miniara();
  // The page view's part of this window (null when it has none).
  docwindow::WindowPageView* PageViewPart() const;
  zt::forms::HostedControl& lnNoteSep();
  zt::forms::PictureBox& imgClose();
  // The edit area of the underlying-text mode: the box with the page's
  // words and the "Selected Word:" field with its label.
  ATX45Lib::ATX45& EditOCRTextBox();
  zt::forms::Label& lblEditOCR();
  zt::forms::TextBox& txtEditOCR();
  // Lays out and shows the edit area below the page image (false when
  // the window is too small for it), or hides it and gives the page the
  // whole window again.
  bool ShowEditOCRArea(bool show);
  // The separator dragged to y (twips of the window); true when it moved.
  bool DragEditOCRArea(int32_t x, int32_t y);
  zt::forms::PictureBox& pctRuler();
  docwindow::PageImageEvents& PageEvents();
  docwindow::TextBoxEvents& TextEvents();

  // ---- the window's own fields
  float NoteRatio = 0.25f;
  bool BeingTiled = false, IsExtractedTextDocument = false, bThumbView = false;
  int32_t HighestSoundID = 0;
  int16_t OpenFootnoteIndex = -1;
  bool ShowNoteAnns = true, ShowSoundAnns = true, ShowHighlightingAnns = true,
       ShowCircleAnns = true, ShowBookmarkAnns = true;
  int16_t SaveState = 0;
  int32_t SaveTop = 0, SaveLeft = 0, SaveHeight = 0, SaveWidth = 0;
  int16_t IsMasterDocument = 0, MasterDocument = 0;
  int32_t soundID = -1;
  int32_t FileSaveEncryptionScheme = 0;
  bool bZoneEdited = false;
  int16_t DocZoomPercent = 100, DocLastZoomPercent = 100, NoteZoomPercent = 100;
  double DocZoomFactor = 1.0;
  bool bFitToTextWidth = false, bFitToTextHeight = false;
  int16_t nMozillaSocket = -1;
  std::string LocalPronFile;
  std::string TextBackupFileName;
  // The backup timer (tmrTextBackup), ticking once a minute while on.
  bool TextBackupTimerOn() const;
  void SetTextBackupTimer(bool on);
  // The browser add-on lends its text to the window.
  bool BrowserDoc() const { return nMozillaSocket > 0; }

  // ---- DocEvents
  void DocumentChanged(app::DocModel& doc, uint32_t what) override;

  // ---- what the page view, the notes and the text boxes ask of the window
  int16_t DocTag() const;
  bool IsEditable() const override;
  // The thumbnails follow the page's scroll.
  void CheckThumbnailDisplay();
  // The page image takes the focus (while it shows a page).
  void TakeFocus() override;
  void UnloadSelf();
  // What the window shows and holds, as the highlights and the voice
  // notes ask it.
  int32_t ShownFootnote() const override { return OpenFootnoteIndex; }
  bool ShowsHighlights() const override { return ShowHighlightingAnns; }
  bool ShowsCircles() const override { return ShowCircleAnns; }
  bool ShowsSoundAnchors() const override { return ShowSoundAnns; }
  bool ShowsBookmarkAnchors() const override { return ShowBookmarkAnns; }
  bool ZonesEditedHere() const override { return bZoneEdited; }

  // ---- the window's roles
  // The text box: the main box and the footnote pane, the caret, the ruler.
  docwindow::ChildDocText& Text() override { return text_; }
  const docwindow::ChildDocText& Text() const { return text_; }
  // The page view: the page image's size, scrolling, rubber band, pointers.
  docwindow::ChildDocPage& Page() override { return page_; }
  const docwindow::ChildDocPage& Page() const { return page_; }
  // The sticky and text notes on the page image.
  docwindow::ChildDocNotes& Notes() override { return notes_; }
  const docwindow::ChildDocNotes& Notes() const { return notes_; }

  // The hook of the first paint after the window was shown (benchmarks).
  std::function<void()> FirstPaint;

  struct Impl;

 private:
  // The roles reach the window's controls.
  friend class docwindow::ChildDocPage;
  friend class docwindow::ChildDocText;
  void PlaceLayout(const docwindow::Layout& layout);
  // Hands the box's events (n: 1 upper, 2 lower) to the window.
  void WireTextBox(ATX45Lib::ATX45& box, int n);
  // A tick of tmrTextBackup: a backup every AutoBackupTextInterval ticks.
  void TextBackupTick();
  // The ruler: its picture, and a margin dragged or a tab stop set by mouse.
  void PaintRuler(zt::forms::Canvas& canvas);
  void RulerMouse(int kind, int button, int32_t x);
  // The program's window state, which the windows share (the ports').
  docwindow::WindowState& S() const;
  void DeleteTempFiles();

  // The annotation lists' way to take objects off this window's page
  // image control and its print twin.
  class ListControl final : public app::AnnotationControl {
   public:
    ListControl(frmChildDoc& window, bool print) : window_(window), print_(print) {}
    void DeleteAnnotation(app::AnnotationRef& ref) override;

   private:
    frmChildDoc& window_;
    bool print_;
  };

  // What the data core asks of this window.
  class DataPorts final : public app::ChildDocData::Ports {
   public:
    explicit DataPorts(frmChildDoc& window) : window_(window) {}
    bool IsEditable() override { return window_.IsEditable(); }
    void EnableUndo(bool enabled) override;
    // A tiled window's layout changes no document.
    bool MarkingSuspended() override { return window_.BeingTiled; }
    void SortNotes() override;
    void SortNotesTemp() override;
    app::NoteOptionValues UserNoteDefaults() override;
    void ReadingOrderChanged() override;
    app::MarkCacheSettings CacheSettings() override;
    void MarksLoaded() override;

   private:
    frmChildDoc& window_;
  };

  const docwindow::DocWindowPorts& n_;
  std::shared_ptr<docwindow::WindowActivation> activation_;
  std::unique_ptr<Impl> d_;
  docwindow::ChildDocPage page_{*this, n_};
  docwindow::ChildDocText text_{*this, n_};
  docwindow::ChildDocNotes notes_{*this, n_};
  app::DocModel* doc_ = nullptr;
  // Before the data core, which holds them, so that they outlive it.
  ListControl windowAnnotations_{*this, false};
  ListControl printAnnotations_{*this, true};
  DataPorts dataPorts_{*this};
  std::unique_ptr<app::ChildDocData> data_;
  // Over data_: made with it and let go of first.
  std::unique_ptr<Notes::LayerNotes> layerNotes_;
  bool unloading_ = false;
  bool firstActivation_ = true;
  bool beingDeactivated_ = false;
  bool layingOut_ = false;
  bool formFileIsIEControl_ = false;
  bool skipQuery_ = false;
  docwindow::Arrangement arrangement_ = docwindow::Arrangement::kNone;
  zt::forms::Control* dictionaryPage_ = nullptr;
  zt::forms::WebPage* ieControl_ = nullptr;
};

#endif  // APP_DOCWINDOW_FRMCHILDDOC_H
