// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/atspi/accessibilitybus.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "platform/shell/child.h"
#include "platform/testing/treepaths.h"

namespace zt::atspi {
namespace {

// libatspi ends the process when its bus cannot be connected; opening must
// report that instead.  First in the file, before a test connects for good.
TEST(AccessibilityBusOpenTest, AnUnreachableBusIsReportedNotFatal) {
  const char* old = std::getenv("AT_SPI_BUS_ADDRESS");
  const std::string saved = old ? old : "";
  ::setenv("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent/zt-a11y-bus", 1);
  std::string why;
  auto bus = Bus::Open(&why);
  if (old) ::setenv("AT_SPI_BUS_ADDRESS", saved.c_str(), 1); else ::unsetenv("AT_SPI_BUS_ADDRESS");
  if (why == "no desktop session") GTEST_SKIP() << why;
  EXPECT_EQ(bus, nullptr);
  EXPECT_EQ(why, "the accessibility bus cannot be reached");
}

// A GTK window lending its text, started by the test, on the desktop the
// test runs on (tests/with-desktop.sh makes one).  Without an
// accessibility bus the tests are skipped.
class AccessibilityBusTest : public ::testing::Test, public BusListener {
 protected:
  void SetUp() override {
    std::string why;
    bus_ = Bus::Open(&why);
    if (!bus_) GTEST_SKIP() << "no accessibility bus: " << why;
    bus_->SetListener(this);
    bus_->WatchDocuments(true);
    static int windows = 0;
    title_ = "Lender " + std::to_string(::getpid()) + "." + std::to_string(++windows);
    ASSERT_TRUE(lender_.Start({.args = {"/usr/bin/python3", zt::testing::SourcePath("outside/atspi/tests/lender.py"), title_, kText}}))
        << lender_.Error();
    ASSERT_TRUE(Until([&] { return (doc_ = bus_->FindDocument(title_)) != nullptr; }))
        << "the lender's window did not appear on the bus";
  }
  void TearDown() override {
    doc_.reset();
    EndLender();
  }
  void EndLender() {
    lender_.Terminate();
  }

  // Pumps the bus until done() holds, at most 15 s.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      bus_->Pump();
      if (done()) return true;
      ::poll(nullptr, 0, 10);
    }
    return false;
  }

  void SelectionMoved(std::shared_ptr<TextDocument> d) override {
    if (doc_ && d->SameAs(*doc_)) ++selectionEvents_;
  }

  static constexpr const char* kText = "The quick brown fox.\nIt jumps over the lazy dog.";
  std::unique_ptr<Bus> bus_;
  std::string title_;
  zt::shell::Child lender_;
  std::shared_ptr<TextDocument> doc_;
  int selectionEvents_ = 0;
};

TEST_F(AccessibilityBusTest, TheTextOfAnotherProgramIsReadAndItsSelectionSet) {
  EXPECT_EQ(doc_->AppId(), lender_.Pid());
  const int32_t n = doc_->CharacterCount();
  EXPECT_EQ(n, 48);
  EXPECT_EQ(doc_->Text(0, n), kText);
  EXPECT_EQ(doc_->Text(4, 9), "quick");

  doc_->Select(4, 9);
  EXPECT_EQ(doc_->Selection(), std::make_pair(4, 9));
  EXPECT_TRUE(Until([&] { return selectionEvents_ > 0; }));
  doc_->Select(25, 30);  // a second span replaces the first
  EXPECT_EQ(doc_->Selection(), std::make_pair(25, 30));
  doc_->Select(12, 12);  // an empty one is the caret
  EXPECT_EQ(doc_->Selection(), std::make_pair(12, 12));
  doc_->ScrollTo(25, 30);
}

TEST_F(AccessibilityBusTest, AProgramThatHasGoneFailsClearly) {
  EndLender();
  EXPECT_TRUE(Until([&] { return !doc_->Alive(); }));
  try {
    const std::string text = doc_->Text(0, 5);
    FAIL() << "a call to a program that has gone succeeded: " << text;
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), zt::errnum::kAutomationError);
  }
  EXPECT_EQ(bus_->FindDocument(title_), nullptr);
}

}  // namespace
}  // namespace zt::atspi
