// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speeds.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using vocalon::CSpeeds;
using vocalon::SpeedTable;

// Checks how CSpeeds finds the step nearest to a speed, how its steps are reached by number, and
// how accented letters are folded to ASCII. Each table pairs the listed speeds with a counter from
// 0, while the step numbers compared here start at 1.
std::shared_ptr<const SpeedTable> Steps(std::initializer_list<uint32_t> listed) {
  auto t = std::make_shared<SpeedTable>();
  int32_t engine = 0;
  for (uint32_t s : listed) t->push_back({s, engine++});
  return t;
}

TEST(Speeds, FindNearest) {
  struct Case {
    std::initializer_list<uint32_t> steps;
    uint32_t speed;
    int32_t step;
  };
  // A tie goes to the later step: 55 is 5 away from both 50 and 60 and gives step 2. An empty
  // table gives 0. The last case has a distance of 3999999998, which does not fit in an int32_t.
  const Case cases[] = {
      {{50, 55, 60}, 57, 2}, {{50, 55, 60}, 58, 3}, {{50, 60}, 55, 2},
      {{50, 60}, 40, 1},     {{50, 650}, 900, 2},   {{50, 55, 60}, 55, 2},
      {{}, 100, 0},          {{100}, 0, 1},         {{1, 4000000000u}, 3999999999u, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CSpeeds(Steps(c.steps), nullptr).FindNearest(c.speed), c.step) << c.speed;
}

TEST(Speeds, ItemCountAndCurrent) {
  // Captured by reference, so the change to 58 below moves Current() from step 2 to step 3 without
  // a new CSpeeds.
  uint32_t current = 57;
  CSpeeds speeds(Steps({50, 55, 60}), [&] { return current; });
  EXPECT_EQ(speeds.Count(), 3);
  EXPECT_EQ(speeds.Item(0), -1);
  EXPECT_EQ(speeds.Item(1), 50);
  EXPECT_EQ(speeds.Item(3), 60);
  EXPECT_EQ(speeds.Item(4), -1);
  EXPECT_EQ(speeds.Current(), 2);
  current = 58;
  EXPECT_EQ(speeds.Current(), 3);
  int32_t n = 0;
  for (const auto& step : speeds) n += step.listed > 0;
  EXPECT_EQ(n, speeds.Count());
}

TEST(Speeds, FoldAccentedLetters) {
  struct Case {
    const char* text;
    const char* folded;
  };
  // One letter always becomes one letter, even a ligature or a sharp s, while the multiplication
  // and division signs and the Japanese character pass unchanged.
  const Case cases[] = {
      {"plain ASCII 123 ~", "plain ASCII 123 ~"},
      {"\u0192\u0160\u0152\u017D\u0161\u0153\u017E\u0178", "fSOZsozY"},
      {"\u00C0\u00C6\u00C7\u00D0\u00D1\u00D8\u00DD\u00DE\u00DF", "AACTNOYTs"},
      {"\u00E0\u00E6\u00E7\u00F0\u00F1\u00F8\u00FD\u00FE\u00FF", "aactnoyty"},
      {"5\u00D72\u00F73", "5\u00D72\u00F73"},
      {"Se\u00F1or Gr\u00FC\u00DFe \u65E5", "Senor Gruse \u65E5"},
  };
  for (const Case& c : cases) EXPECT_EQ(vocalon::FoldAccentedLetters(c.text), c.folded) << c.text;
}

}  // namespace
