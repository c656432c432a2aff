// Zandrel Tessaly - GPL-3.0-or-later
// Lines, text pages and points, from Qt's layout of the text.  Text pages
// follow the page's height less its top and bottom margins, and a page
// break before a paragraph.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "outside/richtext/textdocument_p.h"
#include "platform/forms/runtime.h"

namespace ATX45Lib {

// The runtime's horizontal figure serves for heights as well as widths. A zero or negative answer
// falls back to 15, so the factor ToTwips multiplies by is positive.
double TextDocument::Impl::TwipsPerPixel() const {
  const int t = zt::forms::Runtime::TwipsPerPixelX();
  return t > 0 ? t : 15.0;
}

int32_t TextDocument::Impl::ToTwips(double px) const {
  return static_cast<int32_t>(std::lround(px * TwipsPerPixel()));
}

// The first rule that fits sets the width: no wrapping from 32000 up, then docWidth, then
// wrapWidth, then the paper less its side margins, held to 1440 twips at least. While the view
// sets the width, none of them is applied here.
void TextDocument::Impl::ApplyWidth() {
  if (viewSetsWidth) {
    Touch();
    return;
  }
  if (wrapWidth >= 32000) {
    doc.setTextWidth(-1);
  } else if (docWidth > 0) {
    doc.setTextWidth(ToPx(docWidth));
  } else if (wrapWidth > 0) {
    doc.setTextWidth(ToPx(wrapWidth));
  } else {
    doc.setTextWidth(ToPx(std::max(1440, page.paperWidth - page.marginLeft - page.marginRight)));
  }
  Touch();
}

void TextDocument::Impl::EnsureLayout() const {
  // A layout asked for while held is made at once.
  if (heldPage) const_cast<Impl*>(this)->LetGoOfLayout();
  // The layout of a block is made when its place is asked for.
  doc.documentLayout()->blockBoundingRect(doc.lastBlock());
}

// Holds nest, and the depth is counted before the other tests, so a call that holds nothing still
// pairs with its LetGoOfLayout. Only the outermost call saves the page size; a nested one would
// save the zero size and lose the real one.
void TextDocument::Impl::HoldLayout() {
  if (holdDepth++ > 0 || !viewSetsWidth || doc.characterCount() <= kStepChars) return;
  heldPage = doc.pageSize();
  doc.setPageSize(QSizeF(0, 0));
}

// May run before the depth is back at zero, when a place is asked for during a hold. heldPage is
// emptied then, so the closing call finds nothing to restore.
void TextDocument::Impl::LetGoOfLayout() {
  if (!heldPage) return;
  doc.setPageSize(*heldPage);
  heldPage.reset();
  LayOutInSteps();
}

void TextDocument::HoldLayout() { d_->HoldLayout(); }

void TextDocument::LetGoOfLayout() {
  if (d_->holdDepth > 0 && --d_->holdDepth == 0) d_->LetGoOfLayout();
}

// Starts again from the top, also while steps are under way: a timer already posted picks up the
// reset steppedTo, so one at most is waiting. The document is the timer's context, so its
// destruction cancels the step.
void TextDocument::Impl::LayOutInSteps() {
  if (!viewSetsWidth || doc.characterCount() <= kStepChars) return;
  stepping = true;
  steppedTo = 0;
  if (stepPosted) return;
  stepPosted = true;
  QTimer::singleShot(0, &doc, [this] { LayoutStep(); });
}

void TextDocument::Impl::LayoutStep() {
  stepPosted = false;
  if (!stepping) return;
  // Each pass asks for a block one step further on, and the zero timer lets other events run in
  // between. A text of two and a half steps takes three passes, the last held to the final
  // position; then layoutDone is called if set.
  steppedTo += kStepChars;
  const int end = doc.characterCount() - 1;
  doc.documentLayout()->blockBoundingRect(doc.findBlock(std::min(steppedTo, end)));
  if (steppedTo < end) {
    stepPosted = true;
    QTimer::singleShot(0, &doc, [this] { LayoutStep(); });
    return;
  }
  stepping = false;
  if (layoutDone) layoutDone();
}

// The floor of 1440 twips covers margins that use up the paper: at height zero PageTops would
// start a page at each line.
double TextDocument::Impl::PageHeightPx() const {
  return ToPx(std::max(1440, page.paperHeight - page.marginTop - page.marginBottom));
}

int32_t TextDocument::Impl::LineOf(int q) const {
  EnsureLayout();
  // linesBefore holds, for each block, the lines of the blocks before it: blocks of 2, 1 and 3
  // lines give 0, 2, 3, and a position on the third block's second line gives 3 + 1 = 4, counted
  // from zero.
  if (linesRevision != revision) {
    linesBefore.clear();
    int32_t n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      linesBefore.push_back(n);
      // A block with no lines counts as one, which keeps the table strictly rising for the search
      // in SetLineNumber.
      n += std::max(1, b.layout()->lineCount());
    }
    linesRevision = revision;
  }
  const QTextBlock b = doc.findBlock(q);
  if (!b.isValid()) return 0;
  const QTextLine line = b.layout()->lineForTextPosition(q - b.position());
  return linesBefore[static_cast<std::size_t>(b.blockNumber())] +
         (line.isValid() ? line.lineNumber() : 0);
}

namespace {

// The tops of the pages that start before block last ends (all of them
// when last is not valid), in layout y.
std::vector<double> PageTops(const QTextDocument& doc, const QTextBlock& last, double height) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  // The first page starts at 0, so tops.back() exists, and PageOf can take an empty partial to
  // mean one not filled.
  std::vector<double> tops(1, 0.0);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const double y = layout->blockBoundingRect(b).y();
    if (b.blockNumber() > 0 && (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) &&
        y > tops.back())
      tops.push_back(y);
    const QTextLayout* l = b.layout();
    for (int i = 0; i < l->lineCount(); ++i) {
      const QTextLine line = l->lineAt(i);
      const double top = y + line.y();
      // A line that would cross the page's end starts the next page whole. At a height of 100, the
      // third line of 40 would end at 120, so a page starts at its top, 80. A line taller than the
      // page stays if it already starts one.
      if (top + line.height() > tops.back() + height && top > tops.back()) tops.push_back(top);
    }
    if (b == last) break;
  }
  return tops;
}

}  // namespace

int32_t TextDocument::Impl::PageOf(int q) const {
  if (heldPage) const_cast<Impl*>(this)->LetGoOfLayout();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  const QTextBlock b = doc.findBlock(q);
  // While the text is laid out in steps the pages before q are counted
  // from the layout made up to it, so a caret near the start asks for no
  // more than that.
  std::vector<double> partial;
  if (!LaidOut() && b.isValid()) {
    layout->blockBoundingRect(b);
    partial = PageTops(doc, b, PageHeightPx());
  } else {
    EnsureLayout();
    if (pagesRevision != revision) {
      pageTops = PageTops(doc, QTextBlock(), PageHeightPx());
      pagesRevision = revision;
    }
  }
  if (!b.isValid()) return 0;
  const std::vector<double>& tops = partial.empty() ? pageTops : partial;
  double y = layout->blockBoundingRect(b).y();
  const QTextLine line = b.layout()->lineForTextPosition(q - b.position());
  if (line.isValid()) y += line.y();
  // With tops at 0, 80 and 160, a line at 80 finds 160 and gives page 1, counted from zero: a line
  // on a page's top belongs to that page.
  const auto it = std::upper_bound(tops.begin(), tops.end(), y);
  return static_cast<int32_t>(it - tops.begin()) - 1;
}

int32_t TextDocument::LineNumber() const { return d_->LineOf(d_->QtStart()); }

void TextDocument::SetLineNumber(int32_t line) {
  d_->LineOf(0);  // the table of lines
  const auto& before = d_->linesBefore;
  const auto it = std::upper_bound(before.begin(), before.end(), std::max(0, line));
  const int blockNo = static_cast<int>(it - before.begin()) - 1;
  const QTextBlock b = d_->doc.findBlockByNumber(std::max(0, blockNo));
  if (!b.isValid()) return;
  const QTextLayout* l = b.layout();
  // Past the last line the caret stays on the last line.
  const int inBlock = std::clamp(line - before[static_cast<std::size_t>(std::max(0, blockNo))], 0,
                                 std::max(0, l->lineCount() - 1));
  const QTextLine tl = l->lineAt(inBlock);
  d_->SetSelection(d_->ToCtl(b.position() + (tl.isValid() ? tl.textStart() : 0)), 0);
}

int32_t TextDocument::PageNumber() const { return d_->PageOf(d_->QtStart()); }

bool TextDocument::CurToXY(int32_t paragraph, int32_t character, int32_t& x, int32_t& y) const {
  x = y = 0;
  const QTextBlock b = d_->doc.findBlockByNumber(paragraph);
  if (!b.isValid()) return false;
  d_->EnsureLayout();
  const BlockSpan& s = d_->Spans()[static_cast<std::size_t>(paragraph)];
  // character counts as the box does and is held to the paragraph's length; ToQt turns the sum
  // into the position Qt's line needs.
  const int q = d_->ToQt(s.ctl + std::clamp(character, 0, s.len));
  const QRectF r = d_->doc.documentLayout()->blockBoundingRect(b);
  const QTextLine line = b.layout()->lineForTextPosition(q - b.position());
  if (!line.isValid()) {
    x = d_->ToTwips(r.x());
    y = d_->ToTwips(r.y());
    return true;
  }
  x = d_->ToTwips(r.x() + line.cursorToX(q - b.position()));
  y = d_->ToTwips(r.y() + line.y());
  return true;
}

void TextDocument::LineTopHeight(int32_t paragraph, int32_t line, int32_t& top,
                                 int32_t& height) const {
  top = height = -1;
  const QTextBlock b = d_->doc.findBlockByNumber(paragraph);
  if (!b.isValid()) return;
  d_->EnsureLayout();
  const QTextLine l = b.layout()->lineAt(line);
  if (!l.isValid()) return;
  const QRectF r = d_->doc.documentLayout()->blockBoundingRect(b);
  top = d_->ToTwips(r.y() + l.y());
  height = d_->ToTwips(l.height());
}

void TextDocument::PointToChar(int32_t x, int32_t y, int32_t& paragraph, int32_t& character) const {
  d_->EnsureLayout();
  // FuzzyHit takes the nearest place for a point outside the text; a miss, -1, becomes the start
  // of the text.
  const int q = d_->doc.documentLayout()->hitTest(QPointF(d_->ToPx(x), d_->ToPx(y)), Qt::FuzzyHit);
  const int32_t p = d_->ToCtl(std::max(0, q));
  paragraph = d_->BlockOf(p);
  character = p - d_->Spans()[static_cast<std::size_t>(paragraph)].ctl;
}

bool TextDocument::LaidOut() const { return d_->LaidOut(); }

int32_t TextDocument::ContentHeight() const {
  d_->EnsureLayout();
  return d_->ToTwips(d_->doc.documentLayout()->documentSize().height());
}

int32_t TextDocument::DocWidth() const {
  if (d_->docWidth > 0) return d_->docWidth;
  return d_->ToTwips(d_->doc.textWidth());
}

void TextDocument::SetDocWidth(int32_t twips) {
  d_->docWidth = std::clamp(twips, 0, 1 << 20);
  d_->ApplyWidth();
}

void TextDocument::SetWrapWidth(int32_t twips) {
  d_->wrapWidth = std::clamp(twips, 0, 1 << 20);
  d_->ApplyWidth();
}

}  // namespace ATX45Lib
