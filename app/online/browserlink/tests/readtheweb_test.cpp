// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/readtheweb.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/online/browserlink/tests/browserlinkfixture.h"
#include "outside/browserlink/nativehost.h"
#include "platform/core/files.h"
#include "platform/ipc/loopback.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace browserlink::testing {
namespace {

namespace fs = std::filesystem;

// Names the package file inside a profile and the entry in its add-on list, so both helpers and
// checks go by the same id.
const std::string kId = zt::browserlink::kFirefoxAddonId;

// A machine with a Firefox program, the add-on's host beside the program,
// its package among the common files, and a home of Firefox profiles.
class ReadTheWebTest : public BrowserLinkTest {
 protected:
  // The environment, the folders and the files are all in place before ReadTheWeb is made.
  // Everything lies under one temporary folder, so the real home and its browsers are not touched.
  void SetUp() override {
    BrowserLinkTest::SetUp();
    base_ = zt::testing::MakeTempDir("web");
    // getenv gives null for an unset variable, which a std::string cannot be made from. The value
    // is copied because the setenv calls below may overwrite it.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("PATH", (base_ + "/nothing").c_str(), 1);  // no browser but the one set up
    ::setenv("HOME", (base_ + "/home").c_str(), 1);
    // Only the frame's folders are set here. browserPath stays empty until HasFirefox, so a test
    // starts with no browser at all.
    f.frame.programFolder = base_ + "/program";
    f.frame.commonFiles = base_ + "/common";
    Program(base_ + "/program/zt-browserlink-host");
    fs::create_directories(base_ + "/common");
    zt::testing::WriteFile(base_ + "/common/zndlreader.xpi", "PK");
    web = std::make_unique<ReadTheWeb>(f.Ports(), *form);
  }
  void TearDown() override {
    // It was built on *form and the fakes' ports, so it has to go before the base class takes
    // those down.
    web.reset();
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::setenv("HOME", oldHome_.c_str(), 1);
    BrowserLinkTest::TearDown();
  }

  // Makes the folders above the file as well. The execute permission is set because a program is
  // looked for as something that can be run; the starter is a fake, so the script itself is not
  // started through it.
  void Program(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    zt::testing::WriteFile(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
  }
  void HasFirefox() {
    // Found through the browser path setting and not through PATH, which points at a folder that
    // does not hold it.
    f.frame.browserPath = base_ + "/bin/firefox";
    Program(f.frame.browserPath);
  }
  // A profile; installed: the add-on's package is in it; version: its
  // entry in the add-on list ("" for none).
  void Profile(const std::string& name, bool installed, const std::string& version = "",
               const std::string& root = "/home/.mozilla/firefox/") {
    // Calling this again with the same name rewrites the files in place, which is how a test
    // changes a profile's version.
    const std::string p = base_ + root + name;
    fs::create_directories(p + "/extensions");
    // This file is what makes a folder count as a profile; without it the folder is passed over.
    zt::testing::WriteFile(p + "/prefs.js", "");
    if (installed) zt::testing::WriteFile(p + "/extensions/" + kId + ".xpi", "PK");
    // A second add-on with another version follows in the list, so a version read from the wrong
    // entry would not match.
    if (!version.empty())
      zt::testing::WriteFile(p + "/extensions.json", "{\"addons\":[{\"id\":\"" + kId +
                                                         "\",\"syncGUID\":\"x\",\"version\":\"" + version +
                                                         "\"},{\"id\":\"other@x\",\"version\":\"2.5\"}]}");
  }
  // Compares only the start of the entry, so the rest of the message and the buttons can be left
  // out. A text that goes on past the closing bracket, such as "Plain window] 0/48", checks them
  // too.
  bool HasBox(const std::string& start) {
    return std::any_of(f.log.begin(), f.log.end(),
                       [&](const std::string& l) { return l.rfind("box [" + start, 0) == 0; });
  }
  // The whole line has to match, so an extra or missing argument counts as not started.
  bool Started(const std::string& line) { return std::find(f.log.begin(), f.log.end(), line) != f.log.end(); }

  std::string base_, oldPath_, oldHome_;
  std::unique_ptr<ReadTheWeb> web;
};

// Goes through neither road, the accessibility bus alone, and Firefox alone. Either one is enough
// for Read the Web to be offered.
TEST_F(ReadTheWebTest, OfferedWhenABrowserOrTheAccessibilityBusIsThere) {
  f.integration.available = false;
  EXPECT_FALSE(web->CheckReadTheWeb());
  EXPECT_FALSE(web->AttachToWebBrowser(""));
  EXPECT_TRUE(f.log.empty());  // neither road: nothing is shown
  f.integration.available = true;
  EXPECT_TRUE(web->CheckReadTheWeb());
  f.integration.available = false;
  HasFirefox();
  EXPECT_TRUE(web->CheckReadTheWeb());
}

TEST_F(ReadTheWebTest, WithoutTheAddOnAndNoChoiceMadeNoAsksForAChoice) {
  HasFirefox();
  Profile("a.default", false);
  // One answer is queued, so the first box gets No and a later one gets FakeFrame's default, OK.
  // The attempt still has to end without attaching.
  f.frame.answers = {kAnswerNo};
  EXPECT_FALSE(web->AttachToWebBrowser(""));
  EXPECT_TRUE(HasBox("Before you can use Read the Web"));
  EXPECT_TRUE(HasBox("Please select Firefox or Any Browser"));
}

TEST_F(ReadTheWebTest, FirefoxIsStartedWithAWebAddressOnly) {
  HasFirefox();
  // With a current add-on in the only profile and the host's manifest installed below, nothing is
  // left to ask, and the log can be expected to hold the start line alone.
  Profile("a.default", true, "2.0");
  ASSERT_TRUE(
      zt::browserlink::InstallNativeHost(web->HostProgramPath(), base_ + "/home", base_ + "/home/.config"));
  struct Case {
    // Anything but a web address is dropped and the browser starts without it. "--profile=/tmp/x"
    // would otherwise reach Firefox as an option, and a file address would open a local file.
    std::string link, started;
  } cases[] = {
      {"", "start [" + f.frame.browserPath + "]"},
      {"https://example.org/a b", "start [" + f.frame.browserPath + "] [https://example.org/a b]"},
      {"--profile=/tmp/x", "start [" + f.frame.browserPath + "]"},
      {"file:///etc/passwd", "start [" + f.frame.browserPath + "]"},
  };
  for (const Case& c : cases) {
    f.log.clear();
    // The previous pass left this on; without the reset the check below would hold even if nothing
    // had set it.
    f.frame.mozillaMode = false;
    EXPECT_TRUE(web->AttachToWebBrowser(c.link)) << c.link;
    // Compares the whole log, so a message box would fail the case as well.
    EXPECT_EQ(Joined(f.log), c.started) << c.link;
    EXPECT_TRUE(f.frame.mozillaMode);
    EXPECT_TRUE(form->Listening());
  }
}

// The add-on's port taken by another program: the student is told that,
// not that the desktop's accessibility service is missing.
TEST_F(ReadTheWebTest, AListenerThatCannotOpenSaysSo) {
  HasFirefox();
  Profile("a.default", true, "2.0");
  ASSERT_TRUE(
      zt::browserlink::InstallNativeHost(web->HostProgramPath(), base_ + "/home", base_ + "/home/.config"));
  // Takes the link name the form is about to use and keeps it until the test ends, so the form's
  // own listener cannot open.
  zt::ipc::LocalListener other;
  ASSERT_EQ(other.Listen(f.frame.link, zt::ipc::PeerPolicy::SameUser()),
            zt::ipc::LocalListener::Result::kListening);
  // With the bus missing too, both messages would be possible. The one about the connection has to
  // win, since the add-on's road was the one being tried.
  f.integration.available = false;
  EXPECT_FALSE(web->AttachToWebBrowser(""));
  EXPECT_TRUE(
      HasBox("Read the Web cannot connect to Firefox: the connection for the ZNDLReader add-on could "
             "not be opened: "));
  EXPECT_FALSE(HasBox("The text of other programs cannot be read"));
  EXPECT_FALSE(form->Listening());

  // Without this the second half would also find the boxes of the first attempt.
  f.log.clear();
  web->AttachToApp(ReadTheWeb::kAccessibleBrowser);  // the other road alone: what the bus said
  EXPECT_TRUE(HasBox(
      "The text of other programs cannot be read: the desktop's accessibility service cannot "
      "be used (no accessibility bus)."));
}

TEST_F(ReadTheWebTest, TheOtherRoadAttachesToTheDocumentInFront) {
  // Firefox is there, so it is the browser setting below that leads to the accessibility road.
  HasFirefox();
  f.frame.browser = "ie";  // in any case
  auto app = std::make_shared<FakeApp>(f.log, 9, "Browser");
  app->chunks = {"A page"};
  f.integration.next = app;
  EXPECT_TRUE(web->AttachToWebBrowser(""));
  // One attempt with the expected kind, and no second try.
  EXPECT_EQ(f.integration.kinds, std::vector<int16_t>{ReadTheWeb::kAccessibleBrowser});
  // The caption is made from the program's name and the word "Document", and the text comes from
  // the app's single chunk.
  EXPECT_EQ(f.windows.W(1)->caption, "Browser Document");
  EXPECT_EQ(f.windows.W(1)->text, "A page");
  EXPECT_FALSE(f.frame.mozillaMode);

  // One case for each way the road can fail: no bus, a browser that is already running, which the
  // fake raises as error 105, and a program without text.
  struct Case {
    bool available, running;
    std::shared_ptr<AttachedApp> app;
    const char* box;
  } cases[] = {
      {false, false, app, "The text of other programs cannot be read"},
      {true, true, app, "Browser is currently running."},
      {true, false, nullptr, "No text to read was found."},
  };
  for (const Case& c : cases) {
    f.log.clear();
    // All three switches are set in each pass, so nothing carries over from the case before.
    f.integration.available = c.available;
    f.integration.browserRunning = c.running;
    f.integration.next = c.app;
    EXPECT_FALSE(web->AttachToApp(ReadTheWeb::kAccessibleBrowser)) << c.box;
    EXPECT_TRUE(HasBox(c.box)) << c.box;
  }
}

TEST_F(ReadTheWebTest, InstallingWritesTheHostsManifestsAndOpensThePackageInFirefox) {
  HasFirefox();
  Profile("a.default", false);
  // Two boxes are expected: Yes goes to the offer and OK to the notice about the installation.
  f.frame.answers = {kAnswerYes, kAnswerOk};
  EXPECT_TRUE(web->InstallFirefoxExtension(false));
  EXPECT_TRUE(HasBox("In order to use the Mozilla Firefox browser"));
  EXPECT_TRUE(HasBox("The ZNDLReader.xpi extension will be installed into Mozilla Firefox. Please"));
  // The package path is handed to Firefox as its only argument, and Firefox does the installing.
  EXPECT_TRUE(Started("start [" + f.frame.browserPath + "] [" + base_ + "/common/zndlreader.xpi]"));
  EXPECT_TRUE(zt::browserlink::NativeHostInstalled(web->HostProgramPath(), base_ + "/home"));
  EXPECT_FALSE(web->ReaderExtensionInstalled());  // until Firefox has taken the package

  f.log.clear();
  // The profile's folder remains, but without its prefs.js it no longer counts.
  fs::remove(base_ + "/home/.mozilla/firefox/a.default/prefs.js");  // no profile left
  EXPECT_FALSE(web->InstallFirefoxExtension(true));
  EXPECT_TRUE(HasBox("No Firefox user profiles were found."));
}

// Run from its build tree the program finds the package beside itself;
// with no package anywhere the student is told, and no browser starts.
TEST_F(ReadTheWebTest, ThePackageBesideTheProgramIsUsedAndNoPackageIsAMessage) {
  HasFirefox();
  Profile("a.default", false);
  // Takes away the copy SetUp made among the common files, which leaves only the one beside the
  // program.
  fs::remove(base_ + "/common/zndlreader.xpi");
  zt::testing::WriteFile(base_ + "/program/zndlreader.xpi", "PK");
  f.frame.answers = {kAnswerOk};
  EXPECT_TRUE(web->InstallFirefoxExtension(true));
  EXPECT_TRUE(Started("start [" + f.frame.browserPath + "] [" + base_ + "/program/zndlreader.xpi]"));

  f.log.clear();
  fs::remove(base_ + "/program/zndlreader.xpi");
  EXPECT_FALSE(web->InstallFirefoxExtension(true));
  // Both places are now empty, and the message names the common files folder.
  EXPECT_TRUE(HasBox("The ZNDLReader.xpi extension cannot be installed: its file was not found in " + base_ +
                     "/common/"));
  // Counts entries beginning with "start", which only the program starter writes, so 0 means no
  // browser was launched.
  EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                          [](const std::string& l) { return l.rfind("start", 0) == 0; }),
            0);
}

// A Chromium installed but never run, or run only after the Firefox
// add-on was installed, gets its manifest when Read the Web starts, and a
// Chrome that is not there gets none; Read the Web's road and the
// student's answers do not matter.
TEST_F(ReadTheWebTest, ReadTheWebWritesTheManifestOfEveryInstalledBrowser) {
  const std::string config = base_ + "/home/.config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // SetUp made this folder the only one on PATH, so a program put here is the only one found
  // there. No Chrome is added, which is why its manifest must not appear.
  Program(base_ + "/nothing/chromium");
  const std::string chromium = config + "/chromium/NativeMessagingHosts/zndl_reader.json";
  const std::string chrome = config + "/google-chrome/NativeMessagingHosts/zndl_reader.json";
  EXPECT_EQ(web->InstalledChromiumBrowsers(), std::vector<std::string>{"chromium"});

  // The case without Firefox comes first: HasFirefox sets the browser path, and nothing in the
  // loop takes it back.
  struct Case {
    const char* what;
    bool firefox;
    int16_t answer;
  } cases[] = {
      {"no Firefox: the accessibility road", false, kAnswerCancel},
      {"Firefox without the add-on, the student cancels", true, kAnswerCancel},
  };
  for (const Case& c : cases) {
    // A manifest left from the previous case would let this one pass without anything being
    // written.
    fs::remove_all(config);
    fs::remove_all(base_ + "/home/.mozilla");
    if (c.firefox) {
      HasFirefox();
      Profile("a.default", false);
    }
    f.frame.answers = {c.answer};
    // The result is not checked, since the manifests have to be written whether or not attaching
    // succeeds.
    web->AttachToWebBrowser("");
    const auto text = zt::files::ReadFile(chromium);
    // Has to stop the test here, because the next check reads through text.
    ASSERT_TRUE(text) << c.what;
    EXPECT_EQ(*text, zt::browserlink::HostManifest(zt::browserlink::BrowserFamily::kChromium,
                                                   web->HostProgramPath()))
        << c.what;
    EXPECT_FALSE(fs::exists(chrome)) << c.what;
    EXPECT_TRUE(zt::browserlink::NativeHostInstalled(web->HostProgramPath(), base_ + "/home"))
        << c.what;
  }
  ::unsetenv("XDG_CONFIG_HOME");
}

// Three profiles count and one has the add-on. That is enough for the message about an earlier
// installation, where the student may still decline.
TEST_F(ReadTheWebTest, ProfilesWithTheAddOnInSomeOrAtAnOldVersion) {
  HasFirefox();
  Profile("a", true, "2.0");
  Profile("b", false);
  Profile("c", false);
  fs::create_directories(base_ + "/home/.mozilla/firefox/Crash Reports");  // no profile
  int16_t profiles = 0, installed = 0;
  web->CountUserExtensionsInstalled(profiles, installed);
  EXPECT_EQ(profiles, 3);
  EXPECT_EQ(installed, 1);
  f.frame.answers = {kAnswerNo};
  // Declining still returns true, and no browser is started.
  EXPECT_TRUE(web->InstallFirefoxExtension(true));
  EXPECT_TRUE(HasBox("You have previously installed ZNDLReader"));
  EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                          [](const std::string& l) { return l.rfind("start", 0) == 0; }),
            0);

  // Rewrites the entry of the same profile with an older version. The package file stays, so the
  // number installed does not change, but the warning appears.
  Profile("a", true, "1.3");
  f.log.clear();
  web->CountUserExtensionsInstalled(profiles, installed);
  EXPECT_EQ(installed, 1);  // its package still counts
  EXPECT_TRUE(HasBox("An out-of-date version of ZNDLReader may be installed in Firefox. You may need"));
  // Starts as true, so that the false checked below must have been written by the call.
  bool current = true;
  EXPECT_TRUE(web->ProfileHasReader(base_ + "/home/.mozilla/firefox/a", current));
  EXPECT_FALSE(current);
  EXPECT_FALSE(web->ProfileHasReader(base_ + "/home/.mozilla/firefox/b", current));
}

// A Firefox started first on a new account keeps its profiles under the
// XDG config folder; they count as the ~/.mozilla ones do.
TEST_F(ReadTheWebTest, ProfilesUnderTheXdgConfigFolderCountBesideTheOldPlace) {
  HasFirefox();
  ::setenv("XDG_CONFIG_HOME", (base_ + "/home/.config").c_str(), 1);
  // The only profile so far lies under the config folder, and ~/.mozilla does not exist yet.
  Profile("x.default-esr", true, "2.1", "/home/.config/mozilla/firefox/");
  int16_t profiles = 0, installed = 0;
  web->CountUserExtensionsInstalled(profiles, installed);
  EXPECT_EQ(profiles, 1);
  EXPECT_EQ(installed, 1);
  // Adds one in the old place without the add-on: the profiles go from 1 to 2 and the installed
  // ones stay at 1.
  Profile("a", false);
  web->CountUserExtensionsInstalled(profiles, installed);
  EXPECT_EQ(profiles, 2);
  EXPECT_EQ(installed, 1);
  ::unsetenv("XDG_CONFIG_HOME");
}

// The machine's own Firefox, where one is installed: started once on a new
// account, it makes a profile where Read the Web finds it (a Firefox ESR
// of today under the XDG config folder, an older one in ~/.mozilla).
TEST_F(ReadTheWebTest, TheProfileARealFirefoxMakesOnANewAccountIsFound) {
  std::string firefox;
  // The ESR name is tried along the whole path first. Once a program is found, the inner loop's
  // condition stops the search for both names.
  for (const char* name : {"firefox-esr", "firefox"}) {
    // Walks the PATH from before SetUp, as the current one leads nowhere. For "/bin:/usr/bin", 13
    // characters long, at goes 0, 5 and then 14, which ends the loop. When no colon is left, find
    // gives npos and min turns that into the end of the string.
    for (std::size_t at = 0; firefox.empty() && at <= oldPath_.size();) {
      const std::size_t end = std::min(oldPath_.find(':', at), oldPath_.size());
      const std::string path = oldPath_.substr(at, end - at) + "/" + name;
      if (::access(path.c_str(), X_OK) == 0) firefox = path;
      at = end + 1;
    }
  }
  if (firefox.empty()) GTEST_SKIP() << "no Firefox on this machine";
  const std::string home = base_ + "/home";
  // SetUp only names the home folder in HOME; here it has to exist before Firefox runs.
  fs::create_directories(home);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  zt::shell::ProcessOptions o;
  // Taking a screenshot of a blank page makes Firefox start fully, create its profile and then
  // exit by itself.
  o.args = {firefox, "--headless", "--screenshot", base_ + "/blank.png", "about:blank"};
  o.privateHome = home;
  // The child gets the real PATH again, and its config folder is the one set above for ReadTheWeb,
  // so both look in the same place.
  o.environment = {"XDG_CONFIG_HOME=" + home + "/.config", "PATH=" + oldPath_,
                   "MOZ_CRASHREPORTER_DISABLE=1"};
  o.timeoutMs = 120000;
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  // A run that timed out or failed to start says nothing about where profiles go, so the test ends
  // here with the output.
  ASSERT_EQ(r.status, zt::shell::ProcessStatus::kExited) << r.error << r.output;
  int16_t profiles = 0, installed = 0;
  web->CountUserExtensionsInstalled(profiles, installed);
  // At least one and not exactly one, as the number of profiles is up to the Firefox version.
  EXPECT_GE(profiles, 1) << r.output;
  EXPECT_EQ(installed, 0);
  ::unsetenv("XDG_CONFIG_HOME");
}

// The same call takes one of two ways: window 1 is linked to the connected peer and gets the text
// sent to the browser, while window 2 has no connection and gets a box.
TEST_F(ReadTheWebTest, AMessageGoesToTheLinkedPageOrTheProgramsBox) {
  Listen();
  Peer peer = Connect();
  web->MozMessageBox(1, "No accessible text was found on the web page. Try using ZNDL Virtual Printer.");
  EXPECT_TRUE(
      Receives(peer, "SNo accessible text was found on the web page. Try using ZNDL Virtual Printer.;"));
  // Opens the second window, which has no socket.
  form->Documents().CreateTextExtractionDocument();
  web->MozMessageBox(2, "Plain window");
  // The text after the bracket also checks the button and icon values, 0 and 48.
  EXPECT_TRUE(HasBox("Plain window] 0/48"));
}

}  // namespace
}  // namespace browserlink::testing
