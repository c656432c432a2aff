// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/transmutoctrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "controls/conversion/conversionstatus.h"
#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/tests/conversiontestsupport.h"
#include "controls/conversion/virtualprinterdriver.h"
#include "controls/conversion/virtualprinterreceiver.h"
#include "controls/conversion/virtualprintersystem.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/testing/clocks.h"
#include "platform/testing/testroots.h"

namespace transmuto {
namespace {

using zt::ipc::PeerPolicy;

// The printing system of a test: the queue it names, and a driver thread
// that plays the job as the virtual printer would.
class FakePrinterSystem : public VirtualPrinterSystem {
 public:
  std::string queue = kVirtualPrinterQueue;
  int route = kRouteStarted;
  std::function<void(VirtualPrinterDriver&)> job;
  std::vector<std::string> printed;
  int finished = 0;
  bool finishedAsPdf = false;

  std::string FindQueue() override { return queue; }
  int StartPrint(const std::string& document, const std::string& q) override {
    printed.push_back(document + " -> " + q);
    if (route != kRouteStarted) return route;
    if (job) {
      driver_ = zt::Thread([this] {
        VirtualPrinterDriver driver(10000);
        if (driver.Connect(CrossSessionMessageChannel::ReaderPath(kVirtualPrinterChannel), 5000,
                           PeerPolicy::SameUser())) {
          job(driver);
        }
      });
    }
    return kRouteStarted;
  }
  void FinishPrint(bool isPdf) override {
    ++finished;
    finishedAsPdf = isPdf;
    if (driver_.Joinable()) driver_.Join();
  }
  ~FakePrinterSystem() override {
    if (driver_.Joinable()) driver_.Join();
  }

 private:
  zt::Thread driver_;
};

class Events : public CTransmutoEvents {
 public:
  std::vector<std::string> seen;
  std::function<void(int32_t)> onPage;
  void VirtualPrinterDocumentStarted() override { seen.push_back("started"); }
  void VirtualPrinterPagePrinted(int32_t n) override {
    seen.push_back("page " + std::to_string(n));
    if (onPage) onPage(n);
  }
};

std::vector<uint8_t> Rows(int width, int height) {
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  std::vector<uint8_t> rows(stride * height, 0);
  for (int y = 0; y < height; ++y) rows[stride * y + (y % (width / 8))] = 0x80;
  return rows;
}

void SendPages(VirtualPrinterDriver& d, int pages, bool aborted = false) {
  ASSERT_TRUE(d.StartDocument());
  const auto rows = Rows(64, 16);
  for (int i = 0; i < pages; ++i) ASSERT_TRUE(d.SendBilevelPage(64, 16, rows.data(), 8));
  d.EndDocument(aborted, 10000);
  d.Close();
}

class TransmutoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakePrinterSystem>();
    printer_ = fake.get();
    control_.SetPrinterSystem(std::move(fake));
    control_.Advise(&events_);
    out_ = zt::testing::MakeTempDir("out") + "/doc.tif";
  }

  testing::ScopedRuntimeDir runtime_;
  zt::ManualClock clock_;
  zt::EventLoop loop_{&clock_};
  CTransmutoCtrl control_{&loop_};
  FakePrinterSystem* printer_ = nullptr;
  Events events_;
  std::string out_;
};

TEST_F(TransmutoTest, IdentifiersAreReadOnlyAndReachableByName) {
  EXPECT_EQ(control_.RTFInputIdentifier(), static_cast<int32_t>(0x80130000u));
  EXPECT_EQ(control_.RTFOutputIdentifier(), 0x00130000);
  EXPECT_EQ(control_.SetReadOnlyProperty(1, 5), kReadOnlyProperty);
  EXPECT_EQ(control_.RTFInputIdentifier(), static_cast<int32_t>(0x80130000u));
  EXPECT_EQ(CTransmutoCtrl::DispatchIdOfName("msword2007outputidentifier"), 11);
  EXPECT_EQ(CTransmutoCtrl::DispatchIdOfName("ConvertFileToTIFF"), 7);
  EXPECT_EQ(CTransmutoCtrl::DispatchIdOfName("NoSuchMember"), 0);
  int32_t value = 0;
  ASSERT_TRUE(control_.GetProperty(11, &value));
  EXPECT_EQ(value, 0x3FFE0000);
  ASSERT_TRUE(control_.GetProperty(10, &value));
  EXPECT_EQ(value, 0x3FFF0000);
  EXPECT_FALSE(control_.GetProperty(7, &value));
}

TEST_F(TransmutoTest, APrintoutBecomesATiffWithAnEventPerPage) {
  printer_->job = [](VirtualPrinterDriver& d) { SendPages(d, 3); };
  const std::string doc = zt::testing::MakeTempDir("in") + "/Report.PDF";
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kTiffOk) << control_.LastError();
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"started", "page 1", "page 2", "page 3"}));
  const auto pages = testing::ReadTiffPages(out_);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].width, 64u);
  EXPECT_FLOAT_EQ(pages[0].xResolution, 300);
  EXPECT_EQ(printer_->printed, (std::vector<std::string>{doc + " -> ZNDL_Virtual_Printer"}));
  EXPECT_EQ(printer_->finished, 1);
  EXPECT_TRUE(printer_->finishedAsPdf);  // the viewer is ended after a PDF
}

TEST_F(TransmutoTest, EachWayOutHasItsStatus) {
  const std::string doc = zt::testing::MakeTempDir("in") + "/letter.txt";
  // No virtual printer: nothing happens, not even to an existing output.
  zt::testing::WriteFile(out_, "keep me");
  printer_->queue.clear();
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kNoVirtualPrinter);
  EXPECT_EQ(zt::testing::ReadFile(out_), "keep me");
  printer_->queue = kVirtualPrinterQueue;

  // Another receiver runs (the router is taking a user's printout): the
  // control waits five seconds for it, on the clock, then gives up.
  {
    VirtualPrinterReceiver other(&loop_);
    ASSERT_TRUE(other.Start(1000));
    zt::ManualClock clock;
    zt::testing::ScopedProcessClock use(&clock);
    zt::Thread advance = zt::testing::AdvanceOnceWaiting(clock, 5000);
    EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kReceiverBusy);
    advance.Join();
    EXPECT_EQ(clock.NowMs(), 5000);
  }
  // No way to print it; the printer is free again afterwards.
  printer_->route = kRouteNoPrintCommand;
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kPrintFailed);
  printer_->route = kRouteStarted;
  // Aborted by the driver: the pages so far stay in the file.
  printer_->job = [](VirtualPrinterDriver& d) { SendPages(d, 2, true); };
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kPrintAborted);
  EXPECT_EQ(testing::ReadTiffPages(out_).size(), 2u);
  EXPECT_FALSE(printer_->finishedAsPdf);
  // Pages that cannot be written: never counted, never a success.
  events_.seen.clear();
  printer_->job = [](VirtualPrinterDriver& d) { SendPages(d, 2); };
  const std::string nowhere = zt::testing::MakeTempDir("gone") + "/missing/doc.tif";
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, nowhere, 30000), kPagesNotWritten);
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"started"}));
  EXPECT_FALSE(control_.LastError().empty());
  // And a normal job still works after all of these.
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kTiffOk);
}

TEST_F(TransmutoTest, TheIdleTimeMeasuresSilenceNotTheWholeJob) {
  // Pages every 10 s for two minutes with 30 s of allowed silence: the
  // clock moves on once each page has been written.
  std::atomic<int> written{0};
  events_.onPage = [&](int32_t n) { written = n; };
  printer_->job = [&](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    const auto rows = Rows(64, 16);
    for (int i = 1; i <= 12; ++i) {
      loop_.Post([&] { clock_.Advance(10000); });
      ASSERT_TRUE(d.SendBilevelPage(64, 16, rows.data(), 8));
      while (written != i) std::this_thread::yield();
    }
    d.EndDocument(false, 10000);
    d.Close();
  };
  const std::string doc = zt::testing::MakeTempDir("in") + "/long.ps";
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kTiffOk);
  EXPECT_EQ(testing::ReadTiffPages(out_).size(), 12u);

  // A printer that falls silent after the start: the wait ends after the
  // idle time, measured from the start of the document.
  events_.onPage = nullptr;
  struct Silence : CTransmutoEvents {
    zt::ManualClock* clock;
    void VirtualPrinterDocumentStarted() override { clock->Advance(30001); }
  } silence;
  silence.clock = &clock_;
  control_.Advise(&silence);
  printer_->job = [](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    EXPECT_FALSE(d.EndDocument(false, 10000));  // the receiver has gone by then
  };
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kPrintTimedOut);
  control_.Unadvise(&silence);
}

TEST_F(TransmutoTest, CancellingFromAHandlerEndsTheWaitAndASecondConversionIsRefused) {
  int32_t nested = -1;
  events_.onPage = [&](int32_t n) {
    if (n == 1) nested = control_.ConvertFileToTIFF("other.pdf", out_ + ".2", 1000);
    if (n == 2) control_.CancelConversion();
  };
  printer_->job = [](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    const auto rows = Rows(64, 16);
    for (int i = 0; i < 5 && d.SendBilevelPage(64, 16, rows.data(), 8); ++i) {
    }
    d.Close();
  };
  const std::string doc = zt::testing::MakeTempDir("in") + "/long.pdf";
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kPrintTimedOut);
  EXPECT_EQ(nested, kReceiverBusy);
  EXPECT_EQ(testing::ReadTiffPages(out_).size(), 2u);
  control_.CancelConversion();  // outside a conversion: nothing
}

TEST_F(TransmutoTest, BottomUpAndEmptyPages) {
  printer_->job = [](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    std::vector<uint8_t> rows = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};  // grey, 1 wide, 3 high
    DibPage page;
    page.header.width = 1;
    page.header.height = 3;  // bottom-up
    page.header.bitCount = 8;
    page.palette.resize(256);
    page.rows = rows.data();
    page.rowBytes = rows.size();
    ASSERT_TRUE(d.SendPageImage(page));
    d.EndDocument(false, 10000);
    d.Close();
  };
  const std::string doc = zt::testing::MakeTempDir("in") + "/picture.png";
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kTiffOk);
  const auto pages = testing::ReadTiffPages(out_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].pixels, (std::vector<uint8_t>{3, 2, 1}));

  // A first page with nothing on it leaves no file, yet it was printed.
  events_.seen.clear();
  printer_->job = [](VirtualPrinterDriver& d) {
    ASSERT_TRUE(d.StartDocument());
    const auto rows = Rows(64, 16);
    ASSERT_TRUE(d.SendBilevelPage(64, 0, rows.data(), 8));
    d.EndDocument(false, 10000);
    d.Close();
  };
  EXPECT_EQ(control_.ConvertFileToTIFF(doc, out_, 30000), kTiffOk);
  EXPECT_FALSE(std::filesystem::exists(out_));
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"started", "page 1"}));
}

// The machine's own printing system answers through its module, with the
// virtual printer's queue or without one.
TEST(CupsPrinterSystem, ListsTheQueuesThroughItsModule) {
  EXPECT_NO_THROW(MakeCupsPrinterSystem()->FindQueue());
}

TEST(ConversionStatus, EveryTiffCodeHasItsText) {
  EXPECT_EQ(StatusText(kNoVirtualPrinter), "There is no virtual printer installed.");
  EXPECT_EQ(StatusText(kReceiverBusy), "Another application is using the virtual printer.");
  EXPECT_EQ(StatusText(kPrintFailed), "The attempt to print to the virtual printer failed.");
  EXPECT_EQ(StatusText(kPrintTimedOut), "Print job timed out.");
  EXPECT_EQ(StatusText(kPrintAborted), "Printout was aborted.");
  EXPECT_EQ(StatusText(kTiffOk), "");
}

}  // namespace
}  // namespace transmuto
