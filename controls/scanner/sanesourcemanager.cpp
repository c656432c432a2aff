// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/sanesourcemanager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "controls/scanner/picture.h"
#include "controls/scanner/saneoptions.h"
#include "controls/scanner/saneoptionsdialog.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/twaincontainer.h"

namespace capturon::twain {
namespace {

using sane::Status;

// Acts as TWAIN source manager and source on top of SANE. Entry routes TWAIN triplets to calls on
// one open device: MSG_OPENDSM lists the scanners, MSG_OPENDS opens one, and capabilities become
// SANE options. MSG_ENABLEDS starts a page and posts an event that Event reports as MSG_XFERREADY;
// MemoryStrip or Native fetch the image, and Pending closes the page and draws in the feeder's
// next sheet. Source holds the page's state, which EnsureStarted sets up. CancelAsync may come
// from another thread, so source_ is replaced under sourceMutex_.
constexpr uint32_t kPreferredStrip = 256 * 1024;
// Sent as lParam of kWmSourceEvent by Post and read back in Event.
constexpr int64_t kEventXferReady = 1, kEventCloseRequest = 2;

// Splits a number into whole part and 65536ths: 8.5 becomes 557056, that is Whole 8 and Frac
// 32768. The whole part is rounded down, so -0.5 is Whole -1 and Frac 32768, which FromFix adds up
// to -0.5 again.
TW_FIX32 ToFix(double v) {
  const auto raw = static_cast<int32_t>(std::lround(v * 65536.0));
  return TW_FIX32{static_cast<int16_t>(raw >> 16), static_cast<uint16_t>(raw & 0xFFFF)};
}
double FromFix(TW_FIX32 f) { return f.Whole + f.Frac / 65536.0; }
// The structure's two halves as one 32-bit item, Whole in the low 16 bits because it comes first
// in memory: 8.5 gives 0x80000008. This is not the number times 65536.
int32_t Raw(TW_FIX32 f) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(f.Whole)) |
                              static_cast<uint32_t>(f.Frac) << 16);
}

// Containers the source hands out.
TW_HANDLE OneValue(uint16_t type, int32_t item) {
  TW_HANDLE h = TwAlloc(sizeof(TW_ONEVALUE));
  if (h == nullptr) return nullptr;
  auto* v = static_cast<TW_ONEVALUE*>(TwLock(h));
  v->ItemType = type;
  // Two-byte types keep their low 16 bits, so -1 as TWTY_INT16 is stored as 0xFFFF and not with
  // its sign spread over the upper half.
  v->Item = static_cast<uint32_t>(item) & (ItemSize(type) == 2 ? 0xFFFFu : 0xFFFFFFFFu);
  return h;
}

// Writes the item byte by byte, lowest first, so it may start at an odd or unaligned place in the
// container.
void PutItem(uint8_t* at, uint16_t type, int32_t v) {
  for (std::size_t i = 0; i < ItemSize(type); ++i)
    at[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TW_HANDLE List(uint16_t conType, uint16_t type, const std::vector<int32_t>& items,
               uint32_t current) {
  // An enumeration's head is type (2), count (4), current index (4) and default index (4), 14
  // bytes; an array has just type and count, 6 bytes. The items follow without gaps.
  const std::size_t head = conType == TWON_ENUMERATION ? 14 : 6;
  TW_HANDLE h = TwAlloc(head + ItemSize(type) * items.size());
  if (h == nullptr) return nullptr;
  auto* p = static_cast<uint8_t*>(TwLock(h));
  std::memcpy(p, &type, 2);
  const auto n = static_cast<uint32_t>(items.size());
  std::memcpy(p + 2, &n, 4);
  if (conType == TWON_ENUMERATION) {
    // The current index fills both index fields, so the value set now is also given as the
    // default.
    std::memcpy(p + 6, &current, 4);
    std::memcpy(p + 10, &current, 4);
  }
  for (std::size_t i = 0; i < items.size(); ++i) PutItem(p + head + ItemSize(type) * i, type, items[i]);
  return h;
}

TW_HANDLE Range(double min, double max, double step, double current) {
  TW_HANDLE h = TwAlloc(22);
  if (h == nullptr) return nullptr;
  auto* p = static_cast<uint8_t*>(TwLock(h));
  const uint16_t type = TWTY_FIX32;
  std::memcpy(p, &type, 2);
  // The order is TWAIN's: minimum, maximum, step, default, current. With the 2-byte type in front
  // that makes 2 + 5 * 4 = 22 bytes. A SANE range without a quant gets a step of 1.
  const double fields[5] = {min, max, step > 0 ? step : 1, current, current};
  for (int i = 0; i < 5; ++i) PutItem(p + 2 + 4 * i, type, Raw(ToFix(fields[i])));
  return h;
}

// The value a one-value container carries, as a number (Fix32 as real).
bool ReadOneValue(const TW_CAPABILITY& cap, double& value) {
  // The size is checked before the item is read, as the container comes from the caller.
  if (cap.ConType != TWON_ONEVALUE || TwSize(cap.hContainer) < sizeof(TW_ONEVALUE)) return false;
  const auto* v = static_cast<const TW_ONEVALUE*>(TwLock(cap.hContainer));
  switch (v->ItemType) {
    case TWTY_FIX32: {
      TW_FIX32 f;
      std::memcpy(&f, &v->Item, 4);
      value = FromFix(f);
      return true;
    }
    case TWTY_UINT16:
    case TWTY_BOOL: value = v->Item & 0xFFFF; return true;
    // The sign has to be restored from 16 bits: 0xFFFF is -1 here but 65535 as TWTY_UINT16.
    case TWTY_INT16: value = static_cast<int16_t>(v->Item & 0xFFFF); return true;
    default: return false;
  }
}

// One open source: a SANE device and the page it is scanning.
struct Source {
  uint32_t id = 0;
  std::string displayName;
  std::unique_ptr<sane::SaneDevice> dev;
  // Remembered and reported back; which transfer really runs follows from the request the caller
  // sends, to MemoryStrip or to Native.
  uint16_t xferMech = TWSX_NATIVE;
  bool indicators = true;
  // Kept even while the flatbed is selected, so a later CAP_FEEDERENABLED can go straight to the
  // duplex entry.
  bool duplexEnabled = false;
  CTwainWindow* parent = nullptr;
  bool started = false;  // a page is started (sane_start answered)
  bool eof = false;
  bool cancelled = false;  // the running scan was stopped: no next sheet
  bool feederEmpty = false;  // the feeder said it had no more paper
  sane::Parameters params;
  bool lineart = false;
  // Lines already handed out in strips, the YOffset of the next one.
  int32_t rowsDone = 0;
  std::vector<uint8_t> carry;  // a partial row of the last strip
  // The frame last set and the area SANE made of it: asked again, the
  // source answers with the frame it was given while SANE keeps that area
  // (its rounding would otherwise make every scan set the frame anew).
  bool frameSet = false;
  TW_FRAME frame{};
  // Left, top, right and bottom in inches, as GetScanArea read them back after the frame was set.
  double area[4] = {};
};

class CSaneSourceManager final : public TwainSourceManager {
 public:
  explicit CSaneSourceManager(sane::NetworkScanners network) : network_(std::move(network)) {}
  uint16_t Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, uint32_t dg, uint16_t dat, uint16_t msg,
                 void* data) override;
  void CancelAsync() override;

 private:
  uint16_t Fail(uint16_t condition, const std::string& why = std::string());
  uint16_t Manager(uint16_t dat, uint16_t msg, void* data);
  uint16_t Capability(uint16_t msg, TW_CAPABILITY& cap);
  uint16_t GetCap(uint16_t msg, TW_CAPABILITY& cap);
  uint16_t SetCap(TW_CAPABILITY& cap);
  uint16_t UserInterface(uint16_t msg, TW_USERINTERFACE& ui);
  uint16_t Event(TW_EVENT& ev);
  uint16_t Pending(uint16_t msg, TW_PENDINGXFERS& p);
  uint16_t ImageInfo(TW_IMAGEINFO& info);
  uint16_t Layout(uint16_t msg, TW_IMAGELAYOUT& layout);
  uint16_t MemoryStrip(TW_IMAGEMEMXFER& x);
  uint16_t Native(TW_HANDLE* out);
  bool EnsureStarted();
  void StopPage();  // cancels a page that was started
  void Post(int64_t event);
  std::vector<uint16_t> SupportedCaps();
  bool FeederLoaded();
  // The scanner's settings dialog; false when the user cancelled it.
  bool AskSettings(Source& s);

  // Scanners that MSG_OPENDSM leaves out of the list.
  const sane::NetworkScanners network_;
  std::shared_ptr<sane::SaneLibrary> library_;
  std::vector<sane::DeviceInfo> devices_;
  // Runs parallel to devices_: the same index is the same scanner, so the two must be filled
  // together.
  std::vector<std::string> names_;
  std::size_t next_ = 0;
  // Goes up with each source opened. A message still waiting from an earlier source then carries
  // another id, and Event does not take it for the present one.
  uint32_t nextId_ = 1;
  uint16_t condition_ = TWCC_SUCCESS;
  std::mutex sourceMutex_;  // guards source_ against CancelAsync
  std::unique_ptr<Source> source_;
  // The user stopped the running scan.  A backend may answer the cancel
  // with the end of the page instead of "cancelled": the page is still
  // not a page, and no next sheet is drawn in.
  std::atomic<bool> cancelAsked_{false};
  // What the user set in a scanner's dialog (by device), put into the
  // device again whenever it is opened.
  std::map<std::string, std::vector<sane::OptionSetting>> kept_;
};

// Returns TWRC_FAILURE, so a caller can end with "return Fail(...)". The reason is logged when one
// is given.
uint16_t CSaneSourceManager::Fail(uint16_t condition, const std::string& why) {
  condition_ = condition;
  if (!why.empty()) ScanLog("SANE: " + why);
  return TWRC_FAILURE;
}

void CSaneSourceManager::CancelAsync() {
  // The flag goes up before the device is told, so that an end of page brought about by the cancel
  // is already recognised as a stop by the reading thread. The lock then keeps the device from
  // being destroyed during Cancel.
  cancelAsked_ = true;
  std::lock_guard<std::mutex> lock(sourceMutex_);
  if (source_ && source_->dev) source_->dev->Cancel();
}

uint16_t CSaneSourceManager::Entry(TW_IDENTITY*, TW_IDENTITY* dest, uint32_t dg, uint16_t dat,
                                   uint16_t msg, void* data) {
  condition_ = TWCC_SUCCESS;
  if (data == nullptr && dat != DAT_NULL) return Fail(TWCC_BADVALUE);
  // No destination means the request is for the manager itself; anything else must name the source
  // that is open now.
  if (dest == nullptr) return Manager(dat, msg, data);
  if (!source_ || dest->Id != source_->id) return Fail(TWCC_BADDEST);
  if (dg == DG_CONTROL) {
    switch (dat) {
      case DAT_CAPABILITY: return Capability(msg, *static_cast<TW_CAPABILITY*>(data));
      case DAT_EVENT: return Event(*static_cast<TW_EVENT*>(data));
      case DAT_USERINTERFACE: return UserInterface(msg, *static_cast<TW_USERINTERFACE*>(data));
      case DAT_PENDINGXFERS: return Pending(msg, *static_cast<TW_PENDINGXFERS*>(data));
      case DAT_SETUPMEMXFER: {
        auto* m = static_cast<TW_SETUPMEMXFER*>(data);
        // The smallest strip is one line, because MemoryStrip refuses less. With lines of 2550
        // bytes the answer is 2550, 1048576 and 262144; before a page is started the line length
        // is unknown and 1 is given.
        const uint32_t line = source_->started && source_->params.bytesPerLine > 0
                                  ? static_cast<uint32_t>(source_->params.bytesPerLine)
                                  : 1;
        *m = TW_SETUPMEMXFER{line, std::max(kPreferredStrip * 4, line), std::max(kPreferredStrip, line)};
        return TWRC_SUCCESS;
      }
      case DAT_STATUS: {
        auto* s = static_cast<TW_STATUS*>(data);
        s->ConditionCode = condition_;
        return TWRC_SUCCESS;
      }
      default: return Fail(TWCC_BADPROTOCOL);
    }
  }
  // Of the image requests just the layout can be set; the others are answered for MSG_GET alone.
  if (dg != DG_IMAGE || msg != MSG_GET) {
    if (dg == DG_IMAGE && dat == DAT_IMAGELAYOUT) return Layout(msg, *static_cast<TW_IMAGELAYOUT*>(data));
    return Fail(TWCC_BADPROTOCOL);
  }
  switch (dat) {
    case DAT_IMAGEINFO: return ImageInfo(*static_cast<TW_IMAGEINFO*>(data));
    case DAT_IMAGELAYOUT: return Layout(msg, *static_cast<TW_IMAGELAYOUT*>(data));
    case DAT_IMAGEMEMXFER: return MemoryStrip(*static_cast<TW_IMAGEMEMXFER*>(data));
    case DAT_IMAGENATIVEXFER: return Native(static_cast<TW_HANDLE*>(data));
    default: return Fail(TWCC_BADPROTOCOL);
  }
}

uint16_t CSaneSourceManager::Manager(uint16_t dat, uint16_t msg, void* data) {
  if (dat == DAT_PARENT) {
    if (msg == MSG_OPENDSM) {
      library_ = sane::SaneLibrary::Get();
      if (!library_) return Fail(TWCC_BUMMER, "SANE cannot be initialised");
      devices_.clear();
      for (auto& d : library_->Devices())
        if (!sane::IsNetworkScanner(network_, d)) devices_.push_back(d);
      // 33 characters and the closing NUL fill the 34 bytes of a TWAIN name. MSG_OPENDS finds the
      // scanner by this name, so two of the same model need the numbers DisplayNames adds.
      names_ = sane::DisplayNames(devices_, 33);
      return TWRC_SUCCESS;
    }
    if (msg == MSG_CLOSEDSM) {
      {
        // The source goes first, so its device is closed while this manager still holds the
        // library.
        std::lock_guard<std::mutex> lock(sourceMutex_);
        source_.reset();
      }
      library_.reset();
      return TWRC_SUCCESS;
    }
    return Fail(TWCC_BADPROTOCOL);
  }
  if (dat == DAT_STATUS) {
    static_cast<TW_STATUS*>(data)->ConditionCode = condition_;
    return TWRC_SUCCESS;
  }
  if (dat != DAT_IDENTITY) return Fail(TWCC_BADPROTOCOL);
  auto* id = static_cast<TW_IDENTITY*>(data);
  switch (msg) {
    case MSG_GETFIRST:
      next_ = 0;
      [[fallthrough]];
    case MSG_GETNEXT:
      if (next_ >= names_.size()) return TWRC_ENDOFLIST;
      *id = TW_IDENTITY{};
      // Position in the list, counted from 1. MSG_OPENDS replaces it with the id that Entry
      // compares.
      id->Id = static_cast<uint32_t>(next_ + 1);
      CopyStr32(id->ProductName, names_[next_]);
      CopyStr32(id->Manufacturer, devices_[next_].vendor);
      CopyStr32(id->ProductFamily, devices_[next_].model);
      ++next_;
      return TWRC_SUCCESS;
    case MSG_GETDEFAULT:
      if (names_.empty()) return Fail(TWCC_NODS);
      CopyStr32(id->ProductName, names_[0]);
      return TWRC_SUCCESS;
    case MSG_OPENDS: {
      // One source at a time: the open one must be closed first.
      if (source_) return Fail(TWCC_SEQERROR);
      // The length is bounded because a name that fills the field may lack its NUL.
      const std::string wanted(id->ProductName, strnlen(id->ProductName, 34));
      std::size_t i = 0;
      // An empty name leaves i at 0 and so opens the first scanner; a name not in the list runs to
      // the end and gives TWCC_NODS.
      if (!wanted.empty()) {
        while (i < names_.size() && names_[i] != wanted) ++i;
      }
      if (i >= names_.size()) return Fail(TWCC_NODS);
      std::string error;
      auto dev = sane::SaneDevice::Open(devices_[i].name, &error);
      if (!dev) return Fail(TWCC_OPERATIONERROR, "cannot open " + devices_[i].name + ": " + error);
      // Puts back what the user chose in the scanner's dialog earlier. The result is not looked
      // at: an option refused now does not keep the scanner from opening.
      if (const auto kept = kept_.find(devices_[i].name); kept != kept_.end())
        sane::ApplySettings(*dev, kept->second);
      auto src = std::make_unique<Source>();
      src->id = nextId_++;
      src->displayName = names_[i];
      src->dev = std::move(dev);
      id->Id = src->id;
      CopyStr32(id->ProductName, names_[i]);
      // Locked for the hand-over alone, so CancelAsync does not have to wait while the device is
      // being opened.
      std::lock_guard<std::mutex> lock(sourceMutex_);
      source_ = std::move(src);
      return TWRC_SUCCESS;
    }
    case MSG_CLOSEDS: {
      // Ends a running page while the device still exists. The lock is taken afterwards, for the
      // moment source_ is emptied.
      StopPage();
      std::lock_guard<std::mutex> lock(sourceMutex_);
      source_.reset();
      return TWRC_SUCCESS;
    }
    default: return Fail(TWCC_BADPROTOCOL);
  }
}

// Makes the device ready for option changes and forgets the page. Without a source it does
// nothing, so it may be called at such times too. The parameters stay, but EnsureStarted reads
// them again for the next page.
void CSaneSourceManager::StopPage() {
  if (!source_) return;
  source_->dev->EndPage();
  source_->started = source_->eof = false;
  source_->carry.clear();
  source_->rowsDone = 0;
}

// Safe to repeat: a page that is already started is left as it is. ImageInfo, MemoryStrip and
// Native call it first, so whichever comes first starts the page. On false the condition has been
// set by Fail.
bool CSaneSourceManager::EnsureStarted() {
  Source& s = *source_;
  if (s.started) return true;
  const Status st = s.dev->Start();
  // Set at each start, so a sheet that is drawn in clears the mark again. FeederLoaded falls back
  // on it.
  s.feederEmpty = st == Status::kNoDocs;
  if (st != Status::kGood) {
    Fail(st == Status::kNoDocs ? TWCC_OPERATIONERROR : TWCC_BUMMER,
         std::string("sane_start: ") + sane::StatusText(st));
    return false;
  }
  s.started = true;
  s.eof = false;
  s.rowsDone = 0;
  s.carry.clear();
  // Asked after the start, when SANE's answer holds for the page at hand and is no longer an
  // estimate.
  if (!s.dev->GetParameters(s.params)) s.params = sane::Parameters{};
  s.lineart = s.params.depth == 1;
  return true;
}

void CSaneSourceManager::Post(int64_t event) {
  // Without a parent window, as after MSG_DISABLEDS, the event is dropped.
  if (source_ && source_->parent != nullptr)
    source_->parent->PostMessage(TwMessage{kWmSourceEvent, source_->id, event});
}

bool CSaneSourceManager::FeederLoaded() {
  Source& s = *source_;
  if (sane::CurrentSource(*s.dev) == sane::SourceKind::kFlatbed) return false;
  // A page under way from the feeder is proof enough of paper, and the sensor is not asked.
  if (s.started) return true;
  // A paper sensor answers where the scanner has one.  Otherwise only
  // feeding would tell, and a sheet fed to ask is a sheet lost: the feeder
  // counts as loaded until it said it was empty.
  double sensor = 0;
  if (s.dev->GetNumber("page-loaded", sensor)) return sensor != 0;
  return !s.feederEmpty;
}

// Built from the options the device has now, so the list can change with them. The resolution and
// the other settings appear where the matching option exists, the feeder's where "source" has an
// entry for one.
std::vector<uint16_t> CSaneSourceManager::SupportedCaps() {
  sane::SaneDevice& d = *source_->dev;
  std::vector<uint16_t> caps = {CAP_XFERCOUNT,    ICAP_XFERMECH,    ICAP_PIXELTYPE,
                                ICAP_UNITS,       ICAP_PIXELFLAVOR, ICAP_BITDEPTH,
                                CAP_DEVICEONLINE, CAP_INDICATORS,   CAP_PAPERDETECTABLE};
  if (d.Find("resolution")) caps.insert(caps.end(), {ICAP_XRESOLUTION, ICAP_YRESOLUTION});
  if (d.Find("brightness")) caps.push_back(ICAP_BRIGHTNESS);
  if (d.Find("contrast")) caps.push_back(ICAP_CONTRAST);
  if (d.Find("threshold")) caps.push_back(ICAP_THRESHOLD);
  double w, h;
  if (sane::BedSize(d, w, h)) caps.insert(caps.end(), {ICAP_PHYSICALWIDTH, ICAP_PHYSICALHEIGHT});
  if (!sane::FeederSource(d).empty() || !sane::DuplexSource(d).empty())
    caps.insert(caps.end(), {CAP_FEEDERENABLED, CAP_FEEDERLOADED, CAP_DUPLEX, CAP_DUPLEXENABLED});
  return caps;
}

uint16_t CSaneSourceManager::Capability(uint16_t msg, TW_CAPABILITY& cap) {
  if (msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT) return GetCap(msg, cap);
  if (msg == MSG_SET) return SetCap(cap);
  if (msg == MSG_RESET) return TWRC_SUCCESS;
  return Fail(TWCC_CAPBADOPERATION);
}

uint16_t CSaneSourceManager::GetCap(uint16_t msg, TW_CAPABILITY& cap) {
  Source& s = *source_;
  sane::SaneDevice& d = *s.dev;
  // MSG_GET asks for the choices as a range or list; MSG_GETCURRENT and MSG_GETDEFAULT both get
  // the value set now.
  const bool current = msg != MSG_GET;
  auto one = [&](uint16_t type, int32_t v) {
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = OneValue(type, v);
    return cap.hContainer ? TWRC_SUCCESS : Fail(TWCC_LOWMEMORY);
  };
  // Offers a numeric option in the form its constraint has: a range, an enumeration, or a single
  // value when there is neither or just the current one is wanted.
  auto numberCap = [&](const std::string& option) -> uint16_t {
    double v = 0;
    if (!d.GetNumber(option, v)) return Fail(TWCC_CAPUNSUPPORTED);
    const sane::Option* o = d.Find(option);
    if (!current && o->constraint.kind == sane::Constraint::kRange) {
      cap.ConType = TWON_RANGE;
      cap.hContainer = Range(o->constraint.min, o->constraint.max, o->constraint.quant, v);
      return cap.hContainer ? TWRC_SUCCESS : Fail(TWCC_LOWMEMORY);
    }
    if (!current && o->constraint.kind == sane::Constraint::kNumbers) {
      std::vector<int32_t> items;
      // Index of the current value: with 75, 150, 300, 600 and 300 set it becomes 2. It stays 0
      // when the value is not in the list.
      uint32_t at = 0;
      for (double n : o->constraint.numbers) {
        if (n == v) at = static_cast<uint32_t>(items.size());
        items.push_back(Raw(ToFix(n)));
      }
      cap.ConType = TWON_ENUMERATION;
      cap.hContainer = List(TWON_ENUMERATION, TWTY_FIX32, items, at);
      return cap.hContainer ? TWRC_SUCCESS : Fail(TWCC_LOWMEMORY);
    }
    return one(TWTY_FIX32, Raw(ToFix(v)));
  };
  switch (cap.Cap) {
    case CAP_SUPPORTEDCAPS: {
      std::vector<int32_t> items;
      for (uint16_t c : SupportedCaps()) items.push_back(c);
      cap.ConType = TWON_ARRAY;
      cap.hContainer = List(TWON_ARRAY, TWTY_UINT16, items, 0);
      return cap.hContainer ? TWRC_SUCCESS : Fail(TWCC_LOWMEMORY);
    }
    // In TWAIN -1 stands for as many pages as there are.
    case CAP_XFERCOUNT: return one(TWTY_INT16, -1);
    case ICAP_XFERMECH:
      if (current) return one(TWTY_UINT16, s.xferMech);
      cap.ConType = TWON_ENUMERATION;
      cap.hContainer = List(TWON_ENUMERATION, TWTY_UINT16, {TWSX_NATIVE, TWSX_MEMORY},
                            s.xferMech == TWSX_MEMORY ? 1 : 0);
      return TWRC_SUCCESS;
    case ICAP_PIXELTYPE: {
      const int16_t now = sane::CurrentPixelType(d);
      if (current) return one(TWTY_UINT16, now);
      std::vector<int32_t> items;
      uint32_t at = 0;
      for (int16_t t : sane::PixelTypes(d)) {
        if (t == now) at = static_cast<uint32_t>(items.size());
        items.push_back(t);
      }
      cap.ConType = TWON_ENUMERATION;
      cap.hContainer = List(TWON_ENUMERATION, TWTY_UINT16, items, at);
      return TWRC_SUCCESS;
    }
    case ICAP_UNITS: return one(TWTY_UINT16, TWUN_INCHES);
    // Chocolate means that 0 is black. MemoryStrip and Native turn SANE's line art round to keep
    // this promise.
    case ICAP_PIXELFLAVOR: return one(TWTY_UINT16, TWPF_CHOCOLATE);
    case ICAP_BITDEPTH: return one(TWTY_UINT16, sane::CurrentPixelType(d) == 0 ? 1 : 8);
    case CAP_DEVICEONLINE: return one(TWTY_BOOL, 1);
    case CAP_INDICATORS: return one(TWTY_BOOL, s.indicators ? 1 : 0);
    case CAP_PAPERDETECTABLE: return one(TWTY_BOOL, 0);
    // A scanner with separate axes may have just "x-resolution"; the common option is preferred.
    case ICAP_XRESOLUTION: return numberCap(d.Find("resolution") ? "resolution" : "x-resolution");
    case ICAP_YRESOLUTION:
      return numberCap(d.Find("y-resolution") ? "y-resolution" : "resolution");
    case ICAP_BRIGHTNESS: return numberCap("brightness");
    case ICAP_CONTRAST: return numberCap("contrast");
    case ICAP_THRESHOLD: return numberCap("threshold");
    case ICAP_PHYSICALWIDTH:
    case ICAP_PHYSICALHEIGHT: {
      double w, h;
      if (!sane::BedSize(d, w, h)) return Fail(TWCC_CAPUNSUPPORTED);
      return one(TWTY_FIX32, Raw(ToFix(cap.Cap == ICAP_PHYSICALWIDTH ? w : h)));
    }
    case CAP_FEEDERENABLED:
      if (sane::FeederSource(d).empty() && sane::DuplexSource(d).empty())
        return Fail(TWCC_CAPUNSUPPORTED);
      return one(TWTY_BOOL, sane::CurrentSource(d) != sane::SourceKind::kFlatbed ? 1 : 0);
    case CAP_FEEDERLOADED:
      if (sane::FeederSource(d).empty() && sane::DuplexSource(d).empty())
        return Fail(TWCC_CAPUNSUPPORTED);
      return one(TWTY_BOOL, FeederLoaded() ? 1 : 0);
    case CAP_DUPLEX: return one(TWTY_UINT16, sane::DuplexSource(d).empty() ? 0 : 1);
    // Reports the stored wish, which can be set while the flatbed is selected.
    case CAP_DUPLEXENABLED: return one(TWTY_BOOL, s.duplexEnabled ? 1 : 0);
    default: return Fail(TWCC_CAPUNSUPPORTED);
  }
}

uint16_t CSaneSourceManager::SetCap(TW_CAPABILITY& cap) {
  Source& s = *source_;
  sane::SaneDevice& d = *s.dev;
  double v = 0;
  if (!ReadOneValue(cap, v)) return Fail(TWCC_BADVALUE);
  // Options cannot change while a page is being scanned.
  auto change = [&] { StopPage(); };
  // Sets a numeric option. A value that is already set returns before the page is stopped, so
  // repeating a setting does not cost a running scan.
  auto setNumber = [&](const std::string& option) -> uint16_t {
    if (!d.Find(option)) return Fail(TWCC_CAPUNSUPPORTED);
    double now = 0;
    if (d.GetNumber(option, now) && now == v) return TWRC_SUCCESS;
    change();
    double actual = v;
    const Status st = d.SetNumber(option, v, &actual);
    if (st != Status::kGood) return Fail(TWCC_BADVALUE, option + ": " + sane::StatusText(st));
    // The device may settle on another value: asked for 310 and set to 300, the answer is
    // TWRC_CHECKSTATUS, which tells the caller to read the value again.
    return actual == v ? TWRC_SUCCESS : TWRC_CHECKSTATUS;
  };
  switch (cap.Cap) {
    case ICAP_XFERMECH:
      if (v != TWSX_NATIVE && v != TWSX_MEMORY) return Fail(TWCC_BADVALUE);
      s.xferMech = static_cast<uint16_t>(v);
      return TWRC_SUCCESS;
    case ICAP_PIXELTYPE: {
      // As in setNumber, the page is stopped just for a real change.
      if (sane::CurrentPixelType(d) == static_cast<int16_t>(v)) return TWRC_SUCCESS;
      change();
      return sane::SetPixelType(d, static_cast<int16_t>(v)) ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    }
    case ICAP_UNITS: return v == TWUN_INCHES ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    case ICAP_PIXELFLAVOR: return v == TWPF_CHOCOLATE ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    case ICAP_BITDEPTH: {
      // The depth follows from the pixel type, so this accepts the matching value and changes
      // nothing.
      const double want = sane::CurrentPixelType(d) == 0 ? 1 : 8;
      return v == want ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    }
    case CAP_INDICATORS: s.indicators = v != 0; return TWRC_SUCCESS;
    case ICAP_XRESOLUTION: return setNumber(d.Find("resolution") ? "resolution" : "x-resolution");
    case ICAP_YRESOLUTION:
      if (!d.Find("y-resolution")) {
        double x = 0;
        // One option serves both axes, so Y can do no more than agree with X, and X must be set
        // first: 300 passes once the resolution is 300 and fails while it is still 75.
        return d.GetNumber("resolution", x) && std::fabs(x - v) < 0.5 ? TWRC_SUCCESS
                                                                      : Fail(TWCC_BADVALUE);
      }
      return setNumber("y-resolution");
    case ICAP_BRIGHTNESS: return setNumber("brightness");
    case ICAP_CONTRAST: return setNumber("contrast");
    case ICAP_THRESHOLD: return setNumber("threshold");
    case CAP_FEEDERENABLED: {
      // Turning the feeder on picks the duplex entry when duplex was asked for and exists, and the
      // one-sided entry otherwise.
      const auto kind = v == 0              ? sane::SourceKind::kFlatbed
                        : s.duplexEnabled && !sane::DuplexSource(d).empty() ? sane::SourceKind::kDuplex
                                                                            : sane::SourceKind::kFeeder;
      if (sane::CurrentSource(d) == kind) return TWRC_SUCCESS;
      change();
      return sane::SelectSource(d, kind) ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    }
    case CAP_DUPLEXENABLED: {
      if (v != 0 && sane::DuplexSource(d).empty()) return Fail(TWCC_BADVALUE);
      s.duplexEnabled = v != 0;
      const auto now = sane::CurrentSource(d);
      // On the flatbed the wish is stored and no more; CAP_FEEDERENABLED uses it later. With the
      // feeder selected the source is switched at once.
      if (now == sane::SourceKind::kFlatbed) return TWRC_SUCCESS;
      const auto kind = s.duplexEnabled ? sane::SourceKind::kDuplex : sane::SourceKind::kFeeder;
      if (now == kind) return TWRC_SUCCESS;
      change();
      return sane::SelectSource(d, kind) ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
    }
    default: return Fail(TWCC_CAPUNSUPPORTED);
  }
}

uint16_t CSaneSourceManager::UserInterface(uint16_t msg, TW_USERINTERFACE& ui) {
  Source& s = *source_;
  if (msg == MSG_DISABLEDS) {
    // Stops the page before the parent is forgotten; from then on Post has nowhere to send events.
    StopPage();
    s.parent = nullptr;
    return TWRC_SUCCESS;
  }
  if (msg != MSG_ENABLEDS && msg != MSG_ENABLEDSUIONLY) return Fail(TWCC_BADPROTOCOL);
  s.parent = static_cast<CTwainWindow*>(ui.hParent);
  if (s.parent == nullptr) return Fail(TWCC_BADVALUE);
  // A stop belongs to one scan, so both marks are cleared before the page is started and before a
  // dialog is shown.
  s.cancelled = false;
  cancelAsked_ = false;
  // SANE scanners have no window of their own: the program shows their
  // options when the scanner's dialog is asked for; then enabling starts
  // the page.  A dialog left with Cancel ends the session as the
  // scanner's own would.
  if (ui.ShowUI != 0 && !AskSettings(s)) {
    // Enabling still counts as a success; the caller learns of the end through the close request,
    // as it would from a source's own window.
    Post(kEventCloseRequest);
    return TWRC_SUCCESS;
  }
  if (!EnsureStarted()) return TWRC_FAILURE;
  // Posted once the page is running, so a caller that reacts to MSG_XFERREADY finds it started.
  Post(kEventXferReady);
  return TWRC_SUCCESS;
}

bool CSaneSourceManager::AskSettings(Source& s) {
  // Works on a copy, so leaving the dialog with Cancel drops the edits with it and the device
  // keeps its values.
  std::vector<sane::OptionSetting> settings = sane::ReadSettings(*s.dev);
  bool accepted = false;
  const std::string name = s.displayName;
  // The dialog has to run on the thread of the program's windows. It writes accepted and settings
  // by reference, so this call must not return before the dialog has closed. When it could not be
  // run, that counts as a Cancel.
  if (!s.parent->RunOnUserThread([&] { accepted = sane::ShowScannerOptions(name, settings); }))
    return false;
  if (!accepted) return false;
  // Options must not change during a page, so a running one ends before the settings are applied.
  StopPage();
  if (!sane::ApplySettings(*s.dev, settings))
    ScanLog("SANE: the scanner did not take every setting");
  std::vector<sane::OptionSetting>& kept = kept_[s.dev->Name()];
  for (const sane::OptionSetting& set : settings) {
    // A button is left out because ApplySettings would press it again whenever the scanner is
    // opened.
    if (!set.changed || set.option.type == sane::Option::kButton) continue;
    auto same = std::find_if(kept.begin(), kept.end(), [&](const sane::OptionSetting& k) {
      return k.option.name == set.option.name;
    });
    // The older entry for the same option goes and the new one is put at the end, so an option is
    // kept once and the latest choices are applied last.
    if (same != kept.end()) kept.erase(same);
    kept.push_back(set);
  }
  return true;
}

uint16_t CSaneSourceManager::Event(TW_EVENT& ev) {
  ev.TWMessage = MSG_NULL;
  const auto* m = static_cast<const TwMessage*>(ev.pEvent);
  // Other messages, and those of a source closed in the meantime, go back to the caller's message
  // loop as not ours.
  if (m == nullptr || m->message != kWmSourceEvent || m->wParam != source_->id)
    return TWRC_NOTDSEVENT;
  ev.TWMessage = m->lParam == kEventXferReady ? MSG_XFERREADY : MSG_CLOSEDSREQ;
  return TWRC_DSEVENT;
}

// Ends the page the caller is done with and, for MSG_ENDXFER on a feeder, starts the next sheet at
// once, since starting is the way to find out whether there is one. The count is 0xFFFF, meaning
// more to come but how many is unknown, or 0.
uint16_t CSaneSourceManager::Pending(uint16_t msg, TW_PENDINGXFERS& p) {
  Source& s = *source_;
  if (msg == MSG_GET) {
    p.Count = s.started ? 0xFFFF : 0;
    return TWRC_SUCCESS;
  }
  // Copies the stop into the source, where it holds for the rest of the session until the next
  // MSG_ENABLEDS.
  if (cancelAsked_) s.cancelled = true;
  // The page is over.  What is left of it is read and dropped (a short
  // way), so a feeder's batch goes on; beyond that the page is cancelled.
  if (s.started && !s.eof && msg == MSG_ENDXFER && !s.cancelled) {
    // At most 16 reads of 64 KB, so 1 MB, are thrown away while looking for the end of the page.
    std::vector<uint8_t> sink(64 * 1024);
    for (int reads = 0; reads < 16 && !s.eof; ++reads) {
      int32_t n = 0;
      const Status st = s.dev->Read(sink.data(), static_cast<int32_t>(sink.size()), &n);
      if (st == Status::kEof) s.eof = true;
      else if (st != Status::kGood) break;
    }
  }
  // Asked before the state is cleared, because both the choice to keep the batch going and the
  // next start depend on it.
  const bool feeder = sane::CurrentSource(*s.dev) != sane::SourceKind::kFlatbed;
  // A feeder's batch goes on from a page read to its end; anything else
  // ends the scan.
  if (!(msg == MSG_ENDXFER && feeder && s.eof && !s.cancelled)) s.dev->EndPage();
  // EnsureStarted returns at once while started is set, so it has to be cleared before the next
  // sheet can be drawn in.
  s.started = s.eof = false;
  s.carry.clear();
  p.Count = 0;
  if (msg == MSG_ENDXFER && feeder && !s.cancelled) {
    // The next sheet, as long as the feeder has one.
    if (EnsureStarted()) p.Count = 0xFFFF;
  }
  // No further page, be it an empty feeder, a flatbed, a stop or a failed start: the caller is
  // asked to close the source.
  if (p.Count == 0) Post(kEventCloseRequest);
  return TWRC_SUCCESS;
}

uint16_t CSaneSourceManager::ImageInfo(TW_IMAGEINFO& info) {
  if (!EnsureStarted()) return TWRC_FAILURE;
  Source& s = *source_;
  const sane::Parameters& p = s.params;
  // Takes pages that come in a single frame with 1 or 8 bits a sample. A colour scan sent as
  // separate red, green and blue frames is refused, as nothing here puts them together.
  if (p.frame == sane::Parameters::kOther || !p.lastFrame || (p.depth != 1 && p.depth != 8) ||
      p.bytesPerLine <= 0 || p.pixelsPerLine <= 0) {
    return Fail(TWCC_BADVALUE, "the scanner sends a kind of image this program cannot take");
  }
  info = TW_IMAGEINFO{};
  double dpi = 0;
  if (!s.dev->GetNumber("resolution", dpi)) dpi = 0;
  // One option gives both resolutions; without it they are 0.
  info.XResolution = info.YResolution = ToFix(dpi);
  info.ImageWidth = p.pixelsPerLine;
  // -1 tells the caller that the length is not known beforehand; the rows then have to be counted
  // as they arrive.
  info.ImageLength = p.lines > 0 ? p.lines : -1;
  const int16_t samples = p.frame == sane::Parameters::kRgb ? 3 : 1;
  info.SamplesPerPixel = samples;
  for (int i = 0; i < samples; ++i) info.BitsPerSample[i] = static_cast<int16_t>(p.depth);
  // Colour at depth 8 gives 3 * 8 = 24 bits a pixel, line art 1.
  info.BitsPerPixel = static_cast<int16_t>(p.depth * samples);
  info.PixelType = static_cast<int16_t>(samples == 3 ? TWPT_RGB : p.depth == 1 ? TWPT_BW : TWPT_GRAY);
  return TWRC_SUCCESS;
}

uint16_t CSaneSourceManager::Layout(uint16_t msg, TW_IMAGELAYOUT& layout) {
  Source& s = *source_;
  sane::SaneDevice& d = *s.dev;
  double a[4];
  if (msg == MSG_GET || msg == MSG_GETCURRENT) {
    if (!sane::GetScanArea(d, a[0], a[1], a[2], a[3])) return Fail(TWCC_CAPUNSUPPORTED);
    bool same = s.frameSet;
    // Compares what SANE reports now with what it reported just after the frame was set. If an
    // edge has moved since, through the dialog for example, the stored frame no longer holds and
    // the real area is given.
    for (int i = 0; i < 4 && same; ++i) same = std::fabs(a[i] - s.area[i]) < 1e-9;
    layout = TW_IMAGELAYOUT{same ? s.frame : TW_FRAME{ToFix(a[0]), ToFix(a[1]), ToFix(a[2]), ToFix(a[3])},
                            1, 1, 1};
    return TWRC_SUCCESS;
  }
  if (msg != MSG_SET) return Fail(TWCC_BADPROTOCOL);
  StopPage();
  const TW_FRAME& f = layout.Frame;
  if (!sane::SetScanArea(d, FromFix(f.Left), FromFix(f.Top), FromFix(f.Right), FromFix(f.Bottom)))
    return Fail(TWCC_BADVALUE);
  // The area is read back because the device may round or limit it: a frame 8.5 inches wide may
  // come back as 8.49. Layout then still answers 8.5 while the device stays at 8.49. If it cannot
  // be read back, the stored frame is not used.
  s.frameSet = sane::GetScanArea(d, s.area[0], s.area[1], s.area[2], s.area[3]);
  s.frame = f;
  return TWRC_SUCCESS;
}

// Fills the caller's buffer with whole lines, reading until it is full or the page ends, since one
// sane_read may bring any smaller amount. The caller repeats the call until it gets TWRC_XFERDONE.
uint16_t CSaneSourceManager::MemoryStrip(TW_IMAGEMEMXFER& x) {
  if (!EnsureStarted()) return TWRC_FAILURE;
  Source& s = *source_;
  const auto bpl = static_cast<std::size_t>(std::max(s.params.bytesPerLine, 0));
  // A buffer shorter than a line would give strips without rows that never reach the end of the
  // page.
  if (bpl == 0 || x.Memory.TheMem == nullptr || x.Memory.Length < bpl)
    return Fail(TWCC_BADVALUE, "the strip buffer does not hold a line");
  auto* mem = static_cast<uint8_t*>(x.Memory.TheMem);
  // Rounds down to whole lines: 262144 bytes with lines of 2550 hold 102 rows, 260100 bytes.
  const std::size_t want = x.Memory.Length / bpl * bpl;
  std::size_t filled = std::min(s.carry.size(), want);
  if (filled > 0) std::memcpy(mem, s.carry.data(), filled);
  s.carry.clear();
  while (filled < want && !s.eof) {
    int32_t n = 0;
    const auto ask = static_cast<int32_t>(std::min<std::size_t>(want - filled, INT32_MAX));
    const Status st = s.dev->Read(mem + filled, ask, &n);
    if (st == Status::kGood) {
      filled += static_cast<std::size_t>(std::clamp(n, 0, ask));
    } else if (st == Status::kCancelled || (st == Status::kEof && cancelAsked_)) {
      // An end of page after a stop counts as cancelled too, so a half page is not taken for a
      // finished one. eof stays false, which makes Pending end the page on the device and draw in
      // no further sheet.
      s.started = false;
      s.cancelled = true;
      return TWRC_CANCEL;
    } else if (st == Status::kEof) {
      s.eof = true;
    } else {
      s.started = false;
      return Fail(TWCC_OPERATIONERROR, std::string("sane_read: ") + sane::StatusText(st));
    }
  }
  std::size_t rows = filled / bpl;
  const std::size_t rest = filled % bpl;
  if (rest != 0 && s.eof) {
    // The last line came short: it is kept, its missing end left white.
    std::memset(mem + filled, s.lineart ? 0x00 : 0xFF, bpl - rest);
    // The filled-up line counts as a full row. For line art the filling is 0x00, SANE's white,
    // because the inversion below turns it into 0xFF with the rest.
    ++rows;
  } else if (rest != 0) {
    s.carry.assign(mem + rows * bpl, mem + filled);
  }
  if (s.lineart) {
    // SANE's line art has 1 for black; this side wants 0 for black.
    for (std::size_t i = 0; i < rows * bpl; ++i) mem[i] = static_cast<uint8_t>(~mem[i]);
  }
  x.Compression = 0;
  x.BytesPerRow = static_cast<uint32_t>(bpl);
  x.Columns = static_cast<uint32_t>(s.params.pixelsPerLine);
  x.Rows = static_cast<uint32_t>(rows);
  x.XOffset = 0;
  // The rows handed out before this strip, so it must be taken before rowsDone is raised.
  x.YOffset = static_cast<uint32_t>(s.rowsDone);
  x.BytesWritten = static_cast<uint32_t>(rows * bpl);
  s.rowsDone += static_cast<int32_t>(rows);
  // When the last line just fills the buffer, the end is not known yet: that strip returns
  // TWRC_SUCCESS, and the next call brings 0 rows with TWRC_XFERDONE.
  return s.eof && s.carry.empty() ? TWRC_XFERDONE : TWRC_SUCCESS;
}

// Reads the whole page into memory, then builds a Windows bitmap in one block: header, colour
// table, pixels. The page's height is taken from the bytes that arrived, so it works where SANE
// cannot give the number of lines. On success the handle goes out through the parameter; otherwise
// that stays null.
uint16_t CSaneSourceManager::Native(TW_HANDLE* out) {
  *out = nullptr;
  if (!EnsureStarted()) return TWRC_FAILURE;
  Source& s = *source_;
  const sane::Parameters& p = s.params;
  const auto bpl = static_cast<std::size_t>(std::max(p.bytesPerLine, 0));
  if (bpl == 0) return Fail(TWCC_BADVALUE, "the scanner gives no line length");
  std::vector<uint8_t> image;
  uint8_t buf[64 * 1024];
  for (;;) {
    int32_t n = 0;
    const Status st = s.dev->Read(buf, sizeof buf, &n);
    if (st == Status::kGood) {
      // The count is limited to the buffer's size before it is used as an end pointer.
      image.insert(image.end(), buf, buf + std::clamp<int32_t>(n, 0, sizeof buf));
    } else if (st == Status::kEof && !cancelAsked_) {
      break;
    } else {
      s.started = false;
      if (st == Status::kCancelled || st == Status::kEof) {
        s.cancelled = true;
        return TWRC_CANCEL;
      }
      return Fail(TWCC_OPERATIONERROR, std::string("sane_read: ") + sane::StatusText(st));
    }
  }
  s.eof = true;
  // Rounds up, so a last line that came short is kept: 5000 bytes with lines of 850 make 6 rows,
  // and the missing 100 bytes are filled with white.
  const std::size_t rows = (image.size() + bpl - 1) / bpl;
  image.resize(rows * bpl, s.lineart ? 0x00 : 0xFF);
  const int bits = p.frame == sane::Parameters::kRgb ? 24 : p.depth;
  // Four bytes for each colour: 256 greys take 1024, black and white 8, and 24-bit pixels need no
  // table.
  const std::size_t table = bits == 8 ? 1024 : bits == 1 ? 8 : 0;
  // Bitmap lines are padded to a multiple of 4 bytes: 850 grey pixels are 6800 bits, which gives
  // 213 * 4 = 852 bytes.
  const std::size_t line = (static_cast<std::size_t>(p.pixelsPerLine) * bits + 31) / 32 * 4;
  // SANE's lines and the bitmap's may differ in length either way, so the shorter one limits the
  // copy: 850 of the 852 bytes above.
  const std::size_t data = std::min(bpl, line);
  TW_HANDLE h = TwAlloc(sizeof(BitmapInfoHeader) + table + line * rows);
  if (h == nullptr) return Fail(TWCC_LOWMEMORY);
  auto* dib = static_cast<uint8_t*>(TwLock(h));
  BitmapInfoHeader bh{};
  bh.biSize = 40;
  bh.biWidth = p.pixelsPerLine;
  bh.biHeight = static_cast<int32_t>(rows);
  bh.biPlanes = 1;
  bh.biBitCount = static_cast<uint16_t>(bits);
  bh.biSizeImage = static_cast<uint32_t>(line * rows);
  // The bitmap wants pixels per metre: 300 dpi * 10000 / 254 gives 11811. Without a resolution the
  // fields stay 0.
  double dpi = 0;
  if (s.dev->GetNumber("resolution", dpi))
    bh.biXPelsPerMeter = bh.biYPelsPerMeter = static_cast<int32_t>(dpi * 10000 / 254);
  std::memcpy(dib, &bh, sizeof bh);
  uint8_t* colours = dib + sizeof bh;
  if (bits == 1) std::memset(colours + 4, 0xFF, 3);  // 0 black, 1 white
  if (bits == 8)
    for (int i = 0; i < 256; ++i) std::memset(colours + 4 * i, i, 3);
  uint8_t* pixels = colours + table;
  for (std::size_t y = 0; y < rows; ++y) {
    uint8_t* to = pixels + line * (rows - 1 - y);  // bottom line first
    const uint8_t* from = image.data() + bpl * y;
    std::memcpy(to, from, data);
    // SANE has 1 for black, while the table above makes 0 black.
    if (bits == 1)
      for (std::size_t i = 0; i < data; ++i) to[i] = static_cast<uint8_t>(~to[i]);
    // SANE sends red, green, blue and a bitmap holds blue, green, red, so the outer two change
    // places in each pixel.
    if (bits == 24)
      for (std::size_t i = 0; i + 2 < data; i += 3) std::swap(to[i], to[i + 2]);
  }
  *out = h;
  return TWRC_XFERDONE;
}

}  // namespace

// Nothing of SANE is touched yet; the library is fetched with MSG_OPENDSM.
std::unique_ptr<TwainSourceManager> MakeSaneSourceManager(const sane::NetworkScanners& network) {
  return std::make_unique<CSaneSourceManager>(network);
}

}  // namespace capturon::twain
