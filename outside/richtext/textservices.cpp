// Zandrel Tessaly - GPL-3.0-or-later
// Windowless text services on a text document without a widget: the
// document is laid out and drawn into the host's context, keys and the
// mouse move its cursor, and the clipboard is the window system's.
#include "outside/richtext/textservices.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "outside/richtext/textdocument_p.h"

namespace zt::richtext {
namespace {

namespace gdi = zt::gdi;
using forms::ITextServicesHost;

constexpr int kVkBack = 8, kVkEnter = 13, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38,
              kVkRight = 39, kVkDown = 40, kVkDelete = 46;

QColor ToQColor(gdi::Colour c) { return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c)); }

// Edits and moves go through cursor_ into doc_, and the host hears of them by two routes. A
// changed text comes back through the document's contentsChanged signal, which asks for a new size
// and then tells the host. A moved cursor gives no such signal, so a method that moves cursor_
// calls SelectionMaybeChanged itself and then invalidates. While quiet_ is set the first route is
// shut.
class TextServices final : public forms::ITextServices {
 public:
  // ApplyFormat asks the host for TxPixelsPerPoint, so the host must be able to answer before
  // MakeTextServices has returned. The signal is connected after it, so setting up the first
  // format tells the host nothing.
  explicit TextServices(ITextServicesHost& host) : host_(host), cursor_(&doc_) {
    doc_.setDocumentMargin(1);
    doc_.setUndoRedoEnabled(true);
    ApplyFormat();
    QObject::connect(&doc_, &QTextDocument::contentsChanged, [this] {
      if (quiet_) return;
      // The box is fitted before the change is told, so that whoever hears
      // of it reads the box's new size.
      RequestSize();
      host_.TxTextChanged();
    });
  }

  // Plain text takes the document's default font (set by ApplyFormat) and
  // is drawn in the format's colour, so it is laid out once, as it comes,
  // with what no layout takes broken as a loaded file's text is.  A new
  // text starts with nothing to undo.
  void SetText(const std::string& text) override {
    {
      // Clearing, inserting and breaking would each raise contentsChanged. They are kept silent
      // here, and the host is told once by hand below, when cursor_ is valid for the new text.
      Quiet q(*this);
      doc_.setPlainText(QString());
      // With undo off the insertion is not recorded, so Undo cannot take the user back to an empty
      // box. It has to be on again before the user's first edit.
      doc_.setUndoRedoEnabled(false);
      QTextCursor c(&doc_);
      c.beginEditBlock();
      c.insertText(QString::fromStdString(text));
      ATX45Lib::BreakOverlongParagraphs(doc_, 0, c.position());
      c.endEditBlock();
      doc_.setUndoRedoEnabled(true);
    }
    // A fresh cursor stands at 0 without a selection. SelectionMaybeChanged below therefore tells
    // the host only if the last selection told was something else.
    cursor_ = QTextCursor(&doc_);
    RequestSize();
    host_.TxTextChanged();
    SelectionMaybeChanged();
    host_.TxInvalidate();
  }
  // The raw text keeps no-break spaces; paragraphs and line breaks end in
  // line feeds.
  std::string Text() const override {
    // The result is UTF-8, while Length and the selection count UTF-16 units: an "é" is one
    // position but two bytes here. Don't index this string with positions.
    return doc_.toRawText().replace(QChar(0x2029), '\n').replace(QChar(0x2028), '\n').toStdString();
  }
  // Qt counts the separator that ends the last paragraph too: "ab\ncd" has a characterCount of 6
  // and a length of 5.
  int Length() const override { return doc_.characterCount() - 1; }

  // A negative end means the end of the text, and other values are clamped into it. The caret goes
  // to end, so (5, 2) selects 2 to 5 with the caret at 2, while Selection still answers 2 and 5.
  void SetSelection(int start, int end) override {
    const int n = Length();
    if (end < 0) end = n;
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    cursor_.setPosition(start);
    cursor_.setPosition(end, QTextCursor::KeepAnchor);
    SelectionMaybeChanged();
    host_.TxInvalidate();
  }
  void Selection(int& start, int& end) const override {
    start = cursor_.selectionStart();
    end = cursor_.selectionEnd();
  }
  std::string SelectedText() const override {
    // Paragraph separators read as line breaks.
    return cursor_.selectedText().replace(QChar(0x2029), '\n').replace(QChar(0x2028), '\n').toStdString();
  }
  void ReplaceSelection(const std::string& text) override {
    // The edit block makes the insertion and the breaks one undo step and one contentsChanged,
    // raised at endEditBlock.
    cursor_.beginEditBlock();
    // Taken before the insertion, which leaves the cursor behind the new text. Replacing 2 to 5
    // with "ab" gives the range 2 to 4 to look through for overlong paragraphs.
    const int from = cursor_.selectionStart();
    cursor_.insertText(QString::fromStdString(text), Format());
    ATX45Lib::BreakOverlongParagraphs(doc_, from, cursor_.position());
    cursor_.endEditBlock();
    SelectionMaybeChanged();
    host_.TxInvalidate();
  }
  bool Undo() override {
    if (!doc_.isUndoAvailable()) return false;
    doc_.undo(&cursor_);
    SelectionMaybeChanged();
    host_.TxInvalidate();
    return true;
  }

  // The same format at the same pixel size is not merged into the text
  // again: that would lay the whole document out once more.
  void SetFormat(const forms::TextFormat& format) override {
    // The pixel size is compared as well because the host's scale can change under an unchanged
    // format: 10 points are 10 pixels at 1.0 per point and 15 at 1.5, and then the fonts must be
    // set again.
    const bool same = format.face == format_.face && format.pointSize == format_.pointSize &&
                      format.bold == format_.bold && format.italic == format_.italic &&
                      format.colour == format_.colour && PixelSize(format) == appliedPixels_;
    if (!same) {
      format_ = format;
      ApplyFormat();
    }
    RequestSize();
    host_.TxInvalidate();
  }
  void SetWordWrap(bool wrap) override {
    wrap_ = wrap;
    RequestSize();
  }
  void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
  void SetMultiLine(bool multiLine) override { multiLine_ = multiLine; }
  void SetFocus(bool focused) override {
    focused_ = focused;
    host_.TxInvalidate();
  }
  bool Focused() const override { return focused_; }

  void Draw(gdi::DeviceContext& dc, const gdi::Rect& area, bool printing, bool opaque,
            gdi::Colour background) override {
    if (area.IsEmpty()) return;
    Layout();
    gdi::Bitmap surface(area.Width(), area.Height());
    // A transparent text is drawn on white because the blit below ANDs it with the page: a white
    // pixel keeps the page's colour and a black one turns it black.
    surface.Fill(opaque ? background : gdi::kWhite);
    {
      // The image draws straight into the surface's pixels without a copy. The inner block ends
      // the painter, then the image, before Blit reads the surface.
      QImage image(surface.Pixels(), surface.Width(), surface.Height(),
                   static_cast<qsizetype>(surface.Stride()), QImage::Format_RGB32);
      QPainter painter(&image);
      QAbstractTextDocumentLayout::PaintContext context;
      // Text without a foreground of its own, such as SetText inserts, takes its colour from this
      // palette.
      context.palette.setColor(QPalette::Text, ToQColor(format_.colour));
      // A position of -1 draws no caret. Neither caret nor selection is printed.
      context.cursorPosition = focused_ && !printing ? cursor_.position() : -1;
      if (cursor_.hasSelection() && !printing) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor_;
        selection.format.setBackground(QColor(0x99, 0xC9, 0xFF));
        context.selections.append(selection);
      }
      doc_.documentLayout()->draw(&painter, context);
    }
    // On a transparent text the page shows through: white leaves it alone.
    dc.Blit({area.left, area.top}, surface, surface.Bounds(),
            opaque ? gdi::kSrcCopy : gdi::kSrcAnd);
  }

  // True means the key is used up, false leaves it to the caller. In shift, bit 1 extends the
  // selection and bit 2 is Ctrl. A Ctrl combination not listed is refused rather than treated as
  // the plain key, and Enter is refused in a single-line box.
  bool KeyDown(int key, int shift) override {
    const bool ctrl = (shift & 2) != 0;
    const auto mode = (shift & 1) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    auto moveBy = [&](QTextCursor::MoveOperation op) {
      cursor_.movePosition(op, mode);
      SelectionMaybeChanged();
      host_.TxInvalidate();
      return true;
    };
    if (ctrl) {
      switch (key) {
        case 'A': SetSelection(0, -1); return true;
        case 'C': return Copy();
        case 'X': return Cut();
        case 'V': return Paste();
        case 'Z': return Undo();
        case kVkLeft: return moveBy(QTextCursor::PreviousWord);
        case kVkRight: return moveBy(QTextCursor::NextWord);
        case kVkHome: return moveBy(QTextCursor::Start);
        case kVkEnd: return moveBy(QTextCursor::End);
        default: return false;
      }
    }
    switch (key) {
      case kVkLeft: return moveBy(QTextCursor::Left);
      case kVkRight: return moveBy(QTextCursor::Right);
      case kVkUp: return moveBy(QTextCursor::Up);
      case kVkDown: return moveBy(QTextCursor::Down);
      case kVkHome: return moveBy(QTextCursor::StartOfLine);
      case kVkEnd: return moveBy(QTextCursor::EndOfLine);
      case kVkBack:
      case kVkDelete:
        // A read-only box still uses up the key, so it does nothing elsewhere either.
        if (readOnly_) return true;
        if (key == kVkBack) {
          cursor_.deletePreviousChar();
        } else {
          cursor_.deleteChar();
        }
        SelectionMaybeChanged();
        host_.TxInvalidate();
        return true;
      case kVkEnter:
        if (!multiLine_) return false;
        if (!readOnly_) ReplaceSelection("\n");
        return true;
      default: return false;
    }
  }

  bool Char(uint32_t codePoint) override {
    if (codePoint < 32 || codePoint == 127) return false;  // keys, not text
    if (readOnly_) return true;
    const char32_t c = static_cast<char32_t>(codePoint);
    // A character beyond the Basic Multilingual Plane becomes two UTF-16 units here, so the cursor
    // moves on by two positions.
    ReplaceSelection(QString::fromUcs4(&c, 1).toStdString());
    return true;
  }

  bool Mouse(bool press, gdi::Point at, int shift) override {
    const int pos = HitTest(at);
    if (pos < 0) return false;
    // Anything but a press extends from where the press put the anchor: a press at 4 and a later
    // call at 9 select 4 to 9. A press with Shift extends the selection there was.
    const bool extend = !press || (shift & 1) != 0;
    cursor_.setPosition(pos, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    SelectionMaybeChanged();
    host_.TxInvalidate();
    return true;
  }

  bool SelectWordAt(gdi::Point at) override {
    const int pos = HitTest(at);
    if (pos < 0) return false;
    cursor_.setPosition(pos);
    cursor_.select(QTextCursor::WordUnderCursor);
    SelectionMaybeChanged();
    host_.TxInvalidate();
    return true;
  }

  bool Copy() override {
    if (!cursor_.hasSelection()) return false;
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(QString::fromStdString(SelectedText()));
    return true;
  }
  bool Cut() override {
    // Read-only is tested first, so a refused cut leaves the clipboard alone. Copy answers false
    // without a selection, and then nothing is removed.
    if (readOnly_ || !Copy()) return false;
    ReplaceSelection("");
    return true;
  }
  bool Paste() override {
    QClipboard* c = QGuiApplication::clipboard();
    if (readOnly_ || c == nullptr) return false;
    const QString text = c->text();
    // A clipboard without text must stop here, or the selection would be replaced by nothing.
    if (text.isEmpty()) return false;
    ReplaceSelection(text.toStdString());
    return true;
  }

  bool DropText(gdi::Point at, const std::string& text) override {
    if (readOnly_) return false;
    const int pos = HitTest(at);
    // Setting the position drops the selection, so the dropped text is inserted rather than put in
    // its place. A point that hits nothing appends at the end.
    cursor_.setPosition(pos < 0 ? Length() : pos);
    ReplaceSelection(text);
    return true;
  }

  void RequestSize() override {
    Layout();
    // Without wrapping the width asked for is that of the widest line. Both sides are rounded up,
    // 120.2 to 121, so that no part of a pixel is cut off.
    const QSizeF size = wrap_ ? doc_.size() : QSizeF(doc_.idealWidth(), doc_.size().height());
    host_.TxRequestSize({static_cast<int32_t>(std::ceil(size.width())),
                         static_cast<int32_t>(std::ceil(size.height()))});
  }

  // Being const, this can't call Layout and reads the lines as they were last laid out. Without a
  // line to stand on, the caret is one pixel in the area's corner.
  gdi::Rect CaretRect() const override {
    const gdi::Rect area = host_.TxClientRect();
    const QTextBlock block = cursor_.block();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) return {area.left, area.top, area.left + 1, area.top + 1};
    const int inBlock = cursor_.position() - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    const QRectF blockRect = doc_.documentLayout()->blockBoundingRect(block);
    if (!line.isValid()) return {area.left, area.top, area.left + 1, area.top + 1};
    const int x = static_cast<int>(blockRect.left() + line.cursorToX(inBlock));
    const int y = static_cast<int>(blockRect.top() + line.y());
    return {area.left + x, area.top + y, area.left + x + 1,
            area.top + y + static_cast<int>(std::ceil(line.height()))};
  }

  gdi::Rect RangeRect(int start, int end) override {
    Layout();
    const gdi::Rect area = host_.TxClientRect();
    const QTextBlock block = doc_.findBlock(start);
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) return {};
    const int from = start - block.position();
    const QTextLine line = layout->lineForTextPosition(from);
    if (!line.isValid()) return {};
    // Only the part on the line of start is covered. On a line from 10 to 30 in its block, a range
    // from 15 to 50 ends at 30.
    const int to = std::min(end - block.position(), line.textStart() + line.textLength());
    const QRectF blockRect = doc_.documentLayout()->blockBoundingRect(block);
    const double top = blockRect.top() + line.y();
    return {area.left + static_cast<int>(std::floor(blockRect.left() + line.cursorToX(from))),
            area.top + static_cast<int>(std::floor(top)),
            area.left + static_cast<int>(std::ceil(blockRect.left() + line.cursorToX(to))),
            area.top + static_cast<int>(std::ceil(top + line.height()))};
  }

 private:
  // The end of the scope clears quiet_ whatever it was before, so these must not be nested.
  // ApplyFormat, which may run inside one, restores the earlier value instead.
  struct Quiet {
    explicit Quiet(TextServices& t) : t_(t) { t_.quiet_ = true; }
    ~Quiet() { t_.quiet_ = false; }
    TextServices& t_;
  };

  int PixelSize(const forms::TextFormat& format) const {
    // Never below 1, since QFont takes no pixel size of 0 or less.
    return std::max(1, static_cast<int>(std::lround(format.pointSize * host_.TxPixelsPerPoint())));
  }
  QTextCharFormat Format() const {
    QTextCharFormat f;
    QFont font(QString::fromStdString(format_.face));
    font.setPixelSize(PixelSize(format_));
    font.setBold(format_.bold);
    font.setItalic(format_.italic);
    f.setFont(font);
    f.setForeground(ToQColor(format_.colour));
    return f;
  }
  // The default font serves text inserted without a format, the merge the text already there.
  // Merging raises contentsChanged although no character changed, hence the silence around it.
  void ApplyFormat() {
    appliedPixels_ = PixelSize(format_);
    const QTextCharFormat f = Format();
    doc_.setDefaultFont(f.font());
    QTextCursor all(&doc_);
    all.select(QTextCursor::Document);
    const bool wasQuiet = quiet_;
    quiet_ = true;
    all.mergeCharFormat(f);
    quiet_ = wasQuiet;
  }
  // The document lays itself out again when its text or formats change;
  // a new width is the only thing to tell it (setting the same width again
  // would lay it all out once more).
  void Layout() {
    const gdi::Rect area = host_.TxClientRect();
    // A width of -1 is Qt's for no wrapping. An empty client area gives 1, so it can't be mistaken
    // for that.
    const qreal width = wrap_ ? std::max(1, area.Width()) : -1;
    if (width == laidOutWidth_) return;
    doc_.setTextWidth(width);
    laidOutWidth_ = width;
  }
  int HitTest(gdi::Point at) {
    Layout();
    const gdi::Rect area = host_.TxClientRect();
    return doc_.documentLayout()->hitTest(QPointF(at.x - area.left, at.y - area.top), Qt::FuzzyHit);
  }
  void SelectionMaybeChanged() {
    const int s = cursor_.selectionStart(), e = cursor_.selectionEnd();
    // The ends are compared in order, so a caret that changes sides of the same range is not told.
    // The new values are stored before the call, so a host that calls back in finds them current.
    if (s == lastStart_ && e == lastEnd_) return;
    lastStart_ = s, lastEnd_ = e;
    host_.TxSelectionChanged(s, e);
  }

  // Not owned: the host must outlive the services.
  ITextServicesHost& host_;
  // Must stay declared before cursor_, which is constructed on it.
  QTextDocument doc_;
  QTextCursor cursor_;
  forms::TextFormat format_;
  bool wrap_ = true, readOnly_ = false, multiLine_ = true, focused_ = false, quiet_ = false;
  int lastStart_ = 0, lastEnd_ = 0;
  int appliedPixels_ = 0;
  qreal laidOutWidth_ = -1;  // a new document's: no width, no wrapping
};

}  // namespace

std::unique_ptr<forms::ITextServices> MakeTextServices(forms::ITextServicesHost& host) {
  return std::make_unique<TextServices>(host);
}

void RegisterWindowlessTextServices() { forms::RegisterTextServices(MakeTextServices); }

}  // namespace zt::richtext
