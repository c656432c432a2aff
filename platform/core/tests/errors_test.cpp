// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zt {
namespace {

// Checks that Guard, GuardValue and Report turn failures into calls of the installed reporter and
// let none escape. The fixture's reporter copies the text and the pending error into seen, so a
// test runs a failing body and then reads what was recorded.
struct Seen {
  std::string text;
  int32_t number;
  std::string description;
};

class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReporter([this](bool, std::string_view text) {
      // PendingError has to be read inside the reporter, since it is cleared by the time Guard
      // returns: the first test records 53 here and finds 0 afterwards.
      seen.push_back({std::string(text), PendingError().number, PendingError().description});
    });
  }
  // The reporter captures this, so it must be taken out before the fixture is destroyed.
  void TearDown() override { SetReporter(nullptr); }
  std::vector<Seen> seen;
};

TEST_F(ErrorsTest, GuardReportsTheProcedureAndTheError) {
  Guard("frmMDI::mnuOpen_Click()", [] { Raise(53, "File not found"); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "frmMDI::mnuOpen_Click()");
  EXPECT_EQ(seen[0].number, 53);
  EXPECT_EQ(seen[0].description, "File not found");
  // Reported and done with: the next assertion carries no stale error.
  EXPECT_EQ(PendingError().number, 0);
}

TEST_F(ErrorsTest, StandardExceptionsGetNumbers) {
  Guard("a", [] { throw std::out_of_range("x"); });
  Guard("b", [] { throw std::runtime_error("boom"); });
  Guard("c", [] { throw 42; });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].number, errnum::kSubscriptOutOfRange);
  EXPECT_EQ(seen[1].number, errnum::kInternalError);
  EXPECT_EQ(seen[1].description, "boom");
  EXPECT_EQ(seen[2].number, errnum::kInternalError);
}

TEST_F(ErrorsTest, GuardValueFallsBackAndTrueConditionsAreSilent) {
  EXPECT_EQ(GuardValue<int>("f", 7, []() -> int { throw Error(5, "bad"); }), 7);
  EXPECT_EQ(GuardValue<int>("g", 7, [] { return 3; }), 3);
  Report(true, "never");
  // Only the body that throws is reported; the one that returns 3 and the true condition add
  // nothing.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ErrorsTest, AFailingReporterNeverEscapes) {
  SetReporter([](bool, std::string_view) { throw std::runtime_error("reporter broke"); });
  EXPECT_NO_THROW(Guard("x", [] { Raise(5, "y"); }));
}

}  // namespace
}  // namespace zt
