// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/noteswiring.h"
#include "app/pageview/pageviewports.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docprops/printing.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/windownotes.h"
#include "app/frame/speechroute.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "controls/pageimage/docuvantctrl.h"

namespace program {
namespace {

// The bubble speaks through the one speech control with its own marks.
class BubbleVoice final : public TeacherNotes::BubbleSpeech {
 public:
  explicit BubbleVoice(vocalonModule::Voices& voices) : voices_(voices) {}
  void SpeakText(const std::string& text) override { voices_.Speak(text, app::Speaker::BubbleNote); }
  void ShutUpAll() override { voices_.ShutUpAll(); }
  std::string GetSpelledText(const std::string& word) override { return voices_.GetSpelledText(word); }
  int32_t SectionColour() override {
    return static_cast<int32_t>(viewerModule::ColorNumberToRGB(app::Settings.SectionColorNumber));
  }
  int32_t WordColour() override {
    return static_cast<int32_t>(viewerModule::ColorNumberToRGB(app::Settings.WordColorNumber));
  }
  bool HighlightBackground() override { return app::Settings.TextHighlightMode != 0; }

 private:
  vocalonModule::Voices& voices_;
};

// The speech control's events, for the bubble while it speaks.
class BubbleEvents final : public mainframe::SpeakingDialog {
 public:
  explicit BubbleEvents(TeacherNotes::TeacherNoteWindows& bubbles) : bubbles_(bubbles) {}
  void Bookmark(int32_t mark) override { bubbles_.SpeechBookmark(mark); }
  void SpeechStopped() override { bubbles_.SpeechStopped(); }

 private:
  TeacherNotes::TeacherNoteWindows& bubbles_;
};

docwindow::NoteWord NoteWordOf(const Reading::PageWord& w) {
  return {w.left, w.top, w.right, w.bottom, w.text};
}

// The notes' page: the recognised words and the page view's anchors.
class NotesPageView final : public docwindow::WindowNotes::PagePorts {
 public:
  NotesPageView(pageview::PageViewSite& site, app::Documents& docs) : site_(site), docs_(docs) {}
  frmChildDoc* DocumentWindow(int16_t doc) override { return docwindow::Window(docs_, doc); }
  std::vector<docwindow::NoteWord> PageWords(frmChildDoc& window) override {
    const Reading::ReadingPage page = ocrglue::ReadingPageOf(window);
    std::vector<docwindow::NoteWord> words;
    std::transform(page.words.begin(), page.words.end(), std::back_inserter(words), NoteWordOf);
    return words;
  }
  int32_t ReadingIndexOf(int16_t doc, int32_t wordNumber) override {
    return site_.Ports().Layer().WordNumberToVirIndex(wordNumber, doc);
  }
  bool DrawsAnchors(frmChildDoc& window) override { return pageview::WindowPartOf(window) != nullptr; }
  app::AnnotationRef CreateAnchor(frmChildDoc& window, bool bubble, int32_t x, int32_t y,
                                  const std::string& label) override {
    pageview::PageWindow& view = *pageview::WindowPartOf(window);
    Imaging::FootnoteAnchorPoint(site_, view.Image(), bubble, x, y);
    const int16_t kind = bubble ? Imaging::kAnchorBubble : Imaging::kAnchorFootnote;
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
        speech(voices),
        page(pv, documents),
        notes(frame, modes, pv.Windows(), documents, bubbles, page, voiceNotes, text) {}
  BubbleVoice speech;
  TeacherNotes::TeacherNoteWindows bubbles{speech};
  BubbleEvents bubbleEvents{bubbles};
  NotesPageView page;
  docwindow::WindowNotes notes;
};

ProgramNotes::ProgramNotes(pageview::PageViewSite& site, app::FrameFace& frame, app::Modes& modes,
                           app::Documents& documents, vocalonModule::Voices& voices,
                           SoundModule::WindowVoiceNotes* voiceNotes,
                           TextBoxModule::TextWindows* text)
    : d_(std::make_unique<Impl>(site, frame, modes, documents, voices, voiceNotes, text)) {}
ProgramNotes::~ProgramNotes() = default;

docwindow::WindowNotes& ProgramNotes::Windows() { return d_->notes; }
mainframe::SpeakingDialog& ProgramNotes::BubbleSpeechEvents() { return d_->bubbleEvents; }

}  // namespace program
