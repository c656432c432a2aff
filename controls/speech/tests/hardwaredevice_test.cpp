// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/hardwaredevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/speech/vocaloninfo.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;
using zt::registry::RegistryControl;

// Checks the table of hardware speech devices, the registry-backed objects built from its rows,
// the voices they add to a list and the collection that hands them out. A test usually makes a
// CHardwareDevice by table index, changes it through its setters, then reads the registry or
// builds a second object from the same index to see what was stored. The registry is one shared
// instance, so the fixture resets it around each test. Table indexes run from 0 to 2, whereas the
// collection's Item counts from 1.
constexpr const char* kDevicesKey = "Software\\ZNDL\\Hardware Devices\\";

// The roots member is built before SetUp and destroyed after TearDown, so both resets run while
// the roots are in place.
class HardwareDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { RegistryControl::Reset(); }
  void TearDown() override { RegistryControl::Reset(); }

  // Creating a key that exists keeps its values, so this serves both to prepare an entry before a
  // device is built and to read back what a device saved.
  zt::registry::RegistryKey DeviceKey(const std::string& name) {
    auto& reg = RegistryControl::Instance();
    return reg.CreateKey(reg.MachineRoot(), kDevicesKey + name);
  }
  // The machine root moved where nothing is stored and nothing may be.
  void MakeMachineRootUnwritable() {
    ::setenv("ZT_MACHINE_DIR", "/proc/zt-no-such-dir", 1);
    // The shared instance has to be dropped after the variable changes, or the registry already in
    // use would keep its old location.
    RegistryControl::Reset();
  }

  zt::testing::ScopedRoots roots;
};

TEST_F(HardwareDeviceTest, TheDeviceTable) {
  const auto table = HardwareDeviceTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_STREQ(table[0].name, "DECTalk Express");
  EXPECT_STREQ(table[0].manufacturer, "Digital Equipment Corporation");
  EXPECT_STREQ(table[1].name, "DECtalk USB (RS232)");
  EXPECT_STREQ(table[1].manufacturer, "Access Solutions");
  EXPECT_EQ(table[1].engineKind, EngineKind::kDectalkExpress);
  EXPECT_STREQ(table[2].name, "DoubleTalk LT");
  EXPECT_EQ(table[2].engineKind, EngineKind::kDoubleTalk);
  EXPECT_EQ(table[0].voices.size(), 9u);
  // Comparing the data pointers, not the contents, shows that both DECtalk rows refer to one voice
  // array.
  EXPECT_EQ(table[1].voices.data(), table[0].voices.data());
  EXPECT_EQ(table[2].voices.size(), 8u);
  // With three rows, 3 and -1 are the nearest indexes outside the valid range on either side.
  EXPECT_THROW(CHardwareDevice(3), zt::Error);
  EXPECT_THROW(CHardwareDevice(-1), zt::Error);
}

TEST_F(HardwareDeviceTest, ANewEntryIsOffAndGetsItsKey) {
  CHardwareDevice device(0);
  EXPECT_EQ(device.Name(), "DECTalk Express");
  EXPECT_EQ(device.GetName(), "DECTalk Express");
  EXPECT_FALSE(device.Installed());
  EXPECT_EQ(device.Port(), "");
  EXPECT_TRUE(device.Writeable());
  // No setter has been called by now, so building the object is enough to create its registry key.
  auto& reg = RegistryControl::Instance();
  EXPECT_TRUE(reg.KeyExists(reg.MachineRoot(), std::string(kDevicesKey) + "DECTalk Express"));
}

TEST_F(HardwareDeviceTest, OnlyANumberMarksTheDeviceInstalled) {
  struct Case {
    const char* what;
    zt::registry::TypedValue stored;
    bool installed;
  };
  const std::vector<Case> cases = {
      {"number 1", zt::registry::TypedValue::Dword(1), true},
      {"number 0", zt::registry::TypedValue::Dword(0), false},
      {"text 1", {zt::registry::ValueType::kString, "1"}, false},
  };
  // Each pass overwrites the same two values, so no case depends on what the one before it left
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto key = DeviceKey("DoubleTalk LT");
    // The values must be in the registry before the device is made, since the checks read them
    // back through the new object.
    key.SetTyped("Installed", c.stored);
    key.SetValue("Port", "/dev/ttyS1");
    CHardwareDevice device(2);
    EXPECT_EQ(device.Installed(), c.installed);
    EXPECT_EQ(device.Port(), "/dev/ttyS1");
  }
}

TEST_F(HardwareDeviceTest, PutsSaveTheWholeEntry) {
  {
    CHardwareDevice device(1);
    device.SetPort("/dev/ttyUSB0");
    device.SetInstalled(true);
  }
  // The key is read after the device is gone, so the checks rest on stored data and not on the
  // object's members.
  auto key = DeviceKey("DECtalk USB (RS232)");
  EXPECT_EQ(key.Typed("Name")->type, zt::registry::ValueType::kString);
  // No setter for the name was called; it is there because a put writes the entire entry.
  EXPECT_EQ(key.Value("Name"), "DECtalk USB (RS232)");
  EXPECT_EQ(key.Typed("Port")->type, zt::registry::ValueType::kString);
  EXPECT_EQ(key.DwordValue("Installed"), 1u);
  CHardwareDevice again(1);
  EXPECT_TRUE(again.Installed());
  EXPECT_EQ(again.Port(), "/dev/ttyUSB0");
  // This object is still alive when the key is read again, so the 0 shows that the setter itself
  // writes, without waiting for the destructor, and that an already open key sees later changes.
  again.SetInstalled(false);
  EXPECT_EQ(key.DwordValue("Installed"), 0u);
}

TEST_F(HardwareDeviceTest, AnUnwritableRegistryRefusesThePutsButKeepsTheValues) {
  MakeMachineRootUnwritable();
  // Construction does not throw although the device's key cannot be created; Writeable is how the
  // caller learns of it.
  CHardwareDevice device(2);
  EXPECT_FALSE(device.Writeable());
  for (int put = 0; put < 2; ++put) {
    try {
      if (put == 0)
        device.SetPort("/dev/ttyS3");
      else
        device.SetInstalled(true);
      // Reached only when the setter did not throw. ADD_FAILURE records the failure and lets the
      // loop go on to the other put.
      ADD_FAILURE() << "put " << put << " succeeded";
    } catch (const zt::Error& e) {
      EXPECT_EQ(e.Number(), 111);
      EXPECT_EQ(e.Description(), "The registry is write-protected.");
    }
  }
  // Both setters threw, yet the members hold the new values: the object can be ahead of the
  // registry after a failed put.
  EXPECT_EQ(device.Port(), "/dev/ttyS3");
  EXPECT_TRUE(device.Installed());
  try {
    device.Save();
    ADD_FAILURE();
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 111);
  }
}

TEST_F(HardwareDeviceTest, VoicesOfAnInstalledOrForcedDevice) {
  auto& reg = RegistryControl::Instance();
  // The 09 in the value name is the low byte of the voices' language id 0x0409, which is how this
  // path reaches szPhoneticsFile below.
  reg.CreateKey(reg.MachineRoot(), "Software\\ZNDL").SetValue("Lang09_Phonetics", "/p.txt");
  CHardwareDevice dectalk(0);
  std::vector<CVocalonInfo> list(1);  // appended after what is there
  // The device is not installed and false does not force it, so nothing is added.
  dectalk.AddVoices(list, false);
  EXPECT_EQ(list.size(), 1u);
  dectalk.SetPort("/dev/ttyS0");
  dectalk.AddVoices(list, true);
  // One entry that was there before plus the nine DECTalk voices.
  ASSERT_EQ(list.size(), 10u);

  // list[0] is the entry that was there before and list[1] the first voice, so list[2] is the
  // second voice in the device's table.
  const CVocalonInfo& betty = list[2];
  EXPECT_EQ(betty.ModeInfo.szMfgName, "Digital Equipment Corporation");
  EXPECT_EQ(betty.ModeInfo.szProductName, "DECTalk Express");
  EXPECT_EQ(betty.ModeInfo.szModeName, "Betty");
  EXPECT_EQ(betty.ModeInfo.szSpeaker, "Betty");
  EXPECT_EQ(betty.ModeInfo.szStyle, "");
  EXPECT_EQ(betty.ModeInfo.languageId, 0x0409);
  EXPECT_EQ(betty.ModeInfo.wGender, kGenderFemale);
  EXPECT_EQ(betty.ModeInfo.wAge, 30);
  EXPECT_EQ(betty.ModeInfo.dwFeatures, 15u);
  EXPECT_EQ(betty.engineKind, EngineKind::kDectalkExpress);
  EXPECT_FALSE(betty.CreateEngine);
  // The DECTalk voice is picked by its command text, [:nb], and its number stays 0, while the
  // DoubleTalk voices below carry distinct numbers.
  EXPECT_EQ(betty.nVoiceNumber, 0);
  EXPECT_EQ(betty.nSpeed, 180);
  EXPECT_EQ(betty.nPitch, 208);
  EXPECT_EQ(betty.nVolume, 81);
  EXPECT_FALSE(betty.bUseVoiceThread);
  EXPECT_EQ(betty.nAudioFileSupport, kNoAudioFiles);
  EXPECT_EQ(betty.szPort, "/dev/ttyS0");
  EXPECT_EQ(betty.szPitchFormat, "[:dv ap %d]");
  EXPECT_EQ(betty.szVoiceBegin, "[:nb]");
  EXPECT_EQ(betty.szVoiceEnd, "[:nb]");
  EXPECT_EQ(betty.szPhoneticsFile, "/p.txt");
  EXPECT_EQ(betty.szDriver, "");
  EXPECT_EQ(list[4].ModeInfo.wAge, 70);  // Frank
  EXPECT_EQ(list[9].ModeInfo.szSpeaker, "Wendy");

  std::vector<CVocalonInfo> doubleTalk;
  // The temporary device is gone after this statement, so the entries read below must not depend
  // on it. Its port was never set; true adds the voices all the same.
  CHardwareDevice(2).AddVoices(doubleTalk, true);
  ASSERT_EQ(doubleTalk.size(), 8u);
  const CVocalonInfo& vader = doubleTalk[1];
  EXPECT_EQ(vader.ModeInfo.szSpeaker, "Vader");
  EXPECT_EQ(vader.ModeInfo.szMfgName, "Access Solutions");
  EXPECT_EQ(vader.ModeInfo.wGender, kGenderMale);
  EXPECT_EQ(vader.engineKind, EngineKind::kDoubleTalk);
  EXPECT_EQ(vader.nVoiceNumber, 1);
  EXPECT_EQ(vader.nPitch, 30);
  EXPECT_EQ(vader.nSpeed, 5);
  EXPECT_EQ(vader.nVolume, 5);
  EXPECT_EQ(vader.szPitchFormat, "\x01%dP");
  // The literal is split because a hex escape takes every hex digit that follows: "\x011O" would
  // read as \x011 and then O.
  EXPECT_EQ(vader.szVoiceBegin, std::string("\x01") + "1O");
  EXPECT_EQ(doubleTalk[7].ModeInfo.szSpeaker, "Robert");
  EXPECT_EQ(doubleTalk[7].szVoiceEnd, std::string("\x01") + "7O");
}

TEST_F(HardwareDeviceTest, AVoiceGetsTheWholePortPath) {
  CHardwareDevice device(2);
  // At 54 characters this is far longer than a ttyS name, so a shortened copy would show up in the
  // comparison.
  const std::string port = "/dev/serial/by-id/usb-Access_Solutions_DoubleTalk-if00";
  device.SetPort(port);
  std::vector<CVocalonInfo> list;
  device.AddVoices(list, true);
  // An ASSERT is needed here, as list[0] on an empty vector is undefined.
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].szPort, port);
}

TEST_F(HardwareDeviceTest, InstalledDevicesAddTheirVoicesToANewList) {
  {
    std::vector<std::shared_ptr<CHardwareDevice>> first;
    // An empty array is filled with one object for each table row.
    EnsureHardwareDevices(first);
    ASSERT_EQ(first.size(), 3u);
    first[2]->SetPort("/dev/ttyS1");
    first[2]->SetInstalled(true);
  }
  std::vector<std::shared_ptr<CHardwareDevice>> devices;
  std::vector<CVocalonInfo> list;
  // The array is empty again, so the devices are made anew and learn from the registry that only
  // the DoubleTalk is installed; its eight voices are the whole list.
  AddInstalledDeviceVoices(devices, list);
  ASSERT_EQ(devices.size(), 3u);
  ASSERT_EQ(list.size(), 8u);
  for (const CVocalonInfo& v : list) {
    EXPECT_EQ(v.ModeInfo.szProductName, "DoubleTalk LT");
    EXPECT_EQ(v.szPort, "/dev/ttyS1");
  }
  // Existing entries are used as they are, never made again.
  const auto kept = devices[0];
  AddInstalledDeviceVoices(devices, list);
  EXPECT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0], kept);
  // The voices are appended without clearing or checking for duplicates: 8 + 8 = 16.
  EXPECT_EQ(list.size(), 16u);
}

TEST_F(HardwareDeviceTest, CollectionHandsOutTheDevicesThemselves) {
  std::vector<std::shared_ptr<CHardwareDevice>> devices;
  EnsureHardwareDevices(devices);
  CHardwareDeviceCollection collection(devices);
  EXPECT_EQ(collection.Count(), 3);
  // Positions outside 1 to 3 give a null pointer and do not throw.
  EXPECT_EQ(collection.Item(0), nullptr);
  EXPECT_EQ(collection.Item(4), nullptr);
  EXPECT_EQ(collection.Item(1), collection.Item(1));
  EXPECT_EQ(collection.Item(3), devices[2]);

  auto cursor = collection.NewEnum();
  std::vector<std::shared_ptr<CHardwareDevice>> got;
  // Next appends to the vector and returns true only when it delivered the full number asked for.
  EXPECT_TRUE(cursor.Next(2, got));
  auto clone = cursor;  // walks on by itself, over the same devices
  int32_t fetched = 0;
  // One device is left after the first two, so asking for five adds one, reports 1 and returns
  // false. With the two from before, got now equals the full array.
  EXPECT_FALSE(cursor.Next(5, got, &fetched));
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(got, devices);
  std::vector<std::shared_ptr<CHardwareDevice>> fromClone;
  EXPECT_TRUE(clone.Next(1, fromClone));
  EXPECT_EQ(fromClone[0], devices[2]);
  // The clone has taken the third device and stands at the end, so not even one can be skipped.
  // After Reset all three can.
  EXPECT_FALSE(clone.Skip(1));
  clone.Reset();
  EXPECT_TRUE(clone.Skip(3));

  // The collection holds the devices: it outlives the control's array.
  devices.clear();
  EXPECT_EQ(collection.Item(2)->GetName(), "DECtalk USB (RS232)");
}

}  // namespace
