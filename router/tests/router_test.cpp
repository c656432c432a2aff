// Zandrel Tessaly - GPL-3.0-or-later
#include "router/router.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>

#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/tests/conversiontestsupport.h"
#include "controls/conversion/virtualprinterdriver.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/eventloop.h"
#include "platform/core/roots.h"
#include "platform/core/thread.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/instancelock.h"
#include "platform/testing/runloop.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"
#include "router/routermessages.h"
#include "router/routersettings.h"
#include "router/tests/routertestsupport.h"

namespace router {
namespace {

using transmuto::VirtualPrinterDriver;
namespace fs = std::filesystem;

// Runs a whole router against a real driver: each job sends its pages from a VirtualPrinterDriver
// on a second thread, while the test's own thread pumps the event loop that the CRouter works on.
// Most tests first set router commands or the answers of the FakeDesktop, call RunJob, and then
// compare HandedTo and Outputs with the files that are left. RunJob returns only after the driver
// thread has been joined, so the results can be read without locking. The last two tests need no
// driver: one moves a manual clock, the other ages files in a folder.
std::vector<uint8_t> Rows(int width, int height) {
  // Rows are padded to whole 32-bit words: a width of 64 gives (64 + 31) / 32 * 4 = 8 bytes, which
  // is the row length the callers pass along with the data.
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  std::vector<uint8_t> rows(stride * height, 0);
  // One pixel per row, moving a byte to the right each time: at width 64, row 7 marks byte 7 and
  // row 8 starts again at byte 0. The width must be at least 8, or the divisor is zero.
  for (int y = 0; y < height; ++y) rows[stride * y + (y % (width / 8))] = 0x80;
  return rows;
}

// A job of bilevel pages, optionally aborted; the driver hears whether the
// printout was taken (what it tells the spooler).
std::function<void(VirtualPrinterDriver&)> Pages(int n, bool aborted = false, bool taken = true) {
  // The arguments are captured by value because the returned function runs after this call has
  // ended. A failing ASSERT leaves only this lambda, not the test that started the job.
  return [n, aborted, taken](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    const auto rows = Rows(64, 16);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(d.SendBilevelPage(64, 16, rows.data(), 8));
    // What the driver hears does not depend on the abort: an aborted job still expects true here
    // unless the caller passes taken as false.
    EXPECT_EQ(d.EndDocument(aborted, 10000), taken) << d.Error();
    if (!taken) {
      EXPECT_NE(d.Error().find("ended without taking it"), std::string::npos) << d.Error();
    }
    d.Close();
  };
}

class RouterTest : public ::testing::Test {
 protected:
  // The registry follows this test's roots.
  void SetUp() override { zt::registry::RegistryControl::Reset(); }
  // Runs before the members are destroyed, so the registry is reset while roots_ still stands.
  void TearDown() override { zt::registry::RegistryControl::Reset(); }

  // Runs one job through a fresh router to its end.
  void RunJob(const std::function<void(VirtualPrinterDriver&)>& job, bool spooler = false) {
    // On a second call the new router is built before the assignment destroys the old one, but it
    // starts receiving only after the old one is gone.
    router_ = std::make_unique<CRouter>(desktop_, &loop_);
    router_->SetSpooler(spooler);
    // Receiving has to start before the driver thread does, or Connect could find nobody to talk
    // to. A failure here ends RunJob only; the calling test goes on.
    ASSERT_TRUE(router_->StartReceiving(1000)) << router_->LastError();
    // The driver needs a thread of its own: EndDocument waits for the router's answer, and the
    // router can give it only while this thread runs the loop.
    zt::Thread driver([&] {
      VirtualPrinterDriver d(10000);
      ASSERT_TRUE(d.Connect(transmuto::CrossSessionMessageChannel::ReaderPath(
                                transmuto::kVirtualPrinterChannel),
                            5000, zt::ipc::PeerPolicy::SameUser()));
      job(d);
    });
    // An EXPECT and not an ASSERT, so that Join is reached even when the router does not finish;
    // the thread holds a reference to the caller's job.
    EXPECT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return router_->Finished(); }));
    driver.Join();
  }

  // The order of these members matters: they are destroyed from the bottom up, so the router goes
  // first, while the loop and the desktop it was given still exist.
  zt::testing::ScopedRoots roots_;
  transmuto::testing::ScopedRuntimeDir runtime_;
  zt::EventLoop loop_;
  testing::FakeDesktop desktop_;
  std::unique_ptr<CRouter> router_;
};

TEST_F(RouterTest, APrintoutGoesToTheRunningProgram) {
  // Another process holds the program's single-instance lock.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  // Forked before RunJob starts the driver thread, so the child is not copied in the middle of
  // that thread's work.
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    zt::ipc::InstanceLock lock(zt::ipc::InstanceLockPath());
    const char got = lock.TryAcquire() ? 'y' : 'n';
    (void)!::write(ready[1], &got, 1);
    // The child waits here with the lock held until the test writes to done. It then leaves by
    // ::_exit, which skips the exit handlers and buffered output it inherited from the test.
    char go;
    (void)!::read(done[0], &go, 1);
    ::_exit(0);
  }
  char got = 0;
  // Blocks until the child has tried for the lock, so the check of RunningMainProgram cannot come
  // too early.
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  EXPECT_EQ(RunningMainProgram(), program);

  RunJob(Pages(2));
  (void)!::write(done[1], "x", 1);
  ::waitpid(program, nullptr, 0);
  EXPECT_EQ(router_->HandedTo(), "program");
  ASSERT_EQ(router_->Outputs().size(), 1u);
  const std::string file = router_->Outputs()[0];
  EXPECT_EQ(fs::path(file).parent_path(), fs::path(zt::roots::TempDir()));
  // Named as the student sees it in the program's title.
  EXPECT_EQ(fs::path(file).filename().string().rfind("Printout ", 0), 0u) << file;
  // The child never looks at its requests, so the one the router left is still there to be taken.
  const auto requests = zt::ipc::TakeHandOverRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, file);
  EXPECT_EQ(requests[0].commandLine, zt::ipc::kPrintoutCommand) << "handed on as a printout";
  const auto pages = transmuto::testing::ReadTiffPages(file);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].compression, COMPRESSION_CCITTFAX4);
  // The waitpid above has seen the child end, and its lock ended with it; 0 means that no program
  // is running.
  EXPECT_EQ(RunningMainProgram(), 0);
}

TEST_F(RouterTest, ACommandTakesItAndAVanishedUserCommandGivesWayToTheMachines) {
  const std::string dir = zt::testing::MakeTempDir("cmd");
  // The quotes keep the path one word in spite of its blank. This program does not exist, so the
  // router has to fall back to the machine's command.
  RouterSettings::SetRouterCommand(Scope::kUser, "\"" + dir + "/gone program\" %s");
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/cp %s \"" + dir + "/my copy.tif\"");
  RunJob(Pages(3));
  EXPECT_EQ(router_->HandedTo(), "command");
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "");  // removed
  // The copy is made by a separate process that may still be writing when the router has finished,
  // hence the polling until all three pages can be read.
  ASSERT_TRUE(testing::WaitFor([&] {
    return transmuto::testing::ReadTiffPages(dir + "/my copy.tif").size() == 3;
  }));
  EXPECT_TRUE(fs::exists(router_->Outputs()[0]));  // the command's now
}

TEST_F(RouterTest, AProgramStartedForThePrintoutThatDiesLeavesItInTheDocumentsAndSaysSo) {
  // Started without a display, the program aborts before it opens the file.
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/sh -c \"kill -ABRT $$\" %s");
  // The shell puts its own process id in place of $$ and so kills itself; the file's path only
  // becomes its $0. The driver must hear that the printout was not taken, although the pages are
  // kept.
  RunJob(Pages(2, false, false));
  EXPECT_EQ(router_->HandedTo(), "kept");
  ASSERT_EQ(router_->Outputs().size(), 1u);
  // Outputs still names the temporary path, but the file has moved to the documents folder.
  EXPECT_FALSE(fs::exists(router_->Outputs()[0]));
  const std::vector<std::string> kept = zt::ipc::TakeKeptPrintouts();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(fs::path(kept[0]).parent_path(), fs::path(zt::roots::DocumentsDir()));
  EXPECT_EQ(fs::path(kept[0]).filename().string().rfind("Printout ", 0), 0u) << kept[0];
  EXPECT_EQ(transmuto::testing::ReadTiffPages(kept[0]).size(), 2u);
  EXPECT_TRUE(zt::ipc::TakeKeptPrintouts().empty());  // named once

  // The main program has it once it runs (holds its single-instance lock),
  // even when it ends with a failure later.
  const std::string dir = zt::testing::MakeTempDir("running");
  // The shell writes its own process id into the lock file, which makes it look like the running
  // main program, and then waits for the file "go" before it fails with 3.
  RouterSettings::SetRouterCommand(
      Scope::kMachine, "/bin/sh -c \"echo $$ >'" + zt::ipc::InstanceLockPath() +
                           "'; while [ ! -e '" + dir + "/go' ]; do sleep 0.05; done; exit 3\" %s");
  // The shell's redirection creates the lock file but no folder for it.
  ASSERT_TRUE(zt::roots::EnsureDir(zt::roots::ConfigDir()));
  RunJob(Pages(1));
  EXPECT_EQ(router_->HandedTo(), "command");
  // Written only after RunJob has returned, so the exit with 3 falls after the hand-over and must
  // not turn the printout into a kept one.
  zt::testing::WriteFile(dir + "/go", "");
  zt::testing::WriteFile(zt::ipc::InstanceLockPath(), "");  // it has ended
  EXPECT_TRUE(fs::exists(router_->Outputs()[0]));
  EXPECT_TRUE(zt::ipc::TakeKeptPrintouts().empty());

  // One that takes the file (as the program's -d does) leaves nothing to name.
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/rm %s");
  // Here the program ends quickly without ever holding the lock; the missing file is what shows
  // that it took the printout.
  RunJob(Pages(1));
  EXPECT_EQ(router_->HandedTo(), "command");
  EXPECT_FALSE(fs::exists(router_->Outputs()[0]));
  EXPECT_TRUE(zt::ipc::TakeKeptPrintouts().empty());
}

// An account whose home is gone has no documents folder to keep it in:
// the printout stays in the temporary folder, and the spooler is told so.
TEST_F(RouterTest, APrintoutThatCannotBeKeptInTheDocumentsSaysWhereItStays) {
  const std::string dir = zt::testing::MakeTempDir("nohome");
  // A plain file in the place of the home folder makes it impossible to create Documents below it,
  // even for root, whom permission bits would not stop.
  zt::testing::WriteFile(dir + "/home", "a file, not a folder");
  // The environment belongs to the whole process, so the old folder is put back right after the
  // job, ahead of the ASSERT that could leave the test early.
  const std::string documents = zt::roots::DocumentsDir();
  ::setenv("ZT_DOCUMENTS_DIR", (dir + "/home/Documents").c_str(), 1);
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/sh -c \"kill -ABRT $$\" %s");
  std::string told;
  // Written out instead of using Pages because the driver's error text is needed afterwards. The
  // reference to told is good until RunJob has joined the thread.
  RunJob([&told](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    const auto rows = Rows(64, 16);
    ASSERT_TRUE(d.SendBilevelPage(64, 16, rows.data(), 8));
    EXPECT_FALSE(d.EndDocument(false, 10000));
    told = d.Error();
    d.Close();
  });
  ::setenv("ZT_DOCUMENTS_DIR", documents.c_str(), 1);
  ASSERT_EQ(router_->Outputs().size(), 1u);
  EXPECT_TRUE(fs::exists(router_->Outputs()[0]));
  EXPECT_EQ(told.find("kept in the documents folder"), std::string::npos) << told;
  EXPECT_NE(told.find("stays in the temporary folder"), std::string::npos) << told;
  EXPECT_TRUE(zt::ipc::TakeKeptPrintouts().empty());
}

TEST_F(RouterTest, WithoutACommandTheUserSavesItOrItStaysInTheDocuments) {
  const std::string dir = zt::testing::MakeTempDir("save");
  desktop_.screen = true;
  desktop_.savePath = dir + "/saved.tif";
  RunJob(Pages(1));
  EXPECT_EQ(router_->HandedTo(), "saved");
  EXPECT_EQ(transmuto::testing::ReadTiffPages(dir + "/saved.tif").size(), 1u);
  EXPECT_FALSE(fs::exists(router_->Outputs()[0]));

  desktop_.savePath.reset();  // cancelled: the user did not want it
  // Pages still expects the driver to hear that the printout was taken: a user who cancels has
  // dealt with it, and the file is deleted.
  RunJob(Pages(1));
  EXPECT_EQ(router_->HandedTo(), "");
  EXPECT_FALSE(fs::exists(router_->Outputs()[0]));

  desktop_.screen = false;  // nowhere to ask: kept in the documents folder
  // Keeping it counts as taken here, unlike after a started program that died, where the driver is
  // told otherwise.
  RunJob(Pages(2));
  EXPECT_EQ(router_->HandedTo(), "kept");
  // Only printouts of two pages are counted, so a leftover of the one-page jobs above could not
  // pass for this one.
  int kept = 0;
  for (const auto& e : fs::directory_iterator(zt::roots::DocumentsDir()))
    if (e.path().filename().string().rfind("Printout ", 0) == 0 &&
        transmuto::testing::ReadTiffPages(e.path().string()).size() == 2)
      ++kept;
  EXPECT_EQ(kept, 1);
}

TEST_F(RouterTest, AnAbortedJobKeepsItsPagesAndSaysSo) {
  const std::string dir = zt::testing::MakeTempDir("abort");
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/cp %s " + dir + "/out.tif");
  desktop_.screen = true;
  // The abort comes after both pages were sent: they still go to the command, and the user gets
  // the message besides.
  RunJob(Pages(2, true));
  EXPECT_EQ(router_->HandedTo(), "command");
  EXPECT_EQ(desktop_.messages,
            (std::vector<std::string>{std::string(messages::kErrorCaption) + ": " + messages::kAborted}));
  ASSERT_TRUE(testing::WaitFor([&] { return transmuto::testing::ReadTiffPages(dir + "/out.tif").size() == 2; }));

  // An aborted job without pages leaves nothing behind.
  desktop_.messages.clear();
  // With no page received there is no file to hand on, so neither the command nor the message
  // follows.
  RunJob(Pages(0, true));
  EXPECT_EQ(router_->HandedTo(), "");
  EXPECT_TRUE(router_->Outputs().empty());
  EXPECT_TRUE(desktop_.messages.empty());
}

TEST_F(RouterTest, AsTheSpoolersAccountPagesAreIgnoredAndTheUserIsTold) {
  desktop_.screen = true;
  // Pages expects each send to succeed and the job to count as taken, so the driver sees no error;
  // only the message on the desktop tells of the lost pages.
  RunJob(Pages(2), true);
  EXPECT_TRUE(router_->Outputs().empty());
  EXPECT_EQ(desktop_.messages, (std::vector<std::string>{std::string(messages::kErrorCaption) +
                                                          ": " + messages::kNoSpooling}));
}

TEST_F(RouterTest, ColoursFollowWhatTheTargetAcceptsAndEmptyPagesBecomeLetterPages) {
  // Of these three replies only the one with 0x8000 set keeps its low bits: 0x8006 gives 6. The
  // others, 5 and 0, fall back to 1.
  EXPECT_EQ(AcceptedKindsOfReply(0x8006), 6u);
  EXPECT_EQ(AcceptedKindsOfReply(5), 1u);
  EXPECT_EQ(AcceptedKindsOfReply(0), 1u);
  const std::string dir = zt::testing::MakeTempDir("colour");
  // The machine command's program takes grey and colour.
  RouterSettings::SetRouterCommand(Scope::kMachine, "/bin/cp %s " + dir + "/out.tif");
  zt::prefs::PreferenceFile user;
  user.FileName(RouterSettings::FilePath(Scope::kUser));
  // The key is the file name of the command's program, here cp, so the value applies to the
  // command set above.
  ASSERT_TRUE(user.SetValue("Virtual Printer", "cp", "6"));
  ASSERT_EQ(RouterSettings::AcceptedImages("cp"), 6);
  RunJob([](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    // A DIB stores each pixel as blue, green, red, so 0, 0, 255 is red. Three pixels take 9 bytes,
    // and 3 more pad the row to 12, a multiple of four.
    std::vector<uint8_t> px = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};  // red, green, blue
    transmuto::DibPage page;
    page.header.width = 3;
    // A negative height marks the rows as running from top to bottom; this page has a single row.
    page.header.height = -1;
    page.header.bitCount = 24;
    page.rows = px.data();
    page.rowBytes = px.size();
    ASSERT_TRUE(d.SendPageImage(page));
    const auto rows = Rows(64, 16);
    ASSERT_TRUE(d.SendBilevelPage(64, 0, rows.data(), 8));  // nothing on it
    EXPECT_TRUE(d.EndDocument(false, 10000));
    d.Close();
  });
  ASSERT_TRUE(testing::WaitFor([&] { return transmuto::testing::ReadTiffPages(dir + "/out.tif").size() == 2; }));
  const auto pages = transmuto::testing::ReadTiffPages(dir + "/out.tif");
  EXPECT_EQ(pages[0].photometric, PHOTOMETRIC_RGB);
  // The same three pixels in the order of TIFF, red first, and without the padding bytes.
  EXPECT_EQ(pages[0].pixels, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
  // Letter paper at 300 dots per inch: 8.5 * 300 = 2550 across and 11 * 300 = 3300 down.
  EXPECT_EQ(pages[1].width, 2550u);
  EXPECT_EQ(pages[1].height, 3300u);
  EXPECT_EQ(pages[1].photometric, PHOTOMETRIC_MINISBLACK);
  EXPECT_EQ(transmuto::testing::BitAt(pages[1], 1000, 1000), 1);  // white
}

TEST_F(RouterTest, WithoutADocumentTheRouterEndsAfterItsStartTime) {
  // Time moves only through AdvanceTime, so the limit is tested to the millisecond: still running
  // at 4999, finished at 5000.
  zt::ManualClock clock;
  zt::EventLoop loop(&clock);
  CRouter router(desktop_, &loop);
  ASSERT_TRUE(router.StartReceiving(1000));
  router.SetStartTimeout(5000);
  loop.AdvanceTime(4999);
  EXPECT_FALSE(router.Finished());
  loop.AdvanceTime(1);
  EXPECT_TRUE(router.Finished());
  // A router that has ended lets the next one receive.
  CRouter other(desktop_, &loop);
  // The first router object still exists here, so it is its finishing and not its destruction that
  // makes room for this one.
  EXPECT_TRUE(other.StartReceiving(0));
}

TEST(RouterCleanup, PrintoutsOlderThanADayGo) {
  const std::string dir = zt::testing::MakeTempDir("old");
  const std::time_t now = std::time(nullptr);
  // Sets access and modification time alike to the given age. The dates in the names below are
  // fixed text, whatever day the test runs.
  auto make = [&](const std::string& name, std::time_t age) {
    const std::string path = dir + "/" + name;
    zt::testing::WriteFile(path, "x");
    const utimbuf times{now - age, now - age};
    ::utime(path.c_str(), &times);
    return path;
  };
  const std::string old = make("ZPR1a2b.tif", 26 * 3600);
  // A little over a day is not enough: 24 hours 50 minutes stays, while 26 hours goes.
  const std::string recent = make("ZPR00ff.tif", 24 * 3600 + 50 * 60);
  const std::string other = make("notes.tif", 48 * 3600);
  // Old enough, but with five characters after ZPR where the router's own name above has four, so
  // it is left alone.
  const std::string longer = make("ZPR12345.tif", 48 * 3600);
  const std::string named = make("Printout 2026-12-15 09-30-00.tif", 26 * 3600);
  const std::string second = make("Printout 2026-12-15 09-30-00 (2).tif", 26 * 3600);
  const std::string today = make("Printout 2026-12-17 09-30-00.tif", 3600);
  // Begins like a printout but has no date and time after it, so it is taken for the user's own
  // file and stays in spite of its age.
  const std::string own = make("Printout of my essay.tif", 48 * 3600);
  // The three are old, named and second.
  EXPECT_EQ(RemoveOldPrintouts(dir, now), 3);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_FALSE(fs::exists(named));
  EXPECT_FALSE(fs::exists(second));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(longer));
  EXPECT_TRUE(fs::exists(today));
  EXPECT_TRUE(fs::exists(own));
}

}  // namespace
}  // namespace router
