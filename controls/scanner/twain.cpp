// Zandrel Tessaly - GPL-3.0-or-later
// The session: states, the two triplet wrappers, sources, capabilities and
// the questions about a source.  Acquisition is in twainacquire.cpp.
#include "controls/scanner/twain.h"

#include <cstring>

#include "controls/scanner/overrides.h"
#include "controls/scanner/scanlog.h"

namespace capturon::twain {
namespace {

// Moves a TWAIN session through the states 1 to 7 and puts its requests to the manager or the
// source through two wrappers, CallSourceManager and CallSource. Loading and unloading switch
// between states 1 and 2; above that, the wrappers set the state from the outcome of each call,
// and the opening and closing methods judge their success by state_. Capability getters and
// setters carry values in containers, and the questions about feeder, duplex and platen build on
// them. Sources are picked by their index in the list that EnumerateSources reads, so that has to
// run first.
const char* DgName(uint32_t dg) {
  return dg == DG_CONTROL ? "DG_CONTROL" : dg == DG_IMAGE ? "DG_IMAGE" : "DG_UNKNOWN";
}

const char* DatName(uint16_t dat) {
  switch (dat) {
    case DAT_NULL: return "DAT_NULL";
    case DAT_CAPABILITY: return "DAT_CAPABILITY";
    case DAT_EVENT: return "DAT_EVENT";
    case DAT_IDENTITY: return "DAT_IDENTITY";
    case DAT_PARENT: return "DAT_PARENT";
    case DAT_PENDINGXFERS: return "DAT_PENDINGXFERS";
    case DAT_SETUPMEMXFER: return "DAT_SETUPMEMXFER";
    case DAT_SETUPFILEXFER: return "DAT_SETUPFILEXFER";
    case DAT_STATUS: return "DAT_STATUS";
    case DAT_USERINTERFACE: return "DAT_USERINTERFACE";
    case DAT_XFERGROUP: return "DAT_XFERGROUP";
    case DAT_IMAGEINFO: return "DAT_IMAGEINFO";
    case DAT_IMAGELAYOUT: return "DAT_IMAGELAYOUT";
    case DAT_IMAGEMEMXFER: return "DAT_IMAGEMEMXFER";
    case DAT_IMAGENATIVEXFER: return "DAT_IMAGENATIVEXFER";
    case DAT_IMAGEFILEXFER: return "DAT_IMAGEFILEXFER";
    default: return "DAT_UNKNOWN";
  }
}

const char* MsgName(uint16_t msg) {
  switch (msg) {
    case MSG_NULL: return "MSG_NULL";
    case MSG_GET: return "MSG_GET";
    case MSG_GETCURRENT: return "MSG_GETCURRENT";
    case MSG_GETDEFAULT: return "MSG_GETDEFAULT";
    case MSG_GETFIRST: return "MSG_GETFIRST";
    case MSG_GETNEXT: return "MSG_GETNEXT";
    case MSG_SET: return "MSG_SET";
    case MSG_RESET: return "MSG_RESET";
    case MSG_QUERYSUPPORT: return "MSG_QUERYSUPPORT";
    case MSG_XFERREADY: return "MSG_XFERREADY";
    case MSG_CLOSEDSREQ: return "MSG_CLOSEDSREQ";
    case MSG_CLOSEDSOK: return "MSG_CLOSEDSOK";
    case MSG_OPENDSM: return "MSG_OPENDSM";
    case MSG_CLOSEDSM: return "MSG_CLOSEDSM";
    case MSG_OPENDS: return "MSG_OPENDS";
    case MSG_CLOSEDS: return "MSG_CLOSEDS";
    case MSG_USERSELECT: return "MSG_USERSELECT";
    case MSG_DISABLEDS: return "MSG_DISABLEDS";
    case MSG_ENABLEDS: return "MSG_ENABLEDS";
    case MSG_ENABLEDSUIONLY: return "MSG_ENABLEDSUIONLY";
    case MSG_PROCESSEVENT: return "MSG_PROCESSEVENT";
    case MSG_ENDXFER: return "MSG_ENDXFER";
    case MSG_STOPFEEDER: return "MSG_STOPFEEDER";
    default: return "MSG_UNKNOWN";
  }
}

std::string Address(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%zx", reinterpret_cast<std::size_t>(p));
  return buf;
}

// A name may fill all 34 bytes without a closing zero, so strnlen keeps the read inside the field.
std::string NameOf(const char (&field)[34]) { return std::string(field, strnlen(field, 34)); }

}  // namespace

CTwain::CTwain(SourceManagerFactory factory) : factory_(std::move(factory)) {}

CTwain::~CTwain() {
  // This container was filled by the source, so it is released while the manager is still loaded.
  supportedCaps_.reset();
  CloseSourceManager();
  UnloadSourceManager();
}

int32_t CTwain::OverrideFor(const std::string& scanner, const std::string& key,
                            int32_t defaultValue) const {
  return GetOverrideValue(scanner, key, defaultValue);
}

const char* CTwain::StateName(int state) {
  switch (state) {
    case 1: return "1:PRE_SESSION";
    case 2: return "2:SOURCE_MANAGER_LOADED";
    case 3: return "3:SOURCE_MANAGER_OPEN";
    case 4: return "4:SOURCE_OPEN";
    case 5: return "5:SOURCE_ENABLED";
    case 6: return "6:TRANSFER_READY";
    case 7: return "7:TRANSFERRING";
    default: return "?";
  }
}

void CTwain::SetState(int state) {
  const int old = state_.exchange(state);
  if (old != state) ScanLogF("State %s -> %s", StateName(old), StateName(state));
  // Called even when the state is unchanged; only the log line is left out then. An override must
  // not take each call for a real change.
  OnStateChanged(state);
}

void CTwain::SetAppIdentity(uint16_t major, uint16_t minor, uint16_t language, uint16_t country,
                            const std::string& info, const std::string& manufacturer,
                            const std::string& family, const std::string& product) {
  appId_ = TW_IDENTITY{};
  appId_.Version.MajorNum = major;
  appId_.Version.MinorNum = minor;
  appId_.Version.Language = language;
  appId_.Version.Country = country;
  CopyStr32(appId_.Version.Info, info);
  appId_.ProtocolMajor = 1;
  appId_.ProtocolMinor = 9;
  appId_.SupportedGroups = DG_CONTROL | DG_IMAGE;
  CopyStr32(appId_.Manufacturer, manufacturer);
  CopyStr32(appId_.ProductFamily, family);
  CopyStr32(appId_.ProductName, product);
}

void CTwain::SetParentWindow(CTwainWindow* window) {
  parent_ = window;
  savedCaption_ = window ? window->Caption() : std::string();
}

// ---- Triplets ----

bool CTwain::CallSourceManager(uint32_t dg, uint16_t dat, uint16_t msg, void* data) {
  if (!manager_) return false;
  if (ScanLogIsOpen()) {
    const std::string text = dat == DAT_IDENTITY && data != nullptr
                                 ? NameOf(static_cast<TW_IDENTITY*>(data)->ProductName)
                                 : Address(data);
    ScanLogF("SM(%s, %s, %s, %s)", DgName(dg), DatName(dat), MsgName(msg), text.c_str());
  }
  const uint16_t rc = manager_->Entry(&appId_, nullptr, dg, dat, msg, data);
  lastRc_ = rc;
  ScanLogF("   returns %d", rc);
  // The condition code is fetched here for its trace in the log, and the result is dropped.
  // GetConditionCode puts lastRc_ back, so callers still see the code of their own request.
  if (rc != TWRC_SUCCESS) GetConditionCode();
  if (rc != TWRC_SUCCESS) return false;
  // The state moves only after the manager has accepted the request, so a refused open or close
  // leaves it as it was. Unlike CallSource, TWRC_CHECKSTATUS counts as a failure here.
  if (dg == DG_CONTROL && dat == DAT_PARENT && msg == MSG_OPENDSM) SetState(3);
  if (dg == DG_CONTROL && dat == DAT_PARENT && msg == MSG_CLOSEDSM) SetState(2);
  if (dg == DG_CONTROL && dat == DAT_IDENTITY && msg == MSG_OPENDS) SetState(4);
  if (dg == DG_CONTROL && dat == DAT_IDENTITY && msg == MSG_CLOSEDS) SetState(3);
  return true;
}

bool CTwain::CallSource(uint32_t dg, uint16_t dat, uint16_t msg, void* data) {
  if (!manager_) {
    ScanLog("Call to DS failed");
    return false;
  }
  if (ScanLogIsOpen()) {
    std::string text = Address(data);
    if (dat == DAT_CAPABILITY && data != nullptr) {
      auto* cap = static_cast<TW_CAPABILITY*>(data);
      text = CapabilityName(cap->Cap);
      if (msg == MSG_SET) {
        // A borrowed view: the caller's memory survives the description.
        auto view = CreateContainer(cap->ConType, cap->hContainer);
        text += " value = " + DescribeContainer(view.get());
        if (view) view->Detach();
      }
    }
    ScanLogF("DS(%s, %s, %s, %s)", DgName(dg), DatName(dat), MsgName(msg), text.c_str());
  }
  const uint16_t rc = manager_->Entry(&appId_, &sourceId_, dg, dat, msg, data);
  lastRc_ = rc;
  ScanLogF("   returns %d", rc);
  // TWRC_CHECKSTATUS means the request was carried out with some reservation, such as a value the
  // source adjusted. TWRC_XFERDONE is not counted as ok, so a completed image also returns false,
  // and a caller has to look at lastRc_ to tell it from a failure.
  const bool ok = rc == TWRC_SUCCESS || rc == TWRC_CHECKSTATUS;
  if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT && data != nullptr) {
    // The message is read whatever the return code is, because MSG_PROCESSEVENT answers whether
    // the event belonged to the source and not with plain success.
    const uint16_t m = static_cast<TW_EVENT*>(data)->TWMessage;
    if (m == MSG_XFERREADY) {
      ScanLog("TWAIN: received MSG_XFERREADY\n");
      SetState(6);
    } else if (m == MSG_CLOSEDSREQ) {
      ScanLog("TWAIN: received MSG_CLOSEDSREQ\n");
      // State 5 is the one from which DisableSource acts, so a close request can be followed by
      // disabling even if an image had been announced.
      SetState(5);
    }
  } else if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS && ok) {
    // Count is compared with zero only, as a source that does not know how many images remain
    // reports 0xFFFF. With Count 2 the state becomes 6, with 0 it becomes 5.
    if (msg == MSG_ENDXFER) SetState(static_cast<TW_PENDINGXFERS*>(data)->Count != 0 ? 6 : 5);
    if (msg == MSG_RESET) SetState(5);
  } else if (dg == DG_CONTROL && dat == DAT_USERINTERFACE && ok) {
    if (msg == MSG_DISABLEDS) SetState(4);
    if (msg == MSG_ENABLEDS) SetState(5);
  } else if (dg == DG_IMAGE && msg == MSG_GET &&
             (dat == DAT_IMAGEMEMXFER || dat == DAT_IMAGENATIVEXFER || dat == DAT_IMAGEFILEXFER)) {
    // A finished or cancelled transfer still has to be acknowledged with MSG_ENDXFER, which
    // EndTransfer sends only in state 7. With other codes the image counts as still waiting, in
    // state 6.
    SetState(rc == TWRC_SUCCESS || rc == TWRC_CANCEL || rc == TWRC_XFERDONE ? 7 : 6);
  }
  ScanLogF("Call to DS %s", ok ? "succeeded" : "failed");
  return ok;
}

uint16_t CTwain::GetConditionCode() {
  const int state = state_;
  if (state < 3) return TWCC_SEQERROR;
  if (inStatusQuery_) return TWCC_BUMMER;  // a failed status query is not asked about
  inStatusQuery_ = true;
  // The status query goes through the same wrappers and overwrites lastRc_, so the code of the
  // failed request is kept and put back. In state 3 no source is open, so the manager is asked;
  // from 4 on it is the source.
  const uint16_t savedRc = lastRc_;
  TW_STATUS status{};
  const bool ok = state == 3 ? CallSourceManager(DG_CONTROL, DAT_STATUS, MSG_GET, &status)
                             : CallSource(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
  lastRc_ = savedRc;
  inStatusQuery_ = false;
  return ok ? status.ConditionCode : TWCC_BUMMER;
}

// ---- States ----

bool CTwain::LoadSourceManager() {
  if (state_ > 1) return true;
  auto manager = factory_ ? factory_() : nullptr;
  if (!manager) return false;
  {
    // The factory has already run by now, so the lock covers only the hand-over and a slow load
    // does not hold up CancelSourceManager.
    std::lock_guard<std::mutex> lock(managerMutex_);
    manager_ = std::move(manager);
  }
  loadStatus_ = 1;
  SetState(2);
  return true;
}

void CTwain::CancelSourceManager() {
  // The lock is held through CancelAsync, so UnloadSourceManager cannot take the manager away in
  // the middle of the call.
  std::lock_guard<std::mutex> lock(managerMutex_);
  if (manager_) manager_->CancelAsync();
}

bool CTwain::EnsureSourceManager() {
  if (manager_) return true;
  // A failed load is remembered as -1 and not tried again here until UnloadSourceManager sets 0.
  // OpenSourceManager calls LoadSourceManager directly and so does try again.
  if (loadStatus_ != 0) return false;
  const bool ok = LoadSourceManager();
  loadStatus_ = ok ? 1 : -1;
  return ok;
}

bool CTwain::OpenSourceManager(CTwainWindow* window) {
  if (!LoadSourceManager()) return false;
  CTwainWindow* w = Window(window);
  // The triplet takes the address of the window pointer, hence the local copy.
  if (state_ == 2) CallSourceManager(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &w);
  return state_ > 2;
}

bool CTwain::EndTransfer() {
  if (state_ == 7) {
    // This call acknowledges the image and also fills pending_ with the number still waiting, from
    // which CallSource picks state 6 or 5.
    CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending_);
    SetSessionTimer(kCloseTimer, 4000);  // the close delay
  }
  return state_ < 7;
}

bool CTwain::ResetTransfers() {
  transferReadyNotified_ = false;
  EndTransfer();
  // EndTransfer may stop at 6 with more images waiting. MSG_RESET discards them all and brings the
  // state to 5.
  if (state_ == 6) CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending_);
  return state_ < 6;
}

bool CTwain::DisableSource() {
  if (state_ == 5) CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui_);
  return state_ < 5;
}

bool CTwain::CloseSource() {
  lastRc_ = 0;
  // From 5 this runs through 4 down to 3. In state 6 or 7 neither test matches and the result is
  // false, so transfers have to be ended first, as CloseDownTo does.
  if (state_ == 5) DisableSource();
  if (state_ == 4) CallSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &sourceId_);
  return state_ < 4;
}

bool CTwain::CloseSourceManager(CTwainWindow* window) {
  CloseSource();
  CTwainWindow* w = Window(window);
  if (state_ > 2) CallSourceManager(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &w);
  return state_ < 3;
}

bool CTwain::UnloadSourceManager() {
  lastRc_ = 0;
  if (state_ == 2) {
    // The manager is moved out under the lock but destroyed after it. A cancel from another thread
    // finds either a whole manager or none, and does not wait for the teardown.
    std::unique_ptr<TwainSourceManager> gone;
    {
      std::lock_guard<std::mutex> lock(managerMutex_);
      gone = std::move(manager_);
    }
    gone.reset();
    SetState(1);
  }
  // Clears a remembered failure too, so EnsureSourceManager may try to load again.
  loadStatus_ = 0;
  return state_ == 1;
}

bool CTwain::CloseDownTo(int target, CTwainWindow* window) {
  // The state is read anew after each step because a step can drop by more than one: from 7 with
  // nothing pending it goes to 5, then 4 and 3.
  while (state_ > target) {
    const int before = state_;
    switch (before) {
      case 7: EndTransfer(); break;
      case 6: ResetTransfers(); break;
      case 5: DisableSource(); break;
      case 4: CloseSource(); break;
      case 3: CloseSourceManager(window); break;
      case 2: UnloadSourceManager(); break;
      default: return false;
    }
    // A source or manager that refuses a step leaves the state where it was. Without this test the
    // loop would repeat the same call for ever.
    if (state_ >= before) return false;
  }
  return true;
}

// ---- Sources ----

void CTwain::EnumerateSources(CTwainWindow* window) {
  // The session goes back to this state at the end: from 2 the manager is opened and closed again,
  // while from 3 upwards it stays open. If it cannot be opened, the old list is kept.
  const int remembered = state_;
  if (state_ < 3 && !OpenSourceManager(window)) return;
  std::vector<std::string> names;
  TW_IDENTITY id{};
  // The walk ends at the first answer other than success, which includes the manager's end-of-list
  // code.
  for (uint16_t msg = MSG_GETFIRST;
       CallSourceManager(DG_CONTROL, DAT_IDENTITY, msg, &id) && lastRc_ == TWRC_SUCCESS;
       msg = MSG_GETNEXT) {
    names.push_back(NameOf(id.ProductName));
    id = TW_IDENTITY{};
  }
  // Stays -1 when the manager names no default or one that is not listed. If two sources share a
  // name, the first is taken.
  int selected = -1;
  TW_IDENTITY def{};
  if (CallSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &def)) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == NameOf(def.ProductName)) {
        selected = static_cast<int>(i);
        break;
      }
  }
  {
    // The list is built apart and swapped in under the lock, so readers on other threads see the
    // old list or the new one, not a half-filled one.
    std::lock_guard<std::mutex> lock(namesMutex_);
    sourceNames_ = std::move(names);
  }
  selected_ = selected;
  CloseDownTo(remembered, window);
}

int CTwain::SourceCount() const {
  std::lock_guard<std::mutex> lock(namesMutex_);
  return static_cast<int>(sourceNames_.size());
}

std::string CTwain::GetSourceName(int index) const {
  std::lock_guard<std::mutex> lock(namesMutex_);
  if (index < 0 || index >= static_cast<int>(sourceNames_.size())) return std::string();
  return sourceNames_[static_cast<std::size_t>(index)];
}

std::string CTwain::SelectedName() const { return GetSourceName(selected_); }

bool CTwain::SelectSource(int index) {
  if (index < 0 || index >= SourceCount()) return false;
  // Picking another source closes the open one but keeps the manager open. Picking the same one
  // again leaves an open source as it is.
  if (index != selected_) {
    CloseDownTo(3);
    selected_ = index;
  }
  return true;
}

bool CTwain::OpenSource() {
  // Opening works from state 3 only. A source already open counts as success, while in state 1 or
  // 2 the answer is false, so the manager must be opened first.
  if (state_ != 3) return state_ >= 4;
  // With nothing selected the identity stays blank, and MSG_OPENDS then opens the system's default
  // source.
  sourceId_ = TW_IDENTITY{};
  if (selected_ >= 0) {
    const std::string wanted = SelectedName();
    bool found = false;
    for (uint16_t msg = MSG_GETFIRST;
         CallSourceManager(DG_CONTROL, DAT_IDENTITY, msg, &sourceId_) && lastRc_ == TWRC_SUCCESS;
         msg = MSG_GETNEXT) {
      // Leaving the loop here keeps the whole identity the manager filled in, which MSG_OPENDS is
      // given below. The name alone only finds the entry.
      if (NameOf(sourceId_.ProductName) == wanted) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  if (!CallSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &sourceId_)) return false;
  skipFeeder_ = false;
  supportedCaps_ = GetCapability(CAP_SUPPORTEDCAPS);
  // Both accepted types are lists of items, and the static_cast below relies on that. Any other
  // container is dropped, as if the source had given no list.
  if (supportedCaps_ && supportedCaps_->GetType() != TWON_ARRAY &&
      supportedCaps_->GetType() != TWON_ENUMERATION) {
    supportedCaps_.reset();
  }
  if (supportedCaps_ && ScanLogIsOpen()) {
    auto* list = static_cast<CContainerMultipleItems*>(supportedCaps_.get());
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
      auto item = list->GetItem(i);
      // The count is the source's own claim and may exceed its memory; a null item marks the real
      // end.
      if (!item) break;
      ScanLogF("Supported Capability: %s",
               CapabilityName(static_cast<uint16_t>(item->GetValue())).c_str());
    }
  }
  if (supportedCaps_ && supportedCaps_->Contains(ICAP_SUPPORTEDSIZES)) ChooseLargestPageSize();
  if (selected_ >= 0) {
    const int32_t adf = OverrideFor(SelectedName(), "InitADFEnabled", -1);
    // Any override other than 0 or 1 leaves the feeder setting as the source has it.
    if (adf == 0 || adf == 1) SetCapabilityBool(CAP_FEEDERENABLED, static_cast<uint32_t>(adf));
  }
  return state_ == 4;
}

void CTwain::ChooseLargestPageSize() {
  // Hundredths of an inch, by page-size code.
  static constexpr struct {
    // Codes past the listed entries are filled with zeros. Their area of 0 does not beat the
    // starting bestArea, so a code without a size is not chosen.
    int w, h;
  } kSizes[54] = {{0, 0},       {825, 1175},  {700, 975},   {850, 1100},  {850, 1400},
                  {575, 825},   {975, 1400},  {500, 700},   {1100, 1700}, {1100, 1700},
                  {725, 1050},  {1175, 1650}, {1400, 1975}, {425, 575},   {900, 1275},
                  {650, 900},   {450, 650},   {0, 0},       {0, 0},       {3300, 4675},
                  {2350, 3300}, {1650, 2350}, {300, 425},   {200, 300},   {150, 200},
                  {100, 150}};
  auto sizes = GetCapability(ICAP_SUPPORTEDSIZES);
  auto* list = dynamic_cast<CContainerMultipleItems*>(sizes.get());
  if (!list) return;
  // The largest page is the one of the largest area, whatever the order
  // of the list (taller-then-wider let a wide, short size win).
  int best = 0;
  int64_t bestArea = 0;
  for (uint32_t i = 0; i < list->GetCount(); ++i) {
    auto item = list->GetItem(i);
    if (!item) break;
    const int v = item->GetValue();
    // The code comes from the source and indexes the table next, so it must lie within 1..53.
    if (v <= 0 || v >= 54) continue;
    const int64_t area = int64_t{kSizes[v].w} * kSizes[v].h;
    // Code 4 has 850 * 1400 = 1190000 and beats code 14 with 900 * 1275 = 1147500. The strict
    // comparison keeps the first of two equal sizes, such as codes 8 and 9.
    if (area > bestArea) {
      best = v;
      bestArea = area;
    }
  }
  if (best != 0) SetCapabilityUInt16(ICAP_SUPPORTEDSIZES, static_cast<uint32_t>(best));
}

bool CTwain::EnableSource(CTwainWindow* window) {
  if (state_ != 4) return state_ >= 5;
  const int32_t show = Override("ShowUI", -1);
  // An override of -1 leaves the choice to defaultShowUI_; any other value is reduced to 0 or 1.
  ui_.ShowUI = static_cast<uint16_t>(show != -1 ? show != 0 : defaultShowUI_ != 0);
  ui_.ModalUI = 0;
  ui_.hParent = Window(window);
  CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui_);
  return state_ == 5;
}

// ---- Capabilities ----

std::unique_ptr<CContainer> CTwain::GetCapability(uint16_t cap) {
  TW_CAPABILITY c{cap, 0, nullptr};
  if (!CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &c)) {
    ScanLogF("GetCapability(%s) -> ERROR", CapabilityName(cap).c_str());
    return nullptr;
  }
  auto container = CreateContainer(c.ConType, c.hContainer);
  // The source allocated this memory and the application has to free it. When no container was
  // made to own the handle, it is freed here.
  if (!container) TwFree(c.hContainer);
  ScanLogF("GetCapability(%s) -> %s", CapabilityName(cap).c_str(),
           DescribeContainer(container.get()).c_str());
  return container;
}

std::unique_ptr<CContainer> CTwain::GetCurrentCapability(uint16_t cap) {
  TW_CAPABILITY c{cap, 0, nullptr};
  if (!CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &c)) {
    ScanLogF("GetCurrentCapability(%s) -> ERROR", CapabilityName(cap).c_str());
    GetConditionCode();
    return nullptr;
  }
  auto container = CreateContainer(c.ConType, c.hContainer);
  if (!container) TwFree(c.hContainer);
  ScanLogF("GetCurrentCapability(%s) -> %s", CapabilityName(cap).c_str(),
           DescribeContainer(container.get()).c_str());
  return container;
}

bool CTwain::SetCapability(uint16_t cap, const CContainer& container) {
  // The handle is only lent for the call; the container keeps owning it, so it can still be
  // described afterwards.
  TW_CAPABILITY c{cap, container.GetType(), container.Handle()};
  const bool ok = CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);
  ScanLogF("SetCapability(%s, %s) -> %s", CapabilityName(cap).c_str(),
           container.Describe().c_str(), ok ? "success" : "ERROR");
  return ok;
}

bool CTwain::GetOrCurrent(uint16_t msg, uint16_t cap, int32_t& value) {
  auto c = msg == MSG_GET ? GetCapability(cap) : GetCurrentCapability(cap);
  auto item = c ? c->GetCurrent() : nullptr;
  // On failure value is left untouched. Callers count on that when they set a default first, as
  // IsDeviceOnline does with 1.
  if (!item) return false;
  value = item->GetValue();
  return true;
}

bool CTwain::GetCapabilityValue(uint16_t cap, int32_t& value) {
  return GetOrCurrent(MSG_GET, cap, value);
}

bool CTwain::GetCurrentValue(uint16_t cap, int32_t& value) {
  return GetOrCurrent(MSG_GETCURRENT, cap, value);
}

bool CTwain::GetCurrentFix32(uint16_t cap, TW_FIX32& value) {
  auto c = GetCurrentCapability(cap);
  auto item = c ? c->GetCurrent() : nullptr;
  // Other item types are refused because the caller needs the fraction, which GetValue drops: it
  // would turn 8.5 into 8.
  if (!item || item->Type() != TWTY_FIX32) return false;
  value = item->Fix32();
  return true;
}

bool CTwain::SetCapabilityBool(uint16_t cap, uint32_t value) {
  CContainerOneValue v;
  v.SetBool(value);
  if (SetCapability(cap, v)) return true;
  // Some sources refuse a Bool item for a yes-or-no capability, so the same value is offered once
  // more as a UInt16. The second answer is the one returned.
  v.SetUInt16(value);
  return SetCapability(cap, v);
}

bool CTwain::SetCapabilityUInt16(uint16_t cap, uint32_t value) {
  CContainerOneValue v;
  v.SetUInt16(value);
  return SetCapability(cap, v);
}

bool CTwain::SetCapabilityFix32(uint16_t cap, TW_FIX32 value) {
  CContainerOneValue v;
  v.SetFix32(value);
  return SetCapability(cap, v);
}

bool CTwain::SetUInt16IfDifferent(uint16_t cap, uint32_t value) {
  int32_t now = 0;
  // If the current value cannot be read, nothing is sent and the answer is false. An equal value
  // counts as success without a call to the source.
  if (!GetCurrentValue(cap, now)) return false;
  if (static_cast<uint16_t>(now) == static_cast<uint16_t>(value)) return true;
  return SetCapabilityUInt16(cap, value);
}

bool CTwain::SetFix32IfDifferent(uint16_t cap, TW_FIX32 value) {
  TW_FIX32 now{};
  if (!GetCurrentFix32(cap, now)) return false;
  // Both parts must match exactly, so a source that rounds what it is given will be sent the same
  // value again next time.
  if (now.Whole == value.Whole && now.Frac == value.Frac) return true;
  return SetCapabilityFix32(cap, value);
}

// ---- Questions ----

bool CTwain::OpenAsNeeded(CTwainWindow* window, bool source) {
  // Nothing is opened without a parent window, even if the session could already answer.
  if (Window(window) == nullptr) return false;
  if (state_ < 3 && !OpenSourceManager(window)) return false;
  if (source && state_ < 4 && !OpenSource()) return false;
  return true;
}

bool CTwain::IsDeviceOnline() {
  if (!OpenAsNeeded(nullptr, true)) return false;
  // Names with this prefix, its trailing space included, count as online without being asked.
  if (SelectedName().rfind("ScanWise ", 0) == 0) return true;
  // The preset 1 means that a source unable to answer counts as online. A current value of 0 is
  // checked again with MSG_GET, and only a second 0 makes the device offline.
  int32_t value = 1;
  GetCurrentValue(CAP_DEVICEONLINE, value);
  if (value == 0) {
    value = 1;
    GetCapabilityValue(CAP_DEVICEONLINE, value);
  }
  return value != 0;
}

bool CTwain::GetPaperDetectable() {
  if (!OpenAsNeeded(nullptr, false)) return false;
  int32_t value = 0;
  return GetCapabilityValue(CAP_PAPERDETECTABLE, value) && value != 0;
}

bool CTwain::GetDuplexSupported() {
  if (!OpenAsNeeded(nullptr, true)) return false;
  int32_t v = 0;
  return GetCurrentValue(CAP_DUPLEX, v) && v != 0;
}

bool CTwain::GetDuplexEnabled() {
  if (!OpenAsNeeded(nullptr, true)) return false;
  int32_t v = 0;
  return GetCurrentValue(CAP_DUPLEXENABLED, v) && v != 0;
}

bool CTwain::SetDuplexEnabled(bool enabled) {
  if (!OpenAsNeeded(nullptr, true)) return false;
  if (!SetCapabilityBool(CAP_DUPLEXENABLED, enabled ? 1 : 0)) return false;
  // Recorded only once the source has accepted the setting, so the flag does not run ahead of the
  // device.
  duplexEnabled_ = enabled;
  return true;
}

bool CTwain::IsFeederReady() {
  ScanLogF("IsFeederReady: enabled = %d, loaded = %d, m_skipFeeder = %d",
           Override("ADFEnabled", -1), Override("ADFLoaded", -1), skipFeeder_ ? 1 : 0);
  return IsFeederReadyOnce(true);
}

bool CTwain::IsFeederReadyOnce(bool mayRetry) {
  // For both overrides -1 means that the source is asked. A fixed ADFEnabled also returns before
  // the closing and reopening at the end of this method.
  const int32_t e = Override("ADFEnabled", -1);
  const int32_t l = Override("ADFLoaded", -1);
  if (Window(nullptr) == nullptr || skipFeeder_) return false;
  bool answer = false;
  bool enabled = false;
  if (!OpenAsNeeded(nullptr, true)) {
    if (e != -1) return false;
  } else {
    if (e != -1) {
      enabled = e != 0;
      feederEnabled_ = enabled;
    } else {
      int32_t v = 0;
      if (!GetCurrentValue(CAP_FEEDERENABLED, v)) {
        // A source that cannot answer has no feeder worth asking about. Later calls return false
        // at once, until OpenSource clears the flag.
        skipFeeder_ = true;
        enabled = false;
      } else if (v != 0) {
        feederEnabled_ = enabled = true;
      } else {
        // A feeder that is off is switched on to see whether it holds paper; it counts as enabled
        // only if the source accepts.
        feederEnabled_ = enabled = SetCapabilityBool(CAP_FEEDERENABLED, 1);
      }
    }
    if (!enabled) {
      if (e != -1) return false;
    } else {
      bool loaded;
      if (l != -1) {
        loaded = l != 0;
      } else if (state_ == 6) {
        // An image is already waiting in state 6, so the feeder is taken as loaded without asking.
        loaded = true;
      } else {
        int32_t v = 0;
        loaded = GetCurrentValue(CAP_FEEDERLOADED, v) && v != 0;
      }
      answer = loaded;
      if (e != -1) return answer;
      // With no paper loaded the setting is undone, so the source is not left with an empty feeder
      // selected.
      if (feederEnabled_ && !loaded) {
        SetCapabilityBool(CAP_FEEDERENABLED, 0);
        feederEnabled_ = false;
      }
    }
  }
  if (feederEnabled_ != lastFeederEnabled_ && state_ == 4) {
    lastFeederEnabled_ = feederEnabled_;
    CloseSource();  // the source takes the new setting when it opens again
    // With a loaded feeder that was off, the first pass turns it on and closes the source; the
    // second opens it and asks again. Passing false limits this to one repeat.
    if (feederEnabled_ && mayRetry) return IsFeederReadyOnce(false);
  }
  return answer;
}

bool CTwain::GetPlatenSize(TW_FIX32& width, TW_FIX32& height) {
  width = height = TW_FIX32{};
  if (Override("PlatenSetSize", 0) != 0) {
    const int32_t w = Override("PlatenWidth", 0), h = Override("PlatenHeight", 0);
    // The overrides are tenths of a unit: 85 gives Whole 8 and Frac 5 * 65536 / 10 = 32768, which
    // is 8.5.
    width = TW_FIX32{static_cast<int16_t>(w / 10), static_cast<uint16_t>((w % 10) * 65536 / 10)};
    height = TW_FIX32{static_cast<int16_t>(h / 10), static_cast<uint16_t>((h % 10) * 65536 / 10)};
    return true;
  }
  auto wc = GetCapability(ICAP_PHYSICALWIDTH);
  auto hc = GetCapability(ICAP_PHYSICALHEIGHT);
  auto wi = wc ? wc->GetCurrent() : nullptr;
  auto hi = hc ? hc->GetCurrent() : nullptr;
  // One missing side fails the whole question, and both results then stay zero.
  if (!wi || !hi) return false;
  width = wi->Fix32();
  height = hi->Fix32();
  return true;
}

double CTwain::GetPhysicalWidth() { return PlatenInches(true, 8.5); }

double CTwain::GetPhysicalHeight() { return PlatenInches(false, 11.0); }

double CTwain::PlatenInches(bool width, double fallback) {
  double answer = fallback;
  if (!OpenAsNeeded(nullptr, true)) return answer;
  if (!IsDeviceOnline()) {
    OnError(8);
    return answer;
  }
  int32_t units = 0;
  if (!GetCurrentValue(ICAP_UNITS, units)) units = 0;
  // The source states its physical size in its current units, so these are set to inches for the
  // reading. The flag is true only if that worked, and the old units are then put back.
  const bool switched = units != TWUN_INCHES && SetUInt16IfDifferent(ICAP_UNITS, TWUN_INCHES);
  TW_FIX32 w{}, h{};
  if (GetPlatenSize(w, h)) {
    const TW_FIX32& side = width ? w : h;
    // Frac counts 65536ths: 8 and 32768 give 8.5. If the size cannot be read, the fallback stays.
    answer = side.Whole + side.Frac / 65536.0;
  }
  if (switched) SetUInt16IfDifferent(ICAP_UNITS, static_cast<uint32_t>(units));
  return answer;
}

void CTwain::SetMargins(double left, double top, double right, double bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

}  // namespace capturon::twain
