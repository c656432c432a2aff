// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace zt::registry {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  void TearDown() override { SetReporter(nullptr); }
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
};

TEST_F(RegistryTest, KeysAndValuesIgnoreCaseAndKeepTheirText) {
  RegistryControl reg;
  auto key = reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\User");
  key.SetValue("DebugMessagesOn", "True");
  key.SetValue("Path", "C:\\x=y;z§°ÄΩ");
  auto again = reg.OpenKey(reg.MachineRoot(), "software\\zndl\\ZANDREL TESSALY\\user\\");
  EXPECT_EQ(again.Value("debugmessageson"), "True");
  EXPECT_EQ(again.Value("PATH"), "C:\\x=y;z§°ÄΩ");
  EXPECT_EQ(again.Value("Missing"), "");
  // Parents exist once a child was created.
  EXPECT_TRUE(reg.KeyExists(reg.MachineRoot(), "Software\\ZNDL"));
  // The two roots are apart.
  EXPECT_FALSE(reg.KeyExists(reg.CurrentUserRoot(), "SOFTWARE\\ZNDL"));
}

TEST_F(RegistryTest, OpenKeyNeverCreates) {
  RegistryControl reg;
  EXPECT_THROW(reg.OpenKey(reg.MachineRoot(), "SOFTWARE\\Nope"), Error);
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "SOFTWARE\\Nope"));
}

TEST_F(RegistryTest, UnnamedValueIntValueAndDelete) {
  RegistryControl reg;
  auto k = reg.CreateKey(reg.CurrentUserRoot(), "Software\\ZNDL\\tempfile");
  k.SetValue("", "/home/Ann/Read Me.znd");
  EXPECT_EQ(reg.OpenKey(reg.CurrentUserRoot(), "Software\\ZNDL\\tempfile").Value(""),
            "/home/Ann/Read Me.znd");
  k.SetValue("UseWord", "0");
  EXPECT_EQ(k.intValue("usEWord"), 0);
  EXPECT_THROW(k.intValue("Absent"), Error);
  k.DeleteValue("UseWord");
  EXPECT_FALSE(k.HasValue("UseWord"));
}

TEST_F(RegistryTest, ValuesSurviveReopening) {
  {
    RegistryControl reg;
    reg.CreateKey(reg.MachineRoot(), "A\\B").SetValue("v", "1");
  }
  RegistryControl reg;
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "a\\b").Value("V"), "1");
}

TEST_F(RegistryTest, ReadOnlyMachineRootReadsButRefusesWrites) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  const std::string dir = roots.Base() + "/machine";
  {
    RegistryControl reg;
    reg.CreateKey(reg.MachineRoot(), "K").SetValue("v", "kept");
  }
  ::chmod((dir + "/registry.db").c_str(), 0444);
  ::chmod(dir.c_str(), 0555);
  RegistryControl reg;
  EXPECT_FALSE(reg.CanWrite(reg.MachineRoot()));
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "K").Value("v"), "kept");
  EXPECT_THROW(reg.CreateKey(reg.MachineRoot(), "K2"), Error);
  ::chmod(dir.c_str(), 0755);
}

TEST_F(RegistryTest, MissingUnwritableRootReadsAsEmpty) {
  RegistryControl reg("/proc/zt-no-such-dir/registry.db", roots.Base() + "/u.db");
  EXPECT_FALSE(reg.CanWrite(reg.MachineRoot()));
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "SOFTWARE"));
  try {
    reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errnum::kPermissionDenied);
  }
}

TEST_F(RegistryTest, DamagedDatabaseIsLoggedAndReplaced) {
  const std::string db = roots.Base() + "/damaged.db";
  zt::testing::WriteFile(db, std::string(4096, '\x5A'));
  RegistryControl reg(db, roots.Base() + "/u.db");
  EXPECT_TRUE(reg.CanWrite(reg.MachineRoot()));
  reg.CreateKey(reg.MachineRoot(), "K").SetValue("v", "new");
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "K").Value("v"), "new");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("damaged settings database"), std::string::npos);
  bool keptAside = false;
  for (auto& e : std::filesystem::directory_iterator(roots.Base())) {
    keptAside |= e.path().filename().string().rfind("damaged.db.damaged-", 0) == 0;
  }
  EXPECT_TRUE(keptAside);
}

TEST_F(RegistryTest, EmptyDatabaseFileIsAnEmptyRegistry) {
  const std::string db = roots.Base() + "/empty.db";
  zt::testing::WriteFile(db, "");
  RegistryControl reg(db, roots.Base() + "/u.db");
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "SOFTWARE"));
  reg.CreateKey(reg.MachineRoot(), "SOFTWARE").SetValue("a", "b");
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "software").Value("A"), "b");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  const std::string db = roots.Base() + "/shared.db";
  constexpr int kPerProcess = 150;
  pid_t kids[2];
  for (int p = 0; p < 2; ++p) {
    kids[p] = ::fork();
    ASSERT_GE(kids[p], 0);
    if (kids[p] == 0) {
      int failures = 0;
      RegistryControl reg(db, roots.Base() + "/u" + std::to_string(p) + ".db");
      for (int i = 0; i < kPerProcess; ++i) {
        try {
          reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Race")
              .SetValue("p" + std::to_string(p) + "_" + std::to_string(i), std::to_string(i));
        } catch (...) {
          ++failures;
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t k : kids) {
    int status = 0;
    ::waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryControl reg(db, roots.Base() + "/u.db");
  auto key = reg.OpenKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Race");
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kPerProcess; ++i) {
      EXPECT_EQ(key.Value("p" + std::to_string(p) + "_" + std::to_string(i)), std::to_string(i));
    }
  }
}

TEST_F(RegistryTest, ReadsSeeWhatAnotherConnectionWrote) {
  const std::string db = roots.Base() + "/two.db";
  RegistryControl a(db, roots.Base() + "/ua.db");
  RegistryControl b(db, roots.Base() + "/ub.db");
  auto ka = a.CreateKey(a.MachineRoot(), "K");
  ka.SetValue("v", "1");
  EXPECT_EQ(a.ReadValue(a.MachineRoot(), "K", "v"), "1");
  EXPECT_EQ(a.ReadValue(a.MachineRoot(), "K", "w"), std::nullopt);
  for (int i = 0; i < 20; ++i) {
    b.CreateKey(b.MachineRoot(), "K").SetValue("v", std::to_string(i));
    b.CreateKey(b.MachineRoot(), "K").SetValue("w", "x" + std::to_string(i));
    EXPECT_EQ(a.ReadValue(a.MachineRoot(), "k", "V"), std::to_string(i));
    EXPECT_EQ(a.ReadValue(a.MachineRoot(), "k", "W"), "x" + std::to_string(i));
  }
}

TEST(RegistryPath, Normalises) {
  EXPECT_EQ(NormaliseKeyPath("\\SOFTWARE\\\\ZNDL\\"), "SOFTWARE\\ZNDL");
  EXPECT_EQ(NormaliseKeyPath(""), "");
}

}  // namespace
}  // namespace zt::registry
