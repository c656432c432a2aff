// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_OCRPAGE_H
#define OUTSIDE_OCR_OCRPAGE_H

// An OCR page: an image, a zone template, a task set and, once recognised
// or loaded, regions, lines and words with their statistics.  It renders
// itself as RTF and saves itself into a stream of bytes that the page
// collection's AddFromStream reads back.
//
// Every member runs on the thread of the control's loop (the UI thread).
// AsyncMultipleTasks hands a copy of what its tasks need to the control's
// worker and returns at once; the result is swapped into the page on the
// UI thread and the events follow there.  Meanwhile the page can be read
// as it was, and other pages are untouched.  A page outlives the control
// that made it, without tasks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "outside/ocr/ocrimage.h"
#include "outside/ocr/ocrtypes.h"

namespace zt::ocr {

namespace detail {
struct ControlCore;
struct TaskResult;
struct TaskJob;
}  // namespace detail

// Task bits of TasksToDo.
namespace task {
inline constexpr uint16_t kOrientation = 1;
inline constexpr uint16_t kDeskew = 2;
// Layout analysis: fills the template with the zones found, in reading
// order.
inline constexpr uint16_t kLayout = 4;
// Recognition inside the template's rectangles (region k from rectangle
// k), or over the whole page when the template is empty or was just
// filled by kLayout.
inline constexpr uint16_t kRecognize = 8;
inline constexpr uint16_t kInvert = 16;
inline constexpr uint16_t kDespeckle = 32;
inline constexpr uint16_t kPreparation = kOrientation | kDeskew | kInvert | kDespeckle;
}  // namespace task

class OcrPage : public std::enable_shared_from_this<OcrPage> {
 public:
  // Pages are made by the page collection (or by hand: core may be empty,
  // and then the page runs no tasks).
  explicit OcrPage(std::weak_ptr<detail::ControlCore> core);
  ~OcrPage();
  OcrPage(const OcrPage&) = delete;
  OcrPage& operator=(const OcrPage&) = delete;

  // The tasks still open; a new page starts with layout and recognition.
  uint16_t TasksToDo() const { return tasksToDo_; }
  void SetTasksToDo(uint16_t tasks) { tasksToDo_ = tasks; }

  // Starts tasks and returns at once.  When tasks holds image preparation
  // bits (1, 2, 16, 32) those run, else layout and recognition (4, 8);
  // the bits run are cleared from TasksToDo and from tasks.  noColumns
  // keeps the page one column.  The end is always one tasks-done event,
  // after a failure event when they failed or were cancelled.  Raises
  // kErrPageBusy while earlier tasks run, kErrControlGone without a
  // control.
  void AsyncMultipleTasks(int16_t& tasks, bool noColumns, bool reserved1 = false,
                          bool reserved2 = false);
  bool IsBusy() const { return busy_; }
  // Cancels the running tasks: their failure event carries a non-zero
  // flag and the page keeps what it had.
  void CancelTasks();

  OcrImage& Image() { return image_; }
  const OcrImage& Image() const { return image_; }

  // Characters, illegible, suspect, broken, touched of the last
  // recognition (negative: not measured).  Raises kErrNoStatistics when
  // the page has none.
  void GetStatistics(int32_t& characters, int32_t& illegible, int32_t& suspect, int32_t& broken,
                     int32_t& touched) const;

  // The whole page (regions, lines, words with their texts as edited,
  // template, width) in the control's own versioned format.
  std::string SaveToStream() const;

  const Collection<Region>& Regions() const { return regions_; }
  ZoneTemplate& Template() { return template_; }
  const ZoneTemplate& Template() const { return template_; }

  // The image width in pixels (kept from the stream when no image).
  int32_t Width() const;
  int32_t Height() const;
  const std::string& ErrorText() const { return errorText_; }

  // Words in page order (regions, lines, words), 1-based.  GetWordN raises
  // error 9 outside 1..WordCount.
  int32_t WordCount() const { return static_cast<int32_t>(words_.size()); }
  const std::shared_ptr<Word>& GetWordN(int32_t n) const;
  // The number of a word of this page's content; 0 for any other word
  // (Error then reads non-zero).
  int32_t GetIndexOfWord(const std::shared_ptr<Word>& word);
  // The first word whose box holds the point (edges included), or null
  // with Error non-zero.
  std::shared_ptr<Word> GetWordXY(int32_t x, int32_t y);
  // 0 when the last word look-up succeeded.
  int32_t Error() const { return error_; }

  // The kind of RTF RTFText answers; every value gives the same document.
  int32_t RTFFormat() const { return rtfFormat_; }
  void SetRTFFormat(int32_t format) { rtfFormat_ = format; }
  // The page's text in reading order as a complete RTF document: a
  // paragraph per region.
  std::string RTFText() const;
  // The text layer: the same document with, after each word, its box in
  // an ignorable group {\*\zndr l,t,r,b} at TextLayerResolution.
  std::string TextLayer() const;
  int32_t TextLayerResolution() const;

  // Clockwise degrees by which the loaded picture was turned (orientation
  // plus deskew) to give the current image, e.g. 92.4.
  double RotationAngle() const { return rotation_; }

  // The content as values, and a page built from values (by hand or by a
  // reader): new objects for every region, line and word, no statistics.
  PageContent Content() const;
  void SetContent(const PageContent& content);

 private:
  friend class PageCollection;
  friend struct detail::ControlCore;
  void ApplyResult(detail::TaskResult& result);
  void InstallContent(const PageContent& content);

  std::weak_ptr<detail::ControlCore> core_;
  OcrImage image_;
  ZoneTemplate template_;
  Collection<Region> regions_;
  std::vector<std::shared_ptr<Word>> words_;
  uint64_t contentId_ = 0;
  int32_t storedWidth_ = 0;
  int32_t storedHeight_ = 0;
  int32_t storedDpi_ = 300;
  uint16_t tasksToDo_ = task::kLayout | task::kRecognize;
  bool busy_ = false;
  struct Statistics {
    int32_t characters = 0, illegible = 0, suspect = 0, broken = -1, touched = -1;
  };
  std::unique_ptr<Statistics> statistics_;
  std::string errorText_;
  int32_t error_ = 0;
  int32_t rtfFormat_ = 0;
  double rotation_ = 0;
  std::shared_ptr<detail::TaskJob> running_;  // the running tasks
};

// The control's pages, positions 1..Count.  Item gives the same object
// each time; positions shift when an earlier page is removed.
class PageCollection {
 public:
  explicit PageCollection(std::weak_ptr<detail::ControlCore> core) : core_(std::move(core)) {}
  int32_t Count() const;
  // Raises error 9 outside 1..Count.
  std::shared_ptr<OcrPage> Item(int32_t position) const;
  // A new empty page at position (1..Count+1).
  std::shared_ptr<OcrPage> Add(int32_t position);
  // A page read from bytes SaveToStream wrote; a damaged, foreign or old
  // stream raises (kErrStreamDamaged, kErrStreamForeign,
  // kErrStreamVersion) and adds nothing.
  std::shared_ptr<OcrPage> AddFromStream(int32_t position, std::string_view bytes);
  // Later pages move up one position.  Raises kErrPageBusy while the
  // page's tasks run, and leaves it.
  void Remove(int32_t position);
  // 1-based position of the page, 0 when it is not in the collection.
  int32_t PositionOf(const OcrPage* page) const;

 private:
  std::weak_ptr<detail::ControlCore> core_;
};

}  // namespace zt::ocr

#endif  // OUTSIDE_OCR_OCRPAGE_H
