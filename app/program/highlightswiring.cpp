// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/highlightswiring.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/extraction/extractionface.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/documenthighlights.h"
#include "app/highlights/highlightcommands.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrglue.h"
#include "app/options/optionsports.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/docwindow/windownotes.h"
#include "app/program/noteswiring.h"
#include "app/program/voicenoteswiring.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/text/readingtext.h"
#include "app/spelling/spellingports.h"
#include "app/vocabulary/vocabularyface.h"
#include "app/voicenotes/soundmodule.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/richtext/atx45.h"

namespace program {
namespace {

// The highlights answer the reading engine's searches with their own
// sentinel.
static_assert(Reading::kNoStop == Highlight::kNotFoundPosition);
static_assert(Reading::kNoPosition == Highlight::kNotFoundPosition);

frmChildDoc* HighlightedWin(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

Highlight::Box HighlightBoxOf(const Reading::PageWord& w) { return {w.left, w.top, w.right, w.bottom}; }

// One document window as the highlights see it.
class HighlightedWindow final : public Highlight::DocumentWindow {
 public:
  HighlightedWindow(pageview::PageViewSite& site, frmChildDoc& w, int16_t doc)
      : w_(w), doc_(doc), site_(site) {}
  app::ChildDocData* Data() override { return w_.Data(); }
  app::DocModel* Model() override { return w_.Model(); }
  bool IsDisplayingPicture() override { return w_.IsDisplayingPicture(); }
  bool IsDisplayingText() override { return w_.IsDisplayingText(); }
  ATX45Lib::TextDocument& TextBox() override { return w_.Text().TextBox(); }
  int32_t OpenFootnoteIndex() override { return w_.OpenFootnoteIndex; }
  bool FootnotePaneVisible() override { return w_.Text().TextBox2Visible(); }
  std::string FootnotePaneText() override { return w_.Text().TextBox2().Text(); }
  int16_t MousePointerCode() override { return w_.Text().TextBox1().MousePointerCode(); }
  void SetMousePointerCode(int16_t code) override {
    w_.Text().TextBox1().SetMousePointerCode(code);
    w_.Text().TextBox2().SetMousePointerCode(code);
  }
  void TakeFocus() override { w_.TakeFocus(); }
  void MarkDirty() override { w_.MarkDirty(); }
  void ReleaseRecognisedPage() override { w_.Ports().Ocr().ReleaseOCRPage(doc_); }
  void LoadRecognisedPage(const std::shared_ptr<zt::docstore::Page>& page) override {
    w_.Ports().Ocr().LoadDocumentOCRPage(doc_, page);
  }
  int32_t SelectStartWord() override { return w_.Ports().PageView().SelectStartWord(doc_); }
  int32_t SelectLength() override { return w_.Ports().PageView().SelectLength(doc_); }
  void SetImageSelection(int32_t word, int32_t length) override {
    w_.Ports().PageView().SetImageSelection(doc_, word, length);
  }
  void SelectImageWordsAndScroll(int32_t word) override {
    Selection::SetImageSelectionAndScroll(site_, *pageview::WindowPartOf(w_), word, 0);
  }
  void RemoveImageSelection() override { w_.Text().RemoveImageSelection(); }
  void CollapseImageSelection() override { w_.Ports().PageView().CollapseImageSelection(doc_); }
  bool ShowsHighlights() override { return w_.ShowHighlightingAnns; }
  bool ShowsCircles() override { return w_.ShowCircleAnns; }
  bool HasPageImage() override { return pageview::WindowPartOf(w_) != nullptr; }
  app::AnnotationRef DrawShape(const Highlight::Box& b, uint32_t rgb, bool circle) override {
    auto& image = pageview::WindowPartOf(w_)->Image();
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(
        circle ? Imaging::ImgControlAddEllipse(image, rgb, b.left, b.top, b.right, b.bottom)
               : Imaging::ImgControlAddRect(image, rgb, false, b.left, b.top, b.right, b.bottom));
  }
  std::optional<Highlight::PageBoxes> RecognisedBoxes() override {
    const Reading::ReadingPage page = ocrglue::ReadingPageOf(w_);
    return page.recognised ? std::optional(BoxesOf(page)) : std::nullopt;
  }
  bool ZonesEdited() override { return w_.bZoneEdited || w_.Ports().Ocr().ZonesChangedOnPage(doc_); }
  void AnnotateNotes() override { w_.Ports().Notes().AnnotateNotes(doc_); }
  bool SelectionOnScreen(int32_t& x, int32_t& y) override {
    return ocrglue::SelectionOnScreen(w_, x, y);
  }
  void GoToPage(int32_t page) override { fileModule::GoToPage(w_.Ports().Documents(), doc_, page); }

 private:
  static Highlight::PageBoxes BoxesOf(const Reading::ReadingPage& page) {
    Highlight::PageBoxes boxes;
    boxes.words.reserve(page.words.size());
    std::ranges::transform(page.words, std::back_inserter(boxes.words), [](const Reading::PageWord& w) {
      return Highlight::WordBox{HighlightBoxOf(w), w.line};
    });
    std::ranges::transform(page.lines, std::back_inserter(boxes.lines), [](const Reading::PageLine& l) {
      return Highlight::Box{l.left, l.top, l.right, l.bottom};
    });
    return boxes;
  }
  frmChildDoc& w_;
  int16_t doc_;
  pageview::PageViewSite& site_;
};

class HighlightedDocuments final : public Highlight::DocumentHighlightsPorts {
 public:
  HighlightedDocuments(app::Documents& docs, pageview::PageViewSite& site, ProgramVoiceNotes* voice,
                       ProgramNotes& notes, TextBoxModule::ReplaceDialogCloser& replace)
      : docs_(docs), voice_(voice), notes_(notes), site_(site), replace_(replace) {}
  std::unique_ptr<Highlight::DocumentWindow> Window(int16_t doc) override {
    frmChildDoc* w = HighlightedWin(docs_, doc);
    return w ? std::make_unique<HighlightedWindow>(site_, *w, doc) : nullptr;
  }
  int16_t ActiveDoc() override { return docs_.ActiveDocTag(); }
  uint32_t Rgb(int16_t n) override { return viewerModule::ColorNumberToRGB(n); }
  bool Tell(const std::string& text, bool ask, zt::forms::Form* owner, const std::string& hint) override {
    std::string prompt = hint;
    return docs_.Ports().Dialogs().ZNDLBox(text, &prompt,
                                           ask ? std::optional<int>(4) : std::optional<int>(0),
                                           std::nullopt, 0, owner) == 6;
  }
  void Warn(const std::string& text) override {
    std::string prompt;
    docs_.Ports().Dialogs().ZNDLBox(text, &prompt, 0, 48);
  }
  void SetStatusText(const std::string& text) override {
    captureModule::SetStatusText(site_, text);
  }
  bool StoredVoiceNoteEmpty(app::DocModel& m, int32_t ident) override {
    return SoundModule::VoiceNoteIsEmpty({m.CurrentSection, m.SoundSection}, ident);
  }
  void SelectFootnote(int16_t doc, int32_t ident) override { notes_.Windows().SelectFootnote(doc, ident, true); }
  void SelectSound(int16_t doc, int32_t ident) override {
    if (voice_) voice_->Notes().SelectSound(doc, ident, true);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void HideMagnifier() override { docs_.Ports().Dialogs().HideMagnifier(); }
  void CloseReplaceDialog() override { replace_.CloseReplaceDialog(); }
  OCR::WordLayer& Layer() override { return site_.Ports().Layer(); }

 private:
  app::Documents& docs_;
  ProgramVoiceNotes* voice_;
  ProgramNotes& notes_;
  pageview::PageViewSite& site_;
  TextBoxModule::ReplaceDialogCloser& replace_;
};

class HighlightedVoiceNotes final : public Highlight::VoiceNoteMarks {
 public:
  explicit HighlightedVoiceNotes(ProgramVoiceNotes& v) : v_(v) {}
  bool VoiceNoteIsEmpty(int16_t doc, int32_t id) override { return v_.Notes().VoiceNoteIsEmpty(doc, id); }
  void AnnotateSounds(int16_t doc) override { v_.Notes().AnnotateSounds(doc); }
  void AnnotateBookmarks(int16_t doc) override { v_.Notes().AnnotateBookmarks(doc); }

 private:
  ProgramVoiceNotes& v_;
};

class HighlighterFrameBar final : public Highlight::HighlighterBar {
 public:
  explicit HighlighterFrameBar(app::Modes& modes) : modes_(modes) {}
  void CheckToolbarButton(int16_t button, bool pressed) override {
    modes_.CheckToolbarButton(button, pressed);
  }
  void CheckTool(app::CommandId id, bool checked) override { modes_.CheckTool(id, checked); }

 private:
  app::Modes& modes_;
};

}  // namespace

// What reading aloud asks, over the window it reads.
class ReadingParts final : public Reading::ReadingAnnotations,
                           public Reading::HighlighterRuns,
                           public Reading::LanguageTags {
 public:
  ReadingParts(Options::SpeechTest& options, Highlight::DocumentHighlights& h) : options_(options), h_(h) {}
  // The voice notes (null: none), which play where reading stops for them.
  ProgramVoiceNotes* voice = nullptr;
  void PlaySoundWhileReading(int16_t doc, int16_t soundId) override {
    if (voice) voice->Notes().PlaySoundWhileReading(doc, soundId);
  }
  void StopPlayingSoundWhileReading() override {
    if (voice) voice->Notes().StopPlayingSoundWhileReading();
  }
  // The Options dialog's speech test ends when its speech stops.
  bool SpeechTestRunning() override { return options_.SpeechTestRunning(); }
  void SpeechTestReset() override { options_.SpeechTestReset(); }

  // Reading::ReadingAnnotations
  int32_t NextBookmarkPosInImage(int16_t doc, int32_t word) override {
    return h_.NextBookmarkPosInImage(doc, word);
  }
  int32_t NextBookmarkPosInText(int16_t doc, int32_t position) override {
    return h_.NextBookmarkPosInText(doc, position);
  }
  int32_t NextEmptyNoteOrSoundPosInImage(int16_t doc, int32_t word) override {
    return h_.NextEmptyNoteOrSoundPosInImage(doc, word);
  }
  int32_t NextEmptyFootnoteOrSoundPosInText(int16_t doc, int32_t position) override {
    return h_.NextEmptyFootnoteOrSoundPosInText(doc, position);
  }
  int32_t NextSoundPosInImage(int16_t doc, int32_t word, int16_t& soundIndex) override {
    return h_.NextSoundPosInImage(doc, word, soundIndex);
  }
  int32_t NextSoundPosInText(int16_t doc, int32_t position, int32_t& tag) override {
    return h_.NextSoundPosInText(doc, position, tag);
  }
  int16_t GetSoundIdent(int16_t doc, int16_t index) override { return h_.GetSoundIdent(doc, index); }
  int32_t NextPageWithHighlights(int16_t doc, int32_t firstPage) override {
    return h_.NextPageWithHighlights(doc, firstPage);
  }
  int32_t ForeignLangAtImagePos(int16_t doc, int32_t word, int32_t fallback) override {
    return h_.ForeignLangAtImagePos(doc, word, fallback);
  }
  int32_t ForeignLangAtTextPos(int16_t doc, int32_t position, int32_t fallback) override {
    return h_.ForeignLangAtTextPos(doc, position, fallback);
  }
  int32_t ForeignLangAtCaret(int16_t doc, int32_t fallback) override {
    return h_.ForeignLangAtCaret(doc, fallback);
  }
  bool HasLanguageChanges(int16_t doc) override { return h_.HasLanguageChanges(doc); }

  // Reading::HighlighterRuns, on the window being read.
  int32_t NextHighlightPosInText(int32_t pos, int32_t& length, bool includeCurrent) override {
    return h_.NextHighlightPosInText(pos, length, includeCurrent);
  }
  int32_t PrevHighlightPosInText(int32_t pos, int32_t& length) override {
    return h_.PrevHighlightPosInText(pos, length);
  }
  int32_t NextHighlightPosInImage(int32_t word, int32_t& count, bool includeCurrent) override {
    return h_.NextHighlightPosInImage(word, count, includeCurrent);
  }
  int32_t PrevHighlightPosInImage(int32_t word, int32_t& count) override {
    return h_.PrevHighlightPosInImage(word, count);
  }

  // Reading::LanguageTags
  int32_t NextLangChangePosInText(int32_t pos) override { return h_.NextLangChangePosInText(pos); }
  int32_t NextLangChangePosInImage(int32_t word) override { return h_.NextLangChangePosInImage(word); }

 private:
  Options::SpeechTest& options_;
  Highlight::DocumentHighlights& h_;
};

namespace {
// What the spelling check asks: the language at a word or position.
class SpellingTagsOf final : public Spelling::SpellingLanguageTags {
 public:
  explicit SpellingTagsOf(Highlight::DocumentHighlights& h) : h_(h) {}
  int32_t AtImageWord(int16_t doc, int32_t word, int32_t fallback) override {
    return h_.ForeignLangAtImagePos(doc, word, fallback);
  }
  int32_t AtTextPosition(int16_t doc, int32_t position, int32_t fallback) override {
    return h_.ForeignLangAtTextPos(doc, position, fallback);
  }

 private:
  Highlight::DocumentHighlights& h_;
};
// The open documents as the pens ask them.
class PenDocuments final : public Highlight::HighlightCommandDocuments {
 public:
  PenDocuments(docwindow::FrameDocuments& documents, app::UserPorts& users)
      : documents_(documents), users_(users) {}
  int16_t ActiveDocTag() override { return documents_.ActiveDocTag(); }
  std::string CaptionName(int16_t doc) override { return documents_.GetMyCaptionName(doc); }
  void LogServerEvent(int code, const std::string& text) override { users_.LogServerEvent(code, text); }

 private:
  docwindow::FrameDocuments& documents_;
  app::UserPorts& users_;
};

}  // namespace

struct ProgramHighlights::Impl {
  pageview::PageViewSite& site;
  Impl(app::Documents& docs, pageview::PageViewSite& pv,
       Options::SpeechTest& options, ProgramNotes& notes, app::Modes& modes,
       ProgramVoiceNotes* voiceNotes, TextBoxModule::ReplaceDialogCloser& replace)
      : site(pv),
        documents(docs, pv, voiceNotes, notes, replace),
        bar(modes),
        voiceMarks(voiceNotes ? std::make_unique<HighlightedVoiceNotes>(*voiceNotes) : nullptr),
        highlights(documents, bar, voiceMarks.get()),
        reading(options, highlights),
        spellingTags(highlights) {
    reading.voice = voiceNotes;
  }
  HighlightedDocuments documents;
  HighlighterFrameBar bar;
  std::unique_ptr<HighlightedVoiceNotes> voiceMarks;
  Highlight::DocumentHighlights highlights;
  ReadingParts reading;
  SpellingTagsOf spellingTags;
  std::unique_ptr<PenDocuments> penDocuments;
};

ProgramHighlights::ProgramHighlights(app::Documents& docs, pageview::PageViewSite& site,
                                     Options::SpeechTest& speechTest, ProgramNotes& notes,
                                     app::Modes& modes, TextBoxModule::ReplaceDialogCloser& replace,
                                     Vocabulary::FrameVocabulary& vocabulary,
                                     Extraction::FrameExtraction& extraction,
                                     ProgramVoiceNotes* voiceNotes)
    : d_(std::make_unique<Impl>(docs, site, speechTest, notes, modes, voiceNotes, replace)),
      vocabulary_(vocabulary),
      extraction_(extraction) {}
bool ProgramHighlights::VocabularyHighlightRunning() { return vocabulary_.HighlightRunning(); }
bool ProgramHighlights::ExtractionRunning() { return extraction_.ExtractionRunning(false); }
ProgramHighlights::~ProgramHighlights() = default;

Reading::ReadingAnnotations& ProgramHighlights::ReadingAnnotations() { return d_->reading; }
Reading::HighlighterRuns& ProgramHighlights::ReadingHighlights() { return d_->reading; }
Reading::LanguageTags& ProgramHighlights::ReadingLanguages() { return d_->reading; }
Spelling::SpellingLanguageTags& ProgramHighlights::SpellingTags() { return d_->spellingTags; }
void ProgramHighlights::AddCommands(app::CommandRegistry& commands,
                                    docwindow::FrameDocuments& documents, app::UserPorts& users) {
  d_->penDocuments = std::make_unique<PenDocuments>(documents, users);
  Highlight::AddHighlightCommands(commands, *this, *d_->penDocuments);
}

bool ProgramHighlights::HighlighterActive() { return d_->highlights.HighlighterActive(); }
int32_t ProgramHighlights::CurrentHighlighterColor() { return d_->highlights.CurrentHighlighterColor(); }
bool ProgramHighlights::HighlighterCircle() { return d_->highlights.HighlighterCircle(); }
bool ProgramHighlights::PenChosen(int32_t colour, bool circle) {
  return d_->highlights.PenChosen(colour, circle);
}
void ProgramHighlights::SelectHighlighter(int16_t doc, int32_t colour, bool circle) {
  d_->highlights.SelectHighlighter(doc, colour, circle);
}
void ProgramHighlights::CancelHighlighter(int16_t doc) {
  SelectHighlighter(doc, Highlight::colour::kLeave, false);
}
void ProgramHighlights::DoHighlight(int16_t doc, int32_t colour, bool circle) {
  d_->highlights.DoHighlight(doc, colour, circle);
}
void ProgramHighlights::HighlightPointers(int16_t doc) { d_->highlights.HighlightPointers(doc); }
void ProgramHighlights::NormalPointers(int16_t doc) { d_->highlights.NormalPointers(doc); }
void ProgramHighlights::RefreshImageHighlights(int16_t doc) { d_->highlights.RefreshImageHighlights(doc); }
std::vector<ProgramHighlights::PrintBox> ProgramHighlights::PrintedHighlightBoxes(
    int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  return d_->highlights.PrintedHighlightBoxes(doc, page);
}
void ProgramHighlights::RestoreImageHSNB(int16_t doc) { d_->highlights.RestoreImageHSNB(doc); }
bool ProgramHighlights::AnnotationAtPosition(int32_t position, int16_t doc) {
  return d_->highlights.AnnotationAtPosition(position, doc);
}
bool ProgramHighlights::IsFootnoteWindow(int16_t doc) { return d_->highlights.IsFootnoteWindow(doc); }
bool ProgramHighlights::ConfirmRotateLoss(int16_t doc) { return d_->highlights.ConfirmRotateLoss(doc); }
bool ProgramHighlights::SetSelectionLanguage(int16_t doc, int32_t language) {
  return d_->highlights.SetSelectionLanguage(doc, language);
}
void ProgramHighlights::ShowFindObject() { d_->highlights.ShowFindObject(); }
bool ProgramHighlights::FindObjectOpen() const { return d_->highlights.FindObjectOpen(); }
bool ProgramHighlights::FindObjectActive() { return d_->highlights.FindObjectActive(); }
void ProgramHighlights::CloseFindObject() { d_->highlights.CloseFindObject(); }
bool ProgramHighlights::RefuseIfPageAnnotated(int16_t doc) {
  return d_->highlights.RefuseIfPageAnnotated(doc);
}
bool ProgramHighlights::RefuseIfPageMarked(int16_t doc) { return d_->highlights.RefuseIfPageMarked(doc); }
bool ProgramHighlights::ConfirmLoseLangTags(int16_t doc) { return d_->highlights.ConfirmLoseLangTags(doc); }

// ---- notes ----------------------------------------------------------------------------------

int32_t ProgramHighlights::NoteAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& index) {
  return d_->highlights.NoteAnchorFrom(doc, word, back, index);
}
int32_t ProgramHighlights::SoundAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& index) {
  return d_->highlights.SoundAnchorFrom(doc, word, back, index);
}

}  // namespace program
