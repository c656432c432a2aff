// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/hardwareengines.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

#include "controls/common/dynamicdll.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/hardware/dapiengine.h"
#include "controls/speech/engines/hardware/dectalkdll.h"
#include "controls/speech/engines/hardware/dectalkexpressengine.h"
#include "controls/speech/engines/hardware/dectalkusbengine.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/doubletalkengine.h"
#include "controls/speech/engines/hardware/speechlibraries.h"
#include "controls/speech/engines/hardware/tripletalkdll.h"
#include "controls/speech/hardwaredevice.h"
#include "controls/speech/registryclasses.h"
#include "controls/speech/voicefilesettings.h"

namespace vocalon {
namespace {

// Lists the voices of software DECtalk, TripleTalk and DECtalk USB, and registers the factories
// that make the engines. Each probe loads its library, checks that it can be used and only then
// appends to the shared list. The software voices are built from a table here; the others come
// from a matching hardware device and are then changed to name a library in place of a port.
// RegisterHardwareEngines ties factories and probes to their engine kinds.
constexpr uint16_t kEnglishUs = 0x0409;
constexpr uint32_t kFeatures = 15;

// number becomes nVoiceNumber, and the first letter of name goes into the voice command, so no two
// rows may share a first letter.
struct SpeakerRow {
  int32_t number;
  const char* name;
  uint16_t gender;
  uint16_t age;
  int32_t pitch;
  int32_t volume;
};

constexpr SpeakerRow kSoftwareSpeakers[] = {
    {0, "Paul", kGenderMale, 30, 122, 86},     {1, "Betty", kGenderFemale, 30, 208, 81},
    {2, "Harry", kGenderMale, 30, 89, 81},     {3, "Frank", kGenderMale, 70, 155, 86},
    {4, "Dennis", kGenderMale, 30, 110, 84},   {5, "Kit", kGenderMale, 6, 306, 73},
    {6, "Ursula", kGenderFemale, 70, 240, 80}, {7, "Rita", kGenderFemale, 30, 106, 83},
    {8, "Wendy", kGenderFemale, 30, 200, 83},
};

// The profile's "ExcludeDAPI" (the current user's "Software\ZNDL").
bool SoftwareDectalkExcluded() {
  // A key that cannot be opened counts as not excluded.
  const auto key = CUserRegistry("Software\\ZNDL").Open(RegAccess::kRead);
  return key && key->ReadDWORD("ExcludeDAPI") != 0;
}

// The first device of the table whose name holds part (case counts).
std::unique_ptr<CHardwareDevice> DeviceNamed(const char* part) {
  for (int32_t i = 0; i < kHardwareDeviceCount; ++i)
    if (std::string(HardwareDeviceTable()[static_cast<std::size_t>(i)].name).find(part) != std::string::npos)
      return std::make_unique<CHardwareDevice>(i);
  return nullptr;
}

}  // namespace

// Follows the links for at most eight names, so a loop of links ends, and keeps the longest
// version found. A link "libx.so.1" to "libx.so.1.1.3.2" gives {1, 1, 3, 2}; on equal length the
// earlier name wins.
std::vector<int> LibraryFileVersion(const std::string& path) {
  std::vector<int> best;
  std::string name = path;
  for (int hop = 0; hop < 8 && !name.empty(); ++hop) {
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is taken.
    const std::string base = name.substr(name.rfind('/') + 1);
    const std::size_t so = base.find(".so.");
    if (so != std::string::npos) {
      std::vector<int> version;
      std::size_t i = so + 4;
      while (i < base.size()) {
        std::size_t end = i;
        while (end < base.size() && base[end] >= '0' && base[end] <= '9') ++end;
        // At most six digits a part keeps std::stoi within int. The parts read so far are kept:
        // "1.2.x" gives {1, 2}.
        if (end == i || end - i > 6) break;
        version.push_back(std::stoi(base.substr(i, end - i)));
        if (end == base.size() || base[end] != '.') break;
        i = end + 1;
      }
      if (version.size() > best.size()) best = version;
    }
    char target[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for it. A result of 0 or less, as
    // for a plain file or a missing one, ends the walk.
    const ssize_t n = ::readlink(name.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    target[n] = '\0';
    const std::string next = target;
    // A relative target counts from the directory of the link: "/usr/lib/a.so" pointing to
    // "b.so.1" gives "/usr/lib/b.so.1".
    name = next.front() == '/' ? next : name.substr(0, name.rfind('/') + 1) + next;
  }
  return best;
}

void AddSoftwareDECtalkVoices(std::vector<CVocalonInfo>& list, const SpeechLibraries& libraries) {
  // Tested before the library is loaded, so an excluded one is never opened.
  if (SoftwareDectalkExcluded()) return;
  CDECTalkDLL dll(libraries);
  if (!dll.IsLoaded()) return;
  const auto version = dll.Get<TtsVersion>(CDECTalkDLL::kVersion);
  if (version == nullptr) {
    ReportDeviceError("AddSoftwareDECtalkVoices", kErrLibraryIncomplete,
                      SpeechLibraryTitle(SpeechLibrary::kSoftwareDectalk));
    return;
  }
  // Only the low 16 bits take part: a result of 0x00010042 is checked as 0x0042.
  if (!AcceptDectalkVersion(version(nullptr) & 0xFFFF)) return;
  for (const SpeakerRow& row : kSoftwareSpeakers) {
    CVocalonInfo info;
    TtsModeInfo& mode = info.ModeInfo;
    mode.szMfgName = "Digital Equipment Corporation";
    mode.szProductName = "DECTalk Access32";
    mode.szModeName = row.name;
    mode.szSpeaker = row.name;
    mode.languageId = kEnglishUs;
    mode.wGender = row.gender;
    mode.wAge = row.age;
    mode.dwFeatures = kFeatures;
    info.engineKind = EngineKind::kSoftwareDectalk;
    info.nPitch = row.pitch;
    info.nVolume = row.volume;
    info.nVoiceNumber = row.number;
    info.nAudioFileSupport = kAudioFilesAvailable;
    info.bUseVoiceThread = false;
    info.szPitchFormat = "[:dv ap %d]";
    // Paul gives "[:nP]", Betty "[:nB]".
    info.szVoiceBegin = std::string("[:n") + row.name[0] + "]";
    info.szVoiceEnd = info.szVoiceBegin;
    ReadVoiceFileSettings(info, nullptr);
    list.push_back(std::move(info));
  }
}

// The two libraries are tried on their own: each failed check goes on to the next kind instead of
// returning, so a missing USB library does not hide the PCI voices.
void AddTripleTalkVoices(std::vector<CVocalonInfo>& list, const SpeechLibraries& libraries) {
  for (auto kind : {CTripleTalkDLL::Kind::kUsb, CTripleTalkDLL::Kind::kPci}) {
    CTripleTalkDLL dll(kind, libraries);
    if (!dll.IsLoaded()) continue;
    const auto status = dll.CheckStatus();
    if (status == nullptr) {
      // A broken library hides no other engine's voices.
      ReportDeviceError("AddTripleTalkVoices", kErrLibraryIncomplete,
                        SpeechLibraryTitle(kind == CTripleTalkDLL::Kind::kUsb ? SpeechLibrary::kTripleTalkUsb
                                                                              : SpeechLibrary::kTripleTalkPci));
      continue;
    }
    if (status() == 0) continue;
    const auto device = DeviceNamed("DoubleTalk");
    if (!device) continue;
    // Marks where this device's voices begin, so the loop changes only those and leaves the
    // entries of earlier probes alone. engineKind stays as AddVoices set it.
    const std::size_t first = list.size();
    device->AddVoices(list, true);
    for (std::size_t i = first; i < list.size(); ++i) {
      list[i].szPort.clear();
      list[i].szDriver = dll.LoadedPath();
      list[i].ModeInfo.szProductName = kind == CTripleTalkDLL::Kind::kUsb ? "TripleTalk USB" : "TripleTalk PCI";
    }
  }
}

void AddDECtalkUSBVoices(std::vector<CVocalonInfo>& list, const SpeechLibraries& libraries) {
  ctlcommon::CDynamicDLL dll(libraries.Location(SpeechLibrary::kDectalkUsb));
  if (!dll.Load()) return;
  // The file is found through one of the library's own functions. The path may come back empty;
  // the library name then stands in for it in szDriver.
  const std::string path = LoadedLibraryFile(dll.GetProc("USBDT_OpenSynth"));
  // The version is in the name of the file or of a link on the way to it.
  std::vector<int> version = LibraryFileVersion(path);
  // An absolute name may be a link that carries more version parts than the loaded file's path.
  // The longer version wins, and the path wins a tie.
  if (dll.LibraryName().front() == '/') {
    const std::vector<int> named = LibraryFileVersion(dll.LibraryName());
    if (named.size() > version.size()) version = named;
  }
  static const std::vector<int> kMinimum = {1, 1, 3, 2};
  if (version.empty()) return;
  std::vector<int> padded = version;
  // Zeros fill a short version up to four parts and a longer one is not cut. {1, 1, 4} becomes {1,
  // 1, 4, 0} and passes, as 4 is above 3; {1, 1, 3} becomes {1, 1, 3, 0} and is refused, as 0 is
  // below 2.
  padded.resize(std::max<std::size_t>(padded.size(), kMinimum.size()), 0);
  if (std::lexicographical_compare(padded.begin(), padded.end(), kMinimum.begin(), kMinimum.end())) return;
  const auto device = DeviceNamed("DECTalk");
  if (!device) return;
  const std::size_t first = list.size();
  device->AddVoices(list, true);
  // The kind is set here too, since it decides which registered factory gets the voice: these must
  // reach MakeDECTalkUSBEngine.
  for (std::size_t i = first; i < list.size(); ++i) {
    list[i].szPort.clear();
    list[i].szDriver = path.empty() ? dll.LibraryName() : path;
    list[i].ModeInfo.szProductName = "DECTalk USB";
    list[i].ModeInfo.szMfgName = "Access Solutions";
    list[i].engineKind = EngineKind::kDectalkUsb;
  }
}

void RegisterHardwareEngines(const SpeechLibraries& libraries) {
  // Each engine and probe keeps its own copy of where the libraries are.
  auto engine = [libraries](auto make) -> EngineFactory {
    // Adds the libraries as a fourth argument to a factory called with three. They are captured by
    // value because the default argument is a temporary that is gone after the registration.
    return [libraries, make](CVoice& voice, const CVocalonInfo& info, int32_t destination) {
      return make(voice, info, destination, libraries);
    };
  };
  RegisterEngine(EngineKind::kSoftwareDectalk, engine(&MakeDAPIEngine),
                 [libraries](std::vector<CVocalonInfo>& list) {
                   AddSoftwareDECtalkVoices(list, libraries);
                 });
  // This maker takes no libraries, so it fits EngineFactory without the wrapper.
  RegisterEngine(EngineKind::kDectalkExpress, &MakeDECTalkExpressEngine);
  RegisterEngine(EngineKind::kDoubleTalk, engine(&MakeDoubleTalkEngine));
  RegisterEngine(EngineKind::kDectalkUsb, engine(&MakeDECTalkUSBEngine),
                 [libraries](std::vector<CVocalonInfo>& list) {
                   AddTripleTalkVoices(list, libraries);
                   AddDECtalkUSBVoices(list, libraries);
                 });
}

}  // namespace vocalon
