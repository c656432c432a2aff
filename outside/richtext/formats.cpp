// Zandrel Tessaly - GPL-3.0-or-later
// Character and paragraph formats of the selection: read (kMixed when
// the selection holds more than one value, found by walking its
// fragments) and written (to the selection, or to the typing format when
// nothing is selected).
#include <QTextBlock>

#include <algorithm>
#include <cmath>

#include "outside/richtext/textdocument_p.h"
#include "platform/core/text.h"
#include "platform/gdi/palette.h"

namespace ATX45Lib {
namespace {

// Translates between Qt's text formats and the zt::rtf structures, and carries out the document
// members that read or set formats. Readers hand a small function to CharValue or BlockValue,
// which walk the selection and fold the answers through CommonValue. Setters hand one to
// ChangeFormat or ChangeBlocks, which edit a copy of each format and write it back inside one edit
// block. Lengths pass between twips and Qt's pixels by tpp, the twips per pixel. Exact line
// spacing, baseline offsets and tags sit in kProp properties of their own; where a Qt setting
// draws the same thing, the two must change together.
int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

// A format that sets no weight is not bold, whatever the default font is. DemiBold and heavier
// count as bold, so a semi-bold run comes back from ToRtf and FromRtf as plain Bold.
bool IsBold(const QTextCharFormat& f) {
  return f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold;
}

// The number of a colour in the underline palette, or -1.
int32_t NumberOfColour(uint32_t rgb) {
  // Should two numbers share a colour, the lower one is returned.
  for (int32_t n = 0; n < zt::gdi::kNumberedColours; ++n)
    if (static_cast<uint32_t>(ColourOfNumber(n)) == rgb) return n;
  return -1;
}

// The one value a walk of formats gives, or kMixed once two differ.
class CommonValue {
 public:
  // False once the values differ: the walk may stop.
  bool Take(int64_t x) {
    // The first value is only stored; each later one is compared with it in 64 bits, before Result
    // narrows it.
    if (first_) {
      value_ = x;
      first_ = false;
    } else if (x != value_) {
      mixed_ = true;
    }
    return !mixed_;
  }
  // With no value taken this is 0. The walks below call their function at least once for a
  // selection, so 0 normally means a real 0.
  int32_t Result() const { return mixed_ ? kMixed : static_cast<int32_t>(value_); }

 private:
  bool first_ = true;
  bool mixed_ = false;
  int64_t value_ = 0;
};

}  // namespace

// Red is the low byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the low 24 are
// ignored.
QColor ToQColor(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The inverse of ToQColor. Alpha is dropped, so the result lies between 0 and 0xFFFFFF and fits an
// int32_t as a positive number.
uint32_t FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

// The first size found wins: points, then pixels at 96 to the inch (16 px gives 12 points), then
// the base font. A QFont sized in pixels reports a point size of -1, hence the last fallback to
// 12.
double PointSize(const QTextCharFormat& f, const QFont& base) {
  if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0) return f.fontPointSize();
  if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
    return f.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
  return base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;
}

// Steps -2 to 4 pick the seven factors and steps outside that range take the nearest end. With a
// page size of 10 points, step 0 gives 10, step 1 gives 12 and step 9 gives 24.
double AdjustedPointSize(int step, double pagePoints) {
  static constexpr double kScale[7] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
  return pagePoints * kScale[std::clamp(step + 2, 0, 6)];
}

namespace {

// The family list is asked before the single-family property. An empty result means the format
// names no font: FontName then puts in the default font's family, while ToRtf passes the empty
// name on.
std::string Family(const QTextCharFormat& f) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty()) return families.first().toStdString();
  if (f.hasProperty(QTextFormat::FontFamily))
    return f.stringProperty(QTextFormat::FontFamily).toStdString();
  return {};
}

}  // namespace

zt::rtf::CharFormat ToRtf(const QTextCharFormat& f, const QFont& base) {
  zt::rtf::CharFormat c;
  c.font = Family(f);
  // Half-points keep sizes such as 10.5, which becomes 21. The limits 2 and 3276 are 1 and 1638
  // points, the same top as in SetFontSize.
  c.halfPoints = std::clamp(Round(PointSize(f, base) * 2), 2, 3276);
  c.bold = IsBold(f);
  c.italic = f.fontItalic();
  c.strike = f.fontStrikeOut();
  c.underline = f.fontUnderline();
  if (f.hasProperty(QTextFormat::TextUnderlineColor))
    c.underlineColour = FromQColor(f.underlineColor());
  // A brush property can be present with style NoBrush, which paints nothing; its colour must not
  // be taken for a real one.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    c.colour = FromQColor(f.foreground().color());
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
    c.background = FromQColor(f.background().color());
  // The stored offset, in half-points, goes before Qt's alignment, which knows only up or down.
  // Text that has just the alignment gets its own size as the offset: 12-point superscript gives
  // 24, subscript -24.
  if (f.hasProperty(kPropSubSup)) {
    c.offset = f.intProperty(kPropSubSup);
  } else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
    c.offset = c.halfPoints;
  } else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
    c.offset = -c.halfPoints;
  }
  // A missing property reads as 0, which is also what FromRtf takes as no tag, so untagged text
  // stays untagged both ways.
  c.htag = static_cast<uint32_t>(f.intProperty(kPropHTag));
  c.ntag = static_cast<uint32_t>(f.intProperty(kPropNTag));
  if (f.isAnchor()) c.link = f.anchorHref().toStdString();
  return c;
}

// Apart from the size, only what differs from plain text is set. Properties left out stay absent,
// which matters to readers that test hasProperty and lets an unnamed font follow the document's
// default.
QTextCharFormat FromRtf(const zt::rtf::CharFormat& c) {
  QTextCharFormat f;
  if (!c.font.empty()) f.setFontFamilies(QStringList{QString::fromStdString(c.font)});
  f.setFontPointSize(c.halfPoints / 2.0);
  if (c.bold) f.setFontWeight(QFont::Bold);
  if (c.italic) f.setFontItalic(true);
  if (c.strike) f.setFontStrikeOut(true);
  if (c.underline) f.setFontUnderline(true);
  if (c.underlineColour != zt::rtf::kNoColour) f.setUnderlineColor(ToQColor(c.underlineColour));
  if (c.colour != zt::rtf::kNoColour) f.setForeground(ToQColor(c.colour));
  if (c.background != zt::rtf::kNoColour) f.setBackground(ToQColor(c.background));
  // The property keeps the exact distance for ToRtf to read back; the alignment is what Qt draws
  // by. Setting one without the other would make the text look different from what is reported.
  if (c.offset != 0) {
    f.setProperty(kPropSubSup, c.offset);
    f.setVerticalAlignment(c.offset > 0 ? QTextCharFormat::AlignSuperScript
                                        : QTextCharFormat::AlignSubScript);
  }
  if (c.htag != 0) f.setProperty(kPropHTag, static_cast<int>(c.htag));
  if (c.ntag != 0) f.setProperty(kPropNTag, static_cast<int>(c.ntag));
  if (!c.link.empty()) {
    f.setAnchor(true);
    f.setAnchorHref(QString::fromStdString(c.link));
  }
  return f;
}

// With tpp at 15 (1440 twips over 96 pixels) a left margin of 48 px becomes 720 twips.
zt::rtf::ParaFormat ToRtf(const QTextBlockFormat& f, double tpp) {
  zt::rtf::ParaFormat p;
  // The mask keeps AlignAbsolute too, so single bits are tested rather than the whole value. Left
  // matches none of the tests and leaves the structure's own default.
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignRight) p.align = zt::rtf::Alignment::Right;
  if (a & Qt::AlignHCenter) p.align = zt::rtf::Alignment::Centre;
  if (a & Qt::AlignJustify) p.align = zt::rtf::Alignment::Justify;
  p.leftIndent = Round(f.leftMargin() * tpp);
  p.rightIndent = Round(f.rightMargin() * tpp);
  p.firstIndent = Round(f.textIndent() * tpp);
  p.spaceBefore = Round(f.topMargin() * tpp);
  p.spaceAfter = Round(f.bottomMargin() * tpp);
  // The twips stored by SetLineSpacing come first, since the height given to Qt may have been
  // clamped or converted to pixels. The branches after it serve formats that did not pass through
  // SetLineSpacing.
  if (f.hasProperty(kPropLineTwips)) {
    p.lineSpacing = f.intProperty(kPropLineTwips);
    p.lineMultiple = f.boolProperty(kPropLineMultiple);
  } else if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() != 100) {
    // A multiple counts 240 to a single line, so 150 percent becomes 360.
    p.lineSpacing = Round(f.lineHeight() * 240 / 100);
    p.lineMultiple = true;
  } else if (f.lineHeightType() == QTextBlockFormat::FixedHeight) {
    // The sign carries the kind of height: negative is an exact line height, positive a minimum
    // one.
    p.lineSpacing = -Round(f.lineHeight() * tpp);
  } else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight) {
    p.lineSpacing = Round(f.lineHeight() * tpp);
  }
  for (const QTextOption::Tab& t : f.tabPositions()) {
    zt::rtf::TabStop s;
    s.position = Round(t.position * tpp);
    if (t.type == QTextOption::RightTab) s.kind = zt::rtf::TabKind::Right;
    if (t.type == QTextOption::CenterTab) s.kind = zt::rtf::TabKind::Centre;
    if (t.type == QTextOption::DelimiterTab) s.kind = zt::rtf::TabKind::Decimal;
    p.tabs.push_back(s);
  }
  // The policy is a set of flags, so the bit is tested; a paragraph may ask for a break after it
  // as well.
  p.pageBreakBefore = (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
  p.bits = static_cast<uint32_t>(f.intProperty(kPropParBits));
  p.border = f.intProperty(kPropBorder);
  return p;
}

namespace {

void SetLineSpacing(QTextBlockFormat& f, int32_t twips, bool multiple, double tpp) {
  // Zero means ordinary single spacing. Both properties go, or ToRtf would still report the old
  // value.
  if (twips == 0) {
    f.clearProperty(kPropLineTwips);
    f.clearProperty(kPropLineMultiple);
    f.setLineHeight(100, QTextBlockFormat::SingleHeight);
    return;
  }
  f.setProperty(kPropLineTwips, twips);
  if (multiple) {
    // The percentage is held between 10 and 1000 for Qt, while the property above keeps the number
    // as given. 360 twips give 150 percent.
    f.setProperty(kPropLineMultiple, true);
    f.setLineHeight(std::clamp(twips * 100.0 / 240.0, 10.0, 1000.0),
                    QTextBlockFormat::ProportionalHeight);
  } else {
    // An old multiple flag must go, or ToRtf would read these twips as a multiple of the line. At
    // 15 twips per pixel, 300 means at least 20 px and -300 exactly 20 px.
    f.clearProperty(kPropLineMultiple);
    f.setLineHeight(std::abs(twips) / tpp,
                    twips > 0 ? QTextBlockFormat::MinimumHeight : QTextBlockFormat::FixedHeight);
  }
}

// Serves both the TabKind numbers from FromRtf and the number handed to SetTabAlignment, so the
// order of that enum matters here. An unknown number gives a left tab.
QTextOption::TabType TabTypeOf(int32_t kind) {
  switch (kind) {
    case 1: return QTextOption::CenterTab;
    case 2: return QTextOption::RightTab;
    case 3: return QTextOption::DelimiterTab;
    default: return QTextOption::LeftTab;
  }
}

}  // namespace

QTextBlockFormat FromRtf(const zt::rtf::ParaFormat& p, double tpp) {
  QTextBlockFormat f;
  switch (p.align) {
    // AlignAbsolute keeps right as right; without it Qt swaps left and right in right-to-left
    // paragraphs.
    case zt::rtf::Alignment::Right: f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case zt::rtf::Alignment::Centre: f.setAlignment(Qt::AlignHCenter); break;
    case zt::rtf::Alignment::Justify: f.setAlignment(Qt::AlignJustify); break;
    case zt::rtf::Alignment::Left: f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
  }
  if (p.leftIndent != 0) f.setLeftMargin(p.leftIndent / tpp);
  if (p.rightIndent != 0) f.setRightMargin(p.rightIndent / tpp);
  if (p.firstIndent != 0) f.setTextIndent(p.firstIndent / tpp);
  if (p.spaceBefore != 0) f.setTopMargin(p.spaceBefore / tpp);
  if (p.spaceAfter != 0) f.setBottomMargin(p.spaceAfter / tpp);
  if (p.lineSpacing != 0) SetLineSpacing(f, p.lineSpacing, p.lineMultiple, tpp);
  if (!p.tabs.empty()) {
    QList<QTextOption::Tab> tabs;
    for (const zt::rtf::TabStop& t : p.tabs)
      tabs.append(QTextOption::Tab(t.position / tpp, TabTypeOf(static_cast<int32_t>(t.kind))));
    f.setTabPositions(tabs);
  }
  if (p.pageBreakBefore) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  if (p.bits != 0) f.setProperty(kPropParBits, static_cast<int>(p.bits));
  if (p.border != 0) f.setProperty(kPropBorder, p.border);
  return f;
}

// --- walking and changing ------------------------------------------------------

void TextDocument::Impl::ForEachFormat(int from, int to,
                                       const std::function<bool(const QTextCharFormat&)>& f) const {
  // With nothing selected the function runs once, on the format that typing would use.
  if (to <= from) {
    f(CaretFormat());
    return;
  }
  bool any = false;
  // Positions are half-open, from up to but without to. With 5 to 8 selected, a fragment covering
  // 0 to 5 only touches the selection and is skipped.
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
      any = true;
      // This leaves both loops, so a reader that has found two values does not walk the rest of a
      // long text.
      if (!f(frag.charFormat())) return;
    }
  }
  if (!any) f(FormatAt(from));  // only paragraph ends are selected
}

// The walk ends at the first value that differs, since CommonValue's answer can no longer change.
int32_t TextDocument::Impl::CharValue(const std::function<int64_t(const QTextCharFormat&)>& value) const {
  CommonValue common;
  ForEachFormat(QtStart(), QtEnd(),
                [&](const QTextCharFormat& f) { return common.Take(value(f)); });
  return common.Result();
}

void TextDocument::Impl::ChangeFormat(const std::function<void(QTextCharFormat&)>& change) {
  const int from = QtStart();
  const int to = QtEnd();
  // At a caret the document stays as it is: the edited copy is kept in typing.
  if (to <= from) {
    QTextCharFormat f = CaretFormat();
    change(f);
    typing = f;
    self->SelectionMoved();  // a window's caret takes the typing format
    return;
  }
  ProgramChange guard(*this);
  struct Piece {
    int from, to;
    QTextCharFormat format;
  };
  // The pieces are gathered before anything is changed, because setting a format splits and merges
  // fragments and would disturb a walk still under way.
  std::vector<Piece> pieces;
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      // A fragment may reach past the selection: one covering 0 to 10 with 4 to 6 selected is cut
      // to 4 to 6.
      const int a = std::max(frag.position(), from);
      const int e = std::min(frag.position() + frag.length(), to);
      if (a < e) pieces.push_back({a, e, frag.charFormat()});
    }
    // A selected paragraph end takes the format too: it is what an empty
    // line after it types in, and what Enter there gives the next line.
    const int end = b.position() + b.length() - 1;
    // Qt keeps the format of a paragraph end as the character format of the block after it, so the
    // piece starts from that one. The last paragraph has no block after it and adds no such piece.
    const QTextBlock next = b.next();
    if (next.isValid() && end >= from && end < to) pieces.push_back({end, end + 1, next.charFormat()});
  }
  // A format moves no position: the table of blocks stays good, so a run
  // of marks over a long text does not rebuild it at every mark.
  const bool spansValid = spansRevision == revision;
  QTextCursor c(&doc);
  c.beginEditBlock();
  for (Piece& p : pieces) {
    // setCharFormat replaces the whole format. Each piece therefore edits its own full copy, and a
    // change to bold leaves differing fonts and colours along the selection as they were.
    change(p.format);
    Cursor(p.from, p.to).setCharFormat(p.format);
  }
  // An empty first line types in the first block's own format.
  if (from == 0 && doc.begin().length() == 1) {
    QTextCharFormat first = doc.begin().charFormat();
    change(first);
    QTextCursor(doc.begin()).setBlockCharFormat(first);
  }
  c.endEditBlock();
  // Only a table that was current before the edits is marked current again; a stale one stays
  // stale and is rebuilt as usual.
  if (spansValid) spansRevision = revision;
}

// The last position is one before the selection's end, so a selection running just up to the start
// of a paragraph leaves that paragraph out: 0 to 6 with the second starting at 6 covers only the
// first. At a caret, max keeps the caret's own paragraph in.
void TextDocument::Impl::ForEachBlock(const std::function<bool(const QTextBlockFormat&)>& f) const {
  const int from = QtStart();
  const int to = std::max(from, QtEnd() - 1);
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() <= to; b = b.next())
    if (!f(b.blockFormat())) return;
}

int32_t TextDocument::Impl::BlockValue(const std::function<int64_t(const QTextBlockFormat&)>& value) const {
  CommonValue common;
  ForEachBlock([&](const QTextBlockFormat& f) { return common.Take(value(f)); });
  return common.Result();
}

void TextDocument::Impl::ChangeBlocks(const std::function<void(QTextBlockFormat&)>& change) {
  ProgramChange guard(*this);
  const int from = QtStart();
  // The same bounds as in ForEachBlock, so a setter changes exactly the paragraphs its getter
  // reads. Block formats move no text, which lets the walk go on while they change.
  const int to = std::max(from, QtEnd() - 1);
  QTextCursor c(&doc);
  c.beginEditBlock();
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
    QTextBlockFormat f = b.blockFormat();
    change(f);
    QTextCursor(b).setBlockFormat(f);
  }
  c.endEditBlock();
}

// --- character members ---------------------------------------------------------

std::string TextDocument::FontName() const {
  // Names are compared without regard to case and the first spelling found is returned. Differing
  // fonts give an empty string, not kMixed; SetFontName ignores an empty name, so writing that
  // answer back changes nothing.
  std::string name;
  bool first = true;
  bool mixed = false;
  const std::string base = d_->doc.defaultFont().family().toStdString();
  d_->ForEachFormat(d_->QtStart(), d_->QtEnd(), [&](const QTextCharFormat& f) {
    std::string n = Family(f);
    if (n.empty()) n = base;
    if (first) {
      name = n;
      first = false;
    } else if (!zt::text::EqualsNoCase(n, name)) {
      mixed = true;
      return false;
    }
    return true;
  });
  return mixed ? std::string() : name;
}

void TextDocument::SetFontName(const std::string& name) {
  if (name.empty()) return;
  d_->ChangeFormat([&](QTextCharFormat& f) { f.setFontFamilies(QStringList{QString::fromStdString(name)}); });
}

// Sizes are rounded before they are compared, so 10.5 and 11 points both count as 11 and are not
// mixed.
int32_t TextDocument::FontSize() const {
  const QFont base = d_->doc.defaultFont();
  return d_->CharValue([&](const QTextCharFormat& f) { return Round(PointSize(f, base)); });
}

void TextDocument::SetFontSize(int32_t points) {
  // A size out of range is ignored, not brought to the nearest limit.
  if (points <= 0 || points > 1638) return;
  d_->ChangeFormat([&](QTextCharFormat& f) { f.setFontPointSize(points); });
}

int32_t TextDocument::FontBold() const {
  return d_->CharValue([](const QTextCharFormat& f) { return IsBold(f) ? kTrue : kFalse; });
}
// Off writes the normal weight instead of clearing it, so a bold default font does not show
// through.
void TextDocument::SetFontBold(int32_t on) {
  d_->ChangeFormat([&](QTextCharFormat& f) { f.setFontWeight(on != 0 ? QFont::Bold : QFont::Normal); });
}

int32_t TextDocument::FontItalic() const {
  return d_->CharValue([](const QTextCharFormat& f) { return f.fontItalic() ? kTrue : kFalse; });
}
void TextDocument::SetFontItalic(int32_t on) {
  d_->ChangeFormat([&](QTextCharFormat& f) { f.setFontItalic(on != 0); });
}

int32_t TextDocument::FontStrike() const {
  return d_->CharValue([](const QTextCharFormat& f) { return f.fontStrikeOut() ? kTrue : kFalse; });
}
void TextDocument::SetFontStrike(int32_t on) {
  d_->ChangeFormat([&](QTextCharFormat& f) { f.setFontStrikeOut(on != 0); });
}

// Gives 0 without an underline, a packed code when its colour is in the numbered palette, and
// kTrue when it has no colour or one outside the palette.
int32_t TextDocument::FontUnder() const {
  return d_->CharValue([](const QTextCharFormat& f) -> int64_t {
    if (!f.fontUnderline()) return 0;
    if (!f.hasProperty(QTextFormat::TextUnderlineColor)) return kTrue;
    const int32_t n = NumberOfColour(FromQColor(f.underlineColor()));
    return n >= 0 ? MakeUnderline(1, 0, n) : kTrue;
  });
}

void TextDocument::SetFontUnder(int32_t code) {
  d_->ChangeFormat([&](QTextCharFormat& f) {
    // The old colour goes first, so a plain underline does not inherit it. Codes 0x100 to 0x1FF
    // carry a palette number in the low byte: 0x103 asks for colour 3. Other nonzero codes
    // underline without a colour.
    f.clearProperty(QTextFormat::TextUnderlineColor);
    f.setFontUnderline(code != 0);
    if (code >= 0x100 && code <= 0x1FF) f.setUnderlineColor(ToQColor(ColourOfNumber(code & 0xFF)));
  });
}

int32_t TextDocument::FontColor() const {
  return d_->CharValue([](const QTextCharFormat& f) -> int64_t {
    // Text without a colour reads as 0, the same as black, so a selection holding both is not
    // mixed.
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush) return 0;
    return FromQColor(f.foreground().color());
  });
}
void TextDocument::SetFontColor(int32_t rgb) {
  if (rgb < 0) return;
  d_->ChangeFormat([&](QTextCharFormat& f) { f.setForeground(ToQColor(static_cast<uint32_t>(rgb))); });
}

// Text without a background reports the box's colour. SetFontBackColor clears the background when
// given that colour, so a value read here can be written back without painting anything.
int32_t TextDocument::FontBackColor() const {
  const uint32_t back = d_->backColour;
  return d_->CharValue([&](const QTextCharFormat& f) -> int64_t {
    if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush)
      return back;
    return FromQColor(f.background().color());
  });
}
void TextDocument::SetFontBackColor(int32_t rgb) {
  if (rgb < 0) return;
  // The box's own background is no background: the eraser takes it away.
  const bool none = static_cast<uint32_t>(rgb) == d_->backColour;
  d_->ChangeFormat([&](QTextCharFormat& f) {
    if (none) f.clearBackground();
    else f.setBackground(ToQColor(static_cast<uint32_t>(rgb)));
  });
}

int32_t TextDocument::FontSubSup() const {
  const QFont base = d_->doc.defaultFont();
  return d_->CharValue([&](const QTextCharFormat& f) -> int64_t {
    // Going through ToRtf also gives a value for text that has only Qt's alignment. The
    // half-points are halved toward zero, so -5 reads as -2.
    return ToRtf(f, base).offset / 2;
  });
}
void TextDocument::SetFontSubSup(int32_t points) {
  d_->ChangeFormat([&](QTextCharFormat& f) {
    if (points == 0) {
      f.clearProperty(kPropSubSup);
      f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    } else {
      // Stored in half-points: 3 points become 6, and the limit of 1638 points matches ToRtf's
      // largest size.
      f.setProperty(kPropSubSup, std::clamp(points, -1638, 1638) * 2);
      f.setVerticalAlignment(points > 0 ? QTextCharFormat::AlignSuperScript
                                        : QTextCharFormat::AlignSubScript);
    }
  });
}

int32_t TextDocument::FontUserMark1() const {
  return d_->CharValue([](const QTextCharFormat& f) { return f.boolProperty(kPropUserMark) ? kTrue : kFalse; });
}
void TextDocument::SetFontUserMark1(int32_t on) {
  d_->ChangeFormat([&](QTextCharFormat& f) {
    // Clearing, rather than storing false, makes the format equal to one that was never marked, so
    // Qt can join the runs again.
    if (on != 0) f.setProperty(kPropUserMark, true);
    else f.clearProperty(kPropUserMark);
  });
}
void TextDocument::SetFontUserMark1Ranges(const std::vector<std::pair<int32_t, int32_t>>& ranges,
                                          int32_t on) {
  if (ranges.empty()) return;
  // The selection is borrowed to reuse SetFontUserMark1 for each range and put back at the end.
  // Marks change no lengths, so the saved numbers still fit.
  const int32_t start = d_->selStart;
  const int32_t length = d_->selLength;
  // One edit block: Qt lays the text out once at its end, not per range.
  QTextCursor group(&d_->doc);
  group.beginEditBlock();
  for (const auto& [from, count] : ranges) {
    const int32_t s = d_->Clamp(from);
    // A range past the end is cut: 10 characters from 8 in a text of 12 leave 4. An empty one must
    // be skipped, because an empty selection would send the mark to the typing format instead.
    const int32_t n = std::min(count, d_->Length() - s);
    if (n <= 0) continue;
    d_->selStart = s;
    d_->selLength = n;
    SetFontUserMark1(on);
  }
  group.endEditBlock();
  d_->selStart = start;
  d_->selLength = length;
}

int32_t TextDocument::SpaceWidthAdjustment() const { return d_->spaceWidth; }
void TextDocument::SetSpaceWidthAdjustment(int32_t tenths) {
  // Tenths of a point, held between -10 and 100 points. At 15 twips per pixel, 30 is 3 points, 60
  // twips, or 4 px of extra word spacing.
  d_->spaceWidth = std::clamp(tenths, -100, 1000);
  QFont f = d_->doc.defaultFont();
  f.setWordSpacing(d_->spaceWidth / 10.0 * 1440.0 / 72.0 / d_->TwipsPerPixel());
  d_->doc.setDefaultFont(f);
  d_->Touch();
}

namespace {

// The tag of the selection, or at a caret that of the character after it.
int32_t TagAt(const TextDocument::Impl& d, int property) {
  // A waiting typing format wins, so a tag just set at a caret can be read back before anything is
  // typed.
  if (d.selLength == 0) {
    const QTextCharFormat f = d.typing ? *d.typing : d.FormatAt(d.QtStart());
    return f.intProperty(property);
  }
  return d.CharValue([&](const QTextCharFormat& f) { return f.intProperty(property); });
}

}  // namespace

int32_t TextDocument::HTag() const { return TagAt(*d_, kPropHTag); }
void TextDocument::SetHTag(int32_t tag) {
  d_->ChangeFormat([&](QTextCharFormat& f) {
    // Zero removes the property; a missing one reads as 0 again.
    if (tag == 0) f.clearProperty(kPropHTag);
    else f.setProperty(kPropHTag, tag);
  });
}
int32_t TextDocument::NTag() const { return TagAt(*d_, kPropNTag); }
void TextDocument::SetNTag(int32_t tag) {
  d_->ChangeFormat([&](QTextCharFormat& f) {
    if (tag == 0) f.clearProperty(kPropNTag);
    else f.setProperty(kPropNTag, tag);
  });
}

// --- paragraph members ---------------------------------------------------------

int32_t TextDocument::Alignment() const {
  const double tpp = d_->TwipsPerPixel();
  return d_->BlockValue([&](const QTextBlockFormat& f) { return static_cast<int64_t>(ToRtf(f, tpp).align); });
}

void TextDocument::SetAlignment(int32_t alignment) {
  Qt::Alignment a;
  switch (alignment) {
    case 0: a = Qt::AlignLeft | Qt::AlignAbsolute; break;
    case 1: a = Qt::AlignRight | Qt::AlignAbsolute; break;
    case 2: a = Qt::AlignHCenter; break;
    case 3: a = Qt::AlignJustify; break;
    // An unknown number returns before any paragraph is touched.
    default: return;
  }
  d_->ChangeBlocks([&](QTextBlockFormat& f) { f.setAlignment(a); });
}

// A multiple of 480, double spacing, reads as 552. Differing paragraphs give -1 here, not kMixed.
int32_t TextDocument::LineSpacing() const {
  const double tpp = d_->TwipsPerPixel();
  const int32_t v = d_->BlockValue([&](const QTextBlockFormat& f) -> int64_t {
    const zt::rtf::ParaFormat p = ToRtf(f, tpp);
    // A multiple of the line, as twips of a 12-point line.
    return p.lineMultiple ? p.lineSpacing * 276 / 240 : p.lineSpacing;
  });
  return v == kMixed ? -1 : v;
}

void TextDocument::SetLineSpacing(int32_t twips) {
  const double tpp = d_->TwipsPerPixel();
  // The namespace is spelled out because inside the class the plain name finds this member. The
  // spacing is passed as no multiple: positive twips are a minimum, negative ones exact, and zero
  // goes back to single.
  d_->ChangeBlocks([&](QTextBlockFormat& f) { ATX45Lib::SetLineSpacing(f, twips, false, tpp); });
}

// Defines a getter and setter pair over one pixel measure of the paragraph. The setter stores the
// fraction of a pixel, so 567 twips at 15 to the pixel are kept as 37.8 px and read back as 567.
#define ZT_INDENT_MEMBER(Get, Set, getter, setter)                                         \
  int32_t TextDocument::Get() const {                                                      \
    const double tpp = d_->TwipsPerPixel();                                                \
    return d_->BlockValue([&](const QTextBlockFormat& f) { return Round(f.getter() * tpp); }); \
  }                                                                                        \
  void TextDocument::Set(int32_t twips) {                                                  \
    const double px = twips / d_->TwipsPerPixel();                                         \
    d_->ChangeBlocks([&](QTextBlockFormat& f) { f.setter(px); });                          \
  }
// The top and bottom pairs are the space before and after a paragraph, the same margins ToRtf
// gives as spaceBefore and spaceAfter.
ZT_INDENT_MEMBER(LeftIndent, SetLeftIndent, leftMargin, setLeftMargin)
ZT_INDENT_MEMBER(RightIndent, SetRightIndent, rightMargin, setRightMargin)
ZT_INDENT_MEMBER(TopIndent, SetTopIndent, topMargin, setTopMargin)
ZT_INDENT_MEMBER(BottomIndent, SetBottomIndent, bottomMargin, setBottomMargin)
#undef ZT_INDENT_MEMBER

namespace {

// Reads only the paragraph where the selection starts, so TabCount and TabLocations do not tell
// when others differ, although the tab setters change all the selected paragraphs.
QList<QTextOption::Tab> CaretTabs(const TextDocument::Impl& d) {
  return d.doc.findBlock(d.QtStart()).blockFormat().tabPositions();
}

}  // namespace

int32_t TextDocument::TabCount() const { return static_cast<int32_t>(CaretTabs(*d_).size()); }

// This can only shorten the list: a count of 5 leaves a paragraph with 3 stops as it is.
void TextDocument::SetTabCount(int32_t count) {
  if (count < 0) return;
  d_->ChangeBlocks([&](QTextBlockFormat& f) {
    QList<QTextOption::Tab> tabs = f.tabPositions();
    if (tabs.size() > count) tabs.resize(count);
    f.setTabPositions(tabs);
  });
}

int32_t TextDocument::TabLocations(int32_t index) const {
  const QList<QTextOption::Tab> tabs = CaretTabs(*d_);
  if (index < 0 || index >= tabs.size()) return 0;
  return d_->ToTwips(tabs.at(index).position);
}

void TextDocument::SetTabAdd(float twips) {
  if (!std::isfinite(twips) || twips < 0 || twips > 1e6f) return;
  const double px = twips / d_->TwipsPerPixel();
  d_->ChangeBlocks([&](QTextBlockFormat& f) {
    QList<QTextOption::Tab> tabs = f.tabPositions();
    // A stop within half a pixel counts as already there. The return leaves only this paragraph's
    // function; the others still get the stop.
    for (const QTextOption::Tab& t : tabs)
      if (std::abs(t.position - px) < 0.5) return;
    tabs.append(QTextOption::Tab(px, QTextOption::LeftTab));
    // The order matters because TabLocations and SetTabAlignment find stops by their index.
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    f.setTabPositions(tabs);
  });
}

void TextDocument::SetTabDel(float twips) {
  if (!std::isfinite(twips)) return;
  // A mark is drawn a few pixels wide: a tab stop under it goes.
  const double px = twips / d_->TwipsPerPixel();
  d_->ChangeBlocks([&](QTextBlockFormat& f) {
    QList<QTextOption::Tab> tabs = f.tabPositions();
    // Every stop within 1.5 px goes, which is 22 twips either way at 15 to the pixel.
    tabs.removeIf([&](const QTextOption::Tab& t) { return std::abs(t.position - px) <= 1.5; });
    f.setTabPositions(tabs);
  });
}

void TextDocument::SetTabAlignment(int32_t index, int32_t alignment) {
  d_->ChangeBlocks([&](QTextBlockFormat& f) {
    QList<QTextOption::Tab> tabs = f.tabPositions();
    // The index counts within each paragraph's own list, so it may mean different positions in
    // different paragraphs; those with too few stops are left alone.
    if (index < 0 || index >= tabs.size()) return;
    tabs[index].type = TabTypeOf(alignment);
    f.setTabPositions(tabs);
  });
}

int32_t TextDocument::ParagraphBits() const {
  return d_->BlockValue([](const QTextBlockFormat& f) { return f.intProperty(kPropParBits); });
}
void TextDocument::SetParagraphBits(int32_t bits) {
  d_->ChangeBlocks([&](QTextBlockFormat& f) {
    if (bits == 0) f.clearProperty(kPropParBits);
    else f.setProperty(kPropParBits, bits);
  });
}
void TextDocument::SetParagraphBorder(int32_t code) {
  d_->ChangeBlocks([&](QTextBlockFormat& f) {
    if (code == 0) f.clearProperty(kPropBorder);
    else f.setProperty(kPropBorder, code);
  });
}

int32_t TextDocument::PageMarginTop() const { return d_->page.marginTop; }
// Page margins belong to the document, not to the selection, and are held between 0 and 1048576
// twips.
void TextDocument::SetPageMarginTop(int32_t twips) {
  d_->page.marginTop = std::clamp(twips, 0, 1 << 20);
  d_->Touch();
}
int32_t TextDocument::PageMarginBottom() const { return d_->page.marginBottom; }
void TextDocument::SetPageMarginBottom(int32_t twips) {
  d_->page.marginBottom = std::clamp(twips, 0, 1 << 20);
  d_->Touch();
}

}  // namespace ATX45Lib
