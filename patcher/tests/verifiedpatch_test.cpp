// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/verifiedpatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "outside/zipkit/ziparchive.h"
#include "patcher/signing.h"
#include "patcher/tests/installation.h"

namespace patcher {
namespace {

namespace fs = std::filesystem;
using testing::Installation;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Builds patches for a test installation, opens them as VerifiedPatch and checks what passes, what
// is refused and in which words. Check() supplies the installed key, the expected patch 10.04 and
// four target folders, and Refusal() turns the outcome of opening into text that can be searched.
// Where a good patch is spoilt, one thing is altered, so that the refusal belongs to that fault.
class VerifiedPatchTest : public ::testing::Test {
 protected:
  PatchCheck Check() const {
    PatchCheck c;
    c.publicKeyPem = inst_.keys.publicPem;
    c.patchId = "10.04";
    c.folders[static_cast<std::size_t>(TargetFolder::kProgram)] = inst_.program;
    c.folders[static_cast<std::size_t>(TargetFolder::kCommon)] = inst_.common;
    c.folders[static_cast<std::size_t>(TargetFolder::kHelp)] = inst_.help;
    c.folders[static_cast<std::size_t>(TargetFolder::kPatches)] = inst_.patches;
    return c;
  }
  // The refusal's text, or "" when the patch passed.
  std::string Refusal(const std::string& path) const {
    // Catches PatchRefused alone: an exception of another type escapes and fails the test, which
    // holds the constructor to what its header promises.
    try {
      VerifiedPatch p(path, Check());
      return "";
    } catch (const PatchRefused& r) {
      return r.Description();
    }
  }
  // Signs manifest bytes written by hand, as an attacker with the key could.
  void SignBytes(const std::string& dir, const std::string& manifest) const {
    WriteFile(dir + "/manifest", manifest);
    // Signing the exact bytes gets a bad manifest past the signature check, so that the parser
    // behind it is what refuses.
    WriteFile(dir + "/manifest.sig", ToHex(Sign(inst_.keys.privatePem, testing::kPassphrase, manifest)));
  }

  Installation inst_;
  // Both contents are 7 bytes long; the cases with a changed file of equal length depend on that.
  const std::map<std::string, std::string> files_ = {{"common/Swaplex.OCX", "swaplex"},
                                                     {"program/Zandrel Tessaly.exe", "program"}};
};

TEST_F(VerifiedPatchTest, AFolderAndAnArchiveOfItPass) {
  const std::string dir = inst_.MakePatch(files_, {{"common/Swaplex.OCX", "3.0.1.2"}});
  // Not in the manifest, so opening still passes and Find gives null for it below.
  WriteFile(dir + "/program/unlisted", "never read");
  VerifiedPatch folder(dir, Check());
  EXPECT_FALSE(folder.IsArchive());
  ASSERT_EQ(folder.Files().size(), 2u);
  const PatchFile* swaplex = folder.Find(TargetFolder::kCommon, "Swaplex.OCX");
  ASSERT_NE(swaplex, nullptr);
  EXPECT_EQ(ReadFile(swaplex->source), "swaplex");
  EXPECT_EQ(VersionText(*swaplex->entry->version), "3.0.1.2");
  EXPECT_EQ(folder.Destination(*swaplex->entry), inst_.common + "Swaplex.OCX");
  EXPECT_EQ(folder.Find(TargetFolder::kProgram, "unlisted"), nullptr);

  // Taken for an archive in spite of its .exe name: Open goes by its being a regular file, not by
  // the extension.
  const std::string zip = inst_.MakeArchive(inst_.patches + "ztessalypatch10.04.exe", files_);
  // Declared outside the block, so that the path can still be looked up after the archive's
  // destructor has removed the unpacked files.
  std::string unpacked;
  {
    VerifiedPatch archive(zip, Check());
    EXPECT_TRUE(archive.IsArchive());
    const PatchFile* exe = archive.Find(TargetFolder::kProgram, "Zandrel Tessaly.exe");
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(ReadFile(exe->source), "program");
    EXPECT_GT(exe->modified, 0);
    unpacked = exe->source;
  }
  EXPECT_FALSE(fs::exists(unpacked));
}

TEST_F(VerifiedPatchTest, EveryFaultIsRefusedWithItsReason) {
  // make prepares the case and returns the path to open; reason is a part of the expected refusal,
  // not its whole text.
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* reason;
  };
  const Case cases[] = {
      {"unsigned",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         fs::remove(dir + "/manifest.sig");
         return dir;
       },
       "no signed manifest"},
      {"manifest edited after signing",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         // The signature is checked before the manifest is parsed, so the added line is never
         // looked at and the reason is the signature.
         WriteFile(dir + "/manifest", ReadFile(dir + "/manifest") + "File " + std::string(64, 'a') +
                                          " 1 644 - program/extra\n");
         return dir;
       },
       "not signed with the key"},
      {"signed with another key",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         const KeyPair other = GenerateKeyPair("x");
         // A valid signature of these very bytes, but from a key pair the installation does not
         // know.
         WriteFile(dir + "/manifest.sig", ToHex(Sign(other.privatePem, "x", ReadFile(dir + "/manifest"))));
         return dir;
       },
       "not signed with the key"},
      {"damaged signature",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         WriteFile(dir + "/manifest.sig", "not hex");
         return dir;
       },
       "signature of the patch is damaged"},
      {"changed file",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         // Still 7 bytes, so the comparison of sizes passes and it takes the SHA-256 to find the
         // change.
         WriteFile(dir + "/common/Swaplex.OCX", "swaplez");
         return dir;
       },
       "common/Swaplex.OCX has been changed"},
      {"longer file",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         // 16 bytes against the 7 listed: refused on the size, before the file is hashed.
         WriteFile(dir + "/common/Swaplex.OCX", "swaplex and more");
         return dir;
       },
       "common/Swaplex.OCX has been changed"},
      {"missing file",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         fs::remove(dir + "/program/Zandrel Tessaly.exe");
         return dir;
       },
       "program/Zandrel Tessaly.exe is missing"},
      {"file replaced by a link",
       [&] {
         const std::string dir = inst_.MakePatch(files_);
         WriteFile(dir + "/copy", "swaplex");
         fs::remove(dir + "/common/Swaplex.OCX");
         // The link leads to the right bytes. It is refused for being a link, which CheckFiles
         // sees because it uses lstat and not stat.
         fs::create_symlink(dir + "/copy", dir + "/common/Swaplex.OCX");
         return dir;
       },
       "common/Swaplex.OCX has been changed"},
      {"another patch",
       [&] { return inst_.MakePatch(files_, {}, "10.03"); },
       "this is patch 10.03, not patch 10.04"},
      {"target outside",
       [&] {
         const std::string dir = zt::testing::MakeTempDir("evil");
         // Correctly signed, so ParseManifest gets to see the target with its ".." parts.
         SignBytes(dir, "ZNDL Patch Manifest 1\nPatch 10.04\nFile " + Sha256Hex("x") +
                            " 1 644 - program/../../../etc/cron.d/x\n");
         return dir;
       },
       "damaged: the target \"program/../../../etc/cron.d/x\" leads outside"},
      {"target through a link out of the folder",
       [&] {
         fs::create_directories(inst_.base + "/outside");
         // As text, program/link/x stays inside the program folder; resolving the link shows that
         // it ends up in outside.
         fs::create_directory_symlink(inst_.base + "/outside", inst_.program + "link");
         return inst_.MakePatch({{"program/link/x", "x"}});
       },
       "program/link/x lies outside the program's folders"},
      {"target folder missing",
       [&] { return inst_.MakePatch({{"diags/x", "x"}}); },
       "the folder for diags/x does not exist"},
      {"no patch there", [&] { return inst_.base + "/none"; }, "cannot be found"},
      {"archive that is no zip",
       [&] {
         // A regular file is taken for an archive, so this one fails when ZipArchive opens it.
         WriteFile(inst_.base + "/junk.exe", "MZ junk");
         return inst_.base + "/junk.exe";
       },
       "cannot be read"},
  };
  for (const Case& c : cases) {
    const std::string path = c.make();
    // Taken after make(), which may change the installation itself, as the case with the linked
    // folder does.
    const auto before = inst_.Snapshot();
    const std::string why = Refusal(path);
    // A patch that passed gives "", in which no reason is found, so an overlooked fault fails here
    // too.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(inst_.Snapshot(), before) << c.name;
  }
}

TEST_F(VerifiedPatchTest, ATamperedArchiveIsRefused) {
  const std::string zip = inst_.MakeArchive(inst_.base + "/p.zip", files_);
  // A different file packed under the same name.
  const std::string dir = inst_.MakePatch(files_);
  // As long as "swaplex", so the item passes the length check, is unpacked, and fails on its hash.
  WriteFile(dir + "/common/Swaplex.OCX", "swapleX");
  std::error_code ec;
  fs::remove(zip, ec);
  zt::zipkit::ZipArchive z(zip, zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
  // The manifest and its signature go in unaltered, so the refusal has to come from the changed
  // file.
  for (const char* item : {"manifest", "manifest.sig", "common/Swaplex.OCX", "program/Zandrel Tessaly.exe"}) {
    z.AddFile(dir + "/" + item, item);
  }
  z.Commit();
  EXPECT_NE(Refusal(zip).find("common/Swaplex.OCX has been changed"), std::string::npos);
}

}  // namespace
}  // namespace patcher
