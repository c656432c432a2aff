// Zandrel Tessaly - GPL-3.0-or-later
// The control's spine: construction and its end, the window, event sinks,
// the persisted properties, the stock properties, and the slave side of
// master and slave.
#include "controls/pageimage/docuvantctrl.h"

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "controls/pageimage/parsedtextparser.h"
#include "controls/pageimage/printerbehavior.h"
#include "platform/core/clock.h"
#include "platform/core/workerthread.h"
#include "platform/forms/form.h"

namespace Docuvant {

// ---- the worker guard and the render target

void WorkerGuard::Reset() {
  // No notification is needed here, because waiters wait for the flag to become true, not false.
  std::lock_guard lock(mutex_);
  set_ = false;
}

void WorkerGuard::Set() {
  {
    // The flag changes under the mutex Wait uses; otherwise a waiter could test it, miss the
    // notification and sleep until its timeout.
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  // Sent after the lock is released, so woken threads do not run straight into a held mutex.
  cv_.notify_all();
}

bool WorkerGuard::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool WorkerGuard::Wait(int64_t timeoutMs) const {
  std::unique_lock lock(mutex_);
  // The predicate covers spurious wakes and a flag that is already set. A guard starts out set, so
  // with no job begun the wait has nothing to wait for.
  return zt::WaitFor(lock, cv_, timeoutMs, [this] { return set_; });
}

RenderTarget& ThisThreadRenderTarget() {
  // One target per thread, so a render on a worker does not overwrite the one of the control's
  // thread. The reference is good only while the calling thread lives.
  thread_local RenderTarget target;
  return target;
}

// ---- the slave part

class SlavePart final : public IDocumentSlave, public IAdviseSink {
 public:
  // The owner is held weakly because Impl holds this object through a shared_ptr; a strong pointer
  // back would form a cycle and neither would be freed.
  explicit SlavePart(std::weak_ptr<CDocuvantCtrl::Impl> owner) : owner_(std::move(owner)) {}
  std::weak_ptr<CDocumentMaster> master;
  uint32_t connection = 0;

  void SetHighlightWord(int32_t word) override {
    if (auto c = owner_.lock()) c->SetHighlight(word);
  }
  // The master's cursor, colours, position and blink are not mirrored.
  void SetCursorWord(int32_t) override {}
  void SetColorSlot(int32_t, uint32_t) override {}
  void SetPosition(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void SetCursorPhase(bool) override {}
  void OnMasterGone() override {
    // Only the local side is cleared. With no master left, a later DetachFromMaster finds nothing
    // to unregister.
    master.reset();
    connection = 0;
  }
  void OnDataChange(CMasterDataObject& data) override {
    // The locked pointer keeps Impl alive for the whole refresh; once the owner has gone, the
    // notification is ignored.
    if (auto c = owner_.lock())
      zt::Guard("CDocumentSlave::OnDataChange", [&] { c->RefreshFromMaster(data); });
  }

 private:
  std::weak_ptr<CDocuvantCtrl::Impl> owner_;
};

// ---- construction

CDocuvantCtrl::Impl::Impl(CDocuvantCtrl& control) : self(control) {}

CDocuvantCtrl::Impl::~Impl() = default;

void CDocuvantCtrl::Impl::RequireUserMode() const {
  if (!userMode) Fail(CtlError::kRunTimeOnly);
}

void CDocuvantCtrl::Impl::WaitForGuard() const {
  // kGuardWaitMs is 60000, so a member blocks for up to a minute before it fails with the kBusy
  // text.
  if (!guard->Wait(kGuardWaitMs)) Fail(CtlError::kBusy);
}

CDocuvantCtrl::CDocuvantCtrl(std::shared_ptr<IAnnotationFactory> kinds)
    : d_(std::make_shared<Impl>(*this)) {
  d_->kinds = std::move(kinds);
  // The loop of the constructing thread is preferred; the UI loop serves when that thread has
  // none.
  d_->loop = zt::EventLoop::Current();
  if (d_->loop == nullptr) d_->loop = &zt::EventLoop::Ui();
  d_->master = std::make_shared<CDocumentMaster>(*d_);
  // Needs the finished shared_ptr d_, from which the slave part takes its weak owner; Impl's own
  // constructor could not supply it.
  d_->slave = std::make_shared<SlavePart>(d_);
  d_->NewEmptyWordLayer();
  PrinterBehaviorPath();  // fixed for the process on first use
  // The colour setters come before the slots below, because slots 4, 6 and 8 take their value from
  // sentenceColor.
  put_HighlightSentenceBackground("yellow");
  put_HighlightWordBackground("aqua");
  put_CursorColor("black");
  CDocumentMaster& m = *d_->master;
  // Slots 0 and 1 repeat the initial backColor and foreColor; put_BackColor and put_ForeColor
  // write the same two slots later.
  m.SetColorSlot(0, 0xFFFFFF);
  m.SetColorSlot(1, 0x000000);
  m.SetColorSlot(3, 0x000000);
  m.SetColorSlot(5, 0x000000);
  m.SetColorSlot(4, d_->sentenceColor);
  m.SetColorSlot(7, 0x000000);
  m.SetColorSlot(6, d_->sentenceColor);
  m.SetColorSlot(9, 0x000000);
  m.SetColorSlot(8, d_->sentenceColor);
}

CDocuvantCtrl::~CDocuvantCtrl() {
  zt::Guard("CDocuvantCtrl::~CDocuvantCtrl", [&] {
    // A job still running keeps what it reads alive by itself; past the
    // wait it finishes without the control.
    if (!d_->guard->Wait(kGuardWaitMs)) {
      // A destructor has no result to answer with, so the timeout is reported and the pending
      // error cleared again before teardown goes on.
      zt::SetPendingError(zt::errnum::kInternalError, CtlErrorText(CtlError::kBusy));
      zt::Report(false, "CDocuvantCtrl::~CDocuvantCtrl");
      zt::ClearPendingError();
    }
    d_->FinishJob();
    if (d_->window) {
      // The window was given a plain pointer to Impl as its handler. It is removed before the
      // window is hidden, so that hiding sends no message to a control being torn down.
      d_->window->SetHandler(nullptr);
      d_->window->SetVisible(false);
      d_->window = nullptr;
    }
    d_->DetachFromMaster();
    d_->master.reset();  // its slaves keep what they show
    d_->DetachVoice();
    if (d_->blinkTimer != 0) d_->loop->StopTimer(d_->blinkTimer);
    d_->blinkTimer = 0;
    d_->annotations.clear();
    // These are plain pointers that own nothing, so they must not outlive the list just cleared.
    d_->keyboardAnnotation = d_->captureAnnotation = nullptr;
    d_->connections.clear();
    *d_->alive = false;
  });
}

// ---- hosting

void CDocuvantCtrl::SetUserMode(bool running) { d_->userMode = running; }

void CDocuvantCtrl::CreateControlWindow(zt::forms::Form& form, const std::string& name,
                                        zt::forms::Control* container) {
  // A second call while a window exists changes nothing. OnDestroy sets the pointer to null, after
  // which a new window can be made.
  if (d_->window) return;
  d_->window = &form.Add<zt::forms::HostedControl>(name, d_.get(), container);
  d_->window->SetClientEdge(d_->borderStyle != 0);
  d_->window->AcceptDrops(true);
  d_->window->SetTabStop(true);
  // Content may have been loaded before there was a window, so the scroll bars are worked out at
  // once.
  d_->RecomputeScrollBars();
}

zt::forms::HostedControl* CDocuvantCtrl::Window() const { return d_->window; }

uint32_t CDocuvantCtrl::Advise(std::shared_ptr<DocuvantEvents> sink) {
  // Cookies count up from 1, which leaves 0 free to mean that no connection was made.
  if (!sink) return 0;
  const uint32_t cookie = d_->nextCookie++;
  d_->connections.push_back({cookie, std::move(sink)});
  return cookie;
}

void CDocuvantCtrl::Unadvise(uint32_t cookie) {
  // An unknown cookie removes nothing. Fire walks a copy of the list, so a sink removed during an
  // event can still receive that event.
  std::erase_if(d_->connections, [&](const Impl::Connection& c) { return c.cookie == cookie; });
}

void CDocuvantCtrl::SetExtent(int32_t cx, int32_t cy) {
  d_->extentX = cx;
  d_->extentY = cy;
}

void CDocuvantCtrl::Impl::OnDestroy() {
  // Unlike WaitForGuard this does not fail on a timeout: the window is going either way, so it
  // reports and carries on.
  if (!guard->Wait(kGuardWaitMs)) {
    zt::SetPendingError(zt::errnum::kInternalError, CtlErrorText(CtlError::kBusy));
    zt::Report(false, "CDocuvantCtrl::OnDestroy");
    zt::ClearPendingError();
  }
  // The drag ends first because it refers to its annotation by index, which deleting the
  // annotations would leave stale. The window pointer goes last, so both calls still find it.
  EndDrag();
  DeleteAllAnnotations();
  window = nullptr;
}

void CDocuvantCtrl::Impl::OnPaint(zt::gdi::DeviceContext& dc) { DrawPage(dc); }

void CDocuvantCtrl::Impl::OnSize(int, int) { RecomputeScrollBars(); }

// ---- persisted properties
//
// In this order: the extents (raw 32-bit), then typed values: "bgWord"
// (the sentence colour), "fgWord" (the word colour), "cursorClr",
// "quality", "cursorWidth", "bg", "fg", "cursorStyle", "MouseIcon",
// "MousePointer".  A typed value is a 16-bit type (2 short, 3 long, 8
// text, 9 picture) and its bytes: text as a 32-bit byte count and UTF-8; a
// picture as a present flag and its own form.

namespace {

constexpr uint32_t kPropertyVersion = 1;
// These numbers are written to the stream, so changing one makes properties saved earlier
// unreadable.
enum : uint16_t { kTypeShort = 2, kTypeLong = 3, kTypeText = 8, kTypePicture = 9 };

// "aqua" becomes the 16-bit type 8, the 32-bit count 4 and four bytes of text, ten bytes in all.
// No terminating zero is written.
void PutText(Vistrel::CMemoryStream& s, const std::string& t) {
  s.WriteU16(kTypeText);
  s.WriteU32(static_cast<uint32_t>(t.size()));
  s.Write(t.data(), t.size());
}
void PutShort(Vistrel::CMemoryStream& s, int16_t v) {
  s.WriteU16(kTypeShort);
  // The cast keeps the bit pattern: -1 is stored as 0xFFFF, and GetShort casts it back to -1.
  s.WriteU16(static_cast<uint16_t>(v));
}
void PutLong(Vistrel::CMemoryStream& s, int32_t v) {
  s.WriteU16(kTypeLong);
  s.WriteI32(v);
}

// The type is consumed even when it does not match, so a caller cannot try another type at the
// same place.
bool Expect(Vistrel::CMemoryStream& s, uint16_t type) {
  uint16_t t = 0;
  return s.ReadU16(t) && t == type;
}
bool GetText(Vistrel::CMemoryStream& s, std::string& t) {
  uint32_t n = 0;
  // The count is checked against what is left before the resize, so a damaged count cannot cause a
  // huge allocation, and the read below has enough bytes.
  if (!Expect(s, kTypeText) || !s.ReadU32(n) || n > s.Remaining()) return false;
  t.resize(n);
  s.Read(t.data(), n);
  return true;
}
bool GetShort(Vistrel::CMemoryStream& s, int16_t& v) {
  uint16_t u = 0;
  if (!Expect(s, kTypeShort) || !s.ReadU16(u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}
bool GetLong(Vistrel::CMemoryStream& s, int32_t& v) { return Expect(s, kTypeLong) && s.ReadI32(v); }

}  // namespace

// Load reads the values in exactly this order and with these types, and nothing in the stream
// names a value. A change here needs the same change there.
HRESULT CDocuvantCtrl::Save(Vistrel::CMemoryStream& s) const {
  s.WriteU32(kPropertyVersion);
  s.WriteI32(d_->extentX);
  s.WriteI32(d_->extentY);
  PutText(s, d_->sentenceColorText);
  PutText(s, d_->wordColorText);
  PutText(s, d_->cursorColorText);
  PutShort(s, d_->imageQuality);
  PutShort(s, d_->cursorWidth);
  PutLong(s, static_cast<int32_t>(d_->backColor));
  PutLong(s, static_cast<int32_t>(d_->foreColor));
  PutLong(s, d_->cursorStyle);
  s.WriteU16(kTypePicture);
  // The flag tells Load whether picture bytes follow; without an icon the next thing in the stream
  // is the mouse pointer.
  s.WriteU8(d_->mouseIcon ? 1 : 0);
  if (d_->mouseIcon) d_->mouseIcon->Save(s);
  PutLong(s, d_->mousePointer);
  return S_OK;
}

// Values are applied through their setters as they are read; damage stops
// the load there (what came before stays) and is the member's failure.
HRESULT CDocuvantCtrl::Load(Vistrel::CMemoryStream& s) {
  return Invoke("CDocuvantCtrl::Load", [&] {
    // Raising leaves the body at once, so the lines after each check can rely on the value having
    // been read; Invoke turns the exception into the result.
    auto damaged = [] { zt::Raise(zt::errnum::kInvalidCall, "The control's saved properties are damaged."); };
    uint32_t version = 0;
    int32_t cx = 0, cy = 0;
    if (!s.ReadU32(version) || !s.ReadI32(cx) || !s.ReadI32(cy)) damaged();
    SetExtent(cx, cy);
    std::string text;
    if (!GetText(s, text)) damaged();
    put_HighlightSentenceBackground(text);
    if (!GetText(s, text)) damaged();
    put_HighlightWordBackground(text);
    if (!GetText(s, text)) damaged();
    put_CursorColor(text);
    int16_t quality = 0, width = 0;
    if (!GetShort(s, quality)) damaged();
    put_ImageQuality(quality);
    if (!GetShort(s, width)) damaged();
    put_CursorWidth(width);
    int32_t back = 0, fore = 0, style = 0, pointer = 0;
    if (!GetLong(s, back)) damaged();
    put_BackColor(static_cast<uint32_t>(back));
    if (!GetLong(s, fore)) damaged();
    put_ForeColor(static_cast<uint32_t>(fore));
    if (!GetLong(s, style)) damaged();
    put_CursorStyle(style);
    uint8_t present = 0;
    if (!Expect(s, kTypePicture) || !s.ReadU8(present)) damaged();
    if (present) {
      PicturePtr icon = CPicture::Load(s);
      if (!icon) damaged();
      put_MouseIcon(icon);
    }
    if (!GetLong(s, pointer)) damaged();
    // The setters' answers are not examined: a stored pointer of 20 is refused by
    // put_MousePointer, the earlier pointer stays, and the load still succeeds.
    put_MousePointer(pointer);
  });
}

// ---- stock properties

HRESULT CDocuvantCtrl::get_BackColor(uint32_t& colour) const {
  colour = d_->backColor;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_BackColor(uint32_t colour) {
  d_->backColor = colour;
  d_->master->SetColorSlot(0, colour);
  // Annotations take on the control's colour, replacing a colour set on one of them before.
  for (auto& info : d_->annotations) info.annotation->put_BackColor(colour);
  if (d_->window) {
    // The cached view goes before the repaint is asked for, so the next paint cannot reuse it.
    d_->DropCache();
    d_->Invalidate();
  }
  return S_OK;
}

HRESULT CDocuvantCtrl::get_ForeColor(uint32_t& colour) const {
  colour = d_->foreColor;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_ForeColor(uint32_t colour) {
  d_->foreColor = colour;
  d_->master->SetColorSlot(1, colour);
  for (auto& info : d_->annotations) info.annotation->put_ForeColor(colour);
  if (d_->window) {
    d_->DropCache();
    d_->Invalidate();
  }
  return S_OK;
}

HRESULT CDocuvantCtrl::get_MousePointer(int32_t& pointer) const {
  pointer = d_->mousePointer;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_MousePointer(int32_t pointer) {
  // Accepts 0 to 15 and 99, the value that selects MouseIcon. For 16 the answer is E_INVALIDARG,
  // with no error information set and the old pointer kept.
  if (!((pointer >= 0 && pointer <= 15) || pointer == 99)) return E_INVALIDARG;
  d_->mousePointer = pointer;
  d_->UpdateCursorShape();
  return S_OK;
}

HRESULT CDocuvantCtrl::get_MouseIcon(PicturePtr& icon) const {
  icon = d_->mouseIcon;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_MouseIcon(const PicturePtr& icon) {
  // Null passes and removes the icon; a picture of another type is refused.
  if (icon && icon->GetType() != CPicture::Type::Icon) return E_INVALIDARG;
  d_->mouseIcon = icon;
  // The icon matters to the pointer's shape only while 99 is selected.
  if (d_->mousePointer == 99) d_->UpdateCursorShape();
  return S_OK;
}

// ---- master and slave

CDocumentMaster& CDocuvantCtrl::DocumentMaster() { return *d_->master; }

void CDocuvantCtrl::Impl::DetachFromMaster() {
  if (!slave) return;
  // When the master has already gone the lock fails, and only the local fields are cleared.
  // Otherwise both registrations made by SetMaster are undone.
  if (auto m = slave->master.lock()) {
    m->RemoveSlave(slave.get());
    m->GetDataObject().DUnadvise(slave->connection);
  }
  slave->master.reset();
  slave->connection = 0;
}

void CDocuvantCtrl::Impl::RefreshFromMaster(CMasterDataObject& data) {
  DeleteAllAnnotations();
  // The old cursor's area is invalidated while cursorPos still names its word; after the reset
  // there would be nothing to locate it by.
  if (cursorPos != -1) InvalidateCursorArea();
  cursorPos = -1;
  // Word numbers belong to the layer about to be replaced, so neither the cursor nor the highlight
  // may carry over.
  highlighted = -1;
  StgMedium medium;
  std::string parsed;
  if (data.GetData({DataFormat::kParsedText, kTymedHGlobal}, &medium) == S_OK)
    parsed = std::string(medium.bytes.c_str());  // up to its terminating zero
  // Also taken when GetData failed, since parsed is then still empty: the slave shows no words
  // rather than the old ones.
  if (parsed.empty()) {
    NewEmptyWordLayer();
  } else {
    words = std::make_unique<CParsedTextParser>(parsed);
  }
  // Taken after the layer is replaced, so the reading text and the word numbers describe the same
  // page.
  readingText = words->GetReadingText();
  StgMedium picture;
  if (data.GetData({DataFormat::kBitmap, kTymedGdi}, &picture) == S_OK && picture.bitmap) {
    // The medium still holds its own reference to the bitmap, so soleHolder keeps its default of
    // false.
    SetPageImage(picture.bitmap.get());
  } else {
    SetPageImage(nullptr);
  }
  // The scroll ranges depend on the picture's size, so they follow the new image.
  RecomputeScrollBars();
  Invalidate();
}

HRESULT CDocuvantCtrl::SetMaster(CDocuvantCtrl* master) {
  return Invoke("CDocuvantCtrl::SetMaster", [&] {
    if (d_->isMaster) Fail(CtlError::kMasterRefusesMaster);
    d_->isSlave = true;
    if (master == this) Fail(CtlError::kNotADocumentMaster);
    // The old master is left before the new one is joined, so a slave is never registered with
    // two. A null master stops after this step and what is shown stays.
    d_->DetachFromMaster();
    if (master == nullptr) return;
    std::shared_ptr<CDocumentMaster> m = master->d_->master;
    d_->slave->master = m;
    uint32_t connection = 0;
    // The advise carries no data with it: OnDataChange gets the data object and RefreshFromMaster
    // fetches what it needs. Priming asks for a first notification at once, so the slave shows the
    // master's page without waiting for a change.
    if (m->GetDataObject().DAdvise({DataFormat::kPrimarySource, kTymedHGlobal},
                                   kAdviseNoData | kAdvisePrimeFirst, d_->slave,
                                   connection) != S_OK) {
      d_->slave->master.reset();
      return;
    }
    // Kept for DetachFromMaster, which needs it to end the advise; a failed advise returns above,
    // before the slave is added.
    d_->slave->connection = connection;
    m->AddSlave(d_->slave);
  });
}

}  // namespace Docuvant
