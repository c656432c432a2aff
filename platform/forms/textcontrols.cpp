// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/textcontrols.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/forms/form_p.h"

namespace zt::forms {
namespace {

// Clicks on a label reach the program as its Click.  A caption with an
// access key ("&Find Word:") underlines its letter, and Alt with the
// letter moves the focus to the control after the label: Qt shows the
// mark and takes the key only for a label with a buddy, which is found
// when the label is first shown, once its form holds every control.
class ClickLabel final : public QLabel {
 public:
  std::function<void()> onClick;
  bool accessKey = false;

 protected:
  // Any mouse button's release counts here, while ClickWatch below takes the left one only.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick) onClick();
  }
  // A buddy already set is kept, so the search is not repeated at a later show once it has found
  // one.
  void showEvent(QShowEvent* event) override {
    if (accessKey && !buddy()) {
      if (QWidget* next = NextFocusable()) setBuddy(next);
    }
    QLabel::showEvent(event);
  }

 private:
  // The focus chain is a ring, so the walk ends when it comes back to this label. Widgets that Tab
  // does not reach, and those of other windows, are passed over; null when none is left.
  QWidget* NextFocusable() const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
      if ((w->focusPolicy() & Qt::TabFocus) && w->window() == window()) return w;
    }
    return nullptr;
  }
};

// Left-button releases on a text box (a multi-line one takes them in its
// viewport) reach the program as its Click; the box handles them as ever.
class ClickWatch final : public QObject {
 public:
  // The parent owns the watcher, so it goes with the box and needs no delete.
  ClickWatch(QObject* parent, std::function<void()> onClick)
      : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  // The filter runs before the box sees the release, so onClick_ comes ahead of the box's own
  // handling. The base class answers false, which lets the event go on to the box.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      onClick_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

// A single "&" before a character marks an access key; "&&" is a plain "&".
bool HasAccessKey(const std::string& caption) {
  // Stopping one short keeps the look ahead in range, so a lone "&" at the end marks nothing. In
  // "A && &B" the pair at 2 is skipped whole by the extra step, and the "&" at 5 before "B" gives
  // true.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// Ctrl+D, Ctrl+E, Ctrl+U and Ctrl+Y are the program's keys (a definition,
// the next page, underline, syllables), but Qt's single-line box takes
// them as its own where the platform's key scheme says so (X11: delete,
// end of line, clear; elsewhere Ctrl+Y redoes).  The box leaves them to
// the window's shortcuts and, when no shortcut takes one, does nothing.
class ProgramKeys final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) ||
        !IsProgramKey(*static_cast<QKeyEvent*>(event)))
      return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) event->ignore();  // no override: the shortcut runs
    return true;
  }

 private:
  static bool IsProgramKey(const QKeyEvent& k) {
    if (k.modifiers() != Qt::ControlModifier) return false;
    const int key = k.key();
    return key == Qt::Key_D || key == Qt::Key_E || key == Qt::Key_U || key == Qt::Key_Y;
  }
};

// Each of these two gives null for the other kind of box; the TextBox methods choose their branch
// by that.
QLineEdit* LineOf(const Control& c) { return qobject_cast<QLineEdit*>(c.Internals().widget); }
QPlainTextEdit* PlainOf(const Control& c) {
  return qobject_cast<QPlainTextEdit*>(c.Internals().widget);
}

// The program's line breaks are CR LF (or a lone CR); the box keeps LF.
QString ToBoxText(const std::string& text) {
  QString t = QString::fromStdString(text);
  // The pairs go first: if lone CRs were replaced before them, "a\r\nb" would become "a\n\nb",
  // with a line too many.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

}  // namespace

Label::Label(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new ClickLabel, container)) {
  auto* l = static_cast<ClickLabel*>(Internals().widget.data());
  l->setWordWrap(true);
  // Plain text keeps a caption such as "<b>" from being read as markup.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->onClick = [this] { Fire(Click, "Click"); };
}
// The property is there only when the shown text had to differ from the caption; otherwise the
// label's own text is the caption. Either way line breaks come back as LF, since both are kept
// after ToBoxText.
std::string Label::Caption() const {
  const QLabel* l = static_cast<QLabel*>(Internals().widget.data());
  const QVariant caption = l->property("ztCaption");
  return caption.isValid() ? caption.toString().toStdString() : l->text().toStdString();
}
void Label::SetCaption(const std::string& caption) {
  auto* l = static_cast<ClickLabel*>(Internals().widget.data());
  l->accessKey = HasAccessKey(caption);
  QString text = ToBoxText(caption);
  // Without an access key nothing reads the ampersands as markers: a
  // doubled one still shows as one.
  if (!l->accessKey && text.contains("&&")) {
    // "R && D" has no access key: the label shows "R & D" and the property keeps "R && D" for
    // Caption. With a key in the caption the text is left alone, as Qt reads the marks itself once
    // there is a buddy.
    l->setProperty("ztCaption", ToBoxText(caption));
    text.replace("&&", "&");
  } else {
    // An invalid QVariant removes the property; left in place, it would make Caption return an
    // earlier caption.
    l->setProperty("ztCaption", QVariant());
  }
  l->setText(text);
}
void TextBox::SetAlignment(Alignment alignment) {
  if (QLineEdit* line = LineOf(*this))
    line->setAlignment((alignment == Alignment::Right    ? Qt::AlignRight
                        : alignment == Alignment::Center ? Qt::AlignHCenter
                                                         : Qt::AlignLeft) |
                       Qt::AlignVCenter);
}

void Label::SetAlignment(Alignment alignment) {
  Qt::Alignment a = Qt::AlignLeft;
  if (alignment == Alignment::Right) a = Qt::AlignRight;
  if (alignment == Alignment::Center) a = Qt::AlignHCenter;
  // The vertical part is given again each time because setAlignment replaces both directions.
  static_cast<QLabel*>(Internals().widget.data())->setAlignment(a | Qt::AlignTop);
}
void Label::SetWordWrap(bool wrap) {
  static_cast<QLabel*>(Internals().widget.data())->setWordWrap(wrap);
}

TextBox::TextBox(Form& form, std::string name, Control* container, bool multiLine)
    : Control(MakeControlImpl(form, std::move(name),
                              multiLine ? static_cast<QWidget*>(new QPlainTextEdit)
                                        : static_cast<QWidget*>(new QLineEdit),
                              container)) {
  const auto click = [this] { Fire(Click, "Click"); };
  if (QLineEdit* line = LineOf(*this)) {
    QObject::connect(line, &QLineEdit::textChanged, line, [this] { Fire(Change, "Change"); });
    line->installEventFilter(new ClickWatch(line, click));
    line->installEventFilter(new ProgramKeys(line));
  } else {
    QPlainTextEdit* plain = PlainOf(*this);
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->setTabChangesFocus(true);
    QObject::connect(plain, &QPlainTextEdit::textChanged, plain,
                     [this] { Fire(Change, "Change"); });
    plain->viewport()->installEventFilter(new ClickWatch(plain, click));
  }
}

std::string TextBox::Text() const {
  if (QLineEdit* line = LineOf(*this)) return line->text().toStdString();
  QString t = PlainOf(*this)->toPlainText();
  // A break is one LF in the box but two characters in the result: "a\nb" has length 3 here and 4
  // as returned. Selection positions follow the box, not this string.
  t.replace('\n', "\r\n");
  return t.toStdString();
}

void TextBox::SetText(const std::string& text) {
  // Converted before the comparison, so that text with CR LF can match what the box holds. Equal
  // text is not set again, which would lose the selection and the cursor's place.
  const QString t = ToBoxText(text);
  if (QLineEdit* line = LineOf(*this)) {
    if (line->text() != t) line->setText(t);
  } else if (PlainOf(*this)->toPlainText() != t) {
    PlainOf(*this)->setPlainText(t);
  }
}

bool TextBox::MultiLine() const { return LineOf(*this) == nullptr; }

void TextBox::SetLocked(bool locked) {
  if (QLineEdit* line = LineOf(*this)) line->setReadOnly(locked);
  else PlainOf(*this)->setReadOnly(locked);
}
bool TextBox::Locked() const {
  if (QLineEdit* line = LineOf(*this)) return line->isReadOnly();
  return PlainOf(*this)->isReadOnly();
}
void TextBox::SetMaxLength(int characters) {
  // Zero or less puts back 32767, QLineEdit's own default. A multi-line box ignores the call.
  if (QLineEdit* line = LineOf(*this)) line->setMaxLength(characters > 0 ? characters : 32767);
}
void TextBox::SetPasswordEcho(bool on) {
  if (QLineEdit* line = LineOf(*this)) line->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}
void TextBox::SetVerticalScrollBar(bool on) {
  if (QPlainTextEdit* plain = PlainOf(*this)) {
    plain->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

std::size_t TextBox::SelStart() const {
  // Without a selection QLineEdit gives -1 as its start, which would turn into a huge size_t; the
  // cursor position stands in for it.
  if (QLineEdit* line = LineOf(*this)) {
    return static_cast<std::size_t>(line->hasSelectedText() ? line->selectionStart()
                                                            : line->cursorPosition());
  }
  // A QTextCursor without a selection gives its position here, so no special case is needed.
  return static_cast<std::size_t>(PlainOf(*this)->textCursor().selectionStart());
}
std::size_t TextBox::SelLength() const {
  if (QLineEdit* line = LineOf(*this)) return static_cast<std::size_t>(line->selectionLength());
  const QTextCursor c = PlainOf(*this)->textCursor();
  return static_cast<std::size_t>(c.selectionEnd() - c.selectionStart());
}
std::string TextBox::SelText() const {
  if (QLineEdit* line = LineOf(*this)) return line->selectedText().toStdString();
  return PlainOf(*this)->textCursor().selectedText().toStdString();
}
void TextBox::SetSelection(std::size_t start, std::size_t length) {
  if (QLineEdit* line = LineOf(*this)) {
    line->setSelection(static_cast<int>(start), static_cast<int>(length));
    return;
  }
  // textCursor gives a copy, so the change shows only after setTextCursor. The first setPosition
  // moves anchor and cursor together, the second the cursor alone: start 3 and length 4 put the
  // anchor at 3 and the cursor at 7.
  QTextCursor c = PlainOf(*this)->textCursor();
  c.setPosition(static_cast<int>(start));
  c.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
  PlainOf(*this)->setTextCursor(c);
}
void TextBox::SelectAll() {
  if (QLineEdit* line = LineOf(*this)) line->selectAll();
  else PlainOf(*this)->selectAll();
}

}  // namespace zt::forms
