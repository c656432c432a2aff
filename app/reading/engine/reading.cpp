// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/reading.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/common/charcodes.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/reading/engine/sourcetext.h"
#include "app/reading/engine/textunits.h"
#include "app/reading/text/boundaries.h"
#include "controls/speech/insertmarksctrl.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/gdi/palette.h"

namespace Reading {
namespace {

// Fills the reading string where a word has no text or is skipped as header or footer, so the word
// still holds a position and the offsets after it stay right.
constexpr char32_t kNoBreakSpace = 0xA0;
// Put into the reading string once, in front of the first secondary line. MajorTextEnd keeps the
// marker's own offset: with 120 characters before it, that is 121.
constexpr char32_t kSecondaryMarker = 4;
// How long the Read command waits for earlier speech to report its stop.
constexpr int64_t kStopWaitMs = 500;
constexpr const char* kWaitingForRecognition =
    "Recognizing the page... Reading starts when its text is ready.";

// Vertical tab (11) counts as a line break beside LF and CR. The word under the caret may run
// across such a break when it was hyphenated there.
bool IsLineBreak(char32_t c) { return c == 10 || c == 11 || c == 13; }

// Both are colour numbers, not RGB values; they go through ColorNumberToRGB before they are drawn.
struct ImageColours {
  int16_t word, unit;
};
// Settings other than 2, 3 and 4 fall to the pair 10 and 14. The setting is read anew for each
// highlight, so a change shows at the next word or unit.
ImageColours ImageScheme() {
  switch (app::Settings.ImageColorSchemeNumber) {
    case 2: return {10, 11};
    case 3: return {9, 13};
    case 4: return {12, 13};
    default: return {10, 14};
  }
}

}  // namespace

uint32_t ColorNumberToRGB(int16_t n) { return zt::gdi::ColourOfNumber(n); }

// Takes the documents by reference because the built-in finder is made over them, so it can exist
// only once the documents port is known not to be null.
struct ReadingEngine::Impl {
  explicit Impl(ReadingDocuments& documents) : units(documents) {}
  // The finder when the ports bring none.
  TextUnitFinder units;
  // The page the highlight geometry was last taken from.
  ReadingPage page;
  // The document the page above was taken from. At 0, or when it differs from the document asked
  // for, HighlightImage fetches the page again, so a page change must bring it back to 0.
  int16_t pageDoc = 0;
  // The text document's reading string as last made: its window, kind and
  // text, and the string's version then.  The same text read again keeps
  // its string, and the finders what they found in it; an edited one is
  // decoded again only where it changed.
  struct TextSource {
    // Compared as a whole: if the same window number now shows a help file or a browser page, the
    // text counts as a new source and the finders are offered no edit for it.
    struct Kind {
      int16_t doc = 0;
      bool help = false, dictionary = false, browser = false;
      bool operator==(const Kind&) const = default;
    } kind;
    SourceText text;
    // Equals s_.StringVersion only while ReadingString still holds the characters this source
    // made. An image page or ResetReading raises the string's version alone, which parts the two
    // and forces a full decode the next time.
    uint64_t version = 0;
  } textSource;
};

namespace {

// The check stands in a function of its own because Impl binds a reference to the documents in the
// initialiser list, before the constructor's body could test the pointer.
ReadingDocuments& Required(ReadingDocuments* documents) {
  if (!documents) zt::Raise(5, "The reading engine needs the document windows");
  return *documents;
}

}  // namespace

// The fallback finder lives in d_, so ports_.units may point into this object. The ports checked
// here are used later without a test; voiceNotes and speechTest may be null and are tested where
// they are used.
ReadingEngine::ReadingEngine(ReadingPorts ports)
    : ports_(ports), d_(std::make_unique<Impl>(Required(ports.documents))) {
  if (!ports_.units) ports_.units = &d_->units;
  if (!ports_.speech) zt::Raise(5, "The reading engine needs a speech service");
  if (!ports_.neighbours) zt::Raise(5, "The reading engine needs its neighbours");
  if (!ports_.frame) zt::Raise(5, "The reading engine needs the frame");
  if (!ports_.bubbles) zt::Raise(5, "The reading engine needs the bubble notes");
}

// Defaulted here because the unique_ptr needs the complete Impl to delete it.
ReadingEngine::~ReadingEngine() = default;

std::string ReadingEngine::ReadingText() const { return zt::text::Encode(s_.ReadingString); }

std::vector<int32_t> ReadingEngine::ParagraphEnds(int16_t doc) { return ParagraphsOf(doc).ends; }

// During a reading the string is not rebuilt: speech marks and highlight ranges are offsets into
// it and would point at other characters. Otherwise the string is built by force, the answer is
// taken from it, and it is marked as not built.
ReadingEngine::PageParagraphs ReadingEngine::ParagraphsOf(
    int16_t doc, const std::function<ReadingPage()>& pageWords) {
  // The page's own text, even while its window edits the underlying
  // text; the string is made again for the next reading.
  if (s_.ReadingActive) return {ports_.units->ParagraphEnds(s_), s_.WordStarts, s_.ReadingStringLength};
  SetupReadingString(doc, true, pageWords);
  PageParagraphs out{ports_.units->ParagraphEnds(s_), s_.WordStarts, s_.ReadingStringLength};
  ResetReadingString(false);
  return out;
}

// Offsets in the reading string count from 1. Callers take a result below 1 as no text found in
// that direction and then keep the offset they had.
int32_t ReadingEngine::SkipWs(int32_t offset) { return ports_.units->SkipWhitespace(s_, offset); }
int32_t ReadingEngine::SkipWsBack(int32_t offset) {
  return ports_.units->SkipWhitespaceBack(s_, offset);
}
// This and the next convert between reading offsets and word numbers, both counted from 1. Speech
// marks come as offsets, while image selections, bookmarks and notes on a picture are given in
// word numbers.
int32_t ReadingEngine::VirWordFromChar(int32_t offset) {
  return ports_.units->VirWordFromChar(s_, offset);
}
int32_t ReadingEngine::CharFromVirWord(int32_t word) {
  return ports_.units->CharFromVirWord(s_, word);
}

// A silenced request may still report its end, so what is outstanding moves to staleStops_. With
// two requests outstanding, the next two stop reports are swallowed by SpeechStoppedEvent, and
// marks arriving before then are dropped by BookmarkEvent. A second Silence straight after adds
// nothing, as outstanding_ is 0 by then.
void ReadingEngine::Silence() {
  ports_.speech->ShutUpAll();
  // Whatever the silenced requests still report belongs to them.
  staleStops_ += outstanding_;
  outstanding_ = 0;
  s_.ReadingActive = false;
}

// Only the flag falls here. Unlike Silence, this sends nothing to the speech service and does not
// count outstanding requests as stale.
void ReadingEngine::ClearReadingActive() {
  s_.ReadingActive = false;
  SyncReadingFlag();
}

// Tells the rest of the program whether reading is aloud at this moment. A reading held at a stop
// keeps ReadingActive set but has PendingContinuePos above 0, and so counts as quiet. Code that
// changes either value has to call this afterwards.
void ReadingEngine::SyncReadingFlag() {
  app::ReadingAloud = s_.ReadingActive && s_.PendingContinuePos <= 0 &&
                      ports_.documents->ActiveDocTag() > 0;
}

// ---------------------------------------------------------------------------
// Reading string

void ReadingEngine::SetupReadingString(int16_t doc, bool force,
                                       const std::function<ReadingPage()>& pageWords) {
  auto& docs = *ports_.documents;
  s_.ReadingFromImage = docs.IsDisplayingPicture(doc);
  // While the underlying text of a page is being edited, the text box is read instead of the
  // picture. With force the caller gets the page's own words all the same.
  if (s_.ReadingFromImage && docs.InEditUnderlyingText(doc) && !force) s_.ReadingFromImage = false;
  if (s_.ReadingFromImage) {
    SetupImageReadingString(doc, pageWords);
  } else {
    // Three outcomes follow. The same text in the same window returns early with the version
    // untouched; an edited text raises the version and leaves a description of the edit for the
    // finders; a new source raises the version with no edit to go by.
    Impl::TextSource& last = d_->textSource;
    const Impl::TextSource::Kind kind{doc, docs.IsHelpFile(doc), docs.IsDictionaryWindow(doc),
                                      docs.BrowserDoc(doc)};
    // The string still holds the last text's characters: only what the
    // text changed is made again.
    const bool kept = last.version == s_.StringVersion;
    std::optional<SourceText::Change> change;
    // Replace changes the string in place and reports what changed, or nothing when the text is
    // the same. It relies on the string still holding the old text, which is what kept tells.
    if (kept) {
      change = last.text.Replace(docs.TextBoxText(doc), s_.ReadingString);
    } else {
      last.text.Assign(docs.TextBoxText(doc), s_.ReadingString);
    }
    // Word starts, page and marker offset belong to pictures. Left in place, they would be taken
    // for those of the text now read.
    s_.WordStarts.clear();
    s_.Page = {};
    s_.MajorTextEnd = -1;
    d_->pageDoc = 0;
    // Even when the text is the same, ReadEnd is set back, since an earlier reading of a selection
    // may have left it in the middle of the string.
    if (kept && !change && last.kind == kind && s_.ReadingDoc == doc) {
      s_.ReadingDoc = doc;
      s_.ReadingStringLength = static_cast<int32_t>(s_.ReadingString.size());
      s_.ReadEnd = s_.ReadingStringLength + 1;
      s_.ReadingStringBuilt = true;
      return;
    }
    // The finders take the edit over their copy in the same window only.
    if (kept && last.kind == kind) {
      const SourceText::Change c = change.value_or(SourceText::Change{});
      // An edit is tied to the two versions it leads between, for example from 7 to 8. If the text
      // is the same but ReadingDoc had moved, an empty change says that nothing differs.
      s_.Edit = {s_.StringVersion, s_.StringVersion + 1, c.at, c.removed, c.inserted};
    }
    last.kind = kind;
    // One ahead of the present version, because the version is raised just below; after that the
    // two are equal again.
    last.version = s_.StringVersion + 1;
  }
  s_.ReadingDoc = doc;
  // Both the picture and the text path pass here. The raised version tells the finders that what
  // they hold was found in an older string.
  ++s_.StringVersion;
  s_.ReadingStringLength = static_cast<int32_t>(s_.ReadingString.size());
  // Ends are exclusive and offsets start at 1, so a string of 12 characters has its end at 13.
  // ReadingFinished compares the two to tell a reading to the end of the page from one of a
  // selection.
  s_.ReadEnd = s_.ReadingStringLength + 1;
  s_.ReadingStringBuilt = true;
}

int32_t ReadingEngine::FindBeginOfSentence(int32_t offset) {
  return ports_.units->FindBeginOfUnit(s_, offset, kUnitSentence);
}

// Builds the string first, by force, so that offset is measured in the present text of doc. The
// string stays built for doc afterwards.
int32_t ReadingEngine::SentenceBegin(int16_t doc, int32_t offset) {
  SetupReadingString(doc, true);
  return FindBeginOfSentence(offset);
}

// An empty string is not reused, so a page whose text had not been there is asked for again. Edits
// are not noticed here: code that changes the text or the page must call ResetReadingString first.
void ReadingEngine::EnsureReadingString(int16_t doc) {
  if (!s_.ReadingString.empty() && s_.ReadingStringBuilt && s_.ReadingDoc == doc) return;
  SetupReadingString(doc, false);
}

void ReadingEngine::SetupImageReadingString(int16_t doc,
                                            const std::function<ReadingPage()>& pageWords) {
  s_.ReadingString.clear();
  s_.WordStarts.clear();
  s_.MajorTextEnd = -1;
  // pageWords lets the caller supply the page in place of the one the document port gives.
  s_.Page = pageWords ? pageWords() : ports_.documents->Page(doc);
  // The highlight geometry is taken from the same page as the offsets, so a word number means the
  // same word in both.
  d_->page = s_.Page;
  d_->pageDoc = doc;
  const ReadingPage& page = s_.Page;
  // The string stays empty but s_.Page is kept, since StartReadingCommon looks there to see
  // whether recognition is still running.
  if (!page.recognised) {
    s_.ReadingSession = false;
    return;
  }
  const int32_t numWords = static_cast<int32_t>(page.words.size());
  // Zero marks a word not placed yet; a real start is at least 1. The loop at the end finds the
  // words left over by that.
  s_.WordStarts.assign(numWords, 0);
  std::u32string& out = s_.ReadingString;
  const int32_t numLines = static_cast<int32_t>(page.lines.size());
  for (int32_t line = 1; line <= numLines; ++line) {
    const PageLine& l = page.lines[line - 1];
    // Line numbers count from 1, as firstSecondaryLine does. The size is taken after the push,
    // which makes it the marker's own offset.
    if (line == page.firstSecondaryLine) {
      out.push_back(kSecondaryMarker);
      s_.MajorTextEnd = static_cast<int32_t>(out.size());
    }
    bool any = false;
    for (int32_t w = l.firstWord; w < l.firstWord + l.numWords; ++w) {
      // A line may name words beyond the page's list; those are passed over so that the index
      // below stays in range.
      if (w < 1 || w > numWords) continue;
      const PageWord& word = page.words[w - 1];
      s_.WordStarts[w - 1] = static_cast<int32_t>(out.size()) + 1;
      std::u32string text = zt::text::Decode(word.text);
      if (text.empty()) {
        // Without a character of its own, an empty word would start where the space after it
        // stands.
        out.push_back(kNoBreakSpace);
      } else if (app::Settings.SkipHFOn && word.inHeaderFooter) {
        // Keeps the offsets of the words after it, and is not spoken.
        out.append(text.size(), kNoBreakSpace);
      } else {
        out += text;
      }
      out.push_back(U' ');
      any = true;
    }
    // Takes off the space after the line's last word. A line without words has no such space, and
    // the pop would eat the line break or the marker before it.
    if (any) out.pop_back();
    // Lines without words add their break too; only the last line has none.
    if (line < numLines) out += U"\r\n";
  }
  // A word no line holds takes the offset of the word before it.
  for (int32_t i = 0; i < numWords; ++i) {
    // Starts of 1, 5, 0 and 10 become 1, 5, 5 and 10, so the starts stay usable for looking up
    // offsets. A first word that no line holds gets 1.
    if (s_.WordStarts[i] == 0) s_.WordStarts[i] = i > 0 ? s_.WordStarts[i - 1] : 1;
  }
}

// Only marks the string as out of date; its characters stay, so that the next setup of a text can
// compare with them and decode just the changed part. The page geometry is dropped as well.
void ReadingEngine::ResetReadingString(bool clearImageSelection) {
  s_.ReadingStringBuilt = false;
  d_->pageDoc = 0;
  int16_t doc = ports_.documents->ActiveDocTag();
  if (doc > 0) {
    s_.ReadingFromImage = ports_.documents->IsDisplayingPicture(doc);
    if (s_.ReadingFromImage && clearImageSelection) ports_.documents->RemoveImageSelection(doc);
  }
}

void ReadingEngine::UpdateReadingAfterPaste() {
  auto& docs = *ports_.documents;
  const int16_t doc = docs.ActiveDocTag();
  if (doc <= 0 || docs.IsDisplayingPicture(doc)) return;
  // While text is being spoken the string stays as it is, since marks still to come count in it. A
  // reading held at a stop goes on to the checks below.
  if (s_.ReadingActive && s_.PendingContinuePos <= 0) return;
  if (s_.ReadingStringBuilt && s_.ReadingDoc == doc &&
      zt::text::Decode(docs.TextBoxText(doc)) == s_.ReadingString)
    return;
  // A held reading would go on at an offset in the text as it was before the paste, so it is ended
  // before the string is made again.
  if (s_.PendingContinuePos > 0) StopReading();
  SetupReadingString(doc, false);
  // The selection, or at a caret what is typed next, takes the text
  // colour, highlighter marks kept: a coloured paste does not colour on.
  docs.SetTextColorKeepHighlights(doc, docs.TextSelStart(doc), docs.TextSelLength(doc),
                                  ColorNumberToRGB(app::Settings.TextColorNumber));
}

void ReadingEngine::ResetReading() {
  // While this is set, BookmarkEvent ignores marks, so speech reporting during the stop cannot
  // start highlighting or speaking in a string about to be cleared.
  s_.ResettingReading = true;
  s_.LastSpokenWord = 0;
  StopReading();
  s_.ReadingString.clear();
  s_.WordStarts.clear();
  s_.Page = {};
  // The string was emptied outside the text source, so the versions must part. Otherwise the next
  // setup would apply its changes to characters that are gone.
  ++s_.StringVersion;
  s_.ReadingStringLength = 0;
  s_.ReadPos = 1;
  s_.ReadEnd = 1;
  int16_t doc = ports_.documents->ActiveDocTag();
  // Shrinks the stored selection to a caret at its first word, so a later reading starts there and
  // is not limited to the old selection.
  if (doc > 0) ports_.documents->StoreImageSelection(doc, ports_.documents->ImageSelStart(doc), 0);
  ResetReadingString(true);
  s_.ReadingDoc = 0;
  s_.ResettingReading = false;
}

// ---------------------------------------------------------------------------
// Read command and stops

void ReadingEngine::WaitForEarlierSpeech() {
  auto& speech = *ports_.speech;
  zt::EventLoop* loop = zt::EventLoop::Current();
  const void* key = &inReadCommand_;
  auto letEventsRun = [&] {
    if (loop) loop->DoEvents(key);
  };
  // Speech is silenced and events get a chance to run before anything is waited for; when the stop
  // has been reported by then, the command goes on without delay.
  Silence();
  letEventsRun();
  if (speechStopped_) return;
  Silence();
  if (loop) {
    zt::Clock& clock = loop->GetClock();
    // The wait has a fixed end, however many events wake it: if events take 180 ms, the next wait
    // is given the remaining 320 ms.
    const int64_t deadline = clock.NowMs() + kStopWaitMs;
    while (!speechStopped_) {
      int64_t left = deadline - clock.NowMs();
      if (left <= 0) break;
      loop->WaitForWork(left, [&] { return speechStopped_; });
      letEventsRun();
    }
  }
  letEventsRun();
  // Events let run during the wait may have started speech of their own, so it is silenced once
  // more before the new reading begins.
  Silence();
  letEventsRun();
  // A stop that never came (speech dropped by the referee, a dead engine)
  // must not hold back the marks of the reading about to start.
  if (!speechStopped_ && !speech.IsSpeaking()) staleStops_ = 0;
}

// Works as a switch: a running reading is stopped, otherwise one is started. A reading held at a
// stop counts as not running, and StartReadingCommon then goes on from PendingContinuePos.
void ReadingEngine::PauseOrResumeReadingCommand() {
  if (inReadCommand_) return;  // a Read from the events let run below
  inReadCommand_ = true;
  // Clears the flag on each way out, exceptions included; a flag left set would make later Read
  // commands do nothing.
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inReadCommand_};

  auto& docs = *ports_.documents;
  int16_t doc = docs.ActiveDocTag();
  if (doc <= 0) return;
  std::string caption = docs.Caption(doc);
  if (s_.ReadingActive && s_.PendingContinuePos <= 0) {
    ports_.frame->LogEvent(kEventReadingStopped, caption);
    StopReadingKeepSelection();
    return;
  }
  WaitForEarlierSpeech();
  // Asked again because events ran during the wait and the document may have been closed or
  // changed meanwhile.
  doc = docs.ActiveDocTag();
  if (doc <= 0) return;
  ports_.frame->LogEvent(kEventReadingStarted, caption);
  ports_.speech->SwitchSpeakerLanguage(ports_.speech->ReadingLanguage());
  // While underlying text is being edited, Read speaks only the selected word. It goes out through
  // SpeakText, outside the unit loop, so no highlight follows it. The lock is asked here because
  // this path does not pass through StartReading.
  if (docs.InEditUnderlyingText(doc)) {
    if (!ports_.frame->ReadingEnabled()) return;
    ports_.speech->SpeakText(docs.EditUnderlyingSelectedWord(doc));
  } else {
    StartReading();
  }
}

bool ReadingEngine::IsReading() {
  return s_.ReadingActive && s_.PendingContinuePos <= 0 && ports_.documents->ActiveDocTag() > 0;
}

// A reading held at a stop is left alone here, because IsReading is false while PendingContinuePos
// is set.
void ReadingEngine::StopReadingIfActive() {
  if (IsReading()) StopReading();
}

void ReadingEngine::StopReadingCommon(bool selectLastWord, bool clearSelections) {
  // Dropped before the document is looked at, so a page recognised later does not start a reading
  // that was called off.
  waitingForText_ = 0;
  int16_t doc = ports_.documents->ActiveDocTag();
  if (doc <= 0) return;
  // Speech goes quiet before the highlights are taken away; a mark coming in after that belongs to
  // a silenced request and colours nothing.
  Silence();
  // Silent reading runs with the volume at 0, so the user's own volume has to be put back when it
  // ends.
  if (ports_.speech->SilentReading()) ports_.speech->SetVolume(app::Settings.Volume);
  s_.ReadingActive = false;
  if (clearSelections) ClearReadingSelections();
  s_.PendingContinuePos = 0;
  // The caret hidden while the text was read shows where reading stopped.
  if (!s_.ReadingFromImage && s_.ReadingDoc > 0) ports_.documents->SetTextCaretWidth(s_.ReadingDoc);
  if (selectLastWord && s_.ReadingFromImage && s_.ReadingDoc > 0 && !s_.SkipLastWordSelection) {
    // When nothing was spoken yet, the caret goes to the first word. The length of 0 below makes
    // it a caret and not a selection.
    if (s_.LastSpokenWord <= 0) s_.LastSpokenWord = 1;
    ports_.documents->SetImageSelection(doc, s_.LastSpokenWord, 0);
  }
  RefreshReadingUI();
  ClearStatus();
  s_.ReadingSession = false;
  SyncReadingFlag();
}

// Cleared at once, so a second report for the same page posts nothing more. The start itself is
// posted to the UI loop and looks at the state again when it runs.
void ReadingEngine::PageRecognised(int16_t doc) {
  if (doc <= 0 || waitingForText_ != doc) return;
  waitingForText_ = 0;
  zt::EventLoop::Ui().Post(
      [this, doc] {
        // The Read command is a switch: if a reading had begun in the meantime, calling it would
        // stop that reading.
        if (ports_.documents->ActiveDocTag() != doc || s_.ReadingActive) return;
        ports_.frame->ClearStatusText();
        PauseOrResumeReadingCommand();
      },
      "ReadWhenRecognised");
}

void ReadingEngine::StopReadingOnUserAction() {
  if (ports_.voiceNotes) ports_.voiceNotes->StopPlayingSoundWhileReading();
  // The session is asked and not IsReading, so that a reading held with PendingContinuePos set
  // ends as well.
  if (s_.ReadingSession) StopReadingCommon(true, true);
  ClearReadingSelections();
}

void ReadingEngine::StopReadingAndClear() {
  // Keeps the stop from placing a caret at the last spoken word, which would undo the clearing.
  // The flag is not taken back here; the mouse handlers and RestartReading clear it.
  s_.SkipLastWordSelection = true;
  StopReading();
  ClearReadingSelections();
}

void ReadingEngine::RefreshReadingUI() {
  auto& speech = *ports_.speech;
  // The not-reading face is held back while InReadingFinished is set, so the frame does not switch
  // off and on again when reading turns a page.
  if (s_.ReadingActive && s_.PendingContinuePos <= 0) {
    ports_.frame->SetReadingState(true);
    if (speech.SilentReading()) speech.SetVolume(0);
    ports_.frame->SetStatusText("Reading in progress...");
  } else if (!s_.InReadingFinished) {
    ports_.frame->SetReadingState(false);
    if (speech.SilentReading()) speech.SetVolume(app::Settings.Volume);
  }
  SyncReadingFlag();
}

void ReadingEngine::ClearStatus() { ports_.frame->ClearStatusText(); }

// Opens a session with no stop chosen and nothing held. SpeakFirstUnit then has the first stop
// looked up.
void ReadingEngine::ResetWaitState() {
  s_.ReadingSession = true;
  s_.NextStopPos = 0;
  s_.StopIsBookmark = s_.StopIsEmptyNote = s_.StopIsVoiceNote = false;
  s_.PendingContinuePos = 0;
}

void ReadingEngine::ClearReadingSelections() {
  if (s_.ReadingFromImage) {
    UnHighlightAll();
    return;
  }
  if (s_.ReadingDoc <= 0) {
    UnHighlightAll();
    return;
  }
  // Taking the colours away works on ranges of the text box, so the user's selection and scroll
  // position are noted first and put back afterwards.
  auto& docs = *ports_.documents;
  int16_t doc = s_.ReadingDoc;
  int32_t start = docs.TextSelStart(doc), length = docs.TextSelLength(doc);
  int32_t scroll = docs.TextScrollVert(doc);
  UnHighlightAll();
  docs.TextSelect(doc, std::max(start, 0), length);
  docs.SetTextScrollVert(doc, scroll);
}

// The flag is cleared first, so that the stop may leave the caret at the last word spoken. Buttons
// other than 1 do not stop the reading.
void ReadingEngine::ReadingMouseDown(int16_t button) {
  s_.SkipLastWordSelection = false;
  if (button == 1) StopReadingOnUserAction();
}

void ReadingEngine::ReadingMouseUp(int16_t button) {
  (void)button;  // the right-button menu is the page view's
  s_.SkipLastWordSelection = false;
}

// Called when no text is left to speak. Returns true when reading is over, and false when it has
// turned the page and started again. After false the caller must leave the reading state alone,
// since it belongs to the new page.
bool ReadingEngine::ReadingFinished() {
  s_.ReadingActive = false;
  s_.InReadingFinished = true;
  UnHighlightAll();
  auto& docs = *ports_.documents;
  int16_t doc = docs.ActiveDocTag();
  if (doc <= 0) {
    s_.InReadingFinished = false;
    s_.ReadingSession = false;
    SyncReadingFlag();
    return true;
  }
  bool secondaryOnly = false;
  int32_t page = docs.CurrentPage(doc);
  bool picture = docs.IsDisplayingPicture(doc);
  // The page is turned only by a reading that ran to the end of the string. With 500 characters
  // ReadEnd is then 501, and 500 < 501 holds; a selection ending at 120 stops on its page.
  if (docs.IsPageBased(doc) && page > 0 && s_.ReadingStringLength < s_.ReadEnd &&
      (picture || !docs.LowerPaneActive(doc)) && page < docs.PageCount(doc)) {
    int32_t target = 0;
    if (s_.ReadingUnitCode == kUnitHighlight) {
      // A reading of highlights skips pages that have none; a result of 0 means no later page has
      // one, and reading ends here.
      target = ports_.neighbours->NextPageWithHighlights(doc, page + 1);
    } else {
      target = page + 1;
    }
    if (target > 0) {
      docs.GoToPage(doc, target);
      ResetReadingString(false);
      // The page has been turned, but it opens with secondary text, so reading ends on it with a
      // message and does not go on.
      if (picture && docs.Page(doc).firstSecondaryLine == 1) {
        secondaryOnly = true;
      } else {
        // StartReading begins at the selection, so the caret goes to the first word of the new
        // page.
        docs.SetImageSelection(doc, 1, 0);
        // Lets SetupNextWait find a bookmark on the very first word of the page, which it would
        // otherwise take as already passed.
        s_.PageTurnedByReading = true;
        StartReading();
        s_.PageTurnedByReading = false;
        s_.InReadingFinished = false;
        return false;
      }
    }
  }
  s_.PendingContinuePos = 0;
  s_.InReadingFinished = false;
  RefreshReadingUI();
  if (secondaryOnly) {
    ports_.frame->SetStatusText("This page contains only Secondary Text.");
  } else {
    ClearStatus();
  }
  ShowSelectionAfterSpeech();
  s_.ReadingSession = false;
  // The selection was hidden while it was read and is shown again, so the same words can be read
  // once more.
  if (s_.SavedSelLength > 0) {
    if (s_.ReadingFromImage) {
      docs.SetImageSelection(doc, s_.SavedSelStart, s_.SavedSelLength);
    } else {
      docs.TextSelect(doc, s_.SavedSelStart, s_.SavedSelLength);
    }
  } else if (s_.ReadingFromImage &&
             (s_.ReadingUnitCode == kUnitHeading || s_.ReadingUnitCode == kUnitHighlight)) {
    docs.HighlightImageSelection(doc);
  }
  SyncReadingFlag();
  return true;
}

// ---------------------------------------------------------------------------
// Starting

void ReadingEngine::ReadingSetup() {
  auto& docs = *ports_.documents;
  auto& frame = *ports_.frame;
  int16_t doc = docs.ActiveDocTag();
  s_.ReadingFromImage = doc > 0 && docs.IsDisplayingPicture(doc);
  // Forgets the bubble notes opened before, so a new start may open them again.
  s_.LastInPlaceNotePos = -1;
  s_.LastAfterNotePos = -1;
  s_.SavedSelLength = 0;
  static const std::pair<const char*, int16_t> kUnits[] = {
      {"Word", kUnitWord},           {"Phrase", kUnitPhrase},   {"Line", kUnitLine},
      {"Sentence", kUnitSentence},   {"Paragraph", kUnitParagraph},
      {"Heading", kUnitHeading},     {"Highlight", kUnitHighlight}};
  std::string by = frame.ReadByText();
  // The fallback when the frame's text matches none of the names above.
  s_.ReadingUnitCode = kUnitSentence;
  for (const auto& [text, code] : kUnits) {
    if (by == text) s_.ReadingUnitCode = code;
  }
  const int16_t unit = s_.ReadingUnitCode;
  const bool headingOrHighlight = unit == kUnitHeading || unit == kUnitHighlight;
  // Headings and highlights can be long, so they are coloured a sentence at a time.
  s_.HighlightUnitCode = headingOrHighlight ? static_cast<int16_t>(kUnitSentence) : unit;
  // Each question that fails is reported and answered as reading can go
  // on: a paragraph at a time, a language run at a time, word by word.
  bool continuous = true;
  zt::Guard("ReadingSetup", [&] {
    s_.ContinuousMode = frame.ContinuousMode();
    continuous = s_.ContinuousMode;
  });
  // The units for colouring, speaking and stepping may differ. Reading continuously by sentence
  // colours and steps by sentence but sends whole paragraphs to the voice, which avoids a gap
  // after each sentence. The tests below narrow the spoken unit: a language run goes before the
  // paragraph, and word by word goes before both.
  s_.SpeakingUnitCode = continuous || headingOrHighlight ? static_cast<int16_t>(kUnitParagraph) : unit;
  bool languageChanges = true;
  zt::Guard("ReadingSetup", [&] { languageChanges = doc > 0 && ports_.neighbours->HasLanguageChanges(doc); });
  if (languageChanges) s_.SpeakingUnitCode = kUnitLanguageRun;
  bool wordByWord = true;
  zt::Guard("ReadingSetup", [&] { wordByWord = frame.WordByWordMode(); });
  if (wordByWord) {
    s_.SteppingUnitCode = kUnitWord;
    s_.SpeakingUnitCode = kUnitWord;
  } else {
    s_.SteppingUnitCode = unit;
  }
  // A sticky or text note being typed in on the page is closed first.
  if (s_.ReadingFromImage) zt::Guard("ReadingSetup", [&] { docs.ForceCloseStickyOrTextNoteEdit(doc); });
}

void ReadingEngine::RestartReading() {
  int16_t doc = ports_.documents->ActiveDocTag();
  if (doc <= 0) return;
  ReadingSetup();
  // A string made for another document is dropped completely. In the same document a plain stop is
  // enough.
  if (s_.ReadingDoc > 0 && s_.ReadingDoc != doc) {
    ResetReading();
  } else {
    // The caller has just placed the caret where reading should go on, as AdvanceReading does;
    // selecting the last spoken word would move it back.
    s_.SkipLastWordSelection = true;
    StopReading();
    s_.SkipLastWordSelection = false;
  }
  StartReading();
}

void ReadingEngine::StartReadingCommon(bool showMessages) {
  auto& docs = *ports_.documents;
  auto& frame = *ports_.frame;
  auto& speech = *ports_.speech;
  if (ports_.voiceNotes) ports_.voiceNotes->StopPlayingSoundWhileReading();
  int16_t doc = docs.ActiveDocTag();
  if (doc < 0) {
    zt::Report(false, "StartReadingCommon: no document");
    return;
  }
  if (doc > 0) {
    docs.ImageViewChangedNoNote(doc);
    docs.ResetAppSelection(doc);
  }
  // The hourglass stands while the start finds what to read, and goes
  // before the first unit is spoken, however the start ends.
  struct BusyPointer {
    ReadingFrame& frame;
    bool shown = true;
    explicit BusyPointer(ReadingFrame& f) : frame(f) { frame.ShowBusyPointer(true); }
    void Restore() {
      // Runs once at most, whether called by hand or from the destructor. The guard keeps a
      // failing frame from throwing out of the destructor, which would end the program.
      if (shown) zt::Guard("StartReadingCommon", [&] { frame.ShowBusyPointer(false); });
      shown = false;
    }
    ~BusyPointer() { Restore(); }
  } busy(frame);
  if (speech.SilentReading()) speech.SetVolume(0);
  if (ReadingMagnifier* m = docs.Magnifier()) m->RaiseMagnifier();
  if (doc == 0) return;
  ReadingSetup();
  if (!frame.ReadingEnabled()) return;
  if (s_.UnitStart <= 0) s_.UnitStart = 1;
  // A reading held at a stop goes on from its mark, with the units ReadingSetup has just chosen,
  // and does not look at the selection. The mark is copied and cleared first, since a held
  // position would make the reading count as quiet.
  if (s_.ReadingDoc == doc && s_.PendingContinuePos > 0) {
    bool first = false;
    int32_t at = s_.PendingContinuePos;
    s_.PendingContinuePos = 0;
    ContinueReading(at, first);
    RefreshReadingUI();
    return;
  }
  StopReadingNoSelect();
  doc = docs.ActiveDocTag();
  if (doc <= 0) {
    frame.Message("No open files to read from!");
    return;
  }
  EnsureReadingString(doc);
  // EnsureReadingString may have kept the string, with ReadEnd still at the end of an earlier
  // selection.
  s_.ReadEnd = s_.ReadingStringLength + 1;
  waitingForText_ = 0;
  if (docs.IsDisplayingPicture(doc) && !s_.Page.recognised && s_.Page.recognising) {
    // The page's text is still being recognised: the status bar says so,
    // and reading starts when the text is there.
    if (showMessages) {
      // PageRecognised starts the reading when it is told of this document. A start without
      // messages does not wait.
      waitingForText_ = doc;
      frame.SetStatusText(kWaitingForRecognition);
    }
    // Marks the string as not built, so the next start asks for the page again and finds the words
    // recognised by then.
    ResetReadingString(false);
    return;
  }
  if (ports_.units->IsBlankFrom(s_, 1)) {
    if (showMessages) {
      if (docs.BrowserDoc(doc)) {
        const std::string text = "No accessible text was found on the web page. Try using ZNDL Virtual Printer.";
        if (!docs.LentMessage(doc, text)) frame.Message(text);
      } else {
        frame.Message("There is no text available to read!");
      }
    }
    ResetReadingString(false);
    return;
  }
  if (s_.ReadingFromImage) {
    s_.SavedSelStart = docs.ImageSelStart(doc);
    s_.SavedSelLength = docs.ImageSelLength(doc);
    s_.ReadEnd = s_.ReadingStringLength + 1;
    const int32_t numWords = static_cast<int32_t>(s_.WordStarts.size());
    // The caret stands after the last word, so nothing on this page is left to read.
    if (numWords < s_.SavedSelStart) {
      s_.ReadPos = s_.ReadEnd;
    } else {
      s_.ReadPos = CharFromVirWord(std::max(s_.SavedSelStart, 1));
    }
    if (s_.SavedSelLength > 0) {
      // Word numbers count from 1: a selection at word 5 of length 3 covers words 5 to 7. Reading
      // then ends after word 7, unless that lies before the start.
      int32_t lastWord = s_.SavedSelStart + s_.SavedSelLength - 1;
      int32_t end = ports_.units->FindEndOfWord(s_, CharFromVirWord(lastWord), true);
      if (end > s_.ReadPos) s_.ReadEnd = end;
    }
    docs.RemoveImageSelection(doc);
  } else {
    int32_t selStart = std::max(docs.TextSelStart(doc), 0);
    int32_t selLength = std::max(docs.TextSelLength(doc), 0);
    // Text box positions count from 0 and reading offsets from 1. A selection at 0 of length 5
    // gives a ReadPos of 1 and a ReadEnd of 6.
    s_.ReadPos = selStart + 1;
    s_.SavedSelStart = selStart;
    s_.SavedSelLength = selLength;
    bool blank = true;
    for (int32_t i = selStart; i < selStart + selLength && i < s_.ReadingStringLength; ++i) {
      if (s_.ReadingString[i] > 32) blank = false;
    }
    // A selection of nothing but spaces and breaks is treated as a caret: reading runs to the end
    // of the text.
    if (selLength == 0 || blank) {
      s_.ReadEnd = s_.ReadingStringLength + 1;
    } else {
      s_.ReadEnd = std::min(s_.ReadPos + selLength, s_.ReadingStringLength + 1);
    }
  }
  SetSpeakerLanguageForPos(doc, std::max(s_.ReadPos, 1));
  ResetWaitState();
  // The pointer goes back before the first unit is sent, not at the end of this method, so the
  // hourglass does not stand while speech has begun.
  busy.Restore();
  ++startDepth_;
  SpeakFirstUnit();
  --startDepth_;
  RefreshReadingUI();
}

void ReadingEngine::SetSpeakerLanguageForPos(int16_t doc, int32_t offset) {
  if (offset <= 0) zt::Report(false, "SetSpeakerLanguageForPos: offset < 1");
  // The reading language is used where the text carries no language of its own. A picture is asked
  // by word number and a text by its position from 0, hence the offset - 1.
  const int32_t fallback = ports_.speech->ReadingLanguage();
  int32_t language = ports_.documents->IsDisplayingPicture(doc)
                         ? ports_.neighbours->ForeignLangAtImagePos(doc, VirWordFromChar(offset), fallback)
                         : ports_.neighbours->ForeignLangAtTextPos(doc, offset - 1, fallback);
  ports_.speech->SwitchSpeakerLanguage(language);
}

void ReadingEngine::readOneWord() {
  auto& docs = *ports_.documents;
  int16_t doc = docs.ActiveDocTag();
  if (doc <= 0) return;
  // The teacher's lock on reading covers a double-clicked word too.
  if (!ports_.frame->ReadingEnabled()) return;
  auto& speech = *ports_.speech;
  speech.SwitchSpeakerLanguage(
      ports_.neighbours->ForeignLangAtCaret(doc, speech.ReadingLanguage()));
  std::u32string raw = zt::text::Decode(docs.SelectedWord(doc));
  while (!raw.empty() && raw.front() == U' ') raw.erase(raw.begin());
  while (!raw.empty() && raw.back() == U' ') raw.pop_back();
  std::u32string word;
  bool join = false;
  for (char32_t c : raw) {
    if (c > 32) {
      // Characters above 32 build the word. A hyphen, or 0xAC, just before a line break is dropped
      // and the word goes on: "exam-", a break and "ple" become "example". join lets the LF after
      // a CR pass without ending the word, while a break after an unhyphenated word ends it.
      word.push_back(c);
      join = false;
    } else if (IsLineBreak(c) && word.size() > 1) {
      if (word.back() == U'-' || word.back() == 0xAC) {
        word.pop_back();
        join = true;
      } else if (!join) {
        break;
      }
    } else {
      break;
    }
  }
  // Strips signs from both ends but not from inside: "(don't)," becomes "don't".
  auto alnum = [](char32_t c) { return IsLetterChar(c) || IsDigitChar(c); };
  while (!word.empty() && !alnum(word.front())) word.erase(word.begin());
  while (!word.empty() && !alnum(word.back())) word.pop_back();
  // A selection made of signs alone leaves nothing to say, and speech already running is not cut
  // off for it.
  if (word.empty()) return;
  std::string text = zt::text::Encode(word);
  ports_.frame->LogEvent(kEventWordRead, text);
  if (ReadingMagnifier* m = docs.Magnifier()) m->MagnifyWordString(text);
  Silence();
  // A single word asked for is meant to be heard, even when silent reading has the volume at 0.
  if (speech.SilentReading()) speech.SetVolume(app::Settings.Volume);
  speech.SpeakText(text);
}

// ---------------------------------------------------------------------------
// The unit loop

void ReadingEngine::SpeakFirstUnit() {
  auto& units = *ports_.units;
  if (ports_.speech->SilentReading()) ports_.speech->SetVolume(0);
  // Old highlights are removed while their ranges still stand; the lines below overwrite the
  // positions they would be removed by.
  ClearReadingSelections();
  const int16_t unit = s_.ReadingUnitCode;
  const bool headingOrHighlight = unit == kUnitHeading || unit == kUnitHighlight;
  if (!headingOrHighlight) {
    s_.FoundUnitBegin = s_.FoundUnitEnd = 0;
    s_.UnitStart = s_.ReadPos;
  } else {
    // The search for a heading or highlight starts at the end of the text before the caret, so one
    // that begins right at the caret is still found.
    s_.FoundUnitBegin = s_.ReadPos > 1 ? SkipWsBack(s_.ReadPos) : 0;
    s_.FoundUnitEnd = s_.FoundUnitBegin;
    units.AdvanceHeadingOrHighlight(s_, true);
    if (s_.FoundUnitBegin > 0 && !units.IsBlankFrom(s_, s_.FoundUnitBegin) &&
        s_.FoundUnitBegin != s_.FoundUnitEnd) {
      s_.UnitStart = s_.FoundUnitBegin;
    } else {
      const bool image = s_.ReadingFromImage;
      if (unit == kUnitHeading) {
        ports_.frame->Message(image ? "There are no more headings on the page."
                                    : "There are no more headings.");
      } else if (!image || ReadingFinished()) {
        // On a picture ReadingFinished was asked first, which turns to the next page with a
        // highlight. The message is shown only when no such page was left.
        ports_.frame->Message("There are no more highlights.");
      }
      return;
    }
  }
  // Later steps go on from the ends of these ranges: SpeakNextUnit from UnitEnd and
  // HighlightNextWord from SpokenWordEnd. Both therefore start as empty ranges at the first unit.
  s_.UnitEnd = s_.UnitStart;
  s_.SpokenWordStart = s_.SpokenWordEnd = s_.UnitStart;
  int32_t p = SkipWs(s_.UnitStart);
  if (p > 0) s_.UnitStart = p;
  const int32_t keepPos = s_.ReadPos;
  // Lets the highlight reach back before the caret when reading runs to the end of the text. With
  // the caret at 40 in a sentence that begins at 25, the sentence is coloured from 25 while speech
  // starts at 40. A selection from 40 that ends earlier in the text is coloured from 40.
  if (s_.ReadEnd >= s_.ReadingStringLength) s_.ReadPos = 1;
  if (s_.UnitStart < s_.ReadEnd) {
    s_.HighlightBegin = units.FindBeginOfUnit(s_, s_.UnitStart, unit);
    // Steps over the marker in front of the secondary text, which is no part of a unit.
    if (s_.HighlightBegin == s_.MajorTextEnd && s_.HighlightBegin < s_.ReadEnd) ++s_.HighlightBegin;
    if (s_.HighlightBegin < s_.ReadPos) s_.HighlightBegin = s_.ReadPos;
  } else {
    s_.HighlightBegin = s_.UnitStart;
  }
  s_.ReadPos = keepPos;
  // An empty range whose trigger is already reached, so the first ContinueReading colours the
  // first unit.
  s_.HighlightEnd = s_.HighlightTrigger = s_.HighlightBegin;
  // SetupNextWait searches from NextStopPos, so it must hold the start before the call.
  s_.NextStopPos = s_.UnitStart;
  SetupNextWait();
  // Makes ContinueReading send the first unit although its mark does not lie beyond UnitEnd.
  bool first = true;
  ContinueReading(s_.UnitStart, first);
  RefreshReadingUI();
}

// Sends the next stretch of text to the voice. Returns 1 when it was sent, 0 when reading has
// ended, and 2 when ReadingFinished has turned the page and the new reading has already spoken.
int16_t ReadingEngine::SpeakNextUnit(bool& firstUnit) {
  auto& speech = *ports_.speech;
  if (speech.SilentReading()) speech.SetVolume(0);
  s_.UnitStart = s_.UnitEnd;
  int32_t p = SkipWs(s_.UnitStart);
  if (p > 0) s_.UnitStart = p;
  // A selection bounds every unit of the reading, not only the first.
  const bool selectionLimit =
      s_.SpeakingUnitCode == kUnitHighlight || firstUnit || s_.SavedSelLength > 0;
  // The end is exclusive; 0 stands for no text left and leads to ReadingFinished below.
  s_.UnitEnd = p > 0 ? ports_.units->FindEndOfUnit(s_, s_.UnitStart, s_.SpeakingUnitCode, selectionLimit)
                     : 0;
  // A longer unit is cut here and loses nothing: the next call goes on at UnitEnd, where this one
  // was cut.
  if (s_.UnitEnd - s_.UnitStart > kMaxRequestLength) s_.UnitEnd = s_.UnitStart + kMaxRequestLength;
  if (s_.FoundUnitEnd > 0 && s_.FoundUnitEnd < s_.UnitEnd) s_.UnitEnd = s_.FoundUnitEnd;
  if (s_.UnitEnd == 0) {
    if (ReadingFinished()) {
      if (s_.ReadingFromImage && s_.ReadingDoc > 0)
        ports_.documents->HighlightImageSelection(s_.ReadingDoc);
      return 0;
    }
    return 2;
  }
  // Bubble notes may shorten UnitEnd, so this has to come before the text is cut out and marked.
  setupTeacherNoteReading();
  std::string text = MarkUpUnitText(s_.UnitStart, s_.UnitEnd);
  bool blank = std::all_of(text.begin(), text.end(), [](char c) {
    // The cast keeps bytes above 127, which may be negative as plain char, from counting as blank.
    return static_cast<unsigned char>(c) <= 32;
  });
  // A stretch without visible text is sent as a lone mark, so the voice is not handed bare
  // whitespace and the chain of requests goes on.
  if (blank) text = "\\mrk=1\\";
  HideSelectionForSpeech();
  SetSpeakerLanguageForPos(ports_.documents->ActiveDocTag(), s_.UnitStart);
  // The pronunciation lists are applied to the text with its marks already in it.
  speech.Speak(speech.ChangePronunciation(text));
  // Counted per request, so that a later Silence knows how many stop reports are still to come and
  // must be ignored.
  ++outstanding_;
  s_.ReadingActive = true;
  speechStopped_ = false;
  return 1;
}

std::string ReadingEngine::MarkUpUnitText(int32_t start, int32_t end) {
  vocalon::CInsertMarksCtrl marks;
  marks.SetRepeatLimit(5);
  marks.SetDoubleBackslashes(true);
  // The marks are numbered within the whole reading string, not within this request, so
  // BookmarkEvent can compare them with UnitEnd and NextStopPos directly.
  marks.SetFirstMark(start - 1);
  marks.SetFinalBookmark(false);
  // From the offsets counted from 1, with an exclusive end, to an index from 0 and a count: 41 and
  // 60 give index 40 and 19 characters. The clamps keep both inside the string.
  int32_t from = std::clamp(start - 1, 0, s_.ReadingStringLength);
  int32_t count = std::clamp(end - start, 0, s_.ReadingStringLength - from);
  marks.SetText(zt::text::Encode(std::u32string_view(s_.ReadingString).substr(from, count)));
  return marks.MarkedText();
}

// The step taken at each mark: the last word loses its highlight, a finished unit loses its
// colour, further text is sent when the mark lies past the text sent, and then the next unit and
// word are coloured. SpeechStoppedEvent sends UnitEnd + 1, which is what brings on the next
// request.
void ReadingEngine::ContinueReading(int32_t markNum, bool& firstUnit) {
  UnHighlightWord();
  if (markNum >= s_.HighlightEnd) {
    // Notes after a unit open only when the speech sent has ended, and while HighlightBegin and
    // HighlightEnd still name that unit.
    if (s_.HighlightBegin < s_.HighlightEnd && markNum > s_.UnitEnd && TeacherNotesInUse())
      OpenNotesAfterUnit();
    UnHighlightUnit();
  }
  const int16_t unit = s_.ReadingUnitCode;
  if ((unit == kUnitHeading || unit == kUnitHighlight) && markNum >= s_.FoundUnitEnd) {
    ports_.units->AdvanceHeadingOrHighlight(s_, false);
    if (s_.FoundUnitEnd == 0 || s_.FoundUnitBegin == s_.FoundUnitEnd) {
      if (ReadingFinished() && !s_.ContinuousMode) {
        ports_.frame->Message(unit == kUnitHighlight ? "There are no more highlights."
                                                     : "There are no more headings.");
      }
      return;
    }
    // Moves the ends to the start of the next heading or highlight and puts the mark one beyond.
    // With a start of 200, UnitEnd is 200 and the mark 201, so the test below sends the new unit
    // and the trigger colours it.
    s_.UnitEnd = s_.HighlightEnd = s_.HighlightTrigger = s_.SpokenWordEnd = s_.NextStopPos =
        s_.FoundUnitBegin;
    SetupNextWait();
    markNum = s_.FoundUnitBegin + 1;
  }
  // Taken before SpeakNextUnit moves UnitEnd on; the word highlight below needs the old end.
  const int32_t previousEnd = s_.UnitEnd;
  if (firstUnit || markNum > s_.UnitEnd) {
    int16_t result = SpeakNextUnit(firstUnit);
    // The reading started on the new page has done its own highlighting, and the positions held
    // here belong to the page before.
    if (result == 2) return;
    if (result == 0) {
      int16_t doc = ports_.documents->ActiveDocTag();
      // Marathon mode begins again at the top: the first page and word of a picture, or the start
      // of a text.
      if (doc > 0 && app::Settings.MarathonModeOn) {
        auto& docs = *ports_.documents;
        if (docs.IsDisplayingPicture(doc)) {
          docs.GoToPage(doc, 1);
          ResetReadingString(false);
          docs.SetImageSelection(doc, 1, 0);
        } else {
          docs.TextSelect(doc, 0, 0);
        }
        StartReading();
      }
      // Reading has ended: no highlight comes back after it.
      return;
    }
  }
  if (markNum >= s_.HighlightTrigger) HighlightNextUnit();
  // The end of speech comes as UnitEnd + 1, one character into the next unit. If the last unit
  // ended at 50, the mark is 51, and the smaller value of 50 makes the search begin at the new
  // unit's first character.
  HighlightNextWord(std::min(markNum, previousEnd));
}

void ReadingEngine::HighlightNextUnit() {
  // Reading by word has no unit colour; the word highlight does the work.
  if (s_.HighlightUnitCode == kUnitWord) return;
  UnHighlightUnit();
  s_.HighlightBegin = s_.HighlightEnd;
  int32_t p = SkipWs(s_.HighlightBegin);
  if (p > 0) s_.HighlightBegin = p;
  s_.HighlightEnd = p > 0 ? ports_.units->FindEndOfUnit(s_, s_.HighlightBegin, s_.HighlightUnitCode, false)
                          : 0;
  if (s_.HighlightUnitCode == kUnitHighlight && s_.FoundUnitEnd > 0)
    s_.HighlightEnd = std::min(s_.HighlightEnd, s_.FoundUnitEnd);
  s_.HighlightTrigger = s_.HighlightEnd;
  // For a line the next colouring is brought forward over the whitespace at its end, so it does
  // not wait for a mark behind the line break.
  if (s_.HighlightUnitCode == kUnitLine) {
    int32_t back = SkipWsBack(s_.HighlightEnd);
    if (back > 0) s_.HighlightTrigger = back;
  }
  if (s_.HighlightEnd == 0) {
    // No further unit was found: the range becomes empty, so later tests against its end still
    // work.
    s_.HighlightEnd = s_.HighlightTrigger = s_.HighlightBegin;
    if (s_.ReadingFromImage) return;
  }
  if (s_.HighlightEnd <= 0) return;
  if (s_.ReadingFromImage) {
    HighlightUnitImage();
  } else {
    HighlightUnitText();
  }
  s_.UnitHighlighted = true;
}

// Looks for the next place to stop and leaves it in NextStopPos, with a flag for its kind. The
// nearest one wins: with a sentence end at 80, a bookmark at 62 and a voice note at 70, reading
// stops at 62 for the bookmark. At equal places the one found earlier in this method stays. A
// result of 0 means no stop.
void ReadingEngine::SetupNextWait() {
  auto& nb = *ports_.neighbours;
  int32_t candidate = 0;
  // Continuous reading has no stop at the end of a unit, so only bookmarks and notes can set one.
  if (!s_.ContinuousMode) {
    if (s_.SteppingUnitCode == kUnitHeading || s_.SteppingUnitCode == kUnitHighlight) {
      candidate = s_.FoundUnitEnd;
    } else {
      int32_t from = SkipWs(s_.NextStopPos);
      candidate = from > 0 ? ports_.units->FindEndOfUnit(s_, from, s_.SteppingUnitCode, false) : 0;
    }
  }
  int16_t doc = ports_.documents->ActiveDocTag();
  s_.StopIsBookmark = s_.StopIsEmptyNote = s_.StopIsVoiceNote = false;
  const bool image = s_.ReadingFromImage;
  // Strictly smaller, so a tie keeps the stop already chosen; a candidate of 0 or less means that
  // none is chosen yet.
  auto nearer = [&](int32_t found) { return found < candidate || candidate <= 0; };
  if (app::Settings.PauseAtBookmarks) {
    int32_t found = -1;
    if (image) {
      // After reading itself has turned the page, the search starts before word 1, so a bookmark
      // on the first word is found. Otherwise it starts just before the current stop.
      int32_t after = s_.PageTurnedByReading ? 0 : VirWordFromChar(std::max(1, s_.NextStopPos - 1));
      int32_t r = nb.NextBookmarkPosInImage(doc, after);
      if (r > 0 && r < kNoStop) found = CharFromVirWord(r);
    } else {
      // Offset n is position n - 1 in the text box, so NextStopPos - 2 is the position just before
      // the stop. The position found goes back to an offset with + 1.
      int32_t r = nb.NextBookmarkPosInText(doc, s_.NextStopPos - 2);
      if (r >= 0 && r + 1 < kNoStop) found = r + 1;
    }
    if (found > 0 && nearer(found)) {
      candidate = found;
      s_.StopIsBookmark = true;
    }
  }
  if (app::Settings.PauseAtEmptyNotes) {
    int32_t found = -1;
    if (image) {
      int32_t w = nb.NextEmptyNoteOrSoundPosInImage(doc, VirWordFromChar(s_.NextStopPos));
      if (w > 0 && w < kNoStop) found = CharFromVirWord(w);
    } else {
      int32_t r = nb.NextEmptyFootnoteOrSoundPosInText(doc, s_.NextStopPos);
      if (r >= 0 && r + 1 < kNoStop) found = r + 1;
    }
    if (found > 0 && found < kNoStop && nearer(found)) {
      candidate = found;
      s_.StopIsEmptyNote = true;
      // The nearer stop replaces the earlier choice, and so do the flags: at most one is left set.
      s_.StopIsBookmark = false;
    }
  }
  if (app::Settings.ReadVoiceNote) {
    int32_t found = -1;
    int32_t soundId = 0;
    if (image) {
      int16_t index = 0;
      int32_t w = nb.NextSoundPosInImage(doc, VirWordFromChar(s_.NextStopPos), index);
      if (w > 0 && w < kNoStop) {
        soundId = nb.GetSoundIdent(doc, index);
        found = CharFromVirWord(w);
      }
    } else {
      int32_t tag = 0;
      int32_t r = nb.NextSoundPosInText(doc, s_.NextStopPos, tag);
      if (r >= 0 && r + 1 <= 999999999) found = r + 1;
      soundId = tag - 0x30000000;
    }
    if (found > 0 && nearer(found)) {
      if (soundId < 1 || soundId > 1023) zt::Report(false, "SetupNextWait: Sound tag incorrect");
      candidate = found;
      s_.StopVoiceNoteId = static_cast<int16_t>(soundId);
      s_.StopIsVoiceNote = true;
      s_.StopIsBookmark = s_.StopIsEmptyNote = false;
    }
  }
  s_.NextStopPos = candidate;
}

// Takes the marks the voice reports while it speaks, and the one SpeechStoppedEvent makes up at
// the end of a request. Before the next stop it just moves the reading on; at the stop it halts,
// holds or opens a note.
void ReadingEngine::BookmarkEvent(int32_t markNum) {
  if (s_.ResettingReading) return;
  // A mark of a silenced request: its reading is over.
  if (staleStops_ > 0) return;
  auto& docs = *ports_.documents;
  if (s_.NextStopPos <= 0 || markNum < s_.NextStopPos) {
    if (docs.ActiveDocTag() > 0) {
      bool first = false;
      ContinueReading(markNum, first);
    }
    return;
  }
  // The stop lies inside text already sent, so the speech must be cut. If the text ended at the
  // stop, the voice has finished by itself and reading is only held at the mark. With text sent up
  // to 100, a bookmark at 62 cuts the speech, while a sentence end at 100 holds it.
  if (s_.UnitEnd > s_.NextStopPos) {
    const bool any = s_.StopIsBookmark || s_.StopIsEmptyNote || s_.StopIsVoiceNote;
    if (any) {
      if (s_.ReadingFromImage) {
        ++s_.LastSpokenWord;
      } else {
        HighlightNextWord(markNum);
      }
    }
    StopReadingKeepSelection();
    ShowSelectionAfterSpeech();
    if (s_.StopIsBookmark) {
      ports_.frame->SetStatusText("Pausing at bookmark.");
      s_.StopIsBookmark = false;
    } else if (s_.StopIsEmptyNote) {
      ports_.frame->SetStatusText("Pausing at empty note.");
      s_.StopIsEmptyNote = false;
    } else if (s_.StopIsVoiceNote) {
      ports_.frame->SetStatusText("Reading voice note.");
      s_.StopIsVoiceNote = false;
      if (ports_.voiceNotes) ports_.voiceNotes->PlaySoundWhileReading(docs.ActiveDocTag(), s_.StopVoiceNoteId);
    } else {
      ClearStatus();
    }
    // Nothing is held after a cut: the next Read starts from the selection and not from a kept
    // mark.
    s_.PendingContinuePos = 0;
  } else {
    s_.PendingContinuePos = markNum;
    ClearStatus();
  }
  if (s_.SteppingUnitCode != kUnitWord) {
    UnHighlightWord();
  } else if (!app::Settings.WordHighlightOn && s_.ReadingFromImage && s_.ReadingDoc > 0) {
    docs.HighlightImageSelection(s_.ReadingDoc);
  }
  if (s_.PendingBubbleNote > 0) {
    // Reading waited at an in-place bubble note: it opens, and reading
    // goes on once the student has closed it.
    const int16_t index = s_.PendingBubbleNote;
    const int32_t length = s_.ReadingFromImage ? 0 : s_.PendingBubbleNoteLength;
    // Undoes the sums made when the stop was set. For a note at text position 30 over 4
    // characters, the stop is 31 + 4 = 35, and 35 - 4 - 1 gives 30 again.
    const int32_t at = s_.ReadingFromImage ? 0 : s_.NextStopPos - length - 1;
    s_.PendingBubbleNote = 0;
    s_.PendingContinuePos = 0;
    PopUpBubbleNote(docs.ActiveDocTag(), index, at, length);
    // NextStopPos still names the note just opened, so the next stop must be found before reading
    // goes on, or the following mark would halt here again.
    SetupNextWait();
    bool first = false;
    ContinueReading(markNum, first);
    return;
  }
  if ((s_.StopIsBookmark || s_.StopIsEmptyNote || s_.StopIsVoiceNote) &&
      s_.NextStopPos >= s_.UnitEnd) {
    // The stop lies beyond the text sent: reading goes on, not held.
    s_.PendingContinuePos = 0;
    bool first = false;
    ContinueReading(markNum, first);
    return;
  }
  // The reading is held. Its next stop is chosen now, from the present one, and is ready when Read
  // goes on.
  SetupNextWait();
  RefreshReadingUI();
}

// ---------------------------------------------------------------------------
// Bubble notes

bool ReadingEngine::TeacherNotesInUse() const {
  // Bubble notes open only in continuous reading, and only by phrase, line, sentence or paragraph.
  const int16_t u = s_.ReadingUnitCode;
  return s_.ContinuousMode && (u == kUnitPhrase || u == kUnitLine || u == kUnitSentence || u == kUnitParagraph);
}

// Finds the next note between two reading offsets and returns its offset, or -1. at receives the
// place as the note's owner counts it: a word number on a picture, a position from 0 in a text.
// The option is 1 for notes before a unit, 2 for those in place and 4 for those after it.
int32_t ReadingEngine::NextBubbleNote(int16_t doc, int32_t from, int32_t last, int16_t option, int32_t& at,
                                      int16_t& index, int32_t& length) {
  length = 0;
  if (from < 1 || last < from) return -1;
  index = 0;
  if (s_.ReadingFromImage) {
    // A range that reaches the end of the page's text holds the caret
    // after its last word, where a note placed past the end stands.
    const int32_t lastWord = last >= s_.ReadingStringLength
                                 ? static_cast<int32_t>(s_.WordStarts.size()) + 1
                                 : VirWordFromChar(last);
    const int32_t word = ports_.bubbles->NextTeacherNoteInImage(doc, VirWordFromChar(from), std::max(lastWord, 1),
                                                               option, index);
    if (word < 1 || index <= 0) return -1;
    at = word;
    return CharFromVirWord(word);
  }
  // Reading offsets are one more than the text box's positions.
  const int32_t pos = ports_.bubbles->NextTeacherNoteInText(doc, from - 1, std::max(last - 1, 0), option, index,
                                                           length);
  if (pos < 0 || index <= 0) return -1;
  at = pos;
  return pos + 1;
}

void ReadingEngine::PopUpBubbleNote(int16_t doc, int16_t index, int32_t at, int32_t length) {
  // A note that fails to open is reported, and the reading goes on.
  zt::Guard("popupBubbleHelp", [&] { ports_.bubbles->PopupBubbleHelp(doc, index, at, length); });
}

void ReadingEngine::setupTeacherNoteReading() {
  // Called after UnitEnd is chosen and before the text is cut out. It may move UnitEnd back but
  // not forward, so the speech ends where a note has to open.
  if (!TeacherNotesInUse()) return;
  const int16_t doc = ports_.documents->ActiveDocTag();
  if (doc <= 0) return;
  auto& units = *ports_.units;
  const bool image = s_.ReadingFromImage;
  int32_t from = 0, to = 0;
  // If the unit about to be read is not coloured yet, its range is worked out from where the last
  // highlight ended.
  if (s_.UnitHighlighted) {
    from = s_.HighlightBegin;
    to = s_.HighlightEnd;
  } else {
    from = s_.HighlightEnd;
    const int32_t p = SkipWs(s_.HighlightEnd);
    if (p < 1) return;
    to = units.FindEndOfUnit(s_, p, s_.HighlightUnitCode, false);
  }
  int32_t at = 0, length = 0;
  int16_t index = 0;

  // Before-unit notes of the unit about to be read open now, in order.
  for (int32_t next = s_.UnitStart;;) {
    const int32_t offset = NextBubbleNote(doc, next, to, 1, at, index, length);
    if (offset < 0) break;
    PopUpBubbleNote(doc, index, image ? 0 : at, image ? 0 : length);
    next = image ? CharFromVirWord(at + 1) : offset + length + 1;
    // Words may share an offset, so the search could come back to the same place; without an
    // advance the loop ends.
    if (next <= offset) break;
  }

  // A later unit with a before-unit note is not sent with this one.
  const int32_t after = SkipWs(to);
  if (after >= 1 && after < s_.UnitEnd) {
    const int32_t offset = NextBubbleNote(doc, after, s_.UnitEnd - 1, 1, at, index, length);
    if (offset > 0) {
      const int32_t b = units.FindBeginOfUnit(s_, offset, s_.HighlightUnitCode);
      // The cut is made only strictly inside the text, so at least something is left to speak.
      if (s_.UnitStart < b && b < s_.UnitEnd) s_.UnitEnd = b;
    }
  }

  // The text sent ends with the unit that holds an after-unit note; the
  // note opens when its speech has ended.
  {
    int32_t start = from;
    const int32_t position = image ? VirWordFromChar(from) : from;
    // The note opened last is stepped over, or it would be found again and cut the text at the
    // same unit.
    if (position == s_.LastAfterNotePos) start = image ? CharFromVirWord(position + 1) : from + 1;
    const int32_t offset = NextBubbleNote(doc, start, s_.UnitEnd - 1, 4, at, index, length);
    if (offset > 0) {
      const int32_t b = units.FindBeginOfUnit(s_, offset, s_.HighlightUnitCode);
      const int32_t p = SkipWs(b);
      const int32_t e = p > 0 ? units.FindEndOfUnit(s_, p, s_.HighlightUnitCode, false) : 0;
      if (s_.UnitStart < e && e < s_.UnitEnd) s_.UnitEnd = e;
    }
  }

  // In-place notes: reading stops at the note and opens it there.
  for (int32_t start = s_.UnitStart;;) {
    const int32_t position = image ? VirWordFromChar(start) : start;
    // Starts one word or character beyond the note last dealt with, so reading that goes on from a
    // note does not stop at it again.
    if (position == s_.LastInPlaceNotePos) start = image ? CharFromVirWord(position + 1) : start + 1;
    const int32_t found = NextBubbleNote(doc, start, s_.UnitEnd - 1, 2, at, index, length);
    if (found < 0) return;
    // In a text, reading stops after the characters the note stands on; on a picture it stops in
    // front of the word.
    const int32_t offset = image ? found : found + length;
    // A note beyond the text sent waits for its own unit: nothing is
    // kept pending for it, so it never opens at another stop.
    if (offset < s_.UnitStart || offset >= s_.UnitEnd) return;
    s_.LastInPlaceNotePos = image ? at : found;
    // Cutting here would leave nothing to speak, so a note at the very first word opens at once
    // and the search goes on behind it.
    if (image && offset == s_.UnitStart) {
      PopUpBubbleNote(doc, index, 0, 0);
      s_.PendingBubbleNote = 0;
      start = CharFromVirWord(at + 1);
      if (start <= offset) return;
      continue;
    }
    s_.PendingBubbleNote = index;
    s_.PendingBubbleNoteLength = length;
    // The text sent now ends at the note. When its speech is over, BookmarkEvent finds the pending
    // note, opens it and goes on.
    s_.UnitEnd = offset;
    const bool stop = s_.StopIsBookmark || s_.StopIsEmptyNote || s_.StopIsVoiceNote;
    // A bookmark or other note comes first. The cut at the bubble note stays, but the note is no
    // longer pending.
    if (stop && s_.NextStopPos > 0 && s_.NextStopPos < offset) {
      s_.PendingBubbleNote = 0;  // the earlier stop wins
    } else {
      s_.NextStopPos = s_.UnitEnd;
      s_.StopIsBookmark = s_.StopIsEmptyNote = s_.StopIsVoiceNote = false;
    }
    return;
  }
}

// The after-unit notes of the unit whose speech has ended, in order.
void ReadingEngine::OpenNotesAfterUnit() {
  const int16_t doc = ports_.documents->ActiveDocTag();
  if (doc <= 0) return;
  const bool image = s_.ReadingFromImage;
  // The search covers the unit just read, and HighlightBegin and HighlightEnd still give its
  // range.
  int32_t start = s_.HighlightBegin;
  for (;;) {
    int32_t at = 0, length = 0;
    int16_t index = 0;
    const int32_t offset = NextBubbleNote(doc, start, s_.HighlightEnd - 1, 4, at, index, length);
    if (offset < 0) return;
    const int32_t position = image ? at : offset;
    // The note the last unit opened stays closed.
    if (position > s_.LastAfterNotePos) {
      s_.LastAfterNotePos = position;
      PopUpBubbleNote(doc, index, image ? 0 : at, image ? 0 : length);
    }
    const int32_t next = image ? CharFromVirWord(at + 1) : offset + std::max(length, 1);
    // Words that share an offset would give the same start again; without an advance the search
    // ends.
    if (next <= start) return;
    start = next;
  }
}

void ReadingEngine::SpeechStoppedEvent() {
  // Set before anything else, stale reports included, because WaitForEarlierSpeech is waiting for
  // this flag.
  speechStopped_ = true;
  if (ports_.speechTest && ports_.speechTest->SpeechTestRunning()) ports_.speechTest->SpeechTestReset();
  if (staleStops_ > 0) {
    --staleStops_;  // the end of a silenced request
    return;
  }
  if (outstanding_ > 0) --outstanding_;
  // One past the end of the text sent, which ContinueReading takes as the sign to send the next
  // unit. It also reaches a stop set exactly at UnitEnd.
  if (s_.ReadingActive) BookmarkEvent(s_.UnitEnd + 1);
  RefreshReadingUI();
}

void ReadingEngine::ContinueAfterSound() { StartReading(); }

void ReadingEngine::HideSelectionForSpeech() {
  if (!s_.ReadingFromImage) return;
  // Only word highlights would clash with the shown selection; other units leave it alone.
  if (s_.SteppingUnitCode != kUnitWord && s_.HighlightUnitCode != kUnitWord) return;
  if (s_.ReadingDoc > 0) ports_.documents->RemoveImageSelection(s_.ReadingDoc);
}

void ReadingEngine::ShowSelectionAfterSpeech() {
  int16_t doc = ports_.documents->ActiveDocTag();
  if (doc <= 0) return;
  if (!s_.ReadingFromImage) {
    ports_.documents->SetTextCaretWidth(doc);
    return;
  }
  if (!app::Settings.WordHighlightOn && s_.HighlightUnitCode == kUnitWord)
    ports_.documents->HighlightImageSelection(doc);
}

// ---------------------------------------------------------------------------
// Stepping

void ReadingEngine::ReadNextUnit() {
  if (ports_.documents->ActiveDocTag() <= 0) return;
  ReadingSetup();
  AdvanceReading(s_.ReadingUnitCode, 0, 1);
}

void ReadingEngine::ReadPreviousUnit() {
  if (ports_.documents->ActiveDocTag() <= 0) return;
  ReadingSetup();
  AdvanceReading(s_.ReadingUnitCode, -1, 1);
}

// Moves the caret by whole units, or extends the selection while Shift is held. If reading is
// running and the setting lets it go on, it starts again from the new place.
void ReadingEngine::AdvanceReading(int16_t unit, int16_t direction, int32_t count) {
  auto& docs = *ports_.documents;
  auto& units = *ports_.units;
  int16_t doc = docs.ActiveDocTag();
  if (doc <= 0) return;
  // A direction of 0 is forward; other values go back.
  const bool forward = direction == 0;
  ReadingSetup();
  EnsureReadingString(doc);
  s_.ReadEnd = s_.ReadingStringLength + 1;
  // Opens the bounds to the whole string, so the search for units is not limited by the last
  // reading's start or selection.
  s_.ReadPos = 1;
  const bool keep = IsReading() && !app::Settings.StopReadingOnForwardRewind;
  const bool image = s_.ReadingFromImage;
  // Copied before the stop, because taking the highlight away clears SpokenWordValid.
  const bool spoken = s_.SpokenWordValid;
  const int32_t spokenStart = s_.SpokenWordStart;
  if (!keep) {
    if (image) {
      StopReadingNoSelect();
    } else {
      StopReading();
    }
  }
  const bool extend = ports_.frame->ShiftHeld();
  // The moving end: the one the selection grows at (a selection made
  // backwards grows at its start).
  int32_t pos = 1, anchor = 1;
  if (spoken) {
    pos = anchor = std::max(std::min(spokenStart, s_.ReadingStringLength - 1), 1);
    if (spokenStart < 1) count = 0;
    docs.SetSelectionExtendsForward(forward);
  } else {
    const int32_t start = image ? docs.ImageSelStart(doc) : docs.TextSelStart(doc);
    const int32_t length = image ? docs.ImageSelLength(doc) : docs.TextSelLength(doc);
    if (length == 0) docs.SetSelectionExtendsForward(forward);
    const bool atEnd = docs.SelectionExtendsForward();
    if (image) {
      anchor = CharFromVirWord(atEnd ? start : start + length);
      pos = CharFromVirWord(atEnd ? start + length : start);
    } else {
      // In a text, anchor is a position from 0 while pos is an offset from 1 until it is lowered
      // further down. For a selection at 10 of length 5 that grows forward, anchor is 10 and pos
      // is 16, which later becomes 15.
      anchor = atEnd ? start : start + length;
      pos = atEnd ? start + length + 1 : start + 1;
    }
  }
  const int32_t limit = ports_.units->ReadLimit(s_, pos);
  if (!forward) {
    for (int32_t i = 0; i < count; ++i) {
      // Stepping back one character and over whitespace leaves the present unit when pos is at its
      // start, so the search below finds the unit before.
      pos = SkipWsBack(pos - 1);
      if (pos <= 1) {
        int32_t page = docs.CurrentPage(doc);
        if (image && page > 1 && !extend) {
          docs.GoToPage(doc, page - 1);
          docs.SetImageSelection(doc, 1, 0);
          SetupReadingString(doc, false);
          s_.ReadEnd = s_.ReadingStringLength + 1;
          // On the previous page the step back starts at the end of the main text, in front of its
          // secondary text if it has any.
          int32_t end = s_.MajorTextEnd > 0 ? s_.MajorTextEnd : s_.ReadEnd;
          pos = SkipWsBack(end - 1);
        } else {
          pos = 1;
          break;
        }
      }
      pos = units.FindBeginOfUnit(s_, std::max(pos, 1), unit);
    }
    pos = std::max(pos, 1);
  } else {
    pos = std::max(pos, unit == kUnitHighlight ? 2 : 1);
    int32_t p = SkipWs(pos);
    if (p > 0) pos = p;
    for (int32_t i = 0; i < count; ++i) {
      int32_t e = units.FindEndOfUnit(s_, pos, unit, true);
      // No further unit: the caret goes to the limit and not past it.
      if (e == 0) {
        pos = limit;
        break;
      }
      pos = e;
      if (pos < limit) {
        int32_t q = SkipWs(pos);
        if (q > 0) pos = q;
      } else {
        int32_t page = docs.CurrentPage(doc);
        // At the end of a picture the next page is turned to, unless a selection is being
        // extended, since that cannot span pages.
        if (image && page > 0 && !extend && page < docs.PageCount(doc)) {
          docs.GoToPage(doc, page + 1);
          docs.SetImageSelection(doc, 1, 0);
          SetupReadingString(doc, false);
          pos = 1;
          s_.ReadEnd = s_.ReadingStringLength + 1;
        } else if (!image) {
          pos = limit;
        }
        break;
      }
    }
  }
  if (keep) {
    // RestartReading begins at the selection, so the new place has to be stored there first.
    if (image) {
      docs.SetImageSelection(doc, VirWordFromChar(pos), 0);
    } else {
      docs.TextSelect(doc, pos - 1, 0);
    }
    RestartReading();
    return;
  }
  // From here on a text counts in box positions, as anchor does already.
  if (!image) --pos;
  // Without Shift both ends fall together, which makes a caret.
  if (!extend) anchor = pos;
  docs.SetSelectionExtendsForward(pos >= anchor);
  if (image) {
    int32_t a = VirWordFromChar(anchor), b = VirWordFromChar(pos);
    docs.SetImageSelection(doc, std::min(a, b), std::abs(b - a));
  } else {
    docs.TextSelect(doc, std::min(anchor, pos), std::abs(pos - anchor));
    docs.ReplaceAppSelection(doc, pos + 1, 0);
    docs.SetTextCaretWidth(doc);
  }
}

std::string ReadingEngine::GetCurrentReadingWord() {
  int32_t length = s_.SpokenWordEnd - s_.SpokenWordStart;
  // Empty unless a word is highlighted at this moment; the positions alone may be left over from
  // an earlier word.
  if (!s_.SpokenWordValid || length <= 0 || s_.SpokenWordStart < 1) return {};
  return zt::text::Encode(
      std::u32string_view(s_.ReadingString).substr(s_.SpokenWordStart - 1, length));
}

// ---------------------------------------------------------------------------
// Highlight

void ReadingEngine::HighlightNextWord(int32_t offset) {
  UnHighlightWord();
  // Moves forward only: a mark that falls short of the last word's end goes on behind that word,
  // and a later one jumps ahead. With the last word ending at 15 and a mark of 20, the search
  // starts at 20.
  if (s_.SpokenWordEnd < offset) s_.SpokenWordEnd = offset;
  s_.SpokenWordStart = SkipWs(s_.SpokenWordEnd);
  s_.SpokenWordEnd = s_.SpokenWordStart > 0
                         ? ports_.units->FindEndOfWord(s_, s_.SpokenWordStart,
                                                       s_.ReadingUnitCode != kUnitLine)
                         : 0;
  // Keeps the word within the text sent, since UnitEnd may have been cut inside a word or in front
  // of a note.
  if (s_.SpokenWordEnd > s_.UnitEnd) {
    s_.SpokenWordEnd = s_.UnitEnd;
    if (s_.SpokenWordStart > s_.SpokenWordEnd) s_.SpokenWordStart = s_.SpokenWordEnd;
  }
  if (s_.SpokenWordEnd <= 0) return;
  if (s_.ReadingFromImage) {
    HighlightImageWord();
  } else {
    HighlightWordText();
  }
  s_.SpokenWordValid = true;
}

void ReadingEngine::HighlightImageWord() {
  s_.LastSpokenWord = VirWordFromChar(s_.SpokenWordStart);
  // The end is exclusive, so the character before it tells the last word covered.
  int32_t last = VirWordFromChar(s_.SpokenWordEnd - 1);
  int16_t doc = s_.ReadingDoc;
  // The stored caret runs one word ahead of the word being spoken.
  ports_.documents->StoreImageSelection(doc, s_.LastSpokenWord + 1, 0);
  // With word highlighting off nothing is drawn, but the call is still made because it scrolls the
  // page along.
  HighlightImage(doc, s_.LastSpokenWord, last - s_.LastSpokenWord + 1,
                 ColorNumberToRGB(ImageScheme().word), kKindSpokenWord, 1,
                 app::Settings.WordHighlightOn, 0);
  if (ReadingMagnifier* m = ports_.documents->Magnifier()) m->MagnifyImageWord(s_.LastSpokenWord);
}

void ReadingEngine::HighlightUnitImage() {
  int32_t first = VirWordFromChar(s_.HighlightBegin);
  int32_t last = VirWordFromChar(s_.HighlightEnd - 1);
  HighlightImage(ports_.documents->ActiveDocTag(), first, last - first + 1,
                 ColorNumberToRGB(ImageScheme().unit), kKindReadingUnit, 1, true, 0);
}

void ReadingEngine::HighlightImage(int16_t doc, int32_t firstWord, int32_t count, uint32_t rgb,
                                   int16_t kind, int16_t scrollMode, bool draw,
                                   int32_t verticalMargin) {
  if (doc <= 0) return;
  auto& docs = *ports_.documents;
  // The page is fetched once per document and reused for later words. ResetReadingString forces a
  // new fetch.
  if (d_->pageDoc != doc) {
    d_->page = docs.Page(doc);
    d_->pageDoc = doc;
  }
  const ReadingPage& page = d_->page;
  if (!page.recognised) {
    // The window names a recognised page the pool no longer holds.
    if (page.ocrPage > 0) zt::Report(false, "HighlightImage: no page: " + std::to_string(page.ocrPage));
    return;
  }
  const int32_t numWords = static_cast<int32_t>(page.words.size());
  if (numWords == 0 || page.lines.empty()) return;
  auto lineOf = [&](const PageWord& w) -> const PageLine& {
    // A line number outside the page is drawn as the nearest line, which keeps the index valid.
    int32_t i = std::clamp(w.line, 1, static_cast<int32_t>(page.lines.size()));
    return page.lines[i - 1];
  };
  auto near = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
  // A zoom or dpiFactor of 0 or less counts as 1 below. With a caret setting of 2, a dpiFactor of
  // 1 and a zoom of 0.5, the caret is 4 page pixels wide.
  const ReadingDocuments::ImageView view = docs.ImageViewOf(doc);
  // The caret is as wide on the screen as the setting says: on the page,
  // as many of the picture's pixels as its resolution and the zoom make.
  const double caretWidth = std::max<int32_t>(app::Settings.ImageCaretWidth, 1) *
                            (view.dpiFactor > 0 ? view.dpiFactor : 1.0) / (view.zoom > 0 ? view.zoom : 1.0);
  // A range past the last word is a caret after it.
  bool pastEnd = firstWord > numWords;
  firstWord = std::clamp(firstWord, 1, numWords);
  const bool caret = count <= 0 || pastEnd;
  // The range is cut at the last word: on a page of 100 words, 5 words from 98 end at 100.
  const int32_t lastWord = caret ? firstWord : std::clamp(firstWord + count - 1, firstWord, numWords);
  const PageWord& fw = page.words[firstWord - 1];
  const PageWord& lw = page.words[lastWord - 1];
  const PageLine& fl = lineOf(fw);
  const PageLine& ll = lineOf(lw);
  const int32_t firstTop = fl.top - verticalMargin, firstBottom = fl.bottom + verticalMargin;
  const int32_t lastTop = ll.top - verticalMargin, lastBottom = ll.bottom + verticalMargin;
  int32_t top = firstTop, bottom = lastBottom;
  // Past the end, the caret runs from the last word's right edge to one caret width beyond.
  // Otherwise it lies one width to the left of the word.
  const int32_t startX = caret && pastEnd ? near(fw.right + caretWidth) : fw.left;
  const int32_t endX = caret ? near(startX - caretWidth) : lw.right;
  if (caret) {
    // Just left of the word, or past the end just right of the last one.
    if (draw) docs.AddImageHighlight(doc, firstTop, std::min(startX, endX), firstBottom, std::max(startX, endX), rgb, kind);
  } else {
    const int32_t h = near((ll.bottom - ll.top) / 5.0);
    if (fw.line == lw.line) {
      if (draw) docs.AddImageHighlight(doc, firstTop, fw.left - h, firstBottom, lw.right + h, rgb, kind);
    } else {
      // A range over several lines is drawn in parts: the first line from the word to the line's
      // end, the lines between in full, and the last line up to the word.
      if (draw) docs.AddImageHighlight(doc, firstTop, fw.left - h, firstBottom, fl.right + h, rgb, kind);
      for (int32_t line = fw.line + 1; line < lw.line; ++line) {
        if (line < 1 || line > static_cast<int32_t>(page.lines.size())) continue;
        const PageLine& l = page.lines[line - 1];
        if (draw) docs.AddImageHighlight(doc, l.top - verticalMargin, l.left - h,
                                         l.bottom + verticalMargin, l.right + h, rgb, kind);
        // The lines between may reach higher or lower than the first and last, and the scrolling
        // needs the outermost edges.
        top = std::min(top, l.top - verticalMargin);
        bottom = std::max(bottom, l.bottom + verticalMargin);
      }
      if (draw) docs.AddImageHighlight(doc, lastTop, ll.left - h, lastBottom, lw.right + h, rgb, kind);
    }
  }
  if (scrollMode == 0 || kind == 6 || kind == 14) return;
  // For sideways scrolling the whole lines count, not just the words highlighted.
  int32_t left = fl.left, right = fl.right;
  if (!caret && fw.line != lw.line) {
    for (int32_t line = fw.line + 1; line <= lw.line; ++line) {
      if (line < 1 || line > static_cast<int32_t>(page.lines.size())) continue;
      left = std::min(left, page.lines[line - 1].left);
      right = std::max(right, page.lines[line - 1].right);
    }
  }
  ScrollImageRange(doc, view, {startX, endX, top, bottom, left, right, firstTop, firstBottom, lastTop, lastBottom},
                   caret ? 0 : count, scrollMode);
}

// Keeps a highlighted range in view.  Mode 1 follows the reading; modes 2
// and 3 follow a selection extended upward and downward: the end that
// moves stays in view while the other end can.
void ReadingEngine::ScrollImageRange(int16_t doc, const ReadingDocuments::ImageView& view, ImageBounds b,
                                     int32_t count, int16_t scrollMode) {
  auto& docs = *ports_.documents;
  // Without a height there is no view to keep the range in.
  if (view.height <= 0) return;
  auto near = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
  const double z = view.zoom > 0 ? view.zoom : 1.0;
  // The bounds come in page pixels and the view in screen pixels, so the zoom is applied before
  // the two are compared.
  for (int32_t* v : {&b.startX, &b.endX, &b.top, &b.bottom, &b.left, &b.right, &b.firstTop, &b.firstBottom,
                     &b.lastTop, &b.lastBottom})
    *v = near(*v * z);
  const int32_t V = view.height, W = view.width;
  const int32_t Y = view.y, X = view.x;
  const int32_t viewBottom = Y + V, viewRight = X + W;
  // The margin is one line's height, limited by marginCap when that is set, and nothing for a
  // caret.
  int32_t m = count == 0 ? 0 : b.lastBottom - b.lastTop;
  if (view.marginCap > 0) m = std::min(m, view.marginCap);
  const int32_t M = 2 * m;

  std::optional<int32_t> newY;
  switch (scrollMode) {
    case 1:
      if (b.firstTop < Y) {
        newY = b.firstTop - m;
      } else if (b.bottom > viewBottom) {
        // With ScrollModeCode 1 the range's bottom comes to nine tenths of the view: with a view
        // 600 high and a bottom at 640, the new top is 640 - 540 = 100. In other modes the range's
        // first line comes to the top, below the margin.
        newY = app::Settings.ScrollModeCode == 1 ? near(b.bottom - 0.9 * V) : b.firstTop - m;
      }
      break;
    case 2:
      if (b.firstTop < Y) {
        newY = b.firstTop - M;
      } else if (b.firstBottom > viewBottom) {
        newY = b.firstBottom + m - V;
      } else if (b.bottom > viewBottom) {
        // The upper end is the one that moves, so the lower end is brought in only if the first
        // line stays in view after the scroll.
        const int32_t y = b.bottom + m - V;
        if (y < b.firstTop - M && y < b.top - M) newY = y;
      }
      break;
    case 3:
      if (b.lastBottom > viewBottom) {
        newY = b.lastBottom + m - V;
      } else if (b.lastTop < Y) {
        newY = b.lastTop - m;
      } else if (b.top < Y) {
        // The mirror of the case above: the upper end is shown only if the last line stays in
        // view.
        const int32_t y = b.top - m;
        if (y > b.lastBottom + m - V && y > b.bottom + m - V) newY = y;
      }
      break;
    default:
      return;
  }
  if (newY) docs.ScrollImageToY(doc, *newY);

  if (W <= 0) return;
  // left and right bound the whole lines, startX and endX the range itself. Where a single word or
  // caret stands on a line wider than the view, its own edges are followed, since the whole line
  // could not be shown.
  if (count > 1 || b.right - b.left <= W) {
    if (b.left < X) {
      docs.ScrollImageToX(doc, b.left - m);
    } else if (b.right > viewRight) {
      docs.ScrollImageToX(doc, b.right - W);
    }
  } else if (b.startX < X) {
    docs.ScrollImageToX(doc, b.left - m);
  } else if (b.endX > viewRight) {
    const int32_t x = b.right + M - W;
    docs.ScrollImageToX(doc, b.startX < x ? b.startX - m : x);
  }
}

void ReadingEngine::HighlightWordText() {
  if (s_.SpokenWordStart == 0) return;
  const int32_t length = s_.SpokenWordEnd - s_.SpokenWordStart;
  if (ReadingMagnifier* m = ports_.documents->Magnifier())
    m->MagnifyTextWord(s_.SpokenWordStart, s_.SpokenWordEnd, s_.ReadingString);
  if (app::Settings.WordHighlightOn) {
    // When reading by word no unit highlight has saved the format, so it is saved here, before the
    // colour goes on. UnHighlightWord restores it.
    if (s_.HighlightUnitCode == kUnitWord) SaveUnitHighlighting(s_.SpokenWordStart, length);
    DoTextHighlight(s_.SpokenWordStart, length, ColorNumberToRGB(app::Settings.WordColorNumber));
  }
  if (s_.ReadingDoc > 0) {
    // The hidden caret follows the word even when highlighting is off; its position counts from 0.
    ports_.documents->HideCaretAt(s_.ReadingDoc, s_.SpokenWordStart - 1);
    ports_.documents->LentHighlight(s_.ReadingDoc, s_.SpokenWordStart, length,
                                    app::Settings.WordColorNumber, false);
  }
}

void ReadingEngine::HighlightUnitText() {
  ScrollReadingText(s_.HighlightBegin, s_.HighlightEnd);
  const int32_t length = s_.HighlightEnd - s_.HighlightBegin;
  // Saved before the colour goes on, or the restore would bring the highlight back.
  SaveUnitHighlighting(s_.HighlightBegin, length);
  DoTextHighlight(s_.HighlightBegin, length, ColorNumberToRGB(app::Settings.SectionColorNumber));
  if (s_.ReadingDoc > 0) {
    ports_.documents->LentHighlight(s_.ReadingDoc, s_.HighlightBegin, length,
                                    app::Settings.SectionColorNumber, true);
  }
}

// The hidden caret goes to the unit's end, which the box scrolls into
// view, line by line.  Scrolling by pages, the view stays while the unit's
// end (and a fifth of a line below it) is in sight; a unit that reaches
// the view's bottom turns the page: the unit's first line comes to the
// top, the line before it still in sight above it.
void ReadingEngine::ScrollReadingText(int32_t start, int32_t end) {
  const int16_t doc = s_.ReadingDoc;
  if (doc <= 0) return;
  ReadingDocuments& docs = *ports_.documents;
  // Noted before the caret moves, because placing it may scroll the box.
  const int32_t shown = docs.TextScrollVert(doc), height = docs.TextAreaHeight(doc);
  const int32_t last = std::max(end, 0), first = std::max(start - 1, 0);
  docs.HideCaretAt(doc, last);
  if (app::Settings.ScrollModeCode != 0 || height <= 0) return;
  TextLines* lines = docs.LinesOf(doc);
  if (!lines) return;
  Reading::ReadingText rt;
  rt.Near.Lines = lines;
  const int32_t top = docs.TextCaretTop(doc);
  // With the caret's top at 300 and a line height of 20, the unit reaches down to 324.
  const int32_t below = top + static_cast<int32_t>(std::nearbyint(1.2 * LineHeight(rt, lines->LineNumberAtPos(last))));
  if (below <= shown + height) {
    // In sight: the page stays; above it, the box has brought it in.
    if (top >= shown) docs.SetTextScrollVert(doc, shown);
    return;
  }
  docs.HideCaretAt(doc, first);
  const int32_t firstTop = docs.TextCaretTop(doc);
  const int32_t firstLine = lines->LineNumberAtPos(first);
  const int32_t above = firstLine >= 1 ? LineHeight(rt, firstLine - 1) : 0;
  // The next page starts where the present view ends, unless the unit's first line lies outside
  // that page. With a view from 0 to 600 and a first line at 580, the page starts at 580, and a
  // line of 20 above it makes the scroll position 560.
  int32_t page = shown + height;
  if (firstTop < page || firstTop >= page + height) page = firstTop;
  docs.SetTextScrollVert(doc, std::max(page - above, 0));
  docs.HideCaretAt(doc, first);
}

void ReadingEngine::DoTextHighlight(int32_t offset, int32_t length, uint32_t rgb) {
  if (length < 0) zt::Report(false, "DoTextHighlight: length < 0");
  if (s_.ReadingDoc <= 0) return;
  int32_t start = std::max(offset - 1, 0);
  // Cuts the range at the end of the string: with 100 characters, 10 from offset 96 become 5 from
  // position 95.
  length = std::min(length, s_.ReadingStringLength - start);
  if (length > 0) ports_.documents->TextHighlight(s_.ReadingDoc, start, length, rgb);
}

void ReadingEngine::SaveUnitHighlighting(int32_t offset, int32_t length) {
  if (s_.ReadingDoc <= 0) return;
  int32_t start = std::max(offset - 1, 0);
  length = std::max(std::min(length, s_.ReadingStringLength - start), 0);
  // There is room for one saved range. A new save replaces the last, so a highlight must be taken
  // away before the next is drawn.
  savedUnitStart_ = start;
  savedUnitLength_ = length;
  savedUnitFormat_ = length > 0 ? ports_.documents->SaveTextRange(s_.ReadingDoc, start, length) : "";
}

void ReadingEngine::RestoreUnitHighlighting() {
  // The length is set to 0 after a restore, so a second call does nothing and cannot bring an old
  // format back over later changes.
  if (s_.ReadingDoc <= 0 || savedUnitLength_ <= 0) return;
  ports_.documents->RestoreTextRange(s_.ReadingDoc, savedUnitStart_, savedUnitLength_,
                                     savedUnitFormat_);
  savedUnitFormat_.clear();
  savedUnitLength_ = 0;
}

void ReadingEngine::UnHighlightWord() {
  if (!s_.SpokenWordValid) return;
  if (s_.ReadingFromImage) {
    if (s_.ReadingDoc > 0) ports_.documents->RemoveImageAnnotations(s_.ReadingDoc, kKindSpokenWord);
  } else if (app::Settings.WordHighlightOn) {
    // A word inside a coloured unit gets the unit's colour back, since the saved format belongs to
    // the whole unit. When reading by word the saved format is the word's own and is restored.
    if (s_.HighlightUnitCode != kUnitWord) {
      DoTextHighlight(s_.SpokenWordStart, s_.SpokenWordEnd - s_.SpokenWordStart,
                      ColorNumberToRGB(app::Settings.SectionColorNumber));
    } else {
      RestoreUnitHighlighting();
    }
    if (s_.ReadingDoc > 0) {
      ports_.documents->LentUnHighlight(s_.ReadingDoc, s_.SpokenWordStart,
                                        s_.SpokenWordEnd - s_.SpokenWordStart, false);
    }
  }
  // Only the flag is cleared. The positions stay, because HighlightNextWord goes on from
  // SpokenWordEnd.
  s_.SpokenWordValid = false;
}

void ReadingEngine::UnHighlightUnit() {
  if (!s_.UnitHighlighted) return;
  if (s_.ReadingFromImage) {
    if (s_.ReadingDoc > 0) ports_.documents->RemoveImageAnnotations(s_.ReadingDoc, kKindReadingUnit);
  } else {
    // Puts the saved format back over the whole unit, including words that were coloured inside
    // it.
    RestoreUnitHighlighting();
    if (s_.ReadingDoc > 0) {
      ports_.documents->LentUnHighlight(s_.ReadingDoc, s_.HighlightBegin, s_.HighlightEnd - s_.HighlightBegin,
                                        true);
    }
  }
  s_.UnitHighlighted = false;
}

void ReadingEngine::UnHighlightAll() {
  // The word goes first: it is painted in the unit's colour, and restoring the unit then removes
  // that too. The other way round, the word would keep the unit's colour.
  UnHighlightWord();
  UnHighlightUnit();
}

}  // namespace Reading
