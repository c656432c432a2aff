// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/sanedevice.h"

#include <cmath>
#include <cstring>

#include "controls/scanner/sanefunctions.h"
#include "platform/core/errors.h"
#include "platform/core/module.h"

namespace capturon::sane {
namespace {

// Wraps SANE's C calls, reached through the gSane table, in counted library holders and devices
// that own one handle each. SaneLibrary::Get loads the module and initialises SANE for the first
// holder; each SaneDevice keeps a holder, so SANE outlives its handle. Opening fills options_,
// which the getters and setters search by name, and scanning_ decides whether values come from the
// backend or from the kept maps. A page runs through Start, Read until a status other than kGood,
// then EndPage.
int gHolders = 0;  // under SaneLibrary::Mutex()
// SANE's calls, from the module loaded by the first SaneLibrary::Get; set
// under SaneLibrary::Mutex() before any device exists, never changed after.
const SaneFunctions* gSane = nullptr;
std::string gLoadError;  // why the module could not be loaded

// The caller holds SaneLibrary::Mutex(). A loaded table is kept for good, while a failed load is
// tried again at the next Get.
bool LoadSane() {
  if (gSane != nullptr) return true;
  try {
    gSane = zt::ModuleTable<SaneFunctions>(kSaneModule, kSaneFactory);
  } catch (const zt::Error& e) {
    gLoadError = e.Description();
    return false;
  }
  return gSane != nullptr;
}

Status FromSane(SANE_Status s) {
  switch (s) {
    case SANE_STATUS_GOOD: return Status::kGood;
    case SANE_STATUS_UNSUPPORTED: return Status::kUnsupported;
    case SANE_STATUS_CANCELLED: return Status::kCancelled;
    case SANE_STATUS_DEVICE_BUSY: return Status::kDeviceBusy;
    case SANE_STATUS_INVAL: return Status::kInvalid;
    case SANE_STATUS_EOF: return Status::kEof;
    case SANE_STATUS_JAMMED: return Status::kJammed;
    case SANE_STATUS_NO_DOCS: return Status::kNoDocs;
    case SANE_STATUS_COVER_OPEN: return Status::kCoverOpen;
    case SANE_STATUS_IO_ERROR: return Status::kIoError;
    case SANE_STATUS_NO_MEM: return Status::kNoMemory;
    case SANE_STATUS_ACCESS_DENIED: return Status::kAccessDenied;
    // Codes without a case of their own end up here, and StatusText answers them with its default
    // text.
    default: return Status::kOther;
  }
}

std::string Text(SANE_String_Const s) { return s ? std::string(s) : std::string(); }

}  // namespace

const char* StatusText(Status status) {
  switch (status) {
    case Status::kGood: return "Success";
    case Status::kUnsupported: return "Operation not supported";
    case Status::kCancelled: return "Operation was cancelled";
    case Status::kDeviceBusy: return "Device busy";
    case Status::kInvalid: return "Invalid argument";
    case Status::kEof: return "End of file reached";
    case Status::kJammed: return "Document feeder jammed";
    case Status::kNoDocs: return "Document feeder out of documents";
    case Status::kCoverOpen: return "Scanner cover is open";
    case Status::kIoError: return "Error during device I/O";
    case Status::kNoMemory: return "Out of memory";
    case Status::kAccessDenied: return "Access to resource has been denied";
    default: return "Unknown SANE status";
  }
}

// Without a colon find gives npos, and substr then returns the whole name.
std::string DeviceInfo::Backend() const { return name.substr(0, name.find(':')); }

std::mutex& SaneLibrary::Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<SaneLibrary> SaneLibrary::Get() {
  std::lock_guard<std::mutex> lock(Mutex());
  if (gHolders == 0) {
    // Both failures return before gHolders is raised, so the count stays 0 and the next Get starts
    // over.
    if (!LoadSane()) return nullptr;
    SANE_Int version = 0;
    if (gSane->init(&version, nullptr) != SANE_STATUS_GOOD) return nullptr;
  }
  ++gHolders;
  // Every call makes a separate object that stands for one count; copies of the returned pointer
  // share that count.
  return std::shared_ptr<SaneLibrary>(new SaneLibrary);
}

SaneLibrary::~SaneLibrary() {
  std::lock_guard<std::mutex> lock(Mutex());
  if (--gHolders == 0) gSane->exit();
}

std::vector<DeviceInfo> SaneLibrary::Devices() {
  std::lock_guard<std::mutex> lock(Mutex());
  const SANE_Device** list = nullptr;
  std::vector<DeviceInfo> out;
  if (gSane->getDevices(&list, SANE_FALSE) != SANE_STATUS_GOOD || list == nullptr) return out;
  // The list belongs to SANE and ends with a null pointer. Its strings are copied while the lock
  // is held, because a later listing may invalidate them.
  for (const SANE_Device** d = list; *d != nullptr; ++d)
    out.push_back({Text((*d)->name), Text((*d)->vendor), Text((*d)->model), Text((*d)->type)});
  return out;
}

std::unique_ptr<SaneDevice> SaneDevice::Open(const std::string& name, std::string* error) {
  auto lib = SaneLibrary::Get();
  if (!lib) {
    if (error) {
      std::lock_guard<std::mutex> lock(SaneLibrary::Mutex());
      *error = gLoadError.empty() ? "SANE cannot be initialised"
                                  : "SANE cannot be initialised: " + gLoadError;
    }
    return nullptr;
  }
  std::unique_ptr<SaneDevice> dev(new SaneDevice);
  dev->library_ = lib;
  dev->name_ = name;
  SANE_Status s;
  {
    // The lock covers only the open call. The mutex is not recursive, and the failure return below
    // destroys dev and lib, whose SaneLibrary destructor takes it again.
    std::lock_guard<std::mutex> lock(SaneLibrary::Mutex());
    SANE_Handle h = nullptr;
    s = gSane->open(name.c_str(), &h);
    dev->handle_ = h;
  }
  if (s != SANE_STATUS_GOOD || dev->handle_ == nullptr) {
    if (error) *error = StatusText(FromSane(s));
    // Cleared so that the destructor does not close a handle that was never opened.
    dev->handle_ = nullptr;
    return nullptr;
  }
  dev->LoadOptions();
  return dev;
}

// Waits for a Cancel in progress before closing. Both locks end with this body, before library_ is
// destroyed, so the last holder can lock the same mutex to end SANE.
SaneDevice::~SaneDevice() {
  std::lock_guard<std::mutex> cancel(cancelMutex_);
  if (handle_ == nullptr) return;
  std::lock_guard<std::mutex> lock(SaneLibrary::Mutex());
  gSane->close(handle_);
  handle_ = nullptr;
}

// Rebuilds the whole list, so every Option pointer or reference obtained earlier is invalid
// afterwards. If the count cannot be read, the list stays empty.
void SaneDevice::LoadOptions() {
  options_.clear();
  // SANE's option 0 holds the number of options, itself included, so the real ones are 1 to n - 1.
  const SANE_Option_Descriptor* count = gSane->getOptionDescriptor(handle_, 0);
  SANE_Int n = 0;
  if (count == nullptr || count->type != SANE_TYPE_INT ||
      gSane->controlOption(handle_, 0, SANE_ACTION_GET_VALUE, &n, nullptr) != SANE_STATUS_GOOD) {
    return;
  }
  for (SANE_Int i = 1; i < n; ++i) {
    const SANE_Option_Descriptor* d = gSane->getOptionDescriptor(handle_, i);
    if (d == nullptr) continue;
    Option o;
    // Kept because missing descriptors are skipped, so a place in options_ need not equal SANE's
    // option number.
    o.index = i;
    o.name = Text(d->name);
    o.title = Text(d->title);
    o.description = Text(d->desc);
    switch (d->type) {
      case SANE_TYPE_BOOL: o.type = Option::kBool; break;
      case SANE_TYPE_INT: o.type = Option::kInt; break;
      case SANE_TYPE_FIXED: o.type = Option::kFixed; break;
      case SANE_TYPE_STRING: o.type = Option::kString; break;
      case SANE_TYPE_BUTTON: o.type = Option::kButton; break;
      default: o.type = Option::kGroup; break;
    }
    // Option::Unit follows the order of SANE's units, which makes the cast valid; larger values
    // are held at the last one.
    o.unit = static_cast<Option::Unit>(std::min<int>(d->unit, Option::kMicrosecond));
    o.size = d->size;
    o.active = SANE_OPTION_IS_ACTIVE(d->cap);
    o.settable = SANE_OPTION_IS_SETTABLE(d->cap);
    auto number = [&](SANE_Word w) {
      // Fixed values carry 16 fraction bits: the word 98304 becomes 1.5.
      return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
    };
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range != nullptr) {
      o.constraint.kind = Constraint::kRange;
      o.constraint.min = number(d->constraint.range->min);
      o.constraint.max = number(d->constraint.range->max);
      o.constraint.quant = number(d->constraint.range->quant);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
      o.constraint.kind = Constraint::kNumbers;
      const SANE_Word* w = d->constraint.word_list;
      // The first word is the count: {3, 75, 150, 300} gives 75, 150 and 300.
      for (SANE_Word k = 1; k <= w[0]; ++k) o.constraint.numbers.push_back(number(w[k]));
    } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
      o.constraint.kind = Constraint::kTexts;
      for (const SANE_String_Const* s = d->constraint.string_list; *s != nullptr; ++s)
        o.constraint.texts.push_back(*s);
    }
    options_.push_back(std::move(o));
  }
}

const Option* SaneDevice::Find(const std::string& name) const {
  for (const Option& o : options_)
    if (o.name == name && o.active) return &o;
  return nullptr;
}

bool SaneDevice::ReadNumber(const Option& o, double& value) {
  if (o.size < static_cast<int>(sizeof(SANE_Word)) ||
      (o.type != Option::kInt && o.type != Option::kFixed && o.type != Option::kBool)) {
    return false;
  }
  // The backend writes o.size bytes, so the buffer must hold the whole option, with one word more
  // to round up: 6 bytes get 2 words. Of an array only the first element is returned and kept.
  std::vector<SANE_Word> words(static_cast<std::size_t>(o.size) / sizeof(SANE_Word) + 1);
  if (gSane->controlOption(handle_, o.index, SANE_ACTION_GET_VALUE, words.data(), nullptr) !=
      SANE_STATUS_GOOD) {
    return false;
  }
  value = o.type == Option::kFixed ? SANE_UNFIX(words[0]) : static_cast<double>(words[0]);
  numbers_[o.name] = value;
  return true;
}

bool SaneDevice::ReadText(const Option& o, std::string& value) {
  if (o.type != Option::kString || o.size <= 0) return false;
  // The extra zero byte ends the text even if the backend fills all o.size bytes.
  std::vector<char> buf(static_cast<std::size_t>(o.size) + 1, '\0');
  if (gSane->controlOption(handle_, o.index, SANE_ACTION_GET_VALUE, buf.data(), nullptr) !=
      SANE_STATUS_GOOD) {
    return false;
  }
  value = buf.data();
  texts_[o.name] = value;
  return true;
}

bool SaneDevice::GetNumber(const std::string& name, double& value) {
  const Option* o = Find(name);
  if (o == nullptr) return false;
  // During a scan the backend is not asked and the kept value answers. It also answers when a read
  // outside a scan fails. An option that is not active gives false even if a value is kept.
  if (!scanning_ && ReadNumber(*o, value)) return true;
  const auto it = numbers_.find(name);
  if (it == numbers_.end()) return false;
  value = it->second;
  return true;
}

bool SaneDevice::GetText(const std::string& name, std::string& value) {
  const Option* o = Find(name);
  if (o == nullptr) return false;
  if (!scanning_ && ReadText(*o, value)) return true;
  const auto it = texts_.find(name);
  if (it == texts_.end()) return false;
  value = it->second;
  return true;
}

Status SaneDevice::SetNumber(const std::string& name, double value, double* actual) {
  const Option* o = Find(name);
  if (o == nullptr || !o->settable || o->size < static_cast<int>(sizeof(SANE_Word)))
    return Status::kUnsupported;
  SANE_Word w;
  // Fixed options take 16 fraction bits, so 0.5 is sent as 32768; integer options are rounded, so
  // 299.6 becomes 300.
  if (o->type == Option::kFixed) w = SANE_FIX(value);
  else if (o->type == Option::kInt) w = static_cast<SANE_Word>(std::lround(value));
  else if (o->type == Option::kBool) w = value != 0 ? SANE_TRUE : SANE_FALSE;
  else return Status::kUnsupported;
  // Array options (a gamma table) are never set here.
  if (o->size != static_cast<int>(sizeof(SANE_Word))) return Status::kUnsupported;
  if (scanning_) return Status::kDeviceBusy;
  SANE_Int info = 0;
  const Status s = FromSane(gSane->controlOption(handle_, o->index, SANE_ACTION_SET_VALUE, &w, &info));
  // The reload frees what o points to, so from here on the option is looked up by name again.
  if (info & SANE_INFO_RELOAD_OPTIONS) LoadOptions();
  if (s == Status::kGood) {
    double now = value;
    // Reads back what the backend really took, which also refreshes the kept value. If nothing can
    // be read, for instance because the option became inactive, the requested value is kept
    // instead.
    if (!GetNumber(name, now)) numbers_[name] = value;
    if (actual != nullptr) *actual = now;
  }
  return s;
}

Status SaneDevice::SetText(const std::string& name, const std::string& value) {
  const Option* o = Find(name);
  if (o == nullptr || !o->settable || o->type != Option::kString || o->size <= 0)
    return Status::kUnsupported;
  std::vector<char> buf(static_cast<std::size_t>(o->size), '\0');
  // Copies at most size - 1 bytes so the last one stays zero; longer text is cut without an error.
  // With a size of 6, "Color" fits and "Lineart" becomes "Linea". The size check above keeps the
  // subtraction from wrapping.
  std::memcpy(buf.data(), value.data(), std::min(value.size(), buf.size() - 1));
  if (scanning_) return Status::kDeviceBusy;
  SANE_Int info = 0;
  const Status s =
      FromSane(gSane->controlOption(handle_, o->index, SANE_ACTION_SET_VALUE, buf.data(), &info));
  if (info & SANE_INFO_RELOAD_OPTIONS) LoadOptions();
  if (s == Status::kGood) {
    std::string now;
    if (!GetText(name, now)) texts_[name] = buf.data();
  }
  return s;
}

Status SaneDevice::Press(const std::string& name) {
  const Option* o = Find(name);
  if (o == nullptr || !o->settable || o->type != Option::kButton) return Status::kUnsupported;
  if (scanning_) return Status::kDeviceBusy;
  SANE_Int info = 0;
  // A button carries no value, hence the null pointer. Pressing it may change other options, which
  // the reload picks up.
  const Status s =
      FromSane(gSane->controlOption(handle_, o->index, SANE_ACTION_SET_VALUE, nullptr, &info));
  if (info & SANE_INFO_RELOAD_OPTIONS) LoadOptions();
  return s;
}

Status SaneDevice::Start() {
  if (!scanning_) {
    // The values as they are now: the backend will not tell while it scans.
    double n;
    std::string t;
    // n and t are thrown away; the calls matter because ReadNumber and ReadText store into the
    // kept maps. Buttons and groups are refused by ReadNumber itself.
    for (const Option& o : options_) {
      if (!o.active) continue;
      if (o.type == Option::kString) ReadText(o, t);
      else ReadNumber(o, n);
    }
  }
  const Status s = FromSane(gSane->start(handle_));
  // A failed start also clears the flag, so options can be set again.
  scanning_ = s == Status::kGood;
  return s;
}

bool SaneDevice::GetParameters(Parameters& p) {
  SANE_Parameters sp{};
  if (gSane->getParameters(handle_, &sp) != SANE_STATUS_GOOD) return false;
  // Anything but gray or RGB, such as the separate colour frames of a three-pass scanner, is
  // reported as kOther.
  p.frame = sp.format == SANE_FRAME_GRAY ? Parameters::kGray
            : sp.format == SANE_FRAME_RGB ? Parameters::kRgb
                                          : Parameters::kOther;
  p.lastFrame = sp.last_frame == SANE_TRUE;
  p.bytesPerLine = sp.bytes_per_line;
  p.pixelsPerLine = sp.pixels_per_line;
  p.lines = sp.lines;
  p.depth = sp.depth;
  return true;
}

Status SaneDevice::Read(uint8_t* buffer, int32_t max, int32_t* length) {
  SANE_Int n = 0;
  const Status s = FromSane(gSane->read(handle_, buffer, max, &n));
  *length = n;
  // kEof, the normal end of a frame, counts here too: from then on options go to the backend
  // again.
  if (s != Status::kGood) scanning_ = false;
  return s;
}

// Holding cancelMutex_ keeps the destructor from closing the handle between the check and the
// call. Read does not take this mutex, so a cancel gets through while Read is blocked. scanning_
// is left alone, since it has no lock and belongs to the device's thread.
void SaneDevice::Cancel() {
  std::lock_guard<std::mutex> lock(cancelMutex_);
  if (handle_ != nullptr) gSane->cancel(handle_);
}

void SaneDevice::EndPage() {
  Cancel();
  scanning_ = false;
}

bool IsNetworkScanner(const NetworkScanners& network, const DeviceInfo& device) {
  for (const std::string& n : network.backendsOrNames)
    if (n == device.name || n == device.Backend()) return true;
  return false;
}

}  // namespace capturon::sane
