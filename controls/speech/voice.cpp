// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/voice.h"

#include <langinfo.h>
#include <unistd.h>

#include <exception>

#include "controls/common/callchannel.h"
#include "controls/common/utilities.h"
#include "controls/mp3/mp3encoder.h"
#include "controls/speech/emphasis.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/lettertable.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/speechengine.h"
#include "controls/speech/speechmessages.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "controls/speech/voicethread.h"
#include "platform/core/charclass.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/convert.h"
#include "platform/core/thread.h"

namespace vocalon {
namespace {

// Counts the voices now alive in the process. The destructor that takes it from 1 to 0 also
// empties the shared letter table cache.
std::atomic<int32_t> liveVoices{0};
std::atomic<int32_t> nextVoiceId{1};

constexpr int kSpeakTimeoutMs = 60000;
constexpr int kActivateTimeoutMs = 60000;
constexpr int kActivateDriverTimeoutMs = 10000;
constexpr int kEncoderStartTimeoutMs = 10000;
// Kilobit rates a client may ask for. Their order matters: qualityIndex_ is a position in this
// array, and that index, not the rate, is what StartMp3Encoding hands to the encoder.
constexpr int32_t kBitRates[] = {16, 24, 32};
// Word pauses up to this length are not put into the text, so a speed just below the minimum rate
// is spoken at the minimum itself.
constexpr int32_t kWordPauseThresholdMs = 20;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return zt::chars::IsAsciiDigit(static_cast<unsigned char>(c)); }
bool IsBlankOrControl(unsigned char c) { return c >= 1 && c <= 32; }

// The user's separators, one character each; the usual English ones when
// the locale gives none (the C locale has no thousands separator).
char LocaleChar(nl_item item, char fallback) {
  const char* s = nl_langinfo(item);
  // Only a single ASCII character can serve as a separator, because RewriteNumbers compares byte
  // by byte. A multi-byte separator, such as a UTF-8 no-break space, also gives the fallback.
  if (s == nullptr || s[0] == '\0' || static_cast<unsigned char>(s[0]) >= 0x80 || s[1] != '\0')
    return fallback;
  return s[0];
}

// Looks every millisecond of the process clock.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  zt::Clock& clock = zt::ProcessClock();
  const int64_t deadline = clock.NowMs() + timeoutMs;
  // The condition is tested before the deadline, so even a timeout of 0 looks once. The calling
  // thread sleeps between looks and does not run its event loop meanwhile.
  while (!done()) {
    if (clock.NowMs() >= deadline) return false;
    zt::SleepFor(1, clock);
  }
  return true;
}

}  // namespace

// Gives a static text for each code this class raises. An unknown code gives an empty string
// rather than null, so the result can always be turned into a std::string.
const char* VoiceErrorText(int32_t code) {
  switch (code) {
    case kErrNotActive: return "Speech engine has not been activated.";
    case kErrUnableToSpeak: return "Speech engine was unable to speak.";
    case kErrUnableToStop: return "Unable to stop speech.";
    case kErrStillSpeaking:
      return "Speech must be stopped and a SpeechStopped event received before the Voice object "
             "is destroyed.";
    case kErrThreadHung: return "Speech thread appears to be hung.";
    case kErrNotACollection: return "The argument is not a Conversions array.";
    case kErrBitRate: return "The requested mp3 bit rate is not supported.";
    case kErrNoFileOutput: return "This voice doesn't support file output.";
    case kErrWriteProtected: return "The registry is write-protected.";
    case kErrFileFormat: return "Invalid file format";
    case kErrSpeechInProgress: return "Speech is in progress.";
    case kErrEmphasisUnsupported: return "Emphasis selection is unsupported.";
    case kErrNotAVoice: return "The argument is not a voice.";
    case kErrNotANumber: return "The argument is not a number.";
    default: return "";
  }
}

// Callers count on this not returning: RequireEngine dereferences engine_ right after it, and
// SetDestinationFileQuality has nothing left to do.
void RaiseVoiceError(int32_t code) { zt::Raise(code, VoiceErrorText(code)); }

// Carries the encoder's notifications to the voice; the encoder calls it on
// the voice's creating thread.
struct CVoice::Mp3Sink : sonavra::CMp3EncoderNotifySink {
  // Keeps a plain reference, so the sink must not be used once the voice is gone. The voice's
  // destructor ends the encoder before the sink is destroyed.
  explicit Mp3Sink(CVoice& v) : voice(v) {}
  void Notify(const std::string& source, const std::string& target, double percent,
              sonavra::MP3STATUS status) const override {
    voice.NotifyMp3Conversion(source, target, percent, status);
  }
  CVoice& voice;
};

// Voices are made here so that a shared_ptr owns them from the start. Referee needs that for
// shared_from_this, event delivery drops events without it, and OnEngineThread uses it to keep the
// voice alive during a call.
std::shared_ptr<CVoice> CVoice::Create(CVocalonCtrl* control, const CVocalonInfo& info,
                                       std::shared_ptr<CVoiceThread> voiceThread) {
  return std::shared_ptr<CVoice>(new CVoice(control, info, std::move(voiceThread)));
}

CVoice::CVoice(CVocalonCtrl* control, const CVocalonInfo& info,
               std::shared_ptr<CVoiceThread> voiceThread)
    : info_(info),
      control_(control),
      creatingThread_(std::this_thread::get_id()),
      creatingLoop_(ctlcommon::CurrentThreadLoop()),
      conversions_(std::make_shared<ConversionArray>()),
      mp3Sink_(std::make_unique<Mp3Sink>(*this)),
      id_(nextVoiceId.fetch_add(1)),
      voiceThread_(std::move(voiceThread)) {
  // A thread without an event loop of its own gets its events on the UI loop, so creatingLoop_ is
  // not null after this line.
  if (creatingLoop_ == nullptr) creatingLoop_ = &zt::EventLoop::Ui();
  // The voice holds a bare control pointer. The token tells later whether the control still
  // exists, since a voice may outlive it.
  if (control_ != nullptr) controlAlive_ = control_->AliveToken();
  // The copied record gets the raw pointer, while voiceThread_ shares ownership and keeps the
  // thread object alive as long as the voice.
  info_.pVoiceThread = voiceThread_.get();
  liveVoices.fetch_add(1);
}

CVoice::~CVoice() {
  // The engine goes first, while the members it may report into still exist. The message is a
  // warning and does not stop the destruction.
  if (engine_) {
    if (UsesVoiceThread() && !OnVoiceThread() && speaking_.load())
      ShowMessage(VoiceErrorText(kErrStillSpeaking));
    DeleteEngine();
  }
  conversions_.reset();
  if (liveVoices.fetch_sub(1) == 1) ClearLetterTableCache();
  extraNotifySink_.reset();
  extraBufNotifySink_.reset();
  encoder_.reset();  // waits for the encoder thread; before the sink goes
  // The temporary wav of an export still open is discarded here, not encoded. To get the MP3, the
  // client must first end the export by setting an empty destination file.
  if (!tempWavFile_.empty()) ::unlink(tempWavFile_.c_str());
  emphasisVoice_.reset();
}

int32_t CVoice::LiveVoices() { return liveVoices.load(); }

// An engine still speaking is stopped first, so that it never reports
// into a voice that is being torn down.
void CVoice::DeleteEngine() {
  // Stops and deletes the engine on whichever thread runs it. It captures the bare this pointer,
  // which is sound because the wait below has no timeout and the voice cannot go before the call
  // is done.
  auto drop = [this] {
    try {
      if (speaking_.load()) engine_->ShutUp();
    } catch (...) {
      // The engine is deleted just below in any case; a failed stop changes nothing.
    }
    engine_.reset();
    // Texts of an engine that is gone never end.
    std::lock_guard<std::mutex> lock(tagsMutex_);
    tags_.clear();
  };
  // An engine served by the voice thread is also deleted there. If the thread did not run the
  // call, the engine is still set and is dropped on the current thread below.
  if (UsesVoiceThread() && !OnVoiceThread() && voiceThread_) {
    auto call = ctlcommon::MakeFuncCall(drop);
    if (voiceThread_->ExecuteInThread(call, ctlcommon::kInfinite) == ctlcommon::WaitResult::kRan)
      return;
  }
  if (engine_) drop();
}

// Both the record's flag and a thread are needed. Without either one, engine calls run directly on
// the caller's thread.
bool CVoice::UsesVoiceThread() const { return info_.bUseVoiceThread && voiceThread_ != nullptr; }

bool CVoice::OnVoiceThread() const { return voiceThread_ && voiceThread_->IsWorkerThread(); }

// Runs fn where the engine lives and hands its result or exception back to the caller. A wait that
// does not end with the call having run raises kErrThreadHung, and the call may then still run
// later. So fn must capture its arguments by value: references to the caller's locals could be
// gone by then.
template <class F>
auto CVoice::OnEngineThread(int timeoutMs, F&& fn) -> decltype(fn()) {
  using R = decltype(fn());
  // Already being on the voice thread means calling straight through. Queueing and waiting there
  // would make the thread wait for itself.
  if (!UsesVoiceThread() || OnVoiceThread()) return fn();
  // The call may outlive a wait that timed out: it keeps the voice and its
  // own result alive.
  struct State {
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<R>, int, R> result{};
  };
  auto state = std::make_shared<State>();
  // fn usually holds a bare this pointer, and this reference is what keeps it valid in a late
  // call. It is empty when no shared_ptr owns the voice any more, as during destruction.
  auto self = weak_from_this().lock();
  auto call = ctlcommon::MakeFuncCall([state, self, fn]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
      } else {
        state->result = fn();
      }
    } catch (...) {
      // An exception must not leave the voice thread's call, so it is stored here and rethrown on
      // the caller's thread after the wait.
      state->error = std::current_exception();
    }
    // Let go of the voice before the call is done: while the caller still
    // waits this is never the last reference, so the voice is never
    // destroyed on the voice thread behind its owner's back (only after a
    // wait that timed out, when the owner may be gone).
    self.reset();
  });
  const auto result = voiceThread_->ExecuteInThread(call, timeoutMs);
  // Checked before state is read: after a timeout the voice thread may still be writing the error
  // or the result.
  if (result != ctlcommon::WaitResult::kRan) RaiseVoiceError(kErrThreadHung);
  if (state->error) std::rethrow_exception(state->error);
  if constexpr (!std::is_void_v<R>) return state->result;
}

// Turns a missing engine into kErrNotActive. The methods below call it on the caller's thread
// before queueing work, so that an inactive voice fails at once and the queued functions can use
// engine_ without a check.
CSpeechEngine& CVoice::RequireEngine() const {
  if (!engine_) RaiseVoiceError(kErrNotActive);
  return *engine_;
}

bool CVoice::Activate() {
  // A voice with a driver or device library gets 10 seconds to start, others get 60.
  const int timeout = info_.szDriver.empty() ? kActivateTimeoutMs : kActivateDriverTimeoutMs;
  return OnEngineThread(timeout, [this] {
    // Activating an active voice keeps the engine it has and returns true.
    if (!engine_) {
      // A factory in the voice's own record wins over the one registered for its engine kind.
      EngineFactory factory = info_.CreateEngine ? info_.CreateEngine : FindEngineFactory(info_.engineKind);
      if (!factory) {
        const std::string text =
            "Voice " + info_.ModeInfo.szSpeaker + " doesn't have a CreateEngine function.";
        // A box on the voice thread would stall it: the control's thread
        // shows it once Activate has returned.
        if (std::this_thread::get_id() == creatingThread_)
          ShowMessage(text);
        else
          creatingLoop_->Post([text] { ShowMessage(text); }, "CVoice::Activate");
        return false;
      }
      activationError_.clear();
      try {
        engine_ = factory(*this, info_, destinationDevice_);
        // The speeds are asked for here, on the engine's own thread, as part of starting. If that
        // throws, the engine counts as not started and is dropped again below.
        if (engine_ && !engine_->HasSpeeds()) engine_->Speeds();
      } catch (const std::exception& e) {
        engine_.reset();
        // Failures of the factory do not reach the caller as exceptions: Activate returns false
        // and LastActivationError gives this text.
        activationError_ = e.what();
      } catch (...) {
        engine_.reset();
        activationError_ = "The speech engine could not be started.";
      }
    }
    return engine_ != nullptr;
  });
}

bool CVoice::IsActive() const { return engine_ != nullptr; }

std::string CVoice::LastActivationError() const { return activationError_; }

void CVoice::Speak(const std::string& text, int32_t tag) {
  RequireEngine();
  // Nothing to hear (the settings' warm-up of the message voice) is no speech.
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) StartEnginesForSpeech();
  // Text and tag are captured by value because the call may run after the 60 second wait has given
  // up. This returns once the engine has taken the text, not when it has been spoken; the end
  // comes as a SpeechStopped event.
  OnEngineThread(kSpeakTimeoutMs, [this, text, tag] { SpeakHere(text, tag); });
  // A refusal by the engine arrives through this flag, not as an exception, so the client sees
  // kErrUnableToSpeak whatever the engine threw.
  if (speakFailed_.load()) RaiseVoiceError(kErrUnableToSpeak);
}

// Runs on the engine's thread and prepares the text in a fixed order: numbers first, then the
// client's conversions, then word pauses. Pauses come last so that words produced by the earlier
// steps get them too and no later step alters the pause tags.
void CVoice::SpeakHere(const std::string& text, int32_t textTag) {
  speakFailed_ = false;
  std::string spoken;
  // Text for a recorded-audio voice goes to its engine exactly as given, since any rewriting here
  // would change it.
  if (info_.engineKind == EngineKind::kAudioFile) {
    spoken = text;
  } else {
    spoken = RewriteNumbers(text, static_cast<unsigned char>(LocaleChar(THOUSEP, ',')),
                            static_cast<unsigned char>(LocaleChar(RADIXCHAR, '.')));
    std::shared_ptr<const LetterTable> table;
    if (!conversions_->empty()) table = LoadLetterTable(info_.szPronunciationFile);
    ApplyConversions(*conversions_, spoken, table.get());
    // For example, 145 words a minute under a minimum of 150 gives a pause of 13 ms, which is left
    // out; 100 under 150 gives 200 ms, which is inserted after each word.
    if (wordPause_ > kWordPauseThresholdMs) {
      const std::string tag = engine_->GetPauseTag(wordPause_);
      if (!tag.empty()) spoken = InsertWordPauses(spoken, tag);
    }
  }
  // Kept before the engine hears the text: it may report at once.
  {
    std::lock_guard<std::mutex> lock(tagsMutex_);
    // tags_ is a queue with one entry per text handed to the engine, oldest first. It is locked
    // because engine reports and Speak may come from different threads.
    tags_.push_back(textTag);
  }
  try {
    engine_->Speak(spoken);
    speaking_ = true;
  } catch (...) {
    speakFailed_ = true;
    // A text the engine refused never ends with a stop.
    std::lock_guard<std::mutex> lock(tagsMutex_);
    // The refused text's tag was the last one pushed, so it is taken from the back. Removing the
    // front would mislabel the events of a text still being spoken.
    if (!tags_.empty()) tags_.pop_back();
  }
}

int32_t CVoice::SpeakingTag() {
  std::lock_guard<std::mutex> lock(tagsMutex_);
  // The front belongs to the text now being spoken. With texts tagged 7 and 8 waiting, events
  // carry 7 until EndSpeakingTag removes it, then 8. An empty queue gives 0.
  return tags_.empty() ? 0 : tags_.front();
}

int32_t CVoice::EndSpeakingTag() {
  std::lock_guard<std::mutex> lock(tagsMutex_);
  if (tags_.empty()) return 0;
  const int32_t tag = tags_.front();
  tags_.pop_front();
  return tag;
}

void CVoice::ShutUp() {
  RequireEngine();
  OnEngineThread(ctlcommon::kInfinite, [this] {
    try {
      engine_->ShutUp();
    } catch (...) {
      // Whatever the engine threw is replaced by one known code; OnEngineThread carries it back to
      // the caller.
      RaiseVoiceError(kErrUnableToStop);
    }
  });
}

void CVoice::AudioPause() {
  RequireEngine();
  OnEngineThread(ctlcommon::kInfinite, [this] { engine_->AudioPause(); });
}

void CVoice::AudioResume() {
  RequireEngine();
  OnEngineThread(ctlcommon::kInfinite, [this] { engine_->AudioResume(); });
}

// Numbers and pound amounts.  A letter straight before a number is parted
// from it ("A4" is read as "A 4"); "£3.50" becomes "3 pounds and 50 pence",
// "£2.5 million" becomes "2.5 million pounds".  Tags pass unchanged.
std::string CVoice::RewriteNumbers(std::string_view text, char32_t thousands, char32_t decimal) {
  // Empty text becomes a single blank, so the engine is not given an empty string by this step.
  if (text.empty()) return " ";
  static constexpr std::string_view kPound = "\xC2\xA3";
  auto isSpecialAt = [&](std::size_t i) {
    const char c = text[i];
    return c == '\\' || c == '*' || IsDigit(c) || text.substr(i, 2) == kPound;
  };
  // Text with no backslash, asterisk, digit or pound sign is returned unchanged, without the scan
  // below.
  bool any = false;
  for (std::size_t i = 0; i < text.size() && !any; ++i) any = isSpecialAt(i);
  if (!any) return std::string(text);

  // A separator outside ASCII cannot be matched against single bytes, so the English one takes its
  // place.
  const char thousandsSep = thousands < 0x80 ? static_cast<char>(thousands) : ',';
  const char decimalSep = decimal < 0x80 ? static_cast<char>(decimal) : '.';
  std::string out;
  out.reserve(text.size() + 16);
  // Only moved on after a tag, number or amount. A number that begins exactly at stretch follows
  // such a piece directly, and no parting blank is added for it.
  std::size_t stretch = 0;  // start of the plain stretch being copied
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isSpecialAt(i)) {
      out += text[i++];
      continue;
    }
    const char c = text[i];
    if (c == '\\') {
      const std::size_t close = text.find('\\', i + 1);
      // A tag runs to the next backslash and is copied whole, so digits inside it, as in \mrk=1\,
      // are left alone. A doubled backslash passes as a pair, and a backslash with no partner is
      // copied by itself.
      const std::size_t end = close == std::string_view::npos ? i + 1 : close + 1;
      out.append(text.substr(i, end - i));
      i = stretch = end;
      continue;
    }
    if (c == '*' || IsDigit(c)) {
      std::size_t end = i;
      while (end < text.size() && (IsDigit(text[end]) || text[end] == '*')) ++end;
      // "A4" becomes "A 4". In "£2 million5" the byte before the 5 is a letter, but i equals
      // stretch there and the text written already ends in a blank, so none is added.
      if (i > stretch && IsAsciiLetter(text[i - 1])) out += ' ';
      out.append(text.substr(i, end - i));
      i = stretch = end;
      continue;
    }
    // A pound sign.
    std::size_t p = i + kPound.size();
    std::size_t numEnd = p;
    bool digit = false;
    while (numEnd < text.size() && (IsDigit(text[numEnd]) || text[numEnd] == thousandsSep)) {
      digit = digit || IsDigit(text[numEnd]);
      ++numEnd;
    }
    // A pound sign without a digit after it is read out by name. Scanning resumes right behind the
    // sign, so separators looked at meanwhile are still copied.
    if (!digit) {
      out += "pound sign ";
      i = stretch = p;
      continue;
    }
    const std::string_view integer = text.substr(p, numEnd - p);
    std::string_view decimals;
    std::size_t after = numEnd;
    // The decimal separator counts only with a digit behind it. In "£5." the point stays in the
    // text as the end of the sentence.
    if (numEnd + 1 < text.size() && text[numEnd] == decimalSep && IsDigit(text[numEnd + 1])) {
      std::size_t d = numEnd + 1;
      while (d < text.size() && IsDigit(text[d])) ++d;
      decimals = text.substr(numEnd + 1, d - numEnd - 1);
      after = d;
    }
    // Skips blanks and reads a run of lowercase letters, reporting where it ends. Nothing is
    // consumed yet: i moves past the word only if it proves to be a scale.
    auto readWord = [&](std::size_t from, std::size_t& wordEnd) {
      std::size_t w = from;
      while (w < text.size() && IsBlankOrControl(static_cast<unsigned char>(text[w]))) ++w;
      std::size_t e = w;
      while (e < text.size() && text[e] >= 'a' && text[e] <= 'z') ++e;
      wordEnd = e;
      return text.substr(w, e - w);
    };
    auto isBigScale = [](std::string_view w) {
      return w == "million" || w == "billion" || w == "trillion";
    };
    std::size_t scaleEnd = 0;
    std::string_view word = readWord(after, scaleEnd);
    std::string scale;
    // The whole word has to match. "£2 thousand million" takes both words and gives "2 thousand
    // million pounds"; with "£2 coins" the word is left for the main loop to copy.
    if (word == "thousand" || isBigScale(word)) {
      scale = std::string(word);
      if (word == "thousand") {
        std::size_t nextEnd = 0;
        std::string_view next = readWord(scaleEnd, nextEnd);
        if (isBigScale(next)) {
          scale += ' ';
          scale += next;
          scaleEnd = nextEnd;
        }
      }
    }
    out.append(integer);
    if (!scale.empty()) {
      if (!decimals.empty()) {
        // With a scale the decimals stay part of the number. The point is written as '.' whatever
        // separator the locale uses.
        out += '.';
        out.append(decimals);
      }
      out += ' ';
      out += scale;
      out += " pounds ";
      i = stretch = scaleEnd;
    } else {
      out += " pounds ";
      if (!decimals.empty()) {
        out += " and ";
        out.append(decimals);
        out += " pence ";
      }
      i = stretch = after;
    }
  }
  return out;
}

std::string CVoice::InsertWordPauses(std::string_view text, std::string_view pauseTag) {
  const std::string pause = " " + std::string(pauseTag) + " ";
  std::string out;
  out.reserve(text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsBlankOrControl(c)) {
      out += text[i++];
      continue;
    }
    // A single backslash at the start of a word opens a tag, which is copied without a pause, as
    // it is not a spoken word. A doubled backslash is treated as ordinary text and falls through
    // to the word branch.
    if (c == '\\' && !(i + 1 < text.size() && text[i + 1] == '\\')) {
      const std::size_t close = text.find('\\', i + 1);
      if (close == std::string_view::npos) {
        out.append(text.substr(i));  // an unclosed tag: the rest gets no pauses
        break;
      }
      out.append(text.substr(i, close + 1 - i));
      i = close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsBlankOrControl(static_cast<unsigned char>(text[end]))) ++end;
    out.append(text.substr(i, end - i));
    // The pause follows the last word too, so a text of three words gets three pauses.
    out += pause;
    i = end;
  }
  return out;
}

std::string CVoice::Spelling(std::string_view text) const {
  // Like the two methods after it, this reads only the record's letter table, so it works on a
  // voice that has not been activated. Holding the shared table here keeps it alive while the text
  // is built.
  auto table = LoadLetterTable(info_.szPronunciationFile);
  return BuildLetterText(text, table.get(), LetterTextKind::Spelling);
}

std::string CVoice::PhoneticSpelling(std::string_view text) const {
  auto table = LoadLetterTable(info_.szPhoneticsFile);
  return BuildLetterText(text, table.get(), LetterTextKind::PhoneticSpelling);
}

std::string CVoice::Proofread(std::string_view text) const {
  auto table = LoadLetterTable(info_.szProofreadFile);
  return BuildLetterText(text, table.get(), LetterTextKind::Proofread);
}

std::string CVoice::ConvertPunctuation(std::string_view text, int32_t expandFlags,
                                       int32_t eliminateFlags) const {
  auto table = LoadLetterTable(info_.szPronunciationFile);
  return vocalon::ConvertPunctuation(text, expandFlags, eliminateFlags, table.get());
}

void CVoice::SetExtraNotifySinks(std::shared_ptr<TtsNotifySink> notifySink,
                                 std::shared_ptr<TtsBufNotifySink> bufNotifySink) {
  extraNotifySink_ = std::move(notifySink);
  extraBufNotifySink_ = std::move(bufNotifySink);
}

std::shared_ptr<CRefereedVoice> CVoice::Referee(int32_t priority) {
  return CRefereedVoice::Create(shared_from_this(), priority);
}

// The collection is given the pointer to the voice's own array rather than a copy of it.
CConversionCollection CVoice::Conversions() const { return CConversionCollection(conversions_); }

// ---- File output ----

std::string CVoice::DestinationFile() const { return destinationFile_; }

void CVoice::SetDestinationFile(const std::string& path) {
  // speaking_ stays set until the stop event is delivered on the creating thread, so a client must
  // let that thread's loop run before it can change the file.
  if (speaking_.load()) RaiseVoiceError(kErrStillSpeaking);
  if (fileFormat_ == FFT_UNKNOWN) return;
  RequireEngine();
  const std::string previous = destinationFile_;
  if (fileFormat_ == FFT_MP3) {
    // Saved before the members change: these two names belong to the export that ends with this
    // call.
    const std::string previousTemp = tempWavFile_;
    // Ending the export (an empty path) sends speech to the speakers
    // again instead of into a new hidden file.
    std::string temp = path.empty() ? std::string() : ctlcommon::MakeUniqueTempFileName({}, "wav");
    try {
      // The engine is moved off the previous file before that file is passed on for encoding.
      // Setting "a.mp3" and then an empty path first makes the engine write a temporary wav, then
      // releases it and encodes it to "a.mp3".
      OnEngineThread(ctlcommon::kInfinite, [this, temp] { engine_->SetDestinationFile(temp); });
    } catch (...) {
      if (!temp.empty()) ::unlink(temp.c_str());
      destinationFile_.clear();
      tempWavFile_.clear();
      // The switch failed, but the earlier export is still encoded. The new temporary file is
      // removed and both names cleared before the error goes on to the client.
      if (!previous.empty()) StartMp3Encoding(previousTemp, previous);
      throw;
    }
    destinationFile_ = path;
    tempWavFile_ = temp;
    if (!previous.empty()) StartMp3Encoding(previousTemp, previous);
    return;
  }
  try {
    OnEngineThread(ctlcommon::kInfinite, [this, path] { engine_->SetDestinationFile(path); });
  } catch (...) {
    destinationFile_.clear();
    // A wav needs no encoding, so the finished file is reported as 100 percent done. The host may
    // hear this before SetDestinationFile returns or throws.
    if (!previous.empty()) mp3Sink_->Notify(previous, previous, 100.0, sonavra::MP3S_DONE);
    throw;
  }
  destinationFile_ = path;
  if (!previous.empty()) mp3Sink_->Notify(previous, previous, 100.0, sonavra::MP3S_DONE);
}

int32_t CVoice::DestinationFileQuality() const { return kBitRates[qualityIndex_]; }

void CVoice::SetDestinationFileQuality(int32_t bitRate) {
  for (int32_t i = 0; i < 3; ++i) {
    if (kBitRates[i] == bitRate) {
      qualityIndex_ = i;
      return;
    }
  }
  RaiseVoiceError(kErrBitRate);
}

int32_t CVoice::DestinationDevice() const { return destinationDevice_; }

void CVoice::SetDestinationDevice(int32_t device) {
  // Ignored without an error when the voice has no working file output. Activate passes the value
  // to the factory when it makes the engine, so it should be set before that.
  if (info_.nAudioFileSupport == kAudioFilesAvailable) destinationDevice_ = device;
}

bool CVoice::StartEncoder() {
  if (encoder_) return true;
  // Given the creating thread's loop, because the sink calls straight into the voice and on to the
  // control without changing threads.
  encoder_ = sonavra::CMp3Encoder::Begin(creatingLoop_);
  // An encoder thread that ended early also stops the wait, so its failure does not cost the full
  // 10 seconds. The caller is blocked meanwhile.
  if (!WaitUntil([this] { return encoder_->IsReady() || encoder_->HasEnded(); },
                 kEncoderStartTimeoutMs)) {
    encoder_.reset();
    return false;
  }
  return true;
}

// Returns 0 when file output can be used, -1 when the voice has none, -2 when the output part is
// missing and 5 when the encoder did not initialise. With the MP3 format chosen the question has a
// side effect: it starts the encoder and keeps it for later exports.
int32_t CVoice::SupportsAudioDestinationFile() {
  switch (info_.nAudioFileSupport) {
    case kNoAudioFiles: return -1;
    case kAudioFilesMissingOutput: return -2;
    default: break;
  }
  if (fileFormat_ == FFT_MP3 && !encoder_) {
    bool started = false;
    try {
      started = StartEncoder();
    } catch (...) {
      // Handled below: no encoder means no MP3 output, which is reported.
      started = false;
    }
    if (!started) {
      ShowMessage(
          "Unable to create CMp3Encoder thread. It's possible there's a mismatch between "
          "Vocalon.OCX and Sonavra.OCX (i.e. one compiled for release and the other for debug.",
          "Error in CVoice::GetSupportsAudioDestinationFile");
      zt::Raise(kErrNoFileOutput, "Unable to create CMp3Encoder thread.");
    }
    if (!encoder_->Initialized()) {
      encoder_.reset();
      return 5;
    }
  }
  return 0;
}

void CVoice::StartMp3Encoding(const std::string& source, const std::string& destination) {
  if (!StartEncoder()) {
    NotifyMp3Conversion(source, destination, 0.0, sonavra::MP3S_NO_ENCODER);
    return;
  }
  // Must be set, as the source is a hidden wav: tempWavFile_ has moved on by now, so the
  // destructor no longer knows this file and will not remove it.
  encoder_->DeleteSrc(true);
  encoder_->Encode(source, destination, qualityIndex_, mp3Sink_.get());
}

void CVoice::Mp3Cancel(int32_t cancelFlag) {
  if (!encoder_ || !encoder_->IsEncoding()) return;
  encoder_->Cancel(static_cast<sonavra::CANCELFLAG>(cancelFlag));
  // After CANCEL_ALL the encoder thread ends; the next MP3 starts afresh.
  if (cancelFlag == sonavra::CANCEL_ALL) encoder_.reset();
}

FILEFORMATTYPE CVoice::FileFormat() const { return fileFormat_; }

void CVoice::SetFileFormat(int32_t format) {
  if (format != FFT_MP3 && format != FFT_WAV) RaiseVoiceError(kErrFileFormat);
  if (speaking_.load()) RaiseVoiceError(kErrSpeechInProgress);
  fileFormat_ = static_cast<FILEFORMATTYPE>(format);
}

bool CVoice::SupportsPhoTag() const { return info_.engineKind == EngineKind::kSynth; }

// ---- Pitch, volume, speed ----

int32_t CVoice::Pitch() {
  RequireEngine();
  // Engine values are read on the engine's thread, like those of the methods below, so a reading
  // waits behind whatever call that thread is busy with.
  return OnEngineThread(ctlcommon::kInfinite, [this] { return int32_t{engine_->GetPitch()}; });
}

void CVoice::SetPitch(int32_t pitch) {
  RequireEngine();
  OnEngineThread(ctlcommon::kInfinite, [this, pitch] { engine_->SetPitch(pitch); });
  // In pitch mode the end command returns to the normal pitch, so it has to follow a change of
  // that pitch. It is filled from the pitch read back from the engine, not from the argument.
  if (emphasisMode_ == kEmphasisPitch) emphasisEnd_ = FillPitchFormat(info_.szPitchFormat, Pitch());
}

int32_t CVoice::Volume() {
  RequireEngine();
  return OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->GetVolume(); });
}

void CVoice::SetVolume(int32_t volume) {
  RequireEngine();
  OnEngineThread(ctlcommon::kInfinite, [this, volume] { engine_->SetVolume(volume); });
}

int32_t CVoice::MaxSpeed() {
  RequireEngine();
  return OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->MaxSpeed; });
}

int32_t CVoice::MinSpeed() {
  RequireEngine();
  return OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->MinSpeed; });
}

int32_t CVoice::MinPitch() {
  RequireEngine();
  return OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->MinPitch; });
}

int32_t CVoice::MaxPitch() {
  RequireEngine();
  return OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->MaxPitch; });
}

int32_t CVoice::MinSpeechRate() {
  // -1 means not known yet. The engine's own minimum is fetched on first use, which needs an
  // active engine; after that, or once the client has set a rate, none is needed.
  if (minSpeechRate_ == -1) minSpeechRate_ = MinSpeed();
  return minSpeechRate_;
}

void CVoice::SetMinSpeechRate(int32_t rate) {
  const int32_t old = minSpeechRate_;
  minSpeechRate_ = rate;
  if (!engine_) return;
  // Speed() includes the word pause, so this is the speed the client asked for and not the
  // engine's. With the engine at 150 and a 200 ms pause it is 100; after the minimum is lowered to
  // 80, SetSpeed(100) runs the engine at 100 without pauses.
  const int32_t current = Speed();
  if (current < old || current < rate) SetSpeed(current);
}

int32_t CVoice::RecommendedMinSpeechRate() const { return info_.bRecommendedMinRate ? 100 : 0; }

// Below the minimum rate the engine keeps the minimum and a pause after
// each word makes up the difference.  A speed of 0 or less is taken as 1
// word a minute rather than dividing by it.
void CVoice::SetSpeed(int32_t speed) {
  RequireEngine();
  const int32_t minimum = MinSpeechRate();
  if (speed < 1) speed = 1;
  int32_t engineSpeed = speed;
  // A minimum of 0 or less switches word pauses off, and the engine gets the speed as asked.
  if (minimum > 0 && speed < minimum) {
    // (1/s - 1/m) minutes, in integer arithmetic so that 100 below 150
    // gives exactly 200 ms.
    wordPause_ = static_cast<int32_t>(int64_t{60000} * (minimum - speed) /
                                      (int64_t{speed} * minimum));
    engineSpeed = minimum;
  } else {
    wordPause_ = 0;
  }
  OnEngineThread(ctlcommon::kInfinite, [this, engineSpeed] { engine_->SetSpeed(engineSpeed); });
}

int32_t CVoice::Speed() {
  RequireEngine();
  const int32_t engineSpeed =
      OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->GetSpeed(); });
  const int64_t e = engineSpeed;
  // The inverse of SetSpeed: 150 with a 200 ms pause gives 9000000 / 90000 = 100. The arithmetic
  // is 64-bit because the products can pass the 32-bit range; without a pause the engine's speed
  // comes back unchanged.
  return static_cast<int32_t>(e * 60000 / (e * wordPause_ + 60000));
}

std::shared_ptr<CSpeeds> CVoice::Speeds() {
  // Unlike the pitch and volume methods, this answers an inactive voice with null instead of
  // raising an error.
  if (!engine_) return nullptr;
  return OnEngineThread(ctlcommon::kInfinite, [this] { return engine_->Speeds(); });
}

// ---- Emphasis and the ignore mark ----

int32_t CVoice::GetEmphasisChoices(std::shared_ptr<CVoiceCollection>* voices) {
  const int32_t choices = EmphasisChoices(info_);
  if (voices != nullptr) {
    // The choices are bit flags. The list is made only when a change of voice is among them and
    // the control is there; otherwise the caller's pointer is set to null, so it keeps no old
    // list.
    if ((choices & kEmphasisVoice) && Control() != nullptr)
      *voices = Control()->VoicesForEmphasis(*this);
    else
      *voices = nullptr;
  }
  return choices;
}

void CVoice::SetEmphasisMode(int32_t choice, const EmphasisArg& arg) {
  if (choice == 0) {
    emphasisMode_ = kEmphasisNone;
    emphasisVoice_.reset();
    emphasisBegin_.clear();
    emphasisEnd_.clear();
    return;
  }
  // The wish is matched against what this voice's record allows. A result that is neither tag nor
  // pitch is handled as a change of voice at the end.
  const int32_t mode = ChooseEmphasisMode(choice, EmphasisChoices(info_));
  if (mode == kEmphasisTag) {
    emphasisMode_ = mode;
    emphasisBegin_ = info_.szEmphasisOn;
    emphasisEnd_ = info_.szEmphasisOff;
    emphasisVoice_.reset();
    return;
  }
  if (mode == kEmphasisPitch) {
    int32_t pitch = 0;
    // The pitch may come as a number or as numeric text. Anything else raises an error before a
    // member changes, so the former emphasis stays in force.
    if (const auto* n = std::get_if<int32_t>(&arg)) {
      pitch = *n;
    } else if (const auto* s = std::get_if<std::string>(&arg); s && zt::vb::IsNumeric(*s)) {
      pitch = static_cast<int32_t>(zt::vb::CLng(std::string_view(*s)));
    } else {
      RaiseVoiceError(kErrNotANumber);
    }
    const int32_t low = MinPitch(), high = MaxPitch();
    // Held within the engine's range: with limits 50 and 400, a wish of 500 becomes 400. Reading
    // the limits requires an active engine.
    pitch = pitch < low ? low : pitch > high ? high : pitch;
    emphasisPitch_ = pitch;
    emphasisMode_ = mode;
    emphasisBegin_ = FillPitchFormat(info_.szPitchFormat, pitch);
    emphasisEnd_ = FillPitchFormat(info_.szPitchFormat, Pitch());
    emphasisVoice_.reset();
    return;
  }
  const auto* other = std::get_if<std::shared_ptr<CVoice>>(&arg);
  if (other == nullptr || *other == nullptr) RaiseVoiceError(kErrNotAVoice);
  bool offered = false;
  if (Control() != nullptr) {
    auto choices = Control()->VoicesForEmphasis(*this);
    // The voice must be among those the control offers, compared by product and speaker name
    // rather than by object, since the collection holds records.
    for (const auto& record : choices->Records())
      offered = offered || (record.ModeInfo.szProductName == (*other)->ProductName() &&
                            record.ModeInfo.szSpeaker == (*other)->SpeakerName());
  }
  if (!offered) RaiseVoiceError(kErrEmphasisUnsupported);
  emphasisMode_ = mode;
  emphasisVoice_ = *other;
  // The switch begins with the other voice's command but ends with this voice's own, so both are
  // needed to go there and back.
  emphasisBegin_ = (*other)->Info().szVoiceBegin;
  emphasisEnd_ = info_.szVoiceEnd;
}

int32_t CVoice::GetEmphasisMode(EmphasisArg* arg) const {
  if (arg != nullptr) {
    *arg = std::monostate{};
    if (emphasisMode_ == kEmphasisPitch) *arg = emphasisPitch_;
    if (emphasisMode_ == kEmphasisVoice && emphasisVoice_) *arg = emphasisVoice_;
  }
  return emphasisMode_;
}

int32_t CVoice::Ignore() const { return IsVoiceIgnored(info_) ? 1 : 0; }

void CVoice::SetIgnore(int32_t ignore) { SetVoiceIgnored(info_, ignore != 0); }

// ---- Notifications ----

// Always deferred to the creating thread's loop, never run inside the
// engine's call; a voice gone meanwhile hears nothing.  One road for all
// events keeps them in the order the engine reported them.
void CVoice::DeliverOnCreatingThread(std::function<void(CVoice&)> fn) {
  std::weak_ptr<CVoice> weak = weak_from_this();
  // Nothing can be delivered to a voice no shared_ptr owns, which is the case while it is being
  // destroyed.
  if (weak.expired()) return;
  creatingLoop_->Post(
      [weak, fn = std::move(fn)] {
        if (auto self = weak.lock()) fn(*self);
      },
      "CVoice::Notify");
}

void CVoice::NotifySpeechStarted() {
  speaking_ = true;
  eventTime_ = 0;
  // The tag is taken now, on the reporting thread, not when the event is delivered. By then the
  // text may have ended and its tag may have left the queue.
  DeliverOnCreatingThread([tag = SpeakingTag()](CVoice& v) {
    // The copied pointer holds the sink for the length of the call, even if the sink replaces
    // itself through SetExtraNotifySinks.
    if (auto sink = v.extraNotifySink_) sink->AudioStart(0);
    if (auto* c = v.Control()) c->FireSpeechStarted(v, tag);
  });
}

void CVoice::NotifySpeechStopped(int32_t time) {
  eventTime_ = time;
  // Set again on arrival: a bookmark delivered after this call was made
  // must not leave its older time behind.
  DeliverOnCreatingThread([time, tag = EndSpeakingTag()](CVoice& v) {
    v.eventTime_ = time;
    // Cleared before the sinks are told, so that a SpeechStopped handler can already change the
    // destination file or format.
    v.speaking_ = false;
    if (auto sink = v.extraNotifySink_) sink->AudioStop(0);
    if (auto* c = v.Control()) c->FireSpeechStopped(v, tag);
  });
}

void CVoice::NotifyBookMark(int32_t time, int32_t mark) {
  eventTime_ = time;
  DeliverOnCreatingThread([time, mark, tag = SpeakingTag()](CVoice& v) {
    v.eventTime_ = time;
    if (auto sink = v.extraBufNotifySink_) sink->BookMark(0, mark);
    if (auto* c = v.Control()) c->FireBookMark(v, mark, tag);
  });
}

void CVoice::NotifyWordPosition(int32_t position) {
  DeliverOnCreatingThread([position, tag = SpeakingTag()](CVoice& v) {
    if (auto sink = v.extraBufNotifySink_) sink->WordPosition(0, position);
    if (auto* c = v.Control()) c->FireWordPosition(v, position, tag);
  });
}

void CVoice::NotifyViseme(int32_t duration, int32_t current, int32_t feature, int32_t next) {
  DeliverOnCreatingThread([=, tag = SpeakingTag()](CVoice& v) {
    if (auto* c = v.Control()) c->FireViseme(v, duration, current, feature, next, tag);
  });
}

void CVoice::NotifyMp3Conversion(const std::string& source, const std::string& destination,
                                 double progress, int32_t status) {
  // Not deferred like the engine's events: the encoder already calls on the creating thread, and
  // SetDestinationFile reports a finished wav from inside its own call.
  if (auto* c = Control()) c->FireMp3Conversion(*this, source, destination, progress, status);
}

}  // namespace vocalon
