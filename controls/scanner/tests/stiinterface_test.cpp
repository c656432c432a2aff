// Zandrel Tessaly - GPL-3.0-or-later
// Scanner-button launches: the launcher the daemon runs, the control's
// receiver, the button table and the daemon's action script.
#include "controls/scanner/stiinterface.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <spawn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "controls/scanner/capturonctrl.h"
#include "controls/scanner/tests/controlfixture.h"
#include "controls/scanner/tests/sanefixture.h"
#include "platform/core/thread.h"
#include "platform/ipc/localsocket.h"
#include "platform/shell/child.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace capturon {
namespace {

using testing::EventSink;

// The launch's environment and a runtime folder of the test's own.
class ButtonLaunch : public testing::ScannerTest {
 protected:
  ButtonLaunch() {
    testing::UseSaneTestBackend();
    const std::string runtime = zt::testing::MakeTempDir("run");
    ::chmod(runtime.c_str(), 0700);
    Save("XDG_RUNTIME_DIR", runtime);
  }
  ~ButtonLaunch() override {
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  void Save(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::string ReceiverPath() {
    return zt::ipc::RuntimeDir() + "/scanbutton." + std::to_string(::getpid()) +
           ".zt_scanner_tests";
  }
  // Sends one message to the receiver from another thread while the loop
  // runs; the reply.
  std::string Exchange(const std::string& message) {
    std::string reply = "none";
    std::atomic<bool> finished{false};
    zt::Thread peer([&] {
      auto c = zt::ipc::ConnectLocal(ReceiverPath(), 2000, zt::ipc::PeerPolicy::SameUser());
      if (c && c->Send(message, 2000) == zt::ipc::LocalConnection::Status::kOk)
        c->Receive(reply, 5000);
      finished = true;
    });
    RunUntil([&] { return finished.load(); }, 10000);
    peer.Join();
    return reply;
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ButtonLaunch, TheLauncherHandsThePressToTheRunningProgram) {
  EventSink sink;
  CCapturonCtrl ctrl;
  ctrl.SetEventSink(&sink);
  ctrl.SetClientSite(true);
  zt::shell::Child launcher;
  // SANE's backends, loaded through the scanner module, keep their device
  // lists to the launcher's end in frames a leak suppression cannot name:
  // under AddressSanitizer the launcher's exit code would carry their leak.
  ASSERT_TRUE(launcher.Start({.args = {zt::testing::BuildPath("controls/scanner/zt-scanbutton"), "zt_scanner_tests", "/bin/false"},
                              .environment = {"SCANBD_ACTION=scan", "SCANBD_DEVICE=test:0",
                                              "ASAN_OPTIONS=detect_leaks=0"}}))
      << launcher.Error();
  ASSERT_TRUE(RunUntil([&] { return !launcher.Running(); }, 20000));
  EXPECT_EQ(launcher.ExitCode(), 0);
  ASSERT_TRUE(RunUntil([&] { return !sink.events.empty(); }, 5000));
  EXPECT_EQ(sink.events, (std::vector<std::string>{"button 1"}));
}

TEST_F(ButtonLaunch, AsRootTheLauncherStartsNoProgram) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  // No program runs: the launcher would start the one its action names.
  const std::string dir = zt::testing::MakeTempDir("rootlaunch");
  const std::string program = dir + "/program.sh", marker = dir + "/started";
  zt::testing::WriteFile(program, "#!/bin/sh\ntouch " + marker + "\n");
  ::chmod(program.c_str(), 0755);
  zt::shell::Child launcher;
  ASSERT_TRUE(launcher.Start({.args = {zt::testing::BuildPath("controls/scanner/zt-scanbutton"), "nothing-runs-by-this-name", program},
                              .environment = {"SCANBD_ACTION=scan"}}))
      << launcher.Error();
  ASSERT_TRUE(RunUntil([&] { return !launcher.Running(); }, 20000));
  EXPECT_EQ(launcher.ExitCode(), 2);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ButtonLaunch, TheReceiverTakesValidLaunchesOnly) {
  EventSink sink;
  {
    // A control made again in the same process gets a receiver again.
    CCapturonCtrl first;
    first.SetClientSite(true);
  }
  CCapturonCtrl ctrl;
  ctrl.SetEventSink(&sink);
  ctrl.SetClientSite(true);
  EXPECT_EQ(Exchange("launch 7"), "refused");
  EXPECT_EQ(Exchange("launch 1; rm -rf /"), "refused");
  EXPECT_EQ(Exchange("launch 2"), "ok");
  ASSERT_TRUE(RunUntil([&] { return !sink.events.empty(); }, 5000));
  EXPECT_EQ(sink.events, (std::vector<std::string>{"button 2"}));

  // This process's own receiver is not listed; a program that has gone is,
  // until a launch to it fails.
  // Bound through the folder's descriptor: a test root can be longer than
  // a socket address holds.
  const int dirFd = ::open(zt::ipc::RuntimeDir().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dirFd, 0);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "/proc/self/fd/%d/scanbutton.999999.ghost",
                dirFd);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ::close(dirFd);
  CSTIInterface sti;
  EXPECT_EQ(sti.GetRunningApplications(), (std::vector<std::string>{"ghost"}));
  EXPECT_FALSE(sti.SendLaunchInformationToReceiver(kSTIScanCommand, 0));
  EXPECT_FALSE(sti.SendLaunchInformationToReceiver(kNotSTI, 0));
  EXPECT_FALSE(sti.SendLaunchInformationToReceiver(kSTIScanCommand, 5));
}

TEST_F(ButtonLaunch, TheButtonAndTheScannerComeFromTheDaemon) {
  CCapturonCtrl ctrl;  // seeds the button table
  CSTIInterface sti;
  std::string device = "unchanged";
  ::unsetenv("SCANBD_ACTION");
  EXPECT_EQ(sti.GetSTILaunchInformation(device), kNotSTI);
  EXPECT_EQ(device, "unchanged");
  Save("SCANBD_ACTION", "scan");
  Save("SCANBD_DEVICE", "test:1");
  EXPECT_EQ(sti.GetSTILaunchInformation(device), kSTIScanCommand);
  EXPECT_EQ(device, "frontend-tester 2");  // as the control lists it
  sti.ConfigureLaunchTypeForButton(kSTIScanAndFaxCommand);
  EXPECT_EQ(sti.GetSTILaunchInformation(device), kSTIScanAndFaxCommand);
  ::setenv("SCANBD_ACTION", "file", 1);
  EXPECT_EQ(sti.GetSTILaunchInformation(device), kSTIUnknownCommand);
}

TEST_F(ButtonLaunch, RegisteringWritesTheActionScriptOnlyWhenAsked) {
  CSTIInterface sti;
  const std::string script = CSTIInterface::LaunchScriptPath("Zandrel's");
  EXPECT_FALSE(testing::FileExists(script));
  EXPECT_FALSE(sti.RegisterSTILaunch("Zandrel's", "relative/path"));
  ASSERT_TRUE(sti.RegisterSTILaunch("Zandrel's", "/opt/z t/zandrel"));
  const std::string text = zt::testing::ReadFile(script);
  EXPECT_NE(text.find("'Zandrel'\\''s' '/opt/z t/zandrel'"), std::string::npos) << text;
  struct stat st {};
  ASSERT_EQ(::stat(script.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  sti.UnregisterSTILaunch("Zandrel's");
  EXPECT_FALSE(testing::FileExists(script));
}

}  // namespace
}  // namespace capturon
