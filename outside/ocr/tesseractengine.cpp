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


// Tesseract misreads a rectangle whose edges touch its ink (the top of an
// "h" against the edge makes it an "n"), and a zone round a recognised
// line does.  So a zone is read from a copy of its pixels in a white frame
// this wide, and the boxes found are moved back onto the page.
constexpr int kZoneFrame = 16;

void Move(OcrRect& rect, int dx, int dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

// Onto the page from the framed area; a block the frame widened ends at
// the area's edges.
void MoveOntoPage(std::vector<EngineBlock>& blocks, const OcrRect& area) {
  const int dx = area.left - kZoneFrame;
  const int dy = area.top - kZoneFrame;
  for (EngineBlock& block : blocks) {
    Move(block.rect, dx, dy);
    block.rect = OcrRect{std::max(block.rect.left, area.left), std::max(block.rect.top, area.top),
                         std::min(block.rect.right, area.right),
                         std::min(block.rect.bottom, area.bottom)};
    for (EngineLine& line : block.lines) {
      Move(line.rect, dx, dy);
      for (EngineWord& word : line.words) Move(word.rect, dx, dy);
    }
  }
}

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};

using PixPtr = std::unique_ptr<Pix, PixDeleter>;

PixPtr Clip(Pix* image, int left, int top, int width, int height) {
  BOX* box = boxCreate(left, top, width, height);
  PixPtr clip(pixClipRectangle(image, box, nullptr));
  boxDestroy(&box);
  return clip;
}

// How far beyond a zone's edge a letter it cuts is followed.
constexpr int kLetterReach = 64;

// Clears in image (at x, y) the ink of the 1-bit mask.
void Whiten(Pix* image, Pix* mask, int x, int y, l_uint32 white) {
  if (pixGetDepth(image) == 1) {
    pixRasterop(image, x, y, pixGetWidth(mask), pixGetHeight(mask), PIX_DST & PIX_NOT(PIX_SRC),
                mask, 0, 0);
  } else {
    pixSetMaskedGeneral(image, mask, white, x, y);
  }
}

// The area's pixels in a white frame; null when leptonica fails.  A letter
// that the area's edge cuts stays when most of it lies inside and is left
// out when most of it lies beyond (a zone drawn through the first letter
// of the next column), so that the frame does not make a letter of its
// piece.
PixPtr FramedArea(Pix* image, const OcrRect& a) {
  const int left = std::max(0, a.left - kLetterReach);
  const int top = std::max(0, a.top - kLetterReach);
  const int right = std::min(static_cast<int>(pixGetWidth(image)) - 1, a.right + kLetterReach);
  const int bottom = std::min(static_cast<int>(pixGetHeight(image)) - 1, a.bottom + kLetterReach);
  PixPtr around = Clip(image, left, top, right - left + 1, bottom - top + 1);
  if (!around) return nullptr;
  const int x = a.left - left, y = a.top - top;
  const int width = a.right - a.left + 1, height = a.bottom - a.top + 1;
  PixPtr ink(pixGetDepth(around.get()) == 1 ? pixCopy(nullptr, around.get())
                                            : pixConvertTo1(around.get(), 128));
  PixPtr beyond(ink ? pixCopy(nullptr, ink.get()) : nullptr);
  if (!beyond) return nullptr;
  BOX* inner = boxCreate(x, y, width, height);
  pixClearInRect(beyond.get(), inner);
  boxDestroy(&inner);
  // The letters that reach beyond the area, each with its pixels inside.
  PixPtr reaching(pixSeedfillBinary(nullptr, beyond.get(), ink.get(), 8));
  PIXA* letters = nullptr;
  BOXA* boxes = reaching ? pixConnComp(reaching.get(), &letters, 8) : nullptr;
  l_uint32 white = 0;
  pixGetBlackOrWhiteVal(around.get(), L_GET_WHITE_VAL, &white);
  for (l_int32 i = 0; boxes && i < boxaGetCount(boxes); ++i) {
    l_int32 bx = 0, by = 0, bw = 0, bh = 0;
    boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
    PixPtr letter(pixaGetPix(letters, i, L_CLONE));
    l_int32 all = 0, inside = 0;
    pixCountPixels(letter.get(), &all, nullptr);
    BOX* part = boxCreate(x - bx, y - by, width, height);
    pixCountPixelsInRect(letter.get(), part, &inside, nullptr);
    boxDestroy(&part);
    if (inside > 0 && inside * 2 < all) Whiten(around.get(), letter.get(), bx, by, white);
  }
  boxaDestroy(&boxes);
  pixaDestroy(&letters);
  PixPtr clip = Clip(around.get(), x, y, width, height);
  if (!clip) return nullptr;
  return PixPtr(pixAddBlackOrWhiteBorder(clip.get(), kZoneFrame, kZoneFrame, kZoneFrame,
                                         kZoneFrame, L_GET_WHITE_VAL));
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
    PixPtr framed;
    if (request.area) {
      framed = FramedArea(image, *request.area);
      if (!framed) return Outcome::kFailed;
    }
    api.SetImage(framed ? framed.get() : image);
    api.SetSourceResolution(std::max<l_int32>(pixGetXRes(image), 70));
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
    if (request.area) MoveOntoPage(blocks, *request.area);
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
