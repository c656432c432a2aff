// Zandrel Tessaly - GPL-3.0-or-later
// TextBoxModule over real rich-text boxes in windows filled by hand.
#include "app/textedit/textboxmodule.h"

#include <gtest/gtest.h>

#include "platform/testing/notices.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/textedit/textwindow.h"
#include "app/textedit/wordconverter.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace TextBoxModule {
namespace {

using ATX45Lib::ATX45;
using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Checks the text-box functions on real ATX45 boxes while the window, the document list and the
// main frame around them are replaced by plain in-memory doubles. The fixture hands one host
// object to TextWindows in both of its roles, so a call made with tag 1 finds the window through
// the host, works on box1 and leaves its traces in public fields that the test then reads.
// Functions that take a box directly are called without the host. The doubles hold state between
// calls, so a test that makes several calls clears or puts back what the next one depends on.
class FakeWindow : public TextWindow {
 public:
  explicit FakeWindow(const std::string& name)
      : form(name), box1(form.Add<ATX45>("TextBox1")), box2(form.Add<ATX45>("TextBox2")) {
    form.Resize(8000, 6000);
    box1.Move(0, 0, 8000, 5000);
    box2.Move(0, 5000, 8000, 1000);
  }
  // No test changes inUse, so this and TextBox1() give the same box, and code that uses either one
  // is seen through box1.
  ATX45& TextBox() override { return *inUse; }
  ATX45& TextBox1() override { return box1; }
  ATX45& TextBox2() override { return box2; }
  std::vector<ATX45*> MadeTextBoxes() override { return {&box1, &box2}; }
  void SetWriteProtect(int16_t value) override {
    box1.SetWriteProtect(value);
    box2.SetWriteProtect(value);
  }
  bool IsUntitled() const override { return untitled; }
  void SetIsRTFText() override { kind = "rich"; }
  void SetIsASCIIText() override { kind = "plain"; }
  int32_t TextPages() const override { return pages; }
  void SetTextPages(int32_t p) override { pages = p; }
  int32_t PageOffset() const override { return offset; }
  int32_t LeftMargin() override { return 300; }
  // Negative on purpose: TextBoxSelectGetRect takes the absolute value, so the expected rectangle
  // has 45 added across, not taken away.
  int32_t Left() const override { return -45; }
  int32_t Top() const override { return 600; }
  bool IsMinimized() const override { return minimized; }
  bool IsMaximized() const override { return maximized; }
  int32_t TextBoxTop() override { return 100; }
  bool RulerVisible() const override { return ruler; }
  int32_t RulerHeight() const override { return 495; }
  void SizeDocControls() override { ++sized; }
  void SetPointerOnAll(int16_t code) override {
    // Throws before the code is stored, so a window that refuses keeps the pointer value it had.
    if (refusePointer) throw std::runtime_error("no pointer here");
    pointer = code;
  }
  void ResetCloseImage() override { ++closeImageResets; }

  // The form must stay declared before the boxes: they are references to controls added to it, and
  // members are initialised in declaration order. inUse takes the address of box1 and so comes
  // after it.
  zt::forms::Form form;
  ATX45& box1;
  ATX45& box2;
  ATX45* inUse = &box1;
  bool untitled = false;
  std::string kind;
  int32_t pages = 0;
  int32_t offset = 0;
  bool minimized = false;
  bool maximized = false;
  bool ruler = false;
  int sized = 0;
  int16_t pointer = -1;
  bool refusePointer = false;
  int closeImageResets = 0;
};

class FakeTextPorts : public TextDocuments, public TextFrame {
 public:
  // An unknown tag gives null, which the callers answer with their empty result, as the test with
  // tag 99 shows.
  TextWindow* TextWindowOf(int32_t tag) override {
    const auto it = windows.find(tag);
    return it == windows.end() ? nullptr : it->second.get();
  }
  std::vector<int32_t> OpenDocTags() override {
    std::vector<int32_t> tags;
    for (const auto& [tag, w] : windows) tags.push_back(tag);
    return tags;
  }
  // Zero stands for no active document; TextBoxResize then stops before it looks at a window.
  int16_t ActiveDocTag() override { return static_cast<int16_t>(active); }
  void SetCurrentDocTag(int32_t tag) override { current = tag; }
  int16_t MousePointer() override { return mainPointer; }
  void SetMousePointer(int16_t code) override {
    mainPointer = code;
    // The history tells a pointer that was set and restored from one that was never touched; the
    // final value alone would be the same.
    pointers.push_back(code);
  }
  int32_t MainLeft() override { return 1000; }
  int32_t MainTop() override { return 2000; }
  int32_t ToolbarAreaHeight() override { return 1500; }
  int32_t CaptionAndFrameHeight() override { return 400; }
  int32_t BorderAndFrameWidth() override { return 60; }
  void SetLastPageCaption(const std::string& caption) override { lastPage = caption; }
  void SetTBPageNumber(int32_t page, int32_t offset) override { pageBox = page + offset; }
  void ShowPageStatus(int32_t, int32_t, int32_t) override {}
  void MarkConversionListStale() override { stale = true; }
  bool UseWord() override { return true; }

  // The first window added becomes the active one. The returned reference stays good while more
  // tags are added, because the map owns the windows through pointers; adding the same tag again
  // would destroy the earlier window.
  FakeWindow& Add(int32_t tag) {
    windows[tag] = std::make_unique<FakeWindow>("frmChildDoc" + std::to_string(tag));
    if (active == 0) active = tag;
    return *windows[tag];
  }

  std::map<int32_t, std::unique_ptr<FakeWindow>> windows;
  int32_t active = 0;
  int32_t current = 0;
  int16_t mainPointer = 0;
  std::vector<int16_t> pointers;
  std::string lastPage;
  int32_t pageBox = 0;
  bool stale = false;
};

class TextBoxModuleTest : public ::testing::Test {
 protected:
  // w is bound to a window inside host, so host must be declared before it.
  TextBoxModuleTest() : w(host.Add(1)), dir(MakeTempDir("textedit")) {}
  ATX45& Box() { return w.box1; }
  std::vector<std::string> Messages() const { return notices.texts; }

  zt::testing::RecordedNotices notices;
  zt::forms::DialogScript script;
  FakeTextPorts host;
  // The windows' word-processor converter: the test's, else LibreOffice.
  WordConverter toWord;
  // The lambda reads toWord when a save runs, not when the fixture is built, so a test can assign
  // its own converter later and the windows will use it.
  TextWindows windows{host, host, [this](const std::string& rtf, const std::string& target, int32_t f) {
                        return ConvertRtfToWord(toWord, rtf, target, f);
                      }};
  FakeWindow& w;
  std::string dir;
};

TEST_F(TextBoxModuleTest, OpeningFilesOfEveryKind) {
  WriteFile(dir + "/a.rtf", "{\\rtf1 {\\b rich} text}");
  WriteFile(dir + "/b.txt", "plain\r\ntext");
  WriteFile(dir + "/c.rtf", "not rtf at all");
  WriteFile(dir + "/d.htm", "<p>page</p>");
  WriteFile(dir + "/e.rtf", "{\\rtf1 cut off{");

  windows.TextBoxOpenFile(1, dir + "/a.rtf", ATX45Lib::kDataRtf);
  EXPECT_EQ(host.current, 1);
  EXPECT_EQ(w.kind, "rich");
  EXPECT_EQ(Box().Text(), "rich text");

  // The kind comes from the file's extension, not from the data type passed in: .txt in a titled
  // window is plain text.
  windows.TextBoxOpenFile(1, dir + "/b.txt", ATX45Lib::kDataPlain);
  EXPECT_EQ(w.kind, "plain");
  EXPECT_EQ(Box().Text(), "plain\r\ntext");
  // An untitled window is made rich whatever the name and data type, so the same .txt file now
  // gives the other kind.
  w.untitled = true;
  windows.TextBoxOpenFile(1, dir + "/b.txt", ATX45Lib::kDataPlain);
  EXPECT_EQ(w.kind, "rich");

  // An RTF file that is no RTF is read as plain text.
  windows.TextBoxOpenFile(1, dir + "/c.rtf", ATX45Lib::kDataRtf);
  // TextBoxLoadFile tries a failed RTF load again as plain data, so this open counts as a success
  // and shows no message.
  EXPECT_EQ(Box().Text(), "not rtf at all");
  windows.TextBoxOpenFile(1, dir + "/d.htm", ATX45Lib::kDataHtml);
  EXPECT_EQ(Box().Text(), "page");
  EXPECT_TRUE(Messages().empty());

  // Failures leave the box empty and say so; an HTML file that cannot be
  // read is one too.
  windows.TextBoxOpenFile(1, dir + "/missing.rtf", ATX45Lib::kDataRtf);
  // The box still held the page from the step before; it is cleared before the load and again
  // after the failure.
  EXPECT_EQ(Box().TextLength(), 0);
  windows.TextBoxOpenFile(1, dir + "/missing.htm", ATX45Lib::kDataHtml);
  EXPECT_EQ(Box().TextLength(), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Error opening file!", "Error opening file!"}));
  // 48 is the exclamation icon with a single OK button.
  EXPECT_EQ(notices.seen[0].style, 48);
  EXPECT_FALSE(TextBoxLoadFile(Box(), dir + "/missing.txt", ATX45Lib::kDataPlain));

  // A damaged file shows what could be read, and says that the rest is
  // missing.
  windows.TextBoxOpenFile(1, dir + "/e.rtf", ATX45Lib::kDataRtf);
  // A damaged load still answers true, so the box is not cleared as it is after a failure; the
  // message comes from the separate check for damage.
  EXPECT_EQ(Box().Text(), "cut off");
  EXPECT_EQ(Messages().back().rfind("Part of this file is damaged", 0), 0u);
}

TEST_F(TextBoxModuleTest, SavingKeepsTheBoxAsItWas) {
  // Both markers are in capitals, while the search is for small letters, so the cut must ignore
  // case.
  Box().SetFText("{\\rtf1 {\\*\\zndr 1\\MARGR0\\MARGL0}a{\\*\\zndr 2\\MARGR0\\MARGL0}b line\\par two}");
  Box().SetSelStart(2);
  Box().SetSelLength(3);
  // A save selects the whole text and switches the selection type and the write protection, so all
  // four settings here differ from what it leaves behind while it works.
  Box().SetSelFType(ATX45Lib::kSelRtfOpen);
  Box().SetWriteProtect(ATX45Lib::kReadOnly);
  ASSERT_TRUE(SaveTextBoxToFile(Box(), dir + "/out.rtf", kFormatRtf));
  EXPECT_EQ(Box().SelStart(), 2);
  EXPECT_EQ(Box().SelLength(), 3);
  EXPECT_EQ(Box().SelFType(), ATX45Lib::kSelRtfOpen);
  EXPECT_EQ(Box().WriteProtect(), ATX45Lib::kReadOnly);
  // The first margin marker goes; a second stays.
  const std::string rtf = ReadFile(dir + "/out.rtf");
  // When a marker is found, the file is written from the edited RTF string and not by the box's
  // own save.
  EXPECT_NE(rtf.find("{\\*\\zndr 1}a"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\*\\zndr 2\\MARGR0\\MARGL0}b"), std::string::npos) << rtf;

  ASSERT_TRUE(SaveTextBoxToFile(Box(), dir + "/out.txt", kFormatPlain));
  // Plain text is saved before the marker step is reached; the paragraph end comes out as CR LF
  // and the marker groups leave nothing in the text.
  EXPECT_EQ(ReadFile(dir + "/out.txt"), "ab line\r\ntwo");
  // A page's name gets HTML.
  ASSERT_TRUE(SaveTextBoxToFile(Box(), dir + "/out.html", kFormatRtf));
  // The page extension wins over the RTF format that was asked for. It would not win over the
  // plain format.
  EXPECT_NE(ReadFile(dir + "/out.html").find("<html"), std::string::npos);
  // A failed save answers false and still puts the box back.
  EXPECT_FALSE(SaveTextBoxToFile(Box(), dir + "/no/such/folder/x.rtf", kFormatRtf));
  EXPECT_EQ(Box().SelStart(), 2);
  EXPECT_EQ(Box().WriteProtect(), ATX45Lib::kReadOnly);
}

TEST_F(TextBoxModuleTest, WordNamesGetWordDocuments) {
  Box().SetText("text for a word processor");
  std::vector<std::string> seen;
  std::vector<int32_t> flags;
  // Steers the converter below: zero or more writes the target and reports success, a negative
  // value writes nothing and reports failure.
  int32_t answer = 0;
  toWord = [&](const std::string& rtf, const std::string& target, int32_t f) {
    // The RTF has to be read during the call, because the save deletes its temporary file before
    // it returns.
    seen.push_back(ReadFile(rtf));
    flags.push_back(f);
    EXPECT_NE(rtf.find("/ZNDLTemp"), std::string::npos);
    if (answer >= 0) WriteFile(target, "PK converted");
    return answer;
  };
  // A .doc name holds the RTF itself: the converter is not run.
  ASSERT_TRUE(SaveTextBoxToFile(Box(), dir + "/a.doc", kFormatRtf, false, toWord));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ReadFile(dir + "/a.doc").rfind("{\\rtf1", 0), 0u);
  // A .docx name is saved as a word-processor document even with format 3.
  ASSERT_TRUE(SaveTextBoxToFile(Box(), dir + "/a.docx", kFormatRtf, true, toWord));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("text for a word processor"), std::string::npos);
  // A single 1 shows that useWord was passed on as the flag and that a first success is not
  // followed by a second try.
  EXPECT_EQ(flags, std::vector<int32_t>{1});
  EXPECT_EQ(ReadFile(dir + "/a.docx"), "PK converted");
  // The box carries the temporary file's name during the conversion, so the save has to give it
  // the target's name back.
  EXPECT_EQ(Box().FileName(), dir + "/a.docx");
  // The temporary RTF is gone.
  for (const auto& e : std::filesystem::directory_iterator(app::Paths.TempFolder.empty()
                                                               ? zt::roots::TempDir()
                                                               : app::Paths.TempFolder))
    EXPECT_EQ(e.path().filename().string().rfind("ZNDLTemp", 0), std::string::npos);

  // A failing conversion is tried once more without flags, then the save
  // fails and the old file stays.
  answer = -1;
  flags.clear();
  // The host's UseWord answers true, so the first try has flag 1 and the second flag 0.
  windows.TextBoxSaveFile(1, dir + "/a.docx", kFormatWord);
  EXPECT_EQ(flags, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(ReadFile(dir + "/a.docx"), "PK converted");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file!"});
  // 16 is the critical icon with a single OK button.
  EXPECT_EQ(notices.seen[0].style, 16);
  // The converter still fails here, so the temporary file is removed and an empty path is returned
  // in its place.
  EXPECT_EQ(windows.SaveTextBoxToTempFile(1, kFormatWord), "");
}

TEST_F(TextBoxModuleTest, TemporaryFilesAndTheConversionList) {
  Box().SetText("temp");
  const std::string a = windows.SaveTextBoxToTempFile(1, kFormatPlain);
  const std::string b = windows.SaveTextBoxToTempFile(1, kFormatRtf);
  ASSERT_FALSE(a.empty());
  // The first file still exists when the second name is chosen, and a name is taken by creating
  // its file, so the two cannot be the same.
  EXPECT_NE(a, b);
  EXPECT_NE(a.find("/ZNDtemp"), std::string::npos);
  EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
  EXPECT_EQ(ReadFile(a), "temp");
  EXPECT_EQ(ReadFile(b).rfind("{\\rtf1", 0), 0u);
  // A temporary file that was saved well belongs to the caller, who has to delete it.
  std::filesystem::remove(a);
  std::filesystem::remove(b);

  app::Paths.SettingsFolder = dir;
  // The name differs from CvtToTiff.dat in case alone, which the comparison ignores. The list is
  // marked stale before the save is tried.
  windows.TextBoxSaveFile(1, dir + "/cvttotiff.DAT", kFormatPlain);
  EXPECT_TRUE(host.stale);
}

// length characters of words and paragraphs as a book has them, which the
// box keeps as they are (it breaks a longer word or paragraph).
std::string Prose(std::size_t length, char letter) {
  std::string text(length, letter);
  for (std::size_t i = 0; i < length; ++i) {
    // Index 9999 meets this condition too, so the blank must be set before the line feed that
    // overwrites it.
    if (i % 100 == 99) text[i] = ' ';
    if (i % 10000 == 9998) text[i] = '\r';
    if (i % 10000 == 9999) text[i] = '\n';
  }
  // A length such as 9999 would cut the text between CR and LF; the lone CR at its end is turned
  // back into a letter.
  if (!text.empty() && text.back() == '\r') text.back() = letter;
  return text;
}

TEST_F(TextBoxModuleTest, LongTextsReadInSlices) {
  // These lengths lie around the 28000 characters of a slice: up to one slice the text is read
  // whole, 28001 needs a second slice of one character and 56001 a third.
  for (int32_t length : {0, 27999, 28000, 28001, 56001}) {
    const std::string text = Prose(static_cast<std::size_t>(length), 'x');
    Box().SetText(text);
    EXPECT_TRUE(windows.GetTextBoxText(1) == text) << length;
  }
  // A paragraph end whose CR ends a slice comes once, and the next slice
  // starts after its LF; a non-ASCII letter counts one.
  // (Appended piece by piece: GCC 12 misreads the chain of + as a bounds fault.)
  std::string text = Prose(27999, 'a');
  // The CR is at index 27999, the last of the first slice. That slice gets the LF added, so the
  // second starts at 28001, and its 28000 letters end just before the third at 56001.
  text += "\r\n";
  text += Prose(28000, 'b');
  // The accented letter is two bytes in UTF-8 but one character in the buffer, where the slice
  // positions count.
  text += "\r\n\u00e9z";
  Box().SetText(text);
  Box().SetSelStart(5);
  Box().SetSelLength(2);
  host.pointers.clear();
  EXPECT_TRUE(windows.GetTextBoxText(1) == text);
  EXPECT_EQ(Box().SelStart(), 5);
  EXPECT_EQ(Box().SelLength(), 2);
  // One hourglass and one restore for the whole read, however many slices it takes.
  EXPECT_EQ(host.pointers, (std::vector<int16_t>{11, 0}));
  // An hourglass already showing stays.
  host.mainPointer = 11;
  host.pointers.clear();
  windows.GetTextBoxText(1);
  // The read found an hourglass it did not set, so it neither sets nor restores one; an outer
  // operation keeps its pointer.
  EXPECT_TRUE(host.pointers.empty());
  host.mainPointer = 0;
  EXPECT_EQ(windows.GetTextBoxText(99), "");
}

TEST_F(TextBoxModuleTest, SelectingAndTheScreenRectangle) {
  Box().SetText("first line\r\nsecond line");
  Box().SetWriteProtect(ATX45Lib::kReadOnly);
  // A negative start becomes 0 and the length stays 3; it is not shortened by the five missing
  // characters.
  windows.TextBoxSelect(1, -5, 3);
  EXPECT_EQ(Box().SelStart(), 0);
  EXPECT_EQ(Box().SelLength(), 3);
  windows.TextBoxSelect(1, 4, 1000);
  EXPECT_EQ(Box().SelStart(), 4);
  // The length is cut to the text's 23 characters, and from position 4 the selection ends with the
  // text, after 19.
  EXPECT_EQ(Box().SelLength(), Box().TextLength() - 4);
  EXPECT_EQ(Box().WriteProtect(), ATX45Lib::kReadOnly);
  // Tag 0 returns before a box is touched, so the selection from the call before remains.
  windows.TextBoxSelect(0, 1, 1);
  EXPECT_EQ(Box().SelStart(), 4);

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Position 12 is the start of the second paragraph, after 10 letters and CR LF, and the 6
  // characters are its first word. Hence paragraph 1, characters 0 and 6, in the expected values
  // below.
  windows.TextBoxSelectGetRect(1, 12, 6, left, top, right, bottom);
  EXPECT_EQ(Box().SelStart(), 12);
  EXPECT_EQ(Box().SelLength(), 6);
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, lineTop = 0, height = 0;
  Box().CurToXY(1, 0, x0, y0);
  Box().CurToXY(1, 6, x1, y1);
  Box().LineTopHeight(1, 0, lineTop, height);
  // Origin: |-45| + 1000 + 300 + 60 across; 2000 + 1500 + 100 + 600 + 400
  // down, in a window in its normal state.
  EXPECT_EQ(left, x0 + 45 + 1000 + 300 + 60);
  EXPECT_EQ(right, x1 + 45 + 1000 + 300 + 60);
  EXPECT_EQ(top, y0 + 2000 + 1500 + 100 + 600 + 400);
  EXPECT_EQ(bottom, y1 + height + 2000 + 1500 + 100 + 600 + 400);
  w.maximized = true;
  w.ruler = true;
  windows.TextBoxSelectGetRect(1, 12, 6, left, top, right, bottom);
  // A maximized window drops its own top of 600 and the caption's 400, and the visible ruler adds
  // 495.
  EXPECT_EQ(top, y0 + 2000 + 1500 + 100 + 495);
  // A mixed font size gives the fixed 432; a known one gives 27 for each point, so 12 gives 324.
  EXPECT_EQ(LineHeightFallback(ATX45Lib::kMixed), 432);
  EXPECT_EQ(LineHeightFallback(12), 324);
  windows.TextBoxSelectGetRect(0, 1, 1, left, top, right, bottom);
  // The four results are set to zero before the tag is checked, so no values from an earlier call
  // are left.
  EXPECT_EQ(left, 0);
}

TEST_F(TextBoxModuleTest, WordSpacingKeepsTheSelectionOnItsWordAndTheFormat) {
  Box().SetFText("{\\rtf1 {\\b one two three}}");
  Box().SetWriteProtect(ATX45Lib::kReadOnly);
  Box().SetSelStart(4);
  Box().SetSelLength(3);
  ChangeWordSpacing(Box(), true);
  EXPECT_EQ(Box().Text(), "one  two  three");
  // The word moved from position 4 to 5 when the first gap grew; the selection is carried through
  // the rewrite and still covers it.
  EXPECT_EQ(Box().SelText(), "two");
  EXPECT_NE(Box().FontBold(), 0);
  EXPECT_EQ(Box().WriteProtect(), ATX45Lib::kReadOnly);
  ChangeWordSpacing(Box(), false);
  EXPECT_EQ(Box().Text(), "one two three");
  EXPECT_EQ(Box().SelText(), "two");
  // Single blanks cannot narrow further.
  ChangeWordSpacing(Box(), false);
  EXPECT_EQ(Box().Text(), "one two three");
}

TEST_F(TextBoxModuleTest, CaretLocksAndLines) {
  Box().SetText("one two\r\nthree");
  windows.HideCaretAt(4);
  EXPECT_EQ(Box().SelStart(), 4);
  EXPECT_EQ(Box().CaretWidth(), 0);
  windows.LockTextBoxes(1);
  EXPECT_EQ(w.box1.WriteProtect(), ATX45Lib::kReadOnly);
  EXPECT_EQ(w.box2.WriteProtect(), ATX45Lib::kReadOnly);
  windows.UnlockTextBoxes(1);
  EXPECT_EQ(w.box1.WriteProtect(), ATX45Lib::kEditable);
  Box().SetSelStart(2);
  // Position 10 is in the second line, which starts at 9 after seven characters and CR LF; lines
  // count from 0.
  EXPECT_EQ(windows.GetLineNumberAtPos(10), 1);
  EXPECT_EQ(Box().SelStart(), 2);
}

TEST_F(TextBoxModuleTest, TextPages) {
  EXPECT_EQ(windows.TextBoxPageCount(1), 1);  // an empty text has one page
  windows.TextBoxGoTopage(1, 1);
  EXPECT_EQ(Box().CurPar(), 0);
  EXPECT_EQ(Box().CurChar(), 0);

  std::string text;
  for (int i = 0; i < 200; ++i) text += "Paragraph " + std::to_string(i) + "\r\n";
  text += "last";
  Box().SetText(text);
  const int32_t pages = windows.TextBoxPageCount(1);
  // With at least three pages, page 2 is neither the first nor the last, so the steps below take
  // different branches.
  ASSERT_GE(pages, 3);
  // The first paragraph of each page.
  std::vector<int32_t> firsts(static_cast<std::size_t>(pages), -1);
  // Going from the last paragraph to the first lets the lowest paragraph of a page write its entry
  // last. PageNumber counts from 0, so page 2 is at index 1.
  for (int32_t p = Box().NumParagraphs() - 1; p >= 0; --p) {
    Box().SetCurPar(p);
    firsts[static_cast<std::size_t>(Box().PageNumber())] = p;
  }
  // The branch depends on the page the caret starts from. From the last page itself, the next call
  // would walk back to that page's first paragraph and not stay on the last one.
  Box().SetCurPar(0);
  windows.TextBoxGoTopage(1, pages);  // exactly the last page: the last paragraph
  EXPECT_EQ(Box().CurPar(), Box().NumParagraphs() - 1);
  // Going back steps one paragraph past the start of the page and then one forward again.
  windows.TextBoxGoTopage(1, 2);  // back to page 2: its first paragraph
  EXPECT_EQ(Box().CurPar(), firsts[1]);
  EXPECT_EQ(Box().CurChar(), 0);
  // The target is cut to the last page after the test for exactly the last page, so the caret
  // walks forward and stops at the first paragraph it meets there.
  windows.TextBoxGoTopage(1, pages + 5);  // beyond the last: the last page's first paragraph
  EXPECT_EQ(Box().CurPar(), firsts[static_cast<std::size_t>(pages - 1)]);
  windows.TextBoxGoTopage(1, 1);
  EXPECT_EQ(Box().SelStart(), 0);

  w.offset = 10;
  // The page box shows the caret's page, so the caret must be at the end for it to match the last
  // page.
  Box().SetSelStart(Box().TextLength());
  windows.UpdateTextPageCount(1);
  // The window stores the bare count; the offset is added for the captions alone.
  EXPECT_EQ(w.pages, pages);
  EXPECT_EQ(host.lastPage, std::to_string(pages + 10));
  EXPECT_EQ(host.pageBox, pages + 10);
}

// The document model asks whether the busy pointer shows before it shows
// its own: only the main window's hourglass counts.
TEST_F(TextBoxModuleTest, BusyPointerAsTheDocumentsSeeIt) {
  EXPECT_FALSE(windows.IsMouseHourglass());
  windows.ShowHourglass(true);
  EXPECT_TRUE(windows.IsMouseHourglass());
  windows.ShowHourglass(false);
  EXPECT_FALSE(windows.IsMouseHourglass());
  windows.SetMousePointer(kPointerCustom);
  EXPECT_FALSE(windows.IsMouseHourglass());
  // Set on the host directly, which shows that the answer is read from the frame and not from
  // something TextWindows remembers.
  host.mainPointer = kPointerHourglass;
  EXPECT_TRUE(windows.IsMouseHourglass());
}

TEST_F(TextBoxModuleTest, PointersOverTheWholeProgram) {
  FakeWindow& other = host.Add(2);
  windows.SetMousePointer(kPointerCustom);
  EXPECT_EQ(host.mainPointer, kPointerCustom);
  EXPECT_EQ(w.pointer, kPointerCustom);
  EXPECT_EQ(other.pointer, kPointerCustom);
  EXPECT_EQ(w.box1.TextAreaPointer(), 10);  // 10 on the text, not 99
  EXPECT_EQ(other.box2.TextAreaPointer(), 10);
  EXPECT_EQ(w.closeImageResets, 1);
  // Restoring does not look for an hourglass first, as setting does; otherwise a busy pointer
  // could never be taken away.
  windows.RestoreMousePointer();
  EXPECT_EQ(host.mainPointer, 0);
  EXPECT_EQ(other.pointer, 0);
  EXPECT_EQ(w.box1.TextAreaPointer(), 3);
  EXPECT_EQ(w.box2.SecondPointer(), 13);
  windows.SetMousePointer(kPointerHourglass);
  windows.SetMousePointer(2);  // the hourglass stays until it is restored
  EXPECT_EQ(host.mainPointer, kPointerHourglass);
  EXPECT_EQ(w.pointer, kPointerHourglass);
  // Without this the hourglass would make the next SetMousePointer return at once and no window
  // would be asked.
  windows.RestoreMousePointer();

  // A window that refuses its pointer is reported; the others take theirs.
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  w.refusePointer = true;
  // Restoring resets the close image too, so the count is compared with its value just before the
  // call.
  const int resets = w.closeImageResets;
  windows.SetMousePointer(kPointerCustom);
  // The reporter holds a reference to the local list, so it is removed before the test can end.
  zt::SetReporter(nullptr);
  EXPECT_EQ(reports, std::vector<std::string>{"TextBoxModule::SetMousePointer"});
  EXPECT_EQ(other.pointer, kPointerCustom);
  // The window that refused still gets its later step: a failure ends one step, not the rest of
  // the window's.
  EXPECT_EQ(w.closeImageResets, resets + 1);
  w.refusePointer = false;
  windows.RestoreMousePointer();

  other.minimized = true;
  windows.TextBoxResize();
  EXPECT_EQ(w.sized, 1);
  EXPECT_EQ(other.sized, 0);
  // The second window is still minimized and the first now has a hidden box, so neither is sized.
  w.box1.SetVisible(false);
  windows.TextBoxResize();
  EXPECT_EQ(w.sized, 1);
  // Without an active document nothing is sized, although the first window's box is visible again.
  host.active = 0;
  w.box1.SetVisible(true);
  windows.TextBoxResize();
  EXPECT_EQ(w.sized, 1);
}

}  // namespace
}  // namespace TextBoxModule
