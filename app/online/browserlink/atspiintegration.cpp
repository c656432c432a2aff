// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/atspiintegration.h"

#include <algorithm>

#include "outside/atspi/accessibilitybus.h"
#include "platform/core/errors.h"

using zt::atspi::TextDocument;

// ---------------------------------------------------------------------------

LentText::LentText(const std::string& programText) {
  // Room for some added carriage returns; text with more line breaks than that simply grows the
  // string.
  window_.reserve(programText.size() + programText.size() / 32);
  int32_t offset = 0;
  for (std::size_t i = 0; i < programText.size(); ++i) {
    const char c = programText[i];
    // UTF-8 continuation bytes are copied but not counted, so offsets are in characters: in "é\n",
    // three bytes long, the break is at offset 1.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {  // inside a character
      window_ += c;
      continue;
    }
    if (c == '\n') {
      breaks_.push_back(offset);
      window_ += "\r\n";
    } else {
      window_ += c;
    }
    ++offset;
  }
}

// Adds one for each break before the position. For "ab\ncd" breaks_ is {2}: 3 becomes 4, while 2,
// the break itself, stays 2.
int32_t LentText::ToWindow(int32_t program0) const {
  const auto before = std::lower_bound(breaks_.begin(), breaks_.end(), program0) - breaks_.begin();
  return program0 + static_cast<int32_t>(before);
}

int32_t LentText::ToProgram(int32_t window0) const {
  // Break k begins at window position breaks_[k] + k and takes two.
  std::size_t lo = 0, hi = breaks_.size();
  // Finds how many breaks lie wholly before window0. With breaks_ {2}, window position 4 gives 3;
  // position 3, between the carriage return and the line feed, also gives 3, the place after the
  // break.
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (breaks_[mid] + static_cast<int32_t>(mid) + 1 < window0) lo = mid + 1;
    else hi = mid;
  }
  return window0 - static_cast<int32_t>(lo);
}

// ---------------------------------------------------------------------------
// The application object of one attached text.

class AtspiIntegration::Application final : public browserlink::AttachedApp {
 public:
  Application(std::shared_ptr<TextDocument> doc, AtspiIntegration& owner) : doc_(std::move(doc)), owner_(owner) {}

  int32_t AppID() override { return doc_->AppId(); }
  std::string AppName() override {
    const std::string name = doc_->AppName();
    return name.empty() ? "Application" : name;
  }
  void CheckTextDatabase() override { Fetch(); }
  int16_t NumTextChunks() override {
    // Fetches anew, so the count fits the program's present text; GetTextChunk then hands out this
    // same copy without fetching.
    Fetch();
    return text_.WindowText().empty() ? 0 : 1;
  }
  std::string GetTextChunk(int16_t index) override {
    if (index != 1) zt::Raise(zt::errnum::kSubscriptOutOfRange, "the text is one chunk");
    return text_.WindowText();
  }
  void ActivateApplication() override { doc_->Focus(); }
  // Turns the 1-based window span into 0-based program ends. In "ab\ncd", start 5 and length 2
  // cover window positions 4 to 6, which become 3 to 5. A negative length counts as empty, and the
  // colour is not used.
  void HighlightText(int32_t start, int32_t length, uint32_t) override {
    const int32_t a = text_.ToProgram(start - 1);
    const int32_t b = text_.ToProgram(start - 1 + std::max(length, 0));
    // Marked before the call, so that a report of the move is known as our own however soon it
    // comes.
    MarkOwnMove();
    doc_->Select(a, b);
  }
  void UnhighlightText(int32_t, int32_t length) override {
    if (length <= 0) return;  // a caret stays where it is
    MarkOwnMove();
    doc_->ClearSelection();
  }
  void ScrollWindow(int32_t start, int32_t length, int16_t) override {
    doc_->ScrollTo(text_.ToProgram(start - 1), text_.ToProgram(start - 1 + std::max(length, 0)));
  }
  void ReloadTextDatabase() override {
    Fetch();
    owner_.QueueChange(doc_->AppId());
  }
  // The program hears no more of this text.
  void DisconnectApplication() override { owner_.Forget(AppID()); }

  TextDocument& Document() { return *doc_; }
  const LentText& Text() const { return text_; }
  bool OwnMove(int64_t now) const { return now - ownMoveAt_ < kOwnMoveMs; }

 private:
  // Text and break positions are replaced together; the mapping holds for the text last fetched.
  void Fetch() {
    const int32_t n = doc_->CharacterCount();
    text_ = LentText(doc_->Text(0, n));
  }
  void MarkOwnMove() { ownMoveAt_ = owner_.loop_.GetClock().NowMs(); }

  std::shared_ptr<TextDocument> doc_;
  AtspiIntegration& owner_;
  LentText text_;
  // Far enough in the past that no move counts as our own before the first mark, and halved so
  // that the subtraction in OwnMove does not overflow.
  int64_t ownMoveAt_ = INT64_MIN / 2;
};

// ---------------------------------------------------------------------------
// What the bus reports, turned into the control's events for the attached
// programs.

class AtspiIntegration::Listener final : public zt::atspi::BusListener {
 public:
  explicit Listener(AtspiIntegration& owner) : owner_(owner) {}

  void WindowActivated(int32_t appId) override {
    if (owner_.Find(appId) && owner_.sink_) owner_.sink_->ApplicationActivatedEvent(appId);
  }
  void DocumentLoaded(int32_t appId) override {
    if (owner_.Find(appId) && owner_.sink_) owner_.sink_->NewPageEvent(appId);
  }
  void TextChanged(std::shared_ptr<TextDocument> doc) override {
    auto app = owner_.Find(doc->AppId());
    // A program may have other documents open; only changes in the attached one count.
    if (app && app->Document().SameAs(*doc)) owner_.QueueChange(doc->AppId());
  }
  void SelectionMoved(std::shared_ptr<TextDocument> doc) override {
    auto app = owner_.Find(doc->AppId());
    if (!app || !app->Document().SameAs(*doc) || !owner_.sink_) return;
    // Without this, a highlight set from here would come back as a selection made in the program.
    if (app->OwnMove(owner_.loop_.GetClock().NowMs())) return;
    const auto [a, b] = doc->Selection();
    const int32_t start = app->Text().ToWindow(a);
    // The length is taken between mapped ends, so a break inside the span counts as two: in
    // "ab\ncd", program 1 to 3 is reported as start 2, length 3.
    owner_.sink_->SelectionPageEvent(doc->AppId(), start + 1, app->Text().ToWindow(b) - start);
  }

 private:
  AtspiIntegration& owner_;
};

// ---------------------------------------------------------------------------

AtspiIntegration::AtspiIntegration(zt::EventLoop* loop)
    : loop_(loop ? *loop : zt::EventLoop::Ui()), listener_(std::make_unique<Listener>(*this)) {}

// The timers' callbacks and the bus both point into this object, so they are released before it
// goes.
AtspiIntegration::~AtspiIntegration() {
  if (pumpTimer_ != 0) loop_.StopTimer(pumpTimer_);
  for (auto& [id, timer] : changeTimers_) loop_.StopTimer(timer);
  if (bus_) bus_->SetListener(nullptr);
}

void AtspiIntegration::Advise(browserlink::IntegrationEvents* sink) { sink_ = sink; }

bool AtspiIntegration::Available(std::string* reason) {
  // The bus is opened on first need and then kept; after a failure the next call tries again.
  if (!bus_) {
    std::string why;
    bus_ = zt::atspi::Bus::Open(&why);
    if (!bus_) {
      if (reason) *reason = why;
      return false;
    }
    bus_->SetListener(listener_.get());
    pumpTimer_ = loop_.StartTimer(kPumpMs, true, [this] { Pump(); }, "AtspiIntegration::Pump");
  }
  return true;
}

std::shared_ptr<browserlink::AttachedApp> AtspiIntegration::AttachToApp(const std::string&, int16_t) {
  if (!Available(nullptr)) return nullptr;
  bus_->Pump();
  return Attach(bus_->FocusedDocument());
}

std::shared_ptr<browserlink::AttachedApp> AtspiIntegration::AttachToWindow(const std::string& title) {
  if (!Available(nullptr)) return nullptr;
  return Attach(bus_->FindDocument(title));
}

std::shared_ptr<browserlink::AttachedApp> AtspiIntegration::Attach(std::shared_ptr<TextDocument> doc) {
  if (!doc) return nullptr;
  auto app = std::make_shared<Application>(std::move(doc), *this);
  // The table holds only a weak reference, so the caller's pointer keeps the application object
  // alive. A new attachment to the same program takes the old one's place.
  attached_[app->Document().AppId()] = app;
  bus_->WatchDocuments(true);
  return app;
}

std::shared_ptr<AtspiIntegration::Application> AtspiIntegration::Find(int32_t appId) {
  auto it = attached_.find(appId);
  if (it == attached_.end()) return nullptr;
  auto app = it->second.lock();
  // Entries whose object has gone are dropped when they are next looked up.
  if (!app) attached_.erase(it);
  return app;
}

void AtspiIntegration::Forget(int32_t appId) {
  attached_.erase(appId);
  // A change still waiting to settle is dropped too, so no event follows the disconnection.
  if (auto it = changeTimers_.find(appId); it != changeTimers_.end()) {
    loop_.StopTimer(it->second);
    changeTimers_.erase(it);
  }
}

void AtspiIntegration::QueueChange(int32_t appId) {
  auto& timer = changeTimers_[appId];
  // Each new change restarts the wait, so a burst of changes gives one event once it has been
  // quiet for kChangeSettleMs.
  if (timer != 0) loop_.StopTimer(timer);
  timer = loop_.StartTimer(kChangeSettleMs, false, [this, appId] {
    // Erased before the event goes out, so a change queued by the sink starts with a fresh entry.
    // The program may have been detached during the wait, hence the second lookup.
    changeTimers_.erase(appId);
    if (Find(appId) && sink_) sink_->ChangedPageEvent(appId);
  }, "AtspiIntegration::ChangedPage");
}

void AtspiIntegration::Pump() {
  bus_->Pump();
  const int64_t now = loop_.GetClock().NowMs();
  // Asking whether the programs still live is done at its own interval, not at every pump.
  if (now - lastAliveCheck_ >= kAliveCheckMs) {
    lastAliveCheck_ = now;
    CheckAlive();
  }
}

void AtspiIntegration::CheckAlive() {
  std::vector<int32_t> gone;
  for (auto it = attached_.begin(); it != attached_.end();) {
    auto app = it->second.lock();
    if (!app) {
      it = attached_.erase(it);
      continue;
    }
    if (!app->Document().Alive()) gone.push_back(it->first);
    ++it;
  }
  // Reported only after the walk, since a sink that attaches or disconnects in answer would alter
  // the table being walked.
  for (int32_t id : gone) {
    attached_.erase(id);
    if (sink_) sink_->ApplicationEndedEvent(id);
  }
  // Attach turns the watching on again.
  if (attached_.empty()) bus_->WatchDocuments(false);
}
