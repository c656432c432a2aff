// Zandrel Tessaly - GPL-3.0-or-later
// The poppler module behind platform/pdf: loaded on the first PDF opened,
// it needs nothing of the program's libraries (it links with no undefined
// symbols).
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <climits>
#include <memory>
#include <mutex>

#include "platform/pdf/pdfdocument.h"

namespace zt::pdf {
namespace {

// Poppler shares state between documents (its colour management among
// them) that it does not guard: documents read on several threads take
// turns, one call at a time.
std::mutex& PopplerLock() {
  // One lock for the whole module, made on the first call; C++ guards that first call against
  // several threads arriving at once.
  static std::mutex lock;
  return lock;
}
using Turn = std::lock_guard<std::mutex>;

// Each override takes its Turn first and then fetches the page it needs. The mutex is not
// recursive, so Page relies on the caller's turn and must not take one itself.
class PopplerDocument final : public Document {
 public:
  explicit PopplerDocument(std::unique_ptr<poppler::document> doc) : doc_(std::move(doc)) {}
  // Freeing a document is a poppler call too. It is reset here in the body because doc_ as a
  // member would be destroyed only after turn had let go of the lock.
  ~PopplerDocument() override {
    Turn turn(PopplerLock());
    doc_.reset();
  }
  int32_t PageCount() const override {
    Turn turn(PopplerLock());
    return doc_->pages();
  }
  bool PageSize(int32_t index, double& width, double& height) const override {
    Turn turn(PopplerLock());
    // Declared after turn, so the page is destroyed before the lock is released; the same order
    // holds in the other methods. On false, width and height keep what the caller had in them.
    std::unique_ptr<poppler::page> page(Page(index));
    if (!page) return false;
    const poppler::rectf box = page->page_rect();
    width = box.width();
    height = box.height();
    return true;
  }
  std::optional<std::string> PageText(int32_t index) const override {
    Turn turn(PopplerLock());
    std::unique_ptr<poppler::page> page(Page(index));
    if (!page) return std::nullopt;
    // An empty rectangle asks poppler for the text of the whole page.
    const std::vector<char> bytes =
        page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    return std::string(bytes.begin(), bytes.end());
  }
  std::optional<std::vector<Word>> PageWords(int32_t index) const override {
    Turn turn(PopplerLock());
    std::unique_ptr<poppler::page> page(Page(index));
    if (!page) return std::nullopt;
    std::vector<Word> words;
    for (const poppler::text_box& box : page->text_list()) {
      const std::vector<char> bytes = box.text().to_utf8();
      // A box without text would give the caller a word with nothing in it.
      if (bytes.empty()) continue;
      const poppler::rectf r = box.bbox();
      words.push_back(
          Word{std::string(bytes.begin(), bytes.end()), r.left(), r.top(), r.right(), r.bottom()});
    }
    return words;
  }
  bool Render(int32_t index, double dpi, const Pixels& take, bool grey) const override {
    const poppler::image::format_enum format =
        grey ? poppler::image::format_gray8 : poppler::image::format_argb32;
    // Lives outside the block so that the pixels outlast the lock, while the page and the renderer
    // are gone before it is released.
    poppler::image img;
    {
      Turn turn(PopplerLock());
      std::unique_ptr<poppler::page> page(Page(index));
      if (!page) return false;
      poppler::page_renderer renderer;
      renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
      renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
      renderer.set_image_format(format);
      img = renderer.render_page(page.get(), dpi, dpi);
    }
    // The pixels are the caller's to convert meanwhile others render.
    if (!img.is_valid() || img.format() != format) return false;
    // The pointer holds only during take, since img is freed on return. Rows are bytes_per_row()
    // apart, which need not equal the width times the pixel size.
    take(img.const_data(), img.width(), img.height(), img.bytes_per_row());
    return true;
  }

 private:
  // Called with the lock held. The page belongs to the caller, who wraps it in a unique_ptr; null
  // stands for an index out of range as well as for a page poppler cannot make.
  poppler::page* Page(int32_t index) const {
    if (index < 0 || index >= doc_->pages()) return nullptr;
    return doc_->create_page(index);
  }
  std::unique_ptr<poppler::document> doc_;
};

void QuietPoppler() {
  static std::once_flag once;
  // Poppler's complaints about damaged files would go to standard error.
  std::call_once(
      once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

}  // namespace
}  // namespace zt::pdf

// C linkage and default visibility keep the name findable by symbol lookup. The returned document
// belongs to the caller; path counts only when bytes is null.
extern "C" __attribute__((visibility("default"))) zt::pdf::Document* zt_pdf_open(
    const char* bytes, std::size_t size, const char* path, zt::pdf::OpenResult* result) {
  using zt::pdf::OpenResult;
  zt::pdf::QuietPoppler();
  // Set first, so that each early return below already carries its reason.
  if (result) *result = OpenResult::kUnreadable;
  // Taken before doc is declared, so a document given up on, such as a locked one, is freed while
  // the lock is still held.
  zt::pdf::Turn turn(zt::pdf::PopplerLock());
  std::unique_ptr<poppler::document> doc;
  if (bytes != nullptr) {
    // Poppler takes the length as an int; a larger size would be cut to a wrong one.
    if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    doc.reset(poppler::document::load_from_raw_data(bytes, static_cast<int>(size)));
  } else if (path != nullptr) {
    doc.reset(poppler::document::load_from_file(path));
  }
  if (!doc) return nullptr;
  if (doc->is_locked()) {
    if (result) *result = OpenResult::kLocked;
    return nullptr;
  }
  if (result) *result = OpenResult::kOpened;
  return new zt::pdf::PopplerDocument(std::move(doc));
}
