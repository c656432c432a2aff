// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_PAGEMARKS_H
#define APP_DOCWINDOW_DATA_PAGEMARKS_H

// The stored marks of one page as the page mark cache sees them: the
// page's "Highlights" collection of the document store, item by item.
// StorePageMarks is the store's page; tests put a fake in its place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {
class Page;
}

namespace app {

// The properties of one stored mark; a property never written reads 0 or
// "".
struct PageMarkValues {
  int16_t TagType = 0;  // 0 note (or highlight), 1 voice-note anchor, 2 language tag
  int32_t Start = 0;
  int32_t Length = 0;
  int32_t color = 0;
  std::string tag;
  int32_t TopLeft = 0;
  int32_t HeightWidth = 0;
  int32_t HeightWidth2 = 0;
  std::string Description;
  bool operator==(const PageMarkValues&) const = default;
};

namespace pagemarktag {
inline constexpr int16_t kNote = 0;
inline constexpr int16_t kVoiceNote = 1;
inline constexpr int16_t kLanguage = 2;
}  // namespace pagemarktag

class PageMarks {
 public:
  virtual ~PageMarks() = default;
  virtual int32_t Count() = 0;
  // 1-based.
  virtual PageMarkValues Item(int32_t index) = 0;
  // The whole collection at once: Clear, then one Add per item.  A failure
  // raises; the caller puts back what was there.
  virtual void Replace(const std::vector<PageMarkValues>& items) = 0;
};

// The marks of a page of the document store.
class StorePageMarks final : public PageMarks {
 public:
  explicit StorePageMarks(std::shared_ptr<zt::docstore::Page> page);
  int32_t Count() override;
  PageMarkValues Item(int32_t index) override;
  void Replace(const std::vector<PageMarkValues>& items) override;

 private:
  std::shared_ptr<zt::docstore::Page> page_;
};

// Every item of marks, in order.
std::vector<PageMarkValues> ReadAllMarks(PageMarks& marks);

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_PAGEMARKS_H
