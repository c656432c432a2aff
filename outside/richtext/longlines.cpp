// Zandrel Tessaly - GPL-3.0-or-later
// Paragraphs no reader needs as they stand, made into ones Qt's layout
// takes in time that grows with their length: Qt's line breaking looks for
// the end of a word on every line it lays out, so a run of thousands of
// characters without a place to break costs as much on each of its lines,
// and a paragraph of megabytes is laid out whole on every change of width.
// The text stays, every character in its order: a run without a break
// gets a line break every kMaxRunChars, a paragraph longer than
// kMaxParagraphChars ends at its last break before that length and goes
// on in a new one.
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

#include "outside/richtext/textdocument_p.h"

namespace ATX45Lib {
namespace {

// Where a block's text is to be broken: a line break before offset, or a
// new paragraph there.
struct Cut {
  int offset = 0;
  bool paragraph = false;
};

std::vector<Cut> CutsOf(const QString& text) {
  std::vector<Cut> cuts;
  int paragraphStart = 0;  // where the paragraph being cut begins
  int previous = 0;        // the last place to break met
  bool previousCut = false;  // ... and it is a line break made (cuts.back())
  // Each place to break in order: one that Qt finds, one made inside a
  // run, or the text's end.  A paragraph grown too long ends at the place
  // before.
  enum class Place { kFound, kMade, kEnd };
  const auto place = [&](int at, Place kind) {
    if (at - paragraphStart > kMaxParagraphChars && previous > paragraphStart) {
      if (previousCut)
        cuts.back().paragraph = true;
      else
        cuts.push_back({previous, true});
      paragraphStart = previous;
    }
    if (kind == Place::kMade) cuts.push_back({at, false});
    previous = at;
    previousCut = kind == Place::kMade;
  };
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  int lastBreak = 0;
  lines.toStart();
  for (int next = lines.toNextBoundary(); next >= 0; next = lines.toNextBoundary()) {
    while (next - lastBreak > kMaxRunChars) {
      lastBreak += kMaxRunChars;
      // Never between the halves of a character beyond the BMP.
      if (text.at(lastBreak - 1).isHighSurrogate()) ++lastBreak;
      if (lastBreak >= next) break;
      place(lastBreak, Place::kMade);
    }
    place(next, next < text.size() ? Place::kFound : Place::kEnd);
    lastBreak = next;
  }
  return cuts;
}

}  // namespace

int BreakOverlongParagraphs(QTextDocument& doc, int from, int to) {
  int cutsMade = 0;
  QTextBlock block = doc.findBlock(to);
  const QTextBlock first = doc.findBlock(from);
  // From the last block back, so that what is cut never moves what is
  // still to come.
  for (; block.isValid(); block = block.previous()) {
    if (block.length() - 1 > std::min(kMaxRunChars, kMaxParagraphChars)) {
      const std::vector<Cut> cuts = CutsOf(block.text());
      for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        QTextCursor c(&doc);
        c.setPosition(block.position() + it->offset);
        if (it->paragraph) {
          c.insertBlock(block.blockFormat(), c.charFormat());
        } else {
          c.insertText(QString(QChar::LineSeparator), c.charFormat());
        }
        ++cutsMade;
      }
    }
    if (block == first) break;
  }
  return cutsMade;
}

}  // namespace ATX45Lib
