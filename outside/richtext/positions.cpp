// Zandrel Tessaly - GPL-3.0-or-later
// The box's positions against Qt's: a paragraph end counts two, a
// character beyond the Basic Multilingual Plane one.
#include <QTextBlock>

#include <algorithm>

#include "outside/richtext/textdocument_p.h"

namespace ATX45Lib {
namespace {

// Characters in the first n UTF-16 units of s.
int32_t CharsIn(const QString& s, int n) {
  // A surrogate pair counts once, by its first half, so a cut between the halves still counts the
  // character.
  int32_t count = 0;
  for (int i = 0; i < n && i < s.size(); ++i)
    if (!s.at(i).isLowSurrogate()) ++count;
  return count;
}

// UTF-16 units of the first n characters of s.
int UnitsOf(const QString& s, int32_t n) {
  int i = 0;
  for (int32_t k = 0; k < n && i < s.size(); ++k) {
    // Of "a", a surrogate pair and "b", the first two characters are 1 + 2 = 3 units; n past the
    // end gives the whole length.
    i += (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
  }
  return i;
}

// One block's text as the box shows it: line breaks as the CR or LF they
// were written as.
QString BlockText(const QTextBlock& block) {
  // One character is replaced by one, so offsets from Spans hold in this text too; ControlText
  // cuts by them.
  QString out;
  out.reserve(block.length());
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    QString t = frag.text();
    if (t.contains(QChar::LineSeparator)) {
      const QChar br = frag.charFormat().boolProperty(kPropLineCr) ? QChar('\r') : QChar('\n');
      t.replace(QChar::LineSeparator, br);
    }
    out += t;
  }
  return out;
}

}  // namespace

const std::vector<BlockSpan>& TextDocument::Impl::Spans() const {
  // The table is rebuilt only when the revision has changed. Paragraphs "ab" and "cde" start at 0
  // and 4 for the box, at 0 and 3 for Qt, whose paragraph end is one position.
  if (spansRevision == revision) return spans;
  spans.clear();
  spans.reserve(static_cast<std::size_t>(doc.blockCount()));
  int32_t ctl = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    BlockSpan s;
    s.ctl = ctl;
    s.qt = b.position();
    const QString t = b.text();
    s.qlen = static_cast<int>(t.size());
    // Settled once here, so that ToQt and ToCtl need not go through the text of a block without
    // surrogates.
    s.wide = false;
    for (QChar ch : t) {
      if (ch.isHighSurrogate()) {
        s.wide = true;
        break;
      }
    }
    s.len = s.wide ? CharsIn(t, s.qlen) : s.qlen;
    spans.push_back(s);
    ctl += s.len + 2;
  }
  // Length and BlockOf count on at least one entry.
  if (spans.empty()) spans.push_back(BlockSpan{});
  spansRevision = revision;
  return spans;
}

int32_t TextDocument::Impl::Length() const {
  const BlockSpan& last = Spans().back();
  return last.ctl + last.len;
}

int32_t TextDocument::Impl::Clamp(int32_t p) const { return std::clamp(p, 0, Length()); }

int TextDocument::Impl::BlockOf(int32_t p) const {
  const auto& s = Spans();
  // Finds the last block that starts at or before p. A place between CR and LF belongs to the
  // paragraph they end.
  auto it = std::upper_bound(s.begin(), s.end(), p,
                             [](int32_t v, const BlockSpan& b) { return v < b.ctl; });
  return it == s.begin() ? 0 : static_cast<int>(it - s.begin()) - 1;
}

bool TextDocument::Impl::BetweenCrLf(int32_t p) const {
  if (p <= 0 || p >= Length()) return false;
  const BlockSpan& b = Spans()[static_cast<std::size_t>(BlockOf(p))];
  return p - b.ctl == b.len + 1;
}

int TextDocument::Impl::ToQt(int32_t p, bool ceil) const {
  p = Clamp(p);
  const auto& s = Spans();
  const BlockSpan& b = s[static_cast<std::size_t>(BlockOf(p))];
  const int32_t off = p - b.ctl;
  // Qt has no position inside a paragraph end, so ceil chooses the side: with "ab" and "cde" the
  // box's 3 becomes Qt's 2, or with ceil 3, the start of the next paragraph.
  if (off > b.len) return ceil ? b.qt + b.qlen + 1 : b.qt + b.qlen;
  if (!b.wide) return b.qt + off;
  return b.qt + UnitsOf(doc.findBlock(b.qt).text(), off);
}

int32_t TextDocument::Impl::ToCtl(int q) const {
  const QTextBlock block = doc.findBlock(std::max(0, q));
  const auto& s = Spans();
  if (!block.isValid()) return Length();
  const std::size_t n = static_cast<std::size_t>(block.blockNumber());
  if (n >= s.size()) return Length();
  const BlockSpan& b = s[n];
  const int off = std::clamp(q - b.qt, 0, b.qlen);
  return b.ctl + (b.wide ? CharsIn(block.text(), off) : off);
}

std::string TextDocument::Impl::ControlText(int32_t from, int32_t to) const {
  from = Clamp(from);
  to = Clamp(to);
  if (to <= from) return {};
  const auto& s = Spans();
  QString out;
  for (std::size_t k = static_cast<std::size_t>(BlockOf(from)); k < s.size(); ++k) {
    const BlockSpan& b = s[k];
    if (b.ctl >= to) break;
    const QTextBlock block = doc.findBlockByNumber(static_cast<int>(k));
    QString t = BlockText(block) + (k + 1 < s.size() ? QString("\r\n") : QString());
    const int32_t a = std::max(from - b.ctl, 0);
    // The last paragraph has no CR LF to give. From 1 to 5 in "ab" and "cde" takes 1 to 4 of the
    // first, "b" and its CR LF, and 0 to 1 of the second, "c".
    const int32_t e = std::min(to - b.ctl, b.len + (k + 1 < s.size() ? 2 : 0));
    if (b.wide) {
      const int ua = UnitsOf(t, a);
      out += t.mid(ua, UnitsOf(t, e) - ua);
    } else {
      out += t.mid(a, e - a);
    }
  }
  return out.toStdString();
}

}  // namespace ATX45Lib
