// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "outside/prefs/preferencefile.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/common/tagproplist.h"
#include "app/documents/formats/colourupgrade.h"
#include "app/documents/formats/daisy.h"
#include "app/documents/formats/editors.h"
#include "app/documents/formats/joining.h"
#include "app/documents/formats/library.h"
#include "platform/registry/registry.h"
#include "app/documents/formats/formats.h"
#include "app/documents/formats/pagedialogs.h"
#include "app/documents/formats/savetext.h"
#include "app/documents/formats/textformats.h"
#include "app/documents/formats/tips.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/modes/tests/nullmodes.h"
#include "controls/conversion/textconversion.h"
#include "controls/conversion/transmutoctrl.h"
#include "platform/core/convert.h"
#include "platform/shell/office.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"

namespace fileFormats {
namespace {

using doctest::Matching;
using zt::forms::Form;
namespace user = zt::forms::user;

// The conversion control's text side: two formats each way, and a
// conversion the test sets (none: it fails).
struct FakeConversion final : transmuto::TextConversion {
  transmuto::CFormatCollection TextInputFormats(bool) override {
    return transmuto::CFormatCollection(&inputs);
  }
  transmuto::CFormatCollection TextOutputFormats(bool) override {
    return transmuto::CFormatCollection(&outputs);
  }
  // The two RTF identifiers differ, so the recorded calls show which one was used: import converts
  // to RTF and ends in ">2".
  int32_t RTFInputIdentifier() const override { return 1; }
  int32_t RTFOutputIdentifier() const override { return 2; }
  int32_t ConvertFileEx(const std::string& from, const std::string& to, int32_t fromId,
                        int32_t toId, int32_t flags) override {
    // One line for each call, as "from>to flags". It is recorded before the conversion runs, so
    // failed attempts are counted as well.
    calls.push_back(std::to_string(fromId) + ">" + std::to_string(toId) + " " +
                    std::to_string(flags));
    // With no conversion set the call fails with -1, which is how the failing import test works.
    return convert ? convert(from, to) : -1;
  }
  const std::string& FailureReason() const override { return failure; }

  // The import dialog lists these behind its own Auto-Detect entry, so list index 1 is the first
  // of them.
  std::vector<transmuto::ConversionPtr> inputs{
      std::make_shared<transmuto::CConversion>("Word 2007", "docx", 0, 4, true, false),
      std::make_shared<transmuto::CConversion>("Plain text", "txt", 1, 4, true, false)};
  // The export test chooses no format and gets the first entry here, the UTF-8 plain text.
  std::vector<transmuto::ConversionPtr> outputs{
      std::make_shared<transmuto::CConversion>("Plain text (UTF-8)", "txt", 0, 5, false, false),
      std::make_shared<transmuto::CConversion>("HTML", "htm", 1, 5, false, false)};
  std::vector<std::string> calls;
  std::function<int32_t(const std::string&, const std::string&)> convert;
  std::string failure = "The format of the file was not recognised.";
};

// The parts above the model, answered in the test: windows open headless
// in the test's table.  The fake stands for every neighbour at once, and
// is handed on as the formats' ports.
struct FakePorts final : FormatsWindows,
                         FormatsShownWindows,
                         FormatsPageView,
                         RecognisedPageTexts,
                         FormatsWeb {
  explicit FakePorts(app::Documents& d) : docs(d) {}
  // Lets a test pass the fake wherever a FormatsPorts reference is expected.
  operator FormatsPorts&() { return seams; }
  // Really opens the document through the model, and records the caption so that tests can check
  // the title and how often a window was opened.
  int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                       bool noRecent) override {
    opened.push_back(caption);
    return fileModule::OpenFile(docs, path, asNew, caption, noRecent);
  }
  // The fakes from here on mostly write a line into log. Tests compare the whole log, so the
  // wording and the order of these lines are part of what they expect.
  void ShowDocumentWindow(int16_t tag) override { log.push_back("show " + std::to_string(tag)); }
  void PrepareNewWindow(int16_t tag, bool editable) override {
    log.push_back("prepare " + std::to_string(tag) + (editable ? " editable" : ""));
  }
  void PlaceWindow(int16_t tag, bool fill) override {
    log.push_back("place " + std::to_string(tag) + (fill ? " fill" : ""));
  }
  void UpdatePageSelection(int16_t tag) override {
    log.push_back("pages " + std::to_string(tag));
  }
  void CheckItems(int16_t tag) override { log.push_back("check " + std::to_string(tag)); }
  void WarnScannerMissingOnce() override { log.push_back("scanner warning"); }
  // The page boxes' rule: "(k)" is position k, a plain number a shown one.
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override {
    // With offset -3 the text "(2)" gives 2 - 3 = -1, a front matter number, and "4" gives 4. A
    // plain 0 or a minus sign is refused, as front matter is entered in brackets.
    std::string t = text;
    if (t.size() > 2 && t.front() == '(' && t.back() == ')') {
      t = t.substr(1, t.size() - 2);
      if (!zt::vb::IsNumeric(t) || zt::vb::CLng(t) == 0) return false;
      value = zt::vb::CLng(t) + offset;
      return true;
    }
    if (t.empty() || t.front() == '-' || !zt::vb::IsNumeric(t)) return false;
    value = zt::vb::CLng(t);
    return value != 0;
  }
  // The page's tag goes into the text, so a test can tell which page a sentence came from: tag
  // "P=1" gives "Recognised P=1."
  std::string RecognisedPageRtf(int16_t, const std::shared_ptr<zt::docstore::Page>& page) override {
    return page->ContainsOCRInfo() ? "{\\rtf1\\ansi Recognised " + page->Tag() + ".\\par}" : "";
  }
  // Gets a position instead of a page and looks the page up itself, so the document has to be
  // open.
  std::string RecognisedPageText(int16_t tag, int32_t index) override {
    const std::shared_ptr<zt::docstore::Page> page =
        docs.Doc(tag)->CurrentSection->Pages()->Item(index);
    return page->ContainsOCRInfo() ? "Recognised " + page->Tag() + ".\n" : "";
  }
  bool RecompressColourPage(int16_t, const std::shared_ptr<zt::docstore::Page>& page) override {
    // The hook runs after the log line and before the return, while the caller is still in the
    // middle of its work. That lets a test look at the status bar and the pointer at that moment.
    log.push_back("recompress " + page->Tag());
    if (onRecompress) onRecompress();
    return true;
  }
  void HalveNotePlaces(int16_t) override { log.push_back("halve notes"); }
  void ReadTheWeb(const std::string& address) override { log.push_back("web " + address); }
  // Multiplying by 0x10101 repeats a small number in all three colour bytes: 16 becomes 0x101010,
  // a grey.
  uint32_t ColorNumberToRGB(int16_t n) override { return static_cast<uint32_t>(n) * 0x10101; }

  std::vector<std::string> log, opened;
  std::function<void()> onRecompress;
  // Has to stand before seams: members are initialised in the order of declaration, and seams is
  // built from docs.
  app::Documents& docs;
  FormatsPorts seams{docs, *this, *this, *this, *this, *this};
};

// Ties the fakes to the document fixture: settings in the test's own folders, a fake conversion
// control and a script that answers dialogs and messages.
class FormatsTest : public doctest::DocTest {
 protected:
  // The settings file is written before the cache is forgotten, so the first read in a test finds
  // this file and not what an earlier test left in memory.
  void SetUp() override {
    zt::forms::Runtime::Start();
    // New image documents put their crash backup under this folder, which one of the tests checks.
    Docs().DocumentFolder = user_;
    // The user's settings file, for the last tip shown.
    app::InitDefaultPaths();
    app::CurrentUserName = "ANN";
    app::Paths.SettingsFolder = dir_ + "/data/ANN";
    app::Paths.MasterSettingsFolder = dir_ + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n");
    zt::prefs::PreferenceFile::ForgetCache();
    // Opening a DAISY book is passed in as a service, so OpenFile can reach the filter under test.
    services.openDaisyBook = [this](int16_t tag, const std::string& path,
                                    const std::string& caption) {
      return FilterDaisyBook(Docs(), path, tag, caption);
    };
  }
  // The user name and the settings are global; they are put back so that one test's font or tip
  // setting does not reach the next.
  void TearDown() override {
    app::CurrentUserName.clear();
    app::Settings = {};
  }
  // A document of n pages tagged "P=1" .. "P=n", opened.
  int16_t OpenPages(int n) {
    EXPECT_GT(fileModule::OpenFile(Docs(), MakeZnd("pages.znd", n)), 0);
    return Docs().ActiveDocTag();
  }
  // The page order as one string, with the "P=" of each tag cut off: tags "P=2", "P=1", "P=3" give
  // "2 1 3".
  std::string Order(int16_t tag) {
    std::string out;
    auto pages = Doc(tag).CurrentSection->Pages();
    for (int32_t i = 1; i <= pages->Count(); ++i)
      out += (i > 1 ? " " : "") + pages->Item(i)->Tag().substr(2);
    return out;
  }
  // The texts of the messages shown so far, with the box's line wrapping undone, so tests can
  // compare whole sentences. The list grows through the whole test, so a check on it sees earlier
  // messages too.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // The box wraps long texts at a blank.
    for (const auto& m : script.Messages()) {
      std::string t = m.text;
      std::replace(t.begin(), t.end(), '\r', ' ');
      while (!t.empty() && t.back() == ' ') t.pop_back();
      out.push_back(t);
    }
    return out;
  }
  FakePorts ports{Docs()};
  FakeConversion conversion;
  modes_test::NullModes modeState;
  zt::forms::DialogScript script;
};

// --- page numbers -------------------------------------------------------------

TEST(PageNumbers, OffsetsAndRangesFollowTheFrontMatter) {
  // Covers both readings of the dialog's number. Zero pages of front matter and a first page 1
  // meet at offset 0.
  EXPECT_EQ(OffsetFromDialog(true, 3), -3);
  EXPECT_EQ(OffsetFromDialog(true, 0), 0);
  EXPECT_EQ(OffsetFromDialog(false, 1), 0);
  EXPECT_EQ(OffsetFromDialog(false, 37), 36);
  // 36 + 1 = 37 and 10 + 36 = 46.
  EXPECT_EQ(PageRangeText(10, 36), "37 and 46");
  // With 7 pages and 3 of front matter the last one shows as 7 - 3 = 4. With 2 pages and offset -3
  // the end of the range is itself front matter and is written in brackets.
  EXPECT_EQ(PageRangeText(7, -3), "(1) and 4");
  EXPECT_EQ(PageRangeText(2, -3), "(1) and (2)");
}

TEST_F(FormatsTest, GoToPageReadsNumbersThroughTheOffset) {
  const int16_t tag = OpenPages(7);
  // Positions 1 to 3 become front matter, "(1)" to "(3)", and positions 4 to 7 show as 1 to 4.
  Doc(tag).nPageOffset = -3;
  struct Case {
    // "(2)" is position 2 and "1" is position 4. "0", "-1" and "x" are refused by the page box's
    // conversion; "5" converts but lies above the last shown number, 4.
    const char* typed;
    int32_t position;  // 0: refused
  } cases[] = {{"(2)", 2}, {"1", 4}, {"4", 7}, {"0", 0}, {"-1", 0}, {"5", 0}, {"x", 0}};
  for (const Case& c : cases) {
    // Each case starts from page 1, so a refused entry can be seen to have moved nothing.
    fileModule::GoToPage(Docs(), tag, 1);
    frmGoToPage dialog(ports);
    // The script is set before Show, because Show(true) runs the dialog modally and the lambda has
    // to be waiting by then.
    script.OnModal([&](Form&) {
      dialog.txtPage.SetText(c.typed);
      user::Press(dialog.cmdOK);
    });
    // Messages add up over the cases, so each case is measured from the count it started with.
    const std::size_t before = script.Messages().size();
    dialog.Show(true);
    if (c.position > 0) {
      EXPECT_EQ(Doc(tag).CurrentPage()->PageNumber(), c.position) << c.typed;
      EXPECT_EQ(script.Messages().size(), before) << c.typed;
    } else {
      EXPECT_EQ(Doc(tag).CurrentPage()->PageNumber(), 1) << c.typed;
      ASSERT_EQ(script.Messages().size(), before + 1) << c.typed;
      EXPECT_EQ(Shown().back(), "Please enter a page number between (1) and 4.");
    }
  }
}

// First no document is open, then one with a single page. The scripts do nothing, since the
// messages come from OnLoad, before the user could act.
TEST_F(FormatsTest, GoToPageNeedsADocumentOfSeveralPages) {
  frmGoToPage none(ports);
  script.OnModal([](Form&) {});
  none.Show(true);
  OpenPages(1);
  frmGoToPage one(ports);
  script.OnModal([](Form&) {});
  one.Show(true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Must have an open document to use this function.",
                                               "This document only has one page."}));
}

TEST_F(FormatsTest, SetPageNumberSetsTheOffsetAndMarksTheDocument) {
  const int16_t tag = OpenPages(5);
  // Marked clean first, so the dirty state checked below can only come from the dialog.
  Doc(tag).MarkClean();
  {
    frmSetPageNumber dialog(ports);
    script.OnModal([&](Form&) {
      EXPECT_EQ(dialog.txtPage.Text(), "1");
      EXPECT_EQ(dialog.lblPage.Caption(), "&Number of First Page:");
      // Ticking the box runs its click handler: the label changes its wording and the number falls
      // back from 1 to 0.
      user::Press(dialog.chkFront);
      EXPECT_EQ(dialog.lblPage.Caption(), "&Number of Front Matter Pages:");
      EXPECT_EQ(dialog.txtPage.Text(), "0");
      // Three pages of front matter are stored as offset -3.
      dialog.txtPage.SetText("3");
      user::Press(dialog.cmdOK);
    });
    dialog.Show(true);
  }
  EXPECT_EQ(Doc(tag).nPageOffset, -3);
  EXPECT_TRUE(Doc(tag).IsDirty());
  // The whole log is compared: the page display was refreshed once and nothing else was called.
  EXPECT_EQ(ports.log, (std::vector<std::string>{"pages " + std::to_string(tag)}));
  // Shown again it holds the front matter; a bad number is refused.
  frmSetPageNumber again(ports);
  script.OnModal([&](Form&) {
    EXPECT_EQ(again.chkFront.Value(), 1);
    EXPECT_EQ(again.txtPage.Text(), "3");
    // Unticking raises the minimum to 1, so the 0 typed next is refused, although it would have
    // passed as front matter. The stored offset stays at -3.
    user::Press(again.chkFront);
    again.txtPage.SetText("0");
    user::Press(again.cmdOK);
  });
  again.Show(true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Enter a number 1 or higher."}));
  EXPECT_EQ(Doc(tag).nPageOffset, -3);
}

// The number is what the student came to change: it is typed over at once,
// with no click into the box first.
TEST_F(FormatsTest, SetPageNumberTakesTheTypedNumberWithoutAClick) {
  const int16_t tag = OpenPages(10);
  frmSetPageNumber dialog(ports);
  script.OnModal([&](Form&) {
    // Pending events run first, so that the focus set in OnLoad has settled before keys are sent
    // to it.
    zt::forms::Runtime::DoEvents();
    // The typed 37 has to replace the selected "1". Were the old digit still there, the text would
    // be 137 or 371 and the offset not 36.
    user::TypeAtFocus("37");
    user::Press(dialog.cmdOK);
  });
  dialog.Show(true);
  EXPECT_EQ(Doc(tag).nPageOffset, 36);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(FormatsTest, MoveExistingPagePutsThePageBeforeTheCurrentOne) {
  const int16_t tag = OpenPages(4);
  fileModule::GoToPage(Docs(), tag, 3);
  frmInsertPage dialog(ports);
  script.OnModal([&](Form&) {
    // The document has offset 0, so the label shows the plain position of the current page.
    EXPECT_EQ(dialog.lblPage2.Caption(), "before page number 3");
    // 9 lies beyond the 4 pages. After the message the same dialog takes a second entry, which
    // shows that a refusal does not close it.
    dialog.txtPage.SetText("9");
    user::Press(dialog.cmdOK);  // refused, the dialog stays
    dialog.txtPage.SetText("1");
    user::Press(dialog.cmdOK);
  });
  dialog.Show(true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Please enter a number between 1 and 4."}));
  // Page 1 went in front of page 3, the current one. The view then follows the moved page, which
  // stands at position 2 with its tag "P=1".
  EXPECT_EQ(Order(tag), "2 1 3 4");
  EXPECT_EQ(Doc(tag).CurrentPage()->Tag(), "P=1");
  EXPECT_TRUE(Doc(tag).IsDirty());
}

// Each case lists the pages as the feeder delivers them, fronts first and then backs in reverse,
// with the order expected after collating and whether a warning is due.
TEST_F(FormatsTest, DuplexPagesAreInterleavedAfterThePagesBefore) {
  struct Case {
    int before;
    std::vector<std::string> scanned;
    int backStart;
    std::string order;
    bool warned;
  } cases[] = {
      {0, {"F1", "F2", "F3", "B3", "B2", "B1"}, 4, "F1 B1 F2 B2 F3 B3", false},
      {2, {"F1", "F2", "B2", "B1"}, 5, "1 2 F1 B1 F2 B2", false},
      // The feeder skipped the back of the second sheet.
      {0, {"F1", "F2", "F3", "B3", "B1"}, 4, "F1 B1 F2 B3 F3", true},
      {0, {"F1", "B1"}, 2, "F1 B1", false},
  };
  for (const Case& c : cases) {
    const int16_t tag = OpenPages(c.before);
    auto pages = Doc(tag).CurrentSection->Pages();
    // The tags get the same "P=" start as the prepared pages, because Order cuts off two
    // characters.
    for (const std::string& s : c.scanned) pages->Add()->SetTag("P=" + s);
    DuplexScan scan{tag, c.before, static_cast<int32_t>(c.scanned.size()), c.backStart};
    EXPECT_EQ(CollateDuplexPages(Docs(), scan), c.warned) << c.order;
    EXPECT_EQ(Order(tag), c.order);
    // Closed before the next round, as OpenPages makes its file under the same name each time.
    Docs().Unload(tag);
  }
}

// --- tips and the welcome document --------------------------------------------

TEST(Tips, EachTipEndsAtItsSeparator) {
  // Mixes both kinds of line ending and a tip of two lines. The text after the last separator has
  // none of its own and so is not a tip.
  const std::string list = "First tip.\r\n^^^^^\r\nSecond\r\ntip.\r\n^^^^^\r\nThird.\n^^^^^\nno end";
  EXPECT_EQ(fileModule::TipFromList(list, 1), "First tip.\r\n");
  // A tip keeps its own line breaks, including the last one before the separator.
  EXPECT_EQ(fileModule::TipFromList(list, 2), "Second\r\ntip.\r\n");
  EXPECT_EQ(fileModule::TipFromList(list, 3), "Third.\n");
  EXPECT_EQ(fileModule::TipFromList(list, 4), std::nullopt);
  // Tips are numbered from 1, so 0 finds nothing, just like a number past the end or an empty
  // list.
  EXPECT_EQ(fileModule::TipFromList(list, 0), std::nullopt);
  EXPECT_EQ(fileModule::TipFromList("", 1), std::nullopt);
}

TEST_F(FormatsTest, TipsComeInTurnAndStartOverAfterTheLast) {
  app::HelpPaths.TipsFolder = dir_ + "/tips";
  std::filesystem::create_directories(app::HelpPaths.TipsFolder);
  // The folder exists but holds no list yet: the result is an empty path and no error.
  EXPECT_EQ(fileModule::GetTipOfTheDay(Docs(), 1), "");
  zt::testing::WriteFile(app::HelpPaths.TipsFolder + "/TipList.txt",
                         "Tip one.\n^^^^^\nTip two.\n^^^^^\nTip three.\n^^^^^\n");
  // The tip comes as the path of an RTF file that the caller has to delete, which the test does
  // below.
  const std::string rtf = fileModule::GetTipOfTheDay(Docs(), 3);
  ASSERT_FALSE(rtf.empty());
  EXPECT_NE(zt::files::ReadFile(rtf)->find("Tip three."), std::string::npos);
  EXPECT_NE(zt::files::ReadFile(rtf)->find("Arial"), std::string::npos);
  fileModule::SafeKill(rtf);

  Formats formats(ports, modeState.modes, conversion);
  std::vector<std::string> texts;
  // Four steps forward over three tips show that the fourth starts over at the first. The step
  // back from the first tip shows the first again.
  for (int16_t direction : {1, 1, 1, 1, -1}) {
    const int16_t tag = formats.ShowTipOfTheDay(direction);
    ASSERT_GT(tag, 0);
    EXPECT_TRUE(Doc(tag).FormFileIsTipFile);
    std::string text = Doc(tag).View().TextBox().Text();
    // The first line is enough to know the tip, and cutting there leaves out anything that follows
    // it in the window.
    texts.push_back(text.substr(0, text.find_first_of("\r\n")));
    // Each tip window is closed, so the next call has to open a new one; the next test leaves it
    // open instead.
    Docs().Unload(tag);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Tip one.", "Tip two.", "Tip three.", "Tip one.",
                                             "Tip one."}));
  // Each tip shown lets the status bar say the scanner cannot scan.
  EXPECT_EQ(std::count(ports.log.begin(), ports.log.end(), "scanner warning"), 5);
  // Every tip file went once its window had it.
  EXPECT_TRUE(Matching(temp_, "TipOfTheDay*").empty());
}

TEST_F(FormatsTest, AnOpenTipWindowShowsTheNextTip) {
  app::HelpPaths.TipsFolder = dir_ + "/tips";
  std::filesystem::create_directories(app::HelpPaths.TipsFolder);
  zt::testing::WriteFile(app::HelpPaths.TipsFolder + "/TipList.txt", "Tip one.\n^^^^^\nTip two.\n^^^^^\n");
  Formats formats(ports, modeState.modes, conversion);
  const int16_t first = formats.ShowTipOfTheDay(1);
  ASSERT_GT(first, 0);
  // The first tip's window is still open, so the second call puts the next tip into it: the same
  // tag comes back and the opened list stays at one entry.
  const int16_t second = formats.ShowTipOfTheDay(1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(ports.opened.size(), 1u);
  // Filling the window again still counts as showing a tip, so the scanner warning is asked for a
  // second time.
  EXPECT_EQ(std::count(ports.log.begin(), ports.log.end(), "scanner warning"), 2);
  const std::string text = Doc(first).View().TextBox().Text();
  EXPECT_EQ(text.substr(0, text.find_first_of("\r\n")), "Tip two.");
  EXPECT_TRUE(Doc(first).FormFileIsTipFile);
  // New text put in by the program must not make the window look edited, or closing it would count
  // as losing changes.
  EXPECT_FALSE(Doc(first).IsDirty());
  EXPECT_TRUE(Matching(temp_, "TipOfTheDay*").empty());
  Docs().Unload(first);
}

TEST_F(FormatsTest, WelcomeDocumentFillsTheFrameAndAMissingOneOpensNothing) {
  Formats formats(ports, modeState.modes, conversion);
  // A missing welcome file is no error for the user: the result is 0 and no message appears.
  EXPECT_EQ(formats.OpenWelcomeFile(dir_ + "/none.rtf"), 0);
  EXPECT_TRUE(Shown().empty());
  const std::string welcome = dir_ + "/Welcome.txt";
  zt::testing::WriteFile(welcome, "Hello.\n");
  // With daily tips turned on, opening the welcome file still logs nothing but the placing of its
  // window, so it shows no tip of its own.
  app::Settings.TipOfTheDay = true;
  const int16_t tag = formats.OpenWelcomeFile(welcome);
  ASSERT_GT(tag, 0);
  EXPECT_EQ(ports.opened, (std::vector<std::string>{"Welcome to Zandrel Tessaly"}));
  EXPECT_EQ(ports.log, (std::vector<std::string>{"place " + std::to_string(tag) + " fill"}));
}

// --- new documents and the outside editors ------------------------------------

TEST_F(FormatsTest, NewTextDocumentIsCleanUntitledEditableWithTheDefaults) {
  // Both values differ from what the fixture leaves in the settings, so finding them in the box
  // shows that they were copied from there.
  app::Settings.FontName = "Liberation Serif";
  app::Settings.FontSize = 14;
  Formats formats(ports, modeState.modes, conversion);
  const int16_t tag = formats.NewTextFile();
  ASSERT_GT(tag, 0);
  app::DocModel& doc = Doc(tag);
  EXPECT_FALSE(doc.IsDirty());
  EXPECT_TRUE(doc.bIsUntitled());
  EXPECT_TRUE(doc.DocEditingEnabled);
  ATX45Lib::TextDocument& box = doc.View().TextBox();
  // These checks look at the end of NewTextFile's last stage: undo reset, write protection lifted,
  // font and margins set.
  EXPECT_EQ(box.UnDoAction(), 0);
  EXPECT_EQ(box.WriteProtect(), ATX45Lib::kEditable);
  EXPECT_EQ(box.FontName(), "Liberation Serif");
  EXPECT_EQ(box.FontSize(), 14);
  EXPECT_EQ(box.PageMarginTop(), 1440);
  EXPECT_EQ(box.PageMarginBottom(), 1440);
  app::Settings = {};
}

TEST_F(FormatsTest, NewImageDocumentIsBackedByAFreshCrashBackup) {
  Formats formats(ports, modeState.modes, conversion);
  // false asks for the document without preparing its window, which is enough to look at the files
  // behind it.
  const int16_t tag = formats.NewImageFile(false);
  ASSERT_GT(tag, 0);
  app::DocModel& doc = Doc(tag);
  // The document has no file name, yet its working file exists on disk. Both together make it
  // untitled and recoverable.
  EXPECT_EQ(doc.ZNDLFile()->FileName(), "");
  EXPECT_TRUE(zt::files::IsRegularFile(doc.WorkingFile));
  // A search from the end limited to position 0 is a test for the start of the string: the backup
  // lies under the user's folder.
  EXPECT_EQ(doc.WorkingFile.rfind(user_, 0), 0u) << doc.WorkingFile;
  EXPECT_TRUE(doc.FormFileIsZNDLFile);
  EXPECT_FALSE(doc.IsDirty());
}

TEST_F(FormatsTest, EditorsGetTheFileAsOneAbsoluteArgument) {
  ::setenv("ZT_OFFICE_PROGRAM", "/bin/true", 1);
  // A name that starts with a dash could be read as an option by the started program. As an
  // absolute path it starts with the root instead.
  const auto word = fileModule::EditorCommand(fileModule::kEditorWord, "-x.txt");
  ASSERT_EQ(word.size(), 3u);
  EXPECT_EQ(word[0], "/bin/true");
  EXPECT_EQ(word[1], "--writer");
  EXPECT_EQ(word[2], std::filesystem::absolute("-x.txt").string());
  ::unsetenv("ZT_OFFICE_PROGRAM");
  // Depends on the machine, so it is checked only where such an editor is found. The blank in the
  // name must not split the argument in two.
  if (fileModule::WordPadIsAvailable()) {
    const auto pad = fileModule::EditorCommand(0, "a b.rtf");
    ASSERT_EQ(pad.size(), 2u);
    EXPECT_EQ(pad[1], std::filesystem::absolute("a b.rtf").string());
  }
}

// --- import and export ----------------------------------------------------------

TEST_F(FormatsTest, ImportOpensTheConvertedTextAsANewUntitledDocument) {
  std::vector<bool> busy;  // the pointer while the file converts
  // The fake conversion runs in the middle of the import, which is the moment to note the busy
  // pointer. It then writes the RTF the import expects at the given path.
  conversion.convert = [&](const std::string&, const std::string& to) {
    busy.push_back(services.hourglass);
    zt::testing::WriteFile(to, "{\\rtf1\\ansi Imported words.\\par}");
    return 1;
  };
  // Stands in for the file dialog and names a file that is not on disk; the fake conversion does
  // not read it.
  services.fileDialog = [this](int, const std::string&, int, const std::string&,
                               const std::string&) { return dir_ + "/source.docx"; };
  frmImport dialog(ports, conversion);
  script.OnModal([&](Form&) {
    // Auto-Detect and the two input formats make three entries, so choosing index 1 picks the
    // first format of the fake.
    ASSERT_EQ(dialog.comboInputFormats.ListCount(), 3);
    EXPECT_EQ(dialog.comboInputFormats.List(0), "Auto-Detect");
    user::Choose(dialog.comboInputFormats, 1);
    user::Press(dialog.cmdImportOK);
  });
  dialog.Show(true);
  ASSERT_GT(dialog.ImportedDoc(), 0);
  app::DocModel& doc = Doc(dialog.ImportedDoc());
  EXPECT_NE(doc.View().TextBox().Text().find("Imported words."), std::string::npos);
  EXPECT_TRUE(doc.bIsUntitled());
  EXPECT_FALSE(doc.IsDirty());
  // The recorded call holds the chosen format's identifier, the RTF output identifier 2 and the
  // flags from the user's setting.
  EXPECT_EQ(conversion.calls.front(), std::to_string(conversion.inputs[0]->Identifier()) + ">2 " +
                                          std::to_string(varModule::UseWordForConversionsSetting()));
  // The converted file is temporary: once the document has its text, the file is gone again.
  EXPECT_TRUE(Matching(temp_, "ZNDConverted*").empty());
  EXPECT_EQ(busy, std::vector<bool>{true});
  EXPECT_FALSE(services.hourglass);
}

TEST_F(FormatsTest, FailedImportTellsAndOpensNothing) {
  services.fileDialog = [this](int, const std::string&, int, const std::string&,
                               const std::string&) { return dir_ + "/source.xyz"; };
  frmImport dialog(ports, conversion);
  // OK is pressed with Auto-Detect still chosen and no conversion set, so each attempt fails.
  script.OnModal([&](Form&) { user::Press(dialog.cmdImportOK); });
  dialog.Show(true);
  EXPECT_EQ(dialog.ImportedDoc(), 0);
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  // Auto-detect, then once more without flags.
  EXPECT_EQ(conversion.calls.size(), 2u);
  // Source 0 stands for detection, 2 for the RTF output, and the last 0 shows that the second
  // attempt went without flags.
  EXPECT_EQ(conversion.calls.back(), "0>2 0");
  // The message names the file and says why.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"File conversion failed! \n" + dir_ +
                                      "/source.xyz: The format of the file was not recognised."}));
}

TEST_F(FormatsTest, ExportReplacesTheTargetOnlyWhenTheConversionSucceeded) {
  Formats formats(ports, modeState.modes, conversion);
  const int16_t tag = formats.NewTextFile();
  Doc(tag).View().TextBox().SetText("Exported words.");
  const std::string target = dir_ + "/out.txt";
  // An older file is there already, so the test can see whether a failed export harms it.
  zt::testing::WriteFile(target, "the old file");
  services.fileDialog = [&](int, const std::string&, int, const std::string&,
                            const std::string&) { return target; };
  // Runs one whole export with the given conversion. A new dialog is made each time, as it closes
  // at the end of its run.
  auto exportWith = [&](std::function<int32_t(const std::string&, const std::string&)> convert) {
    conversion.convert = std::move(convert);
    frmExport dialog(ports, conversion);
    script.OnModal([&](Form&) { user::Press(dialog.cmdExportOK); });
    dialog.Show(true);
  };
  // A converter that writes half a file and fails.
  exportWith([](const std::string&, const std::string& to) {
    // What the converter writes goes to a path of its own, not to the target. That is why half a
    // file can be thrown away while the old one survives.
    zt::testing::WriteFile(to, "half");
    return -1;
  });
  EXPECT_EQ(*zt::files::ReadFile(target), "the old file");
  // The unfinished file was made next to the target and must not stay there after the failure.
  EXPECT_TRUE(Matching(dir_, "Z~TX*").empty());
  bool busy = false;  // the pointer while the file converts
  exportWith([&](const std::string& from, const std::string& to) {
    busy = services.hourglass;
    const std::string rtf = *zt::files::ReadFile(from);
    // Writes "converted" only if the words typed into the box are in the RTF it was given, so the
    // check on the target also proves that the window's text reached the converter.
    zt::testing::WriteFile(to, rtf.find("Exported words.") != std::string::npos ? "converted" : "");
    return 1;
  });
  // This time the conversion succeeded and the old content is replaced.
  EXPECT_EQ(*zt::files::ReadFile(target), "converted");
  EXPECT_TRUE(busy);
  EXPECT_FALSE(services.hourglass);
  EXPECT_TRUE(Matching(dir_, "Z~TX*").empty());
  EXPECT_TRUE(Matching(temp_, "ZNDRTFExport*").empty());
  // One message for each of the two runs, in order. The success message names the target and the
  // format that was used.
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "File conversion failed!",
                         "File saved as " + target + " (Plain text (UTF-8) format)."}));
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

// --- joining and page ranges ----------------------------------------------------

std::string Tags(app::Documents& docs, const std::string& path) {
  // Reads the file through the store and not through a window, so it shows what is on disk.
  auto doc = docs.Store().OpenDocument(path);
  std::string out;
  auto pages = doc->RootSection()->Pages();
  for (int32_t i = 1; i <= pages->Count(); ++i)
    out += (i > 1 ? " " : "") + pages->Item(i)->Tag().substr(2);
  return out;
}

TEST_F(FormatsTest, JoinAppendsTheSourcePagesToTheTargetFile) {
  const std::string a = MakeZnd("a.znd", 2);
  const std::string b = MakeZnd("b.znd", 3);
  // The source comes first and the target second, and the names for messages follow in the same
  // order. The target grows while the source keeps its three pages.
  EXPECT_TRUE(fileModule::JoinZndFiles(Docs(), b, a, {"b.znd", "a.znd"}));
  EXPECT_EQ(Tags(Docs(), a), "1 2 1 2 3");
  EXPECT_EQ(Tags(Docs(), b), "1 2 3");
  // A copy-protected document (any letter case) is refused; nothing changes.
  {
    auto doc = Docs().Store().OpenDocument(b);
    // Written in small letters on purpose, to show that the mark is found in any letter case. The
    // flush and the end of the block get it to disk before the join opens the file.
    doc->SetTag("copyprotected=true");
    doc->Flush();
  }
  EXPECT_FALSE(fileModule::JoinZndFiles(Docs(), b, a, {"b.znd", "a.znd"}));
  EXPECT_EQ(Tags(Docs(), a), "1 2 1 2 3");
  // So is an encrypted one, without a password being asked.
  const std::string locked = MakeZnd("locked.znd", 1, "secret");
  EXPECT_FALSE(fileModule::JoinZndFiles(Docs(), locked, a, {"locked.znd", "a.znd"}));
  EXPECT_EQ(Tags(Docs(), a), "1 2 1 2 3");
  // The flag that marks a join in progress is down again, also after the refusals.
  EXPECT_FALSE(Docs().JoinInProgress);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"You cannot join copy protected files.",
                                               "You cannot join encrypted files."}));
}

TEST_F(FormatsTest, JoinTextAddsAFormFeedAndTheSourceBytes) {
  const std::string a = dir_ + "/a.txt", b = dir_ + "/b.txt", empty = dir_ + "/e.txt";
  zt::testing::WriteFile(a, "first\n");
  // The byte 0xE9 before a line end is not valid UTF-8. Finding it unchanged in the result shows
  // that bytes are joined without being converted.
  zt::testing::WriteFile(b, "second \xe9\n");
  zt::testing::WriteFile(empty, "");
  // An empty source succeeds and adds nothing, not even the form feed that would separate it.
  EXPECT_TRUE(fileModule::JoinTextFiles(Docs(), empty, a, {"e.txt", "a.txt"}));
  EXPECT_EQ(*zt::files::ReadFile(a), "first\n");
  EXPECT_TRUE(fileModule::JoinTextFiles(Docs(), b, a, {"b.txt", "a.txt"}));
  EXPECT_EQ(*zt::files::ReadFile(a), "first\n\fsecond \xe9\n");
  // A source that is missing fails before the target is changed.
  EXPECT_FALSE(fileModule::JoinTextFiles(Docs(), dir_ + "/none.txt", a, {"none.txt", "a.txt"}));
  EXPECT_EQ(*zt::files::ReadFile(a), "first\n\fsecond \xe9\n");
}

TEST_F(FormatsTest, PageRangeKeepsItsDisplayedNumbers) {
  struct Case {
    int32_t offset, first, last;
    std::string pages, savedOffset;
  } cases[] = {{0, 3, 5, "3 4 5", "2"}, {-2, 3, 5, "3 4 5", "0"}, {4, 1, 6, "1 2 3 4 5 6", "4"}};
  for (const Case& c : cases) {
    const int16_t tag = OpenPages(6);
    Doc(tag).nPageOffset = c.offset;
    const std::string target = dir_ + "/range.znd";
    // An older file in the way, not even a document, has to be replaced.
    zt::testing::WriteFile(target, "an older file");
    ASSERT_TRUE(fileModule::SavePartialZndFiles(Docs(), target, c.first, c.last));
    EXPECT_EQ(Tags(Docs(), target), c.pages);
    auto saved = Docs().Store().OpenDocument(target);
    // The offset is read from the saved file's tag, as the document would find it when opened
    // again.
    EXPECT_EQ(fileModule::GetPropValueFromObjTag(*saved, "PageNumberOffset"), c.savedOffset);
    // The open document keeps its pages and file names.
    EXPECT_EQ(Order(tag), "1 2 3 4 5 6");
    EXPECT_EQ(Doc(tag).ZNDLFile()->FileName(), dir_ + "/pages.znd");
    // The file used on the way is gone from the target's folder.
    EXPECT_TRUE(Matching(dir_, "Z~TR*").empty());
    Docs().Unload(tag);
  }
}

// The copy of an encrypted document is written with its password and
// reopened to cut its pages: that is the program's own doing, so nobody is
// asked for the password again, and the copy opens with it.
TEST_F(FormatsTest, PageRangeOfAnEncryptedDocumentAsksNoPasswordAgain) {
  // Counts how often the password is wanted. The count is the point of the test, since the answer
  // is right each time.
  int asked = 0;
  services.askOpenPassword = [&](int) -> std::optional<std::string> {
    ++asked;
    return std::string("secret");
  };
  ASSERT_GT(fileModule::OpenFile(Docs(), MakeZnd("sealed.znd", 3, "secret")), 0);
  ASSERT_EQ(asked, 1);
  const std::string target = dir_ + "/range.znd";
  ASSERT_TRUE(fileModule::SavePartialZndFiles(Docs(), target, 2, 3));
  // Still 1: saving the range opened its own copy without asking.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Matching(dir_, "Z~TR*").empty());
  // The range keeps the document's password.
  ASSERT_GT(fileModule::OpenFile(Docs(), target), 0);
  // Opening the saved range as a user would asks once more, so the password is really on the new
  // file.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Order(Docs().ActiveDocTag()), "2 3");
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

// --- the document library -------------------------------------------------------

class LibraryTest : public FormatsTest {
 protected:
  // The registry is emptied before and after each test, because the library folder and the colour
  // setting are kept there. Teardown runs in the reverse order of setup.
  void SetUp() override {
    FormatsTest::SetUp();
    zt::registry::RegistryControl::Reset();
  }
  void TearDown() override {
    zt::registry::RegistryControl::Reset();
    FormatsTest::TearDown();
  }
};

TEST_F(LibraryTest, WithoutALibraryBothCommandsTellAndKeepTheFolder) {
  // Nothing is configured after the reset, so both commands give the same message, and the user's
  // document folder stays as it was.
  OpenFromLibrary(ports);
  SaveToLibrary(Docs());
  EXPECT_EQ(Docs().DocumentFolder, user_);
  const std::string none =
      "This system has not been configured to use the Zandrel Tessaly Universal Library.";
  EXPECT_EQ(Shown(), (std::vector<std::string>{none, none}));
}

TEST_F(LibraryTest, ConfiguredFolderOpensUntitledCopiesAndMissingOneIsTold) {
  const std::string lib = dir_ + "/library";
  std::filesystem::create_directories(lib);
  zt::testing::WriteFile(lib + "/story.txt", "Once upon a time.\n");
  {
    frmUniversalLibrary dialog(modeState.modes);
    // The answer is laid ready before the dialog runs; the button that changes the path takes it.
    script.AnswerInput(lib);  // the folder chosen
    script.OnModal([&](Form&) {
      EXPECT_EQ(dialog.txtPath.Text(), "<None Specified>");
      user::Press(dialog.cmdChangePath);
      user::Press(dialog.cmdOK);
    });
    dialog.Show(true);
  }
  // The folder is stored when OK is pressed, and is read back here apart from the dialog.
  EXPECT_EQ(UniversalLibPath(), lib);
  std::string offered;
  // Notes the folder in which the file dialog was to start, and picks the story from it.
  services.fileDialog = [&](int, const std::string&, int, const std::string&,
                            const std::string& folder) {
    offered = folder;
    return lib + "/story.txt";
  };
  OpenFromLibrary(ports);
  EXPECT_EQ(offered, lib);
  app::DocModel& doc = Doc(Docs().ActiveDocTag());
  EXPECT_TRUE(doc.bIsUntitled());
  // The copy carries the user's folder in its name, not the library's, so a later save is not
  // aimed at the shared file.
  EXPECT_EQ(doc.strFormFile, user_ + "/story.txt");
  // The file dialog started in the library, but the user's own folder is unchanged afterwards.
  EXPECT_EQ(Docs().DocumentFolder, user_);
  // The folder is still configured but no longer on disk. That gives a different message from
  // having no library at all.
  std::filesystem::remove_all(lib);
  OpenFromLibrary(ports);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "The Zandrel Tessaly Universal Library is not currently available."}));
  // Cleared, the library is gone again.
  frmUniversalLibrary dialog(modeState.modes);
  // Clearing takes effect with OK; the stored path is then empty.
  script.OnModal([&](Form&) {
    user::Press(dialog.cmdClear);
    user::Press(dialog.cmdOK);
  });
  dialog.Show(true);
  EXPECT_EQ(UniversalLibPath(), "");
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

// --- DAISY books ------------------------------------------------------------------

// A small DAISY 3 book: package, navigation, one SMIL file and the text.
void WriteDaisy3(const std::string& folder, const std::string& textHref = "book.xml",
                 const std::string& text = {}) {
  std::filesystem::create_directories(folder);
  zt::testing::WriteFile(folder + "/book.opf",
      "<?xml version=\"1.0\"?>\n<package xmlns=\"http://openebook.org/namespaces/oeb-package/1.0/\">"
      "<metadata><dc-metadata><dc:Title xmlns:dc=\"http://purl.org/dc/elements/1.1/\">The Fox"
      "</dc:Title></dc-metadata></metadata><manifest>"
      "<item id=\"opf\" href=\"book.opf\" media-type=\"text/xml\"/>"
      "<item id=\"ncx\" href=\"book.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
      "<item id=\"smil\" href=\"book.smil\" media-type=\"application/smil\"/>"
      "<item id=\"text\" href=\"" + textHref + "\" media-type=\"application/x-dtbook+xml\"/>"
      "</manifest><spine><itemref idref=\"smil\"/></spine></package>\n");
  zt::testing::WriteFile(folder + "/book.ncx", "<ncx><navMap/></ncx>\n");
  zt::testing::WriteFile(folder + "/book.smil", "<smil><body><seq/></body></smil>\n");
  // The text file is written for the standard name alone. With another href the caller writes the
  // file itself, or leaves it missing to test that.
  if (textHref == "book.xml")
    zt::testing::WriteFile(folder + "/book.xml", text.empty() ?
        "<?xml version=\"1.0\"?>\n<dtbook><head><meta name=\"dc:Title\" content=\"The Fox\"/></head>"
        "<book><frontmatter><doctitle>The Fox</doctitle></frontmatter><bodymatter>"
        "<level1><h1>Chapter {One}</h1><p>The quick brown fox.</p>"
        "<pagenum id=\"p2\">2</pagenum><p>It jumps over the lazy dog, caf\xc3\xa9.</p>"
        "<pagenum id=\"p3\">3</pagenum><p>The end.</p></level1></bodymatter></book></dtbook>\n"
        : text);
}

// Turns a page's RTF back into words, so that tests compare text and not markup.
std::string PlainText(const std::string& rtf) {
  ATX45Lib::TextDocument box;
  box.SetFText(rtf);
  return box.Text();
}

TEST_F(FormatsTest, Daisy3BookSplitsAtItsPrintPageNumbers) {
  const std::string folder = dir_ + "/fox";
  WriteDaisy3(folder);
  const DaisyBook book = ReadDaisyBook(folder + "/book.opf");
  EXPECT_TRUE(book.problems.empty()) << book.problems.front();
  EXPECT_EQ(book.title, "The Fox");
  // Two page numbers cut the text into three pages.
  ASSERT_EQ(book.pages.size(), 3u);
  const std::string first = PlainText(book.pages[0]);
  // Braces have a meaning in RTF. Seeing them in the text shows that they were escaped when the
  // page was built.
  EXPECT_NE(first.find("Chapter {One}"), std::string::npos) << first;
  EXPECT_NE(first.find("The quick brown fox."), std::string::npos);
  // The accented letter went through RTF and came back as the same UTF-8 bytes.
  EXPECT_NE(PlainText(book.pages[1]).find("caf\xc3\xa9"), std::string::npos);
  // The print page numbers are not copied.
  EXPECT_EQ(PlainText(book.pages[1]).find('2'), std::string::npos);
  EXPECT_NE(PlainText(book.pages[2]).find("The end."), std::string::npos);

  // Opened, it is an untitled, changed, editable page document.
  ports.log.clear();
  ASSERT_GT(fileModule::OpenFile(Docs(), folder + "/book.opf"), 0);
  app::DocModel& doc = Doc(Docs().ActiveDocTag());
  EXPECT_EQ(PageCount(doc.Tag()), 3);
  // The book was converted and not yet saved in the program's own format, so it opens as changed.
  EXPECT_TRUE(doc.IsDirty());
  EXPECT_TRUE(doc.bIsUntitled() || doc.Caption().rfind("Untitled", 0) == 0) << doc.Caption();
  EXPECT_NE(doc.View().TextBox().Text().find("quick brown fox"), std::string::npos);
}

TEST_F(FormatsTest, DaisyPageNumbersAreKnownByTheirLowerCaseName) {
  struct Case {
    const char* tag;
    std::size_t pages;
  } cases[] = {
      {"pagenum", 2},
      {"dtb:pagenum", 2},
      {"pagenumber", 2},  // a longer name that begins with it
      {"PAGENUM", 1},
      {"PageNum", 1},
  };
  for (const Case& c : cases) {
    const std::string tag = c.tag;
    std::string safe = dir_ + "/tag-" + tag;
    // The colon of the prefixed name is replaced in the folder name, while the element in the file
    // keeps it.
    std::replace(safe.begin(), safe.end(), ':', '_');
    WriteDaisy3(safe, "book.xml",
                "<dtbook xmlns:dtb=\"urn:x\"><book><p>Before.</p><" + tag + ">2</" + tag +
                    "><p>After.</p></book></dtbook>\n");
    const DaisyBook book = ReadDaisyBook(safe + "/book.opf");
    ASSERT_EQ(book.pages.size(), c.pages) << c.tag;
    EXPECT_NE(PlainText(book.pages[0]).find("Before."), std::string::npos) << c.tag;
    EXPECT_NE(PlainText(book.pages.back()).find("After."), std::string::npos) << c.tag;
  }
}

TEST_F(FormatsTest, DaisyStretchesWithoutTextAddNoPageButTheLastStays) {
  struct Case {
    const char* name;
    const char* body;
    std::vector<std::string> pages;  // each page's text, "" for an empty one
  } cases[] = {
      {"opens-with-number", "<pagenum>1</pagenum><p>One.</p><pagenum>2</pagenum><p>Two.</p>",
       {"One.", "Two."}},
      {"numbers-in-a-row", "<p>One.</p><pagenum>2</pagenum><pagenum>3</pagenum><p>Three.</p>",
       {"One.", "Three."}},
      {"ends-with-number", "<p>One.</p><pagenum>2</pagenum><p>Two.</p><pagenum>3</pagenum>",
       {"One.", "Two.", ""}},
      {"no-text", "<level1><p> </p></level1>", {""}},
  };
  for (const Case& c : cases) {
    const std::string folder = dir_ + "/" + c.name;
    WriteDaisy3(folder, "book.xml", std::string("<dtbook><book>") + c.body + "</book></dtbook>\n");
    const DaisyBook book = ReadDaisyBook(folder + "/book.opf");
    ASSERT_EQ(book.pages.size(), c.pages.size()) << c.name;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      const std::string text = PlainText(book.pages[i]);
      if (c.pages[i].empty()) {
        // An empty page may still hold line breaks, so it is tested for white space and not for an
        // empty string.
        EXPECT_EQ(text.find_first_not_of(" \r\n\t"), std::string::npos) << c.name << " page " << i + 1 << ": " << text;
      } else {
        EXPECT_NE(text.find(c.pages[i]), std::string::npos) << c.name << " page " << i + 1;
      }
    }
  }
}

TEST_F(FormatsTest, DaisyBooksNeverReadOutsideTheirFolder) {
  const std::string secret = dir_ + "/secret.xml";
  // A well-formed book text with words in it: if the reader did follow the name out of the folder,
  // HasText would be true and the test would fail.
  zt::testing::WriteFile(secret, "<dtbook><book><p>Private words.</p></book></dtbook>\n");
  struct Case {
    const char* name;
    std::string href;
    std::string text;
    const char* problem;
  } cases[] = {
      {"outside", "../secret.xml", {}, "leads out of the book's folder"},
      {"absolute", secret, {}, "leads out of the book's folder"},
      {"missing", "gone.xml", {}, "the file is missing"},
      {"malformed", "book.xml", "<dtbook><book><p>Half a book</book>", "book.xml: "},
  };
  for (const Case& c : cases) {
    const std::string folder = dir_ + "/" + c.name;
    WriteDaisy3(folder, c.href, c.text);
    const DaisyBook book = ReadDaisyBook(folder + "/book.opf");
    // In each case the book ends without text and with exactly one problem, which names the
    // reason.
    EXPECT_FALSE(book.HasText()) << c.name;
    ASSERT_EQ(book.problems.size(), 1u) << c.name;
    EXPECT_NE(book.problems[0].find(c.problem), std::string::npos) << book.problems[0];
  }
  // Refused with a message, and no window stays.
  script.AnswerMessage(1);
  // Opening the same book as a document gives 0, and the window that was begun for it is gone
  // again.
  EXPECT_EQ(fileModule::OpenFile(Docs(), dir_ + "/outside/book.opf"), 0);
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].rfind("The DAISY book book.opf could not be read.", 0), 0u) << Shown()[0];
}

// A 4 x 3 red PNG.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04"
    "\x00\x00\x00\x03\x08\x02\x00\x00\x00\x3b\x96\x39\x91\x00\x00\x00\x10\x49\x44\x41"
    "\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\x38\x39\x00\xf5\x31\x0b\xf5\x35\x7b\xfb"
    "\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

// The book's pictures come into its pages where the text places them,
// found from the text's own folder; a name leading out of the book, a
// missing picture and one of a kind the program cannot show are named as
// left out.  With pictures off none is taken.  Pictures were always lost.
TEST_F(FormatsTest, DaisyBookPicturesComeIntoThePagesUnlessTurnedOff) {
  const std::string folder = dir_ + "/pictures";
  std::filesystem::create_directories(folder + "/text");
  std::filesystem::create_directories(folder + "/images");
  zt::testing::WriteFile(folder + "/images/fox.png", kPng);
  zt::testing::WriteFile(folder + "/images/fox.gif", "GIF89a");
  zt::testing::WriteFile(dir_ + "/outside.png", kPng);
  // The text lies in a folder of its own, so the helper writes just the package files and the text
  // follows below.
  WriteDaisy3(folder, "text/book.xml");
  zt::testing::WriteFile(folder + "/text/book.xml",
      "<dtbook><book><p>Before the fox.</p><imggroup><img src=\"../images/fox.png\" alt=\"a fox\"/>"
      "<caption>The fox.</caption></imggroup><pagenum>2</pagenum>"
      "<p>More <img src=\"../images/fox.gif\"/><img src=\"../../outside.png\"/>"
      "<img src=\"../images/gone.png\"/> words.</p></book></dtbook>\n");
  const DaisyBook book = ReadDaisyBook(folder + "/book.opf");
  ASSERT_EQ(book.pages.size(), 2u);
  // The picture shows up in the page's RTF as a PNG; the second page has no picture, since all
  // three of its images are refused.
  EXPECT_NE(book.pages[0].find("\\pngblip"), std::string::npos) << book.pages[0];
  EXPECT_EQ(book.pages[1].find("\\pict"), std::string::npos) << book.pages[1];
  const std::string first = PlainText(book.pages[0]);
  EXPECT_NE(first.find("Before the fox."), std::string::npos) << first;
  EXPECT_NE(first.find("The fox."), std::string::npos) << first;
  // The words on both sides of the refused images stay together as one sentence.
  EXPECT_NE(PlainText(book.pages[1]).find("More words."), std::string::npos);
  // Three problems in the order of the text: the kind, the place and the missing file.
  ASSERT_EQ(book.problems.size(), 3u) << ::testing::PrintToString(book.problems);
  EXPECT_NE(book.problems[0].find("fox.gif: a picture of a kind the program cannot show"),
            std::string::npos) << book.problems[0];
  EXPECT_NE(book.problems[1].find("outside.png: the name leads out of the book's folder"),
            std::string::npos) << book.problems[1];
  EXPECT_NE(book.problems[2].find("gone.png: "), std::string::npos) << book.problems[2];

  // false turns pictures off. The refused images are then not looked at, so they are no problems
  // either, and the page cuts stay the same.
  const DaisyBook plain = ReadDaisyBook(folder + "/book.opf", false);
  ASSERT_EQ(plain.pages.size(), 2u);
  EXPECT_EQ(plain.pages[0].find("\\pict"), std::string::npos);
  EXPECT_TRUE(plain.problems.empty()) << plain.problems.front();
}

TEST_F(FormatsTest, Daisy202BookIsReadThroughItsNavigationCentre) {
  const std::string folder = dir_ + "/d202";
  std::filesystem::create_directories(folder);
  // The navigation file links to three SMIL files; the last name leads out of the folder. The SMIL
  // files in turn point into content.html, where the text stands.
  zt::testing::WriteFile(folder + "/ncc.html",
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Old Book</title></head><body>"
      "<h1><a href=\"a.smil#t1\">Old Book</a></h1><h1><a href=\"b.smil#t2\">Part</a></h1>"
      "<h1><a href=\"../x.smil#t3\">Escape</a></h1></body></html>\n");
  zt::testing::WriteFile(folder + "/a.smil",
                         "<smil><body><par><text src=\"content.html#c1\"/></par></body></smil>\n");
  zt::testing::WriteFile(folder + "/b.smil",
                         "<smil><body><par><text src=\"content.html#c2\"/></par></body></smil>\n");
  // The span of class page-normal is what cuts the text in two here, as pagenum does in a DAISY 3
  // book.
  zt::testing::WriteFile(folder + "/content.html",
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><h1 id=\"c1\">Old Book</h1><p>Page one."
      "</p><span class=\"page-normal\">2</span><p id=\"c2\">Page two.</p></body></html>\n");
  const DaisyBook book = ReadDaisyBook(folder + "/ncc.html");
  ASSERT_EQ(book.pages.size(), 2u);
  EXPECT_NE(PlainText(book.pages[1]).find("Page two."), std::string::npos);
  // The escaping SMIL file is left out and named; the rest opens.
  ASSERT_EQ(book.problems.size(), 1u);
  // The problem gives the name as the book wrote it.
  EXPECT_NE(book.problems[0].find("../x.smil"), std::string::npos);
}

TEST_F(FormatsTest, ABookOfManyProblemsSaysHowManyAndTheFirstFew) {
  // A navigation centre naming 3000 SMIL files that are not there, one
  // with a name of 5000 characters, and one that is.
  const std::string folder = dir_ + "/many";
  std::filesystem::create_directories(folder);
  std::string links = "<h1><a href=\"" + std::string(5000, 'n') + ".smil#t\">Long</a></h1>";
  // Each missing file is linked twice, so the count below also shows that a repeated name is
  // reported once.
  for (int i = 0; i < 3000; ++i)
    links += "<h1><a href=\"s" + std::to_string(i) + ".smil#t\">C</a></h1><h1><a href=\"s" +
             std::to_string(i) + ".smil#u\">C again</a></h1>";
  links += "<h1><a href=\"a.smil#t1\">Here</a></h1>";
  zt::testing::WriteFile(folder + "/ncc.html", "<html><body>" + links + "</body></html>\n");
  zt::testing::WriteFile(folder + "/a.smil",
                         "<smil><body><par><text src=\"content.html#c1\"/></par></body></smil>\n");
  zt::testing::WriteFile(folder + "/content.html", "<html><body><p id=\"c1\">Found.</p></body></html>\n");
  const DaisyBook book = ReadDaisyBook(folder + "/ncc.html");
  // 3000 numbered names and the one long name.
  ASSERT_EQ(book.problems.size(), 3001u);  // each file named once
  script.AnswerMessage(1);
  ASSERT_GT(fileModule::OpenFile(Docs(), folder + "/ncc.html"), 0);
  ASSERT_EQ(Shown().size(), 1u);
  const std::string said = Shown()[0];
  // The long name is cut to 200 characters and three dots, so one name cannot fill the message.
  EXPECT_EQ(said.rfind("Parts of the DAISY book ncc.html could not be read: " + std::string(200, 'n') +
                       "... s0.smil: the file is missing", 0),
            0u) << said.substr(0, 300);
  // Ten problems are spelled out: the long name and s0 to s8. 3001 - 10 = 2991 are left as a
  // number.
  EXPECT_NE(said.find("s8.smil: the file is missing ... and 2991 more (3001 problems in all)."),
            std::string::npos) << said.substr(0, 2000);
  EXPECT_EQ(said.find("s9.smil"), std::string::npos);
  // The message stays short however many problems there are.
  EXPECT_LT(said.size(), 2000u);
}

TEST_F(FormatsTest, DeeplyNestedDaisyTextIsReadWhole) {
  // Deeper than any thread's stack could follow element by element.
  const int depth = 200000;
  std::string open, close;
  // The opening and closing tags are built in step, so both texts stay well formed.
  for (int i = 0; i < depth; ++i) open += "<span>", close += "</span>";
  {
    const std::string folder = dir_ + "/deep3";
    WriteDaisy3(folder, "book.xml",
                "<dtbook><book><p>" + open + "Down here." + close + "</p><pagenum>2</pagenum><p>Up again.</p>"
                "</book></dtbook>\n");
    const DaisyBook book = ReadDaisyBook(folder + "/book.opf");
    // The page cut after the deep part still works, so the reader came back out to the right
    // level.
    ASSERT_EQ(book.pages.size(), 2u);
    EXPECT_NE(PlainText(book.pages[0]).find("Down here."), std::string::npos);
    EXPECT_NE(PlainText(book.pages[1]).find("Up again."), std::string::npos);
  }
  const std::string folder = dir_ + "/deep202";
  // The older kind of book again needs the chain from navigation file to SMIL file to content.
  std::filesystem::create_directories(folder);
  zt::testing::WriteFile(folder + "/ncc.html",
      "<html><body><h1><a href=\"a.smil#t1\">Deep</a></h1></body></html>\n");
  zt::testing::WriteFile(folder + "/a.smil",
                         "<smil><body><par><text src=\"content.html#c1\"/></par></body></smil>\n");
  zt::testing::WriteFile(folder + "/content.html",
                         "<html><body><p id=\"c1\">" + open + "Far down." + close + "</p></body></html>\n");
  const DaisyBook book = ReadDaisyBook(folder + "/ncc.html");
  ASSERT_EQ(book.pages.size(), 1u);
  EXPECT_NE(PlainText(book.pages[0]).find("Far down."), std::string::npos);
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

// --- saving in text and picture formats ----------------------------------------

TEST_F(FormatsTest, PageTextJoinsWithFormFeedsOnceTextWasGathered) {
  const int16_t tag = OpenPages(0);
  auto pages = Doc(tag).CurrentSection->Pages();
  const std::string empty = dir_ + "/empty.txt", words = dir_ + "/words.txt";
  zt::testing::WriteFile(empty, "");
  zt::testing::WriteFile(words, "Plain words.");
  pages->Add()->CopyASCIITextToPage(empty, false);  // no text yet: no form feed
  // The recognised words come from the fake port, which puts the page's tag into them; so the tag
  // is set on the next line.
  pages->Add()->SetContainsOCRInfo(true);
  pages->Item(2)->SetTag("P=2");
  pages->Add();                                     // an empty page still counts
  pages->Add()->CopyASCIITextToPage(words, false);
  const std::string text = ExportASCIIText(ports, tag);
  // The result starts with the second page's words: the first page had a text file but no text,
  // and added no form feed.
  EXPECT_EQ(text.substr(0, 15), "Recognised P=2.");
  // Two are expected, one before the third page and one before the fourth.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
  EXPECT_EQ(text.substr(text.size() - 12), "Plain words.");
}

TEST_F(FormatsTest, SavingAPageDocumentAsTextTurnsTheWindowIntoThatFile) {
  const int16_t tag = OpenPages(2);
  auto pages = Doc(tag).CurrentSection->Pages();
  // Marking the pages as recognised makes the RTF come from the fake port, one sentence for each
  // page.
  pages->Item(1)->SetContainsOCRInfo(true);
  pages->Item(2)->SetContainsOCRInfo(true);
  // The path is noted before saving, because the document lets go of that file when it becomes a
  // text document.
  const std::string working = Doc(tag).WorkingFile;
  const std::string target = dir_ + "/pages.rtf";
  ASSERT_EQ(SaveAsTextFile(ports, modeState.modes, tag, target), fileModule::kSaved);
  const std::string saved = *zt::files::ReadFile(target);
  EXPECT_NE(saved.find("Recognised P=1."), std::string::npos);
  // The break between the two pages has to survive into the written file.
  EXPECT_NE(saved.find("\\page"), std::string::npos);
  EXPECT_NE(saved.find("Recognised P=2."), std::string::npos);
  app::DocModel& doc = Doc(tag);
  EXPECT_FALSE(doc.FormFileIsZNDLFile);
  EXPECT_EQ(doc.strFormFile, target);
  // Two pages have become one, which holds the whole text as RTF.
  EXPECT_EQ(PageCount(tag), 1);
  EXPECT_TRUE(doc.CurrentPage()->ContainsRTFText());
  // The working file of the old page document is deleted with it.
  EXPECT_FALSE(zt::files::IsRegularFile(working));
  EXPECT_TRUE(Shown().empty());  // a titled document loses its pictures without a question
}

// A text saved under a web page's name is written as a web page, its
// lines kept; any other name but the rich ones gets plain text.
TEST_F(FormatsTest, ATextSavedAsAWebPageIsWrittenAsOne) {
  zt::testing::WriteFile(dir_ + "/poem.txt", "First line\nSecond line\n");
  ASSERT_GT(fileModule::OpenFile(Docs(), dir_ + "/poem.txt"), 0);
  const int16_t tag = Docs().ActiveDocTag();
  struct Case {
    const char* name;
    bool html;
  } cases[] = {{"poem.htm", true}, {"poem.HTML", true}, {"poem.log", false}};
  for (const Case& c : cases) {
    const std::string target = dir_ + "/" + c.name;
    // The same window is saved three times, each time under a new name, so every save after the
    // first starts from the file written before.
    ASSERT_EQ(SaveAsTextFile(ports, modeState.modes, tag, target), fileModule::kSaved) << c.name;
    const std::string written = *zt::files::ReadFile(target);
    EXPECT_EQ(written.find("<html") != std::string::npos ||
                  written.find("<HTML") != std::string::npos,
              c.html)
        << c.name << ": " << written;
    // The second line has to be there in every format, not just the first.
    EXPECT_NE(written.find("Second line"), std::string::npos) << c.name;
  }
}

TEST_F(FormatsTest, UntitledScansAskBeforeTheirPicturesAreLostAndPicturesAskForOnePage) {
  Formats formats(ports, modeState.modes, conversion);
  // A new image document is untitled, which is the condition for the question about lost pictures.
  const int16_t tag = formats.NewImageFile(false);
  const std::string tiff = dir_ + "/scan.tif";
  doctest::WriteTiff(tiff, 1);
  auto pages = Doc(tag).CurrentSection->Pages();
  pages->Add()->CopyTextPictureToPage(tiff, false);
  // The page was added behind the document's back, so it is made current by hand; saving a picture
  // works on the current page.
  Doc(tag).SetCurrentPage(pages->Item(1));
  script.AnswerMessage(7);  // No
  // 7 is No: the result says declined, and no file was written.
  EXPECT_EQ(SaveAsTextFile(ports, modeState.modes, tag, dir_ + "/scan.txt"), fileModule::kDeclined);
  EXPECT_FALSE(zt::files::IsRegularFile(dir_ + "/scan.txt"));
  // One page: written without a question, the picture's own bytes.
  const std::string out = dir_ + "/page.tif";
  EXPECT_EQ(SaveCurrentPageAsPicture(Docs(), tag, out), fileModule::kSaved);
  // The TIFF goes through unchanged, byte for byte, with no new compression.
  EXPECT_EQ(*zt::files::ReadFile(out), *zt::files::ReadFile(tiff));
  // A second page is what brings up the question about saving the current page alone.
  pages->Add()->CopyTextPictureToPage(tiff, false);
  script.AnswerMessage(7);
  EXPECT_EQ(SaveCurrentPageAsPicture(Docs(), tag, dir_ + "/other.tif"), fileModule::kDeclined);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "All images will be lost!  Do you want to continue?",
                         "Only the current page will be saved.  Do you want to continue?"}));
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

// --- colour upgrade -----------------------------------------------------------------

TEST_F(LibraryTest, ColourUpgradeAsksRewritesOlderPagesAndMarksTheDocument) {
  const int16_t tag = OpenPages(3);
  auto pages = Doc(tag).CurrentSection->Pages();
  // One of three pages is in the older colour form, so the log can show that the others are left
  // alone.
  pages->Item(2)->SetContainsColorInfo(true);
  // The view stands on the last page, so the test can check that the upgrade leaves the user
  // there.
  fileModule::GoToPage(Docs(), tag, 3);
  Doc(tag).MarkClean();
  const std::string key = varModule::SettingsKey("User");
  struct Case {
    const char* setting;
    int answer;  // to the question; 0: none asked
    bool upgraded;
  } cases[] = {{"NO", 0, false}, {"whatever", 7, false}, {"Yes", 0, true}};
  // "NO" refuses without a question, an unknown word asks, and "Yes" goes ahead without asking.
  // The upgrading case comes last, because it uses up the one older page.
  for (const Case& c : cases) {
    varModule::SaveRegistrySetting(key, "ColorConvert", c.setting);
    ports.log.clear();
    const std::size_t asked = script.Messages().size();
    // An answer is laid ready only for the case that asks.
    if (c.answer) script.AnswerMessage(c.answer);
    ConvertV6ColorToV7Color(ports, tag);
    EXPECT_EQ(script.Messages().size(), asked + (c.answer ? 1 : 0)) << c.setting;
    EXPECT_EQ(Doc(tag).IsDirty(), c.upgraded) << c.setting;
    EXPECT_EQ(pages->Item(2)->ContainsColorJPEG(), c.upgraded) << c.setting;
  }
  // The log was cleared at the start of each case, so this is the last one alone: the single older
  // page is rewritten and the note places are halved once.
  EXPECT_EQ(ports.log, (std::vector<std::string>{"recompress P=2", "halve notes"}));
  EXPECT_FALSE(pages->Item(2)->ContainsColorInfo());
  EXPECT_EQ(Doc(tag).CurrentPage()->PageNumber(), 3);
  // Nothing left in the older form: no question, nothing changes.
  Doc(tag).MarkClean();
  // The setting would lead to a question, but with no older page left none comes up.
  varModule::SaveRegistrySetting(key, "ColorConvert", "ask");
  const std::size_t asked = script.Messages().size();
  ConvertV6ColorToV7Color(ports, tag);
  EXPECT_EQ(script.Messages().size(), asked);
  EXPECT_FALSE(Doc(tag).IsDirty());
}

// While the pages are rewritten the status bar keeps telling so and the
// busy pointer shows; a pointer the opening shows already stays.
TEST_F(LibraryTest, ColourUpgradeKeepsItsStatusAndTheBusyPointerWhilePagesAreRewritten) {
  const int16_t tag = OpenPages(3);
  varModule::SaveRegistrySetting(varModule::SettingsKey("User"), "ColorConvert", "yes");
  std::vector<std::string> seen;
  // Looks at the status text and the pointer during each page, through the hook of the fake port.
  ports.onRecompress = [&] {
    seen.push_back(services.statuses.back() + (services.hourglass ? " (busy)" : ""));
  };
  // One round starts with the normal pointer and one with the busy pointer already set by whoever
  // opens the document.
  for (const bool openersPointer : {false, true}) {
    auto pages = Doc(tag).CurrentSection->Pages();
    // The marks are set again in each round, because the upgrade before may have cleared them.
    pages->Item(1)->SetContainsColorInfo(true);
    pages->Item(3)->SetContainsColorInfo(true);
    services.hourglass = openersPointer;
    seen.clear();
    ConvertV6ColorToV7Color(ports, tag);
    // Two older pages give two looks, both with the message and the busy pointer.
    EXPECT_EQ(seen, (std::vector<std::string>(2, "Updating file, please wait... (busy)")));
    EXPECT_EQ(services.statuses.back(), "");
    // The pointer goes back to what it was before, not simply to normal; otherwise an opening
    // still under way would lose its busy pointer.
    EXPECT_EQ(services.hourglass, openersPointer);
    EXPECT_FALSE(Docs().StatusTextFrozen);
  }
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

TEST_F(FormatsTest, LinksOpenBesideTheirDocumentOrAreRefused) {
  std::filesystem::create_directories(dir_ + "/books");
  zt::testing::WriteFile(dir_ + "/books/story.htm", "<html><body><p>Story.</p></body></html>");
  zt::testing::WriteFile(dir_ + "/books/chapter2.htm", "<html><body><p>Two.</p></body></html>");
  zt::testing::WriteFile(dir_ + "/other.htm", "<html><body><p>Other.</p></body></html>");
  ASSERT_GT(fileModule::OpenFile(Docs(), dir_ + "/books/story.htm"), 0);
  const int16_t story = Docs().ActiveDocTag();
  // The bare name is looked up in the folder of the document that holds the link, not in the
  // current directory.
  EXPECT_TRUE(OpenURL(ports, story, "chapter2.htm"));
  EXPECT_EQ(Doc(Docs().ActiveDocTag()).GetMyFileName(), dir_ + "/books/chapter2.htm");
  // A full path outside that folder opens too.
  EXPECT_TRUE(OpenURL(ports, story, dir_ + "/other.htm"));
  // A web address is handed to the web port and gives false, since no document was opened. The
  // scheme is known in capital letters as well.
  EXPECT_FALSE(OpenURL(ports, story, "HTTP://example.org/page"));
  // This address is refused with a message and does not reach the web port, as the log below
  // shows.
  EXPECT_FALSE(OpenURL(ports, story, "https://example.org/page.pdf"));
  EXPECT_EQ(ports.log, (std::vector<std::string>{"web HTTP://example.org/page"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Cannot open \"https://example.org/page.pdf\"."}));
}

}  // namespace
}  // namespace fileFormats

namespace fileFormats {
namespace {

// --- with the office suite ------------------------------------------------------

// The ports and the documents beside the conversion control, as in the
// program.
struct OfficePorts final : FormatsWindows,
                           FormatsShownWindows,
                           FormatsPageView,
                           RecognisedPageTexts,
                           FormatsWeb {
  // Keeps the documents for OpenDocument and for the ports below; the other answers of this fake
  // are empty, as the test needs no log.
  explicit OfficePorts(app::Documents& d) : docs(d) {}
  operator FormatsPorts&() { return seams; }
  int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                       bool noRecent) override {
    return fileModule::OpenFile(docs, path, asNew, caption, noRecent);
  }
  void ShowDocumentWindow(int16_t) override {}
  void PrepareNewWindow(int16_t, bool) override {}
  void PlaceWindow(int16_t, bool) override {}
  void WarnScannerMissingOnce() override {}
  void UpdatePageSelection(int16_t) override {}
  void CheckItems(int16_t) override {}
  bool ConvertPageNum(const std::string&, int32_t&, int32_t) override { return false; }
  std::string RecognisedPageRtf(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {
    return {};
  }
  std::string RecognisedPageText(int16_t, int32_t) override { return {}; }
  bool RecompressColourPage(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {
    return false;
  }
  void HalveNotePlaces(int16_t) override {}
  void ReadTheWeb(const std::string&) override {}
  uint32_t ColorNumberToRGB(int16_t) override { return 0; }
  // The real conversion control, where the other tests use the fake one.
  transmuto::CTransmutoCtrl control;
  app::Documents& docs;
  // Declared last, so that docs is set before it is used here.
  FormatsPorts seams{docs, *this, *this, *this, *this, *this};
};

TEST_F(FormatsTest, WordProcessorFilesOpenAndExportThroughTheOfficeSuite) {
  // Without the suite there is nothing to test, so the test is skipped and not failed.
  if (!zt::shell::OfficeAvailable()) GTEST_SKIP() << "no office suite";
  OfficePorts office{Docs()};
  services.convertToRtf = [&](const std::string& path) {
    const std::string rtf = fileModule::GetUniqueFileNameInTemp(Docs(), "ZND", "rtf");
    // Any file of that name is removed first, so that finding one after the conversion proves it
    // was just written.
    fileModule::SafeKill(rtf);
    office.control.ConvertFileEx(path, rtf, 0, office.control.RTFOutputIdentifier(), 0);
    // An empty path tells the opener that the conversion failed, and the control's reason goes
    // with it.
    return app::ConvertedDocument{zt::files::IsRegularFile(rtf) ? rtf : std::string(),
                                  office.control.FailureReason()};
  };
  // An .odt made by the suite from RTF, opened as a text document.
  zt::testing::WriteFile(dir_ + "/essay.rtf", "{\\rtf1\\ansi Rivers carry water to the sea.\\par}");
  // The suite itself makes the .odt, so no prepared file is needed.
  const zt::shell::OfficeResult odt = zt::shell::OfficeConvert(dir_ + "/essay.rtf", "odt", dir_, 180000);
  ASSERT_TRUE(odt.ok) << odt.error;
  ASSERT_GT(fileModule::OpenFile(Docs(), odt.produced), 0);
  const int16_t tag = Docs().ActiveDocTag();
  EXPECT_NE(Doc(tag).View().TextBox().Text().find("Rivers carry water"), std::string::npos);
  // Exported as .docx, and that file opened again.
  const std::string docx = dir_ + "/essay.docx";
  services.fileDialog = [&](int, const std::string&, int, const std::string&,
                            const std::string&) { return docx; };
  frmExport dialog(office, office.control);
  script.OnModal([&](Form&) {
    // The format is found by its name, so the test does not depend on where it stands in the list.
    for (int i = 0; i < dialog.comboExportFormats.ListCount(); ++i)
      if (dialog.comboExportFormats.List(i) == "MS Word 2007") user::Choose(dialog.comboExportFormats, i);
    user::Press(dialog.cmdExportOK);
  });
  dialog.Show(true);
  ASSERT_TRUE(zt::files::IsRegularFile(docx)) << (Shown().empty() ? "" : Shown().back());
  // The first window is closed before the export is opened, so the words checked below come from
  // the .docx.
  Docs().Unload(tag);
  ASSERT_GT(fileModule::OpenFile(Docs(), docx), 0);
  EXPECT_NE(Doc(Docs().ActiveDocTag()).View().TextBox().Text().find("Rivers carry water"),
            std::string::npos);
  // The file the export used on the way is gone from the target's folder.
  EXPECT_TRUE(Matching(dir_, "Z~TX*").empty());
}

}  // namespace
}  // namespace fileFormats
