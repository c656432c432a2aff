// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SANEDEVICE_H
#define CONTROLS_SCANNER_SANEDEVICE_H

// Our layer over SANE, the scanner library both scanner interfaces stand
// on.  SaneLibrary holds the process-wide initialisation (made by the
// first user, ended with the last) and serialises what SANE does not let
// two threads do at once: listing devices, opening and closing them.  A
// SaneDevice is one open scanner, used from the thread that opened it;
// only Cancel may come from another thread (SANE allows it at any time),
// so a scan blocked in the backend can be stopped.
//
// Options are found by their SANE names ("resolution", "mode", "source",
// "tl-x" ...) and read and written as numbers or text; their constraints
// come as ranges, number lists or text lists.  Backends refuse options
// while they scan, so the values are kept as last read or set (and all of
// them just before a scan starts), and a read the backend refuses gives
// the kept value.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace capturon::sane {

enum class Status {
  kGood = 0, kUnsupported, kCancelled, kDeviceBusy, kInvalid, kEof, kJammed, kNoDocs,
  kCoverOpen, kIoError, kNoMemory, kAccessDenied, kOther
};
const char* StatusText(Status status);

struct DeviceInfo {
  std::string name, vendor, model, type;
  // The backend: the name up to its first colon ("test", "airscan").
  std::string Backend() const;
};

class SaneLibrary {
 public:
  // Null when SANE cannot be initialised.  Each holder counts: SANE starts
  // with the first and ends with the last, never while another thread is
  // inside it.
  static std::shared_ptr<SaneLibrary> Get();
  ~SaneLibrary();
  std::vector<DeviceInfo> Devices();
  // The one lock of SANE's process-wide calls.
  static std::mutex& Mutex();

 private:
  SaneLibrary() = default;
};

struct Constraint {
  enum Kind { kNone, kRange, kNumbers, kTexts } kind = kNone;
  double min = 0, max = 0, quant = 0;
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

struct Option {
  int index = 0;
  std::string name;
  // What the scanner calls it and says of it, for its own settings dialog.
  std::string title, description;
  enum Type { kBool, kInt, kFixed, kString, kButton, kGroup } type = kGroup;
  enum Unit { kNone, kPixel, kBit, kMm, kDpi, kPercent, kMicrosecond } unit = kNone;
  int size = 0;
  bool active = false, settable = false;
  Constraint constraint;
};

struct Parameters {
  enum Frame { kGray, kRgb, kOther } frame = kGray;
  bool lastFrame = true;
  int32_t bytesPerLine = 0, pixelsPerLine = 0;
  int32_t lines = -1;  // -1: not known
  int32_t depth = 8;
};

class SaneDevice {
 public:
  // Null with the reason in error when the device cannot be opened.
  static std::unique_ptr<SaneDevice> Open(const std::string& name, std::string* error);
  ~SaneDevice();
  SaneDevice(const SaneDevice&) = delete;
  SaneDevice& operator=(const SaneDevice&) = delete;

  const std::string& Name() const { return name_; }
  // Every option the scanner describes, groups included, in its order
  // (active or not; the list is read again when an option change asks).
  const std::vector<Option>& Options() const { return options_; }
  // An active option of that name, or null.
  const Option* Find(const std::string& name) const;
  bool GetNumber(const std::string& name, double& value);
  bool GetText(const std::string& name, std::string& value);
  // Sets the option; actual (when given) receives the value the backend
  // took, which may differ.
  Status SetNumber(const std::string& name, double value, double* actual = nullptr);
  Status SetText(const std::string& name, const std::string& value);
  // Presses a button option.
  Status Press(const std::string& name);

  Status Start();
  bool GetParameters(Parameters& p);
  // Reads up to max bytes; length receives how many came.
  Status Read(uint8_t* buffer, int32_t max, int32_t* length);
  // Stops the scan; any thread.
  void Cancel();
  // Ends the page (cancelling what is left of it); the device's thread.
  void EndPage();

 private:
  SaneDevice() = default;
  void LoadOptions();
  bool ReadNumber(const Option& o, double& value);
  bool ReadText(const Option& o, std::string& value);

  std::shared_ptr<SaneLibrary> library_;
  std::string name_;
  void* handle_ = nullptr;
  std::mutex cancelMutex_;  // keeps the handle alive while another thread cancels
  std::vector<Option> options_;
  bool scanning_ = false;  // between a started page and its end
  std::map<std::string, double> numbers_;  // the values as last known
  std::map<std::string, std::string> texts_;
};

// Which devices count as network scanners (the other interface lists
// them): backends or full device names.  The program's are the network
// backends.
struct NetworkScanners {
  std::vector<std::string> backendsOrNames = {"airscan", "escl", "net"};
};
bool IsNetworkScanner(const NetworkScanners& network, const DeviceInfo& device);

}  // namespace capturon::sane

#endif  // CONTROLS_SCANNER_SANEDEVICE_H
