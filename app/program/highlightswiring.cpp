// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/highlightswiring.h"

#include <memory>
#include <optional>
#include <string>

#include "app/core/help.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/documenthighlights.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"

namespace program {
namespace {

// Supplies the highlights with document windows, colours, message boxes, status text and help, and
// joins these answers to the highlights object. The ports object is built in a base class, ahead
// of the highlights that use it. Windows are looked up by tag at each call, and a tag of zero or
// less gives null.
frmChildDoc* HighlightedWin(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

class HighlightedDocuments final : public Highlight::DocumentHighlightsPorts {
 public:
  HighlightedDocuments(app::Documents& docs, pageview::PageViewSite& site) : docs_(docs), site_(site) {}
  Highlight::HighlightedWindow* Window(int16_t doc) override { return HighlightedWin(docs_, doc); }
  uint32_t Rgb(int16_t n) override { return viewerModule::ColorNumberToRGB(n); }
  bool Tell(const std::string& text, bool ask, zt::forms::Form* owner, const std::string& hint) override {
    // The box takes a pointer to a string it may change, while the hint is const. It gets a local
    // copy, and whatever it writes there is dropped.
    std::string prompt = hint;
    // Asking changes only the style passed, 4 instead of 0. The result is true for the answer 6
    // alone, so any other way out of the box counts as false.
    return docs_.Dialogs().ZNDLBox(text, &prompt,
                                           ask ? std::optional<int>(4) : std::optional<int>(0),
                                           std::nullopt, 0, owner) == 6;
  }
  void Warn(const std::string& text) override {
    std::string prompt;
    docs_.Dialogs().ZNDLBox(text, &prompt, 0, 48);
  }
  void SetStatusText(const std::string& text) override {
    captureModule::SetStatusText(site_, text);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }

 private:
  app::Documents& docs_;
  pageview::PageViewSite& site_;
};

}  // namespace

HighlightsNeighbours::HighlightsNeighbours(app::Documents& docs, pageview::PageViewSite& site)
    : neighbours_(std::make_unique<HighlightedDocuments>(docs, site)) {}
HighlightsNeighbours::~HighlightsNeighbours() = default;

// Bases are built in the order the class lists them, so neighbours_ is filled before
// DocumentHighlights receives it. As an ordinary member of this class it would be made after both
// bases, too late to hand over. On destruction the highlights go first, while their ports still
// exist.
ProgramHighlights::ProgramHighlights(app::Documents& docs, pageview::PageViewSite& site,
                                     const Highlight::HighlightNeighbours& windows, app::Modes& modes,
                                     TextBoxModule::ReplaceDialogCloser& replace,
                                     app::DialogMagnifier& magnifier,
                                     Highlight::VoiceNoteMarks* voiceNotes)
    : HighlightsNeighbours(docs, site),
      DocumentHighlights(*neighbours_, docs, windows, modes, replace, magnifier, voiceNotes) {}
ProgramHighlights::~ProgramHighlights() = default;

}  // namespace program
