// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/voicenoteswiring.h"
#include "app/program/noteswiring.h"

#include <algorithm>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/windowpart.h"
#include "app/docwindow/windownotes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/voicenotes/frmwav.h"
#include "app/voicenotes/voicenotes.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/mdiform.h"

namespace program {
namespace {

// One document window, its page view and its neighbours.
class VoiceNoteWindowOf final : public SoundModule::VoiceNoteWindow {
 public:
  // A light view of one window, made anew by Ports::Window for each request. It owns nothing: doc
  // and w must name the same window, and the object must not be kept after that window closes.
  VoiceNoteWindowOf(pageview::PageViewSite& site, int16_t doc, frmChildDoc& w)
      : doc_(doc), w_(w), site_(site) {}
  app::ChildDocData* Data() override { return w_.Data(); }
  app::DocModel* Model() override { return w_.Model(); }
  bool ShowsPicture() override { return w_.IsDisplayingPicture(); }
  bool IsEditable() override { return w_.IsEditable(); }
  bool ShowsSoundAnchors() override { return w_.ShowSoundAnns; }
  bool ShowsBookmarkAnchors() override { return w_.ShowBookmarkAnns; }
  bool IsFootnoteWindow() override { return w_.Ports().Highlights().IsFootnoteWindow(doc_); }
  ATX45Lib::TextDocument& TextBox() override { return w_.Text().TextBox1(); }
  bool IsReading() override { return w_.Ports().ReadingAloud().IsReading(); }
  void StopReading() override { w_.Ports().ReadingAloud().StopReading(); }
  void ResetReadingString() override { w_.Ports().ReadingAloud().ResetReadingString(false); }
  bool AnnotationAt(int32_t position) override {
    return w_.Ports().Highlights().AnnotationAtPosition(position, doc_);
  }
  // Converts between two types that share the name WordHit: the page view's answer comes in, and
  // the voice notes' own type goes out with the position and the nearest-only mark.
  WordHit WordAt(int32_t x, int32_t y) override {
    const docwindow::WindowPageViewPorts::WordHit hit = w_.Ports().PageView().GetWordXY(doc_, x, y);
    return {hit.position, hit.nearestOnly};
  }
  // Asks the OCR layer by index alone, while the opposite conversion below goes through the page
  // view's ports and names the document.
  int32_t WordNumberOf(int32_t virtualIndex) override {
    return w_.Ports().Ocr().Layer().VirIndexToWordNumber(virtualIndex);
  }
  int32_t VirtualIndexOf(int32_t wordNumber) override {
    return site_.Ports().WordNumberToVirIndex(wordNumber, doc_);
  }
  int32_t SelectStartWord() override { return w_.Ports().PageView().SelectStartWord(doc_); }
  std::string SelectedImageText() override { return w_.ImageSelString(); }
  void SelectImageWords(int32_t virtualIndex, int32_t length) override {
    w_.Ports().PageView().SetImageSelection(doc_, virtualIndex, length);
  }
  void HighlightImageSelection() override { w_.Page().HighlightImageSelection(1); }
  // Gives the top left corner of each word on the reading page, in the same order, so corner 3
  // belongs to word 3. A word with left 40 and top 12 becomes {40, 12}; a page without words gives
  // an empty vector.
  std::vector<Corner> WordCorners() override {
    const std::vector<Reading::PageWord> words = ocrglue::ReadingPageOf(w_).words;
    // Sized before the transform, which writes over existing elements and does not make the vector
    // grow.
    std::vector<Corner> corners(words.size());
    std::transform(words.begin(), words.end(), corners.begin(), [](const Reading::PageWord& word) {
      return Corner{word.left, word.top};
    });
    return corners;
  }
  // Ask this before PictureWidth, PictureHeight or CreateAnchor: those three dereference the
  // window's page view part and need it to be there.
  bool HasPageImage() override { return pageview::WindowPartOf(w_) != nullptr; }
  int32_t PictureWidth() override { return Imaging::ImageWidth(pageview::WindowPartOf(w_)->Image()); }
  int32_t PictureHeight() override { return Imaging::ImageHeight(pageview::WindowPartOf(w_)->Image()); }
  // Puts a bookmark or sound anchor on the page image at x, y. The result is null if the control
  // returns nothing or if its object is not an annotation of the base type asked for, so test it
  // before use.
  app::AnnotationRef CreateAnchor(bool bookmark, int32_t x, int32_t y) override {
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(Imaging::ImgControlCreateAnchor(
        site_, *pageview::WindowPartOf(w_),
        bookmark ? Imaging::kAnchorBookmark : Imaging::kAnchorSound, x, y, ""));
  }
  int32_t AnchorDimension() override {
    return Imaging::GetFootnoteAnchorDimension(site_, pageview::WindowPartOf(w_));
  }
  void GoToPage(int32_t page) override { fileModule::GoToPage(w_.Ports().Documents(), doc_, page); }
  void MarkDirty() override { w_.MarkDirty(); }
  void MarkExtraDirty() override { w_.MarkExtraDirty(); }
  void FocusDocumentText() override { w_.Text().FocusDocumentText(); }

 private:
  // Kept beside the window because many of the ports are shared by all windows and need to be told
  // which document is meant.
  int16_t doc_;
  frmChildDoc& w_;
  pageview::PageViewSite& site_;
};

}  // namespace

// What the voice notes and their recorder ask of the program: the
// windows, reading, the notes and the settings.
class ProgramVoiceNotes::Ports final : public SoundModule::VoiceNotePorts, public SoundModule::RecorderPorts {
 public:
  Ports(app::Documents& docs, pageview::PageViewSite& site, Reading::ProgramReading& reading,
        ProgramNotes& notes, vocalonModule::Voices& voices, PrefFileModule::PrefFiles& prefs)
      : docs_(docs), reading_(reading), notes_(notes), site_(site), voices_(voices), prefs_(prefs) {}
  // Returns null for a number of zero or below and for a document without a window; callers must
  // check. Otherwise the caller owns a new adapter, so two calls for one document give two
  // separate objects over the same window.
  std::unique_ptr<SoundModule::VoiceNoteWindow> Window(int16_t doc) override {
    frmChildDoc* w = doc > 0 ? docwindow::Window(docs_, doc) : nullptr;
    return w ? std::make_unique<VoiceNoteWindowOf>(site_, doc, *w) : nullptr;
  }
  int16_t Ask(const std::string& text, std::string* prompt, int buttons, int icon) override {
    return Dialogs().ZNDLBox(text, prompt, buttons, icon);
  }
  app::Dialogs& Dialogs() override { return docs_.Ports().Dialogs(); }
  void PlaceAtNextClick(int16_t doc) override { notes_.Windows().CreateStickyOrTextOrVoiceNote(doc, 4); }
  // Looks up the engine only when called, since the reading part may still be incomplete when this
  // object is made.
  void ContinueReading() override { reading_.Engine().ContinueAfterSound(); }
  void RemoveFile(const std::string& path) override { fileModule::SafeKill(path); }
  bool DeleteWarningDisabled() override { return app::Settings.DeleteNoteWarningDisabled; }
  int16_t TextColorNumber() override { return app::Settings.TextColorNumber; }
  uint32_t ColorRgb(int32_t colorNumber) override { return docwindow::ColorNumberToRGB(colorNumber); }
  int16_t AnchorSize() override { return Imaging::GetAnchorSize(site_); }
  // The page view's own, so a note's anchor is the picture its pages draw.
  Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large) override {
    return site_.Ports().AnchorPicture(name, large);
  }
  // Silences all speech first, so that a new entry is not held up by or mixed with the one before
  // it when the user moves quickly through the list.
  void SpeakEntry(const std::string& text) override {
    voices_.ShutUpAll();
    voices_.SpeakText(text);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  std::string ChooseWavFile() override {
    return GetFile::FileDialog(docs_, GetFile::kOpen, "Waveform Files (*.WAV)|*.wav|", 1, "", "");
  }
  // A setting of zero or below counts as not set and gives 120; a setting of 45 is returned as 45.
  // Callers therefore always get a limit above zero.
  double MaxSoundLength() override { return app::Settings.MaxSoundLength > 0 ? app::Settings.MaxSoundLength : 120; }
  std::string TempFolder() override { return app::Paths.TempFolder; }
  // The system's default input and output; the audio layer picks the
  // silent device where the account chose it.
  SoundModule::WaveDevice::Devices Devices() override { return {}; }
  bool BookmarksAlphabetical() override { return app::Settings.BookmarksAlphabetical; }
  // Changes both copies together: the setting in memory is what BookmarksAlphabetical answers from
  // now on, and the preference file keeps the choice. The file holds the words True and False, not
  // numbers.
  void SetBookmarksAlphabetical(bool on) override {
    app::Settings.BookmarksAlphabetical = on;
    prefs_.SaveToPrefFile(varModule::SettingsKey("User"), "BookmarksAlphabetical", on ? "True" : "False");
  }

 private:
  app::Documents& docs_;
  Reading::ProgramReading& reading_;
  ProgramNotes& notes_;
  pageview::PageViewSite& site_;
  vocalonModule::Voices& voices_;
  PrefFileModule::PrefFiles& prefs_;
};

// Ties the ports to the voice notes that use them. Declaration order matters here, since members
// are made from top to bottom.
struct ProgramVoiceNotes::Impl {
  pageview::PageViewSite& site;
  Impl(app::Documents& docs, pageview::PageViewSite& pv, app::FrameFace& frame,
       Reading::ProgramReading& reading, ProgramNotes& notes, vocalonModule::Voices& voices,
       app::Modes& modes, PrefFileModule::PrefFiles& prefs)
      : site(pv),
        ports(docs, pv, reading, notes, voices, prefs),
        voice(ports, ports, frame, modes) {}
  // Must stay above voice, which is handed this same object twice, because Ports implements both
  // the voice notes' interface and the recorder's.
  Ports ports;
  // Destroyed before ports, so the ports are still there while the voice notes shut down.
  SoundModule::VoiceNotes voice;
};

// Passes everything on to Impl, whose place on the heap keeps the address of ports steady for the
// voice notes.
ProgramVoiceNotes::ProgramVoiceNotes(app::Documents& docs, pageview::PageViewSite& site,
                                     app::FrameFace& frame, Reading::ProgramReading& reading,
                                     ProgramNotes& notes, vocalonModule::Voices& voices,
                                     app::Modes& modes, PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(docs, site, frame, reading, notes, voices, modes, prefs)) {}
// Defaulted here because Impl, and Ports within it, are complete types only in this source file.
ProgramVoiceNotes::~ProgramVoiceNotes() = default;

// The same object on each call, owned by this one; do not keep the reference beyond its life.
SoundModule::VoiceNotes& ProgramVoiceNotes::Notes() { return d_->voice; }

}  // namespace program
