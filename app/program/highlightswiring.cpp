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
#include "app/frameface/messagebox.h"
#include "app/highlights/documenthighlights.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/docwindow/windownotes.h"
#include "app/program/noteswiring.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/text/readingtext.h"
#include "app/voicenotes/soundmodule.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/richtext/atx45.h"

namespace program {
namespace {

// Tags of open documents are positive, so 0 or a negative tag gives null without asking the table.
// A positive tag can still give null, and callers must test for it.
frmChildDoc* HighlightedWin(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

// Copies the four edges unchanged, in the page's own coordinates. The word's line number is not
// part of the box; BoxesOf adds it beside the box.
Highlight::Box HighlightBoxOf(const Reading::PageWord& w) { return {w.left, w.top, w.right, w.bottom}; }

// One document window as the highlights see it.
class HighlightedWindow final : public Highlight::DocumentWindow {
 public:
  // Holds references to the window and the site and owns neither, so a wrapper must not outlive
  // the window it was made for. The tag is kept beside the window because the OCR, page view and
  // notes ports are asked by tag, not by window.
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
  // Read from the first text box only. Since the setter writes both boxes, reading a code and
  // setting it back later leaves the second box with the first one's code.
  int16_t MousePointerCode() override { return w_.Text().TextBox1().MousePointerCode(); }
  void SetMousePointerCode(int16_t code) override {
    // Both the main text and the footnote pane get the code, so the pointer looks the same
    // wherever it moves in the window.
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
  // The window part is dereferenced without a test, so HasPageImage() must be true before this is
  // called. The length passed on is 0, unlike SetImageSelection, which takes one from the caller.
  void SelectImageWordsAndScroll(int32_t word) override {
    Selection::SetImageSelectionAndScroll(site_, *pageview::WindowPartOf(w_), word, 0);
  }
  void RemoveImageSelection() override { w_.Text().RemoveImageSelection(); }
  void CollapseImageSelection() override { w_.Ports().PageView().CollapseImageSelection(doc_); }
  bool ShowsHighlights() override { return w_.ShowHighlightingAnns; }
  bool ShowsCircles() override { return w_.ShowCircleAnns; }
  bool HasPageImage() override { return pageview::WindowPartOf(w_) != nullptr; }
  // Also needs HasPageImage() to be true first. The imaging call returns a more general object,
  // and the cast narrows it to an annotation; the result is null if nothing was added or the
  // object is of another kind, so callers have to test it.
  app::AnnotationRef DrawShape(const Highlight::Box& b, uint32_t rgb, bool circle) override {
    auto& image = pageview::WindowPartOf(w_)->Image();
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(
        circle ? Imaging::ImgControlAddEllipse(image, rgb, b.left, b.top, b.right, b.bottom)
               : Imaging::ImgControlAddRect(image, rgb, false, b.left, b.top, b.right, b.bottom));
  }
  // No value means the page is not recognised. A recognised page without words still gives a
  // value, with empty lists, so the two cases stay distinct for the caller.
  std::optional<Highlight::PageBoxes> RecognisedBoxes() override {
    const Reading::ReadingPage page = ocrglue::ReadingPageOf(w_);
    return page.recognised ? std::optional(BoxesOf(page)) : std::nullopt;
  }
  // Either source is enough: the window's own flag, or the OCR side's record for this document.
  // The OCR side is asked only when the flag is off.
  bool ZonesEdited() override { return w_.bZoneEdited || w_.Ports().Ocr().ZonesChangedOnPage(doc_); }
  void AnnotateNotes() override { w_.Ports().Notes().AnnotateNotes(doc_); }
  bool SelectionOnScreen(int32_t& x, int32_t& y) override {
    return ocrglue::SelectionOnScreen(w_, x, y);
  }
  void GoToPage(int32_t page) override { fileModule::GoToPage(w_.Ports().Documents(), doc_, page); }

 private:
  // Keeps the page's order, so word 5 of the page is words[5] of the result, and an index into one
  // list can be used in the other.
  static Highlight::PageBoxes BoxesOf(const Reading::ReadingPage& page) {
    Highlight::PageBoxes boxes;
    boxes.words.reserve(page.words.size());
    std::ranges::transform(page.words, std::back_inserter(boxes.words), [](const Reading::PageWord& w) {
      // The line number travels with the box, so a word can still be traced to its line once the
      // page itself is gone.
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
  HighlightedDocuments(app::Documents& docs, pageview::PageViewSite& site, ProgramNotes& notes)
      : docs_(docs), notes_(notes), site_(site) {}
  // Makes a new wrapper on each call and hands it to the caller. Wrappers hold no state of their
  // own beyond the references and the tag, so two for the same tag show the same window. Null when
  // the tag has no window.
  std::unique_ptr<Highlight::DocumentWindow> Window(int16_t doc) override {
    frmChildDoc* w = HighlightedWin(docs_, doc);
    return w ? std::make_unique<HighlightedWindow>(site_, *w, doc) : nullptr;
  }
  int16_t ActiveDoc() override { return docs_.ActiveDocTag(); }
  uint32_t Rgb(int16_t n) override { return viewerModule::ColorNumberToRGB(n); }
  // The box takes a pointer to a changeable string, so the hint is copied first; whatever the box
  // writes there is dropped. With ask the third argument is 4, otherwise 0, and only an answer of
  // 6 returns true.
  bool Tell(const std::string& text, bool ask, zt::forms::Form* owner, const std::string& hint) override {
    std::string prompt = hint;
    return docs_.Ports().Dialogs().ZNDLBox(text, &prompt,
                                           ask ? std::optional<int>(4) : std::optional<int>(0),
                                           std::nullopt, 0, owner) == 6;
  }
  void Warn(const std::string& text) override {
    // The box wants a prompt string even when there is none to give, hence the empty local. The
    // answer is not used.
    std::string prompt;
    docs_.Ports().Dialogs().ZNDLBox(text, &prompt, 0, 48);
  }
  void SetStatusText(const std::string& text) override {
    captureModule::SetStatusText(site_, text);
  }
  // The check is given both of the document's sections, the current one and the sound one,
  // together with the note's ident.
  bool StoredVoiceNoteEmpty(app::DocModel& m, int32_t ident) override {
    return SoundModule::VoiceNoteIsEmpty({m.CurrentSection, m.SoundSection}, ident);
  }
  void SelectFootnote(int16_t doc, int32_t ident) override { notes_.Windows().SelectFootnote(doc, ident, true); }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void HideMagnifier() override { docs_.Ports().Dialogs().HideMagnifier(); }
  OCR::WordLayer& Layer() override { return site_.Ports().Layer(); }

 private:
  app::Documents& docs_;
  ProgramNotes& notes_;
  pageview::PageViewSite& site_;
};

}  // namespace

HighlightsNeighbours::HighlightsNeighbours(app::Documents& docs, pageview::PageViewSite& site,
                                           ProgramNotes& notes)
    : neighbours_(std::make_unique<HighlightedDocuments>(docs, site, notes)) {}
HighlightsNeighbours::~HighlightsNeighbours() = default;

// Base classes are built in the order the class lists them, so neighbours_ is already set when
// DocumentHighlights receives *neighbours_. Swapping the two bases in the header would dereference
// a pointer not yet made.
ProgramHighlights::ProgramHighlights(app::Documents& docs, pageview::PageViewSite& site,
                                     ProgramNotes& notes, app::Modes& modes,
                                     TextBoxModule::ReplaceDialogCloser& replace,
                                     Highlight::VoiceNoteMarks* voiceNotes)
    : HighlightsNeighbours(docs, site, notes),
      DocumentHighlights(*neighbours_, modes, replace, voiceNotes) {}
// Bases are destroyed in reverse, so DocumentHighlights goes first and its ports are still there
// while its destructor runs.
ProgramHighlights::~ProgramHighlights() = default;

}  // namespace program
