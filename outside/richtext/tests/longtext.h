// Zandrel Tessaly - GPL-3.0-or-later
// Long texts for the tests, and the shape a text takes in the box: its
// characters with the line ends left out, its longest run without a place
// to break and its longest paragraph.
#ifndef OUTSIDE_RICHTEXT_TESTS_LONGTEXT_H
#define OUTSIDE_RICHTEXT_TESTS_LONGTEXT_H

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/text.h"

namespace ATX45Lib::testing {

// Short words and spaces on one line, no line end.
inline std::string OneLineOfWords(std::size_t bytes) {
  static const char* const kWords[] = {"the", "sun", "and", "rain", "fall", "on", "a", "hill"};
  std::string line;
  line.reserve(bytes + 8);
  for (std::size_t i = 0; line.size() < bytes; ++i) {
    line += kWords[i % 8];
    line += ' ';
  }
  return line;
}

struct Shape {
  std::u32string kept;  // every character but line ends
  std::size_t longestRun = 0;
  std::size_t longestParagraph = 0;
};

inline Shape ShapeOf(const std::string& text) {
  Shape s;
  std::size_t run = 0, paragraph = 0;
  for (const char32_t ch : zt::text::Decode(text)) {
    const bool lineEnd = ch == '\n' || ch == '\r';
    run = lineEnd || ch == ' ' ? 0 : run + 1;
    paragraph = ch == '\r' ? 0 : paragraph + (ch != '\n');
    s.longestRun = std::max(s.longestRun, run);
    s.longestParagraph = std::max(s.longestParagraph, paragraph);
    if (!lineEnd) s.kept += ch;
  }
  return s;
}

}  // namespace ATX45Lib::testing

#endif  // OUTSIDE_RICHTEXT_TESTS_LONGTEXT_H
