// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/highlightswiring.h"
#include "app/program/voicenoteswiring.h"
#include "app/voicenotes/soundmodule.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/usersettings.h"
#include "app/options/optionsports.h"
#include "app/program/noteswiring.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/noteplacement.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/findobject.h"
#include "app/highlights/frmfindobject.h"
#include "app/highlights/guards.h"
#include "app/highlights/highlighter.h"
#include "app/highlights/langtags.h"
#include "app/highlights/positions.h"
#include "app/highlights/shapes.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/text/readingtext.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/spelling/spellingports.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/docstore/document.h"
#include "app/scanocr/pagewarnings.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }
int16_t ActiveDoc() { return app::Docs().ActiveDocTag(); }
uint32_t Rgb(int16_t n) { return viewerModule::ColorNumberToRGB(n); }

bool Recognised(int16_t doc) {
  frmChildDoc* w = Win(doc);
  return w && w->Data() && w->Data()->Fields.NumOcrPage > 0;
}

// The word numbering of a window's page: the page's word layer when it is
// recognised, else both numberings alike.
class WindowWords final : public Highlight::WordNumbering {
 public:
  explicit WindowWords(int16_t doc) : doc_(doc), layer_(Recognised(doc)) {}
  int32_t ToWordNumber(int32_t v) override {
    if (!layer_) return v;
    OCR::WordNumberToVirIndex(1, doc_);  // the layer is the window's page
    return OCR::VirIndexToWordNumber(v);
  }
  int32_t ToVirIndex(int32_t w) override { return layer_ ? OCR::WordNumberToVirIndex(w, doc_) : std::abs(w); }
  int32_t FirstWordOfNote(int32_t index, bool exact) override {
    if (!layer_) return Highlight::kNone;
    bool atWord = false;
    const int32_t v = OCR::VirGetFirstWordOfNote(doc_, static_cast<int16_t>(index), atWord);
    return !exact && !atWord ? v - 1 : v;
  }

 private:
  int16_t doc_;
  bool layer_;
};

// The notes, voice notes and bookmarks of a window.
class WindowFacts final : public Highlight::AnnotationFacts {
 public:
  explicit WindowFacts(frmChildDoc& w) : w_(w) {}
  std::string NoteText(int32_t index) override {
    // The open footnote's pane holds what the user typed into it.
    if (w_.OpenFootnoteIndex == index && w_.TextBox2Visible()) return w_.TextBox2().Text();
    return w_.Data() ? w_.Data()->Tables().GetNoteText(index) : std::string();
  }
  int32_t CurrentPage() override {
    app::DocModel* m = w_.Model();
    return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
  }
  bool VoiceNoteIsEmpty(int32_t ident) override {
    app::DocModel* m = w_.Model();
    return !m || SoundModule::VoiceNoteIsEmpty({m->CurrentSection, m->SoundSection}, ident);
  }
  std::vector<Highlight::BookmarkEntry> Bookmarks() override {
    std::vector<Highlight::BookmarkEntry> out;
    app::DocModel* m = w_.Model();
    if (!m || !m->ZNDLFile()) return out;
    auto marks = m->ZNDLFile()->Bookmarks();
    for (int32_t i = 1; marks && i <= marks->Count(); ++i) {
      const auto b = marks->Item(i);
      if (b && b->GetPage()) out.push_back({b->GetPage()->PageNumber(), b->Position()});
    }
    return out;
  }

 private:
  frmChildDoc& w_;
};

// The stored marks of a window's section, page by page into its Temp
// tables.
class WindowPages final : public Highlight::StoredPages {
 public:
  explicit WindowPages(frmChildDoc& w) : w_(w) {}
  int32_t PageCount() override {
    app::DocModel* m = w_.Model();
    auto pages = m && m->CurrentSection ? m->CurrentSection->Pages() : nullptr;
    return pages ? pages->Count() : 0;
  }
  void LoadTemp(int32_t page) override {
    app::DocModel* m = w_.Model();
    auto pages = m && m->CurrentSection ? m->CurrentSection->Pages() : nullptr;
    if (pages && w_.Data()) w_.Data()->UncachePageHSN(pages->Item(page));
  }

 private:
  frmChildDoc& w_;
};

bool Tell(const std::string& text, bool ask, zt::forms::Form* owner = nullptr, std::string prompt = {}) {
  const int16_t answer = varModule::ZNDLBox(text, &prompt, ask ? std::optional<int>(4) : std::optional<int>(0),
                                            std::nullopt, 0, owner);
  return answer == 6;
}

}  // namespace


namespace {

// One document window as the highlighter uses it.
class WindowAdapter final : public Highlight::HighlightWindow {
 public:
  WindowAdapter(ProgramHighlights& owner, frmChildDoc& w, int16_t doc)
      : owner_(owner), w_(w), doc_(doc), words_(doc) {}
  bool IsDisplayingText() override { return w_.IsDisplayingText(); }
  app::AnnotationTables* Tables() override { return w_.Data() ? &w_.Data()->Tables() : nullptr; }
  Highlight::WordNumbering& Words() override { return words_; }
  ATX45Lib::TextDocument* TextBox() override { return &w_.TextBox(); }
  int32_t SelectStartWord() override { return w_.Neighbours().PageView().SelectStartWord(doc_); }
  int32_t SelectLength() override { return w_.Neighbours().PageView().SelectLength(doc_); }
  void RemoveImageSelection() override { w_.RemoveImageSelection(); }
  void CollapseImageSelection() override { w_.Neighbours().PageView().CollapseImageSelection(doc_); }
  void CacheHSN() override {
    if (w_.Data()) w_.Data()->CacheHSN(false);
  }
  void RedrawHighlights() override { owner_.RefreshImageHighlights(doc_); }
  void MarkDirty() override { w_.MarkDirty(); }
  void SetContainsComplexText() override {
    if (w_.Model()) w_.Model()->ContainsComplexText = true;
  }
  void HighlightPointers(bool) override {
    zt::Guard("HighlightPointers", [&] { w_.TakeFocus(); });
    w_.TextBox1().SetMousePointerCode(10);
    w_.TextBox2().SetMousePointerCode(10);
  }
  void NormalPointers() override {
    w_.TextBox1().SetMousePointerCode(3);
    w_.TextBox2().SetMousePointerCode(3);
  }

 private:
  ProgramHighlights& owner_;
  frmChildDoc& w_;
  int16_t doc_;
  WindowWords words_;
};

class FrameBar final : public Highlight::HighlighterBar {
 public:
  void CheckToolbarButton(int16_t button, bool pressed) override {
    StateModule::CheckToolbarButton(button, pressed);
  }
  void CheckTool(const std::string& id, bool checked) override { StateModule::CheckTool(id, checked); }
};

Highlight::HighlighterSettings SettingsNow() {
  Highlight::HighlighterSettings s;
  s.HighlightColorNumber = app::Settings.HighlightColorNumber;
  s.TextHighlightMode = app::Settings.TextHighlightMode;
  s.TextColorNumber = app::Settings.TextColorNumber;
  s.BackgroundColorNumber = app::Settings.BackgroundColorNumber;
  return s;
}

// The Find Object window's view of the active document.
class ActiveDocument final : public Highlight::FindTarget {
 public:
  bool HasDocument() override { return W() != nullptr; }
  bool HasCurrentPage() override {
    frmChildDoc* w = W();
    return w && w->Model() && w->Model()->CurrentSection && w->Model()->CurrentPage();
  }
  bool IsImage() override {
    frmChildDoc* w = W();
    return w && w->IsDisplayingPicture();
  }
  int32_t PageCount() override {
    frmChildDoc* w = W();
    return w ? WindowPages(*w).PageCount() : 0;
  }
  int32_t CurrentPage() override {
    frmChildDoc* w = W();
    return w ? WindowFacts(*w).CurrentPage() : 0;
  }
  void GoToPage(int32_t page) override { fileModule::GoToPage(ActiveDoc(), page); }
  int32_t SelectStartWord() override {
    frmChildDoc* w = W();
    return w ? w->Neighbours().PageView().SelectStartWord(ActiveDoc()) : 1;
  }
  void SetSelectStartWord(int32_t word) override {
    if (frmChildDoc* w = W()) w->Neighbours().PageView().SetImageSelection(ActiveDoc(), word, 0);
  }
  void SelectImageWords(int32_t word) override {
    pageview::PageWindow* pw = W() ? pageview::WindowPartOf(*W()) : nullptr;
    if (pw) Selection::SetImageSelectionAndScroll(*pw, word, 0);
  }
  template <class F>
  auto OnImage(F&& f) {
    const int16_t doc = ActiveDoc();
    frmChildDoc* w = Win(doc);
    WindowWords words(doc);
    static app::AnnotationTables none;
    WindowFacts facts(*w);
    Highlight::ImagePositions pos(w->Data() ? w->Data()->Tables() : none, words, facts);
    return f(pos);
  }
  int32_t NextNotePosInImage(int32_t word, int16_t& index) override {
    return OnImage([&](Highlight::ImagePositions& p) { return p.NextNotePosInImage(word, index); });
  }
  int32_t NextSoundPosInImage(int32_t word, int16_t& index) override {
    return OnImage([&](Highlight::ImagePositions& p) { return p.NextSoundPosInImage(word, index); });
  }
  int32_t NextHighlightPosInImage(int32_t word, int32_t& length) override {
    return OnImage([&](Highlight::ImagePositions& p) { return p.NextHighlightPosInImage(word, length, false); });
  }
  int32_t NextBookmarkPosInImage(int32_t word) override {
    return OnImage([&](Highlight::ImagePositions& p) { return p.NextBookmarkPosInImage(word); });
  }
  template <class F>
  int32_t OnPages(F&& f) {
    frmChildDoc* w = W();
    if (!w || !w->Data()) return -1;
    WindowPages pages(*w);
    return f(w->Data()->Tables(), pages);
  }
  int32_t NextPageWithNotes(int32_t first) override {
    return OnPages([&](app::AnnotationTables& t, WindowPages& p) { return Highlight::NextPageWithNotes(t, p, first); });
  }
  int32_t NextPageWithSounds(int32_t first) override {
    return OnPages([&](app::AnnotationTables& t, WindowPages& p) { return Highlight::NextPageWithSounds(t, p, first); });
  }
  int32_t NextPageWithHighlights(int32_t first) override {
    return OnPages(
        [&](app::AnnotationTables& t, WindowPages& p) { return Highlight::NextPageWithHighlights(t, p, first); });
  }
  void FoundNote(int16_t index) override {
    frmChildDoc* w = W();
    if (!w || !w->Data() || index < 1) return;
    if (w->Data()->Tables().GetNoteType(index) == app::notetype::kFootnote)
      w->Neighbours().Highlights().SelectFootnote(ActiveDoc(), w->Data()->Tables().GetNoteIdent(index), true);
  }
  void FoundSound(int16_t index) override {
    frmChildDoc* w = W();
    if (w && w->Data() && index >= 1)
      w->Neighbours().Highlights().SelectSound(ActiveDoc(), w->Data()->Tables().GetSoundIdent(index), true);
  }
  int32_t TextSelStart() override {
    frmChildDoc* w = W();
    return w ? w->TextBox().SelStart() : 0;
  }
  void SelectText(int32_t start, int32_t length) override {
    frmChildDoc* w = W();
    if (!w) return;
    ATX45Lib::TextDocument& box = w->TextBox();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    box.SetWriteProtect(protect);
  }
  // An anchor run of another kind right at the position is passed over.
  int32_t NextTag(int32_t position, int32_t& length, int32_t base) {
    frmChildDoc* w = W();
    if (!w) return Highlight::kNotFoundPosition;
    Highlight::HighlightColours colours(Rgb);
    Highlight::TextPositions pos(w->TextBox(), colours);
    for (int32_t tries = 0; tries < 4000; ++tries) {
      int32_t tag = 0;
      const int32_t r = pos.NextTagPosInText(position, true, tag, length, base, base + Highlight::kTagSpan);
      if (r >= Highlight::kNotFoundPosition || Highlight::TagOfKind(tag, base)) return r;
      position = r + std::max(length, 1);
    }
    return Highlight::kNotFoundPosition;
  }
  int32_t NextFootnotePosInText(int32_t position, int32_t& length) override {
    return NextTag(position, length, Highlight::kFootnoteTag);
  }
  int32_t NextSoundPosInText(int32_t position, int32_t& length) override {
    return NextTag(position, length, Highlight::kSoundTag);
  }
  int32_t NextBookmarkPosInText(int32_t position, int32_t& length) override {
    return NextTag(position, length, Highlight::kBookmarkTag);
  }
  int32_t NextHighlightPosInText(int32_t position, int32_t& length) override {
    frmChildDoc* w = W();
    if (!w) return -1;
    Highlight::HighlightColours colours(Rgb);
    return Highlight::TextPositions(w->TextBox(), colours).NextHighlightPosInText(position, length, false);
  }
  void LetEventsRun() override { zt::forms::Runtime::DoEvents(); }
  void Log(const std::string& text) override { zt::Report(false, text); }

 private:
  static frmChildDoc* W() { return Win(ActiveDoc()); }
};

}  // namespace

// What reading aloud asks, over the window it reads.
class ReadingParts final : public Reading::ReadingNeighbours,
                           public Reading::HighlighterRuns,
                           public Reading::LanguageTags {
 public:
  explicit ReadingParts(Options::SpeechTest& options) : options_(options) {}
  // The voice notes (null: none), which play where reading stops for them.
  ProgramVoiceNotes* voice = nullptr;
  void PlaySoundWhileReading(int16_t doc, int16_t soundId) override {
    if (voice) voice->PlaySoundWhileReading(doc, soundId);
  }
  void StopPlayingSoundWhileReading() override {
    if (voice) voice->StopPlayingSoundWhileReading();
  }
  // The Options dialog's speech test ends when its speech stops.
  bool SpeechTestRunning() override { return options_.SpeechTestRunning(); }
  void SpeechTestReset() override { options_.SpeechTestReset(); }

  template <class F, class R>
  static R OnImage(int16_t doc, R none, F&& f) {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return none;
    WindowWords words(doc);
    WindowFacts facts(*w);
    Highlight::ImagePositions pos(w->Data()->Tables(), words, facts);
    return f(pos, *w, words);
  }
  template <class F, class R>
  static R OnText(int16_t doc, R none, F&& f) {
    frmChildDoc* w = Win(doc);
    if (!w) return none;
    Highlight::HighlightColours colours(Rgb);
    Highlight::TextPositions pos(w->TextBox(), colours);
    return f(pos, *w);
  }

  // Reading::ReadingNeighbours
  int32_t NextBookmarkPosInImage(int16_t doc, int32_t word) override {
    return OnImage(doc, Reading::kNoStop, [&](auto& p, auto&, auto&) { return p.NextBookmarkPosInImage(word); });
  }
  int32_t NextBookmarkPosInText(int16_t doc, int32_t position) override {
    return OnText(doc, Reading::kNoStop, [&](auto& p, auto&) {
      int32_t tag = 0, length = 0;
      return p.NextBookmarkPosInText(position, false, tag, length);
    });
  }
  int32_t NextEmptyNoteOrSoundPosInImage(int16_t doc, int32_t word) override {
    return OnImage(doc, -1, [&](auto& p, auto&, auto&) { return p.NextEmptyNoteOrSoundPosInImage(word); });
  }
  int32_t NextEmptyFootnoteOrSoundPosInText(int16_t doc, int32_t position) override {
    return OnText(doc, -1, [&](auto& p, frmChildDoc& w) {
      auto footnoteEmpty = [&](int32_t id) {
        if (!w.Data()) return false;
        const app::AnnotationTables& t = w.Data()->Tables();
        for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
          if (t.GetNoteIdent(i) == id) return Highlight::IsBlankText(WindowFacts(w).NoteText(i));
        return false;
      };
      auto soundEmpty = [&](int32_t id) { return voice && voice->VoiceNoteIsEmpty(doc, id); };
      const int32_t r = p.NextEmptyFootnoteOrSoundPosInText(position, false, footnoteEmpty, soundEmpty);
      return r >= Highlight::kNotFoundPosition ? -1 : r;
    });
  }
  int32_t NextSoundPosInImage(int16_t doc, int32_t word, int16_t& soundIndex) override {
    return OnImage(doc, -1, [&](auto& p, auto&, auto&) { return p.NextSoundPosInImage(word, soundIndex); });
  }
  int32_t NextSoundPosInText(int16_t doc, int32_t position, int32_t& tag) override {
    return OnText(doc, Reading::kNoStop, [&](auto& p, auto&) {
      int32_t length = 0;
      return p.NextSoundPosInText(position, false, tag, length);
    });
  }
  int16_t GetSoundIdent(int16_t doc, int16_t index) override {
    frmChildDoc* w = Win(doc);
    return w && w->Data() ? static_cast<int16_t>(w->Data()->Tables().GetSoundIdent(index)) : 0;
  }
  int32_t NextPageWithHighlights(int16_t doc, int32_t firstPage) override {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return 0;
    WindowPages pages(*w);
    return std::max(Highlight::NextPageWithHighlights(w->Data()->Tables(), pages, firstPage), 0);
  }
  int32_t ForeignLangAtImagePos(int16_t doc, int32_t word, int32_t fallback) override {
    return OnImage(doc, fallback, [&](auto&, frmChildDoc& w, WindowWords& words) {
      return Highlight::ForeignLangAtImagePos(w.Data()->Tables(), words, word, fallback);
    });
  }
  int32_t ForeignLangAtTextPos(int16_t doc, int32_t position, int32_t fallback) override {
    return OnText(doc, fallback,
                  [&](auto&, frmChildDoc& w) { return Highlight::ForeignLangAtTextPos(w.TextBox(), position, fallback); });
  }
  int32_t ForeignLangAtCaret(int16_t doc, int32_t fallback) override {
    frmChildDoc* w = Win(doc);
    if (!w) return fallback;
    if (w->IsDisplayingPicture())
      return ForeignLangAtImagePos(doc, w->Neighbours().PageView().SelectStartWord(doc), fallback);
    return Highlight::ForeignLangAtCaret(w->TextBox(), fallback);
  }
  bool HasLanguageChanges(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w) return false;
    if (w->IsDisplayingPicture()) return w->Data() && w->Data()->Tables().GetNumLangTags() > 0;
    return Highlight::NextLangChangePosInText(w->TextBox(), 0) < Highlight::kNotFoundPosition;
  }

  // Reading::HighlighterRuns, on the window being read.
  int32_t NextHighlightPosInText(int32_t pos, int32_t& length, bool includeCurrent) override {
    length = 0;
    return OnText(ActiveDoc(), -1,
                  [&](auto& p, auto&) { return p.NextHighlightPosInText(pos, length, includeCurrent); });
  }
  int32_t PrevHighlightPosInText(int32_t pos, int32_t& length) override {
    length = 0;
    return OnText(ActiveDoc(), -1, [&](auto& p, auto&) { return p.PrevHighlightPosInText(pos, length); });
  }
  int32_t NextHighlightPosInImage(int32_t word, int32_t& count, bool includeCurrent) override {
    count = 0;
    return OnImage(ActiveDoc(), -1,
                   [&](auto& p, auto&, auto&) { return p.NextHighlightPosInImage(word, count, includeCurrent); });
  }
  int32_t PrevHighlightPosInImage(int32_t word, int32_t& count) override {
    count = 0;
    return OnImage(ActiveDoc(), -1, [&](auto& p, auto&, auto&) { return p.PrevHighlightPosInImage(word, count); });
  }

  // Reading::LanguageTags
  int32_t NextLangChangePosInText(int32_t pos) override {
    frmChildDoc* w = Win(ActiveDoc());
    return w ? Highlight::NextLangChangePosInText(w->TextBox(), pos) : Reading::kNoPosition;
  }
  int32_t NextLangChangePosInImage(int32_t word) override {
    return OnImage(ActiveDoc(), Reading::kNoPosition, [&](auto&, frmChildDoc& w, WindowWords& words) {
      return Highlight::NextLangChangePosInImage(w.Data()->Tables(), words, word);
    });
  }

 private:
  Options::SpeechTest& options_;
};

// What the spelling check asks: the language at a word or position.
class SpellingTagsOf final : public Spelling::SpellingLanguageTags {
 public:
  explicit SpellingTagsOf(ReadingParts& reading) : reading_(reading) {}
  int32_t AtImageWord(int16_t doc, int32_t word, int32_t fallback) override {
    return reading_.ForeignLangAtImagePos(doc, word, fallback);
  }
  int32_t AtTextPosition(int16_t doc, int32_t position, int32_t fallback) override {
    return reading_.ForeignLangAtTextPos(doc, position, fallback);
  }

 private:
  ReadingParts& reading_;
};

struct ProgramHighlights::Impl {
  explicit Impl(Options::SpeechTest& options) : reading(options) {}
  Highlight::Highlighter highlighter{SettingsNow(), Rgb,
                                     [](const std::string& q) { return Tell(q, true, nullptr, Highlight::kChangePrompt); }};
  bool settingsRead = false;
  FrameBar bar;
  ReadingParts reading;
  SpellingTagsOf spellingTags{reading};
  ActiveDocument active;

  // The starting colour is the setting's at the first use (after the
  // settings were loaded); the text colours follow the settings as they
  // are now.
  Highlight::Highlighter& H() {
    if (!settingsRead) {
      highlighter = Highlight::Highlighter(SettingsNow(), Rgb, [](const std::string& q) { return Tell(q, true, nullptr, Highlight::kChangePrompt); });
      settingsRead = true;
    } else {
      highlighter.UpdateTextColours(SettingsNow());
    }
    return highlighter;
  }
};

ProgramHighlights::ProgramHighlights(Options::SpeechTest& speechTest, ProgramNotes* notes,
                                     std::function<bool()> vocabularyRunning, ProgramVoiceNotes* voiceNotes,
                                     std::function<bool()> extractionRunning)
    : d_(std::make_unique<Impl>(speechTest)),
      vocabularyRunning_(std::move(vocabularyRunning)),
      extractionRunning_(std::move(extractionRunning)),
      notes_(notes),
      voiceNotes_(voiceNotes) {
  d_->reading.voice = voiceNotes;
}
bool ProgramHighlights::VocabularyHighlightRunning() { return vocabularyRunning_ && vocabularyRunning_(); }
bool ProgramHighlights::ExtractionRunning() { return extractionRunning_ && extractionRunning_(); }
ProgramHighlights::~ProgramHighlights() = default;

Reading::ReadingNeighbours& ProgramHighlights::ReadingNeighbours() { return d_->reading; }
Reading::HighlighterRuns& ProgramHighlights::ReadingHighlights() { return d_->reading; }
Reading::LanguageTags& ProgramHighlights::ReadingLanguages() { return d_->reading; }
Spelling::SpellingLanguageTags& ProgramHighlights::SpellingTags() { return d_->spellingTags; }

bool ProgramHighlights::HighlighterActive() { return d_->H().State().Active; }
int32_t ProgramHighlights::CurrentHighlighterColor() { return d_->H().State().Color; }
bool ProgramHighlights::HighlighterCircle() { return d_->H().State().Circle; }

bool ProgramHighlights::PenChosen(int32_t colour, bool circle) {
  const Highlight::HighlighterState& s = d_->H().State();
  return s.Active && s.Color == colour && s.Circle == circle;
}

void ProgramHighlights::SelectHighlighter(int16_t doc, int32_t colour, bool circle) {
  zt::Guard("SelectHighlighter", [&] {
    frmChildDoc* w = Win(doc);
    if (!w) {
      d_->H().SelectHighlighter(nullptr, d_->bar, colour, circle);
      return;
    }
    WindowAdapter window(*this, *w, doc);
    d_->H().SelectHighlighter(&window, d_->bar, colour, circle);
  });
}

void ProgramHighlights::CancelHighlighter(int16_t doc) { SelectHighlighter(doc, Highlight::colour::kLeave, false); }

void ProgramHighlights::DoHighlight(int16_t doc, int32_t colour, bool circle) {
  frmChildDoc* w = Win(doc);
  if (!w) return;
  WindowAdapter window(*this, *w, doc);
  d_->H().DoHighlight(window, colour, circle);
}

void ProgramHighlights::HighlightPointers(int16_t doc) {
  // The text boxes ask on every move of the mouse: once is enough.
  frmChildDoc* w = Win(doc);
  if (w && w->TextBox1().MousePointerCode() != 10)
    WindowAdapter(*this, *w, doc).HighlightPointers(d_->H().State().Circle);
}

void ProgramHighlights::NormalPointers(int16_t doc) {
  if (frmChildDoc* w = Win(doc)) WindowAdapter(*this, *w, doc).NormalPointers();
}

void ProgramHighlights::RefreshImageHighlights(int16_t doc) {
  zt::Guard("RefreshImageHighlights", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    t.ImageControlRemoveHighlightAnnotations();
    pageview::PageWindow* pw = pageview::WindowPartOf(*w);
    if (!pw || t.GetNumHighlights() == 0) return;
    const Reading::ReadingPage page = ocrglue::ReadingPageOf(*w);
    if (!page.recognised) return;
    Highlight::PageBoxes boxes;
    boxes.words.reserve(page.words.size());
    for (const Reading::PageWord& pw2 : page.words)
      boxes.words.push_back({{pw2.left, pw2.top, pw2.right, pw2.bottom}, pw2.line});
    for (const Reading::PageLine& l : page.lines) boxes.lines.push_back({l.left, l.top, l.right, l.bottom});
    WindowWords words(doc);
    for (const Highlight::HighlightShape& s : Highlight::HighlightShapes(t, words, d_->H().State().Color)) {
      const bool circle = s.kind == 12;
      if (circle ? !w->ShowCircleAnns : !w->ShowHighlightingAnns) continue;
      const uint32_t rgb = Rgb(static_cast<int16_t>(s.colour));
      for (const Highlight::Box& b : Highlight::RangeBoxes(boxes, s.first, s.count, s.widening)) {
        Imaging::AnnotationRef a =
            circle ? Imaging::ImgControlAddEllipse(pw->Image(), rgb, b.left, b.top, b.right, b.bottom)
                   : Imaging::ImgControlAddRect(pw->Image(), rgb, false, b.left, b.top, b.right, b.bottom);
        if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a))
          t.AddAnnObjectToList(circle ? app::AnnListKind::kHighlightCircle : app::AnnListKind::kHighlight, own);
      }
    }
  });
}

std::vector<ProgramHighlights::PrintBox> ProgramHighlights::PrintedHighlightBoxes(
    int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  std::vector<PrintBox> out;
  zt::Guard("DrawAnnotationsForPrinting", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model() || !page) return;
    app::AnnotationTables& own = w->Data()->Tables();
    app::AnnotationTables scratch;
    app::AnnotationTables* t = &own;
    if (w->Model()->CurrentPage() != page) {
      w->Data()->UncachePageHSN(page);
      const int32_t n = own.GetNumHighlightsTemp();
      if (n <= 0) return;
      scratch.RedimHighlights(n);
      scratch.SetNumHighlights(n);
      for (int32_t i = 1; i <= n; ++i) {
        scratch.SetHighlightStart(i, own.GetHighlightStartTemp(i));
        scratch.SetHighlightLength(i, own.GetHighlightLengthTemp(i));
        scratch.SetHighlightColor(i, own.GetHighlightColorTemp(i));
        scratch.SetHighlightEllipse(i, own.GetHighlightEllipseTemp(i));
      }
      t = &scratch;
      if (!page->ContainsOCRInfo()) return;
      // The page's words take the window's place in the pool meanwhile.
      OCR::ReleaseOCRPage(doc);
      OCR::LoadDocumentOCRPage(doc, page);
    }
    if (t->GetNumHighlights() == 0) return;
    const Reading::ReadingPage rp = ocrglue::ReadingPageOf(*w);
    if (!rp.recognised) return;
    Highlight::PageBoxes boxes;
    for (const Reading::PageWord& pw : rp.words) boxes.words.push_back({{pw.left, pw.top, pw.right, pw.bottom}, pw.line});
    for (const Reading::PageLine& l : rp.lines) boxes.lines.push_back({l.left, l.top, l.right, l.bottom});
    WindowWords words(doc);
    for (const Highlight::HighlightShape& s : Highlight::HighlightShapes(*t, words, d_->H().State().Color)) {
      const uint32_t rgb = Rgb(static_cast<int16_t>(s.colour));
      for (const Highlight::Box& b : Highlight::RangeBoxes(boxes, s.first, s.count, s.widening))
        out.push_back({b.left, b.top, b.right, b.bottom, rgb, s.kind == 12});
    }
  });
  return out;
}

void ProgramHighlights::RestoreImageHSNB(int16_t doc) {
  zt::Guard("RestoreImageHSNB", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture() || !Recognised(doc)) return;
    // Highlights on words the page no longer has (after a new recognition)
    // go, never drawn at a place that is no longer theirs.
    const Reading::ReadingPage page = ocrglue::ReadingPageOf(*w);
    if (page.recognised) {
      WindowWords words(doc);
      const int32_t last = words.ToWordNumber(static_cast<int32_t>(page.words.size()));
      Highlight::ImageHighlights table(w->Data()->Tables(), words);
      const int32_t dropped = table.DropStaleHighlights(last);
      if (dropped > 0) {
        w->Data()->CacheHSN(false);
        w->MarkDirty();
        captureModule::SetStatusText(std::to_string(dropped) + (dropped == 1 ? " highlight was" : " highlights were") +
                                     " removed: the page no longer has their words.");
      }
    }
    RefreshImageHighlights(doc);
  });
  if (frmChildDoc* w = Win(doc); w && w->IsDisplayingPicture()) w->Neighbours().Notes().AnnotateNotes(doc);
  if (voiceNotes_) {
    voiceNotes_->AnnotateSounds(doc);
    voiceNotes_->AnnotateBookmarks(doc);
  }
}

bool ProgramHighlights::AnnotationAtPosition(int32_t position, int16_t doc) {
  return zt::GuardValue("AnnotationAtPosition", false, [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return false;
    const app::AnnotationTables& t = w->Data()->Tables();
    WindowWords words(doc);
    WindowFacts facts(*w);
    Highlight::ImagePositions positions(t, words, facts);
    const bool image = w->IsDisplayingPicture();
    int32_t wordId = position;
    if (image && Recognised(doc)) {
      OCR::WordNumberToVirIndex(1, doc);  // the layer is the window's page
      wordId = OCR::VirGetWordID(position);
    } else if (image) {
      wordId = 0;
    }
    const std::string message = Highlight::AnchorBlockedMessage(positions, t, words, position, image, wordId);
    if (message.empty()) return false;
    std::string prompt;
    varModule::ZNDLBox(message, &prompt, 0, 48);
    return true;
  });
}

docwindow::HighlightSeam& ProgramHighlights::Notes() {
  return notes_ ? static_cast<docwindow::HighlightSeam&>(*notes_) : none_;
}

int16_t ProgramHighlights::NotePlacementKind() { return Notes().NotePlacementKind(); }
int32_t ProgramHighlights::SelectedFootnoteId() { return Notes().SelectedFootnoteId(); }
void ProgramHighlights::SetSelectedFootnoteId(int32_t id) { Notes().SetSelectedFootnoteId(id); }
void ProgramHighlights::CancelCreateNote() { Notes().CancelCreateNote(); }
void ProgramHighlights::ContinueCreateStickyOrTextOrVoiceNote(int16_t doc, int32_t x, int32_t y) {
  Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, x, y);
}
void ProgramHighlights::MoveNoteAnchor(int16_t doc, int32_t noteId, int32_t word) {
  Notes().MoveNoteAnchor(doc, noteId, word);
}
int32_t ProgramHighlights::NoteIdent(int16_t doc, int32_t index) { return Notes().NoteIdent(doc, index); }
void ProgramHighlights::SelectFootnote(int16_t doc, int32_t id, bool flag) { Notes().SelectFootnote(doc, id, flag); }
void ProgramHighlights::OpenFootnote(int16_t doc, int32_t id, int32_t position) {
  Notes().OpenFootnote(doc, id, position);
}
void ProgramHighlights::CloseFootnote(int16_t doc) { Notes().CloseFootnote(doc); }
int32_t ProgramHighlights::GetNoteIndexFromID(int16_t doc, int32_t id) { return Notes().GetNoteIndexFromID(doc, id); }
void ProgramHighlights::NoteTextAnchorSelect(int16_t doc, int32_t id) { Notes().NoteTextAnchorSelect(doc, id); }

bool ProgramHighlights::IsFootnoteWindow(int16_t doc) {
  frmChildDoc* w = Win(doc);
  app::DocModel* m = w ? w->Model() : nullptr;
  return m && m->IsSubDocument && m->SubDocumentType == 2 && m->FootnoteID >= 1;
}

bool ProgramHighlights::ConfirmRotateLoss(int16_t doc) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data()) return true;
  app::AnnotationTables& t = w->Data()->Tables();
  const bool highlights = Highlight::PageHasHighlights(t), languages = Highlight::PageHasLangTags(t);
  // What the turned page loses: its edited recognition, its zones and
  // overrides (which go with it), its highlighting and language marks.
  OCR::PageMarks marks;
  marks.modifiedOCR = w->Model() && w->Model()->CurrentPage() && w->Model()->CurrentPage()->ContainsModifiedOCRInfo();
  marks.zoneEdited = w->bZoneEdited || w->Neighbours().Ocr().ZonesChangedOnPage(doc);
  marks.hiddenNotes = Highlight::PageHasHiddenNotes(t);
  marks.highlights = highlights;
  marks.languageMarks = languages;
  if (OCR::PreserveInfoRotate(marks, [](const std::string& text, const std::string& hint) {
        return Tell(text, true, nullptr, hint);
      }))
    return false;
  // The rotated page is recognised anew: its words are no longer these.
  if (highlights) t.SetNumHighlights(0);
  if (languages) t.SetNumLangTags(0);
  if (highlights || languages) {
    t.ImageControlRemoveHighlightAnnotations();
    w->Data()->CacheHSN(false);
  }
  return true;
}

bool ProgramHighlights::SetSelectionLanguage(int16_t doc, int32_t language) {
  bool done = false;
  zt::Guard("ComboLanguageClicked", [&] {
    frmChildDoc* w = Win(doc);
    if (!w) return;
    if (!w->IsDisplayingPicture()) {
      if (w->TextBox().SelLength() <= 0) return;
      Highlight::SetTextSelectionLanguage(w->TextBox(), language);
      if (w->Model()) w->Model()->ContainsComplexText = true;
    } else {
      docwindow::PageViewSeam& view = w->Neighbours().PageView();
      const int32_t start = view.SelectStartWord(doc), length = view.SelectLength(doc);
      if (length <= 0 || !w->Data()) {
        captureModule::SetStatusText("Some text must be selected in order to change the language.");
        return;
      }
      WindowWords words(doc);
      Highlight::ImageLangTags tags(w->Data()->Tables(), words);
      if (!tags.RemoveImageLangTags(start, length)) return;
      tags.AddImageLangTags(start, length, language);
      w->Data()->CacheHSN(false);
    }
    w->MarkDirty();
    done = true;
  });
  return done;
}

void ProgramHighlights::ShowFindObject() {
  zt::Guard("mnuSearchObject_Click", [&] {
    Highlight::FindObjectServices services;
    services.tell = [](const std::string& text, bool ask, zt::forms::Form& owner) { return Tell(text, ask, &owner); };
    services.showHelp = [](const std::string& topic) { HelpModule::ShowHelpTopic(topic); };
    Highlight::frmFindObject form(d_->active, std::move(services));
    ++app::ModalDialogDepth;
    struct Lower {
      ~Lower() { --app::ModalDialogDepth; }
    } lower;
    form.Show(true);
  });
}

namespace {
// The voice notes and the document's bookmarks on the shown page.
Highlight::PageFacts ShownPageFacts(frmChildDoc& w) {
  Highlight::PageFacts facts;
  const app::AnnotationTables& t = w.Data()->Tables();
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i)
    if (t.GetSoundIdent(i) >= 1) facts.hasSounds = true;
  app::DocModel* m = w.Model();
  if (m && m->ZNDLFile() && m->CurrentPage()) {
    auto marks = m->ZNDLFile()->Bookmarks();
    for (int32_t i = 1; marks && i <= marks->Count(); ++i)
      if (marks->Item(i) && marks->Item(i)->GetPage() == m->CurrentPage()) facts.hasFileBookmarks = true;
  }
  return facts;
}
}  // namespace

bool ProgramHighlights::RefuseIfPageAnnotated(int16_t doc) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data()) return false;
  return Highlight::RefuseIfPageAnnotated(w->Data()->Tables(), ShownPageFacts(*w),
                                          [](const std::string& text, bool ask) { return Tell(text, ask); });
}

bool ProgramHighlights::RefuseIfPageMarked(int16_t doc) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data()) return false;
  return Highlight::RefuseIfPageMarked(w->Data()->Tables(), ShownPageFacts(*w),
                                       [](const std::string& text, bool ask) { return Tell(text, ask); });
}

bool ProgramHighlights::ConfirmLoseLangTags(int16_t doc) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data()) return true;
  return Highlight::ConfirmLoseLangTags(w->Data()->Tables(),
                                        [](const std::string& text, bool ask) { return Tell(text, ask); });
}

// ---- voice notes and bookmarks --------------------------------------------------------------

int32_t ProgramHighlights::SelectedSoundId() { return voiceNotes_ ? voiceNotes_->SelectedVoiceNote() : -1; }
void ProgramHighlights::SetSelectedSoundId(int32_t id) {
  if (voiceNotes_) voiceNotes_->SetSelectedSoundId(id);
}
void ProgramHighlights::SelectSound(int16_t doc, int32_t id, bool flag) {
  if (voiceNotes_) voiceNotes_->SelectSound(doc, id, flag);
}
void ProgramHighlights::PlayOrEditSoundAnnotation(int16_t doc, int32_t id) {
  if (voiceNotes_) voiceNotes_->PlayOrEditSoundAnnotation(doc, id);
}
int32_t ProgramHighlights::GetSoundNumFromID(int16_t doc, int32_t id) {
  return voiceNotes_ ? voiceNotes_->GetSoundNumFromID(doc, id) : -1;
}
void ProgramHighlights::SelectSoundInText(int16_t doc, int32_t id) {
  if (voiceNotes_) voiceNotes_->SelectSoundInText(doc, id);
}
bool ProgramHighlights::SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top) {
  return voiceNotes_ && voiceNotes_->SoundAnchorCorner(doc, id, left, top);
}
int32_t ProgramHighlights::SoundAtXY(int16_t doc, int32_t x, int32_t y) {
  return voiceNotes_ ? voiceNotes_->SoundAtXY(doc, x, y) : -1;
}
int32_t ProgramHighlights::BookmarkAtXY(int16_t doc, int32_t x, int32_t y) {
  return voiceNotes_ ? voiceNotes_->BookmarkAtXY(doc, x, y) : -1;
}
void ProgramHighlights::OpenClickedBookmark(int16_t doc, int32_t bookmark) {
  if (voiceNotes_) voiceNotes_->OpenClickedBookmark(doc, bookmark);
}
void ProgramHighlights::ResetBookmarkCache(int16_t doc) {
  if (voiceNotes_) voiceNotes_->ResetBookmarkCache(doc);
}

}  // namespace program
