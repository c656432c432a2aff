// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/appbar/appbarwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt::appbar {
namespace {

// Checks the arithmetic of the reserved strip and the bar's split between what the program sets
// and what the user does. The recorder turns the events it overrides into short strings, so one
// comparison of vectors covers which events came, their arguments and their order. The second test
// takes one bar through its life: hidden, shown by SetUser, set by the program in silence, worked
// as the user would, then closed.
struct Recorder final : AppBarEvents {
  std::vector<std::string> events;
  void ReadEvent() override { events.push_back("read"); }
  void ReloadEvent() override { events.push_back("reload"); }
  void ExitEvent() override { events.push_back("exit"); }
  void ReadModeEvent(int32_t i) override { events.push_back("mode " + std::to_string(i)); }
  void ReadUnitEvent(int32_t u) override { events.push_back("unit " + std::to_string(u)); }
  void SpeedEvent(int32_t w) override { events.push_back("speed " + std::to_string(w)); }
};

TEST(AppBarTest, TheStripAlongTheTopIsReserved) {
  struct Case {
    int x, y, width, height;
    // endX is the last column covered: x 1920 and width 1280 give 1920 + 1280 - 1 = 3199. top
    // counts from the screen's edge, so y 100 and height 44 give 144.
    long top, startX, endX;
  } cases[] = {{0, 0, 1024, 44, 44, 0, 1023}, {1920, 0, 1280, 40, 40, 1920, 3199}, {0, 100, 800, 44, 144, 0, 799}};
  for (const Case& c : cases) {
    const auto s = TopStrut(c.x, c.y, c.width, c.height);
    EXPECT_EQ(s[2], c.top);
    EXPECT_EQ(s[8], c.startX);
    EXPECT_EQ(s[9], c.endX);
    EXPECT_EQ(s[0] + s[1] + s[3], 0);  // nothing on the other edges
  }
}

TEST(AppBarTest, MembersSetTheBarAndItsBoxesRaiseEventsOnlyForTheUser) {
  AppBarWindow bar;
  Recorder r;
  bar.Advise(&r);
  EXPECT_FALSE(bar.Shown());
  bar.SetUser("AppBar|ann", "SOFTWARE\\ZNDL\\Zandrel Tessaly\\User");
  EXPECT_TRUE(bar.Shown());
  EXPECT_EQ(bar.UserText(), "ann");
  EXPECT_GT(bar.ReservedHeight(), 0);

  // The program sets the boxes: no event goes back.
  bar.SetLabel(13, "");  // no "Phrase" in this language
  bar.SetLabel(14, "");  // no "Line" while reading the web
  bar.SetReadMode(1);
  bar.SetReadUnit(4);
  bar.SetSpeedRange(80, 350);
  // 500 lies above the range of 80 to 350 set just before, so the bar holds 350.
  bar.SetSpeed(500);
  EXPECT_EQ(bar.ReadUnitChoices(), "Word,Sentence,Paragraph,Heading");
  EXPECT_EQ(bar.Speed(), 350);
  EXPECT_TRUE(r.events.empty());

  bar.Press(AppBarButton::kRead);
  bar.Press(AppBarButton::kReload);
  bar.ChooseReadMode(2);
  bar.ChooseReadUnit(3);
  bar.ChooseSpeed(200);
  bar.Press(AppBarButton::kExit);
  EXPECT_EQ(r.events, (std::vector<std::string>{"read", "reload", "mode 2", "unit 3", "speed 200", "exit"}));

  bar.Close();
  EXPECT_FALSE(bar.Shown());
  EXPECT_EQ(bar.ReservedHeight(), 0);
}

}  // namespace
}  // namespace zt::appbar
