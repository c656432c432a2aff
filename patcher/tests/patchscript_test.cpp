// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/patchscript.h"

#include <gtest/gtest.h>
#include <fcntl.h>  // AT_FDCWD
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "patcher/dirutils.h"
#include "patcher/tests/installation.h"
#include "platform/core/eventloop.h"

namespace patcher {
namespace {

namespace fs = std::filesystem;
using testing::Installation;
using testing::ScriptFiles;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// The files that the script compares with the installed ones before copying, in the order it
// handles them. Router.exe and ZNDLReader.xpi also go into the common folder but are copied
// without a comparison, so they are not listed.
constexpr const char* kControls[] = {"Swaplex.OCX", "Capturon.OCX", "Docuvant.DLL", "Bibliant.DLL",
                                     "Lexiqua.DLL", "Sonavra.OCX",  "Vocalon.OCX",  "Transmuto.OCX"};

// Sets access and modification time to a whole second, so that two files given the same value
// compare as equal. A failed ASSERT leaves only this helper, while the calling test runs on.
void SetTime(const std::string& path, int64_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Gives -1 for a file that cannot be read, which matches none of the times used here.
int64_t TimeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// Compares whole lines, so a longer line that merely contains the text does not count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// What one run showed: the progress lines, the message boxes and the outcome, which RunScript
// fills in at the end.
struct ScriptRun {
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  ScriptOutcome outcome = ScriptOutcome::kRunning;
};

// Drives a PatchScript from start to end against an Installation, under a clock moved by hand. The
// tests prepare a patch, run it, and then compare the lines shown with the files found. loop_
// holds the address of clock_, so clock_ must stay declared before it.
class PatchScriptTest : public ::testing::Test {
 protected:
  PatchScriptTest() : loop_(&clock_) {}

  // Runs the script to its end and checks its timing on the way. An accepted patch pauses for 1000
  // milliseconds: it must be unfinished after 999 and finished one later. A refused one may be
  // finished from the start. OnFinished has to be called exactly once in both cases.
  ScriptRun RunScript(const std::string& patchPath) {
    ScriptRun r;
    // The callbacks write into r by reference. This holds because the script is destroyed before r
    // goes out of scope.
    ScriptHost host{[&r](const std::string& t) { r.lines.push_back(t); },
                    [&r](const std::string& t) { r.boxes.push_back(t); }};
    PatchScript script(patchPath, host, loop_, log_);
    int finished = 0;
    // Set before Start, because a refused patch may finish before Start returns.
    script.OnFinished = [&] { ++finished; };
    script.Start();
    loop_.AdvanceTime(999);
    if (script.Outcome() != ScriptOutcome::kRefused) {
      EXPECT_FALSE(script.Finished()) << "the script did not pause";
    }
    loop_.AdvanceTime(1);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(finished, 1);
    r.outcome = script.Outcome();
    return r;
  }

  // The record has the archive's own file name, in a subfolder of the patches folder that the
  // script makes when needed.
  std::string Record() const { return inst_.patches + "Completed Patches/ztessalypatch10.04.exe"; }
  std::string ProgramLog() const { return ReadFile(inst_.program + "ZNDL Patch Log.txt"); }

  zt::ManualClock clock_;
  zt::EventLoop loop_;
  modDirUtils::PatchLog log_;
  Installation inst_;
};

TEST_F(PatchScriptTest, ASignedArchiveInThePatchesFolderIsInstalledAndRecorded) {
  inst_.InstallOldFiles();
  // The files just installed have no known version, so dates decide. Dating them to 2001 makes the
  // files in the archive newer, and all eight controls are copied.
  for (const char* c : kControls) SetTime(inst_.common + c, 1000000000);
  const std::string archive =
      inst_.MakeArchive(inst_.patches + "ztessalypatch10.04.exe", ScriptFiles("new"));
  // No path is given, so the script has to find the archive in the patches folder by itself.
  const ScriptRun r = RunScript("");
  ASSERT_EQ(r.outcome, ScriptOutcome::kInstalled);
  EXPECT_TRUE(r.boxes.empty());
  std::vector<std::string> expected = {"Installing Patch 10.04", "Copying Zandrel Tessaly.exe"};
  for (const char* c : kControls) expected.push_back(std::string("Copying ") + c);
  for (const char* line :
       {"Copying ztessaly_help.chm", "Copying ztk_netguide.chm", "Copying Router.exe",
        "Copying ZNDLReader.xpi", "Creating Desktop Shortcut Zandrel Tessaly",
        "Creating Start Menu Shortcut Zandrel Tessaly", "Copying patch10.04.txt",
        "Installation of patch finished.",
        "If you are using the Read the Web feature with the Firefox browser,",
        "ZNDLReader extension should be uninstalled from Firefox and then re-installed."}) {
    expected.push_back(line);
  }
  // Comes after the closing lines, as the record is written once the files are in.
  expected.push_back("Creating Directory " + inst_.patches + "Completed Patches");
  // Compares the whole list, so an extra, missing or swapped line fails as well.
  EXPECT_EQ(r.lines, expected);

  EXPECT_EQ(ReadFile(inst_.program + "Zandrel Tessaly.exe"), "program new");
  EXPECT_EQ(ReadFile(inst_.common + "Vocalon.OCX"), "Vocalon.OCX new");
  EXPECT_EQ(ReadFile(inst_.help + "ztk_netguide.chm"), "network guide new");
  EXPECT_EQ(ReadFile(inst_.patches + "patch10.04.txt"), "notes new");
  const std::string entry = ReadFile(inst_.desktop + "Zandrel Tessaly.desktop");
  // The path contains spaces, so it must stand in quotes to be read as one program.
  EXPECT_NE(entry.find("Exec=\"" + inst_.program + "Zandrel Tessaly.exe\"\n"), std::string::npos);
  EXPECT_EQ(ReadFile(inst_.menu + "Zandrel Educational Systems/Zandrel Tessaly.desktop"), entry);
  // The record is a full copy of the archive, not just a note that it was installed.
  EXPECT_EQ(ReadFile(Record()), ReadFile(archive));

  // Lines before the folders are known go to the first log, the rest to
  // the program folder's.
  const std::string first = ReadFile(modDirUtils::FirstLogFile());
  EXPECT_NE(first.find(" 1 GetDiagsDir just can't find Diags anywhere!\r\n"), std::string::npos);
  EXPECT_EQ(first.find("Installing"), std::string::npos);
  EXPECT_NE(ProgramLog().find(" 0 Installing Patch 10.04\r\n"), std::string::npos);

  // Run again: the controls are the same now, the rest is copied again and
  // the record replaced.
  const ScriptRun again = RunScript("");
  EXPECT_EQ(again.outcome, ScriptOutcome::kInstalled);
  for (const char* c : kControls) {
    EXPECT_TRUE(Has(again.lines, std::string("Identical file already installed: ") + c)) << c;
  }
  EXPECT_TRUE(Has(again.lines, "Copying Zandrel Tessaly.exe"));
  // The folder exists from the first run, so it is neither made nor announced again.
  EXPECT_FALSE(Has(again.lines, "Creating Directory " + inst_.patches + "Completed Patches"));
}

// Versions decide where both are known; otherwise the dates do.
TEST_F(PatchScriptTest, NewerControlsAreCopiedByVersionThenByDate) {
  const int64_t t0 = 1500000000, later = t0 + 100, earlier = t0 - 100;
  auto files = ScriptFiles("1");
  std::map<std::string, std::string> versions;
  for (const char* c : kControls) versions[std::string("common/") + c] = "3.0.2.5";
  const std::string base = inst_.MakePatch(files, versions);
  for (const char* c : kControls) SetTime(base + "/common/" + c, t0);
  ASSERT_EQ(RunScript(base).outcome, ScriptOutcome::kInstalled);
  // An installed control takes over the time of the patch's file. Without that, the next
  // comparison by date would measure the moment of installation.
  for (const char* c : kControls) ASSERT_EQ(TimeOf(inst_.common + c), t0) << c;
  // Vocalon was replaced by other means since: its version is unknown.
  WriteFile(inst_.common + "Vocalon.OCX", "another build of it");
  // The date is put back to t0, so the new content is the one thing that separates this file from
  // the one installed.
  SetTime(inst_.common + "Vocalon.OCX", t0);
  // A control that is missing must be copied whatever its version or date.
  fs::remove(inst_.common + "Sonavra.OCX");

  struct Case {
    const char* control;
    const char* version;  // "" for none, nullptr: not in the patch
    int64_t time;
    const char* line;
  };
  const Case cases[] = {
      {"Swaplex.OCX", "3.0.32768.0", earlier, "Copying Swaplex.OCX"},
      {"Capturon.OCX", "3.0.2.4", later, "Newer file already installed: Capturon.OCX"},
      {"Docuvant.DLL", "3.0.2.5", t0, "Identical file already installed: Docuvant.DLL"},
      {"Bibliant.DLL", "3.0.2.5", later, "Copying Bibliant.DLL"},
      {"Lexiqua.DLL", "", earlier, "Newer file already installed: Lexiqua.DLL"},
      {"Sonavra.OCX", "1.0", earlier, "Copying Sonavra.OCX"},
      {"Vocalon.OCX", "1.0", later, "Copying Vocalon.OCX"},
      {"Transmuto.OCX", nullptr, 0, "Error testing for newer file: Transmuto.OCX"},
  };
  std::map<std::string, std::string> next = files, nextVersions;
  for (const Case& c : cases) {
    const std::string target = std::string("common/") + c.control;
    // The null pointer has to be handled first, as the test for an empty version further down
    // reads through it.
    if (!c.version) {
      next.erase(target);
      continue;
    }
    next[target] = std::string(c.control) + " 2";
    if (*c.version) nextVersions[target] = c.version;
  }
  const std::string second = inst_.MakePatch(next, nextVersions);
  // Dating the files after signing leaves the patch valid, because the manifest holds digest,
  // length, mode and version but no time.
  for (const Case& c : cases) {
    if (c.version) SetTime(second + "/common/" + c.control, c.time);
  }
  const ScriptRun r = RunScript(second);
  EXPECT_EQ(r.outcome, ScriptOutcome::kInstalled);
  for (const Case& c : cases) EXPECT_TRUE(Has(r.lines, c.line)) << c.line;
  EXPECT_EQ(ReadFile(inst_.common + "Swaplex.OCX"), "Swaplex.OCX 2");
  EXPECT_EQ(ReadFile(inst_.common + "Capturon.OCX"), "Capturon.OCX 1");
  EXPECT_EQ(ReadFile(inst_.common + "Vocalon.OCX"), "Vocalon.OCX 2");
}

TEST_F(PatchScriptTest, TamperedAndUnsignedPatchesAreRefusedWithNothingChanged) {
  inst_.InstallOldFiles();
  const std::string tampered = inst_.MakePatch(ScriptFiles("new"));
  // Written after MakePatch has signed the folder, so the manifest still describes the old bytes.
  WriteFile(tampered + "/common/Router.exe", "Router.exe evil");
  const std::string noSignature = inst_.MakePatch(ScriptFiles("new"));
  fs::remove(noSignature + "/manifest.sig");
  // This one is signed correctly with the right key. Its number alone is the reason to refuse it.
  const std::string otherPatch = inst_.MakePatch(ScriptFiles("new"), {}, "10.03");
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {tampered, "the file common/Router.exe has been changed."},
      {noSignature, "the patch has no signed manifest."},
      {otherPatch, "this is patch 10.03, not patch 10.04."},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, so a change is blamed on the patch that made it.
    const auto before = inst_.Snapshot();
    const ScriptRun r = RunScript(c.path);
    EXPECT_EQ(r.outcome, ScriptOutcome::kRefused);
    const std::string line = std::string("The patch cannot be installed: ") + c.reason;
    EXPECT_EQ(r.lines, (std::vector<std::string>{line, "Nothing was changed."}));
    ASSERT_EQ(r.boxes.size(), 1u);
    // The box shows in one text what the window shows as two lines.
    EXPECT_EQ(r.boxes[0], line + " Nothing was changed.");
    EXPECT_EQ(inst_.Snapshot(), before) << c.path;
    // A refusal is logged in the program folder all the same, which is why Snapshot leaves the log
    // out.
    EXPECT_NE(ProgramLog().find(" 1 " + line + "\r\n"), std::string::npos);
  }
  // Without the installed key nothing is trusted.
  fs::remove(inst_.program + "patch-key.pem");
  // The patch is in order this time. What is missing is the installed public key, and the script
  // then refuses instead of skipping the check.
  const ScriptRun r = RunScript(inst_.MakePatch(ScriptFiles("new")));
  EXPECT_EQ(r.outcome, ScriptOutcome::kRefused);
  EXPECT_NE(r.lines[0].find("the key to check patches with is missing"), std::string::npos);
}

// The fourth file copied goes into a folder that cannot be written: the
// script stops, no installed file changes and no record is written.
TEST_F(PatchScriptTest, AFailedFourthCopyLeavesEveryInstalledFileAsItWas) {
  inst_.InstallOldFiles();
  // Older dates make the two controls left in the patch count as newer, so both are copied.
  for (const char* c : kControls) SetTime(inst_.common + c, 1000000000);
  auto files = ScriptFiles("new");
  // With six controls taken out, the copies are the program, Swaplex.OCX, Capturon.OCX and then
  // ztessaly_help.chm, which is the fourth and goes into the help folder. The controls taken out
  // do not show a "Copying" line.
  for (const char* c : {"Docuvant.DLL", "Bibliant.DLL", "Lexiqua.DLL", "Sonavra.OCX", "Vocalon.OCX",
                        "Transmuto.OCX"}) {
    files.erase(std::string("common/") + c);
  }
  const std::string patch = inst_.MakePatch(files);
  // Whoever runs the installer may write everything but the help folder.
  for (const std::string& dir : {inst_.program, inst_.common, inst_.patches, inst_.desktop, inst_.menu}) {
    ::chmod(dir.c_str(), 0777);
  }
  // Taken after the modes were changed, though only names and bytes count in it.
  const auto before = inst_.Snapshot();
  zt::testing::WithoutWriteAccess(inst_.help, [&] {
    const ScriptRun r = RunScript(patch);
    // kNotInstalled means that the patch passed its checks and failed while being copied, unlike
    // kRefused.
    EXPECT_EQ(r.outcome, ScriptOutcome::kNotInstalled);
    // Counts lines that begin with "Copying ". The error line starts with two spaces and
    // "CopyFile", so it is not counted.
    const auto copied = std::count_if(r.lines.begin(), r.lines.end(),
                                      [](const std::string& l) { return l.rfind("Copying ", 0) == 0; });
    EXPECT_EQ(copied, 4);
    EXPECT_TRUE(Has(r.lines, "  CopyFile failed for ztessaly_help.chm with error: Permission denied (#70)"));
    EXPECT_EQ(r.lines.back(), "The patch was not installed; the installed files are as they were.");
    EXPECT_FALSE(Has(r.lines, "Installation of patch finished."));
    EXPECT_EQ(r.boxes.size(), 1u);
    EXPECT_NE(ProgramLog().find(" 1 MyCopyFile failed for ztessaly_help.chm from " + patch + " to " +
                                inst_.help + " with error: Permission denied (#70)\r\n"),
              std::string::npos);
  });
  // Compared once the help folder can be written again. The three copies before the failure must
  // have left no trace either.
  EXPECT_EQ(inst_.Snapshot(), before);
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(PatchScriptTest, AMissingNotesFileMeansNoInstallAndNoRecord) {
  inst_.InstallOldFiles();
  auto files = ScriptFiles("new");
  // Removed before the archive is signed, so the manifest is valid and does not list the notes.
  // The patch passes its checks and fails when the script comes to copy them, after the shortcuts.
  files.erase("patches/patch10.04.txt");
  inst_.MakeArchive(inst_.patches + "ztessalypatch10.04.exe", files);
  const auto before = inst_.Snapshot();
  const ScriptRun r = RunScript("");
  EXPECT_EQ(r.outcome, ScriptOutcome::kNotInstalled);
  EXPECT_TRUE(Has(r.lines, "  CopyFile failed for patch10.04.txt with error: File not found (#53)"));
  // The shortcuts were staged with the rest and went with them.
  EXPECT_EQ(inst_.Snapshot(), before);
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(PatchScriptTest, ShortcutsNeedADesktopAndTheMenuGroupIsMade) {
  // No old files are installed in this test, so each control is missing and gets copied; the
  // outcome hangs on the shortcuts alone.
  fs::remove_all(inst_.desktop);
  const std::string patch = inst_.MakePatch(ScriptFiles("new"));
  const ScriptRun r = RunScript(patch);
  EXPECT_EQ(r.outcome, ScriptOutcome::kInstalled);
  // Without a desktop folder both shortcuts are skipped; the rest goes on.
  EXPECT_TRUE(Has(r.lines, "We were unable to create the shortcut Zandrel Tessaly"));
  EXPECT_FALSE(Has(r.lines, "Creating Start Menu Shortcut Zandrel Tessaly"));
  // A patch run from a folder has no patch program to record.
  EXPECT_FALSE(fs::exists(Record()));

  fs::create_directories(inst_.desktop);
  // Now the desktop exists and the whole applications folder is gone, so the script must create
  // that folder as well as the maker's group in it.
  fs::remove_all(inst_.menu);
  const ScriptRun again = RunScript(patch);
  EXPECT_TRUE(Has(again.lines, "Creating Start Menu Shortcut Zandrel Tessaly"));
  EXPECT_TRUE(fs::exists(inst_.menu + "Zandrel Educational Systems/Zandrel Tessaly.desktop"));
  struct stat st {};
  ASSERT_EQ(::stat((inst_.desktop + "Zandrel Tessaly.desktop").c_str(), &st), 0);
  // The desktop entry must be executable: 0755 sets the execute bits for owner, group and others.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

}  // namespace
}  // namespace patcher
