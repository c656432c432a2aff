// Zandrel Tessaly - GPL-3.0-or-later
// The backend run as CUPS runs it, with the router program it hands the
// printout to.
#include "router/backend.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <tiffio.h>
#include <unistd.h>

#include <filesystem>

#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/tests/conversiontestsupport.h"
#include "platform/core/roots.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/instancelock.h"
#include "platform/registry/registry.h"
#include "platform/shell/child.h"
#include "platform/testing/testroots.h"
#include "router/routersettings.h"
#include "router/tests/routertestsupport.h"
#include "platform/testing/treepaths.h"

namespace router {
namespace {

namespace fs = std::filesystem;
using transmuto::testing::ReadTiffPages;

// Runs the built backend and router as real processes and checks exit codes, log lines and the
// TIFF files that come out. Most tests set up the receiving side first (a router started with -r,
// an installed handler or nothing at all), then pass a job to RunBackendAsCups and look at what
// arrived. The fixture gives each test its own settings and runtime folders. These members outlive
// TearDown, so both registry resets happen while the test's roots are in place. KindOfJob and
// UserDisplay are called directly, without the fixture.
class BackendTest : public ::testing::Test {
 protected:
  // The registry follows this test's roots.
  void SetUp() override { zt::registry::RegistryControl::Reset(); }
  void TearDown() override { zt::registry::RegistryControl::Reset(); }

  // The tests wait for this path to exist before they send a job: it shows that the router they
  // started is ready to receive.
  std::string ReaderPath() {
    return transmuto::CrossSessionMessageChannel::ReaderPath(transmuto::kVirtualPrinterChannel);
  }

  zt::testing::ScopedRoots roots_;
  transmuto::testing::ScopedRuntimeDir runtime_;
};

TEST_F(BackendTest, WithoutArgumentsItNamesItsDevice) {
  const std::string out = zt::testing::MakeTempDir("discover") + "/out";
  zt::shell::Child backend;
  ASSERT_TRUE(backend.Start({.args = {zt::testing::BuildPath("router/zndl")}, .outputFile = out}));
  ASSERT_TRUE(backend.Wait(10000));
  EXPECT_EQ(backend.ExitCode(), 0);
  // The line CUPS expects from a backend called without arguments: device class, URI, make and
  // model, then a description.
  EXPECT_EQ(zt::testing::ReadFile(out),
            "direct zndl \"ZNDL Virtual Printer\" \"ZNDL Virtual Printer\"\n");
}

TEST_F(BackendTest, APdfReachesTheRunningRouterAndItsCommand) {
  const std::string dir = zt::testing::MakeTempDir("pdfjob");
  // Copying stands in for an application: the copy shows that the command ran and was given the
  // right file. It has to be stored before the router needs it.
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/cp %s " + dir + "/printout.tif");
  zt::shell::Child routerProgram;
  // -to ends the router by itself after 30 seconds if no document arrives, so a failed test leaves
  // no process waiting for ever.
  ASSERT_TRUE(routerProgram.Start({.args = {zt::testing::BuildPath("router/zandrel-tessaly-router"), "-r", "-to", "30000"}}));
  ASSERT_TRUE(testing::WaitFor([&] { return fs::exists(ReaderPath()); }));

  transmuto::testing::WriteTextPdf(dir + "/job.pdf", {{"First page"}, {"Second page"}});
  std::string log;
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log), kBackendOk) << log;
  EXPECT_TRUE(routerProgram.Wait(30000));
  EXPECT_EQ(routerProgram.ExitCode(), 0);
  // The router does not wait for the command it starts, so cp may still be writing when the router
  // has ended. Waiting for two readable pages also rules out a half-written file.
  ASSERT_TRUE(testing::WaitFor([&] { return ReadTiffPages(dir + "/printout.tif").size() == 2; }));
  const auto pages = ReadTiffPages(dir + "/printout.tif");
  // 8.5 by 11 inches at 300 dots per inch: 8.5 x 300 = 2550 and 11 x 300 = 3300.
  EXPECT_EQ(pages[0].width, 2550u);  // a letter page at 300 dots per inch
  EXPECT_EQ(pages[0].height, 3300u);
  EXPECT_EQ(pages[0].compression, COMPRESSION_CCITTFAX4);
  EXPECT_FLOAT_EQ(pages[0].xResolution, 300);
  int black = 0;
  // Each set bit is one black dot of the bilevel page, so counting bits counts dots.
  for (uint8_t b : pages[0].pixels) black += __builtin_popcount(b);
  EXPECT_GT(black, 100);  // the text is there...
  // The page has 8415000 dots; a fiftieth is 168300. An inverted page would be far above that.
  EXPECT_LT(black, 2550 * 3300 / 50);  // ...on a white page
}

TEST_F(BackendTest, AJobWhoseStartedProgramDiesWithoutThePrintoutFails) {
  // The program started for the printout aborts (no display) before it
  // takes the file: the spooler must not hear that the job completed.
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/sh -c \"kill -ABRT $$\" %s");
  // The router uses no shell of its own, so "$$" reaches /bin/sh untouched and names that very
  // shell, which kills itself. The file path is only its unused $0.
  zt::shell::Child routerProgram;
  ASSERT_TRUE(routerProgram.Start({.args = {zt::testing::BuildPath("router/zandrel-tessaly-router"), "-r", "-to", "30000"}}));
  ASSERT_TRUE(testing::WaitFor([&] { return fs::exists(ReaderPath()); }));

  const std::string dir = zt::testing::MakeTempDir("diesjob");
  transmuto::testing::WriteTextPdf(dir + "/job.pdf", {{"Page"}});
  std::string log;
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log), kBackendFailed) << log;
  EXPECT_NE(log.find("ERROR: The printout did not reach its receiver: the program started for "
                     "the printout ended without taking it"),
            std::string::npos)
      << log;
  EXPECT_TRUE(routerProgram.Wait(30000));
  // The job fails, yet the pages are not lost: the printout must be among the kept ones, exactly
  // once and readable.
  const std::vector<std::string> kept = zt::ipc::TakeKeptPrintouts();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadTiffPages(kept[0]).size(), 1u);
}

TEST_F(BackendTest, APostScriptJobOnStandardInputStartsTheRouterForTheRunningProgram) {
  // The router installed for this user; this test is the running program.
  zt::shell::Child install;
  // Only -i is run here, no receiver: the backend has to find the handler entry and start the
  // router itself.
  ASSERT_TRUE(install.Start({.args = {zt::testing::BuildPath("router/zandrel-tessaly-router"), "-i"}}));
  ASSERT_TRUE(install.Wait(30000));
  ASSERT_FALSE(RouterSettings::Handler(Scope::kUser).empty());
  ASSERT_TRUE(zt::roots::EnsureDir(zt::roots::ConfigDir()));
  // Holding the instance lock makes this test look like the running application. It must be held
  // before the job is sent, or the printout would not be handed over here.
  zt::ipc::InstanceLock running(zt::ipc::InstanceLockPath());
  ASSERT_TRUE(running.TryAcquire());

  const std::string dir = zt::testing::MakeTempDir("psjob");
  transmuto::testing::WritePostScript(dir + "/job.ps", {"One", "Two", "Three"});
  std::string log;
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.ps", true, "job-sheets=none", &log), kBackendOk)
      << log;
  std::string handed;
  // Requests are polled because the hand-over may come after the backend has ended. The file name
  // is kept outside the lambda, so a later round that finds nothing does not lose it.
  EXPECT_TRUE(testing::WaitFor([&] {
    for (const auto& r : zt::ipc::TakeHandOverRequests())
      if (!r.file.empty()) handed = r.file;
    return !handed.empty();
  })) << log;
  running.Release();
  const auto pages = ReadTiffPages(handed);
  // One page for each of the three texts; ASSERT stops here on a wrong count, before pages[2] is
  // read.
  ASSERT_EQ(pages.size(), 3u) << handed;
  EXPECT_EQ(pages[2].compression, COMPRESSION_CCITTFAX4);
}

TEST_F(BackendTest, JobsItCannotTakeAreCancelledWithAReason) {
  const std::string dir = zt::testing::MakeTempDir("badjob");
  // The text has neither a PDF nor a PostScript mark, so it is turned down by its content,
  // whatever its file name says.
  zt::testing::WriteFile(dir + "/plain.txt", "not a printer language\n");
  std::string log;
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/plain.txt", false, "", &log), kBackendCancel);
  EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
  // No receiver and no router installed.
  transmuto::testing::WriteTextPdf(dir + "/job.pdf", {{"Page"}});
  // The job itself is good this time; it is cancelled because nobody could receive it.
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log), kBackendCancel);
  EXPECT_NE(log.find("router is not installed"), std::string::npos) << log;
}

TEST_F(BackendTest, AJobOfAQueueThatDoesNotAuthenticateIsRefusedAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "CUPS runs the backend as root";
  // CUPS runs it for a queue; no CUPS here tells that the queue
  // authenticates its jobs, so the user the job names is not taken on.
  const std::string dir = zt::testing::MakeTempDir("unauthenticated");
  transmuto::testing::WriteTextPdf(dir + "/job.pdf", {{"Page"}});
  std::string log;
  // CUPS_SERVER names a socket that does not exist, so a CUPS that happens to run on the test
  // machine is not asked and cannot change the result.
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log, 60000,
                                      {"PRINTER=ZNDL_Virtual_Printer",
                                       "CUPS_SERVER=" + dir + "/no-cups.sock"}),
            kBackendCancel);
  EXPECT_NE(log.find("ERROR: The job's user cannot be trusted"), std::string::npos) << log;
}

TEST_F(BackendTest, AsRootWithoutAQueueToAskAnotherUsersJobIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root could take on another user";
  const std::string dir = zt::testing::MakeTempDir("noqueue");
  transmuto::testing::WriteTextPdf(dir + "/job.pdf", {{"Page"}});
  std::string log;
  // The empty list sets no PRINTER, so there is no queue to ask about, and the job names a user
  // other than root.
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log, 60000, {}, "nobody"),
            kBackendCancel);
  EXPECT_NE(log.find("ERROR: The job's user cannot be trusted: no queue is named"), std::string::npos)
      << log;
}

// The table fixes the limits of the search: a PDF mark after 300 bytes is still found, one after
// 2000 is not. A PostScript mark may follow a Ctrl-D byte, and a bare "%PDF" is enough.
TEST(BackendJobs, AJobIsKnownByItsFirstBytes) {
  const struct {
    std::string head;
    JobKind kind;
  } cases[] = {
      {"", JobKind::kEmpty},
      {"%PDF-1.7\n", JobKind::kPdf},
      {std::string(300, ' ') + "%PDF-1.4\n", JobKind::kPdf},  // bytes before the header
      {"%PDF", JobKind::kPdf},
      {"%!PS-Adobe-3.0\n", JobKind::kPostScript},
      {"\x04%!PS", JobKind::kPostScript},
      {"not a printer language", JobKind::kOther},
      {std::string(2000, 'x') + "%PDF-1.4", JobKind::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfJob(c.head), c.kind) << c.head.substr(0, 20);
}

// A listening socket at path, as an X server makes one.
int ListenAt(const std::string& path) {
  // Binding alone creates the socket file, which is all these tests need; the caller closes the
  // descriptor.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array and snprintf would cut a longer path, so the temporary
  // folder's name has to stay short.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  return fd;
}

TEST(BackendDisplay, TheUsersOwnDisplayIsFoundWhateverItsNumber) {
  const std::string dir = zt::testing::MakeTempDir("x11");
  EXPECT_EQ(UserDisplay(::getuid(), dir), "");
  EXPECT_EQ(UserDisplay(::getuid(), dir + "/missing"), "");
  zt::testing::WriteFile(dir + "/X1", "");  // not a socket
  // X12 sorts before X7 as text, so the expected ":7" shows that numbers are compared. Xx has no
  // number and must be passed over.
  std::vector<int> sockets = {ListenAt(dir + "/X12"), ListenAt(dir + "/X7"), ListenAt(dir + "/Xx")};
  EXPECT_EQ(UserDisplay(::getuid(), dir), ":7");
  // The same folder searched for another user id finds nothing, because these sockets belong to
  // the test's own user.
  EXPECT_EQ(UserDisplay(::getuid() + 1, dir), "");
  if (::geteuid() == 0) {
    // Another user's session on a lower number is not this user's.
    sockets.push_back(ListenAt(dir + "/X0"));
    // Giving a file to another user takes root, hence the condition around this part.
    ASSERT_EQ(::chown((dir + "/X0").c_str(), 65534, 65534), 0);
    EXPECT_EQ(UserDisplay(::getuid(), dir), ":7");
    EXPECT_EQ(UserDisplay(65534, dir), ":0");
  }
  for (int fd : sockets) ::close(fd);
}

TEST_F(BackendTest, AnEmptyJobIsReportedAsAFileThatCouldNotBeRead) {
  const std::string dir = zt::testing::MakeTempDir("emptyjob");
  zt::testing::WriteFile(dir + "/job.pdf", "");
  std::string log;
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log), kBackendCancel);
  EXPECT_NE(log.find("ERROR: The job is empty"), std::string::npos) << log;
  // An empty job must not be reported as one of the wrong kind, which would send the user looking
  // for a format problem.
  EXPECT_EQ(log.find("PDF and PostScript jobs only"), std::string::npos) << log;
}

TEST_F(BackendTest, ADamagedPdfEndsTheJobAsAbortedAndLeavesNoPrintout) {
  const std::string dir = zt::testing::MakeTempDir("damaged");
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/cp %s " + dir + "/printout.tif");
  zt::shell::Child routerProgram;
  ASSERT_TRUE(routerProgram.Start({.args = {zt::testing::BuildPath("router/zandrel-tessaly-router"), "-r", "-to", "30000"}}));
  ASSERT_TRUE(testing::WaitFor([&] { return fs::exists(ReaderPath()); }));
  // The header is right, so the job passes as a PDF and fails only when its pages are read.
  zt::testing::WriteFile(dir + "/job.pdf", "%PDF-1.4\nthis is not a page at all\n");
  std::string log;
  EXPECT_EQ(testing::RunBackendAsCups(dir + "/job.pdf", false, "", &log), kBackendCancel) << log;
  EXPECT_NE(log.find("ERROR: The PDF file is damaged"), std::string::npos) << log;
  // The router has to end on an aborted job too, not only on a completed one.
  EXPECT_TRUE(routerProgram.Wait(30000));
  // The command would have made this copy, so its absence shows that no printout was passed on.
  EXPECT_FALSE(fs::exists(dir + "/printout.tif"));
}

}  // namespace
}  // namespace router
