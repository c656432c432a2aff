// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_OCRTYPES_H
#define OUTSIDE_OCR_OCRTYPES_H

// The recognised text of an OCR page: regions in reading order, lines in a
// region top to bottom, words in a line in reading order, each with its
// box in pixels of the page image (origin top left, both edges inside).
//
// Every object is reached through std::shared_ptr and is the same object
// by whatever road it was reached (collections, GetWordN, GetWordXY), so
// callers may compare them by pointer.  The structure is fixed once a page
// holds it; only a word's text changes.  A recognition or a reload gives
// the page new objects; the old ones stay valid for whoever holds them but
// no longer belong to the page.
//
// Also the plain value form of a page's content (PageContent), from which
// pages are built by hand, by the stream reader and by recognition.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace zt::ocr {

namespace detail {
struct ControlCore;
}

struct OcrRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Right() const { return right; }
  bool Contains(int32_t x, int32_t y) const {
    return left <= x && x <= right && top <= y && y <= bottom;
  }
  bool operator==(const OcrRect&) const = default;
};

// A 1-based collection, fixed once built.
template <class T>
class Collection {
 public:
  Collection() = default;
  explicit Collection(std::vector<std::shared_ptr<T>> items) : items_(std::move(items)) {}
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Raises error 9 outside 1..Count.
  const std::shared_ptr<T>& Item(int32_t index) const {
    if (index < 1 || index > Count()) {
      Raise(errnum::kSubscriptOutOfRange, "Subscript out of range");
    }
    return items_[static_cast<std::size_t>(index - 1)];
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::shared_ptr<T>> items_;
};

class Word {
 public:
  Word(std::string text, OcrRect rect) : text_(std::move(text)), rect_(rect) {}
  const std::string& Text() const { return text_; }
  // The new text stays with the page and is written by its next
  // SaveToStream.
  void SetText(std::string text) { text_ = std::move(text); }
  const OcrRect& Rect() const { return rect_; }

 private:
  friend class OcrPage;
  std::string text_;
  OcrRect rect_;
  // Set by the page that holds the word: its number in page order and
  // the content it belongs to.
  int32_t number_ = 0;
  uint64_t content_ = 0;
};

class Line {
 public:
  Line(OcrRect rect, Collection<Word> words) : rect_(rect), words_(std::move(words)) {}
  const OcrRect& Rect() const { return rect_; }
  const Collection<Word>& Words() const { return words_; }

 private:
  OcrRect rect_;
  Collection<Word> words_;
};

class Region {
 public:
  Region(OcrRect rect, int32_t fromArea, Collection<Line> lines)
      : rect_(rect), fromArea_(fromArea), lines_(std::move(lines)) {}
  const OcrRect& Rect() const { return rect_; }
  // The template rectangle (1-based) the region was recognised from; 0
  // for none.
  int32_t FromArea() const { return fromArea_; }
  const Collection<Line>& Lines() const { return lines_; }

 private:
  OcrRect rect_;
  int32_t fromArea_;
  Collection<Line> lines_;
};

// Zone kinds: text kinds lie below 32, the others (pictures, rules) at 32
// and above.  A rectangle the program adds is flowing text.
namespace zonekind {
inline constexpr int32_t kText = 1;
inline constexpr int32_t kHeading = 2;
inline constexpr int32_t kPullout = 3;
inline constexpr int32_t kCaption = 4;
inline constexpr int32_t kVerticalText = 5;
inline constexpr int32_t kTable = 6;
inline constexpr int32_t kInlineEquation = 7;
inline constexpr int32_t kFirstNonText = 32;
inline constexpr int32_t kPicture = 32;
inline constexpr int32_t kHorizontalRule = 33;
inline constexpr int32_t kVerticalRule = 34;
inline constexpr int32_t kEquation = 35;
inline constexpr int32_t kOther = 36;
}  // namespace zonekind

// A rectangle of the zone template.
class Zone {
 public:
  Zone(int32_t kind, OcrRect rect) : kind_(kind), rect_(rect) {}
  const OcrRect& Rect() const { return rect_; }
  int32_t Left() const { return rect_.left; }
  int32_t Top() const { return rect_.top; }
  int32_t Right() const { return rect_.right; }
  int32_t Bottom() const { return rect_.bottom; }
  // The zone's kind code.
  int32_t Kind() const { return kind_; }

 private:
  int32_t kind_;
  OcrRect rect_;
};

// The zone template of a page: recognition with a template reads only
// inside its rectangles, and region k comes from rectangle k.
class ZoneTemplate {
 public:
  int32_t Count() const { return static_cast<int32_t>(zones_.size()); }
  // Raises error 9 outside 1..Count.
  const std::shared_ptr<Zone>& Item(int32_t index) const;
  void Clear() { zones_.clear(); }
  // Adds rectangle k (1..Count+1; later ones move up) of kind text.  The
  // edges are kept as given, even inverted.
  void Add(int32_t k, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void Add(int32_t k, int32_t kind, const OcrRect& rect);
  // Removes rectangle i; later ones move down one place.
  void Remove(int32_t index);

 private:
  friend class OcrPage;
  friend struct detail::ControlCore;
  std::vector<std::shared_ptr<Zone>> zones_;
};

// The value form of a page's content.
struct WordData {
  std::string text;
  OcrRect rect;
  bool operator==(const WordData&) const = default;
};
struct LineData {
  OcrRect rect;
  std::vector<WordData> words;
  bool operator==(const LineData&) const = default;
};
struct RegionData {
  OcrRect rect;
  int32_t fromArea = 0;
  std::vector<LineData> lines;
  bool operator==(const RegionData&) const = default;
};
struct ZoneData {
  int32_t kind = zonekind::kText;
  OcrRect rect;
  bool operator==(const ZoneData&) const = default;
};
struct PageContent {
  int32_t width = 0;   // of the page image, pixels
  int32_t height = 0;
  int32_t dpi = 300;   // resolution of the image and of every box
  std::vector<ZoneData> zones;
  std::vector<RegionData> regions;
  bool operator==(const PageContent&) const = default;
};

}  // namespace zt::ocr

#endif  // OUTSIDE_OCR_OCRTYPES_H
