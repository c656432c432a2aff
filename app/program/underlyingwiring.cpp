// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/underlyingwiring.h"

#include "app/core/speechhook.h"

#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/underlyingwindows.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tagviews.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "app/underlying/dialogs.h"
#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "app/underlying/underlyingcommands.h"

namespace program {
namespace {

// What the underlying text's windows ask of the reading engine and the
// page view.
class WindowPorts final : public docwindow::UnderlyingWindowPorts {
 public:
  // windows' table is asked for when a window is.
  WindowPorts(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
              Reading::ReadingEngine& reading, vocalonModule::Voices& voices)
      : reading_(reading), site_(site), windows_(windows), voices_(voices) {}
  // Tags start at 1: for 0 or a negative tag the answer is null and the window table is not asked.
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? docwindow::Window(windows_.Documents(), doc) : nullptr;
  }
  std::vector<int32_t> ParagraphEnds(int16_t doc) override { return reading_.ParagraphEnds(doc); }
  int32_t SelectStartWord(int16_t doc) override { return pageview::SelectionStartOf(site_, doc); }
  void SelectAndScrollImageWords(int16_t doc, int32_t start, int32_t length) override {
    pageview::SelectAndScrollWords(site_, doc, start, length);
  }
  // The two rectangle types are distinct, so the edges are copied one by one in the order left,
  // top, right, bottom. No scaling happens here.
  EditOCR::TwipsRect ImageSelectionRect(int16_t doc) override {
    const pageview::Rect r = pageview::SelectionRectOf(site_, doc);
    return {r.left, r.top, r.right, r.bottom};
  }
  // The language is set before speaking because the voices keep a current speaker language, which
  // other callers change as well. Without the switch the text could be spoken in the language left
  // by the last of them.
  void SpeakInReadingLanguage(const std::string& text) override {
    voices_.SwitchSpeakerLanguage(app::ReadingLanguage());
    voices_.SpeakText(text);
  }

 private:
  Reading::ReadingEngine& reading_;
  pageview::PageViewSite& site_;
  const docwindow::DocWindowPorts& windows_;
  vocalonModule::Voices& voices_;
};

}  // namespace

// Two chains share windowPorts: modePorts serves the editor, and cachePorts serves the cache. Each
// member is built from ones declared above it, so the declaration order must stay as it is;
// destruction then takes down the editor and the cache before the ports they use.
struct ProgramUnderlyingText::Impl {
  Impl(pageview::PageViewSite& pv, const docwindow::DocWindowPorts& windows, app::FrameFace& frame,
       app::Dialogs& dialogs, Reading::ReadingEngine& reading, vocalonModule::Voices& voices,
       app::SpeechPorts& feedback)
      : windowPorts(pv, windows, reading, voices),
        modePorts(windows, windowPorts),
        editor(modePorts, feedback),
        cachePorts(frame, dialogs, windowPorts),
        cache(cachePorts) {}
  WindowPorts windowPorts;
  // The editor's view of the document windows, built on the same windowPorts as the cache's.
  docwindow::UnderlyingEditWindows modePorts;
  EditOCR::Editor editor;
  // Besides serving the cache, this holds the conflict dialog that the two key methods below ask
  // for.
  docwindow::UnderlyingCacheWindows cachePorts;
  CacheOCREditsModule::EditCache cache;
};

ProgramUnderlyingText::ProgramUnderlyingText(pageview::PageViewSite& site,
                                             const docwindow::DocWindowPorts& windows,
                                             app::FrameFace& frame, app::Dialogs& dialogs,
                                             Reading::ReadingEngine& reading,
                                             vocalonModule::Voices& voices,
                                             app::SpeechPorts& feedback)
    : d_(std::make_unique<Impl>(site, windows, frame, dialogs, reading, voices, feedback)) {}
// Defined where Impl is complete, as unique_ptr needs for the delete.
ProgramUnderlyingText::~ProgramUnderlyingText() = default;

EditOCR::Editor& ProgramUnderlyingText::Editor() { return d_->editor; }
CacheOCREditsModule::EditCache& ProgramUnderlyingText::Cache() { return d_->cache; }

// Shown() is null while no conflict dialog is up, so the pointer itself is the answer.
bool ProgramUnderlyingText::ConflictDialogShowing() { return d_->cachePorts.Shown() != nullptr; }
// Returns 0 for a key the dialog has used and the key unchanged otherwise. With no dialog up, key
// 13 comes back as 13; with one up that handles it, the result is 0, so the caller can go on with
// any nonzero result.
int16_t ProgramUnderlyingText::ConflictDialogKey(int16_t key) {
  frmRestoreOCREdit* dialog = d_->cachePorts.Shown();
  return dialog && dialog->HandleKey(key) ? 0 : key;
}

// The commands are handed the same editor that Editor() returns, so both routes act on one edit
// state.
void ProgramUnderlyingText::AddCommands(app::CommandRegistry& commands) {
  underlying::AddUnderlyingCommands(commands, d_->editor);
}

}  // namespace program
