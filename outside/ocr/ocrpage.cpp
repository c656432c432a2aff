// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/ocrpage.h"

#include <atomic>

#include "outside/ocr/controlcore.h"
#include "outside/ocr/imageaccess.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/pagecodec.h"
#include "outside/ocr/textlayer.h"
#include "outside/ocr/workahead.h"

namespace zt::ocr {
namespace {

// Holds the content of an OCR page and the control's ordered list of pages. Content comes in as
// values, from SetContent or from finished tasks through ApplyResult, and both use InstallContent
// to build new objects stamped with a fresh content id. The ids come from one atomic counter that
// starts at 1, so a Word's default 0 matches no page. Content walks the objects back into values
// for SaveToStream. Pages and the collection hold the control weakly, so code that needs it locks
// it first and handles its absence.
uint64_t NextContentId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}

}  // namespace

OcrPage::OcrPage(std::weak_ptr<detail::ControlCore> core) : core_(std::move(core)) {
  image_.pageErrorText_ = &errorText_;
  // The callback captures the weak pointer, so it does not keep the control alive. When the
  // control or its work-ahead is gone it returns false, and LoadImage decodes the file itself.
  detail::ImageAccess::SetDecodedSource(
      image_, [weak = core_](const detail::FileData& file, const std::string& path, int32_t page,
                             detail::ImageAccess::Decoded& decoded) {
        auto c = weak.lock();
        return c && c->ahead && c->ahead->TakePicture(file, path, page, decoded);
      });
  contentId_ = NextContentId();
}

OcrPage::~OcrPage() = default;

void OcrPage::AsyncMultipleTasks(int16_t& tasks, bool noColumns, bool, bool) {
  auto core = core_.lock();
  if (!core || core->shutDown) RaiseOcr(kErrControlGone);
  if (busy_) RaiseOcr(kErrPageBusy);
  core->Start(*this, tasks, noColumns);
}

// Leaves busy_ and running_ set. ApplyResult clears them, and until then Remove and
// AsyncMultipleTasks still refuse the page.
void OcrPage::CancelTasks() {
  if (!running_) return;
  running_->cancelled = true;
  // Waiting for a result worked ahead: it ends cancelled at once.
  if (auto core = core_.lock(); core && core->ahead) core->ahead->Cancel(running_);
}

void OcrPage::GetStatistics(int32_t& characters, int32_t& illegible, int32_t& suspect,
                            int32_t& broken, int32_t& touched) const {
  if (!statistics_) RaiseOcr(kErrNoStatistics);
  characters = statistics_->characters;
  illegible = statistics_->illegible;
  suspect = statistics_->suspect;
  broken = statistics_->broken;
  touched = statistics_->touched;
}

std::string OcrPage::SaveToStream() const { return detail::EncodePage(Content()); }

// The stored size counts only while there is no image; a page with neither image nor SetContent
// reports 0 by 0 at 300 dpi.
int32_t OcrPage::Width() const { return image_.IsEmpty() ? storedWidth_ : image_.Width(); }
int32_t OcrPage::Height() const { return image_.IsEmpty() ? storedHeight_ : image_.Height(); }

int32_t OcrPage::TextLayerResolution() const {
  return image_.IsEmpty() ? storedDpi_ : image_.Resolution();
}

// The reference points into words_, which InstallContent empties. Copy the shared_ptr to keep a
// word across a recognition.
const std::shared_ptr<Word>& OcrPage::GetWordN(int32_t n) const {
  if (n < 1 || n > WordCount()) Raise(errnum::kSubscriptOutOfRange, "Subscript out of range");
  return words_[static_cast<std::size_t>(n - 1)];
}

int32_t OcrPage::GetIndexOfWord(const std::shared_ptr<Word>& word) {
  // Comparing ids avoids a search, and it also rejects words kept from before the latest
  // InstallContent, whose id is older.
  if (word && word->content_ == contentId_) {
    error_ = 0;
    return word->number_;
  }
  error_ = kErrForeignWord;
  return 0;
}

std::shared_ptr<Word> OcrPage::GetWordXY(int32_t x, int32_t y) {
  for (const auto& w : words_) {
    // The test on right skips boxes that end at or before column 0, such as an all-zero box, which
    // Contains would otherwise match at (0, 0). Where boxes overlap, the first in page order wins.
    if (w->rect_.right > 0 && w->rect_.Contains(x, y)) {
      error_ = 0;
      return w;
    }
  }
  error_ = errnum::kInvalidCall;
  return nullptr;
}

std::string OcrPage::RTFText() const { return detail::WriteRtf(regions_, false); }
std::string OcrPage::TextLayer() const { return detail::WriteRtf(regions_, true); }

PageContent OcrPage::Content() const {
  PageContent c;
  c.width = Width();
  c.height = Height();
  c.dpi = TextLayerResolution();
  for (const auto& z : template_.zones_) c.zones.push_back(ZoneData{z->Kind(), z->Rect()});
  for (const auto& region : regions_) {
    RegionData r;
    r.rect = region->Rect();
    r.fromArea = region->FromArea();
    for (const auto& line : region->Lines()) {
      LineData l;
      l.rect = line->Rect();
      // Text() is read now, so edits made with SetText are included. Word numbers and content ids
      // are left out, as InstallContent assigns new ones.
      for (const auto& word : line->Words()) l.words.push_back(WordData{word->Text(), word->Rect()});
      r.lines.push_back(std::move(l));
    }
    c.regions.push_back(std::move(r));
  }
  return c;
}

void OcrPage::SetContent(const PageContent& content) {
  template_.Clear();
  // Count() + 1 is worked out anew each round, so zones are appended at 1, 2, 3 and keep their
  // order.
  for (const ZoneData& z : content.zones) template_.Add(template_.Count() + 1, z.kind, z.rect);
  storedWidth_ = content.width;
  storedHeight_ = content.height;
  storedDpi_ = content.dpi > 0 ? content.dpi : 300;
  InstallContent(content);
  // Statistics describe a recognition, so GetStatistics raises until the next one succeeds.
  statistics_.reset();
}

void OcrPage::InstallContent(const PageContent& content) {
  contentId_ = NextContentId();
  words_.clear();
  std::vector<std::shared_ptr<Region>> regions;
  for (const RegionData& r : content.regions) {
    std::vector<std::shared_ptr<Line>> lines;
    for (const LineData& l : r.lines) {
      std::vector<std::shared_ptr<Word>> words;
      for (const WordData& w : l.words) {
        auto word = std::make_shared<Word>(w.text, w.rect);
        word->content_ = contentId_;
        // words_ and the line share the same Word object, which keeps pointer comparison valid
        // between GetWordN and the collections.
        words_.push_back(word);
        // Taken after the push, so numbering starts at 1 and runs on across lines: after a line of
        // three words, the next line starts at 4.
        word->number_ = static_cast<int32_t>(words_.size());
        words.push_back(std::move(word));
      }
      lines.push_back(std::make_shared<Line>(l.rect, Collection<Word>(std::move(words))));
    }
    regions.push_back(
        std::make_shared<Region>(r.rect, r.fromArea, Collection<Line>(std::move(lines))));
  }
  regions_ = Collection<Region>(std::move(regions));
}

void OcrPage::ApplyResult(detail::TaskResult& r) {
  busy_ = false;
  running_.reset();
  // Bits are cleared even when the tasks failed: 12 with bits 8 run leaves 4. To retry, they must
  // be set again.
  tasksToDo_ = static_cast<uint16_t>(tasksToDo_ & ~r.bits);
  if (r.failed) {
    errorText_ = r.errorText;
    return;
  }
  if (r.image) {
    detail::ImageAccess::Set(image_, std::move(r.image));
    rotation_ += r.rotation;
  }
  if (r.layoutRan) {
    template_.Clear();
    for (const ZoneData& z : r.zones) template_.Add(template_.Count() + 1, z.kind, z.rect);
  }
  if (r.recognitionRan) {
    // Width, height, dpi and zones stay at their defaults here, which is harmless because
    // InstallContent reads only the regions.
    PageContent c;
    c.regions = std::move(r.regions);
    InstallContent(c);
    // broken and touched keep their initial -1, meaning not measured.
    statistics_ = std::make_unique<Statistics>();
    statistics_->characters = r.characters;
    statistics_->illegible = r.illegible;
    statistics_->suspect = r.suspect;
  }
}

// --- the page collection ----------------------------------------------------

namespace {

// The returned shared_ptr keeps the control alive while the caller works on its pages. Count and
// PositionOf answer 0 instead of raising.
std::shared_ptr<detail::ControlCore> LiveCore(const std::weak_ptr<detail::ControlCore>& weak) {
  auto core = weak.lock();
  if (!core) RaiseOcr(kErrControlGone);
  return core;
}

// Callers that insert pass the size plus one: with three pages Add accepts 1 to 4, Item and Remove
// 1 to 3.
void CheckPosition(int32_t position, std::size_t count) {
  if (position < 1 || static_cast<std::size_t>(position) > count) {
    Raise(errnum::kSubscriptOutOfRange, "Subscript out of range");
  }
}

}  // namespace

int32_t PageCollection::Count() const {
  auto core = core_.lock();
  return core ? static_cast<int32_t>(core->pages.size()) : 0;
}

std::shared_ptr<OcrPage> PageCollection::Item(int32_t position) const {
  auto core = LiveCore(core_);
  CheckPosition(position, core->pages.size());
  return core->pages[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<OcrPage> PageCollection::Add(int32_t position) {
  auto core = LiveCore(core_);
  CheckPosition(position, core->pages.size() + 1);
  auto page = std::make_shared<OcrPage>(core_);
  core->pages.insert(core->pages.begin() + (position - 1), page);
  return page;
}

std::shared_ptr<OcrPage> PageCollection::AddFromStream(int32_t position, std::string_view bytes) {
  auto core = LiveCore(core_);
  CheckPosition(position, core->pages.size() + 1);
  // Decoded before the list is touched, so a stream that raises leaves the collection unchanged.
  const PageContent content = detail::DecodePage(bytes);
  auto page = std::make_shared<OcrPage>(core_);
  page->SetContent(content);
  core->pages.insert(core->pages.begin() + (position - 1), page);
  return page;
}

void PageCollection::Remove(int32_t position) {
  auto core = LiveCore(core_);
  CheckPosition(position, core->pages.size());
  const auto at = core->pages.begin() + (position - 1);
  if ((*at)->IsBusy()) RaiseOcr(kErrPageBusy);
  // Drops only the collection's reference; a page held elsewhere lives on.
  core->pages.erase(at);
}

int32_t PageCollection::PositionOf(const OcrPage* page) const {
  auto core = core_.lock();
  return core ? core->PositionOf(page) : 0;
}

}  // namespace zt::ocr
