// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/featurelocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/registrysettings.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

using zt::registry::RegistryControl;

const std::string kDeg = "\xC2\xB0";

// Fields 1-22 from a pattern of "1"/"0" (field 6 and 21 as given).
std::string Packed(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += kDeg;
    out += fields[i];
  }
  return out;
}

std::vector<std::string> AllOnes(size_t n = 22) {
  std::vector<std::string> f(n, "1");
  if (n >= 20) f[19] = "0";   // no password in use
  if (n >= 21) f[20] = "pw";  // field 21: a password
  return f;
}

struct FakeModeFrame : modes_test::NullModeFrame {
  void EnableToolbarToggles(bool on) override { toggles.push_back(on); }
  std::vector<bool> toggles;
};

struct FakeModeProgramPorts : modes_test::NullModeProgramPorts {
  void PostHelpCompanionLocks(int32_t bits) override { posted.push_back(bits); }
  app::ModeFrame& Frame() override { return watched; }
  std::vector<int32_t> posted;
  FakeModeFrame watched;
  std::vector<bool>& toggles = watched.toggles;
};

class FeatureLocksTest : public ::testing::Test {
 protected:
  modes_test::NullModeProgramPorts noWindows;
  void SetUp() override {
    RegistryControl::Reset();
    app::ResetLockState();
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  void TearDown() override {
    zt::SetReporter(nullptr);
    app::ResetLockState();
    RegistryControl::Reset();
  }
  std::optional<std::string> Stored(const std::string& name) {
    RegistryControl& reg = RegistryControl::Instance();
    const std::string key = varModule::SettingsKey("TestTaking");
    if (!reg.KeyExists(reg.MachineRoot(), key)) return std::nullopt;
    auto k = reg.OpenKey(reg.MachineRoot(), key);
    if (!k.HasValue(name)) return std::nullopt;
    return k.Value(name);
  }
  void Store(const std::string& name, const std::string& value) {
    varModule::SaveRegistrySetting(varModule::SettingsKey("TestTaking"), name, value);
  }
  zt::testing::ScopedRoots roots;
  FakeModeProgramPorts host;
  modes_test::NullStateFacts facts;
  modes_test::NullStateActions actions;
  app::Modes modes{{facts, actions, host}};
  std::vector<std::string> reports;
};

TEST_F(FeatureLocksTest, PackedFormRoundTrips) {
  EXPECT_EQ(StateModule::PackLockFeatures(),
            Packed({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                    "1", "1", "1", "0", ""}));
  app::FeatureLocks.DictionaryEnabled = false;
  app::FeatureLocks.ReadingEnabled = false;
  app::FeatureLocks.PasswordInUse = true;
  app::FeatureLocks.HFEditorEnabled = false;  // never written
  const std::string packed = StateModule::PackLockFeatures();
  app::FeatureLocks = {};
  modes.UnpackLockFeatures(packed, false, false);
  EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_TRUE(app::FeatureLocks.PasswordInUse);
  EXPECT_TRUE(app::FeatureLocks.SynonymsEnabled);
  EXPECT_TRUE(app::FeatureLocks.HFEditorEnabled);
  EXPECT_EQ(StateModule::PackLockFeatures(), packed);
  EXPECT_TRUE(app::FeatureLocks.LockPasswordHash.empty());  // field 21 is empty
  EXPECT_EQ(host.posted, (std::vector<int32_t>{1 | 2}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(FeatureLocksTest, UnpackingRules) {
  // An empty field ends the string: field 22 behind an empty 21 is not read.
  std::vector<std::string> f = AllOnes();
  f[20] = "";
  f[21] = "0";
  modes.UnpackLockFeatures(Packed(f), false, false);
  EXPECT_TRUE(app::FeatureLocks.HFEditorEnabled);
  // keepLocks: a "1" lifts nothing, a "0" still locks; field 22 may lift.
  app::FeatureLocks.SpellCheckEnabled = false;
  app::FeatureLocks.HFEditorEnabled = false;
  f = AllOnes();
  f[12] = "0";  // synonyms
  modes.UnpackLockFeatures(Packed(f), false, true);
  EXPECT_FALSE(app::FeatureLocks.SpellCheckEnabled);
  EXPECT_FALSE(app::FeatureLocks.SynonymsEnabled);
  EXPECT_TRUE(app::FeatureLocks.HFEditorEnabled);
  // A field that is no number locks its feature and is reported; one of
  // another number changes nothing.
  app::FeatureLocks = {};
  f = AllOnes(5);
  f[0] = "x";
  f[1] = "7";
  modes.UnpackLockFeatures(Packed(f), false, false);
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_TRUE(app::FeatureLocks.EditPronEnabled);
  EXPECT_EQ(reports, (std::vector<std::string>{"StateModule::UnpackLockFeatures()"}));
  // Field 16 moves the toolbar handles at once.
  host.toggles.clear();
  modes.UnpackLockFeatures(Packed(std::vector<std::string>(16, "0")), false, false);
  EXPECT_EQ(host.toggles, (std::vector<bool>{false}));
}

TEST_F(FeatureLocksTest, PersistingWritesFlagsAndOnlyTheHashOfAPassword) {
  std::vector<std::string> f = AllOnes();
  f[13] = "0";
  f[20] = "Secret";
  modes.UnpackLockFeatures(Packed(f), true, false);
  EXPECT_EQ(Stored("SpellCheckEnabled"), "False");
  EXPECT_EQ(Stored("ReadingEnabled"), "True");
  EXPECT_EQ(Stored("HFEditorEnabled"), "True");
  const std::optional<std::string> hash = Stored("PasswordHash");
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->find("Secret"), std::string::npos);
  EXPECT_EQ(*hash, app::FeatureLocks.LockPasswordHash);
  EXPECT_TRUE(varModule::VerifyLockPassword("secret"));  // letter case is ignored
  EXPECT_FALSE(varModule::VerifyLockPassword("Secret!"));
  EXPECT_FALSE(Stored("Password"));
  EXPECT_TRUE(host.posted.empty());  // persisted strings tell nobody
}

TEST_F(FeatureLocksTest, PasswordHashes) {
  const std::string a = app::HashLockPassword("Teacher", noWindows.LockHashCost());
  const std::string b = app::HashLockPassword("Teacher", noWindows.LockHashCost());
  EXPECT_NE(a, b);  // a fresh salt each time
  EXPECT_TRUE(a.starts_with("scrypt$10$8$1$"));
  EXPECT_TRUE(app::LockPasswordMatches(a, "TEACHER"));
  EXPECT_TRUE(app::LockPasswordMatches(b, "teacher"));
  EXPECT_FALSE(app::LockPasswordMatches(a, "teache"));
  EXPECT_FALSE(app::LockPasswordMatches(a, ""));
  // No password set: only the empty entry matches.
  EXPECT_TRUE(app::LockPasswordMatches("", ""));
  EXPECT_FALSE(app::LockPasswordMatches("", "x"));
  // A stored hash that does not read matches nothing.
  std::string cut = a.substr(0, a.size() - 2);
  std::string costly = a;
  costly.replace(7, 2, "40");
  for (const std::string& bad : {cut, costly, std::string("Teacher"), std::string("scrypt$$$$$"),
                                 "md5" + a.substr(6)}) {
    EXPECT_FALSE(app::LockPasswordMatches(bad, "Teacher")) << bad;
  }
}

TEST_F(FeatureLocksTest, LoadingFromTheMachine) {
  Store("DictionaryEnabled", "False");
  Store("OnlineEnabled", "Maybe");  // does not read: stays locked
  Store("PasswordInUse", "True");
  Store("Password", "OldClear");  // an older installation's clear password
  varModule::LoadLockSettingsFromMachine(noWindows);
  EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
  EXPECT_FALSE(app::FeatureLocks.OnlineEnabled);
  EXPECT_TRUE(app::FeatureLocks.SynonymsEnabled);
  EXPECT_TRUE(app::FeatureLocks.PasswordInUse);
  EXPECT_EQ(reports, (std::vector<std::string>{"varModule::LoadLockSettingsFromMachine()"}));
  // The clear password became a hash and left the settings.
  EXPECT_TRUE(varModule::VerifyLockPassword("oldclear"));
  EXPECT_EQ(Stored("Password").value_or(""), "");
  EXPECT_EQ(Stored("PasswordHash"), app::FeatureLocks.LockPasswordHash);
  EXPECT_EQ(Stored("ReadingEnabled"), "True");  // defaults are written back
  // Read again, the hash is taken as stored.
  app::FeatureLocks = {};
  varModule::LoadLockSettingsFromMachine(noWindows);
  EXPECT_TRUE(varModule::VerifyLockPassword("OLDCLEAR"));
  // Protection on but no password stored: nothing passes, not even "".
  Store("PasswordHash", "");
  varModule::LoadLockSettingsFromMachine(noWindows);
  EXPECT_FALSE(varModule::VerifyLockPassword(""));
  EXPECT_FALSE(varModule::VerifyLockPassword("oldclear"));
}

TEST_F(FeatureLocksTest, DocumentLocksOnlyAdd) {
  zt::testing::RecordedNotices notices;
  Store("SpellCheckEnabled", "False");
  Store("HFEditorEnabled", "False");
  varModule::LoadLockSettingsFromMachine(noWindows);
  fileModule::ApplyDocLockFeatures(noWindows, "");  // no locks: nothing, and no message
  EXPECT_FALSE(fileModule::DocLockFeaturesLoaded());
  EXPECT_TRUE(notices.texts.empty());

  std::vector<std::string> f = AllOnes();  // allows everything, even field 22
  f[11] = "0";                             // but locks the dictionary
  f[20] = "DocPassword";
  fileModule::ApplyDocLockFeatures(noWindows, Packed(f));
  EXPECT_TRUE(fileModule::DocLockFeaturesLoaded());
  EXPECT_FALSE(app::FeatureLocks.SpellCheckEnabled);
  EXPECT_FALSE(app::FeatureLocks.HFEditorEnabled);
  EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
  EXPECT_TRUE(app::FeatureLocks.LockPasswordHash.empty());  // its password is not taken
  EXPECT_FALSE(Stored("PasswordHash"));
  EXPECT_EQ(Stored("DictionaryEnabled"), "True");  // never written to the machine
  EXPECT_EQ(notices.texts, (std::vector<std::string>{
                                 "This document contains embedded Lock Features settings that "
                                 "have been applied."}));
  // A change of user reads the machine locks again; the document's stay.
  varModule::LoadLockSettingsFromMachine(noWindows);
  EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
  EXPECT_FALSE(app::FeatureLocks.SpellCheckEnabled);
}

TEST_F(FeatureLocksTest, FailedWritesAreReported) {
  zt::testing::WithoutWriteAccess(roots.Base(), [this] {
    std::vector<std::string> reported;
    zt::SetReporter([&](bool, std::string_view t) { reported.emplace_back(t); });
    EXPECT_FALSE(varModule::SaveLockSetting("ReadingEnabled", false));
    EXPECT_FALSE(varModule::StoreLockPassword(noWindows, "abc"));
    EXPECT_EQ(reported, (std::vector<std::string>{"SaveLockSetting", "StoreLockPassword"}));
    zt::SetReporter(nullptr);
  });
}

}  // namespace
