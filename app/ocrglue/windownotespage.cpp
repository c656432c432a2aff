// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/windownotespage.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "app/docwindow/docwindowface.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "controls/pageimage/docuvantctrl.h"

namespace ocrglue {
namespace {

// Passes the notes' questions on to the reading page, the word layer and the page view, and keeps
// nothing between calls but two references. DrawsAnchors tells whether a window has a page view at
// all. CreateAnchor and SelectAnchor dereference that view, so they are for windows where
// DrawsAnchors answered true.
docwindow::NoteWord NoteWordOf(const Reading::PageWord& w) {
  return {w.left, w.top, w.right, w.bottom, w.text};
}

}  // namespace

frmChildDoc* WindowNotesPage::DocumentWindow(int16_t doc) { return docwindow::Window(documents_, doc); }

std::vector<docwindow::NoteWord> WindowNotesPage::PageWords(frmChildDoc& window) {
  const Reading::ReadingPage page = ReadingPageOf(window);
  std::vector<docwindow::NoteWord> words;
  std::transform(page.words.begin(), page.words.end(), std::back_inserter(words), NoteWordOf);
  return words;
}

int32_t WindowNotesPage::ReadingIndexOf(int16_t doc, int32_t wordNumber) {
  return site_.Ports().Layer().WordNumberToVirIndex(wordNumber, doc);
}

bool WindowNotesPage::DrawsAnchors(frmChildDoc& window) {
  return pageview::WindowPartOf(window) != nullptr;
}

// An anchor size of 0 gives a reach of 0 at once. Otherwise the view goes on as a pointer, null
// for a window without one.
int32_t WindowNotesPage::BubbleAnchorReach(frmChildDoc& window) {
  if (Imaging::GetAnchorSize(site_) == 0) return 0;
  return Imaging::GetFootnoteAnchorDimension(site_, pageview::WindowPartOf(window));
}

app::AnnotationRef WindowNotesPage::CreateAnchor(frmChildDoc& window, bool bubble, int32_t x,
                                                 int32_t y, const std::string& label) {
  pageview::PageWindow& view = *pageview::WindowPartOf(window);
  // x and y are this method's own copies, so a change made to them here reaches the anchor below
  // but not the caller.
  Imaging::FootnoteAnchorPoint(site_, view.Image(), bubble, x, y);
  const int16_t kind = bubble ? Imaging::kAnchorBubble : Imaging::kAnchorFootnote;
  // The cast gives null when the control hands back nothing or an object that is no annotation, so
  // the caller has to test the result.
  return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(
      Imaging::ImgControlCreateAnchor(site_, view, kind, x, y, label));
}

app::AnnotationRef WindowNotesPage::SelectAnchor(frmChildDoc& window, const app::AnnotationRef& current,
                                                 bool bubble, bool selected, int32_t x, int32_t y) {
  return std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(Imaging::ImgControlSelectAnchor(
      site_, *pageview::WindowPartOf(window), current, bubble, selected, x, y));
}

// The footnote pane is the window's sub-document, tiled as type 2.
void WindowNotesPage::TileFootnotePane(int16_t doc) { captureModule::TileDocs(site_, 2, doc, 0); }
void WindowNotesPage::EndFootnotePane(int16_t doc) { captureModule::EndSubDocument(site_, doc); }

}  // namespace ocrglue
