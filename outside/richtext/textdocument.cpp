// Zandrel Tessaly - GPL-3.0-or-later
// The text document: text, selection, insertion, pictures, undo and the
// members kept by number.
#include "outside/richtext/textdocument.h"

#include "platform/gdi/printer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>
#include <cmath>

#include "outside/richtext/textdocument_p.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/palette.h"

namespace ATX45Lib {
namespace {

// The limit handed to ReadFile for a picture file: 64 * 1,048,576 = 67,108,864 bytes. A size up to
// this also fits the int that SetOLEObject passes to loadFromData.
constexpr uint64_t kMaxPictureBytes = 64ull << 20;

// A character format without what belongs to one character only: a
// picture's object, a hidden group, a line break's kind.
QTextCharFormat PlainCharFormat(QTextCharFormat f) {
  // The hidden and user mark properties are left in place here. A caller that must not carry them
  // on clears them itself, as CaretFormat and KeepRemovedFormat do.
  f.clearProperty(QTextFormat::ObjectType);
  f.clearProperty(QTextFormat::ImageName);
  f.clearProperty(QTextFormat::ImageWidth);
  f.clearProperty(QTextFormat::ImageHeight);
  f.clearProperty(QTextFormat::ImageQuality);
  f.clearProperty(kPropPicDescent);
  f.clearProperty(kPropPicFrame);
  f.clearProperty(kPropLineCr);
  f.setObjectIndex(-1);
  return f;
}

// The case of letters does not count, so "ATXPIC:" is taken like "atxpic:".
bool Prefixed(const std::string& s, std::string_view prefix) {
  return zt::text::StartsWithNoCase(s, prefix);
}

}  // namespace

TextDocument::Impl::Impl(TextDocument* owner) : self(owner) {
  zt::forms::Runtime::Start();
  // Qt's default margin would push the text away from the origin that drawing and positions count
  // from.
  doc.setDocumentMargin(0);
  doc.setUndoRedoEnabled(true);
  QFont font("Arial");
  font.setPointSizeF(12);
  doc.setDefaultFont(font);
  // Qt tells of changes only once the document has a layout.
  doc.documentLayout();
  // Both signals are needed for Touch: contentsChange comes with each change of text or format,
  // contentsChanged once the document has settled. With doc as the context object the connections
  // end with doc, so the lambdas cannot outlive it.
  QObject::connect(&doc, &QTextDocument::contentsChange, &doc, [this](int, int, int) { Touch(); });
  QObject::connect(&doc, &QTextDocument::contentsChanged, &doc, [this] { Touch(); });
  // A new edit discards whatever had been undone, so a look step recorded at or above the new top
  // no longer exists. With an entry from 3 to 4 undone back to 3, the next edit makes the top 4;
  // were the entry kept, UndoEdit would take that edit for a look change. ChangeLook does its own
  // bookkeeping, hence the early return.
  QObject::connect(&doc, &QTextDocument::undoCommandAdded, &doc, [this] {
    if (changingLook) return;
    const int top = doc.availableUndoSteps();
    std::erase_if(lookSteps, [top](const LookStep& l) { return l.to >= top; });
  });
  ApplyWidth();
}

// From is the anchor and to the moving end, both in Qt positions. characterCount includes the last
// paragraph's separator, so the last caret position is one less; an empty document counts 1 and
// gives 0. Clamping matters because Qt refuses a position out of range and would leave the cursor
// where it was.
QTextCursor TextDocument::Impl::Cursor(int from, int to) const {
  QTextCursor c(const_cast<QTextDocument*>(&doc));
  const int end = std::max(0, doc.characterCount() - 1);
  c.setPosition(std::clamp(from, 0, end));
  c.setPosition(std::clamp(to, 0, end), QTextCursor::KeepAnchor);
  return c;
}

// Takes a Qt position, not a control position. A paragraph's separator lies in no fragment, so the
// position at a paragraph's end, or in an empty one, gets the block's own character format. A
// position outside the document gets that of the first block.
QTextCharFormat TextDocument::Impl::FormatAt(int q) const {
  const QTextBlock block = doc.findBlock(q);
  if (!block.isValid()) return doc.begin().charFormat();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (q >= f.position() && q < f.position() + f.length()) return f.charFormat();
  }
  return block.charFormat();
}

// The format for text inserted at the caret. A kept typing format wins; otherwise Qt gives the
// format of the character before the caret, or of the one after it at a paragraph's start. The
// hidden property is dropped so that new text does not repeat a neighbour's hidden group.
QTextCharFormat TextDocument::Impl::CaretFormat() const {
  if (typing) return *typing;
  QTextCharFormat f = PlainCharFormat(Cursor(QtStart(), QtStart()).charFormat());
  f.clearProperty(kPropHidden);
  return f;
}

// Works only for a caret in an empty paragraph, whose length of 1 is its separator alone;
// elsewhere a neighbouring character supplies the format. Call it after the selection is set,
// because it reads selStart and selLength and SetSelection may reset typing.
bool TextDocument::Impl::KeepRemovedFormat(const QTextCharFormat& removed) {
  if (selLength != 0 || doc.findBlock(QtStart()).length() != 1) return false;
  QTextCharFormat f = PlainCharFormat(removed);
  f.clearProperty(kPropHidden);
  f.clearProperty(kPropUserMark);
  typing = f;
  return true;
}

void TextDocument::Impl::SetSelection(int32_t start, int32_t length, bool notify) {
  start = Clamp(start);
  if (BetweenCrLf(start)) --start;
  const int32_t total = Length();
  // The sum is made in 64 bits, so a length of INT32_MAX from any start stops at the total instead
  // of overflowing. A negative length counts as 0.
  int32_t end = std::min<int64_t>(static_cast<int64_t>(start) + std::max(0, length), total);
  // One character at a paragraph end is the pair.
  if (end - start == 1) {
    // In "ab", CR, LF, "cd" the first span has ctl 0 and len 2: start 2 with length 1 gives end 3,
    // which grows to 4. The test against total leaves out the last paragraph, which has no pair
    // after it.
    const BlockSpan& b = Spans()[static_cast<std::size_t>(BlockOf(start))];
    if (start == b.ctl + b.len && start + 2 <= total) end = start + 2;
  }
  // A caret put back where it stands (a program's step that keeps the
  // selection) keeps the format typed next.
  if (start != selStart || end != start || selLength != 0) typing.reset();
  // Stored only now, since the test above compares the new selection with the old one.
  selStart = start;
  selLength = end - start;
  if (notify) self->SelectionMoved();
}

// The length is taken after both ends are converted, because a paragraph end is one position in Qt
// and two in the control. Qt positions 0 to 3 over "a", a paragraph end and "b" become control
// positions 0 to 4.
void TextDocument::Impl::SelectQt(int from, int to) {
  const int32_t a = ToCtl(from);
  SetSelection(a, ToCtl(to) - a);
}

// Inserts text at c and leaves c after it. CR LF starts a paragraph; a lone CR or LF becomes a
// line separator, the CR marked with kPropLineCr so that the two can be told apart. With
// everyLineEnd each of them starts a paragraph. "a\r\nb\rc\nd" gives two paragraphs, the second
// with two line breaks, or four paragraphs with everyLineEnd. Callers open the edit block
// themselves if the whole is to be one undo step.
void TextDocument::Impl::InsertPlain(QTextCursor& c, const std::string& text, QTextCharFormat f,
                                     bool everyLineEnd) {
  f = PlainCharFormat(f);
  QTextCharFormat base = f;
  base.clearProperty(kPropHidden);
  // The hidden property may go to one character only, the first one inserted by flush. Until then
  // it stays pending, also across paragraph ends and lone CRs.
  bool hidden = f.hasProperty(kPropHidden);
  QTextCharFormat cr = base;
  cr.setProperty(kPropLineCr, true);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QString run;
  auto flush = [&] {
    if (run.isEmpty()) return;
    if (hidden) {
      // A character outside the basic plane takes two QChars. Splitting the pair would give its
      // halves different formats and break the character, so both go in together.
      const int first = run.at(0).isHighSurrogate() && run.size() > 1 ? 2 : 1;
      c.insertText(run.left(first), f);
      run.remove(0, first);
      hidden = false;
    }
    if (!run.isEmpty()) c.insertText(run, base);
    run.clear();
  };
  auto paragraphEnd = [&] {
    // Pending text belongs to the paragraph being ended, so it must go in before the block does.
    flush();
    QTextBlockFormat next = c.blockFormat();
    // The new paragraph copies the current one's format; without this reset a page break set on
    // that one would be repeated at every paragraph inserted after it.
    next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c.insertBlock(next, base);
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar ch = s.at(i);
    if (ch == '\r' && i + 1 < s.size() && s.at(i + 1) == '\n') {
      paragraphEnd();
      ++i;
    } else if (everyLineEnd && (ch == '\r' || ch == '\n' || ch == QChar::ParagraphSeparator)) {
      paragraphEnd();
    } else if (ch == QChar::ParagraphSeparator) {
      // One character in the text given, so one position here: a web
      // page's highlight positions count it so.
      run += QChar::LineSeparator;
    } else if (ch == '\r') {
      // The mark belongs to this one character, so the run before it is written first and the
      // separator gets an insert of its own.
      flush();
      c.insertText(QString(QChar::LineSeparator), cr);
    } else if (ch == '\n') {
      run += QChar::LineSeparator;
    } else if (ch == QChar::ObjectReplacementCharacter || ch == QChar(0xFFFE)) {
      run += QChar(0xFFFD);  // only a picture may stand for one
    } else {
      run += ch;
    }
  }
  flush();
}

// The decoded image becomes a resource of the document, while the encoded bytes, which may be
// empty, are kept in pictures under the same name. The returned name must be set in the image
// format that shows the picture. The counter only goes up here, so each call gets a new name.
QString TextDocument::Impl::AddPicture(const QImage& image, std::string format, std::string bytes) {
  const QString name = QString("zt-picture:%1").arg(nextPicture++);
  doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
  pictures[name] = PictureData{std::move(format), std::move(bytes)};
  return name;
}

TextDocument::TextDocument() : d_(std::make_unique<Impl>(this)) {}
// Defined here, where Impl is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
TextDocument::~TextDocument() = default;

// --- text, positions, selection ---------------------------------------------

int32_t TextDocument::TextLength() const { return d_->Length(); }

std::string TextDocument::Text() const { return d_->ControlText(0, d_->Length()); }

void TextDocument::SetText(const std::string& text) {
  ProgramChange change(*d_);
  // Read before the old text goes: the whole new text takes the format of the first character.
  QTextCharFormat f = d_->FormatAt(0);
  f.clearProperty(kPropHidden);
  QTextCursor c(&d_->doc);
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  d_->InsertPlain(c, text, f, false);
  BreakOverlongParagraphs(d_->doc, 0, c.position());
  c.endEditBlock();
  // SetSelection keeps the typing format when the caret already stands at 0 with nothing selected,
  // so it has to be dropped here.
  d_->typing.reset();
  d_->SetSelection(0, 0);
}

int32_t TextDocument::SelStart() const { return d_->selStart; }

// With 5 to 10 selected, position 7 leaves 7 to 10 and position 2 gives 2 to 10. Position 10 or
// beyond, or a negative one, only places a caret, within the text's limits.
void TextDocument::SetSelStart(int32_t position) {
  const int32_t end = d_->selStart + d_->selLength;
  if (d_->selLength > 0 && position >= 0 && position < end) {
    d_->SetSelection(position, end - position);
  } else {
    d_->SetSelection(position, 0);
  }
}

int32_t TextDocument::SelLength() const { return d_->selLength; }

void TextDocument::SetSelLength(int32_t length) { d_->SetSelection(d_->selStart, length); }

std::string TextDocument::SelText() const {
  return d_->ControlText(d_->selStart, d_->selStart + d_->selLength);
}

void TextDocument::SetSelText(const std::string& text) {
  ProgramChange change(*d_);
  // Both ends are Qt positions taken before the edit; from stays valid through it because only
  // text at or after it changes.
  const int from = d_->QtStart();
  const int to = d_->QtEnd();
  QTextCharFormat f;
  if (to > from) {
    // The new text takes the replaced text's format, and its hidden group
    // when the group stood in front of it.
    f = d_->FormatAt(from);
    // If the character in front of the selection carries the same hidden value, the group does not
    // begin at the selection, and giving it to the new text would repeat it.
    if (from > 0 && d_->FormatAt(from - 1).property(kPropHidden) == f.property(kPropHidden))
      f.clearProperty(kPropHidden);
  } else {
    f = d_->CaretFormat();
  }
  QTextCursor c = d_->Cursor(from, to);
  c.beginEditBlock();
  c.removeSelectedText();
  d_->InsertPlain(c, text, f, false);
  BreakOverlongParagraphs(d_->doc, from, c.position());
  const int end = c.position();
  c.endEditBlock();
  // Has to precede KeepRemovedFormat, which needs the caret in its final place and would otherwise
  // lose its typing format to SetSelection.
  d_->SelectQt(from, end);
  // A cut to an empty line: the caret takes the format kept for it.
  if (text.empty() && to > from && d_->KeepRemovedFormat(f)) SelectionMoved();
}

void TextDocument::SetSelect(bool select) {
  if (!select) d_->SetSelection(d_->selStart, 0);
}

int32_t TextDocument::CurPar() const { return d_->BlockOf(d_->selStart); }

void TextDocument::SetCurPar(int32_t paragraph) {
  const auto& s = d_->Spans();
  // A number out of range goes to the first or last paragraph. The clamp needs at least one span,
  // or its upper bound would be -1.
  const auto n = static_cast<std::size_t>(std::clamp<int32_t>(paragraph, 0, static_cast<int32_t>(s.size()) - 1));
  d_->SetSelection(s[n].ctl, 0);
}

int32_t TextDocument::CurChar() const {
  const BlockSpan& b = d_->Spans()[static_cast<std::size_t>(d_->BlockOf(d_->selStart))];
  return d_->selStart - b.ctl;
}

void TextDocument::SetCurChar(int32_t character) {
  const BlockSpan& b = d_->Spans()[static_cast<std::size_t>(d_->BlockOf(d_->selStart))];
  // The largest offset is b.len, the place right before the paragraph's CR, so the caret cannot
  // run into the next paragraph.
  d_->SetSelection(b.ctl + std::clamp(character, 0, b.len), 0);
}

int32_t TextDocument::NumParagraphs() const { return d_->doc.blockCount(); }

// --- files, clipboard, undo, pictures -----------------------------------------

bool TextDocument::TextFormatted() const { return d_->textFormatted; }
void TextDocument::SetTextFormatted(bool formatted) { d_->textFormatted = formatted; }
int16_t TextDocument::DataType() const { return d_->dataType; }
void TextDocument::SetDataType(int16_t type) { d_->dataType = type; }
std::string TextDocument::FileName() const { return d_->fileName; }
void TextDocument::SetFileName(const std::string& path) { d_->fileName = path; }
int16_t TextDocument::FileLoad() const { return d_->fileLoad; }
int16_t TextDocument::FileSave() const { return d_->fileSave; }
bool TextDocument::LoadDamaged() const { return d_->loadDamaged; }
std::string TextDocument::LoadProblem() const { return d_->loadProblem; }
int16_t TextDocument::SelFType() const { return d_->selFType; }
void TextDocument::SetSelFType(int16_t type) { d_->selFType = type; }

void TextDocument::ClearAll() {
  ProgramChange change(*d_);
  // Qt's clear also empties its undo history, so the old text cannot be brought back by undo,
  // unlike after SetText with an empty string. The picture and link tables go with the text that
  // used them.
  d_->doc.clear();
  d_->pictures.clear();
  d_->linkTags.clear();
  d_->Touch();
  d_->typing.reset();
  d_->SetSelection(0, 0);
}

// Whether an edit lies below the look steps on top. Going from the newest entry back, each one
// that ends at the current top lowers it to its start. Entries 2 to 3 and 3 to 4 take a top of 4
// down to 2, so there is an edit; a sole entry 0 to 1 takes 1 down to 0, so there is none.
bool TextDocument::Impl::EditToUndo() const {
  int top = doc.availableUndoSteps();
  for (auto l = lookSteps.rbegin(); l != lookSteps.rend(); ++l)
    if (l->to == top) top = l->from;
  return top > 0;
}

// Takes back the look steps on top, then one edit, then runs the look changes again. On return c
// spans what Qt selected for the undone edit, which SetUnDoAction turns into the selection.
void TextDocument::Impl::UndoEdit(QTextCursor& c) {
  std::vector<std::function<void()>> passed;  // newest first
  for (;;) {
    const int top = doc.availableUndoSteps();
    auto l = std::find_if(lookSteps.begin(), lookSteps.end(), [top](const LookStep& s) { return s.to == top; });
    if (l == lookSteps.end()) break;
    // The change is moved out before its entry is erased. Each pass removes one entry, so the loop
    // ends.
    passed.push_back(std::move(l->change));
    lookSteps.erase(l);
    doc.undo(&c);
  }
  if (doc.isUndoAvailable()) doc.undo(&c);
  // Remembered because the changes run below may move the cursor; it is set back afterwards.
  const int from = c.selectionStart(), to = c.selectionEnd();
  // The list is newest first, so it is walked backwards to run the changes in their first order.
  // ChangeLook records each one anew at its new place in the undo history.
  for (auto change = passed.rbegin(); change != passed.rend(); ++change) self->ChangeLook(std::move(*change));
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
}

void TextDocument::ChangeLook(std::function<void()> change) {
  Impl& d = *d_;
  const int from = d.doc.availableUndoSteps();
  // The old value tells whether a look change is already running. A nested call then only does its
  // work inside the outer edit block, and the outermost call records the whole as one entry.
  const bool outer = !std::exchange(d.changingLook, true);
  QTextCursor c(&d.doc);
  c.beginEditBlock();
  change();
  c.endEditBlock();
  if (!outer) return;  // part of the change around it
  d.changingLook = false;
  const int to = d.doc.availableUndoSteps();
  // Entries that end above from were undone earlier, and their numbers now belong to the step just
  // made. If the change altered nothing, to equals from and no entry is added.
  std::erase_if(d.lookSteps, [from](const Impl::LookStep& l) { return l.to > from; });
  if (to > from) d.lookSteps.push_back({from, to, std::move(change)});
}

int16_t TextDocument::UnDoAction() const { return d_->EditToUndo() ? 1 : 0; }

void TextDocument::SetUnDoAction(int16_t action) {
  if (action == 0) {
    d_->doc.clearUndoRedoStacks();
    // The entries hold positions in the undo history, so they must go when it is emptied.
    d_->lookSteps.clear();
  } else if (action == 1 && d_->EditToUndo()) {
    ProgramChange change(*d_);
    QTextCursor c(&d_->doc);
    d_->UndoEdit(c);
    d_->SelectQt(c.selectionStart(), c.selectionEnd());
  }
}

// The document's own block: edits through any cursor of it join it.
void TextDocument::BeginEditBlock() { QTextCursor(&d_->doc).beginEditBlock(); }
// The count of open blocks is kept by the document, not the cursor, so a temporary cursor can
// close a block that another one opened.
void TextDocument::EndEditBlock() { QTextCursor(&d_->doc).endEditBlock(); }

// Each check that fails returns before the document is touched, so a missing, oversized or
// undecodable file leaves text and selection as they were.
void TextDocument::SetOLEObject(const std::string& object) {
  constexpr std::string_view kPrefix = "atxpic:";
  if (!Prefixed(object, kPrefix)) return;
  const std::string path = object.substr(kPrefix.size());
  std::optional<std::string> bytes = zt::files::ReadFile(path, nullptr, kMaxPictureBytes);
  if (!bytes) return;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                          static_cast<int>(bytes->size())))
    return;
  std::string format;
  // The format is told from the file's first bytes, not from its name. Only PNG and JPEG files
  // keep their own bytes.
  if (bytes->rfind("\x89PNG", 0) == 0) {
    format = "png";
  } else if (bytes->rfind("\xFF\xD8", 0) == 0) {
    format = "jpeg";
  } else {
    bytes->clear();  // kept as PNG, made when the text is written
    format = "png";
  }
  ProgramChange change(*d_);
  QTextImageFormat f;
  // Merged before name and size are set, so that the picture takes the text's properties at the
  // caret and nothing merged can replace its own.
  f.merge(d_->CaretFormat());
  f.setName(d_->AddPicture(image, format, std::move(*bytes)));
  f.setWidth(image.width());
  f.setHeight(image.height());
  const int from = d_->QtStart();
  QTextCursor c = d_->Cursor(from, d_->QtEnd());
  c.beginEditBlock();
  c.removeSelectedText();
  c.insertImage(f);
  c.endEditBlock();
  // A picture takes one position, so this selects just the new picture, ready for the ExtObj
  // members.
  d_->SelectQt(from, from + 1);
}

namespace {

// The picture in the selection, or right at or before the caret; -1 when
// there is none.
int FindPicture(const TextDocument::Impl& d) {
  const int from = d.QtStart();
  const int to = d.QtEnd();
  auto isPicture = [&](int q) { return d.FormatAt(q).isImageFormat(); };
  for (int q = from; q < to; ++q)
    if (isPicture(q)) return q;
  // Only a bare caret looks at its neighbours. Between two pictures the one after the caret wins.
  if (to == from) {
    if (isPicture(from)) return from;
    if (from > 0 && isPicture(from - 1)) return from - 1;
  }
  return -1;
}

}  // namespace

void TextDocument::SetExtObjParam(const std::string& name) { d_->extParam = name; }
std::string TextDocument::ExtObjParam() const { return d_->extParam; }

// Answers for the member named by SetExtObjParam, in any case of letters; an unknown name gives
// "". Height and width are in twips and fall back to the image's own size when the format holds
// none.
std::string TextDocument::ExtObjValue() const {
  const int q = FindPicture(*d_);
  if (q < 0) return {};
  const QTextImageFormat f = d_->FormatAt(q).toImageFormat();
  const QImage image = d_->doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
  const std::string& p = d_->extParam;
  if (zt::text::EqualsNoCase(p, "Height"))
    return std::to_string(d_->ToTwips(f.height() > 0 ? f.height() : image.height()));
  if (zt::text::EqualsNoCase(p, "Width"))
    return std::to_string(d_->ToTwips(f.width() > 0 ? f.width() : image.width()));
  if (zt::text::EqualsNoCase(p, "Base Line Descent"))
    return std::to_string(f.intProperty(kPropPicDescent));
  if (zt::text::EqualsNoCase(p, "Frame Type")) return std::to_string(f.intProperty(kPropPicFrame));
  return {};
}

void TextDocument::SetExtObjValue(const std::string& value) {
  const int q = FindPicture(*d_);
  if (q < 0) return;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // A text that does not start with a number is refused, as are infinity and NaN. Trailing
  // characters are ignored, so "12abc" counts as 12.
  if (end == value.c_str() || !std::isfinite(v)) return;
  QTextImageFormat f = d_->FormatAt(q).toImageFormat();
  const std::string& p = d_->extParam;
  // A height or width of 0 or less matches no branch and ends in the return below, leaving the
  // picture unchanged.
  if (zt::text::EqualsNoCase(p, "Height") && v > 0) {
    f.setHeight(d_->ToPx(std::min(v, 1e6)));
  } else if (zt::text::EqualsNoCase(p, "Width") && v > 0) {
    f.setWidth(d_->ToPx(std::min(v, 1e6)));
  } else if (zt::text::EqualsNoCase(p, "Base Line Descent")) {
    // Clamped before the cast, since converting a double outside int's range is undefined. The
    // cast drops the fraction: 2.7 becomes 2.
    f.setProperty(kPropPicDescent, static_cast<int>(std::clamp(v, -1000.0, 1000.0)));
  } else if (zt::text::EqualsNoCase(p, "Frame Type")) {
    f.setProperty(kPropPicFrame, static_cast<int>(std::clamp(v, 0.0, 4.0)));
  } else {
    return;
  }
  ProgramChange change(*d_);
  // setCharFormat replaces the whole format, which is why f was built from the picture's present
  // one.
  d_->Cursor(q, q + 1).setCharFormat(f);
}

// --- protection, numbered members, view -----------------------------------

int16_t TextDocument::WriteProtect() const { return d_->writeProtect; }
void TextDocument::SetWriteProtect(int16_t value) { d_->writeProtect = value; }
int32_t TextDocument::TagReadSelect() const { return d_->tagReadSelect; }
void TextDocument::SetTagReadSelect(int32_t value) { d_->tagReadSelect = value; }

// A number that was never set reads 0 and is not added to the table.
int32_t TextDocument::Option(int32_t number) const {
  const auto it = d_->options.find(number);
  return it == d_->options.end() ? 0 : it->second;
}
void TextDocument::SetOption(int32_t number, int32_t value) { d_->options[number] = value; }

int32_t TextDocument::ScrollVert() const { return 0; }
void TextDocument::SetScrollVert(int32_t) {}
int32_t TextDocument::ScrollHorz() const { return 0; }
void TextDocument::SetScrollHorz(int32_t) {}
int32_t TextDocument::TextAreaHeight() const { return 0; }

void TextDocument::Draw(uint32_t* pixels, int width, int height, int stride, int32_t scrollX,
                        int32_t scrollY) const {
  if (!pixels || width <= 0 || height <= 0 || stride < width) return;
  // The image wraps the caller's buffer without a copy, so painting goes straight into it. Stride
  // counts pixels, hence the 4 bytes each. Nothing is filled first: the text is drawn over what
  // the buffer already holds.
  QImage target(reinterpret_cast<uchar*>(pixels), width, height, stride * 4,
                QImage::Format_ARGB32);
  QPainter painter(&target);
  const double x = d_->ToPx(scrollX);
  const double y = d_->ToPx(scrollY);
  // Moves the scroll position to the buffer's corner; the rectangle below is in the document's own
  // coordinates and so starts at x, y.
  painter.translate(-x, -y);
  d_->doc.drawContents(&painter, QRectF(x, y, width, height));
}

int32_t TextDocument::PrintPages(zt::gdi::PrinterDC& printer, const zt::gdi::Rect& area) const {
  QPainter* p = printer.ToolkitPainter();
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (!p || w <= 0 || h <= 0) return 0;
  // The copy is laid out in the box's pixels; the printer has more of them.
  const double scale = printer.LogPixelsX() * d_->TwipsPerPixel() / 1440.0;
  if (scale <= 0) return 0;
  // Setting a page size lays the text out again, so it is done on a copy and the shown document
  // keeps its layout.
  std::unique_ptr<QTextDocument> copy(d_->doc.clone());
  // At 600 dots per inch and 15 twips per pixel the scale is 600 * 15 / 1440 = 6.25, so an area
  // 4800 dots wide is laid out 768 pixels wide.
  const double pageW = w / scale, pageH = h / scale;
  copy->setPageSize(QSizeF(pageW, pageH));
  const int pages = std::max(1, copy->pageCount());
  for (int i = 0; i < pages; ++i) {
    // The first page goes on the page already open. If a new one cannot be started, the answer is
    // the number of pages drawn so far.
    if (i > 0 && !printer.NewPage()) return i;
    p->save();
    p->translate(area.left, area.top);
    p->scale(scale, scale);
    // Comes after the scaling, so it counts in the copy's pixels: page i begins at i * pageH and
    // is moved up to the area's top. Save and restore keep these shifts from adding up over the
    // pages.
    p->translate(0, -i * pageH);
    copy->drawContents(p, QRectF(0, i * pageH, pageW, pageH));
    p->restore();
  }
  return pages;
}

// --- the library's codes -----------------------------------------------------

int32_t MakeUnderline(int32_t on, int32_t, int32_t colourNumber) {
  // The 0x100 bit keeps an underline in colour number 0 apart from no underline. Colour 5 gives
  // 0x105; only the low 8 bits of the number are used.
  return on != 0 ? 0x100 | (colourNumber & 0xFF) : 0;
}

// One byte each for sides, width and style, below a marker bit that keeps the code from being 0.
// Sides 15, width 20 and style 1 give 0x10F1401. Larger values lose their high bits instead of
// spilling into the next byte.
int32_t MakeBorder(int32_t sides, int32_t width, int32_t style) {
  return 0x1000000 | (sides & 0xFF) << 16 | (width & 0xFF) << 8 | (style & 0xFF);
}

int32_t ColourOfNumber(int32_t number) {
  return static_cast<int32_t>(zt::gdi::ColourOfNumber(number));
}

}  // namespace ATX45Lib
