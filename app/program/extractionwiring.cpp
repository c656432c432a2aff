// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/extractionwiring.h"

#include <optional>

#include "app/bubblenotes/teachernotetext.h"
#include "app/common/tagproplist.h"
#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/programstate.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docprops/printing.h"
#include "app/documents/formats/formatsface.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/extraction/extraction.h"
#include "app/extraction/frmextract.h"
#include "app/extraction/frmextracttext.h"
#include "app/extraction/frmstickyoptions.h"
#include "app/extraction/notedefaults.h"
#include "app/extraction/pagetext.h"
#include "app/extraction/shortcutreport.h"
#include "app/frame/combobars.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/frmuserwarning.h"
#include "app/frameface/frameface.h"
#include "app/highlights/positions.h"
#include "app/notes/notequeries.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/program/windowwords.h"
#include "app/reading/engine/reading.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/zones/zonetable.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/ocrpage.h"
#include "outside/ocr/ocrtypes.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

using Extraction::TextLook;

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }
app::DocModel* Model(int16_t doc) { return doc > 0 ? app::Docs().Doc(doc) : nullptr; }

uint32_t Rgb(int16_t n) { return viewerModule::ColorNumberToRGB(n); }

// A tool and, for a sub-menu, its entries, as the shortcut report reads them.
Extraction::ReportTool ReportToolOf(const zt::commandbar::Tool& tool, int depth) {
  Extraction::ReportTool r{tool.Name(), tool.Shortcut(), tool.Type(), {}};
  if (tool.Type() == zt::commandbar::kTypeSubMenu && tool.Menu() && depth < 16) {
    const auto& entries = tool.Menu()->Tools();
    for (int32_t i = 1; i <= entries.Count(); ++i) r.menu.push_back(ReportToolOf(*entries.Item(i), depth + 1));
  }
  return r;
}

// The word layer of a recognised page of the window's section as
// extraction reads it: built from the page's stored marks (its notes in
// the reading order), with the paragraph table of its own reading text
// when paragraphs is set; ocrIndex[n - 1] is the layer index of
// recognised word n.  The window's recognised page is loaded for it and
// released again; nullopt for a page without recognised text.
struct StoredPageLayer {
  Extraction::PageTextLayer layer;
  std::vector<int32_t> ocrIndex;
};
std::optional<StoredPageLayer> PageLayer(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page,
                                         bool paragraphs, Reading::ReadingEngine& reading) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data() || !page || !page->ContainsOCRInfo()) return std::nullopt;
  OCR::ReleaseOCRPage(doc);
  OCR::LoadDocumentOCRPage(doc, page);
  std::optional<StoredPageLayer> out;
  zt::Guard("TextFromOCRPage", [&] {
    const auto ocr = OCR::PoolPage(w->Data()->Fields.NumOcrPage);
    OCR::WordLayerHost* host = OCR::GetWordLayerHost();
    if (!ocr || !host) return;
    w->Data()->UncachePageHSN(page);
    app::AnnotationTables& t = w->Data()->Tables();
    // A layer of its own while the page is read, so the shown page's
    // layer is made again from the shown page; the page's stored notes
    // come from the window's Temp tables.
    OCR::WordLayer pageLayer(*host);
    OCR::VirBuild(ocr, doc, true, page);
    // A hidden note's words stand for the page's own text.
    auto hidden = [&t](int32_t ident) {
      for (int32_t i = 1; i <= t.GetNumNotesTemp(); ++i)
        if (t.GetNoteIdentTemp(i) == ident) return t.GetNoteTypeTemp(i) == OCR::kInvisibleNote;
      return false;
    };
    StoredPageLayer r;
    Extraction::PageTextLayer& layer = r.layer;
    const int32_t words = OCR::VirGetNumWords(doc, ocr);
    for (int32_t i = 1; i <= words; ++i) {
      const VirWord v = OCR::VirGetWordN(doc, ocr, i);
      layer.words.push_back({v.Text, v.WordID <= 0, v.WordID < 0 && hidden(-v.WordID)});
      if (v.WordID > 0) {
        if (r.ocrIndex.size() < static_cast<std::size_t>(v.WordID)) r.ocrIndex.resize(v.WordID, 0);
        r.ocrIndex[static_cast<std::size_t>(v.WordID - 1)] = i;
      }
    }
    const int32_t lines = OCR::VirGetNumLines(doc, ocr);
    for (int32_t i = 1; i <= lines; ++i) {
      const VirLine l = OCR::VirGetLineN(i);
      layer.lines.push_back({l.FirstWord, l.NumWords, l.Bottom});
    }
    const int16_t minor = ZoneEditor::FirstMinorRegion(fileModule::GetPropValueFromObjTag(*page, "MinorText"), 0);
    if (minor > 0) layer.firstSecondaryLine = OCR::VirGetFirstLineOfRegion(minor);
    if (paragraphs) {
      Reading::ReadingEngine::PageParagraphs p = reading.ParagraphsOf(doc);
      // The table's first entry is its start.
      if (!p.ends.empty()) p.ends.erase(p.ends.begin());
      layer.paragraphEnds = std::move(p.ends);
      layer.wordStarts = std::move(p.wordStarts);
      layer.readingLength = p.length;
    }
    out = std::move(r);
  });
  OCR::ReleaseOCRPage(doc);
  return out;
}

std::shared_ptr<zt::docstore::Page> SectionPage(int16_t doc, int32_t index) {
  app::DocModel* m = Model(doc);
  if (!m || !m->CurrentSection) return nullptr;
  auto pages = m->CurrentSection->Pages();
  return index >= 1 && index <= pages->Count() ? pages->Item(index) : nullptr;
}

// The text of the page at index (from 1) of the window's section as
// extraction writes it; "" for a page without recognised text.
std::string PageText(int16_t doc, int32_t index, const Extraction::PageTextChoice& choice,
                     Reading::ReadingEngine& reading) {
  const auto stored = PageLayer(doc, SectionPage(doc, index), !choice.copyLineBreaks, reading);
  return stored ? Extraction::TextFromPage(stored->layer, choice) : std::string();
}

// The source document of one extraction: its window's stored pages.
class WindowSource final : public Extraction::ExtractionSource {
 public:
  WindowSource(int16_t doc, Notes::NoteQueries& notes, Reading::ReadingEngine& reading)
      : doc_(doc), notes_(notes), reading_(reading) {}

  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> out;
    app::DocModel* m = Model(doc_);
    if (!m || !m->CurrentSection) return out;
    auto pages = m->CurrentSection->Pages();
    for (int32_t i = 1; i <= pages->Count(); ++i) out.push_back(pages->Item(i)->PageNumber());
    return out;
  }
  int32_t PageOffset() override {
    app::DocModel* m = Model(doc_);
    return m ? m->nPageOffset : 0;
  }
  std::vector<Notes::NoteInfo> PageNotes(int32_t index) override { return notes_.StoredPageNotes(doc_, index); }
  std::string FootnoteRtf(int32_t ident) override {
    return zt::GuardValue("ExtractNotesTextbox", std::string(), [&] {
      auto page = fileModule::GetPageForNote(doc_, ident, false);
      if (!page) return std::string();
      const std::string path = page->CopyRTFTextFromPage();
      std::optional<std::string> rtf = zt::files::ReadFile(path);
      fileModule::SafeKill(path);
      return rtf.value_or(std::string());
    });
  }
  std::vector<Extraction::PageHighlight> PageHighlights(int32_t index) override {
    std::vector<Extraction::PageHighlight> out;
    frmChildDoc* w = Win(doc_);
    const auto page = SectionPage(doc_, index);
    if (!w || !w->Data() || !page || !page->ContainsTextPicture()) return out;
    w->Data()->UncachePageHSN(page);
    if (!page->ContainsOCRInfo() || w->Data()->Tables().GetNumHighlightsTemp() == 0) return out;
    // Only one page's recognised text at a time.
    const auto stored = PageLayer(doc_, page, true, reading_);
    if (!stored) return out;
    const app::AnnotationTables& t = w->Data()->Tables();
    const int32_t known = static_cast<int32_t>(stored->ocrIndex.size());
    auto layerIndex = [&](int32_t n) { return stored->ocrIndex[static_cast<std::size_t>(n - 1)]; };
    for (int32_t i = 1; i <= t.GetNumHighlightsTemp(); ++i) {
      // The highlighted recognised words with the note words among them,
      // as running text.
      const int32_t first = std::max<int32_t>(t.GetHighlightStartTemp(i), 1);
      const int32_t last = std::min<int32_t>(first + t.GetHighlightLengthTemp(i) - 1, known);
      std::string text;
      if (first <= last && layerIndex(first) > 0 && layerIndex(last) > 0) {
        Extraction::PageTextChoice choice;
        choice.firstWord = layerIndex(first);
        choice.lastWord = layerIndex(last);
        text = Extraction::TextFromPage(stored->layer, choice);
      }
      out.push_back({static_cast<int16_t>(t.GetHighlightColorTemp(i)), text});
    }
    return out;
  }
  TextLook DocumentFont() override {
    const app::UserSettings& s = app::Settings;
    return {s.FontName, s.FontSize, s.FontBold, s.FontItalic, s.TextColorNumber};
  }
  TextLook TextNoteLook() override {
    const app::NoteOptionValues v = Options();
    return {v.textFontName, v.textFontSize, v.textFontBold, v.textFontItalic, v.textForeColor};
  }
  TextLook StickyNoteLook() override {
    const app::NoteOptionValues v = Options();
    return {v.stickyFontName, v.stickyFontSize, v.stickyFontBold, v.stickyFontItalic, v.stickyForeColor};
  }
  uint32_t Rgb(int16_t n) override { return program::Rgb(n); }
  void SetBackground(ATX45Lib::TextDocument& box) override {
    if (auto* shown = dynamic_cast<ATX45Lib::ATX45*>(&box))
      shown->SetBackColor(static_cast<int32_t>(program::Rgb(app::Settings.BackgroundColorNumber)));
  }
  void Yield() override { zt::forms::Runtime::DoEvents(); }

 private:
  app::NoteOptionValues Options() {
    frmChildDoc* w = Win(doc_);
    return w && w->Data() ? w->Data()->NoteOptions().Values() : app::NoteOptionValues{};
  }
  int16_t doc_;
  Notes::NoteQueries& notes_;
  Reading::ReadingEngine& reading_;
};

}  // namespace

struct ProgramExtraction::Impl final : app::ChainedSettingsSink,
                                        Extraction::ExtractPorts,
                                        Extraction::StickyOptionsPorts {
  Impl(docwindow::FrameDocuments& d, const docwindow::Neighbours& w, fileFormats::FrameFormats& f,
       Notes::NoteQueries& n, Reading::ReadingEngine& r, mainframe::FrameSide& s, app::SettingsSink& next)
      : ChainedSettingsSink(next), documents(d), windows(w), formats(f), notes(n), reading(r), side(s) {}

  docwindow::FrameDocuments& documents;
  const docwindow::Neighbours& windows;
  fileFormats::FrameFormats& formats;
  Notes::NoteQueries& notes;
  Reading::ReadingEngine& reading;
  mainframe::FrameSide& side;
  Extraction::NoteDefaultOptions noteDefaults;
  TeacherNotes::TeacherNoteText codec;
  bool extracting = false;
  int16_t made = 0;  // the document the running extraction made

  zt::forms::Form* Owner() { return side.Frame(); }

  // ---- settings: the default note options come with the user's ----
  void LoadNoteOptionsFromUserPrefs() override {
    Extraction::LoadNoteOptionsFromUserPrefs(noteDefaults);
    ChainedSettingsSink::LoadNoteOptionsFromUserPrefs();
  }

  // ---- the new document beside the source ----
  Extraction::TargetMaker Maker(int16_t source) {
    made = 0;
    return [this, source]() -> ATX45Lib::TextDocument* {
      const int16_t tag = formats.NewTextFile();
      if (tag < 1) return nullptr;
      made = tag;
      captureModule::TileDocs(0, source, tag);
      frmChildDoc* w = Win(tag);
      return w ? &w->TextBox() : nullptr;
    };
  }
  // The new document: caret at its start, marked changed, focused.
  void Finish(ATX45Lib::TextDocument* target) {
    if (!made) return;
    if (target) {
      target->SetSelect(false);
      target->SetSelStart(0);
    }
    documents.MarkDirty(made);
    reading.ResetReadingString(true);
    zt::forms::Runtime::DoEvents();
    documents.FocusDocument(made);
  }
  bool Protected(int16_t doc) {
    app::DocModel* m = Model(doc);
    return !m || m->CopyProtected;
  }

  // ---- Extraction::ExtractPorts ----
  int16_t ActiveDocTag() override { return documents.ActiveDocTag(); }
  std::string Caption(int16_t doc) override { return documents.GetMyCaptionName(doc); }
  void FocusDocument(int16_t doc) override { documents.FocusDocument(doc); }
  Extraction::NoteCounts ExtractNotes(Extraction::NoteKinds kinds) override {
    const int16_t doc = ActiveDocTag();
    if (Protected(doc)) return {};
    fileModule::FlushFootnote(doc);
    WindowSource source(doc, notes, reading);
    ATX45Lib::TextDocument* target = nullptr;
    const Extraction::NoteCounts counts =
        Extraction::ExtractNotesTextbox(source, codec, target, Maker(doc), 0, 999999999, kinds);
    if (counts.extracted > 0) Finish(target);
    return counts;
  }
  bool HasBookmarks(int16_t doc) override {
    app::DocModel* m = Model(doc);
    return m && m->ZNDLFile() && m->ZNDLFile()->Bookmarks()->Count() >= 1;
  }
  void ExtractBookmarks() override {
    const int16_t doc = ActiveDocTag();
    if (Protected(doc) || !HasBookmarks(doc)) return;
    app::DocModel* m = Model(doc);
    std::vector<Extraction::BookmarkEntry> marks;
    auto list = m->ZNDLFile()->Bookmarks();
    for (int32_t i = 1; i <= list->Count(); ++i) {
      auto b = list->Item(i);
      marks.push_back({b->Description(), b->GetPage() ? b->GetPage()->PageNumber() : 0, b->Position()});
    }
    std::vector<std::string> lines;
    frmChildDoc* w = Win(doc);
    if (app::Settings.BookmarksAlphabetical) {
      lines = Extraction::AlphaBookmarkOrder(marks);
    } else if (w && w->IsDisplayingPicture()) {
      lines = Extraction::ImageBookmarkOrder(marks);
    } else if (w) {
      std::vector<int32_t> tags;
      Highlight::HighlightColours colours(program::Rgb);
      Highlight::TextPositions positions(w->TextBox(), colours);
      int32_t position = 0;
      for (int guard = 0; guard < 100000; ++guard) {
        int32_t tag = 0, length = 0;
        const int32_t next = positions.NextBookmarkPosInText(position, false, tag, length);
        if (next > 999999999 || next <= position) break;
        tags.push_back(tag);
        position = next;
      }
      lines = Extraction::TextBookmarkOrder(marks, tags);
    }
    ATX45Lib::TextDocument* target = Maker(doc)();
    if (!target) return;
    Extraction::WriteBookmarkLines(*target, lines);
    Finish(target);
  }
  int32_t ExtractHighlights() override {
    const int16_t doc = ActiveDocTag();
    frmChildDoc* w = Win(doc);
    if (!w || Protected(doc)) return 0;
    windows.Notes().CacheHSN(doc, false);
    Extraction::OutlineNumbering numbering(Extraction::OptionsFromSettings(app::Settings), program::Rgb);
    WindowSource source(doc, notes, reading);
    ATX45Lib::TextDocument* target = nullptr;
    extracting = true;
    pageview::Host().State().statusTextLocked = true;
    int32_t count = 0;
    if (w->IsDisplayingPicture()) {
      reading.StopReadingIfActive();
      count = Extraction::ExtractImageHighlightsTextbox(source, numbering, target, Maker(doc), 0, 999999999, true,
                                                        app::Settings.TextHighlightMode, {&extracting});
      RestoreShownPage(doc);
    } else {
      count = Extraction::ExtractTextHighlightsTextbox(w->TextBox(), source, numbering, target, Maker(doc), true,
                                                       app::Settings.TextHighlightMode, {&extracting});
    }
    pageview::Host().State().statusTextLocked = false;
    extracting = false;
    if (count > 0) Finish(target);
    return count;
  }
  int32_t ExtractText(bool includeNotes, bool includeSecondary, bool includePrimary) override {
    const int16_t doc = ActiveDocTag();
    frmChildDoc* w = Win(doc);
    if (!w || Protected(doc)) return 0;
    if (w->IsDisplayingPicture()) {
      if (!includePrimary && !includeSecondary) return 0;
      Extraction::PageTextChoice choice;
      choice.copyLineBreaks = app::Settings.CopyLineBreaks;
      choice.includeNotes = includeNotes;
      choice.includeSecondary = includeSecondary;
      choice.includePrimary = includePrimary;
      // Each page's paragraphs come from its own reading text, which a
      // reading under way would hold.
      reading.StopReadingIfActive();
      windows.Notes().CacheHSN(doc, true);
      app::DocModel* m = Model(doc);
      if (!m || !m->CurrentSection) return 0;
      int32_t total = 0;
      ATX45Lib::TextDocument* target = nullptr;
      auto make = Maker(doc);
      const int32_t pages = m->CurrentSection->Pages()->Count();
      for (int32_t i = 1; i <= pages; ++i) {
        const std::string text = PageText(doc, i, choice, reading);
        if (text.empty()) continue;
        total += static_cast<int32_t>(text.size());
        if (!target) {
          target = make();
          if (!target) break;
        }
        target->SetSelect(false);
        target->SetSelStart(target->TextLength());
        target->SetSelText(text);
        target->SetUnDoAction(0);
      }
      RestoreShownPage(doc);
      if (!target) return 0;
      Finish(target);
      return total;
    }
    ATX45Lib::ATX45& box = w->TextBox();
    const int32_t length = box.TextLength();
    if (length == 0) return 0;
    ATX45Lib::TextDocument* target = Maker(doc)();
    if (!target) return length;
    const int32_t s0 = box.SelStart(), l0 = box.SelLength();
    const int16_t type = box.SelFType();
    box.SetSelFType(ATX45Lib::kSelRtf);
    box.SetSelect(false);
    box.SetSelStart(0);
    box.SetSelLength(length);
    const std::string rtf = box.SelFText();
    target->SetSelect(false);
    target->SetSelStart(target->TextLength());
    target->SetSelFType(ATX45Lib::kSelRtf);
    target->SetSelFText(rtf);
    target->SetUnDoAction(0);
    target->SetPageMarginTop(1440);
    target->SetPageMarginBottom(1440);
    box.SetSelect(false);
    box.SetSelStart(s0);
    box.SetSelLength(l0);
    box.SetSelFType(type);
    Finish(target);
    return length;
  }
  bool ShortcutReportWanted(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return app::DebugMessagesOn && (app::State.LastKeyShiftState & 1) != 0 && w && !w->IsDisplayingPicture() &&
           w->TextBox().TextLength() == 0;
  }
  void WriteShortcutReport(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    mainframe::frmMDI* frame = side.Frame();
    if (!w || !frame || !frame->CommandBar()) return;
    zt::commandbar::Tavrix& bar = frame->CommandBar()->Bar();
    std::vector<Extraction::ReportTool> tools, menus;
    for (int32_t i = 1; i <= bar.Tools().Count(); ++i) tools.push_back(ReportToolOf(*bar.Tools().Item(i), 16));
    const auto& entries = bar.MenuBar().Tools();
    for (int32_t i = 1; i <= entries.Count(); ++i) menus.push_back(ReportToolOf(*entries.Item(i), 0));
    Extraction::WriteShortcutReport(w->TextBox(), tools, menus);
    documents.MarkDirty(doc);
  }
  void StartAutoSpell(int16_t doc) override { windows.Spelling().AutoSpellStartDocument(doc); }
  void SetStatusText(const std::string& text) override { side.Face().SetStatusText(text); }
  void ClearStatusText() override { side.Face().SetStatusText(""); }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }

  // ---- Extraction::StickyOptionsPorts ----
  const zt::forms::ComboBox* WritingList(bool sizes) {
    mainframe::frmMDI* f = side.Frame();
    mainframe::ComboBars* bars = f ? f->Combos() : nullptr;
    if (!bars) return nullptr;
    return sizes ? bars->Bar(1).comboWritingFontSize : bars->Bar(1).comboWritingFont;
  }
  std::vector<std::string> WritingFonts() override {
    std::vector<std::string> out;
    if (const zt::forms::ComboBox* list = WritingList(false))
      for (int i = 0; i < list->ListCount(); ++i) out.push_back(list->List(i));
    return out;
  }
  bool WritingSizesListed() override {
    const zt::forms::ComboBox* list = WritingList(true);
    return list && list->ListCount() > 0;
  }
  void SpeakButtonName(const std::string& text) override { vocalonModule::SpeakButtonName(text); }
  void DisplayWarning(const std::string& message, const std::string& valueName, const std::string& caption) override {
    frmUserWarning warning;
    warning.DisplayWarning(message, valueName, caption);
  }
  void OfferToWindows(const app::NoteOptionValues& v) override {
    for (const docwindow::WindowEntry& e : documents.OpenWindows()) {
      frmChildDoc* w = Win(e.docTag);
      if (!w || !w->Data()) continue;
      zt::Guard("frmStickyOptions::SaveChanges()", [&] {
        app::DocumentNoteOptions& o = w->Data()->NoteOptions();
        o.StickyForeColorChanged(v.stickyForeColor, true);
        o.StickyBackColorChanged(v.stickyBackColor, true);
        o.StickyFontChanged(v.stickyFontName, true);
        o.StickyFontSizeChanged(v.stickyFontSize, true);
        o.StickyFontBoldChanged(v.stickyFontBold, true);
        o.StickyFontItalicChanged(v.stickyFontItalic, true);
        o.StickyReadingOrderChanged(v.stickyReadingOrder, true);
        o.TextForeColorChanged(v.textForeColor, true);
        o.TextFontChanged(v.textFontName, true);
        o.TextFontSizeChanged(v.textFontSize, true);
        o.TextFontBoldChanged(v.textFontBold, true);
        o.TextFontItalicChanged(v.textFontItalic, true);
        o.TextReadingOrderChanged(v.textReadingOrder, true);
        w->UpdateStickyOrTextNoteFontAndColor();
      });
    }
  }
  uint32_t Rgb(int16_t n) override { return program::Rgb(n); }
  int16_t RulerUnits() override { return app::Settings.RulerUnits; }
};

ProgramExtraction::ProgramExtraction(docwindow::FrameDocuments& documents, const docwindow::Neighbours& windows,
                                     fileFormats::FrameFormats& formats, Notes::NoteQueries& notes,
                                     Reading::ReadingEngine& reading, mainframe::FrameSide& side,
                                     app::SettingsSink& next)
    : d_(std::make_unique<Impl>(documents, windows, formats, notes, reading, side, next)) {}

ProgramExtraction::~ProgramExtraction() = default;

app::SettingsSink& ProgramExtraction::SettingsFollowUps() { return *d_; }
app::NoteOptionValues ProgramExtraction::UserNoteDefaults() { return d_->noteDefaults.values; }
int16_t ProgramExtraction::StickyInitialWidth() { return d_->noteDefaults.StickyAnnInitialWidth; }
int16_t ProgramExtraction::TextInitialWidth() { return d_->noteDefaults.TextAnnInitialWidth; }

void ProgramExtraction::ShowExtract() {
  Extraction::frmExtract dialog(*d_);
  dialog.showExtractDialog(d_->Owner());
}

void ProgramExtraction::ShowHighlightOptions(int16_t flavor) {
  Extraction::frmExtract dialog(*d_);
  dialog.showHighlightOptions(flavor, d_->Owner());
}

bool ProgramExtraction::ExtractionRunning(bool stop) {
  if (!d_->extracting) return false;
  if (stop) d_->extracting = false;
  return true;
}

void ProgramExtraction::ShowExtractText() {
  if (d_->ActiveDocTag() <= 0) return;
  Extraction::frmExtractText dialog(*d_);
  dialog.Show(true, d_->Owner());
}

void ProgramExtraction::ShowNoteOptions() {
  Extraction::frmStickyOptions dialog(d_->noteDefaults, *d_);
  dialog.Show(true, d_->Owner());
}

std::vector<Printing::PrintedHighlight> ProgramExtraction::PrintedHighlights(int16_t doc, int32_t fromPage,
                                                                          int32_t toPage) {
  std::vector<Printing::PrintedHighlight> out;
  zt::Guard("PrintHighlights", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return;
    if (!w->IsDisplayingPicture()) {
      // A text document's runs of highlight colour, whatever the range.
      ATX45Lib::TextDocument& box = w->TextBox();
      const Highlight::HighlightColours colours(program::Rgb);
      Highlight::TextPositions positions(box, colours);
      const std::u32string text = zt::text::Decode(box.Text());
      for (int32_t at = 0, guard = 0; guard < 100000; ++guard) {
        int32_t length = 0;
        const int32_t r = positions.NextHighlightPosInText(at, length, false);
        if (r < 0 || r >= Highlight::kNotFoundPosition || length <= 0) break;
        int32_t fore = 0, back = 0;
        positions.ColoursAt(r, fore, back);
        const int32_t shown = app::Settings.TextHighlightMode != 0 ? back : fore;
        int16_t number = 0;
        for (int16_t n = 1; n <= 20 && number == 0; ++n)
          if (static_cast<int32_t>(program::Rgb(n)) == shown) number = n;
        const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(r), text.size());
        out.push_back({1, zt::text::Encode(text.substr(from, static_cast<std::size_t>(length))), number});
        at = r + length;
      }
      return;
    }
    WindowSource source(doc, d_->notes, d_->reading);
    const std::vector<int32_t> pages = source.PageNumbers();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] < fromPage || pages[i] > toPage) continue;
      for (const Extraction::PageHighlight& h : source.PageHighlights(static_cast<int32_t>(i) + 1))
        out.push_back({pages[i], h.text, h.colourNumber});
    }
    RestoreShownPage(doc);
  });
  return out;
}

}  // namespace program
