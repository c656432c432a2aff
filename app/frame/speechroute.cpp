// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/speechroute.h"

#include "app/docwindow/docwindowface.h"
#include "app/reading/engine/readingface.h"
#include "app/frameface/framestate.h"
#include "controls/speech/vocalonctrl.h"

namespace mainframe {

// Each receiver reports its own failures.
void RouteBookMark(SpeechReceivers& to, int32_t markNum) {
  if (app::SpellingSpeechActive) {
    if (to.spelling) to.spelling->Bookmark(markNum);
  } else if (app::SyllablesSpeechActive) {
    if (to.syllables) to.syllables->Bookmark(markNum);
  } else if (app::VocabularySearchSpeechActive) {
    if (to.vocabularySearch) to.vocabularySearch->Bookmark(markNum);
  } else if (app::BubbleNoteSpeechActive) {
    if (to.bubbleNote) to.bubbleNote->Bookmark(markNum);
  } else {
    to.reading.BookmarkEvent(markNum);
  }
}

void RouteSpeechStopped(SpeechReceivers& to) {
  if (app::ToolNameSpeechPending) {
    app::ToolNameSpeechPending = false;
  } else if (app::SpellingSpeechActive) {
    // The spelling dialog takes no end of speech.
  } else if (app::WordPredictionSpeechPending) {
    app::WordPredictionSpeechPending = false;
  } else if (app::SyllablesSpeechActive) {
    // A browser page's syllables close with their speech.
    const int16_t doc = to.documents.ActiveDocTag();
    if (BrowserAddOnMode && doc > 0 && to.documents.MozillaSocket(doc) > 0 && to.syllables) {
      to.syllables->SpeechStopped();
    }
  } else if (app::VocabularySearchSpeechActive) {
    if (to.vocabularySearch) to.vocabularySearch->SpeechStopped();
  } else if (app::BubbleNoteSpeechActive) {
    if (to.bubbleNote) to.bubbleNote->SpeechStopped();
  } else if (app::PronunciationTestActive) {
    if (to.pronunciationTest) to.pronunciationTest->SpeechStopped();
  } else {
    app::ReadingSpeechStopped = true;
    to.reading.SpeechStoppedEvent();
  }
}

namespace {

class Sink final : public vocalon::VocalonEvents {
 public:
  Sink(SpeechReceivers& to, vocalon::VocalonEvents* others) : to_(to), others_(others) {}
  using Voice = std::shared_ptr<vocalon::CVoice>;
  void BookMark(const Voice&, int32_t markNum) override { RouteBookMark(to_, markNum); }
  void SpeechStopped(const Voice&) override { RouteSpeechStopped(to_); }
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
  SpeechReceivers& to_;
  vocalon::VocalonEvents* others_;
};

}  // namespace

struct SpeechEventsConnection::Impl {
  vocalon::CVocalonCtrl& control;
  Sink sink;
};

SpeechEventsConnection::SpeechEventsConnection(vocalon::CVocalonCtrl& control, SpeechReceivers& to,
                                               vocalon::VocalonEvents* others)
    : d_(new Impl{control, Sink(to, others)}) {
  control.SetEventSink(&d_->sink);
}

SpeechEventsConnection::~SpeechEventsConnection() { d_->control.SetEventSink(nullptr); }

std::unique_ptr<SpeechEventsConnection> ConnectSpeechEvents(vocalon::CVocalonCtrl& control,
                                                            SpeechReceivers& to,
                                                            vocalon::VocalonEvents* others) {
  return std::make_unique<SpeechEventsConnection>(control, to, others);
}

}  // namespace mainframe
