// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/folderlookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "patcher/dirutils.h"
#include "patcher/tests/installation.h"
#include "platform/registry/registry.h"

namespace modDirUtils {
namespace {

namespace fs = std::filesystem;
using patcher::testing::Installation;
using zt::registry::RegistryControl;

// Runs the lookups on an Installation, whose folders all lie below inst_.base, and sends their
// messages to a file of its own. The tests move or remove folders and registry values, then check
// both the path returned and what was logged.
class FolderLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = inst_.base + "/lookup.log";
    patchLog_.SetFile(log_);
  }
  std::string Log() const { return zt::testing::ReadFile(log_); }
  // The Installation has already registered a program under kAppPathsKey, so for that key the call
  // replaces the value. The resets on both sides keep the lookup from working on a registry
  // instance opened before the change.
  void Register(const char* key, const char* name, const std::string& value) {
    RegistryControl::Reset();
    const auto& reg = RegistryControl::Instance();
    reg.CreateKey(reg.MachineRoot(), key).SetValue(name, value);
    RegistryControl::Reset();
  }
  // Removes the whole key, not just its value. Register can follow, since it creates the key
  // again.
  void Unregister() {
    RegistryControl::Reset();
    const auto& reg = RegistryControl::Instance();
    reg.DeleteKey(reg.MachineRoot(), kAppPathsKey);
    RegistryControl::Reset();
  }

  Installation inst_;
  std::string log_;
  PatchLog patchLog_;
};

TEST_F(FolderLookupTest, TheRegisteredProgramGivesEveryFolder) {
  const PatchFolders f = LookUpPatchFolders(patchLog_);
  // The fields of PatchFolders end in a slash, as the paths of inst_ do, whereas GetProgDir,
  // GetCommonDir and GetHelpDir return theirs without one.
  EXPECT_EQ(f.program, inst_.program);
  EXPECT_EQ(f.help, inst_.help);
  EXPECT_EQ(f.common, inst_.common);
  EXPECT_EQ(f.patches, inst_.patches);
  // Installation creates neither this folder nor the sample documents. Both paths are derived from
  // the folders that were found.
  EXPECT_EQ(f.converters, inst_.common + "Converters/");
  EXPECT_EQ(f.sampleDocuments, inst_.program + "Sample Documents/");
  EXPECT_EQ(f.documents, inst_.base + "/documents/Zandrel Educational Systems/");
  // Diags is looked for although nothing uses it, and said to be missing
  // once.
  const std::string log = Log();
  const std::string line = "GetDiagsDir just can't find Diags anywhere!";
  ASSERT_NE(log.find(line), std::string::npos);
  // The first and the last occurrence are at the same place, so the line was written once.
  EXPECT_EQ(log.find(line), log.rfind(line));
  // A failed step would be logged under this name, so the registered program was taken at the
  // first try.
  EXPECT_EQ(log.find("GetProgDir"), std::string::npos);
}

TEST_F(FolderLookupTest, AProgramRegisteredElsewhereTakesTheCommonFilesBesideIt) {
  const std::string other = inst_.base + "/data/apps/ZT/";
  fs::create_directories(other);
  fs::create_directories(inst_.base + "/data/apps/Common Files");
  // The program file itself is never created: the lookup drops the file name and keeps the folder.
  Register(kAppPathsKey, "", other + "Zandrel Tessaly.exe");
  EXPECT_EQ(GetProgDir(patchLog_), inst_.base + "/data/apps/ZT");
  // The Installation's own common files still exist, so this result shows that the search starts
  // from the registered program's parent folder.
  EXPECT_EQ(GetCommonDir(patchLog_, GetProgDir(patchLog_)), inst_.base + "/data/apps/Common Files");
}

TEST_F(FolderLookupTest, WithoutARegisteredProgramTheStandardFolderServes) {
  Unregister();
  // Installation points ZT_PROGRAM_DIR at this folder but does not create it, so the standard path
  // is returned without having to exist.
  EXPECT_EQ(GetProgDir(patchLog_), inst_.base + "/elsewhere");
  EXPECT_NE(Log().find(" 1 GetProgDir Failed in Step 1 with "), std::string::npos);
  // A relative path would be taken from the current folder: refused.
  Register(kAppPathsKey, "", "Zandrel Tessaly.exe");
  EXPECT_EQ(GetProgDir(patchLog_), inst_.base + "/elsewhere");
  EXPECT_NE(Log().find("The registered program is not a full path: \"Zandrel Tessaly.exe\""),
            std::string::npos);
}

TEST_F(FolderLookupTest, CommonFilesFallBackThroughTheRegistryToTheStandardFolder) {
  // With the folder beside the program gone, the lookup has to go on to its later steps.
  fs::remove_all(inst_.common);
  // Through the registry's common files folder.
  const std::string shared = inst_.base + "/shared-files";
  fs::create_directories(shared + "/Zandrel Educational Systems");
  // The maker's folder name is added to the registered value: ".../shared-files" leads to
  // ".../shared-files/Zandrel Educational Systems".
  Register(kCurrentVersionKey, "CommonFilesDir", shared);
  EXPECT_EQ(GetCommonDir(patchLog_, inst_.program), shared + "/Zandrel Educational Systems");
  // Beside the standard program folder.
  fs::remove_all(shared);
  // The registry still names the removed folder, so a registered path counts only while its folder
  // exists.
  fs::create_directories(inst_.base + "/Common Files");
  EXPECT_EQ(GetCommonDir(patchLog_, inst_.program), inst_.base + "/Common Files");
  // Nothing was reported up to here, so the message checked at the end must come from the last
  // call.
  EXPECT_EQ(Log().find("just can't find"), std::string::npos);
  // Nowhere: said, and the standard path all the same.
  fs::remove_all(inst_.base + "/Common Files");
  EXPECT_EQ(GetCommonDir(patchLog_, inst_.program), inst_.base + "/Common Files");
  EXPECT_NE(Log().find(" 1 GetCommonDir just can't find Common Files anywhere!"), std::string::npos);
}

TEST_F(FolderLookupTest, HelpFallsBackToTheStandardProgramFolder) {
  fs::remove_all(inst_.help);
  fs::create_directories(inst_.base + "/elsewhere/Help");
  EXPECT_EQ(GetHelpDir(patchLog_, inst_.program), inst_.base + "/elsewhere/Help");
  fs::remove_all(inst_.base + "/elsewhere");
  // The answer is the same as before although the folder is gone. Only the log tells the two cases
  // apart.
  EXPECT_EQ(GetHelpDir(patchLog_, inst_.program), inst_.base + "/elsewhere/Help");
  EXPECT_NE(Log().find("GetHelpDir just can't find Help folder!"), std::string::npos);
}

}  // namespace
}  // namespace modDirUtils
