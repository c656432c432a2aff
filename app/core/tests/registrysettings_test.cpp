// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/registrysettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using zt::registry::RegistryControl;

// Exercises the machine settings' readers and writers, both the reporting ones and their quiet
// twins. A read with a default may also store that default, so tests compare the text returned
// with what Stored finds in the registry. Reports are collected to prove which calls complain and
// how often. The last tests hold writes in batches and point the registry at a folder that cannot
// be written.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistryControl::Reset();
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  void TearDown() override {
    zt::SetReporter(nullptr);
    RegistryControl::Reset();
  }
  // What is stored, read around the readers.
  std::optional<std::string> Stored(const std::string& key, const std::string& name) {
    RegistryControl& reg = RegistryControl::Instance();
    // Looks before it opens, so that checking creates no key. A missing key or value gives
    // nullopt, which tests can tell from a stored "".
    if (!reg.KeyExists(reg.MachineRoot(), key)) return std::nullopt;
    auto k = reg.OpenKey(reg.MachineRoot(), key);
    if (!k.HasValue(name)) return std::nullopt;
    return k.Value(name);
  }
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
  const std::string user = varModule::SettingsKey("User");
};

TEST_F(RegistrySettingsTest, KeyOfAGroup) {
  EXPECT_EQ(varModule::SettingsKey("Installed"), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Installed");
}

TEST_F(RegistrySettingsTest, DefaultsAreWrittenBackAsText) {
  // The default's type decides the text: false becomes "False" and 70 becomes "70", and the same
  // text is stored.
  EXPECT_EQ(varModule::GetRegistrySetting(user, "DebugMessagesOn", false), "False");
  EXPECT_EQ(Stored(user, "DebugMessagesOn"), "False");
  EXPECT_EQ(varModule::GetRegistrySetting(user, "CopyUserFolderTemplate", true), "True");
  EXPECT_EQ(Stored(user, "CopyUserFolderTemplate"), "True");
  EXPECT_EQ(varModule::GetRegistrySetting(user, "Volume", 70), "70");
  EXPECT_EQ(Stored(user, "Volume"), "70");
  // A stored value wins over the default.
  varModule::SaveRegistrySetting(user, "Volume", "35");
  // Asked for as "volume" and stored as "Volume": letter case does not count, and the stored 35
  // beats the default 70.
  EXPECT_EQ(varModule::GetRegistrySetting(user, "volume", 70), "35");
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistrySettingsTest, EmptyStoredValueReadsAsUnset) {
  varModule::SaveRegistrySetting(user, "ColorThreshold", "");
  // A stored "" is treated as unset, so 65 is returned and also replaces it.
  EXPECT_EQ(varModule::GetRegistrySetting(user, "ColorThreshold", 65), "65");
  EXPECT_EQ(Stored(user, "ColorThreshold"), "65");
}

TEST_F(RegistrySettingsTest, EmptyDefaultOrNoDefaultWritesNothing) {
  EXPECT_EQ(varModule::GetRegistrySetting(user, "SkipSignOnUser", ""), "");
  // The last argument turns the write-back off. With an empty default nothing is stored either
  // way.
  EXPECT_EQ(varModule::GetRegistrySetting(user, "SkipSignOnUser", "", true), "");
  EXPECT_EQ(varModule::GetRegistrySetting(user, "UniversalLibPath"), "");
  EXPECT_EQ(Stored(user, "SkipSignOnUser"), std::nullopt);
  EXPECT_EQ(Stored(user, "UniversalLibPath"), std::nullopt);
}

TEST_F(RegistrySettingsTest, NoWriteBackLeavesTheRegistryAlone) {
  const std::string key = varModule::SettingsKey("Missing");
  // With the write-back off not even the key is created, which the check of the key below
  // confirms.
  EXPECT_EQ(varModule::GetRegistrySetting(key, "X", "d", true), "d");
  RegistryControl& reg = RegistryControl::Instance();
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), key));
  // Omitted flag: the key is created and the default stored.
  EXPECT_EQ(varModule::GetRegistrySetting(key, "X", "d"), "d");
  EXPECT_EQ(Stored(key, "X"), "d");
}

TEST_F(RegistrySettingsTest, QuietTwins) {
  EXPECT_TRUE(varModule::SaveRegistrySettingQuiet(user, "A", "1"));
  EXPECT_EQ(varModule::GetRegistrySettingQuiet(user, "A", "x"), "1");
  EXPECT_EQ(varModule::GetRegistrySettingQuiet(user, "B", "x"), "x");
  EXPECT_EQ(Stored(user, "B"), "x");
}

TEST_F(RegistrySettingsTest, RestrictedUserReadsDefaultsAndWritesFailWithTwoReports) {
  ::setenv("ZT_MACHINE_DIR", "/proc/zt-machine-not-writable", 1);
  // The registry object is dropped so that the next use takes up the folder just set.
  RegistryControl::Reset();
  EXPECT_TRUE(varModule::IsRestrictedUser());
  // The default still comes back when it cannot be stored; the quiet twin drops the failure
  // without a report.
  EXPECT_EQ(varModule::GetRegistrySettingQuiet(user, "Volume", 70), "70");
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(varModule::SaveRegistrySettingQuiet(user, "Volume", "1"));
  EXPECT_TRUE(reports.empty());
  // Only a read is called here, but its write-back fails, so the reports carry the writer's name.
  EXPECT_EQ(varModule::GetRegistrySetting(user, "Volume", 70), "70");
  // The logging writer reports the failed create and the failed store.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "SaveRegistrySetting: SOFTWARE\\ZNDL\\Zandrel Tessaly\\User\\Volume");
  EXPECT_EQ(reports[1], reports[0]);
}

TEST_F(RegistrySettingsTest, ABatchHoldsItsWritesUntilCommitAndARestrictedOneReportsOnce) {
  {
    varModule::PendingMachineWrites outer;
    // Declared after the outer batch it points to, and so destroyed before it.
    varModule::PendingMachineWrites inner(&outer);
    EXPECT_EQ(varModule::GetRegistrySetting(user, "Volume", 70, false, &inner), "70");
    varModule::SaveRegistrySetting(user, "Volume", "35", &inner);
    EXPECT_TRUE(varModule::SaveRegistrySettingQuiet(user, "A", "1", &inner));
    EXPECT_TRUE(inner.Commit());  // the outer one writes
    // Two and not three: the 35 saved for Volume replaced the held default 70, and A is the other.
    EXPECT_EQ(outer.Pending(), 2u);
    EXPECT_EQ(Stored(user, "Volume"), std::nullopt);
    // The value put into the inner batch is now found through the outer one, again whatever the
    // letter case.
    EXPECT_EQ(varModule::GetRegistrySetting(user, "volume", 70, false, &outer), "35");
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(Stored(user, "Volume"), "35");
    EXPECT_EQ(Stored(user, "A"), "1");
    varModule::SaveRegistrySetting(user, "B", "2", &outer);  // after Commit, at once
    EXPECT_EQ(Stored(user, "B"), "2");
  }
  EXPECT_TRUE(reports.empty());
  ::setenv("ZT_MACHINE_DIR", "/proc/zt-machine-not-writable", 1);
  RegistryControl::Reset();
  varModule::PendingMachineWrites restricted;
  for (const char* name : {"X", "Y", "Z"}) varModule::SaveRegistrySetting(user, name, "1", &restricted);
  // A held value wins over the default "0" even where it can never reach the registry.
  EXPECT_EQ(varModule::GetRegistrySetting(user, "Y", "0", false, &restricted), "1");
  EXPECT_FALSE(restricted.Commit());
  // Three failed writes make a single report, where unbatched ones would make two each.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("3 machine settings hold for this run only"), std::string::npos) << reports[0];
}

TEST_F(RegistrySettingsTest, AdministratorLeavesNoProbeBehind) {
  EXPECT_FALSE(varModule::IsRestrictedUser());
  // The value is looked for directly under the product's key, not under one of its groups, and
  // must be absent once the question has been answered.
  EXPECT_EQ(Stored("SOFTWARE\\ZNDL\\Zandrel Tessaly", "RestrictedUser"), std::nullopt);
}

}  // namespace
