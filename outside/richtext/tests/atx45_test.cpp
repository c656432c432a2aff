// Zandrel Tessaly - GPL-3.0-or-later
// The box on a form, offscreen: what the user does reaches the text and
// the box's events; what the program does moves the window's caret.
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument_p.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "outside/richtext/tests/longtext.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/windowshortcuts.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace ATX45Lib {
namespace {

struct Event {
  int16_t code;
  int32_t first;
  int32_t second;
  bool operator==(const Event&) const = default;
};

class BoxTest : public ::testing::Test {
 protected:
  BoxTest() : form("frmChildDoc"), box(form.Add<ATX45>("TextBox1")) {
    form.Resize(6000, 4000);
    box.Move(0, 0, 6000, 4000);
    form.Show();
    box.ATXChange = [this](int16_t code, int32_t first, int32_t second) {
      events.push_back({code, first, second});
    };
  }
  QTextEdit* Widget() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* t = qobject_cast<QTextEdit*>(w); t && t->objectName() == "TextBox1") return t;
    return nullptr;
  }
  void Pump() { zt::forms::Runtime::DoEvents(); }

  zt::forms::Form form;
  ATX45& box;
  std::vector<Event> events;
};

TEST_F(BoxTest, TypingEditsTheTextAndTellsOfIt) {
  box.SetText("ab");
  box.SetSelStart(1);
  Pump();
  events.clear();
  box.SendKey('X', 1);
  Pump();
  EXPECT_EQ(box.Text(), "aXb");
  EXPECT_EQ(box.SelStart(), 2);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), (Event{kChangeTyped, 1, 1}));
  // The program's own changes are not told.
  events.clear();
  box.SetSelText("zz");
  box.SetFontColor(0x0000FF);
  Pump();
  for (const Event& e : events) EXPECT_NE(e.code, kChangeText);
  for (const Event& e : events) EXPECT_NE(e.code, kChangeTyped);
  // Enter is a paragraph end in the box, not the form's default button.
  auto& ok = form.Add<zt::forms::CommandButton>("cmdOK");
  ok.SetDefault(true);
  bool pressed = false;
  ok.Click = [&] { pressed = true; };
  box.SendKey(13, 0);
  EXPECT_FALSE(pressed);
  EXPECT_EQ(box.NumParagraphs(), 2);
}

// Enter on an empty line ends a paragraph like anywhere else, and the
// new line keeps the text's format.
TEST_F(BoxTest, EnterOnAnEmptyLineEndsAParagraphInItsFormat) {
  box.SetText("One\r\n");
  box.SetSelStart(0);
  box.SetSelLength(box.TextLength());
  box.SetFontBold(kTrue);
  box.SetFontSize(20);
  box.SetSelStart(0);
  Pump();
  box.SendKey(35, 2);  // Ctrl+End: the empty last line
  box.SendKey(13, 0);
  box.SendKey(13, 0);
  box.SendKey('X', 1);
  Pump();
  EXPECT_EQ(box.Text(), "One\r\n\r\n\r\nX");
  box.SetSelStart(box.TextLength() - 1);
  box.SetSelLength(1);
  EXPECT_EQ(box.FontBold(), kTrue);
  EXPECT_EQ(box.FontSize(), 20);
  // Protected, the key changes nothing.
  box.SetWriteProtect(kReadOnly);
  box.SetSelStart(5);
  box.SendKey(13, 0);
  Pump();
  EXPECT_EQ(box.Text(), "One\r\n\r\n\r\nX");
}

// Removing a selection with a key that leaves its line empty keeps the
// removed text's format for what is typed next, and the box reads it at
// the caret: the whole text or a middle line, by Backspace or Delete.
TEST_F(BoxTest, ALineEmptiedByAKeyTypesOnInTheRemovedFormat) {
  struct Case {
    const char* text;
    int32_t from, length;
    int key;
    const char* after;
  };
  const Case cases[] = {
      {"Hello", 0, 5, 8, "X"},
      {"Hello", 0, 5, 46, "X"},
      {"One\r\nTwo\r\nThree", 5, 3, 8, "One\r\nX\r\nThree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key));
    box.SetText(c.text);
    box.SetSelStart(c.from);
    box.SetSelLength(c.length);
    box.SetFontName("Courier New");
    box.SetFontSize(22);
    box.SetFontBold(kTrue);
    Pump();
    box.SendKey(c.key, 0);
    Pump();
    EXPECT_EQ(box.FontName(), "Courier New");
    EXPECT_EQ(box.FontSize(), 22);
    box.SendKey('X', 1);
    Pump();
    EXPECT_EQ(box.Text(), c.after);
    box.SetSelStart(c.from);
    box.SetSelLength(1);
    EXPECT_EQ(box.FontName(), "Courier New");
    EXPECT_EQ(box.FontSize(), 22);
    EXPECT_EQ(box.FontBold(), kTrue);
  }
}

TEST_F(BoxTest, KeysTheProgramSwallowsAndTheProtection) {
  box.SetText("ab");
  box.SetSelStart(2);
  box.KeyPress = [](int& ascii) {
    if (ascii == 'q') ascii = 0;
    if (ascii == 'w') ascii = 'W';
  };
  box.KeyDown = [](int& code, int) {
    if (code == 'E') code = 0;
  };
  int ups = 0;
  box.KeyUp = [&](int&, int) { ++ups; };
  box.SendKey('Q', 0);
  box.SendKey('W', 0);
  box.SendKey('E', 0);
  box.SendKey('R', 0);
  EXPECT_EQ(box.Text(), "abWr");
  EXPECT_EQ(ups, 4);
  box.SetWriteProtect(kReadOnly);
  box.SendKey('T', 0);
  EXPECT_EQ(box.Text(), "abWr");
  box.SetWriteProtect(kEditable);
  box.SendKey('T', 0);
  EXPECT_EQ(box.Text(), "abWrt");
}

TEST_F(BoxTest, KeysTheBoxHandlesItself) {
  box.SetText("one two three");
  box.SetSelStart(0);
  box.SendKey(39, 2);  // Ctrl+Right: start of the next word
  EXPECT_EQ(box.SelStart(), 4);
  box.SetSelStart(6);
  box.SendKey(37, 3);  // Shift+Ctrl+Left: to the word's start
  EXPECT_EQ(box.SelStart(), 4);
  EXPECT_EQ(box.SelLength(), 2);
  box.SetSelStart(7);
  box.SendKey(13, 2);  // Ctrl+Enter: a page break
  EXPECT_EQ(box.Text(), "one two\r\n three");
  EXPECT_NE(box.FText().find("\\pagebb"), std::string::npos);
  EXPECT_FALSE(box.Overtype());
  box.SendKey(45, 0);
  EXPECT_TRUE(box.Overtype());
  box.SendKey(45, 0);
}

// Ctrl+Z in the box takes back the typing and keeps a zoom made since.
TEST_F(BoxTest, CtrlZTakesBackTheTypingAndKeepsAZoomMadeSince) {
  box.SetText("ab");
  box.SetUnDoAction(0);
  box.SetSelStart(1);
  box.SendKey('X', 1);
  box.ChangeLook([this] {
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetFontSize(30);
    box.SetSelStart(2);
  });
  box.SendKey('Z', 2);
  EXPECT_EQ(box.Text(), "ab");
  box.SetSelStart(0);
  box.SetSelLength(2);
  EXPECT_EQ(box.FontSize(), 30);
}

TEST_F(BoxTest, ClipboardKeysGoToTheWindowsShortcutsWhenAsked) {
  box.SetText("one two");
  box.SetSelStart(0);
  box.SetSelLength(3);
  zt::forms::WindowShortcuts keys(form);
  std::vector<int> taken;
  keys.Pressed = [&](int code, int) { taken.push_back(code); };
  keys.Set('C', 2, true);
  int reached = 0;
  box.KeyDown = [&](int& code, int) {
    if (code == 'C') ++reached;
  };
  Widget()->setFocus();
  Pump();
  zt::forms::user::Keystroke(form, 'C', 2);
  EXPECT_TRUE(taken.empty());  // a text control keeps its editing keys
  EXPECT_EQ(reached, 1);
  box.SetClipboardKeysToWindow(true);
  zt::forms::user::Keystroke(form, 'C', 2);
  EXPECT_EQ(taken, std::vector<int>{'C'});
  EXPECT_EQ(reached, 1);
  keys.Set('C', 2, false);  // no shortcut takes it: the box has the key
  zt::forms::user::Keystroke(form, 'C', 2);
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(reached, 2);
}

TEST_F(BoxTest, ProgramSelectionShowsAndScrolls) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "Line " + std::to_string(i) + "\r\n";
  box.SetText(text);
  box.SetSelect(false);
  box.SetSelStart(box.TextLength());
  EXPECT_GT(box.ScrollVert(), 0);
  EXPECT_EQ(Widget()->textCursor().position(), Widget()->document()->characterCount() - 1);
  box.SetScrollVert(0);
  EXPECT_EQ(box.ScrollVert(), 0);
  EXPECT_GT(box.TextAreaHeight(), 0);
  // A selection ending between CR and LF shows up to the paragraph end.
  box.SetSelStart(0);
  box.SetSelLength(7);
  EXPECT_EQ(box.SelText(), "Line 0\r");
  EXPECT_EQ(Widget()->textCursor().selectedText(), QString("Line 0") + QChar::ParagraphSeparator);
  // Pages and lines follow the window's width.
  box.SetSelStart(box.TextLength());
  EXPECT_GT(box.PageNumber(), 0);
  EXPECT_EQ(box.LineNumber(), 300);
}

TEST_F(BoxTest, MouseClicksMoveTheCaret) {
  box.SetText("first line\r\nsecond line");
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_TRUE(box.CurToXY(1, 3, x, y));
  std::vector<int32_t> down;
  int clicks = 0;
  box.MouseDown = [&](int button, int, int32_t mx, int32_t my) { down = {button, mx, my}; };
  box.Click = [&] { ++clicks; };
  QWidget* vp = Widget()->viewport();
  const QPointF at(x / 15.0 + 1, y / 15.0 + 4);
  QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &press);
  QApplication::sendEvent(vp, &release);
  EXPECT_EQ(box.CurPar(), 1);
  EXPECT_EQ(box.CurChar(), 3);
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[0], 1);
  EXPECT_NEAR(down[1], x, 30);
  EXPECT_EQ(clicks, 1);
}

// A double click is told as press, release and click, then the double
// click and its release: no second click, whose handler would take back
// what the double click opened (a footnote read from its own pane).
TEST_F(BoxTest, ADoubleClickEndsWithItsReleaseAndNoSecondClick) {
  box.SetText("first line");
  std::vector<std::string> told;
  box.MouseDown = [&](int, int, int32_t, int32_t) { told.push_back("down"); };
  box.MouseUp = [&](int, int, int32_t, int32_t) { told.push_back("up"); };
  box.Click = [&] { told.push_back("click"); };
  box.DblClick = [&] { told.push_back("double"); };
  QWidget* vp = Widget()->viewport();
  const QPointF at(20, 8);
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(told, (std::vector<std::string>{"down", "up", "click", "double", "up"}));
  // The next single click is a click again.
  told.clear();
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(told, (std::vector<std::string>{"down", "up", "click"}));
}

// A removal is told at the place where the text closed up, never as text
// put in there: spell-as-you-type checks put-in text as one word, and took
// "This is" for one misspelling after Backspace had corrected "Thiss".
TEST_F(BoxTest, ARemovalIsToldAtItsPlace) {
  struct Case {
    int key;  // Backspace, Delete
    int32_t caret;
  };
  for (const Case c : {Case{8, 5}, Case{46, 4}}) {
    SCOPED_TRACE(c.key);
    box.SetText("Thiss is");
    box.SetSelStart(c.caret);
    Pump();
    events.clear();
    box.SendKey(c.key, 0);
    Pump();
    EXPECT_EQ(box.Text(), "This is");
    ASSERT_FALSE(events.empty());
    for (const Event& e : events) EXPECT_NE(e.code, kChangeText);
    EXPECT_EQ(events.front(), (Event{kChangeTyped, 4, 4}));
  }
}

TEST_F(BoxTest, UserPasteKeepsFormattingAndIsTold) {
  box.SetFText("{\\rtf1 {\\b bold} plain}");
  box.SetSelStart(0);
  box.SetSelLength(4);
  box.SetClipboardAction(2);
  box.SetSelStart(box.TextLength());
  Pump();
  events.clear();
  Widget()->paste();
  Pump();
  EXPECT_EQ(box.Text(), "bold plainbold");
  EXPECT_EQ(box.SelStart(), 14);
  box.SetSelStart(10);
  box.SetSelLength(4);
  EXPECT_EQ(box.FontBold(), kTrue);
  bool told = false;
  for (const Event& e : events) told = told || (e.code == kChangeText && e.first == 10 && e.second == 14);
  EXPECT_TRUE(told);
}

// The student's paste of megabytes on one line comes in broken into lines
// and paragraphs the layout takes, every character there.
TEST_F(BoxTest, UserPasteOfOneLongLineIsBrokenAndKeepsItsText) {
  const std::string line = testing::OneLineOfWords(2u << 20);
  box.SetText("[]");
  box.SetSelStart(1);
  QApplication::clipboard()->setText(QString::fromStdString(line));
  Widget()->paste();
  Pump();
  const testing::Shape got = testing::ShapeOf(box.Text());
  EXPECT_TRUE(got.kept == zt::text::Decode("[" + line + "]"));
  EXPECT_LE(got.longestRun, static_cast<std::size_t>(kMaxRunChars));
  EXPECT_LE(got.longestParagraph, static_cast<std::size_t>(kMaxParagraphChars));
}

TEST_F(BoxTest, PointersColoursAndCaret) {
  box.SetTextAreaPointer(3);
  EXPECT_EQ(Widget()->viewport()->cursor().shape(), Qt::IBeamCursor);
  box.SetMousePointerCode(11);
  EXPECT_EQ(Widget()->viewport()->cursor().shape(), Qt::WaitCursor);
  box.SetMousePointerCode(0);
  box.SetTextAreaPointer(10);  // custom, without a picture: the I-beam
  EXPECT_EQ(box.TextAreaPointer(), 10);
  box.SetSecondPointer(13);
  EXPECT_EQ(box.SecondPointer(), 13);
  box.SetBackColor(0x00FFFF);
  EXPECT_EQ(box.BackColor(), 0x00FFFF);
  box.SetText("x");
  box.SetSelStart(0);
  box.SetSelLength(1);
  EXPECT_EQ(box.FontBackColor(), 0x00FFFF);
  box.SetCaretWidth(0);
  EXPECT_EQ(box.CaretWidth(), 0);
  int32_t x = 0, y = 0, h = 0;
  box.CaretPosition(x, y, h);
  EXPECT_GE(h, 0);
}

// A borderless box whose wrap width is a little less than its own width
// (a caption): a right-aligned line ends inside what the box shows.
TEST_F(BoxTest, RightAlignedLineEndsInsideTheTextArea) {
  box.SetBorderStyle(0);
  box.SetScrollBars(0);
  for (const std::string text : {"cat", "dog", "a longer caption"}) {
    SCOPED_TRACE(text);
    box.Move(0, 0, 780 + static_cast<int32_t>(text.size()) * 90, 300);
    box.SetWrapWidth(box.Width() - 75);
    box.SetText(text);
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetAlignment(1);
    box.SetSelStart(0);
    box.SetSelLength(0);
    box.SetScrollHorz(0);
    Pump();
    QTextEdit* w = Widget();
    QTextCursor end(w->document());
    end.movePosition(QTextCursor::End);
    const QRect caret = w->cursorRect(end);
    EXPECT_EQ(w->horizontalScrollBar()->maximum(), 0) << "the line is wider than the text area";
    EXPECT_LE(caret.left(), w->viewport()->width()) << "the last letter lies past the text area";
    EXPECT_EQ(box.Text(), text);
  }
}


// A long text loaded into the box is laid out after the load, a step a
// pass: the load leaves the text whole, the caret at the start and the
// window at the top; a selection a member makes on the way and puts back
// moves the window nowhere; a page asked for meanwhile is the one the whole
// layout gives; once done the box tells it once, and its lines, pages and
// scroll bar are those of the whole text.
TEST_F(BoxTest, ALongTextLoadedIsLaidOutInLaterPassesAndKeepsItsText) {
  const std::string path = zt::testing::MakeTempDir("longload") + "/story.txt";
  std::string story;
  for (int i = 1; i <= 8000; ++i) story += "Line " + std::to_string(i) + " of the story.\r\n";
  zt::testing::WriteFile(path, story);
  TextDocument alone;  // no window: laid out whenever asked
  int done = 0;
  box.LayoutDone = [&] { ++done; };
  for (TextDocument* d : {static_cast<TextDocument*>(&alone), static_cast<TextDocument*>(&box)}) {
    d->SetFileName(path);
    d->SetDataType(kDataPlain);
    d->SetFileLoad(1);
    ASSERT_EQ(d->FileLoad(), 0);
  }
  EXPECT_TRUE(alone.LaidOut());
  EXPECT_FALSE(box.LaidOut()) << "laid out in the passes after the load";
  EXPECT_EQ(box.Text(), alone.Text());
  // As the page count does: to the end and back.
  box.SetSelStart(box.TextLength());
  box.SetSelStart(0);
  const int32_t middle = box.TextLength() / 2;
  box.SetSelStart(middle);
  const int32_t middlePage = box.PageNumber();
  box.SetSelStart(0);
  EXPECT_EQ(box.PageNumber(), 0);
  EXPECT_FALSE(box.LaidOut()) << "a page near the start asks for no more than its layout";
  for (int pass = 0; pass < 100000 && !box.LaidOut(); ++pass) Pump();
  ASSERT_TRUE(box.LaidOut());
  Pump();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(Widget()->textCursor().position(), 0);
  EXPECT_EQ(Widget()->verticalScrollBar()->value(), 0);
  const QTextDocument& doc = *Widget()->document();
  EXPECT_EQ(Widget()->verticalScrollBar()->maximum(),
            static_cast<int>(doc.documentLayout()->documentSize().height()) -
                Widget()->viewport()->height());
  box.SetSelStart(middle);
  EXPECT_EQ(box.PageNumber(), middlePage);
  box.SetSelStart(box.TextLength());
  EXPECT_EQ(box.LineNumber(), 8000);
  EXPECT_GT(box.PageNumber(), 100);
}


// Changes to a long text's look made while its layout is held are laid
// out once, after the last; a line asked for meanwhile is the whole
// layout's, and the window's caret is where the box's is.
TEST_F(BoxTest, ChangesMadeWhileTheLayoutIsHeldAreAllKept) {
  std::string story;
  for (int i = 1; i <= 8000; ++i) story += "Line " + std::to_string(i) + " of the story.\r\n";
  box.SetText(story);
  for (int pass = 0; pass < 100000 && !box.LaidOut(); ++pass) Pump();
  const int32_t end = box.TextLength();
  {
    LayoutHold hold(box);
    LayoutHold inner(box);
    box.SetSelStart(0);
    box.SetSelLength(end);
    box.SetFontSize(20);
    box.SetFontBold(-1);
    box.SetSelStart(end);
    EXPECT_EQ(box.LineNumber(), 8000) << "laid out when asked";
    box.SetSelStart(0);
    box.SetSelLength(end);
    box.SetFontItalic(-1);
    box.SetSelStart(5);
    box.SetSelLength(0);
  }
  for (int pass = 0; pass < 100000 && !box.LaidOut(); ++pass) Pump();
  Pump();
  EXPECT_EQ(box.Text(), story);
  EXPECT_EQ(Widget()->textCursor().position(), 5);
  box.SetSelStart(0);
  box.SetSelLength(end);
  EXPECT_EQ(box.FontSize(), 20);
  EXPECT_EQ(box.FontBold(), -1);
  EXPECT_EQ(box.FontItalic(), -1);
  box.SetSelStart(end);
  EXPECT_EQ(box.LineNumber(), 8000);
  const QTextDocument& doc = *Widget()->document();
  EXPECT_EQ(Widget()->verticalScrollBar()->maximum(),
            static_cast<int>(doc.documentLayout()->documentSize().height()) -
                Widget()->viewport()->height());
}

}  // namespace
}  // namespace ATX45Lib
