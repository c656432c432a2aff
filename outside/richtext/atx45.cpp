// Zandrel Tessaly - GPL-3.0-or-later
// The rich-text box on QTextEdit, showing the TextDocument's own
// QTextDocument.
#include "outside/richtext/atx45.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QContextMenuEvent>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>  // std::exchange

#include "outside/richtext/textdocument_p.h"
#include "platform/core/files.h"
#include "platform/forms/keycodes.h"

namespace ATX45Lib {
namespace {

// Shows a TextDocument's QTextDocument in a QTextEdit and keeps the box's own selection and the Qt
// cursor in step. User input arrives in BoxWidget, which passes it to ATX45::View; that updates
// the document's state and fires the box's events, with text and caret notices put off until the
// window event is over. Selections set by the program go the other way through SelectionMoved and
// ShowSelection, which may wait for the end of the pass, so the scroll and caret members call
// CatchUp first. The flags syncing and programDepth keep the program's own changes from being told
// as the user's.
constexpr const char* kRtfFormat = "text/rtf";

// Packs the modifiers into bits, so Ctrl+Alt gives 2 + 4 = 6. SendKey takes the same bits apart.
int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

// Several held buttons add up: left and middle give 1 + 4 = 5. Other buttons count as 0.
int ButtonOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
         (b & Qt::MiddleButton ? 4 : 0);
}



// Codes outside 1 to 15, 0 included, give the arrow. The codes that stand for a loaded picture are
// handled in ApplyPointers before it comes here.
Qt::CursorShape ShapeOf(int16_t code) {
  switch (code) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 4: case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

// Declared ahead because View points to it, while the inline methods of BoxWidget need View
// complete.
class BoxWidget;

}  // namespace

struct ATX45::View {
  ATX45* box = nullptr;
  BoxWidget* widget = nullptr;
  TextDocument::Impl* d = nullptr;
  bool syncing = false;
  int32_t lastParagraph = 0;
  int16_t mousePointer = 0;
  int16_t textPointer = 3;
  int16_t secondPointer = 13;
  QPixmap backPicture;
  int32_t backPictureX = 0;
  QCursor custom;
  bool haveCustom = false;
  bool marksPending = false;
  bool clipboardKeysToWindow = false;
  bool selectionPending = false;  // the window's caret follows at the end of the pass
  // The button was pressed the second time of a double click: its release
  // is no click of its own, as the control this box stands in for tells it.
  bool doubleClickHeld = false;

  void Fire(const std::function<void()>& handler, const char* event) { box->Fire(handler, event); }
  // Shows the box's selection in the window and scrolls to it; waited
  // for, the same selection as the window's moves nothing.
  void ShowSelection(bool waited = false);
  // The selection a member set, shown now if it waits for the end of the
  // pass.
  void CatchUp() {
    if (selectionPending) ShowSelection(true);
  }
  void UserMovedCursor();
  // After a key that removed a selection (see Impl::KeepRemovedFormat).
  void KeepRemovedFormat(const QTextCharFormat& removed);
  void UserChangedText(int position, int removed, int added);
  void UpdateMarks();
  void ApplyPointers();
  void ApplyWrap();
  bool Editable() const { return d->writeProtect == kEditable; }
  bool KeyPressed(QKeyEvent* e);
  bool KeyReleased(QKeyEvent* e);
  void Mouse(QMouseEvent* e, int kind);
  void InsertMime(const QMimeData* mime);
  QMimeData* MimeOfSelection() const;
};

namespace {

// Ctrl+D and Ctrl+K: Qt's X11 text boxes delete with them (Emacs' keys);
// the rich-text box knows no such keys, and in the program they are
// commands' (Definition), which do nothing to the text when locked.
bool ForeignEditingKey(const QKeyEvent* k) {
  // The modifiers are compared as a whole, so Ctrl+Shift+K is not caught.
  return k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_D || k->key() == Qt::Key_K);
}

class BoxWidget final : public QTextEdit {
 public:
  // Null until ATX45's constructor sets it, and Qt may call the overrides before that, so they
  // test it.
  ATX45::View* view = nullptr;
  // A little room around the text; the text's origin is the text area's.
  // A fixed line width (0: the lines follow the box) takes the room on the
  // right where it needs it, so that a caption sized just around its wrap
  // width (right-aligned, its end on the line's end) loses no letter.
  void SetLineWidth(int pixels) {
    lineWidth_ = pixels;
    SetMargins();
  }
  void SetMargins() {
    // The margins in force are added back to the viewport's width below, so the result does not
    // depend on what an earlier call set.
    const QMargins now = viewportMargins();
    int right = kSide;
    // The right margin is what the line leaves over, between 0 and 4 pixels. With 200 pixels in
    // all, a line of 194 gives 200 - 194 - 4 = 2, and one of 198 gives -2, which becomes 0.
    if (lineWidth_ > 0)
      right = std::clamp(viewport()->width() + now.left() + now.right() - lineWidth_ - kSide, 0, kSide);
    // New margins resize the viewport, which leads back here through resizeEvent, so nothing is
    // set when the values already stand.
    if (now.left() != kSide || right != now.right() || now.top() != kTopBottom)
      setViewportMargins(kSide, kTopBottom, right, kTopBottom);
  }

 protected:
  bool event(QEvent* e) override {
    if (view && (e->isInputEvent() || e->type() == QEvent::ShortcutOverride)) view->CatchUp();
    if (e->type() == QEvent::ShortcutOverride && ForeignEditingKey(static_cast<QKeyEvent*>(e))) {
      e->ignore();  // the window's shortcut, if it has one
      return false;
    }
    if (e->type() == QEvent::ShortcutOverride && view && view->clipboardKeysToWindow) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Cut) ||
          k->matches(QKeySequence::Paste)) {
        // Left to the window's shortcuts; without one the press comes here.
        e->ignore();
        return false;
      }
    }
    return QTextEdit::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (view && view->KeyPressed(e)) return;
    if (ForeignEditingKey(e)) return;  // taken, and nothing done
    if (view && e->matches(QKeySequence::Undo)) {
      // The document's own undo, which takes back edits only.
      if (view->d->EditToUndo()) {
        QTextCursor c = textCursor();
        view->d->UndoEdit(c);
        view->d->SelectQt(c.selectionStart(), c.selectionEnd());
      }
      return;
    }
    const QTextCursor before = textCursor();
    const bool selected = view && before.hasSelection();
    const QTextCharFormat first = selected ? view->d->FormatAt(before.selectionStart()) : QTextCharFormat();
    QTextEdit::keyPressEvent(e);
    if (selected) view->KeepRemovedFormat(first);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!view || !view->KeyReleased(e)) QTextEdit::keyReleaseEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    QTextEdit::mousePressEvent(e);
    if (view) view->Mouse(e, 0);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QTextEdit::mouseMoveEvent(e);
    if (view) view->Mouse(e, 1);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTextEdit::mouseReleaseEvent(e);
    if (view) view->Mouse(e, 2);
  }
  // The box's own window shows its menu on the right button's release.
  void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTextEdit::mouseDoubleClickEvent(e);
    if (view) view->Mouse(e, 3);
  }
  void changeEvent(QEvent* e) override {
    // The form's font is the box's frame's; the text keeps its own.
    if (e->type() == QEvent::FontChange) {
      QAbstractScrollArea::changeEvent(e);
      return;
    }
    QTextEdit::changeEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    const qreal width = document()->textWidth();
    QTextEdit::resizeEvent(e);
    SetMargins();
    if (!view) return;
    view->d->Touch();  // the lines fall anew
    // Qt lays out anew what the window shows; the rest follows in steps.
    if (document()->textWidth() != width) view->d->LayOutInSteps();
  }
  void paintEvent(QPaintEvent* e) override {
    if (view && !view->backPicture.isNull()) {
      QPainter p(viewport());
      p.drawPixmap(static_cast<int>(view->d->ToPx(view->backPictureX)), 0, view->backPicture);
    }
    QTextEdit::paintEvent(e);
  }
  bool canInsertFromMimeData(const QMimeData* mime) const override {
    return view && view->Editable() && (mime->hasFormat(kRtfFormat) || mime->hasText() || mime->hasHtml());
  }
  void insertFromMimeData(const QMimeData* mime) override {
    if (view && view->Editable()) view->InsertMime(mime);
  }
  QMimeData* createMimeDataFromSelection() const override {
    return view ? view->MimeOfSelection() : QTextEdit::createMimeDataFromSelection();
  }

 private:
  static constexpr int kSide = 4;
  static constexpr int kTopBottom = 2;
  int lineWidth_ = 0;
};

}  // namespace

void ATX45::View::KeepRemovedFormat(const QTextCharFormat& removed) {
  if (!d->KeepRemovedFormat(removed)) return;
  syncing = true;
  widget->setCurrentCharFormat(*d->typing);
  syncing = false;
}

// Takes a cursor move of the user's over into selStart and selLength and queues the notices. A
// move made while syncing is set or programDepth is above 0 is the program's own and is dropped.
void ATX45::View::UserMovedCursor() {
  if (syncing || d->programDepth > 0) return;
  const QTextCursor c = widget->textCursor();
  const int32_t before = d->selStart;
  const int32_t beforeLength = d->selLength;
  const int32_t a = d->ToCtl(c.selectionStart());
  d->SetSelection(a, d->ToCtl(c.selectionEnd()) - a, false);
  // Typing after a word does not take the hidden group in front of it.
  QTextCharFormat typing = widget->currentCharFormat();
  if (typing.hasProperty(kPropHidden)) {
    typing.clearProperty(kPropHidden);
    // Keeps signals raised by setting the format from being told as a user's change.
    syncing = true;
    widget->setCurrentCharFormat(typing);
    syncing = false;
  }
  // Copied for the timer, since the selection may have moved on by the time it runs.
  const int32_t start = d->selStart;
  const int32_t length = d->selLength;
  const int32_t paragraph = d->BlockOf(start);
  // Told after the window event, as the box's notices always are.
  QTimer::singleShot(0, widget, [this, before, beforeLength, start, length, paragraph] {
    // Losing a selection is a selection change too: a click at 7 that clears 5 to 9 tells
    // kChangeSelection with 7 and 7.
    if (length > 0 || beforeLength > 0) {
      if (box->ATXChange)
        Fire([&] { box->ATXChange(kChangeSelection, start, start + length); }, "ATXChange");
    } else if (start != before && box->ATXChange) {
      Fire([&] { box->ATXChange(kChangeCaret, start, start); }, "ATXChange");
    }
    // Compared when the notice runs, so several queued moves into the same paragraph tell it once.
    if (paragraph != lastParagraph) {
      lastParagraph = paragraph;
      if (box->ATXChange) Fire([&] { box->ATXChange(kChangeParagraph, paragraph, 0); }, "ATXChange");
    }
  });
}

void ATX45::View::UserChangedText(int position, int removed, int added) {
  if (!marksPending) {
    marksPending = true;
    QTimer::singleShot(0, widget, [this] { UpdateMarks(); });
  }
  if (d->programDepth > 0 || syncing) return;
  const int32_t first = d->ToCtl(position);
  const int32_t last = d->ToCtl(position + added);
  // A removal leaves no new text to check again, only the place where two
  // pieces met: it is told at that place, as a typed character is.
  const bool atPlace = added == 0 || (removed == 0 && added == 1);
  QTimer::singleShot(0, widget, [this, first, last, atPlace] {
    if (!box->ATXChange) return;
    if (atPlace) Fire([&] { box->ATXChange(kChangeTyped, first, first); }, "ATXChange");
    else Fire([&] { box->ATXChange(kChangeText, first, last); }, "ATXChange");
  });
}

// The misspelling marks are drawn over the text, not stored in its look.
void ATX45::View::UpdateMarks() {
  marksPending = false;
  QList<QTextEdit::ExtraSelection> marks;
  for (QTextBlock b = d->doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().boolProperty(kPropUserMark)) continue;
      QTextEdit::ExtraSelection s;
      s.cursor = d->Cursor(f.position(), f.position() + f.length());
      s.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
      s.format.setUnderlineColor(Qt::red);
      marks.append(s);
    }
  }
  // The new list replaces the old one whole, so the underline of a word no longer marked
  // disappears.
  widget->setExtraSelections(marks);
}

void ATX45::View::ApplyPointers() {
  // Code 99 means the loaded picture; without one it falls through ShapeOf to the arrow.
  QCursor frame = mousePointer == 99 && haveCustom ? custom : QCursor(ShapeOf(mousePointer));
  QCursor text;
  if (mousePointer != 0) text = frame;
  else if (textPointer == 10 && haveCustom) text = custom;
  else text = QCursor(textPointer == 0 ? Qt::IBeamCursor : ShapeOf(textPointer));
  // Unset, the frame takes the cursor of the window around it. The viewport still gets its own
  // below.
  if (mousePointer == 0) widget->unsetCursor();
  else widget->setCursor(frame);
  widget->viewport()->setCursor(text);
}

void ATX45::View::ApplyWrap() {
  // -1 stands for no fixed width. A docWidth above 0 comes first; otherwise a wrapWidth of 32000
  // or more turns wrapping off, 1 to 31999 fixes the line, and 0 lets the lines follow the box.
  int fixed = -1;
  if (d->docWidth > 0) {
    fixed = static_cast<int>(d->ToPx(d->docWidth));
  } else if (d->wrapWidth >= 32000) {
    widget->setLineWrapMode(QTextEdit::NoWrap);
  } else if (d->wrapWidth > 0) {
    fixed = static_cast<int>(d->ToPx(d->wrapWidth));
  } else {
    widget->setLineWrapMode(QTextEdit::WidgetWidth);
  }
  if (fixed >= 0) {
    widget->setLineWrapMode(QTextEdit::FixedPixelWidth);
    widget->setLineWrapColumnOrWidth(fixed);
  }
  // Turns -1 into 0, which SetLineWidth takes as lines without a fixed width.
  widget->SetLineWidth(std::max(fixed, 0));
  d->Touch();
  d->LayOutInSteps();
}

// Sees a key before QTextEdit does and handles Insert, page breaks, the KeyPress event and Enter
// on an empty line. Their order matters: Ctrl+Enter is taken before KeyPress could fire.
bool ATX45::View::KeyPressed(QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers();
  // Shift+Insert and Ctrl+Insert are left to QTextEdit, which pastes and copies with them.
  if (e->key() == Qt::Key_Insert && !(m & (Qt::ShiftModifier | Qt::ControlModifier))) {
    widget->setOverwriteMode(!widget->overwriteMode());
    return true;
  }
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && (m & Qt::ControlModifier)) {
    // Taken even when the text is protected, so that QTextEdit does not act on it.
    if (!Editable()) return true;
    // A page break: the paragraph ends and the next one starts a page.
    QTextCursor c = widget->textCursor();
    // Makes the removal of the selection and the new paragraph one undo step.
    c.beginEditBlock();
    c.removeSelectedText();
    // Starts from the current paragraph's format, so the new page keeps alignment and indents.
    QTextBlockFormat next = c.blockFormat();
    next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(next);
    c.endEditBlock();
    widget->setTextCursor(c);
    return true;
  }
  const QString text = e->text();
  // The handler gets the character by reference. Left as it is, the key goes on; 0 swallows it;
  // another value is inserted in its place, so 97 changed to 65 types "A" for "a". Keys with Ctrl
  // or Alt do not come here.
  if (box->KeyPress && !text.isEmpty() && !(m & (Qt::ControlModifier | Qt::AltModifier))) {
    int ascii = enter ? 13 : text.at(0).unicode();
    const int original = ascii;
    Fire([&] { box->KeyPress(ascii); }, "KeyPress");
    if (ascii == 0) return true;
    if (ascii != original) {
      if (Editable()) widget->textCursor().insertText(QString(QChar(ascii)));
      return true;
    }
  }
  if (enter && !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    // On an empty line Qt's Enter drops the line's formats and may end no
    // paragraph at all; here it always ends one, the new line in the
    // caret's paragraph and character format.
    QTextCursor c = widget->textCursor();
    // A length of 1 is the paragraph separator alone, that is, an empty paragraph.
    if (!c.hasSelection() && c.block().length() == 1) {
      if (!Editable()) return true;
      c.insertBlock(c.blockFormat(), c.charFormat());
      widget->setTextCursor(c);
      widget->ensureCursorVisible();
      return true;
    }
  }
  return false;
}

bool ATX45::View::KeyReleased(QKeyEvent* e) {
  // A held key sends releases as it repeats; just the real one at the end is told.
  if (!box->KeyUp || e->isAutoRepeat()) return false;
  int code = zt::forms::VirtualKeyOf(e->key());
  if (code == 0) return false;
  Fire([&] { box->KeyUp(code, ShiftOf(e->modifiers())); }, "KeyUp");
  // A handler that sets the code to 0 keeps the release from QTextEdit.
  return code == 0;
}

void ATX45::View::Mouse(QMouseEvent* e, int kind) {
  const QPointF at = e->position();
  const int32_t x = d->ToTwips(at.x());
  const int32_t y = d->ToTwips(at.y());
  const int shift = ShiftOf(e->modifiers());
  const int button = kind == 1 ? ButtonOf(e->buttons()) : ButtonOf(e->button());
  switch (kind) {
    case 0:
      if (box->MouseDown) Fire([&] { box->MouseDown(button, shift, x, y); }, "MouseDown");
      break;
    case 1:
      if (box->MouseMove) Fire([&] { box->MouseMove(button, shift, x, y); }, "MouseMove");
      break;
    case 2: {
      const bool endsDoubleClick = std::exchange(doubleClickHeld, false);
      if (box->MouseUp) Fire([&] { box->MouseUp(button, shift, x, y); }, "MouseUp");
      if (!endsDoubleClick) Fire(box->Click, "Click");
      break;
    }
    default:
      doubleClickHeld = true;
      Fire(box->DblClick, "DblClick");
      break;
  }
}

void ATX45::View::InsertMime(const QMimeData* mime) {
  // A paste or drop of the user's: told as a change of the text.
  const int from = d->QtStart();
  // Kept before the insertion moves the selection; it is the start of the range told at the end.
  const int32_t first = d->selStart;
  const bool formatted = d->textFormatted;
  d->textFormatted = true;  // the user's paste keeps its formatting
  // The formats are tried from richest to plainest, beginning with the RTF that MimeOfSelection
  // writes.
  if (mime->hasFormat(kRtfFormat)) {
    const QByteArray rtf = mime->data(kRtfFormat);
    box->SetSelFText(std::string(rtf.constData(), static_cast<std::size_t>(rtf.size())));
  } else if (mime->hasHtml()) {
    ProgramChange change(*d);
    QTextCursor c = d->Cursor(from, d->QtEnd());
    c.beginEditBlock();
    c.removeSelectedText();
    d->ReadPastedHtml(c, mime->html());
    c.endEditBlock();
    // Selects what was inserted, so that selStart + selLength below gives its end in this branch
    // too.
    d->SelectQt(from, c.position());
  } else {
    box->SetSelText(mime->text().toStdString());
  }
  d->textFormatted = formatted;
  const int32_t last = d->selStart + d->selLength;
  // Puts the caret behind the inserted text, where typing goes on.
  box->SetSelStart(last);
  QTimer::singleShot(0, widget, [this, first, last] {
    if (box->ATXChange) Fire([&] { box->ATXChange(kChangeText, first, last); }, "ATXChange");
  });
}

// Offers the selection as RTF and as plain text for copying and dragging. Qt takes over the
// returned object.
QMimeData* ATX45::View::MimeOfSelection() const {
  auto* mime = new QMimeData;
  const QTextCursor c = widget->textCursor();
  const std::string rtf = d->WriteRtf(c.selectionStart(), c.selectionEnd(), true);
  mime->setData(kRtfFormat, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
  QString plain = c.selection().toPlainText();
  // Qt's plain text holds this character where an image or other object stands, and other programs
  // would show it as a stray sign.
  plain.remove(QChar::ObjectReplacementCharacter);
  mime->setText(plain);
  return mime;
}

// The widget is made for the base class before View exists, so its view pointer stays null until
// the body sets it. The document's font, margin and colours are settled before the signals are
// connected, so that this set-up tells no change.
ATX45::ATX45(zt::forms::Form& form, std::string name, zt::forms::Control* container)
    : WidgetControl(form, std::move(name), new BoxWidget, container), v_(std::make_unique<View>()) {
  View& v = *v_;
  v.box = this;
  v.d = &DocumentImpl();
  v.widget = static_cast<BoxWidget*>(OwnWidget());
  v.widget->view = &v;
  v.d->viewSetsWidth = true;
  // The document's default font is taken before the widget gets the document and put back after,
  // so that the widget's font cannot take its place.
  const QFont font = v.d->doc.defaultFont();
  v.widget->setDocument(&v.d->doc);
  v.d->doc.setDefaultFont(font);
  // BoxWidget gives the room around the text through its viewport margins; a document margin would
  // come on top and shift the text's origin.
  v.d->doc.setDocumentMargin(0);
  v.widget->SetMargins();
  // Tab is typed into the text and does not move the focus.
  v.widget->setTabChangesFocus(false);
  v.widget->setAcceptRichText(true);
  v.widget->setLineWrapMode(QTextEdit::WidgetWidth);
  // The colours are fixed so that a desktop theme cannot put light text on the box's background.
  QPalette palette = v.widget->palette();
  palette.setColor(QPalette::Base, ToQColor(v.d->backColour));
  palette.setColor(QPalette::Text, Qt::black);
  v.widget->setPalette(palette);
  // The widget is the context object here and for the timers, so these calls end with it and do
  // not reach a View that is gone.
  QObject::connect(v.widget, &QTextEdit::cursorPositionChanged, v.widget,
                   [&v] { v.UserMovedCursor(); });
  QObject::connect(v.widget, &QTextEdit::selectionChanged, v.widget, [&v] { v.UserMovedCursor(); });
  v.d->layoutDone = [this] { Fire(LayoutDone, "LayoutDone"); };
  QObject::connect(&v.d->doc, &QTextDocument::contentsChange, v.widget,
                   [&v](int position, int removed, int added) {
                     v.UserChangedText(position, removed, added);
                   });
  v.ApplyPointers();
}

// The members and the base are destroyed after this body, so View and the document still stand
// while the widget goes.
ATX45::~ATX45() {
  // The window goes before the text it shows.
  delete OwnWidget();
}

void ATX45::SelectionMoved() {
  View& v = *v_;
  const TextDocument::Impl& d = DocumentImpl();
  // Tells whether the paragraph at a position has lines yet, so that showing it forces no layout.
  const auto laidOut = [&d](int q) {
    const QTextBlock b = d.doc.findBlock(q);
    return b.isValid() && b.layout()->lineCount() > 0;
  };
  // A selection is shown at once if no layout is held and either the whole text or the paragraphs
  // at both ends are laid out.
  if (!d.heldPage && (d.LaidOut() || (laidOut(d.QtStart()) && laidOut(d.QtEnd())))) {
    v.ShowSelection();
    return;
  }
  // While a long text is laid out in steps (or its layout is held) the
  // window shows the selection the pass ends with: one on the way (the
  // whole text, selected by a member and put back) would have the text
  // laid out up to it at once.
  if (v.selectionPending) return;
  // One timer serves the later moves too, because ShowSelection reads the selection as it is when
  // it runs.
  v.selectionPending = true;
  QTimer::singleShot(0, v.widget, [&v] { v.CatchUp(); });
}

void ATX45::View::ShowSelection(bool waited) {
  selectionPending = false;
  syncing = true;
  const QTextCursor now = widget->textCursor();
  if (!waited || now.anchor() != d->QtStart() || now.position() != d->QtEnd()) {
    widget->setTextCursor(d->Cursor(d->QtStart(), d->QtEnd()));
  }
  // This comes after the cursor is set, since moving the cursor resets the format for typing.
  if (d->typing) widget->setCurrentCharFormat(*d->typing);
  // Noted without an event: the program moved the caret, and the user's next move is compared with
  // this paragraph.
  lastParagraph = d->BlockOf(d->selStart);
  syncing = false;
}

int32_t ATX45::ScrollVert() const {
  // Showing a waiting selection may scroll, so it comes before the value is read.
  v_->CatchUp();
  return DocumentImpl().ToTwips(v_->widget->verticalScrollBar()->value());
}
void ATX45::SetScrollVert(int32_t twips) {
  // A selection shown after this call could scroll the text away from the position set here.
  v_->CatchUp();
  v_->widget->verticalScrollBar()->setValue(static_cast<int>(DocumentImpl().ToPx(twips)));
}
int32_t ATX45::ScrollHorz() const {
  v_->CatchUp();
  return DocumentImpl().ToTwips(v_->widget->horizontalScrollBar()->value());
}
void ATX45::SetScrollHorz(int32_t twips) {
  v_->CatchUp();
  v_->widget->horizontalScrollBar()->setValue(static_cast<int>(DocumentImpl().ToPx(twips)));
}
int32_t ATX45::TextAreaHeight() const {
  return DocumentImpl().ToTwips(v_->widget->viewport()->height());
}

void ATX45::SetDocWidth(int32_t twips) {
  // Limited to 0 to 1048576 twips; 0 hands the choice back to wrapWidth.
  DocumentImpl().docWidth = std::clamp(twips, 0, 1 << 20);
  v_->ApplyWrap();
}

void ATX45::SetScrollBars(int16_t code) {
  // Bit 1 allows the horizontal bar and bit 2 the vertical, so 3 allows both; an allowed bar shows
  // when the text needs it.
  v_->widget->setHorizontalScrollBarPolicy((code & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  v_->widget->setVerticalScrollBarPolicy((code & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ATX45::EnableDragDrop(bool on) {
  v_->widget->setAcceptDrops(on);
  v_->widget->viewport()->setAcceptDrops(on);
}

void ATX45::SetBorderStyle(int16_t style) {
  v_->widget->setFrameStyle(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
}

void ATX45::SetWrapWidth(int32_t twips) {
  DocumentImpl().wrapWidth = std::clamp(twips, 0, 1 << 20);
  v_->ApplyWrap();
}

void ATX45::SetWriteProtect(int16_t value) {
  // Read before the base class stores the new value, so the two states can be compared.
  const bool was = v_->Editable();
  TextDocument::SetWriteProtect(value);
  // Going from one protected state to another needs no new flags. A protected text can still be
  // selected with mouse and keyboard.
  if (was == v_->Editable()) return;
  v_->widget->setTextInteractionFlags(
      v_->Editable() ? Qt::TextEditorInteraction
                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int32_t ATX45::CaretWidth() const { return v_->widget->cursorWidth(); }
// Measured in pixels, unlike the widths in twips, and limited to 0 to 100.
void ATX45::SetCaretWidth(int32_t pixels) { v_->widget->setCursorWidth(std::clamp(pixels, 0, 100)); }
bool ATX45::Overtype() const { return v_->widget->overwriteMode(); }

int32_t ATX45::BackColor() const { return static_cast<int32_t>(DocumentImpl().backColour); }
void ATX45::SetBackColor(int32_t rgb) {
  // A negative value is no colour here and leaves the old one in place.
  if (rgb < 0) return;
  DocumentImpl().backColour = static_cast<uint32_t>(rgb);
  QPalette palette = v_->widget->palette();
  palette.setColor(QPalette::Base, ToQColor(static_cast<uint32_t>(rgb)));
  v_->widget->setPalette(palette);
}

zt::gdi::Bitmap ATX45::Paint() const {
  v_->CatchUp();
  // The conversion gives four bytes a pixel, which the row copy below relies on.
  const QImage image = v_->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  zt::gdi::Bitmap out(image.width(), image.height());
  // Both hold 32-bit pixels as blue, green, red, unused, rows top-down.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(out.Row(y), image.constScanLine(y), out.Stride());
  return out;
}

void ATX45::SetBackPicture(const std::string& path) {
  QPixmap pixmap;
  // With an empty path, or a file that does not load, the pixmap stays null and the old picture is
  // taken away.
  if (!path.empty() && zt::files::IsRegularFile(path)) pixmap.load(QString::fromStdString(path));
  v_->backPicture = pixmap;
  v_->widget->viewport()->update();
}

void ATX45::SetBackPictureX(int32_t twips) {
  v_->backPictureX = twips;
  v_->widget->viewport()->update();
}

void ATX45::SetMouseIcon(const std::string& path) {
  QPixmap pixmap;
  if (!path.empty() && zt::files::IsRegularFile(path)) pixmap.load(QString::fromStdString(path));
  // Without a usable picture the pointer codes 99 and 10 fall back to the shapes of ShapeOf.
  v_->haveCustom = !pixmap.isNull();
  if (v_->haveCustom) v_->custom = QCursor(pixmap);
  v_->ApplyPointers();
}

int16_t ATX45::MousePointerCode() const { return v_->mousePointer; }
void ATX45::SetMousePointerCode(int16_t code) {
  v_->mousePointer = code;
  v_->ApplyPointers();
}
int16_t ATX45::TextAreaPointer() const { return v_->textPointer; }
void ATX45::SetTextAreaPointer(int16_t code) {
  v_->textPointer = code;
  v_->ApplyPointers();
}
int16_t ATX45::SecondPointer() const { return v_->secondPointer; }
void ATX45::SetSecondPointer(int16_t code) { v_->secondPointer = code; }

void ATX45::CaretPosition(int32_t& x, int32_t& y, int32_t& height) const {
  v_->CatchUp();
  const QRect r = v_->widget->cursorRect();
  const TextDocument::Impl& d = DocumentImpl();
  x = d.ToTwips(r.x());
  y = d.ToTwips(r.y());
  height = d.ToTwips(r.height());
}

// Gives screen pixels, where CaretPosition gives twips within the text area. For a hidden box it
// returns false and leaves the three values untouched.
bool ATX45::CaretOnScreen(int32_t& x, int32_t& y, int32_t& height) const {
  v_->CatchUp();
  if (!v_->widget->isVisible()) return false;
  const QRect r = v_->widget->cursorRect();
  const QPoint p = v_->widget->viewport()->mapToGlobal(r.topLeft());
  x = p.x();
  y = p.y();
  height = r.height();
  return true;
}

// When on, event() offers copy, cut and paste to the window's shortcuts before the text box uses
// them.
void ATX45::SetClipboardKeysToWindow(bool on) { v_->clipboardKeysToWindow = on; }

// Plays a key press and its release into the box as if typed, passing through the same handlers. A
// code without a Qt key does nothing.
void ATX45::SendKey(int keyCode, int shift) {
  const int key = zt::forms::QtKeyOfVirtualKey(keyCode);
  if (key == 0) return;
  Qt::KeyboardModifiers m;
  if (shift & 1) m |= Qt::ShiftModifier;
  if (shift & 2) m |= Qt::ControlModifier;
  if (shift & 4) m |= Qt::AltModifier;
  const bool keypad = keyCode >= 96 && keyCode <= 105;
  if (keypad) m |= Qt::KeypadModifier;
  QString text;
  // With Ctrl (2) or Alt (4) the event carries no text, as 2 + 4 = 6 tests.
  if (!(shift & 6)) {
    // Code 65 without Shift gives 65 + 32 = 97, "a"; with Shift it stays "A".
    if (key >= 'A' && key <= 'Z') text = QChar((shift & 1) ? key : key + 32);
    else if ((key >= '0' && key <= '9') || key == Qt::Key_Space) text = QChar(key == Qt::Key_Space ? ' ' : key);
    else if (key == Qt::Key_Return) text = "\r";
    else if (key == Qt::Key_Tab) text = "\t";
  }
  QKeyEvent press(QEvent::KeyPress, key, m, text);
  QKeyEvent release(QEvent::KeyRelease, key, m, text);
  v_->CatchUp();
  // sendEvent returns when the press has been handled, so the release follows its effects.
  QApplication::sendEvent(v_->widget, &press);
  QApplication::sendEvent(v_->widget, &release);
}

}  // namespace ATX45Lib
