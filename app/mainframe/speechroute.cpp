// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/speechroute.h"

#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/framestate.h"
#include "app/mainframe/frameworkers.h"
#include "controls/speech/vocalonctrl.h"

namespace app {

// Routes the end-of-speech and bookmark events of the one speech control to whoever is speaking.
// The speakers raise the flags below, and each route walks them in a fixed order, so the first one
// found set takes the event. Two flags are one-shot and are used up by the stopped route, while
// the dialogs lower their own. SpeechEventsConnection puts a Sink between the control and the
// routes for as long as it lives and hands the remaining events on to an optional second receiver.
bool ToolNameSpeechPending = false;
bool WordPredictionSpeechPending = false;
bool SpellingSpeechActive = false;
bool SyllablesSpeechActive = false;
bool VocabularySearchSpeechActive = false;
bool BubbleNoteSpeechActive = false;
bool PronunciationTestActive = false;
bool ReadingSpeechStopped = false;

void ResetSpeechRouteFlags() {
  ToolNameSpeechPending = WordPredictionSpeechPending = false;
  SpellingSpeechActive = SyllablesSpeechActive = VocabularySearchSpeechActive = false;
  BubbleNoteSpeechActive = PronunciationTestActive = false;
  ReadingSpeechStopped = false;
}

}  // namespace app

namespace mainframe {

// Each receiver reports its own failures; a receiver not there yet drops
// the event, as a closed dialog would.
void RouteBookMark(int32_t markNum) {
  const WorkerCall mark{"", markNum};
  // The first flag set wins: with both the spelling and the bubble note flags up, mark 7 goes to
  // the spelling dialog alone.
  if (app::SpellingSpeechActive) {
    CallWorkerQuietly("frmSpelling.SpellingBookmark", mark);
  } else if (app::SyllablesSpeechActive) {
    CallWorkerQuietly("frmSyllables.SyllabBookmark", mark);
  } else if (app::VocabularySearchSpeechActive) {
    CallWorkerQuietly("frmVocabularySearch.vocabularyBookmark", mark);
  } else if (app::BubbleNoteSpeechActive) {
    CallWorkerQuietly("frmBubbleHelp.bubbleHelpBookmark", mark);
  } else {
    CallWorkerQuietly("Reading.BookmarkEvent", mark);
  }
}

// Uses up at most one speaker for each event. With a tool name pending while syllables are active,
// the first stop clears the tool name and the next one reaches the syllables branch.
void RouteSpeechStopped() {
  if (app::ToolNameSpeechPending) {
    app::ToolNameSpeechPending = false;
  } else if (app::SpellingSpeechActive) {
    // The spelling dialog takes no end of speech.
  } else if (app::WordPredictionSpeechPending) {
    app::WordPredictionSpeechPending = false;
  } else if (app::SyllablesSpeechActive) {
    // A browser page's syllables close with their speech.
    const int16_t doc = Seam().CurrentDocTag();
    // The document tag is tested before the worker is called, so the socket is asked for only when
    // a document is active.
    if (BrowserAddOnMode && doc > 0 &&
        CallWorkerQuietly("frmChildDoc.nMozillaSocket", {"", doc}) > 0) {
      CallWorkerQuietly("frmSyllables.Unload");
    }
  } else if (app::VocabularySearchSpeechActive) {
    CallWorkerQuietly("frmVocabularySearch.vocabularySpeechStopped");
  } else if (app::BubbleNoteSpeechActive) {
    CallWorkerQuietly("frmBubbleHelp.bubbleHelpSpeechStopped");
  } else if (app::PronunciationTestActive) {
    CallWorkerQuietly("frmPronounce.pronunciationSpeechStopped");
  } else {
    // Set before the call, so reading's handler already finds it true.
    app::ReadingSpeechStopped = true;
    CallWorkerQuietly("Reading.SpeechStoppedEvent");
  }
}

namespace {

// Bookmarks and speech stops end here and are not passed to others_; the other four events go on
// unchanged when there is a receiver.
class Sink final : public vocalon::VocalonEvents {
 public:
  explicit Sink(vocalon::VocalonEvents* others) : others_(others) {}
  using Voice = std::shared_ptr<vocalon::CVoice>;
  void BookMark(const Voice&, int32_t markNum) override { RouteBookMark(markNum); }
  void SpeechStopped(const Voice&) override { RouteSpeechStopped(); }
  void SpeechStarted(const Voice& v) override {
    if (others_) others_->SpeechStarted(v);
  }
  void WordPosition(const Voice& v, int32_t position) override {
    if (others_) others_->WordPosition(v, position);
  }
  void Mp3Conversion(const Voice& v, const std::string& src, const std::string& dest, double progress,
                     int32_t status) override {
    if (others_) others_->Mp3Conversion(v, src, dest, progress, status);
  }
  void Viseme(const Voice& v, int32_t duration, int32_t current, int32_t feature, int32_t next) override {
    if (others_) others_->Viseme(v, duration, current, feature, next);
  }

 private:
  vocalon::VocalonEvents* others_;
};

}  // namespace

// Holds the control by reference, so the control must outlive the connection.
struct SpeechEventsConnection::Impl {
  vocalon::CVocalonCtrl& control;
  Sink sink;
};

SpeechEventsConnection::SpeechEventsConnection(vocalon::CVocalonCtrl& control,
                                               vocalon::VocalonEvents* others)
    : d_(new Impl{control, Sink(others)}) {
  control.SetEventSink(&d_->sink);
}

// Runs before d_ is freed, so the control lets go of the sink while it still exists. It clears the
// sink whoever set it, so end one connection before making the next on the same control.
SpeechEventsConnection::~SpeechEventsConnection() { d_->control.SetEventSink(nullptr); }

std::unique_ptr<SpeechEventsConnection> ConnectSpeechEvents(vocalon::CVocalonCtrl& control,
                                                            vocalon::VocalonEvents* others) {
  return std::make_unique<SpeechEventsConnection>(control, others);
}

}  // namespace mainframe
