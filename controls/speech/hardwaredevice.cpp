// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/hardwaredevice.h"

#include "controls/speech/registryclasses.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicefilesettings.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// Ties a fixed table of serial synthesizers to their registry entries and turns their voices into
// CVocalonInfo records. A CHardwareDevice reads its entry when it is made, and each setter writes
// the whole entry back. Discovery enters through AddInstalledDeviceVoices, which makes the device
// objects if the list is empty and then collects voices from the installed ones. Collections and
// cursors share those same objects, so a changed port or installed flag shows through all of them.
// Table indexes start at 0, collection indexes at 1.
constexpr const char* kDevicesKey = "Software\\ZNDL\\Hardware Devices\\";
constexpr uint16_t kEnglishUs = 0x0409;
constexpr uint32_t kHardwareFeatures = 15;

// Both DECtalk rows of kDevices use this list, so a change here reaches both devices.
constexpr HardwareVoiceRow kDectalkVoices[] = {
    {0, "Paul", kGenderMale, 30, 122, 86, 180, "[:np]"},
    {0, "Betty", kGenderFemale, 30, 208, 81, 180, "[:nb]"},
    {0, "Harry", kGenderMale, 30, 89, 81, 180, "[:nh]"},
    {0, "Frank", kGenderMale, 70, 155, 86, 180, "[:nf]"},
    {0, "Dennis", kGenderMale, 30, 110, 84, 180, "[:nd]"},
    {0, "Kit", kGenderMale, 6, 306, 73, 180, "[:nk]"},
    {0, "Ursula", kGenderFemale, 70, 240, 80, 180, "[:nu]"},
    {0, "Rita", kGenderFemale, 30, 106, 83, 180, "[:nr]"},
    {0, "Wendy", kGenderFemale, 30, 200, 83, 180, "[:nw]"},
};

// Commands start with byte 1 ("\001": an octal escape ends after three
// digits); a voice is chosen by its digit and "O".
constexpr HardwareVoiceRow kDoubleTalkVoices[] = {
    {0, "Paul", kGenderMale, 30, 50, 5, 5, "\0010O"},
    {1, "Vader", kGenderMale, 30, 30, 5, 5, "\0011O"},
    {2, "Jimmy", kGenderMale, 30, 40, 5, 5, "\0012O"},
    {3, "Dave", kGenderMale, 30, 60, 5, 5, "\0013O"},
    {4, "Mike", kGenderMale, 30, 40, 5, 5, "\0014O"},
    {5, "Bob", kGenderMale, 30, 50, 5, 5, "\0015O"},
    {6, "Randy", kGenderMale, 30, 70, 5, 5, "\0016O"},
    {7, "Robert", kGenderMale, 30, 80, 5, 5, "\0017O"},
};

// The position of a row is the index CHardwareDevice takes, and its name is also the registry
// key's last part. Renaming a row therefore cuts the device off from its saved port and installed
// flag. A row added here needs kHardwareDeviceCount raised.
constexpr HardwareDeviceRow kDevices[kHardwareDeviceCount] = {
    {"DECTalk Express", "Digital Equipment Corporation", EngineKind::kDectalkExpress, "[:dv ap %d]",
     kDectalkVoices},
    {"DECtalk USB (RS232)", "Access Solutions", EngineKind::kDectalkExpress, "[:dv ap %d]",
     kDectalkVoices},
    {"DoubleTalk LT", "Access Solutions", EngineKind::kDoubleTalk, "\001%dP", kDoubleTalkVoices},
};

CMachineRegistry DeviceRegistry(const HardwareDeviceRow& row) {
  return CMachineRegistry(std::string(kDevicesKey) + row.name);
}

}  // namespace

std::span<const HardwareDeviceRow> HardwareDeviceTable() { return kDevices; }

CHardwareDevice::CHardwareDevice(int32_t index) : index_(index) {
  if (index < 0 || index >= kHardwareDeviceCount) {
    zt::Raise(zt::errnum::kSubscriptOutOfRange,
              "No hardware device has the index " + std::to_string(index));
  }
  // The table is static, so the pointer stays valid for the object's whole life.
  row_ = &kDevices[index];
  name_ = row_->name;
  const CMachineRegistry registry = DeviceRegistry(*row_);
  // Without a readable entry the device stays not installed, with an empty port.
  if (const auto key = registry.Open(RegAccess::kRead)) {
    port_ = key->ReadString("Port");
    // Only a number counts; a flag stored as text leaves the device off.
    installed_ = key->ReadDWORD("Installed") != 0;
  }
  // The key is opened just to learn whether that works, and dropped at once. Save opens it again
  // and does not consult writeable_.
  writeable_ = registry.Create() != nullptr;
}

void CHardwareDevice::SetInstalled(bool installed) {
  installed_ = installed;
  Save();
}

void CHardwareDevice::SetPort(std::string port) {
  port_ = std::move(port);
  Save();
}

void CHardwareDevice::Save() {
  // The writes run in order and stop at the first failure, so a refused Port leaves Name written
  // and Installed as it was. Installed goes out as a number because the constructor reads it back
  // with ReadDWORD.
  const auto key = DeviceRegistry(*row_).Create();
  // A key that opens but does not take the values is as write-protected.
  if (!key || !key->SetValue("Name", std::string_view(row_->name)) ||
      !key->SetValue("Port", std::string_view(port_)) ||
      !key->SetValue("Installed", uint32_t{installed_ ? 1u : 0u})) {
    RaiseVoiceError(kErrWriteProtected);
  }
}

void CHardwareDevice::AddVoices(std::vector<CVocalonInfo>& list, bool force) const {
  if (!installed_ && !force) return;
  for (const HardwareVoiceRow& voice : row_->voices) {
    CVocalonInfo info;
    TtsModeInfo& mode = info.ModeInfo;
    mode.szMfgName = row_->manufacturer;
    mode.szProductName = row_->name;
    mode.szModeName = voice.name;
    mode.szSpeaker = voice.name;
    mode.languageId = kEnglishUs;
    mode.wGender = voice.gender;
    mode.wAge = voice.age;
    mode.dwFeatures = kHardwareFeatures;
    info.engineKind = row_->engineKind;
    info.nVoiceNumber = voice.voiceNumber;
    info.nSpeed = voice.speed;
    info.nPitch = voice.pitch;
    info.nVolume = voice.volume;
    info.bUseVoiceThread = false;
    info.nAudioFileSupport = kNoAudioFiles;
    // The whole port: a serial device path on Linux is often longer than
    // the 19 characters the record once held, and a cut path names nothing.
    info.szPort = port_;
    info.szPitchFormat = row_->pitchFormat;
    // The table holds one command per voice, so the same string fills both the begin and the end
    // field.
    info.szVoiceBegin = voice.selection;
    info.szVoiceEnd = voice.selection;
    // Called once the record is filled from the table, so no assignment above can overwrite what
    // it sets.
    ReadVoiceFileSettings(info, nullptr);
    list.push_back(std::move(info));
  }
}

// Copies the list of pointers, not the devices: entries added to the caller's vector later do not
// appear here, while changes to a device do.
CHardwareDeviceCollection::CHardwareDeviceCollection(
    const std::vector<std::shared_ptr<CHardwareDevice>>& devices)
    : devices_(std::make_shared<const std::vector<std::shared_ptr<CHardwareDevice>>>(devices)) {}

std::shared_ptr<CHardwareDevice> CHardwareDeviceCollection::Item(int32_t index) const {
  if (index < 1 || index > Count()) return nullptr;
  return (*devices_)[static_cast<std::size_t>(index - 1)];
}

int32_t CHardwareDeviceCollection::Count() const { return static_cast<int32_t>(devices_->size()); }

CHardwareDeviceCollection::Cursor CHardwareDeviceCollection::NewEnum() const {
  // The functions capture the shared list rather than this, so a cursor may outlive its
  // collection.
  auto devices = devices_;
  return Cursor(
      [devices](int32_t index) {
        // The lower bound matters because a cursor's SetPosition takes any value and Next checks
        // just the upper end; position 0 yields a null item.
        return index >= 1 && static_cast<std::size_t>(index) <= devices->size()
                   ? (*devices)[static_cast<std::size_t>(index - 1)]
                   : nullptr;
      },
      [devices] { return static_cast<int32_t>(devices->size()); });
}

// A list that already has entries is left as it is, which keeps the identity of devices in use.
// Filling it touches the registry, since each constructor reads its entry and tries to create the
// key.
void EnsureHardwareDevices(std::vector<std::shared_ptr<CHardwareDevice>>& devices) {
  if (!devices.empty()) return;
  for (int32_t index = 0; index < kHardwareDeviceCount; ++index)
    devices.push_back(std::make_shared<CHardwareDevice>(index));
}

void AddInstalledDeviceVoices(std::vector<std::shared_ptr<CHardwareDevice>>& devices,
                              std::vector<CVocalonInfo>& list) {
  EnsureHardwareDevices(devices);
  for (const auto& device : devices)
    if (device) device->AddVoices(list, false);
}

}  // namespace vocalon
