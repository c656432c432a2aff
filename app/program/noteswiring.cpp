// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/noteswiring.h"
#include "app/pageview/pageviewports.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/docprops/printing.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/windownotes.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/reading/voices/voices.h"
#include "controls/pageimage/docuvantctrl.h"

namespace program {
namespace {

// Joins the document windows' notes to the page view, the recognised words and the spoken bubble.
// An owned Impl holds the bubble windows, a page adapter and the notes object, and the notes
// object is built over the other two. A question about a page goes from the notes to the adapter,
// which asks the page view site, the OCR glue or the imaging functions and turns the answer into
// the notes' types. The bubble object is also handed out as the speech listener, so speech events
// reach the same object the notes work with.
docwindow::NoteWord NoteWordOf(const Reading::PageWord& w) {
  return {w.left, w.top, w.right, w.bottom, w.text};
}

// The notes' page: the recognised words and the page view's anchors.
class NotesPageView final : public docwindow::WindowNotes::PagePorts {
 public:
  NotesPageView(pageview::PageViewSite& site, app::Documents& docs) : site_(site), docs_(docs) {}
  frmChildDoc* DocumentWindow(int16_t doc) override { return docwindow::Window(docs_, doc); }
  // Words are converted one by one in the page's order, so position n in the result is position n
  // in page.words; a page without words gives an empty vector.
  std::vector<docwindow::NoteWord> PageWords(frmChildDoc& window) override {
    const Reading::ReadingPage page = ocrglue::ReadingPageOf(window);
    std::vector<docwindow::NoteWord> words;
    std::transform(page.words.begin(), page.words.end(), std::back_inserter(words), NoteWordOf);
    return words;
  }
  // The layer takes the word number first and the document second, the reverse of this port's
  // order.
  int32_t ReadingIndexOf(int16_t doc, int32_t wordNumber) override {
    return site_.Ports().Layer().WordNumberToVirIndex(wordNumber, doc);
  }
  // CreateAnchor and SelectAnchor dereference the window's page view part without a test, so this
  // must hold for a window before either is called on it.
  bool DrawsAnchors(frmChildDoc& window) override { return pageview::WindowPartOf(window) != nullptr; }
  app::AnnotationRef CreateAnchor(frmChildDoc& window, bool bubble, int32_t x, int32_t y,
                                  const std::string& label) override {
    pageview::PageWindow& view = *pageview::WindowPartOf(window);
    // Comes before the anchor is made because the call below takes the same x and y; they are this
    // method's own copies, so the caller's point stays as it was.
    Imaging::FootnoteAnchorPoint(site_, view.Image(), bubble, x, y);
    const int16_t kind = bubble ? Imaging::kAnchorBubble : Imaging::kAnchorFootnote;
    // The cast shares ownership with the object the imaging call returned, and gives null when
    // that is null or not a CAnnotationBase.
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(
        Imaging::ImgControlCreateAnchor(site_, view, kind, x, y, label));
  }
  app::AnnotationRef SelectAnchor(frmChildDoc& window, const app::AnnotationRef& current, bool bubble,
                                  bool selected, int32_t x, int32_t y) override {
    return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(Imaging::ImgControlSelectAnchor(
        site_, *pageview::WindowPartOf(window), current, bubble, selected, x, y));
  }
  void TileFootnotePane(int16_t doc) override { captureModule::TileDocs(site_, 2, doc, 0); }
  void EndFootnotePane(int16_t doc) override { captureModule::EndSubDocument(site_, doc); }
  pageview::PageViewSite& site_;
  app::Documents& docs_;
};

}  // namespace

struct ProgramNotes::Impl {
  pageview::PageViewSite& site;
  Impl(pageview::PageViewSite& pv, app::FrameFace& frame, app::Modes& modes,
       app::Documents& documents, vocalonModule::Voices& voices,
       SoundModule::WindowVoiceNotes* voiceNotes, TextBoxModule::TextWindows* text)
      : site(pv),
        bubbles(voices),
        page(pv, documents),
        notes(frame, modes, pv.Windows(), documents, bubbles, page, voiceNotes, text) {}
  // The order of these three matters: notes receives references to bubbles and page, so they are
  // built before it and destroyed after it.
  TeacherNotes::TeacherNoteWindows bubbles;
  NotesPageView page;
  docwindow::WindowNotes notes;
};

ProgramNotes::ProgramNotes(pageview::PageViewSite& site, app::FrameFace& frame, app::Modes& modes,
                           app::Documents& documents, vocalonModule::Voices& voices,
                           SoundModule::WindowVoiceNotes* voiceNotes,
                           TextBoxModule::TextWindows* text)
    : d_(std::make_unique<Impl>(site, frame, modes, documents, voices, voiceNotes, text)) {}
// Defined here, where Impl is complete; the header only declares Impl, and unique_ptr cannot
// delete an incomplete type.
ProgramNotes::~ProgramNotes() = default;

docwindow::WindowNotes& ProgramNotes::Windows() { return d_->notes; }
app::SpeechListener& ProgramNotes::BubbleSpeechEvents() { return d_->bubbles; }

}  // namespace program
