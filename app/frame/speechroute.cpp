// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/speechroute.h"

#include "app/docwindow/docwindowface.h"
#include "app/reading/engine/readingface.h"
#include "app/frameface/framestate.h"
#include "controls/speech/vocalonctrl.h"

namespace mainframe {

namespace {

using app::Speaker;

// The dialog that speaks for `from`; null for reading and for the
// speakers whose texts are nobody's to follow.
app::SpeechListener* DialogOf(SpeechRoutePorts& to, Speaker from) {
  // The switch has no default, so a compiler with switch warnings on can point out a Speaker value
  // that lacks a case. A value without one ends at the null return below.
  switch (from) {
    case Speaker::Spelling: return to.spelling;
    case Speaker::Syllables: return to.syllables;
    case Speaker::VocabularySearch: return to.vocabularySearch;
    case Speaker::BubbleNote: return to.bubbleNote;
    case Speaker::PronunciationTest: return to.pronunciationTest;
    case Speaker::DictionaryPage: return to.dictionaryPage;
    case Speaker::Reading:
    case Speaker::ToolName:
    case Speaker::WordPrediction: break;
  }
  return nullptr;
}

}  // namespace

// Each receiver reports its own failures.
void RouteBookMark(SpeechRoutePorts& to, Speaker from, int32_t markNum) {
  // Reading is a reference in the ports and not a SpeechListener, so it is handled here and
  // DialogOf returns null for it. A dialog that is null in the ports has its mark dropped.
  switch (from) {
    case Speaker::Reading:
      to.reading.BookmarkEvent(markNum);
      return;
    // A name or a predicted word carries no marks of its own.
    case Speaker::ToolName:
    case Speaker::WordPrediction: return;
    default:
      if (app::SpeechListener* dialog = DialogOf(to, from)) dialog->Bookmark(markNum);
  }
}

// Differs from RouteBookMark for two speakers: Spelling gets its bookmarks but not its end, and
// Syllables gets its end under a condition.
void RouteSpeechStopped(SpeechRoutePorts& to, Speaker from) {
  switch (from) {
    case Speaker::Reading:
      to.reading.SpeechStoppedEvent();
      return;
    // Ends that go to no one.
    case Speaker::ToolName:
    case Speaker::WordPrediction:
    case Speaker::Spelling: return;
    case Speaker::Syllables: {
      // A browser page's syllables close with their speech.
      const int16_t doc = to.documents.ActiveDocTag();
      // The document is the one active when the event arrives. Its socket is asked for only after
      // the tag proves positive, and the dialog pointer is tested last, before the call.
      if (BrowserAddOnMode && doc > 0 && to.documents.MozillaSocket(doc) > 0 && to.syllables)
        to.syllables->SpeechStopped();
      return;
    }
    default:
      if (app::SpeechListener* dialog = DialogOf(to, from)) dialog->SpeechStopped();
  }
}

namespace {

// The sink the control calls. Bookmarks and speech ends go to the routes and do not reach others_;
// the remaining events pass through unchanged, or are dropped when others_ is null.
class SpeechEvents final : public vocalon::VocalonEvents {
 public:
  SpeechEvents(vocalon::CVocalonCtrl& control, SpeechRoutePorts& to, vocalon::VocalonEvents* others)
      : control_(control), to_(to), others_(others) {}
  using Voice = std::shared_ptr<vocalon::CVoice>;
  void BookMark(const Voice&, int32_t markNum) override { RouteBookMark(to_, From(), markNum); }
  void SpeechStopped(const Voice&) override { RouteSpeechStopped(to_, From()); }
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
  // A tag no speaker of this program gave is reading's, as every text
  // nobody claims.
  app::Speaker From() const {
    // The range check comes before the cast, so -1 or a number past DictionaryPage becomes
    // Reading. A Speaker numbered above DictionaryPage needs this bound moved, or its events would
    // go to reading.
    const int32_t tag = control_.EventTag();
    return tag >= 0 && tag <= static_cast<int32_t>(app::Speaker::DictionaryPage)
               ? static_cast<app::Speaker>(tag)
               : app::Speaker::Reading;
  }

  vocalon::CVocalonCtrl& control_;
  SpeechRoutePorts& to_;
  vocalon::VocalonEvents* others_;
};

}  // namespace

// Keeps the sink on the heap beside its control, so the address given to SetEventSink stays the
// same for the life of the connection.
struct SpeechEventsConnection::Impl {
  vocalon::CVocalonCtrl& control;
  SpeechEvents sink;
};

SpeechEventsConnection::SpeechEventsConnection(vocalon::CVocalonCtrl& control, SpeechRoutePorts& to,
                                               vocalon::VocalonEvents* others)
    : d_(new Impl{control, SpeechEvents(control, to, others)}) {
  // Registered after Impl is complete, so the control gets a pointer to a finished sink.
  control.SetEventSink(&d_->sink);
}

// The destructor body runs before d_ is freed, so the control lets go of the sink while it still
// exists.
SpeechEventsConnection::~SpeechEventsConnection() { d_->control.SetEventSink(nullptr); }

// The caller must keep the result: dropping it unbinds the control at once.
std::unique_ptr<SpeechEventsConnection> ConnectSpeechEvents(vocalon::CVocalonCtrl& control,
                                                            SpeechRoutePorts& to,
                                                            vocalon::VocalonEvents* others) {
  return std::make_unique<SpeechEventsConnection>(control, to, others);
}

}  // namespace mainframe
