// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_WORDCOLLECTION_H
#define CONTROLS_PAGEIMAGE_WORDCOLLECTION_H

// The words of the page as the control's Words property hands them out: a
// snapshot collection of word objects, each with its own copy of the text
// and boxes, so they stay valid after the word layer is replaced.  An
// enumerator shares the collection's item list, so it can outlive the
// collection without reading freed memory.

#include "controls/pageimage/hresult.h"
#include "controls/pageimage/wordinfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Docuvant {

class CWord {
 public:
  CWord(std::string text, std::vector<Rect> rects)
      : text_(std::move(text)), rects_(std::move(rects)) {}
  const std::string& Text() const { return text_; }
  int32_t RectCount() const { return static_cast<int32_t>(rects_.size()); }
  // 1-based; an index outside sets the error information and gives
  // DISP_E_EXCEPTION.
  HRESULT GetRect(int32_t index, int32_t& left, int32_t& top, int32_t& right,
                  int32_t& bottom) const;

 private:
  std::string text_;
  std::vector<Rect> rects_;
};

using WordItems = std::vector<std::shared_ptr<CWord>>;

class CObjectEnumerator {
 public:
  explicit CObjectEnumerator(std::shared_ptr<const WordItems> items,
                             std::size_t position = 0)
      : items_(std::move(items)), position_(position) {}
  // Delivers up to count items from the position; S_FALSE when fewer.
  HRESULT Next(uint32_t count, std::vector<std::shared_ptr<CWord>>& out,
               uint32_t* fetched);
  HRESULT Skip(uint32_t count);
  HRESULT Reset();
  std::unique_ptr<CObjectEnumerator> Clone() const;

 private:
  std::shared_ptr<const WordItems> items_;
  std::size_t position_;
};

class CWordCollection {
 public:
  explicit CWordCollection(const CParsedTextResults& words);
  // 1-based; E_FAIL outside, without error information.
  HRESULT Item(int32_t index, std::shared_ptr<CWord>& word) const;
  int32_t Count() const { return static_cast<int32_t>(items_->size()); }
  std::unique_ptr<CObjectEnumerator> NewEnum() const;

 private:
  std::shared_ptr<WordItems> items_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_WORDCOLLECTION_H
