// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/overrides.h"

#include <map>
#include <mutex>

#include "controls/scanner/profilefile.h"
#include "platform/core/roots.h"

namespace capturon {
namespace {

// Keeps override values per scanner and launch types per button event in one ini file, and seeds
// it from built-in tables. A lookup tries the full scanner name, then shorter and shorter
// beginnings of it followed by a star. Seeding fills in unset entries only and stores a hash of
// the tables, which OverridesNeedSeeding compares with the current one to decide whether to seed
// again. Reads and writes go through OverrideFile, which shares one ProfileFile per path.
constexpr std::string_view kFileName = "Capturon.ini";
constexpr std::string_view kSeedSection = "ConfigDataExists";
constexpr std::string_view kButtons = "Buttons";
// Returned for a button event without an entry; an entry that exists is read as a number instead.
constexpr int32_t kUnknownLaunch = 100;

// The scanner is used as the section name, so it must be spelled as GetOverrideValue builds its
// sections, with a star directly after the last whole word.
struct Quirk {
  std::string_view scanner, key, value;
};

// Written in this order.  "e+*" is a literal section; "UMAX ScanIt/32  V3.30"
// has two blanks.
constexpr Quirk kScannerQuirks[] = {
    {"Canon*", "NativeScan", "1"},
    {"Canon DR-2080C TWAIN", "SimulateCancel", "1"},
    {"Canon DR-2080C TWAIN", "RequireADFReady", "1"},
    {"Canon DR-6080C TWAIN", "ADFLoaded", "1"},
    {"Canon DR-9080C TWAIN", "ADFLoaded", "1"},
    {"CanoScan*", "HoldScanner", "0"},
    {"CanoScan*", "BrightnessUsesThreshold", "1"},
    {"e+*", "HoldScanner", "0"},
    {"Epson Perfection*", "BrightnessUsesThreshold", "1"},
    {"Epson Perfection 1670", "HoldScanner", "0"},
    {"Epson Perfection 3170", "HoldScanner", "0"},
    {"Epson Stylus CX5400", "BrightnessUsesThreshold", "1"},
    {"EPSON TWAIN*", "BrightnessUsesThreshold", "1"},
    {"EPSON TWAIN*", "ScannerReady", "1"},
    {"FUJITSU fi-4010CU", "PlatenSetSize", "1"},
    {"FUJITSU fi-4010CU", "PlatenWidth", "85"},
    {"FUJITSU fi-4010CU", "PlatenHeight", "110"},
    {"FUJITSU fi-4010CU", "SimulateCancel", "1"},
    {"FUJITSU fi-4220Cdj", "SimulateTransferReady", "3"},
    {"FUJITSU fi-4220C2dj", "SimulateTransferReady", "3"},
    {"FUJITSU fi-4750C", "DuplexSupported", "1"},
    {"HP Commercial Scanjet*", "NativeScan", "1"},
    {"HP LaserJet 33xx", "PlatenSetSize", "1"},
    {"HP LaserJet 33xx", "PlatenWidth", "85"},
    {"HP LaserJet 33xx", "PlatenHeight", "140"},
    {"hp officejet 7100 series", "ADFDetectsPaper", "1"},
    {"HP PrecisionScan*", "HoldScanner", "0"},
    {"HP PrecisionScan Pro 3.0", "HoldScanner", "1"},
    {"hp scanjet 8200*", "DuplexSupported", "0"},
    {"hp scanjet 8200*", "HoldScanner", "0"},
    {"hp scanjet 3600*", "HoldScanner", "0"},
    {"HP Scanjet 4800 series*", "HoldScanner", "0"},
    {"HP Scanjet 4800 series*", "BrightnessUsesThreshold", "1"},
    {"HP Scanjet 7800*", "SimulateTransferReady", "3"},
    {"HP Scanjet 7800*", "InitADFEnabled", "0"},
    {"HP Scanjet 8270*", "SimulateTransferReady", "3"},
    {"HP Scanjet 8300*", "SimulateTransferReady", "3"},
    {"HP Scanjet 8300*", "InitADFEnabled", "0"},
    {"Kodak Scanner:*", "NativeScan", "1"},
    {"Kodak Scanner:*", "SimulateTransferReady", "3"},
    {"Lexmark X6100 Series", "NativeScan", "1"},
    {"Lexmark X6100 Series", "ADFLoaded", "1"},
    {"Microtek ScanWizard 5", "BrightnessUsesThreshold", "1"},
    {"Microtek ScanWizard DI", "SimulateTransferReady", "3"},
    {"Microtek ScanWizard DI", "SimulateCancel", "1"},
    {"OpticBook 3600", "NativeScan", "1"},
    {"OpticBook 3600", "SimulateCancel", "1"},
    {"UMAX ScanIt/32  V3.30", "NativeScan", "1"},
    {"Visioneer*", "ADFReady", "0"},
    {"Visioneer*", "ForceSetResolution", "1"},
    {"Visioneer 9420", "SimulateCancel", "1"},
    {"VistaScan32*", "HoldScanner", "0"},
};

struct ButtonDefault {
  std::string_view guid;
  int32_t launchType;
};

constexpr ButtonDefault kButtonDefaults[] = {
    {"{A6C5A715-8C6E-11d2-977A-0000F87A926F}", 1},  // scan
    {"{B441F425-8C6E-11d2-977A-0000F87A926F}", 2},  // scan and print
    {"{C00EB793-8C6E-11d2-977A-0000F87A926F}", 3},  // scan and fax
    {"{740D9EE6-70F1-11d1-AD10-00A02438AD48}", 4},  // device arrived
    {"{7D245E24-56C0-11D1-BED9-00AA002F3325}", 1},
    {"{21538DC0-B49F-11D3-B981-00104B130C19}", 2},
};

// Guards the map only. Entries are never removed, so callers asking for the same path share one
// ProfileFile.
std::mutex gFileMutex;
std::map<std::string, std::shared_ptr<ProfileFile>> gFiles;

// Missing, empty and "-1" all count as unset, which lets seeding fill them.
bool NotSet(const std::optional<std::string>& v) { return !v || v->empty() || *v == "-1"; }

// Without force, only a missing entry or "-1" is written; an empty entry counts as set here,
// unlike in NotSet.
void SetButton(ProfileFile::Editor& e, std::string_view guid, int32_t type, bool force) {
  const auto now = e.Read(kButtons, guid);
  if (force || !now || *now == "-1") e.Write(kButtons, guid, std::to_string(type));
}

}  // namespace

// Falls back to the program folder when the common data folder cannot be ensured. The path is
// worked out again on each call, and OverrideFile keys its map by it.
std::string OverrideFilePath() {
  std::string dir = zt::roots::CommonDataDir();
  if (!zt::roots::EnsureDir(dir)) dir = zt::roots::ProgramDir();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/" + std::string(kFileName);
}

std::shared_ptr<ProfileFile> OverrideFile() {
  const std::string path = OverrideFilePath();
  std::lock_guard<std::mutex> lock(gFileMutex);
  auto& slot = gFiles[path];
  if (!slot) slot = std::make_shared<ProfileFile>(path);
  return slot;
}

// For "Canon DR-2080C TWAIN" the sections tried are that name, "Canon DR-2080C*" and "Canon*". The
// first one with a non-empty value for this key wins; a section that lacks the key does not stop
// the search. With the seeded values, "NativeScan" is thus found as 1 in "Canon*". A name without
// a blank is tried only as it stands.
int32_t GetOverrideValue(std::string_view scanner, std::string_view key, int32_t defaultValue) {
  const auto file = OverrideFile();
  auto found = [&](const std::string& section) -> std::optional<int32_t> {
    const auto v = file->Read(section, key);
    if (v && !v->empty()) return LeadingInteger(*v);
    return std::nullopt;
  };
  std::string name(scanner);
  if (auto v = found(name)) return *v;
  // Cut at the last blank, then at the last blank before that, ...; a
  // lone "*" is never tried, as a name never starts with a blank.
  while (true) {
    const std::size_t blank = name.rfind(' ');
    if (blank == std::string::npos) break;
    name.erase(blank);
    if (auto v = found(name + "*")) return *v;
  }
  return defaultValue;
}

// The value -1 stands for "no override" and deletes the entry; a later seeding may then write the
// table's value again.
bool SetOverrideValue(std::string_view scanner, std::string_view key, int32_t value) {
  const auto file = OverrideFile();
  if (value == -1) return file->Delete(scanner, key);
  return file->Write(scanner, key, std::to_string(value));
}

int32_t GetButtonLaunchType(std::string_view eventGuid) {
  const auto v = OverrideFile()->Read(kButtons, eventGuid);
  return v ? LeadingInteger(*v) : kUnknownLaunch;
}

// The read that decides and the write that follows use the same Editor, within one Edit call.
void SetButtonLaunchType(std::string_view eventGuid, int32_t launchType, bool force) {
  OverrideFile()->Edit(
      [&](ProfileFile::Editor& e) { SetButton(e, eventGuid, launchType, force); });
}

void SeedButtonDefaults() {
  OverrideFile()->Edit([](ProfileFile::Editor& e) {
    for (const ButtonDefault& b : kButtonDefaults) SetButton(e, b.guid, b.launchType, false);
  });
}

// Each character is added to 33 times the sum so far: "Ca" gives 67 * 33 + 97 = 2308. The hash
// covers the scanner names and keys of the quirks, and the guids and launch types of the buttons,
// in table order. It is worked out on the first call and then kept.
int32_t QuirkTableVersion() {
  static const int32_t version = [] {
    // 32-bit arithmetic with wrap-around over signed bytes.
    uint32_t h = 0;
    for (const Quirk& q : kScannerQuirks) {
      for (char c : q.scanner) h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(c));
      for (char c : q.key) h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(c));
    }
    uint32_t b = 0;
    for (const ButtonDefault& d : kButtonDefaults) {
      for (char c : d.guid) b = b * 33u + static_cast<uint32_t>(static_cast<int32_t>(c));
      b += static_cast<uint32_t>(d.launchType);
    }
    return static_cast<int32_t>(h ^ b);
  }();
  return version;
}

// A file never seeded has no "Exists" and gives the default 0, so it needs seeding; otherwise the
// stored version must equal that of the tables. The section name has no blank, so only that exact
// section is read.
bool OverridesNeedSeeding() {
  if (GetOverrideValue(kSeedSection, "Exists", 0) == 0) return true;
  return GetOverrideValue(kSeedSection, "Version", 0) != QuirkTableVersion();
}

// The marker and the version are always rewritten, but a quirk only where NotSet holds: a
// "HoldScanner" an administrator has set to "1" stays "1" even if the table says "0".
void SeedScannerQuirks() {
  OverrideFile()->Edit([](ProfileFile::Editor& e) {
    e.Write(kSeedSection, "Exists", "1");
    e.Write(kSeedSection, "Version", std::to_string(QuirkTableVersion()));
    for (const Quirk& q : kScannerQuirks)
      if (NotSet(e.Read(q.scanner, q.key))) e.Write(q.scanner, q.key, q.value);
    for (const ButtonDefault& b : kButtonDefaults) SetButton(e, b.guid, b.launchType, false);
  });
}

void SelectedScanner::SetName(std::string name) {
  std::lock_guard<std::mutex> lock(mutex_);
  name_ = std::move(name);
}

std::string SelectedScanner::Name() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return name_;
}

// Name returns a copy, so the lock is already released while the file is searched.
int32_t SelectedScanner::Override(std::string_view key, int32_t defaultValue) const {
  return GetOverrideValue(Name(), key, defaultValue);
}

}  // namespace capturon
