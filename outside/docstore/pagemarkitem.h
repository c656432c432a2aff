// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_PAGEMARKITEM_H
#define OUTSIDE_DOCSTORE_PAGEMARKITEM_H

// The stored marks of a page (its "Highlights"): highlights, notes,
// voice-note anchors and language tags, kept in the order they were added
// and saved with the page.  A property never written reads 0 or "".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {

namespace detail {
struct DirtyFlag;
}

class PageMarkItem {
 public:
  explicit PageMarkItem(std::shared_ptr<detail::DirtyFlag> dirty);
  PageMarkItem(const PageMarkItem&) = delete;
  // Takes the other item's values; this item stays part of its own page.
  PageMarkItem& operator=(const PageMarkItem& other);

  int16_t TagType() const { return tagType_; }
  void SetTagType(int16_t v);
  int32_t Start() const { return start_; }
  void SetStart(int32_t v);
  int32_t Length() const { return length_; }
  void SetLength(int32_t v);
  int32_t Color() const { return color_; }
  void SetColor(int32_t v);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string v);
  int32_t TopLeft() const { return topLeft_; }
  void SetTopLeft(int32_t v);
  int32_t HeightWidth() const { return heightWidth_; }
  void SetHeightWidth(int32_t v);
  int32_t HeightWidth2() const { return heightWidth2_; }
  void SetHeightWidth2(int32_t v);
  const std::string& Description() const { return description_; }
  void SetDescription(std::string v);

  bool operator==(const PageMarkItem& o) const;

 private:
  void Touch();
  std::shared_ptr<detail::DirtyFlag> dirty_;
  int16_t tagType_ = 0;
  int32_t start_ = 0, length_ = 0, color_ = 0, topLeft_ = 0, heightWidth_ = 0, heightWidth2_ = 0;
  std::string tag_, description_;
};

class PageMarkCollection {
 public:
  explicit PageMarkCollection(std::shared_ptr<detail::DirtyFlag> dirty);

  void Clear();
  // A new item at the end; its TagType reads 0.
  std::shared_ptr<PageMarkItem> Add();
  // 1-based; out of range raises the subscript error.
  std::shared_ptr<PageMarkItem> Item(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

 private:
  std::shared_ptr<detail::DirtyFlag> dirty_;
  std::vector<std::shared_ptr<PageMarkItem>> items_;
};

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_PAGEMARKITEM_H
