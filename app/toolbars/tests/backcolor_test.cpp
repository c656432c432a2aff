// Zandrel Tessaly - GPL-3.0-or-later
// The background-colour button: the two cycles and the picture of the
// colour that comes next.
#include "app/toolbars/backcolor.h"

#include <gtest/gtest.h>

#include "app/core/usersettings.h"
#include "app/toolbars/tests/toolbarsfixture.h"

namespace BackColorModule {
namespace {

using Toolbars::testing::ToolbarsFixture;

// Drives the background-colour button through the shared toolbar fixture and checks what one click
// does to the settings, the stored preferences, the open documents and the button's picture. A
// test writes the current colour number into app::Settings, picks the active document through
// docs.active and then calls the button. The click applies the next number, while the picture
// shows the one after it. Since app::Settings outlives a test, the set-up puts both colour numbers
// back to 15 each time.
class BackColorTest : public ToolbarsFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first, as the bars and documents changed below belong to it.
    ToolbarsFixture::SetUp();
    // Two bars carry the button, so a test can see that a click changes the picture on both.
    frame.bars[0].AddButton("tlbBackColor", "", 0, "BackColorWhite");
    frame.bars[3].AddButton("tlbBackColor", "", 0, "BackColorWhite");
    // Document tag, then whether it is an image: 1 and 3 are text, 2 is a picture.
    docs.pictures = {{1, false}, {2, true}, {3, false}};
    app::Settings.BackgroundColorNumber = 15;
    app::Settings.ImageBackgroundColor = 15;
  }
  // Only for a bar that carries the button, as the result of Find is dereferenced at once.
  std::string Picture(int bar) { return frame.bars[bar].Find("tlbBackColor")->image; }
  BackColorButton button{frame, docs, docs, modeState.modes, prefs};
};

TEST_F(BackColorTest, TextDocumentsStepThroughTwentyTwoColours) {
  struct Case {
    int16_t stored;
    int16_t applied;
    // The picture for the number after the applied one: storing 20 applies 21, and the button then
    // shows colour 0, black.
    const char* picture;
  } cases[] = {{15, 16, "BackColorPeach"}, {21, 0, "BackColorDkBlue"}, {20, 21, "BackColorBlack"}, {30, 0, "BackColorDkBlue"}};
  docs.active = 1;
  for (const Case& c : cases) {
    app::Settings.BackgroundColorNumber = c.stored;
    // The setting was written directly, so the button is brought into step with it before the
    // click.
    button.TweakBackColorButton();
    button.CycleBackColor();
    EXPECT_EQ(app::Settings.BackgroundColorNumber, c.applied) << c.stored;
    EXPECT_EQ(Pref(varModule::SettingsKey("Colors"), "BackgroundColorNumber"), std::to_string(c.applied));
    // Every text document, no image document.
    EXPECT_EQ(docs.textBack[1], c.applied);
    EXPECT_EQ(docs.textBack[3], c.applied);
    EXPECT_EQ(docs.textBack.count(2), 0u);
    EXPECT_EQ(Picture(0), c.picture);
    EXPECT_EQ(Picture(3), c.picture);
  }
}

TEST_F(BackColorTest, ImageDocumentsStepThroughTheLastSeven) {
  docs.active = 2;
  struct Case {
    int16_t stored;
    int16_t applied;
    const char* picture;
  } cases[] = {{15, 16, "BackColorPeach"}, {20, 21, "BackColorWhite"}, {21, 15, "BackColorRose"},
               // An old colour number outside the cycle starts it again.
               {0, 15, "BackColorRose"}};
  // The cycle runs from 15 to 21. From 20 the click applies 21 and shows white, which is 15 again;
  // from 21 it applies 15 and shows 16, rose.
  for (const Case& c : cases) {
    app::Settings.ImageBackgroundColor = c.stored;
    button.TweakBackColorButton();
    button.CycleBackColor();
    EXPECT_EQ(docs.imageBack, c.applied) << c.stored;
    EXPECT_EQ(app::Settings.ImageBackgroundColor, c.applied) << c.stored;
    EXPECT_EQ(Picture(0), c.picture) << c.stored;
  }
  EXPECT_TRUE(docs.textBack.empty());
  // The text colour keeps its own number: clicks on an image document leave it at 15.
  EXPECT_EQ(app::Settings.BackgroundColorNumber, 15);
}

TEST_F(BackColorTest, WithoutADocumentNothingChanges) {
  docs.active = 0;
  button.CycleBackColor();
  // Still -1, so no colour reached an image document.
  EXPECT_EQ(docs.imageBack, -1);
  EXPECT_TRUE(docs.textBack.empty());
  EXPECT_EQ(Picture(0), "BackColorWhite");
  // Numbers run from 0 to 21; one step outside at either end has no picture.
  EXPECT_EQ(PictureForColour(22, true), "");
  EXPECT_EQ(PictureForColour(-1, true), "");
}

// A button bar built anew (a size chosen from the toolbar pop-up, the
// Options dialog, a document's own set) shows the colour the next click
// applies, not the catalogue's white.
TEST_F(BackColorTest, ABarBuiltAnewShowsTheNextColour) {
  // Passes the module's request for a fresh picture on to the button under test.
  struct Follower final : Toolbars::BackColorFollower {
    explicit Follower(BackColorButton& b) : button(b) {}
    void TweakBackColorButton() override { button.TweakBackColorButton(); }
    BackColorButton& button;
  } follower{button};
  Toolbars::ToolbarModule module{
      Toolbars::ToolbarPorts{frame, tools, docs, docs, server, around, around, around, modeState.modes, speech,
                             dialogs, prefs, noFolder},
      follower};
  module.Layout().SetButtonPosition(0, Toolbars::kBackColorButton, 1);
  struct Case {
    int16_t active;
    const char* picture;
  } cases[] = {{2, "BackColorRose"}, {1, "BackColorRose"}, {0, "BackColorWhite"}};
  // With 15 stored the next click applies 16, so both kinds of document expect rose; without a
  // document the catalogue's white stays.
  app::Settings.BackgroundColorNumber = 15;
  app::Settings.ImageBackgroundColor = 15;
  for (const Case& c : cases) {
    docs.active = c.active;
    // Marked dirty in each round so that the bar is built again and starts from the catalogue's
    // picture.
    module.Layout().SetTBDirty(0);
    module.ApplyToolbarLayout(false);
    EXPECT_EQ(Picture(0), c.picture) << "active document " << c.active;
  }
}

}  // namespace
}  // namespace BackColorModule
