// Zandrel Tessaly - GPL-3.0-or-later
// The tesseract module: the engine behind TesseractBackend, loaded on the
// first page the OCR control reads.  Built as a module of its own that
// needs nothing of the program's libraries (it links with no undefined
// symbols), so loading it can only fail for want of tesseract itself.
#include "outside/ocr/tesseractengine.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <leptonica/allheaders.h>
#include <omp.h>

#include <algorithm>
#include <memory>

#include "outside/ocr/tesseractbackend.h"

namespace zt::ocr::detail {
namespace {

int32_t KindOf(tesseract::PolyBlockType type) {
  switch (type) {
    case tesseract::PT_FLOWING_TEXT: return zonekind::kText;
    case tesseract::PT_HEADING_TEXT: return zonekind::kHeading;
    case tesseract::PT_PULLOUT_TEXT: return zonekind::kPullout;
    case tesseract::PT_CAPTION_TEXT: return zonekind::kCaption;
    case tesseract::PT_VERTICAL_TEXT: return zonekind::kVerticalText;
    case tesseract::PT_TABLE: return zonekind::kTable;
    case tesseract::PT_INLINE_EQUATION: return zonekind::kInlineEquation;
    case tesseract::PT_FLOWING_IMAGE:
    case tesseract::PT_HEADING_IMAGE:
    case tesseract::PT_PULLOUT_IMAGE: return zonekind::kPicture;
    case tesseract::PT_HORZ_LINE: return zonekind::kHorizontalRule;
    case tesseract::PT_VERT_LINE: return zonekind::kVerticalRule;
    case tesseract::PT_EQUATION: return zonekind::kEquation;
    default: return zonekind::kOther;
  }
}

// Tesseract's boxes end one past their last pixel; ours include it.
OcrRect Box(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level) {
  int l = 0, t = 0, r = 0, b = 0;
  if (!it.BoundingBox(level, &l, &t, &r, &b)) return OcrRect{};
  return OcrRect{l, t, std::max(l, r - 1), std::max(t, b - 1)};
}

struct Monitor {
  explicit Monitor(EngineProgress& p) : progress(p) {
    desc.cancel = [](void* self, int) { return static_cast<Monitor*>(self)->progress.Cancelled(); };
    desc.cancel_this = this;
    desc.progress_callback2 = [](tesseract::ETEXT_DESC* d, int, int, int, int) {
      auto* self = static_cast<Monitor*>(d->cancel_this);
      self->progress.Report(d->progress);
      return true;
    };
  }
  EngineProgress& progress;
  tesseract::ETEXT_DESC desc;
};

std::vector<EngineBlock> Blocks(tesseract::PageIterator& it) {
  std::vector<EngineBlock> blocks;
  it.Begin();
  if (it.Empty(tesseract::RIL_BLOCK)) return blocks;
  do {
    EngineBlock b;
    b.kind = KindOf(it.BlockType());
    b.rect = Box(it, tesseract::RIL_BLOCK);
    blocks.push_back(std::move(b));
  } while (it.Next(tesseract::RIL_BLOCK));
  return blocks;
}

void AddSymbol(EngineWord& word, tesseract::ResultIterator& it, const std::string& illegibleText) {
  std::unique_ptr<char[]> text(it.GetUTF8Text(tesseract::RIL_SYMBOL));
  if (!text || text[0] == 0) return;
  const float confidence = it.Confidence(tesseract::RIL_SYMBOL);
  ++word.characters;
  if (confidence < kIllegibleConfidence) {
    ++word.illegible;
    if (!illegibleText.empty()) {
      word.text += illegibleText;
      return;
    }
  } else if (confidence < kSuspectConfidence) {
    ++word.suspect;
  }
  word.text += text.get();
}

// Blocks of the recognised page with their lines and words.
std::vector<EngineBlock> Results(tesseract::TessBaseAPI& api, const std::string& illegibleText) {
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return {};
  // Every block, pictures and rules too, from a plain page iterator.
  tesseract::PageIterator blockWalk(*it);
  std::vector<EngineBlock> blocks = Blocks(blockWalk);
  std::vector<bool> taken(blocks.size(), false);
  EngineBlock* block = nullptr;
  it->Begin();
  do {
    if (it->Empty(tesseract::RIL_SYMBOL)) continue;
    if (!block || it->IsAtBeginningOf(tesseract::RIL_BLOCK)) {
      const OcrRect box = Box(*it, tesseract::RIL_BLOCK);
      block = nullptr;
      for (std::size_t i = 0; i < blocks.size() && !block; ++i) {
        if (!taken[i] && blocks[i].rect == box) {
          taken[i] = true;
          block = &blocks[i];
        }
      }
      if (!block) {
        blocks.push_back(EngineBlock{zonekind::kText, box, {}});
        taken.push_back(true);
        block = &blocks.back();
      }
      block->lines.push_back(EngineLine{Box(*it, tesseract::RIL_TEXTLINE), {}});
    } else if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
      block->lines.push_back(EngineLine{Box(*it, tesseract::RIL_TEXTLINE), {}});
    }
    EngineLine& line = block->lines.back();
    if (line.words.empty() || it->IsAtBeginningOf(tesseract::RIL_WORD)) {
      line.words.push_back(EngineWord{std::string(), Box(*it, tesseract::RIL_WORD)});
    }
    AddSymbol(line.words.back(), *it, illegibleText);
  } while (it->Next(tesseract::RIL_SYMBOL));
  return blocks;
}


// Tesseract's OpenMP teams spin while they wait; on a desktop whose cores
// are busy that makes a page many times slower (0.5 s becomes 27 s on a
// loaded machine).  The setting is the calling thread's: the worker runs
// tesseract on itself alone, and nobody else is touched.
void RunOnThisThreadOnly() { omp_set_max_active_levels(0); }

class Engine final : public TesseractEngine {
 public:
  explicit Engine(std::string folder) : folder_(std::move(folder)) {}

  Outcome DetectOrientation(Pix* image, int32_t& degreesOut) override {
    RunOnThisThreadOnly();
    degreesOut = 0;
    if (!osd_) {
      auto osd = std::make_unique<tesseract::TessBaseAPI>();
      osd->SetVariable("debug_file", "/dev/null");
      if (osd->Init(folder_.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) != 0) return Outcome::kNoData;
      osd->SetPageSegMode(tesseract::PSM_OSD_ONLY);
      osd_ = std::move(osd);
    }
    osd_->SetImage(image);
    osd_->SetSourceResolution(std::max<l_int32>(pixGetXRes(image), 70));
    int degrees = 0;
    float confidence = 0, scriptConfidence = 0;
    const char* script = nullptr;
    // Too little text to tell is an upright page.
    const bool found =
        osd_->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    osd_->Clear();
    // Tesseract gives the turn the page has; undoing it is the rest of the
    // circle.
    if (found) degreesOut = (360 - degrees) % 360;
    return Outcome::kDone;
  }

  Outcome Recognize(Pix* image, const std::string& languages, const RecognizeRequest& request,
                    EngineProgress& progress, std::vector<EngineBlock>& blocks) override {
    RunOnThisThreadOnly();
    if (!api_ || apiLanguages_ != languages) {
      api_.reset();
      auto api = std::make_unique<tesseract::TessBaseAPI>();
      // Tesseract's diagnostics would go to standard error.
      api->SetVariable("debug_file", "/dev/null");
      if (api->Init(folder_.c_str(), languages.c_str(), tesseract::OEM_DEFAULT) != 0)
        return Outcome::kNoData;
      api_ = std::move(api);
      apiLanguages_ = languages;
    }
    tesseract::TessBaseAPI& api = *api_;
    api.SetPageSegMode(request.area           ? tesseract::PSM_SINGLE_BLOCK
                       : request.singleColumn ? tesseract::PSM_SINGLE_COLUMN
                                              : tesseract::PSM_AUTO);
    api.SetImage(image);
    api.SetSourceResolution(std::max<l_int32>(pixGetXRes(image), 70));
    if (request.area) {
      const OcrRect& a = *request.area;
      api.SetRectangle(a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1);
    }
    blocks.clear();
    if (request.layoutOnly) {
      std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
      if (it) blocks = Blocks(*it);
    } else {
      Monitor monitor(progress);
      if (api.Recognize(&monitor.desc) != 0) {
        api.Clear();
        return progress.Cancelled() ? Outcome::kCancelled : Outcome::kFailed;
      }
      blocks = Results(api, request.illegibleText);
    }
    api.Clear();
    return Outcome::kDone;
  }

 private:
  std::string folder_;
  std::unique_ptr<tesseract::TessBaseAPI> api_;
  std::string apiLanguages_;
  std::unique_ptr<tesseract::TessBaseAPI> osd_;
};

}  // namespace
}  // namespace zt::ocr::detail

extern "C" __attribute__((visibility("default"))) zt::ocr::detail::TesseractEngine*
zt_ocr_new_tesseract_engine(const char* tessdataFolder) {
  return new zt::ocr::detail::Engine(tessdataFolder ? tessdataFolder : "");
}
