// Zandrel Tessaly - GPL-3.0-or-later
// The acquisition side of the session: scan settings as capabilities and
// a frame, beginning a memory or native acquisition, the message filter
// with the two session timers, and the transfers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/scanner/scanlog.h"
#include "controls/scanner/twain.h"

namespace capturon::twain {
namespace {

// BeginAcquireMemory shows this after savedCaption_ while it waits; RestoreCaption removes it by
// setting the saved text again.
constexpr const char* kWaitingSuffix = " - Waiting for MSG_XFERREADY";

double ToDouble(TW_FIX32 f) { return f.Whole + f.Frac / 65536.0; }

TW_FIX32 Quotient(double value) {
  // Whole = integer part, Frac = the fraction x 65536, truncated.
  const double whole = std::floor(value);
  return TW_FIX32{static_cast<int16_t>(whole),
                  static_cast<uint16_t>((value - whole) * 65536.0)};
}

}  // namespace

// The two session timers share the one slot timerId_, so starting either stops the other. Without
// a parent window no timer runs and timerId_ stays 0, which means none.
void CTwain::SetSessionTimer(uint32_t id, int64_t ms) {
  KillSessionTimer();
  if (parent_ == nullptr) return;
  parent_->SetTimer(id, ms);
  timerId_ = id;
}

void CTwain::KillSessionTimer() {
  if (timerId_ != 0 && parent_ != nullptr) parent_->KillTimer(timerId_);
  timerId_ = 0;
}

void CTwain::RestoreCaption() {
  if (parent_ != nullptr) parent_->SetCaption(savedCaption_);
}

// ---- Settings ----

bool CTwain::SetupScan(uint16_t resolution, int16_t pixelType, int16_t brightness,
                       int16_t contrast, CTwainWindow* window) {
  cancel_ = false;
  const int remembered = state_;
  auto fail = [&](int code) {
    OnError(code);
    CloseDownTo(remembered, window);
    return false;
  };
  if (state_ < 3 && !OpenSourceManager(window)) return fail(0);
  if (state_ < 4 && !OpenSource()) return fail(1);
  if (!IsDeviceOnline()) return fail(8);
  if (!SetPixelTypeAndResolution(resolution, pixelType)) return fail(6);
  // Contrast and brightness are best effort: their results are dropped, so a source that refuses
  // them can still scan.
  SetContrast(contrast);
  SetBrightness(brightness, pixelType);
  int32_t units = 0;
  if (!GetCurrentValue(ICAP_UNITS, units)) units = 0;
  units_ = static_cast<uint16_t>(units);
  resolution_ = resolution;
  TW_FIX32 w{}, h{};
  if (!GetPlatenSize(w, h)) {
    OnError(7);
    return false;
  }
  // A platen size with a whole part of 0 gives no usable edge to measure from, so the source keeps
  // its own frame and the setup counts as done.
  if (w.Whole == 0 || h.Whole == 0) return true;
  TW_FIX32 right = w, bottom = h;
  // In pixels the far edges are the last pixel's index, not the size: a width of 2550 gives a
  // right edge of 2549.
  if (units_ == TWUN_PIXELS) {
    right = TW_FIX32{static_cast<int16_t>(w.Whole - 1), 0};
    bottom = TW_FIX32{static_cast<int16_t>(h.Whole - 1), 0};
  }
  const TW_FIX32 zero{};
  // Left and top margins are measured from 0. Right and bottom are negated so that they move
  // inward from the far edge: a 0.5 inch margin on an 8.5 inch platen puts the right edge at 8.0.
  if (SetFrame(ToSourceUnits(left_, zero, units_, resolution),
               ToSourceUnits(top_, zero, units_, resolution),
               ToSourceUnits(-right_, right, units_, resolution),
               ToSourceUnits(-bottom_, bottom, units_, resolution))) {
    return true;
  }
  OnError(7);
  return false;
}

// Scales only the inches; base must already be in the source's units. With centimeters, -0.5 inch
// from a base of 21.59 gives 20.32, stored as Whole 20, Frac 20972. The sum must stay within the
// 16-bit whole part.
TW_FIX32 CTwain::ToSourceUnits(double inches, TW_FIX32 base, uint16_t units,
                               uint16_t resolution) const {
  double factor = 1;
  switch (units) {
    case TWUN_CENTIMETERS: factor = 2.54; break;
    case TWUN_PICAS: factor = 6; break;
    case TWUN_POINTS: factor = 72; break;
    case TWUN_TWIPS: factor = 1440; break;
    case TWUN_PIXELS: factor = resolution; break;
    default: break;
  }
  const double v = inches * factor + ToDouble(base);
  const auto raw = static_cast<int32_t>(v * 65536.0 + 0.5);
  return TW_FIX32{static_cast<int16_t>(raw >> 16), static_cast<uint16_t>(raw & 0xFFFF)};
}

// Pixel type and, for type 0, the pixel flavor must be accepted before the resolution is sent. The
// bit depth of 8 for type 1 is merely asked for, and a refusal does not stop the setup.
bool CTwain::SetPixelTypeAndResolution(uint16_t resolution, int16_t pixelType) {
  bool ok = SetUInt16IfDifferent(ICAP_PIXELTYPE, static_cast<uint16_t>(pixelType));
  if (pixelType == 0) ok = ok && SetUInt16IfDifferent(ICAP_PIXELFLAVOR, TWPF_CHOCOLATE);
  if (pixelType == 1) SetUInt16IfDifferent(ICAP_BITDEPTH, 8);
  return ok && SetResolution(resolution);
}

bool CTwain::SetResolution(uint16_t dpi) {
  if (dpi == 0) return false;
  int32_t units = 0;
  // The units are asked for here because SetupScan refreshes units_ only after this step.
  if (!GetCurrentValue(ICAP_UNITS, units)) units = 0;
  TW_FIX32 value{static_cast<int16_t>(dpi), 0};
  // Resolution is counted per source unit, so dpi is divided by the units in one inch: 300 dpi is
  // 118.11 per centimeter. Inches and pixels keep the plain dpi value.
  switch (units) {
    case TWUN_CENTIMETERS: value = Quotient(dpi / 2.54); break;
    case TWUN_PICAS: value = Quotient(dpi / 6.0); break;
    case TWUN_POINTS: value = Quotient(dpi / 72.0); break;
    case TWUN_TWIPS: value = Quotient(dpi / 1440.0); break;
    default: break;
  }
  // With this override at 1 both axes are sent without first comparing them to the source's
  // current values.
  if (Override("ForceSetResolution", -1) == 1) {
    return SetCapabilityFix32(ICAP_XRESOLUTION, value) &&
           SetCapabilityFix32(ICAP_YRESOLUTION, value);
  }
  return SetFix32IfDifferent(ICAP_XRESOLUTION, value) &&
         SetFix32IfDifferent(ICAP_YRESOLUTION, value);
}

// A setting of -1000..1000 over the capability's range (the setting itself
// when the source gives no range).
bool CTwain::MapOverRange(uint16_t cap, int16_t setting, int32_t& value) {
  value = setting;
  auto c = GetCapability(cap);
  if (c && c->GetType() == TWON_RANGE) {
    auto* range = static_cast<CContainerRange*>(c.get());
    auto lo = range->GetMin(), hi = range->GetMax();
    if (lo && hi) {
      const int64_t min = lo->GetValue(), max = hi->GetValue();
      // Maps -1000 to the minimum and 1000 to the maximum. For a range of -100..100, a setting of
      // 500 gives -100 + 200 * 1500 / 2000 = 50. The 64-bit arithmetic keeps the product from
      // overflowing.
      value = static_cast<int32_t>(min + (max - min) * (int64_t{setting} + 1000) / 2000);
    }
  }
  return true;
}

bool CTwain::SetContrast(int16_t contrast) {
  // Both sides compare on the source's own scale: the value is worked out
  // each time and sent only when it differs from the source's.
  int32_t value = 0;
  MapOverRange(ICAP_CONTRAST, contrast, value);
  if (SetFix32IfDifferent(ICAP_CONTRAST, TW_FIX32{static_cast<int16_t>(value), 0}))
    lastContrast_ = static_cast<uint16_t>(value);
  // Both sides are compared as uint16_t because lastContrast_ is stored that way; -50 is 65486 on
  // either side.
  return static_cast<uint16_t>(value) == lastContrast_;
}

bool CTwain::SetBrightness(int16_t brightness, int16_t pixelType) {
  // For pixel type 0 the override turns brightness into a threshold on a reversed scale: -1000
  // gives 255, 0 gives 127 and 1000 gives 0, so a brighter setting lowers the threshold.
  if (Override("BrightnessUsesThreshold", 0) != 0 && pixelType == 0)
    return SetThreshold((1000 - brightness) * 255 / 2000);
  int32_t value = 0;
  MapOverRange(ICAP_BRIGHTNESS, brightness, value);
  return SetFix32IfDifferent(ICAP_BRIGHTNESS, TW_FIX32{static_cast<int16_t>(value), 0});
}

bool CTwain::SetThreshold(int32_t value) {
  return SetFix32IfDifferent(ICAP_THRESHOLD, TW_FIX32{static_cast<int16_t>(value), 0});
}

bool CTwain::SetFrame(TW_FIX32 left, TW_FIX32 top, TW_FIX32 right, TW_FIX32 bottom) {
  TW_IMAGELAYOUT layout{};
  // The current layout is read first, both to skip a needless set when all four edges match
  // exactly and to keep its other fields in the structure that is sent back.
  if (!CallSource(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, &layout)) return false;
  const TW_FRAME& f = layout.Frame;
  ScanLogF("Layout = (%s, %s, %s, %s); Desired layout = (%s, %s, %s, %s)",
           DescribeFix32(f.Left).c_str(), DescribeFix32(f.Top).c_str(),
           DescribeFix32(f.Right).c_str(), DescribeFix32(f.Bottom).c_str(),
           DescribeFix32(left).c_str(), DescribeFix32(top).c_str(), DescribeFix32(right).c_str(),
           DescribeFix32(bottom).c_str());
  auto same = [](TW_FIX32 a, TW_FIX32 b) { return a.Whole == b.Whole && a.Frac == b.Frac; };
  bool ok = true;
  if (!same(f.Left, left) || !same(f.Top, top) || !same(f.Right, right) ||
      !same(f.Bottom, bottom)) {
    layout.Frame = TW_FRAME{left, top, right, bottom};
    layout.DocumentNumber = layout.PageNumber = layout.FrameNumber = 1;
    ok = CallSource(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout);
  }
  ScanLogF("SetFrame returns %s", ok ? "success" : "failure");
  return ok;
}

bool CTwain::SetXferMechanism(uint16_t mechanism) {
  if (SetUInt16IfDifferent(ICAP_XFERMECH, mechanism)) return true;
  OnError(3);
  return false;
}

bool CTwain::GetSetupMemXfer() {
  // MemoryTransfer later takes setupMem_.Preferred as the strip size, so this has to succeed
  // before a memory acquisition is enabled.
  if (CallSource(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setupMem_)) return true;
  OnError(5);
  return false;
}

// ---- Beginning an acquisition ----

bool CTwain::AbortAcquire(int remembered) {
  ScanLog("WARNING: Scan Failed - Exception thrown while beginning acquire.");
  ReportStatus(-4);
  CloseDownTo(remembered);
  return false;
}

// Returning true means the acquisition has begun, not that a page has arrived. Unless the source
// is at state 6 at once, the transfer starts from ProcessMessage, and there only if
// transferRequested_ is set; otherwise the control is just notified.
bool CTwain::BeginAcquireMemory(uint16_t resolution, int16_t pixelType, int16_t brightness,
                                int16_t contrast, CTwainWindow* window) {
  // A wait timer left from an earlier attempt would otherwise fire during this one and unload the
  // manager.
  KillSessionTimer();
  if ((state_ <= 2 && !OpenSourceManager(window)) || (state_ < 4 && !OpenSource())) {
    ReportStatus(-4);
    return false;
  }
  // Taken after the opening steps, so an abort goes back to an open source rather than to the
  // state before the call.
  const int remembered = state_;
  defaultShowUI_ = 0;
  if (!SetupScan(resolution, pixelType, brightness, contrast, window))
    ScanLog("WARNING: SetupScan couldn't set all parameters");
  lastFeederEnabled_ = feederEnabled_;
  SetCapabilityBool(CAP_INDICATORS, 0);
  // The native path repeats the whole setup, and error 3 has already been reported by
  // SetXferMechanism when it is tried.
  if (!SetXferMechanism(TWSX_MEMORY)) {
    ScanLog("BeginAcquireMemory's call to SetXferMechanism failed; trying BeginAcquireNative");
    return BeginAcquireNative(resolution, pixelType, brightness, contrast, window);
  }
  if (!GetSetupMemXfer()) {
    ScanLog("WARNING: Scan Failed - Can't Setup Transfer");
    return AbortAcquire(remembered);
  }
  if (state_ < 5 && !EnableSource(window)) {
    ScanLog("WARNING: Scan Failed - Can't Enable Source");
    OnError(2);
    return AbortAcquire(remembered);
  }
  // Enabling may already have reached transfer ready. The page is then fetched here, and the
  // request flag is cleared first so that a later ready report does not fetch again for the same
  // request.
  if (state_ == 6) {
    RestoreCaption();
    transferRequested_ = false;
    DoTransfer(TwMessage{});
    return true;
  }
  if (parent_ != nullptr) parent_->SetCaption(savedCaption_ + kWaitingSuffix);
  // The wait is limited to 10 seconds unless the ShowUI override is 1 or more; someone working in
  // the source's dialog may need longer.
  if (Override("ShowUI", -1) < 1) SetSessionTimer(kWaitTimer, 10000);
  return true;
}

bool CTwain::BeginAcquireNative(uint16_t resolution, int16_t pixelType, int16_t brightness,
                                int16_t contrast, CTwainWindow* window) {
  KillSessionTimer();
  if ((state_ <= 2 && !OpenSourceManager(window)) || (state_ < 4 && !OpenSource())) {
    ReportStatus(-4);
    return false;
  }
  const int remembered = state_;
  defaultShowUI_ = 0;
  SetupScan(resolution, pixelType, brightness, contrast, window);
  lastFeederEnabled_ = feederEnabled_;
  SetCapabilityBool(CAP_INDICATORS, 0);
  // Set directly rather than through SetXferMechanism, so a refusal reports error 4 and not 3. No
  // other mechanism is tried after this one.
  if (!SetUInt16IfDifferent(ICAP_XFERMECH, TWSX_NATIVE)) {
    ScanLog("WARNING: Scan Failed - Can't Set Transfer Mechanism");
    OnError(4);
    return AbortAcquire(remembered);
  }
  if (state_ == 6) {
    // The source already holds an image: fetch it from the loop (for every
    // source, not only the one make that needs it, or the scan would wait
    // for a report that never comes).
    transferRequested_ = false;
    if (parent_ != nullptr) parent_->DoLater(10, [this] { DoTransfer(TwMessage{}); });
    return true;
  }
  // An already enabled source needs no second enable; its transfer-ready report will come through
  // ProcessMessage.
  if (state_ > 4) return true;
  if (EnableSource(window)) return true;
  ScanLog("WARNING: Scan Failed - Can't Enable Source");
  OnError(2);
  return AbortAcquire(remembered);
}

// ---- Messages ----

bool CTwain::ProcessMessage(const TwMessage& message) {
  // Comparing timerId_ as well ignores a timer message that was still queued when its timer was
  // stopped or replaced.
  if (message.message == kWmTimer && message.wParam == kWaitTimer && timerId_ == kWaitTimer) {
    KillSessionTimer();
    transferRequested_ = false;
    CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending_);
    CloseDownTo(2);
    UnloadSourceManager();
    EnsureSourceManager();  // loaded afresh for the next attempt
    ScanLog("WARNING: Scan Failed - Didn't get MSG_XFERREADY");
    ReportStatus(-4);
    return true;
  }
  // Unlike the wait timer, this does not return: if the close request leaves the session in states
  // 5 to 7, the message is still offered to the source.
  if (message.message == kWmTimer && message.wParam == kCloseTimer && timerId_ == kCloseTimer) {
    KillSessionTimer();
    OnCloseRequest();
  }
  if (state_ < 5 || state_ > 7) return false;
  TwMessage copy = message;
  TW_EVENT event{&copy, MSG_NULL};
  CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
  // Must be taken before the branches below, since their own calls to the source overwrite
  // lastRc_.
  const bool handled = lastRc_ != TWRC_NOTDSEVENT;
  if (event.TWMessage == MSG_XFERREADY) {
    RestoreCaption();
    KillSessionTimer();
    if (transferRequested_) {
      transferRequested_ = false;
      DoTransfer(message);
    } else if (!transferReadyNotified_) {
      transferReadyNotified_ = true;
      NotifyTransferReady();
    }
  } else if (event.TWMessage == MSG_CLOSEDSREQ) {
    // Read and cleared before the close request, so the flag still tells whether a page was
    // awaited when the source asked to close.
    const bool waiting = transferRequested_.exchange(false);
    OnCloseRequest();
    KillSessionTimer();
    RestoreCaption();
    if (waiting) {
      // The source went away before the page came: its dialog was left
      // with Cancel (or closed), so the scan ends as cancelled, not as a
      // scanner that failed.
      ScanLog("TWAIN: the source closed before transferring; scan canceled");
      ReportStatus(-3);
    }
  }
  return handled;
}

// With hold set, the source is disabled but stays open for the next scan, and in states other than
// 5 nothing is done. Without hold it is closed.
void CTwain::OnCloseRequest() {
  if (!hold_) {
    CloseSource();
  } else if (state_ == 5) {
    DisableSource();
  }
}

// ---- Transfers ----

void CTwain::DoTransfer(const TwMessage&) {
  transferReadyNotified_ = false;
  auto mech = GetCurrentCapability(ICAP_XFERMECH);
  if (!mech) return;
  bool memory = false, native = false;
  // An enumeration may list several mechanisms, so its current item decides; other containers are
  // searched for the value, memory first.
  if (mech->GetType() == TWON_ENUMERATION) {
    auto cur = mech->GetCurrent();
    memory = cur && cur->GetValue() == TWSX_MEMORY;
    native = cur && cur->GetValue() == TWSX_NATIVE;
  } else if (mech->Contains(TWSX_MEMORY)) {
    memory = true;
  } else {
    native = mech->Contains(TWSX_NATIVE);
  }
  if (memory) MemoryTransfer();
  else if (native) NativeTransfer();
}

void CTwain::MemoryTransfer() {
  ReportStatus(-1);
  ReportStatus(0);
  TW_IMAGEINFO info{};
  if (!CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) || info.ImageWidth <= 0 ||
      info.BitsPerPixel <= 0) {
    ResetTransfers();
    ScanLog("WARNING: Scan Failed - Can't Get Image Info");
    ReportStatus(-4);
    return;
  }
  const int64_t rowBits = int64_t{info.ImageWidth} * info.BitsPerPixel;
  // Rows are padded to a multiple of 4 bytes: 2550 pixels of 24 bits are 7650 bytes and become
  // 7652. This is an estimate until the source reports its own row size.
  uint32_t bytesPerRow = static_cast<uint32_t>(((rowBits + 31) / 8) & ~int64_t{3});
  // The length may not be known yet (feeders): the page then ends when the
  // source says so, and the percentages wait for a known length.
  const int32_t length = info.ImageLength;
  const uint32_t wanted = setupMem_.Preferred;  // a copy: the packed field is not aligned
  const int32_t preferred = static_cast<int32_t>(std::min<uint32_t>(wanted, INT32_MAX));
  if (BeginImage(bytesPerRow, info.ImageWidth, preferred, length, info.BitsPerPixel) != 1) {
    ResetTransfers();
    ScanLog("WARNING: Scan Failed - Can't Allocate Buffer");
    ReportStatus(-4);
    return;
  }
  uint16_t rc;
  do {
    TW_IMAGEMEMXFER xfer{};
    xfer.Compression = 0xFFFF;
    // Presetting the fields to "don't care" lets the code below tell which ones the source filled
    // in.
    xfer.BytesPerRow = xfer.Columns = xfer.Rows = xfer.XOffset = xfer.YOffset =
        xfer.BytesWritten = TWON_DONTCARE32;
    xfer.Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
    xfer.Memory.Length = static_cast<uint32_t>(std::min<std::size_t>(StripBufferBytes(), UINT32_MAX));
    xfer.Memory.TheMem = GetStripBuffer();
    CallSource(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer);
    // Copied because later calls overwrite lastRc_, and because the percentage check may change it
    // to end the loop.
    rc = lastRc_;
    if (rc == TWRC_SUCCESS || rc == TWRC_XFERDONE) {
      // A different row size must reach the receiver before AddLines, or the strip's rows would be
      // counted with the wrong stride.
      if (xfer.BytesPerRow != bytesPerRow && xfer.BytesPerRow != TWON_DONTCARE32) {
        SetBytesPerLine(xfer.BytesPerRow);
        bytesPerRow = xfer.BytesPerRow;
      }
      const uint32_t rows = xfer.Rows;  // a copy: the packed field is not aligned
      if (rows != TWON_DONTCARE32) AddLines(static_cast<int32_t>(std::min<uint32_t>(rows, INT32_MAX)));
      if (length > 0 && xfer.Rows != TWON_DONTCARE32 && xfer.YOffset != TWON_DONTCARE32) {
        // With a length of 2200, an offset of 1000 and 100 rows give 50. The division rounds down,
        // so 100 means that every expected row has come, and the loop then ends even if the source
        // still returns success.
        const int64_t percent =
            std::clamp<int64_t>((int64_t{xfer.YOffset} + xfer.Rows) * 100 / length, 0, 100);
        ReportStatus(static_cast<int32_t>(percent));
        if (percent == 100) rc = TWRC_XFERDONE;
      }
    }
  } while (rc == TWRC_SUCCESS && !cancel_);
  // Checked first, so a cancel wins even over a page that has just finished. The flag is cleared
  // so that it does not end the next transfer as well.
  if (cancel_) {
    ResetTransfers();
    cancel_ = false;
    ReportStatus(-3);
  } else if (rc == TWRC_CANCEL) {
    EndTransfer();
    ReportStatus(-3);
  } else if (rc == TWRC_XFERDONE) {
    EndTransfer();
    ReportStatus(-2);
    SimulateTransferReady();
  } else {
    ScanLog("WARNING: Scan Failed - Can't Do Memory Transfer");
    ResetTransfers();
    ReportStatus(-4);
  }
}

void CTwain::NativeTransfer() {
  ReportStatus(-1);
  ReportStatus(0);
  TW_HANDLE dib = nullptr;
  CallSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib);
  const uint16_t rc = lastRc_;
  if (rc == TWRC_CANCEL) {
    EndTransfer();
    ReportStatus(-3);
    TwFree(dib);
  } else if (rc == TWRC_XFERDONE && cancel_) {
    ResetTransfers();
    cancel_ = false;
    ReportStatus(-3);
    TwFree(dib);
  } else if (rc == TWRC_XFERDONE) {
    ReportStatus(100);
    // Ownership of the block passes to the receiver here, so this branch must not free it; the
    // other branches do.
    SetNativePicture(dib);
    EndTransfer();
    ReportStatus(-2);
    SimulateTransferReady();
  } else {
    ScanLog("WARNING: Scan Failed - Can't Do Native Transfer");
    TwFree(dib);
    ResetTransfers();
    ReportStatus(-4);
  }
  if (pending_.Count == 0) CloseDownTo(2);
}

void CTwain::SimulateTransferReady() {
  const int32_t mode = Override("SimulateTransferReady", 0);
  // Mode 1 applies when duplex is off, 2 when it is on and 3 in both cases; the default of 0 turns
  // the simulation off.
  const bool applies = mode == 3 || (mode == 1 && !duplexEnabled_) || (mode == 2 && duplexEnabled_);
  if (!applies || parent_ == nullptr) return;
  // The feeder is checked when the callback runs, not now, and the control is notified only if it
  // is ready. The callback holds this, so the session must still exist by then.
  parent_->DoLater(200, [this] {
    if (IsFeederReady()) NotifyTransferReady();
  });
}

}  // namespace capturon::twain
