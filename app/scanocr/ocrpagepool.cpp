// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/ocrpagepool.h"

#include <charconv>
#include <limits>

#include "app/core/errorlog.h"
#include "app/documents/wordlayer/virlayer.h"
#include "outside/docstore/page.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrerrors.h"
#include "platform/core/errors.h"

namespace OCR {
namespace {

void Assert(bool condition, std::string_view text) {
  LexicalModule::ErrorReporter(condition, text);
}

// The statistics tags, which describe one recognition together.
const char* const kStatisticsTags[] = {"OCRChars", "OCRIllegible", "OCRSuspect", "OCREngine",
                                       "OCRBroken", "OCRTouched", "ZTConf"};

}  // namespace

OcrPagePool::OcrPagePool(ScanOcrPorts& host, WordLayer& layer) : host_(host), layer_(layer) {}

zt::ocr::PageCollection& OcrPagePool::Pages() { return host_.OcrControl().Pages(); }

// The vector's size less one, as [0] holds no page: a size of 4 means slots 1 to 3. An unallocated
// pool has no slots.
int16_t OcrPagePool::SlotCount() const {
  return OCRPagePool.empty() ? 0 : static_cast<int16_t>(OCRPagePool.size() - 1);
}

// Raises for a number outside 1 to SlotCount(), 0 included, so it belongs inside a guard. The
// reference points into the vector and does not outlive a call of FindFreeOCRPage, which may grow
// it.
std::shared_ptr<zt::ocr::OcrPage>& OcrPagePool::Slot(int16_t n) {
  if (n < 1 || n > SlotCount()) zt::Raise(zt::errnum::kSubscriptOutOfRange, "no such pool page");
  return OCRPagePool[static_cast<std::size_t>(n)];
}

// The tag is read first, so a page that does not carry it is not written to.
void OcrPagePool::ClearTag(const std::shared_ptr<zt::docstore::Page>& page, const std::string& name) {
  if (!host_.GetPropValueFromObjTag(page, name).empty()) {
    host_.SetPropValueInObjTag(page, name, std::string());
  }
}

void OcrPagePool::LoadInto(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page, bool second,
                           std::string_view procName) {
  zt::Guard(procName, [&] {
    const int16_t n = FindFreeOCRPage();
    host_.SetNumOcrPage(doc, n);
    if (!page) zt::Raise(zt::errnum::kInvalidCall, "no page");
    const auto stream = second ? page->OCRStream2() : page->OCRStream();
    const std::string bytes = stream->Read();
    // Count() + 1 appends at the end, which leaves the positions of the pages already in the
    // collection as they are.
    const int32_t position = Pages().Count() + 1;
    Slot(n) = Pages().AddFromStream(position, bytes);
  });
}

// The first empty slot is used again; only when all are taken does the vector grow by one. From an
// unallocated pool next is 1 and the size becomes 2, which gives [0] its unused place. Nothing is
// reserved: the slot stays empty until the caller stores a page in it, and a second call before
// that returns the same number.
int16_t OcrPagePool::FindFreeOCRPage() {
  for (int16_t n = 1; n <= SlotCount(); ++n) {
    if (!OCRPagePool[static_cast<std::size_t>(n)]) return n;
  }
  const int16_t next = static_cast<int16_t>(SlotCount() + 1);
  OCRPagePool.resize(static_cast<std::size_t>(next) + 1);
  return next;
}

// The slot number is set before the page is added, so after a failed add the number of an empty
// slot comes back. A caller learns of it through PoolPage, which is then null.
int16_t OcrPagePool::CreateOCRPage() {
  int16_t n = 0;
  int32_t position = 0;
  zt::Guard("CreateOCRPage", [&] {
    n = FindFreeOCRPage();
    position = Pages().Count() + 1;
    Slot(n) = Pages().Add(position);
  });
  if (n > 0 && !OCRPagePool[static_cast<std::size_t>(n)]) {
    Assert(false, "CreateOCRPage: null page: " + std::to_string(n));
  }
  LexicalModule::DebugLog("CreateOCRPage " + std::to_string(n) + " " + std::to_string(position));
  return n;
}

std::shared_ptr<zt::ocr::OcrPage> OcrPagePool::PoolPage(int16_t n) const {
  if (n < 1 || n > SlotCount()) return nullptr;
  return OCRPagePool[static_cast<std::size_t>(n)];
}

// Slot number to collection position, looked up anew each time because a removal shifts the
// positions. 0 when the slot is empty or its page is not found.
int32_t OcrPagePool::GetOCRPageIndex(int16_t poolPage) {
  return zt::GuardValue("GetOCRPageIndex", int32_t{0}, [&]() -> int32_t {
    const auto page = PoolPage(poolPage);
    if (!page || Pages().Count() <= 0) return 0;
    return Pages().PositionOf(page.get());
  });
}

// The way back from a collection position to the slot that holds the same page object, which is
// how the engine's task end is matched to the pool. -1 when no slot holds it or the lookup fails.
int16_t OcrPagePool::GetOCRPageNum(int32_t position) {
  return zt::GuardValue("GetOCRPageNum", int16_t{-1}, [&]() -> int16_t {
    const auto page = Pages().Item(position);
    for (int16_t n = 0; n < static_cast<int16_t>(OCRPagePool.size()); ++n) {
      if (OCRPagePool[static_cast<std::size_t>(n)] == page) return n;
    }
    return -1;
  });
}

void OcrPagePool::LoadDocumentOCRPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  LoadInto(doc, page, false, "LoadDocumentOCRPage");
}

void OcrPagePool::LoadDocumentOCRPage2(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  LoadInto(doc, page, true, "LoadDocumentOCRPage2");
}

// Filled slots count only while a document is active and one of the document windows is visible;
// otherwise the answer is false however many slots hold pages.
bool OcrPagePool::AnyOCRPagesInUse() {
  return zt::GuardValue("AnyOCRPagesInUse", false, [&] {
    if (host_.ActiveDocTag() <= 0 || !host_.AnyVisibleDocumentWindow()) return false;
    for (int16_t n = 1; n <= SlotCount(); ++n) {
      if (OCRPagePool[static_cast<std::size_t>(n)]) return true;
    }
    return false;
  });
}

// Doc 0 means the background page. Any other doc gives up its window's page if it has one; if not,
// the background page goes when doc's item heads the queue. A background page under recognition is
// only noted in nRemoveOCRPage, and PageQueue::ReadingPageDone releases it after the task's end.
void OcrPagePool::ReleaseOCRPage(int16_t doc) {
  try {
    bool background = false;
    if (doc == 0) {
      doc = nRemoveOCRPage;
      background = true;
    } else if (const int16_t n = host_.NumOcrPage(doc); n != 0) {
      layer_.VirReset();
      // The position is found through the slot's page, so it must be read before the slot is
      // emptied. The other way round it would be 0, and the page would stay in the control's
      // collection.
      const int32_t position = GetOCRPageIndex(n);
      if (n >= 1 && n <= SlotCount()) Slot(n).reset();
      host_.SetNumOcrPage(doc, 0);
      if (position > 0) {
        Pages().Remove(position);
      } else {
        Assert(false, "ReleaseOCRPage: PageIndex = 0");
      }
      return;
    } else {
      // The window has no page of its own. Only the document at the head of the queue can own the
      // background page, so for another document there is nothing to release.
      background = host_.QueueHeadDoc() != 0 && host_.QueueHeadDoc() == doc;
    }
    if (!background) return;
    LexicalModule::DebugLog("ReleaseOCRPage at DoBkgd, DocIndex = " + std::to_string(doc) +
                            " BkgdNumOcrPage = " + std::to_string(BkgdNumOcrPage));
    if (BkgdNumOcrPage == 0) return;
    if (bDoingOCR) {
      Assert(nRemoveOCRPage == 0, "ReleaseOCRPage nRemoveOCRPage <> 0");
      nRemoveOCRPage = doc;
      return;
    }
    layer_.VirReset();
    const int32_t position = GetOCRPageIndex(BkgdNumOcrPage);
    if (BkgdNumOcrPage <= SlotCount()) Slot(BkgdNumOcrPage).reset();
    BkgdNumOcrPage = 0;
    if (position > 0) {
      Pages().Remove(position);
    } else {
      Assert(false, "ReleaseOCRPage: Bkgd PageIndex = 0");
    }
  } catch (const zt::Error& e) {
    const bool busy = e.Number() == zt::ocr::kErrPageBusy;
    zt::CaptureCurrentException();
    LexicalModule::ErrorReporter(false, "ReleaseOCRPage");
    zt::ClearPendingError();
    // The page queue carries the release out once the tasks are done.
    if (busy) nRemoveOCRPage = doc;
  } catch (const std::exception&) {
    zt::CaptureCurrentException();
    LexicalModule::ErrorReporter(false, "ReleaseOCRPage");
    zt::ClearPendingError();
  }
}

// Correction, saving and statistics are guarded apart, so one that fails does not keep the next
// from running. The page is fetched before AutoCorrect: if the correction fails, its text is still
// saved.
void OcrPagePool::SaveBkgdOCRPage(const std::shared_ptr<zt::docstore::Page>& page) {
  LexicalModule::DebugLog("SaveBkgdOCRPage " + std::to_string(BkgdNumOcrPage));
  if (BkgdNumOcrPage == 0) return;
  std::shared_ptr<zt::ocr::OcrPage> ocr;
  zt::Guard("SaveBkgdOCRPage", [&] {
    ocr = PoolPage(BkgdNumOcrPage);
    host_.AutoCorrect(BkgdNumOcrPage);
  });
  zt::Guard("SaveBkgdOCRPage", [&] {
    if (!ocr || !page) zt::Raise(zt::errnum::kInvalidCall, "no page");
    page->OCRStream()->Write(ocr->SaveToStream());
    page->SetContainsOCRInfo(true);
  });
  try {
    if (!ocr || !page) zt::Raise(zt::errnum::kInvalidCall, "no page");
    // The last two start at -1, so a count that GetStatistics leaves alone is taken as unmeasured
    // and not as a measured 0.
    int32_t chars = 0, illegible = 0, suspect = 0, broken = -1, touched = -1;
    ocr->GetStatistics(chars, illegible, suspect, broken, touched);
    host_.SetPropValueInObjTag(page, "OCRChars", std::to_string(chars));
    host_.SetPropValueInObjTag(page, "OCRIllegible", std::to_string(illegible));
    host_.SetPropValueInObjTag(page, "OCRSuspect", std::to_string(suspect));
    host_.SetPropValueInObjTag(page, "OCREngine", std::to_string(host_.OCREngineCode()));
    // An unmeasured count is not written, and one from an earlier
    // recognition does not stay.
    if (broken >= 0) {
      host_.SetPropValueInObjTag(page, "OCRBroken", std::to_string(broken));
    } else {
      ClearTag(page, "OCRBroken");
    }
    if (touched >= 0) {
      host_.SetPropValueInObjTag(page, "OCRTouched", std::to_string(touched));
    } else {
      ClearTag(page, "OCRTouched");
    }
    host_.SetPropValueInObjTag(page, "ZTConf",
                              FormatConfidence(GetConfidenceLevel(chars, illegible, suspect)));
  } catch (const std::exception&) {
    Assert(false, "SaveBkgdOCRPage: no stats");
    // Tags of an earlier recognition would describe another text.
    zt::Guard("SaveBkgdOCRPage", [&] {
      if (page) {
        for (const char* name : kStatisticsTags) ClearTag(page, name);
      }
    });
  }
}

// The dirty mark goes last: when the write fails, the page stays dirty and its changes can be
// saved again.
void OcrPagePool::SaveCurrentOCRPage(int16_t doc) {
  zt::Guard("SaveCurrentOCRPage", [&] {
    const int16_t n = host_.NumOcrPage(doc);
    const auto page = host_.CurrentPage(doc);
    if (n == 0 || !page) return;
    const auto ocr = PoolPage(n);
    if (!ocr) zt::Raise(zt::errnum::kInvalidCall, "no OCR page in the pool slot");
    page->OCRStream()->Write(ocr->SaveToStream());
    page->SetContainsOCRInfo(true);
    host_.SetOCRPageDirty(doc, false);
  });
}

TextDimensions OcrPagePool::GetTextDimensions(int16_t doc) {
  TextDimensions d;
  zt::Guard("GetTextDimensions", [&] {
    const auto ocr = PoolPage(host_.NumOcrPage(doc));
    if (!ocr) return;
    // The first region sets all four edges. Growing from zeros would pin top and left to 0.
    // Regions (top, left, bottom, right) 100, 50, 300, 400 and 80, 60, 200, 500 give 80, 50, 300,
    // 500, and 40, 25, 150, 250 after the halving below. Without a page or a region the result
    // stays all zero.
    bool first = true;
    for (const auto& region : ocr->Regions()) {
      const auto& r = region->Rect();
      const auto top = static_cast<int16_t>(r.top), left = static_cast<int16_t>(r.left);
      const auto bottom = static_cast<int16_t>(r.bottom), right = static_cast<int16_t>(r.right);
      if (first) {
        d = TextDimensions{top, left, bottom, right};
        first = false;
        continue;
      }
      if (top < d.top) d.top = top;
      if (left < d.left) d.left = left;
      if (bottom > d.bottom) d.bottom = bottom;
      if (right > d.right) d.right = right;
    }
    if (host_.Displaying150DPIColor(doc)) {
      d = TextDimensions{HalveToEven(d.top), HalveToEven(d.left), HalveToEven(d.bottom),
                         HalveToEven(d.right)};
    }
  });
  return d;
}

// An illegible character weighs twice as much as a suspect one: 200 characters with 10 suspect and
// 5 illegible give 200 - 10 - 10 = 180, which is 90 percent. No characters count as 100, and a
// difference of 0 or less as 0.
float GetConfidenceLevel(int32_t characters, int32_t illegible, int32_t suspect) {
  if (characters <= 0) return 100.0f;
  // The difference is 32-bit arithmetic; an overflow gives 0.
  const int64_t d = static_cast<int64_t>(characters) - suspect - 2 * static_cast<int64_t>(illegible);
  if (d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min()) {
    return 0.0f;
  }
  if (d <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(d) * 100.0 / characters);
}

// Adds up the engine's task bits from the options. Without zones, with deskew on and autoRotate
// set, the mask is 12 + 2 + 1 = 15. With zones and no option on it is 0, and PageQueue then ends
// the task without starting the engine.
uint16_t OcrPagePool::GetTasksToDo(bool withZones, bool autoRotate) {
  return zt::GuardValue("GetTasksToDo", uint16_t{0}, [&]() -> uint16_t {
    uint16_t tasks = 0;
    if (!withZones) {
      tasks = 12;
    } else if (host_.TwoPageMode()) {
      tasks = 4;
    }
    if (host_.DeskewOn() && !withZones) tasks |= 2;
    if (autoRotate) tasks |= 1;
    if (host_.DespeckleOn()) tasks |= 32;
    if (host_.WhiteOnBlackOn()) tasks |= 16;
    return tasks;
  });
}

std::string FormatConfidence(float confidence) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, confidence, std::chars_format::general, 7);
  return std::string(buffer, result.ptr);
}

// Takes the whole text or nothing: "87,5" and "87.5" both give 87.5, while "87.5%", a leading
// blank or an empty text gives nullopt. from_chars knows only the full stop, hence the
// replacement.
std::optional<float> ParseConfidence(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  float value = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace OCR
