// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_HARDWAREDEVICE_H
#define CONTROLS_SPEECH_HARDWAREDEVICE_H

// The hardware speech synthesizers on a serial port that the speech control
// knows: an entry per device (installed or not, which port), kept under the
// machine's "Software\ZNDL\Hardware Devices\<name>", and the fixed voices
// each offers while installed.  Used on the control's thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/speech/enumerator.h"
#include "controls/speech/vocaloninfo.h"

namespace vocalon {

struct HardwareVoiceRow {
  int32_t voiceNumber;
  const char* name;
  uint16_t gender;  // kGenderFemale or kGenderMale
  uint16_t age;
  int32_t pitch;
  int32_t volume;
  int32_t speed;
  const char* selection;  // switches the device to this voice
};

struct HardwareDeviceRow {
  const char* name;
  const char* manufacturer;
  EngineKind engineKind;
  const char* pitchFormat;  // one "%d"
  std::span<const HardwareVoiceRow> voices;
};

inline constexpr int32_t kHardwareDeviceCount = 3;

// The device table, in index order: DECtalk Express, DECtalk USB on its
// serial attachment, DoubleTalk LT.
std::span<const HardwareDeviceRow> HardwareDeviceTable();

class CHardwareDevice {
 public:
  // Row index (0 to 2) of the device table; error 9 otherwise.  Reads the
  // entry, and creates its key when the machine root can be written.
  explicit CHardwareDevice(int32_t index);

  // The puts store the value, then save the entry; error 111 when the
  // registry cannot be written (the object keeps the new value).
  bool Installed() const { return installed_; }
  void SetInstalled(bool installed);
  const std::string& Port() const { return port_; }
  void SetPort(std::string port);
  // Whether the entry's key could be opened for writing when the object
  // was made.
  bool Writeable() const { return writeable_; }
  const std::string& Name() const { return name_; }
  // The name engine discovery finds a device by.
  const std::string& GetName() const { return name_; }
  int32_t Index() const { return index_; }
  const HardwareDeviceRow& Row() const { return *row_; }

  // Writes "Name", "Port" and "Installed"; error 111 when it cannot.
  void Save();

  // Appends the device's voices in table order, when it is installed or
  // force is set.
  void AddVoices(std::vector<CVocalonInfo>& list, bool force) const;

 private:
  int32_t index_;
  const HardwareDeviceRow* row_;
  std::string name_;
  bool installed_ = false;
  std::string port_;
  bool writeable_ = false;
};

// The control's devices as a collection: the device objects themselves
// (held, so that the collection may outlive the control), never copies.
class CHardwareDeviceCollection {
 public:
  using Cursor = CCollectionCursor<std::shared_ptr<CHardwareDevice>>;

  explicit CHardwareDeviceCollection(const std::vector<std::shared_ptr<CHardwareDevice>>& devices);

  // 1-based; null out of range.
  std::shared_ptr<CHardwareDevice> Item(int32_t index) const;
  int32_t Count() const;
  // A cursor over the same devices; copies of it share them too.
  Cursor NewEnum() const;

 private:
  std::shared_ptr<const std::vector<std::shared_ptr<CHardwareDevice>>> devices_;
};

// Makes the three device entries when devices is empty.
void EnsureHardwareDevices(std::vector<std::shared_ptr<CHardwareDevice>>& devices);

// Discovery's probe for the devices: makes the entries when there are none,
// then asks each, in index order, for its voices without forcing (so only
// installed devices add any).
void AddInstalledDeviceVoices(std::vector<std::shared_ptr<CHardwareDevice>>& devices,
                              std::vector<CVocalonInfo>& list);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_HARDWAREDEVICE_H
