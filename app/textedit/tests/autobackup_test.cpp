// Zandrel Tessaly - GPL-3.0-or-later
// The text windows' timed backups over windows filled by hand.
#include "app/textedit/autobackup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frameface/statusline.h"
#include "platform/testing/testroots.h"

namespace TextBoxModule {
namespace {

// Runs TextAutoBackup over windows and ports held in memory, while the backups themselves are real
// files in a scratch folder. The fixture passes one Ports object for all three constructor
// arguments, so document lookup, options, status line and pointer share its state. A test adds
// windows through Add, which asks the object under test for the backup name, then calls
// AutoBackupTextFile directly in place of a timer tick. The outcome is read from the file, the
// window's flags and counter, and the log.
class Window : public BackupWindow {
 public:
  bool CopyAllowed() override { return copy; }
  bool ShowsText() override { return text; }
  bool IsEditable() override { return editable; }
  std::string BackupFileName() override { return name; }
  std::string DocumentFile() override { return document; }
  void SetBackupTimer(bool on) override { timer = on; }
  // The counter goes up before the failure check, so saves counts attempts: four ticks with
  // failSave set give 4 and no file.
  bool SaveMainText(const std::string& path) override {
    ++saves;
    if (failSave) return false;
    zt::testing::WriteFile(path, "{\\rtf1 " + contents + "}");
    return true;
  }
  bool copy = true, text = true, editable = true, timer = true, failSave = false;
  std::string name, document, contents = "essay";
  int saves = 0;
};

// The status bar writes into the same log as the pointer.
class Ports : public BackupDocuments, public BackupPorts, public app::StatusLine {
 public:
  // The map keeps ownership; the pointer holds only while the entry stays in windows. An unknown
  // tag gives null.
  BackupWindow* BackupWindowOf(int16_t doc) override {
    auto it = windows.find(doc);
    return it == windows.end() ? nullptr : it->second.get();
  }
  std::vector<int16_t> OpenDocs() override {
    std::vector<int16_t> tags;
    for (const auto& [tag, w] : windows) tags.push_back(tag);
    return tags;
  }
  std::string UserFolder() override { return folder; }
  bool AutoBackupText() override { return on; }
  // Clearing the bar is logged too, as "status " with nothing after it.
  void SetStatusText(const std::string& text) override { log.push_back("status " + text); }
  std::string StatusText() override { return {}; }
  void SetBusyPointer(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
  void ReportBackupFailure(const std::string& text) override { failures.push_back(text); }

  std::map<int16_t, std::unique_ptr<TextBoxModule::Window>> windows;
  std::string folder;
  bool on = true;
  std::vector<std::string> log, failures;
};

class AutoBackupTest : public ::testing::Test {
 protected:
  void SetUp() override { ports.folder = roots.Base(); }
  // The name is asked for before the window enters the map, so a new window cannot count as a
  // holder itself. Only the unique_ptr is moved, so the returned reference stays good, until
  // another Add with the same number replaces and destroys that window.
  TextBoxModule::Window& Add(int16_t doc) {
    auto w = std::make_unique<TextBoxModule::Window>();
    w->name = backup.GetTextBackupFileName();
    auto& ref = *w;
    ports.windows[doc] = std::move(w);
    return ref;
  }
  std::string Name(int n) const { return roots.Base() + "/Z~T" + std::to_string(n) + ".zbt"; }

  zt::testing::ScopedRoots roots;
  Ports ports;
  // Declared after ports, so it is built later and destroyed earlier than the object it was given.
  TextAutoBackup backup{ports, ports, ports};
};

TEST_F(AutoBackupTest, NamesTakeTheFirstNumberNoFileAndNoWindowHolds) {
  zt::testing::WriteFile(Name(1), "old");
  zt::testing::WriteFile(Name(2), "old");
  EXPECT_EQ(backup.GetTextBackupFileName(), Name(3));
  std::filesystem::remove(Name(1));
  EXPECT_EQ(backup.GetTextBackupFileName(), Name(1));  // a gap is filled first
  // Two windows made before either wrote keep apart.
  EXPECT_EQ(Add(1).name, Name(1));
  // Number 1 is held by a window without a file and 2 by a file on disk, so 3 is next. The window
  // just added then holds 3, which leaves 4 for the following one.
  EXPECT_EQ(Add(2).name, Name(3));
  EXPECT_EQ(Add(3).name, Name(4));
}

TEST_F(AutoBackupTest, AQualifyingWindowIsWrittenWithTheStatusShownAndCleared) {
  TextBoxModule::Window& w = Add(1);
  backup.AutoBackupTextFile(1);
  EXPECT_EQ(zt::testing::ReadFile(w.name), "{\\rtf1 essay}");
  // The order matters: the pointer turns busy before the status appears, and goes idle after the
  // status is cleared.
  EXPECT_EQ(ports.log, (std::vector<std::string>{"busy", std::string("status ") + kBackupStatus, "status ",
                                                 "idle"}));
  // Every due tick writes again, changed or not.
  w.contents = "essay, longer";
  backup.AutoBackupTextFile(1);
  backup.AutoBackupTextFile(1);
  EXPECT_EQ(w.saves, 3);
  EXPECT_EQ(zt::testing::ReadFile(w.name), "{\\rtf1 essay, longer}");
  EXPECT_TRUE(w.timer);
}

TEST_F(AutoBackupTest, AWindowThatDoesNotQualifyGetsNoFileAndItsTimerGoesOff) {
  // A new window qualifies by its default flags, so each spoil function breaks exactly one
  // condition.
  struct Case {
    const char* name;
    void (*spoil)(TextBoxModule::Window&, Ports&);
  } cases[] = {
      {"copying prevented", [](TextBoxModule::Window& w, Ports&) { w.copy = false; }},
      {"an image document", [](TextBoxModule::Window& w, Ports&) { w.text = false; }},
      {"read-only or a help file", [](TextBoxModule::Window& w, Ports&) { w.editable = false; }},
      {"the option off", [](TextBoxModule::Window&, Ports& p) { p.on = false; }},
  };
  int16_t doc = 1;
  for (const Case& c : cases) {
    ports.on = true;
    // The windows stay in the map as 1 to 4, in the order of the cases; the checks after the loop
    // rely on these numbers.
    TextBoxModule::Window& w = Add(doc);
    c.spoil(w, ports);
    backup.AutoBackupTextFile(doc);
    EXPECT_FALSE(w.timer) << c.name;
    EXPECT_EQ(w.saves, 0) << c.name;
    EXPECT_FALSE(std::filesystem::exists(w.name)) << c.name;
    ++doc;
  }
  // Saving the options turns the text windows' timers on again, not the
  // image window's.
  ports.on = true;
  backup.UpdateAutoBackupTextOptions();
  // Window 1 still prevents copying and window 3 is still not editable, yet both timers come on.
  // Only the missing text keeps window 2 off here; the other conditions are looked at in the tick.
  EXPECT_TRUE(ports.windows[1]->timer);
  EXPECT_FALSE(ports.windows[2]->timer);
  EXPECT_TRUE(ports.windows[3]->timer);
  ports.on = false;
  backup.UpdateAutoBackupTextOptions();
  EXPECT_FALSE(ports.windows[1]->timer);
}

TEST_F(AutoBackupTest, AFailedWriteIsReportedOnceAndTriedAgainAtEachDueTick) {
  TextBoxModule::Window& w = Add(1);
  w.failSave = true;
  for (int tick = 0; tick < 4; ++tick) backup.AutoBackupTextFile(1);
  EXPECT_EQ(w.saves, 4);
  // An ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(ports.failures.size(), 1u);
  EXPECT_NE(ports.failures[0].find(w.name), std::string::npos);
  EXPECT_EQ(ports.log.back(), "idle");  // the pointer comes back after a failure
  EXPECT_TRUE(w.timer);
  // After a good backup a new failure is said again.
  w.failSave = false;
  backup.AutoBackupTextFile(1);
  w.failSave = true;
  backup.AutoBackupTextFile(1);
  EXPECT_EQ(ports.failures.size(), 2u);
}

TEST_F(AutoBackupTest, TheBackupNeverGoesOverTheDocumentItself) {
  TextBoxModule::Window& w = Add(1);
  zt::testing::WriteFile(w.name, "the user's own text");
  // The document now has the very path the backup would be written to, so the tick has to leave
  // before SaveMainText.
  w.document = w.name;
  backup.AutoBackupTextFile(1);
  EXPECT_EQ(w.saves, 0);
  EXPECT_EQ(zt::testing::ReadFile(w.name), "the user's own text");
  // Also under another spelling of the same path.
  w.document = roots.Base() + "/./" + std::filesystem::path(w.name).filename().string();
  backup.AutoBackupTextFile(1);
  // Comparing the strings would miss this one: "/./Z~T1.zbt" and "/Z~T1.zbt" under the same base
  // differ as text but name one file. The count still covers both ticks.
  EXPECT_EQ(w.saves, 0);
}

}  // namespace
}  // namespace TextBoxModule
