// Zandrel Tessaly - GPL-3.0-or-later
// The text box operations as the program wires them over real document
// windows on the offscreen display: a selected range's place on the
// screen from the main window's place and strips, the locks, the text
// page count on the frame's page controls, and the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/writingwindows.h"
#include "app/frame/frameside.h"
#include "app/frame/writingcommands.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/selectionformatting.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textwindow.h"
#include "outside/richtext/atx45.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"

namespace program {
namespace {

// The main window: its place and strips, its pointer, its page controls.
struct TextWindowsFrame final : TextBoxModule::TextFrame {
  int16_t MousePointer() override { return pointer; }
  void SetMousePointer(int16_t p) override { pointer = p; }
  int32_t MainLeft() override { return place.left; }
  int32_t MainTop() override { return place.top; }
  int32_t ToolbarAreaHeight() override { return place.toolbarArea; }
  int32_t CaptionAndFrameHeight() override { return place.captionAndFrame; }
  int32_t BorderAndFrameWidth() override { return place.borderAndFrame; }
  void SetLastPageCaption(const std::string& l) override { last = l; }
  // The box text comes from the same PageBoxText the page count test calls for its expected value,
  // so that test checks which page and offset arrive here, not how they are worded.
  void SetTBPageNumber(int32_t page, int32_t offset) override {
    pageBox = vocalonModule::PageBoxText(page, offset);
  }
  void ShowPageStatus(int32_t, int32_t, int32_t) override {}

  // The rectangle test changes top, toolbarArea and left while the rig is alive. The getters above
  // read this struct on every call, so the next measurement sees the new values.
  pageview::MainWindowPlace place{300, 600, 2400, 700, true, 450, 60};
  std::string last, pageBox;
  int16_t pointer = 0;
};

// The table's text pages are the rig's text box operations, as in the
// program, so a window's page count reaches the frame's page controls.
app::DocNeighbours WithTextPages(app::DocNeighbours n, TextBoxModule::TextPages& pages) {
  // The list is positional: pages takes the fourth place, where n's own text pages would stand,
  // and everything else is handed on as it came. A member added to or moved in DocNeighbours must
  // be matched here.
  return {n.answers, n.dialogs, n.prefs, pages, n.recognition, n.editors, n.frame, n.pageView, n.modes,
          n.highlights};
}

// Members are built in the order they are declared, whatever the constructor's list says, and
// destroyed in reverse. The table therefore comes first and outlives the windows opened over it.
// Several parts hold references to members declared further down, so nothing may call through
// those references until the whole rig is built.
struct TextWindowsRig {
  TextWindowsRig(doctest::NullDocPorts& ports, const std::string& base)
      : table(testing::UseWiringFolders(WithTextPages(ports, text), base)),
        docs(**table),
        writing(side, writingWindows, formatting),
        neighbours(docs, docwindow::DocWindowPortSet{nullptr, &reading.WindowReadingPorts(), nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr, {},
                                               &writing, &backups, &typing},
                   noReading.modes, windowState),
        windows(neighbours, nullptr) {}
  std::unique_ptr<app::ScopedDocuments> table;
  // Refers into what table owns, so it has to be declared after table and is valid just as long.
  app::Documents& docs;
  PrefFileModule::PrefFiles prefs;
  Reading::testing::NullReadingParts noReading;
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, noReading, nullptr, nullptr};
  mainframe::FrameSide side;
  docwindow::TagWindows tags{docs};
  docwindow::WritingWindows writingWindows{tags};
  // The windows are made after the tools and asked only once the rig is.
  TextBoxModule::TextAutoBackup backups{windows, windows, side.Face()};
  SpeakTyping::SpeakTyping typing{writingWindows, writingWindows,   reading.Engine(),
                                  windows,        noReading.voices, prefs};
  TextBoxModule::SelectionFormatting formatting{writingWindows,
                                                zt::forms::Runtime::TwipsPerPixelY};
  TextWindowsFrame frame;
  // The window state the text windows and the windows share.
  docwindow::WindowState windowState;
  // Takes side, writingWindows and formatting by name in the constructor, so it stays below all
  // three.
  mainframe::WritingRow writing;
  docwindow::TestDocWindowPorts neighbours;
  docwindow::DocumentWindows windows;
  // Needs windows and frame, hence its place at the end. It is also the first member destroyed,
  // while the table still refers to it, so closing down must not ask for text pages.
  TextBoxModule::TextWindows text{windows, frame};
};

struct TwipsBox {
  // The zero defaults matter to the empty rectangle test: an operation that returns without
  // writing its outputs gives the same result as one that writes four zeros.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The clock, loop and folders are members declared ahead of the rig, so they exist before SetUp
// builds it and are still there when TearDown destroys it.
class TextWindowsWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    // The lambda captures the fixture, so TearDown has to unset it before the fixture goes away.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    // Built here rather than as a plain member, because the forms runtime must have been started
    // first.
    rig = std::make_unique<TextWindowsRig>(docPorts, roots.Base());
  }
  void TearDown() override {
    rig.reset();
    // Runs what closing the windows left in the queue, while the loop and the reporter still
    // exist.
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }
  // The text goes into the RTF as it stands, so a brace or backslash in it would be read as
  // markup.
  int16_t Open(const std::string& text) {
    return OpenRtf("{\\rtf1\\ansi " + text + "}");
  }
  int16_t OpenRtf(const std::string& rtf) {
    // The name is fixed: a second call within one test would overwrite the file of the window
    // already open.
    const std::string path = app::Paths.UserDataFolder + "/essay.rtf";
    zt::testing::WriteFile(path, rtf);
    return testing::OpenWindow(rig->windows, path).DocTag();
  }
  // Dereferences without a check, so the tag must belong to an open window.
  frmChildDoc& Win(int16_t tag) { return *docwindow::Window(rig->docs, tag); }
  TextBoxModule::TextWindows& Ops() { return rig->text; }
  // Measuring also selects: afterwards the range is the window's selection, which the first test
  // relies on.
  TwipsBox RectOf(int16_t tag, int32_t start, int32_t length) {
    TwipsBox b;
    Ops().TextBoxSelectGetRect(tag, start, length, b.left, b.top, b.right, b.bottom);
    return b;
  }

  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  zt::testing::ScopedUiLoop ui{&loop};
  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<TextWindowsRig> rig;
};

TEST_F(TextWindowsWiring, ASelectedWordStandsBelowTheToolbarAreaAndFollowsTheMainWindow) {
  const int16_t tag = Open("Hello world again");
  ATX45Lib::ATX45& box = Win(tag).Text().TextBox();
  // Locked before measuring, to show that the selection can be set in a protected box and that the
  // protection is in force afterwards.
  box.SetWriteProtect(ATX45Lib::kReadOnly);

  // In "Hello world again" the second word starts at offset 6 and has 5 characters; "again" starts
  // at 12.
  const TwipsBox world = RectOf(tag, 6, 5);
  EXPECT_EQ(box.SelStart(), 6);
  EXPECT_EQ(box.SelLength(), 5);
  EXPECT_EQ(box.SelText(), "world");
  EXPECT_EQ(box.WriteProtect(), ATX45Lib::kReadOnly);

  const pageview::MainWindowPlace& main = rig->frame.place;
  // A lower bound, since the exact place depends on the font and the window's own strips.
  EXPECT_GE(world.top, main.top + main.toolbarArea + box.Top());
  EXPECT_GE(world.left, main.left + box.Left());
  EXPECT_LT(world.left, world.right);
  EXPECT_LT(world.top, world.bottom);

  // The next word on the line: to the right, on the same line.
  const TwipsBox again = RectOf(tag, 12, 5);
  EXPECT_GE(again.left, world.right);
  EXPECT_EQ(again.top, world.top);

  // Taller strips or a moved main window move the rectangle with them.
  rig->frame.place.top += 1000;
  rig->frame.place.toolbarArea += 500;
  rig->frame.place.left += 200;
  const TwipsBox moved = RectOf(tag, 6, 5);
  // 1000 for the window plus 500 for the strips. The bottom moves by the same amount, so the
  // height is unchanged.
  EXPECT_EQ(moved.top, world.top + 1500);
  EXPECT_EQ(moved.bottom, world.bottom + 1500);
  EXPECT_EQ(moved.left, world.left + 200);
  EXPECT_EQ(moved.right, world.right + 200);
}

TEST_F(TextWindowsWiring, AClosedOrUnknownWindowGivesAnEmptyRectangle) {
  const int16_t tag = Open("Hello world");
  // The casts give the list one type, as tag + 1 is an int. With a single window open, tag + 1
  // belongs to no window.
  for (int16_t bad : {int16_t(0), int16_t(-1), int16_t(tag + 1)}) {
    const TwipsBox b = RectOf(bad, 0, 5);
    // The bitwise or is zero just when all four sides are zero, negative values included.
    EXPECT_EQ(b.left | b.top | b.right | b.bottom, 0) << bad;
  }
}

TEST_F(TextWindowsWiring, LockingAWindowProtectsBothPanesAndSelectionKeepsTheLock) {
  const int16_t tag = Open("One two three");
  frmChildDoc& w = Win(tag);
  Ops().LockTextBoxes(tag);
  EXPECT_EQ(w.Text().TextBox1().WriteProtect(), ATX45Lib::kReadOnly);
  EXPECT_EQ(w.Text().TextBox2().WriteProtect(), ATX45Lib::kReadOnly);

  // The program selects in a locked box; the lock stays.  Out-of-range
  // values are brought into the text.
  Ops().TextBoxSelect(tag, -3, 1000);
  // Start -3 becomes 0, and length 1000 is cut to the 13 characters there are.
  EXPECT_EQ(w.Text().TextBox().SelStart(), 0);
  EXPECT_EQ(w.Text().TextBox().SelText(), "One two three");
  EXPECT_EQ(w.Text().TextBox().WriteProtect(), ATX45Lib::kReadOnly);

  Ops().UnlockTextBoxes(tag);
  EXPECT_EQ(w.Text().TextBox1().WriteProtect(), ATX45Lib::kEditable);
  EXPECT_EQ(w.Text().TextBox2().WriteProtect(), ATX45Lib::kEditable);
}

TEST_F(TextWindowsWiring, TheWindowsTextPageCountIsTheWholeTextsAndReachesTheFramesPageControls) {
  // Two pages, the caret on the first: the count is the whole text's.
  const int16_t tag = OpenRtf("{\\rtf1\\ansi Page one\\par\\pagebb Page two}");
  frmChildDoc& w = Win(tag);
  // The offset is added to page numbers shown on the frame: 2 pages with offset 4 make the last
  // page "6".
  w.Model()->nPageOffset = 4;
  // Puts the caret at the start, on page one. The final check on SelStart shows that counting to
  // the end of the text did not move it.
  Ops().TextBoxSelect(tag, 0, 0);
  w.Text().UpdateTextPageCount();
  EXPECT_EQ(w.Model()->TextPages, 2);
  EXPECT_EQ(rig->frame.last, "6");
  EXPECT_EQ(rig->frame.pageBox, vocalonModule::PageBoxText(1, 4));
  EXPECT_EQ(w.Text().TextBox().SelStart(), 0);
}

TEST_F(TextWindowsWiring, TheBusyPointerStaysAndTheCustomPointerGivesTheTextItsOwn) {
  const int16_t tag = Open("Text");
  frmChildDoc& w = Win(tag);
  // With the hourglass up, the request for the custom pointer must change neither the frame nor
  // the text area.
  rig->frame.pointer = TextBoxModule::kPointerHourglass;
  Ops().SetMousePointer(TextBoxModule::kPointerCustom);
  EXPECT_EQ(rig->frame.pointer, TextBoxModule::kPointerHourglass);
  EXPECT_NE(w.Text().TextBox1().TextAreaPointer(), 10);

  // Set by hand, because SetMousePointer would leave the hourglass in place.
  rig->frame.pointer = TextBoxModule::kPointerDefault;
  Ops().SetMousePointer(TextBoxModule::kPointerCustom);
  EXPECT_EQ(rig->frame.pointer, TextBoxModule::kPointerCustom);
  EXPECT_EQ(w.Text().TextBox1().TextAreaPointer(), 10);
  EXPECT_EQ(w.Text().TextBox2().TextAreaPointer(), 10);
  EXPECT_EQ(w.Text().TextBox1().MousePointerCode(), TextBoxModule::kPointerCustom);

  Ops().RestoreMousePointer();
  EXPECT_EQ(rig->frame.pointer, TextBoxModule::kPointerDefault);
  // Restoring has to reach the text area as well as the frame: its pointer goes from 10 back to 3.
  EXPECT_EQ(w.Text().TextBox1().TextAreaPointer(), 3);
}

}  // namespace
}  // namespace program
