// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/ocrqueue.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "app/core/errorlog.h"
#include "outside/docstore/page.h"
#include "outside/ocr/glyphor.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"

namespace OCR {

namespace {

PageQueue* gLive = nullptr;

void AssertQueue(bool condition, std::string_view text) {
  LexicalModule::ErrorReporter(condition, text);
}
void Trace(std::string_view text) { LexicalModule::ErrorReporter(false, text); }
void Debug(const std::string& text) { LexicalModule::DebugLog(text); }

ScanOcrHost& Scan() {
  ScanOcrHost* host = GetScanOcrHost();
  if (!host) zt::Raise(zt::errnum::kInvalidCall, "no scanning host");
  return *host;
}

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         zt::text::EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// Halves to even, as the engine's angles were always rounded.
int32_t RoundToInt(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
    zt::Raise(zt::errnum::kOverflow, "angle out of range");
  }
  return static_cast<int32_t>(r);
}

int32_t PositiveDegrees(int32_t degrees) { return degrees < 0 ? degrees + 360 : degrees; }

// Runs one group of statements of ProcessQueue; a failure is logged with
// the task and the last step, and processing goes on with the next group.
template <typename F>
void Step(F&& body) {
  try {
    body();
  } catch (...) {
    zt::CaptureCurrentException();
    LexicalModule::ErrorReporter(false, "ProcessQueue Error. Task: " + std::to_string(Queue().CurrentTask) +
                                            " Step: " + std::to_string(Queue().ProcessStep));
    zt::ClearPendingError();
    if (Queue().ProcessStep == 250 || Queue().ProcessStep == 320 || Queue().ProcessStep == 330) {
      if (const auto ocr = PoolPage(OCR::Pool().BkgdNumOcrPage)) {
        OCR::WriteLogLine("Image.ErrorText: " + ocr->Image().ErrorText());
        OCR::WriteLogLine("Page.ErrorText: " + ocr->ErrorText());
      }
    }
  }
}

// A step whose failure goes unreported.
template <typename F>
void Quietly(F&& body) {
  try {
    body();
  } catch (...) {
    zt::ClearPendingError();
  }
}

std::shared_ptr<zt::ocr::OcrPage> BkgdPage() {
  auto ocr = PoolPage(OCR::Pool().BkgdNumOcrPage);
  if (!ocr) zt::Raise(zt::errnum::kInvalidCall, "no background OCR page");
  return ocr;
}


void EndTaskAtOnce() {
  Queue().OcrDonePageNumber = OCR::Pool().BkgdNumOcrPage;
  EnableTimerOCRDone();
  Queue().endPending = true;
}

void StartEngine(int16_t tasks) {
  QueueHost& host = GetQueueHost();
  const bool noColumns = !host.TwoPageSplitPending() && !host.RecognizeColumnsOn();
  BkgdPage()->AsyncMultipleTasks(tasks, noColumns, false, false);
  Queue().endPending = true;
}

void LoadTempIntoBkgd() { BkgdPage()->Image().LoadImage(Queue().TempTextPicture, 1, 0); }

void Status(const std::string& text) {
  Step([&] { GetQueueHost().SetStatusBarText(text); });
}

bool WindowOpen(int16_t doc) { return doc > 0 && GetQueueHost().IsDocOpen(doc); }

// The item's colour file, which nothing reads once the item is dropped.
void DropColourFile(const OCRQueueItem& item) {
  if (!item.fileName.empty()) Quietly([&] { GetQueueHost().SafeKill(item.fileName); });
}

void FinishTask(const OCRQueueItem& item, int32_t angle) {
  QueueHost& host = GetQueueHost();
  switch (Queue().CurrentTask) {
    case kDeskew:
      SetProcessStep(20);
      Step([&] {
        const int32_t hint = item.force ? 0 : (item.autoRotate ? angle : item.rotation);
        Queue().DeskewAngle = host.HuevaneDeskewAngle(OCR::Pool().BkgdNumOcrPage, hint);
      });
      SetProcessStep(30);
      Step([&] {
        if (!item.tasks[kColorRotate] && Queue().DeskewAngle != 0) {
          BkgdPage()->Image().SaveImage(Queue().TempTextPicture);
        }
      });
      SetProcessStep(40);
      Step([&] {
        if (!item.zones && WindowOpen(item.doc) &&
            (IsPageCurrent(item) || (!item.addedBehind && !Scan().TwoPageMode() && host.ShowNewScans()))) {
          host.ImgControlOpenTiffFile(Queue().TempTextPicture, true, item.doc, false);
        }
      });
      SetProcessStep(43);
      Debug("Deskew Task: finished");
      Status("Deskew complete");
      break;
    case kColorRotate:
      SetProcessStep(50);
      Step([&] {
        if (WindowOpen(item.doc) && IsPageCurrent(item) && Queue().DeskewAngle != 0) {
          host.ImgControlOpenTiffFile(Queue().TempTextPicture, true, item.doc, true);
        }
      });
      Debug("ColorRotate Task: finished");
      Status("Color rotate complete");
      break;
    case kRecognize:
      Debug("Recognize task: finished");
      Step([&] {
        const std::string statFile = host.StatFileName();
        if (statFile.empty()) return;
        int32_t chars = 0, illegible = 0, suspect = 0, broken = 0, touched = 0;
        BkgdPage()->GetStatistics(chars, illegible, suspect, broken, touched);
        std::ofstream out(statFile, std::ios::app | std::ios::binary);
        out << chars << ", " << illegible << ", " << suspect << ", " << broken << ", " << touched
            << "\r\n";
        if (!out) zt::Raise(zt::errnum::kPathFileAccess, "cannot append to the statistics file");
      });
      Step([&] { host.SetStatusBarText(host.GetOCREngineName() + " recognition complete"); });
      SetProcessStep(60);
      Step([&] {
        if (host.WindowShowsPageImage(item.doc)) host.ClearNoTextState();
      });
      SetProcessStep(65);
      break;
    case kColorComp:
      SetProcessStep(70);
      Step([&] {
        if (WindowOpen(item.doc) && IsPageCurrent(item)) {
          SetProcessStep(80);
          host.ImgControlLoadCompressedColorPicture(item.doc, item.page, OCR::Pool().BkgdNumOcrPage, true);
        }
      });
      Debug("ColorComp Task: finished");
      Status("Color compression complete");
      break;
    default:
      break;
  }
}

void CompleteItem(const OCRQueueItem& item) {
  QueueHost& host = GetQueueHost();
  if (item.page) {
    SetProcessStep(90);
    Step([&] { SaveBkgdOCRPage(item.page); });
    SetProcessStep(100);
    Step([&] {
      const int16_t colour = host.ImageBackColorNumber();
      if (WindowOpen(item.doc) && !Scan().Displaying150DPIColor(item.doc) && colour != 15) {
        host.SetImageControlBackColor(item.doc, colour);
      }
    });
    SetProcessStep(105);
    Step([&] { item.page->SetContainsModifiedOCRInfo(false); });
    if (item.tasks[kDeskew] && !item.tasks[kColorComp] && Queue().DeskewAngle != 0) {
      SetProcessStep(110);
      Step([&] { host.SaveTextPictureToPageViaBkgd(item.page, Queue().TempTextPicture); });
    }
    SetProcessStep(115);
    Step([&] {
      if (WindowOpen(item.doc)) host.UpdatePageSelection(item.doc);
    });
    if (!item.zones) {
      SetProcessStep(116);
      Step([&] {
        if (IsPageCurrent(item) || host.ShowNewScans())
          host.CreateThumbnailForPage(item.doc, item.page);
      });
    }
  }
  if (item.page && !Queue().TempTextPicture.empty()) {
    SetProcessStep(120);
    Step([&] { host.SafeKill(Queue().TempTextPicture); });
  }
  Queue().TempTextPicture.clear();
  SetProcessStep(130);

  // A page-less item counts as current; its window must still be open to
  // take the OCR page, or the page would stay bound to a free slot.
  bool toWindow = false;
  Step([&] { toWindow = IsPageCurrent(item) && WindowOpen(item.doc); });
  if (toWindow) {
    SetProcessStep(140);
    Step([&] {
      Scan().SetNumOcrPage(item.doc, OCR::Pool().BkgdNumOcrPage);
      OCR::Pool().BkgdNumOcrPage = 0;
    });
    Quietly([&] { host.ApplyDefaultFit(item.doc, true); });
    Quietly([&] { host.SetCurrentDocument(item.doc); });
    Quietly([&] { host.ResetReadingAfterOCR(); });
    Quietly([&] { host.HighlightImageSelection(item.doc, 0); });
    SetProcessStep(150);
    Step([&] { host.ApplyActiveDocumentState(); });
    Step([&] { host.AnnotateNotes(item.doc); });
    Step([&] { host.SpeakControlText("Recognition completed."); });
  } else {
    SetProcessStep(160);
    AssertQueue(OCR::Pool().bDoingOCR, "ProcessQueue: bDoingOCR");
    // With bDoingOCR clear the release happens at once instead of being
    // deferred to the end of the task.
    OCR::Pool().bDoingOCR = false;
    Debug("ProcessQueue calling ReleaseOCRPage");
    ReleaseOCRPage(0);
    OCR::Pool().bDoingOCR = true;
  }
  Step([&] { host.SetMousePointer(0); });
  Debug("ProcessQueue: all done");
  Step([&] { host.UncacheOCREdits(item.doc); });
  Step([&] {
    if (host.ScanOptimizationRunning()) host.ProcessScanOptimization(item.doc, item.page);
  });
}

void PrepareTempTextPicture(const OCRQueueItem& item) {
  QueueHost& host = GetQueueHost();
  Queue().DeskewAngle = 0;
  if (!item.page) {
    AssertQueue(Queue().TempTextPicture.empty(), "ProcessQueue 7");
    Step([&] { Queue().TempTextPicture = host.NoImagesPicturePath(); });
  } else if (item.page->TextPictureIsCPC()) {
    SetProcessStep(210);
    AssertQueue(Queue().TempTextPicture.empty(), "ProcessQueue 8");
    Step([&] {
      if (host.BkgdImgControlLoadCPCPicture(item.page)) {
        Queue().TempTextPicture = host.GetUniqueTmpFileName();
        SetProcessStep(220);
        host.SaveBkgdTextPicture(Queue().TempTextPicture);
      }
    });
  } else {
    AssertQueue(Queue().TempTextPicture.empty(), "ProcessQueue 9");
    SetProcessStep(230);
    Step([&] {
      Queue().TempTextPicture = item.page->CopyTextPictureFromPage();
      Debug("ProcessQueue CopyTextPictureFromPage: " + Queue().TempTextPicture);
    });
  }
}

void StartDeskew(const OCRQueueItem& item) {
  QueueHost& host = GetQueueHost();
  SetProcessStep(240);
  Debug("Deskew Task: starting");
  Status("Deskew in progress...");
  AssertQueue(item.page != nullptr, "ProcessQueue 10");
  if (OCR::Pool().BkgdNumOcrPage == 0) {
    OCR::Pool().BkgdNumOcrPage = CreateOCRPage();
    Debug("BkgdNumOcrPage (Deskew) = " + std::to_string(OCR::Pool().BkgdNumOcrPage));
    SetProcessStep(250);
    Step([&] {
      auto ocr = BkgdPage();
      ocr->SetTasksToDo(GetTasksToDo(item.zones, item.autoRotate));
      LoadTempIntoBkgd();
    });
  }
  SetProcessStep(260);
  Step([&] { host.SetMousePointer(13); });
  SetProcessStep(265);
  Step([&] {
    const auto tasks = static_cast<int16_t>(BkgdPage()->TasksToDo());
    if (tasks != 0) {
      StartEngine(tasks);
    } else {
      EndTaskAtOnce();
    }
  });
  SetProcessStep(266);
}

void StartColorRotate(const OCRQueueItem& item) {
  QueueHost& host = GetQueueHost();
  SetProcessStep(270);
  Debug("ColorRotate Task: starting");
  Status("Color rotate in progress...");
  AssertQueue(item.tasks[kDeskew], "ProcessQueue 12");
  int32_t skew = 0, orientation = 0;
  Step([&] {
    const SkewSplit split = SplitDeskewAngle(Queue().DeskewAngle);
    skew = split.skew;
    orientation = item.autoRotate && !item.force ? split.orientation : 0;
  });
  if (skew != 0 || orientation != 0) {
    SetProcessStep(280);
    Step([&] { host.ClearImageControl(HiddenImage::Background); });
    SetProcessStep(282);
    Step([&] {
      const int32_t status = host.ImgControlLoadFile(HiddenImage::Background, Queue().TempTextPicture, 0);
      if (status != 0) Trace("Step 282 Status: " + std::to_string(status));
    });
    SetProcessStep(290);
    Step([&] {
      if (orientation != 0) host.ImgControlRotate(HiddenImage::Background, orientation);
    });
    SetProcessStep(300);
    Step([&] {
      if (skew != 0) host.ImgControlRotate(HiddenImage::Background, PositiveDegrees(skew));
    });
    SetProcessStep(310);
    Step([&] { host.ImgControlSaveFile(HiddenImage::Background, Queue().TempTextPicture); });
    SetProcessStep(315);
    Step([&] { host.ClearImageControl(HiddenImage::Background); });
    SetProcessStep(316);
  }
  EndTaskAtOnce();
}

void StartRecognize(const OCRQueueItem& item) {
  QueueHost& host = GetQueueHost();
  Debug("RecognizeTask: starting");
  Status("Recognize in progress...");
  SetProcessStep(320);
  if (item.tasks[kDeskew]) {
    SetProcessStep(330);
    Step([&] {
      if (item.tasks[kColorRotate] && Queue().DeskewAngle != 0) LoadTempIntoBkgd();
    });
  } else if (OCR::Pool().BkgdNumOcrPage == 0) {
    OCR::Pool().BkgdNumOcrPage = CreateOCRPage();
    Debug("BkgdNumOcrPage (Recognize) = " + std::to_string(OCR::Pool().BkgdNumOcrPage));
    Step([&] { LoadTempIntoBkgd(); });
  }
  SetProcessStep(340);
  int16_t tasks = 0;
  Step([&] {
    if (item.zones) {
      tasks = 8;
      host.PutZones(item.doc, OCR::Pool().BkgdNumOcrPage);
      host.ZoneEditorCleanup();
    } else {
      tasks = static_cast<int16_t>(BkgdPage()->TasksToDo());
    }
  });
  Step([&] { host.SetMousePointer(13); });
  SetProcessStep(350);
  Step([&] {
    if (tasks != 0) {
      StartEngine(tasks);
    } else {
      EndTaskAtOnce();
    }
  });
  SetProcessStep(351);
}

void StartColorComp(const OCRQueueItem& item) {
  QueueHost& host = GetQueueHost();
  SetProcessStep(360);
  Debug("ColorComp Task: starting");
  Status("Color compression in progress...");
  SetProcessStep(370);
  Step([&] { host.ClearImageControl(HiddenImage::Background); });
  SetProcessStep(372);
  Step([&] {
    const int32_t status = host.ImgControlLoadFile(HiddenImage::Background, Queue().TempTextPicture, 0);
    if (status != 0) Trace("Step 372 Status: " + std::to_string(status));
  });
  SetProcessStep(374);
  int32_t skew = 0, orientation = 0;
  Step([&] {
    const SkewSplit split = SplitDeskewAngle(Queue().DeskewAngle);
    skew = split.skew;
    orientation = split.orientation;
    host.ClearImageControl(HiddenImage::Color);
  });
  SetProcessStep(380);
  Step([&] {
    if (EndsWithNoCase(item.fileName, ".tif")) {
      host.ImgControlLoadFile(HiddenImage::Color, item.fileName, 1);
    } else if (EndsWithNoCase(item.fileName, ".raw")) {
      SetProcessStep(390);
      const int32_t w = host.BackgroundPictureWidth(), h = host.BackgroundPictureHeight();
      SetProcessStep(400);
      if (orientation == 90 || orientation == 270) {
        host.HuevaneReadRaw(item.fileName, h / 2, w / 2);
      } else {
        host.HuevaneReadRaw(item.fileName, w / 4, h / 4);
      }
      SetProcessStep(410);
    }
  });
  SetProcessStep(420);
  Step([&] {
    if (!item.fileName.empty()) host.SafeKill(item.fileName);
  });
  SetProcessStep(430);
  Step([&] {
    if (orientation != 0) host.ImgControlRotate(HiddenImage::Color, orientation);
  });
  SetProcessStep(440);
  Step([&] {
    if (skew != 0) host.ImgControlRotate(HiddenImage::Color, PositiveDegrees(skew));
  });
  SetProcessStep(450);
  bool result = false;
  Step([&] {
    if (!item.page) zt::Raise(zt::errnum::kInvalidCall, "no page for the colour layer");
    if (item.rotation == 0 && item.page->ContainsColorJPEG()) {
      host.WindowControlTakeBackgroundPicture(item.doc);
      host.ImgControlLoadCompressedColorPicture(item.doc, item.page, OCR::Pool().BkgdNumOcrPage, true);
      host.WindowControlGiveBackPicture(item.doc);
      result = true;
    } else {
      SetProcessStep(470);
      result = host.HuevaneCompressImage(item.doc, OCR::Pool().BkgdNumOcrPage, item.page);
    }
  });
  AssertQueue(result, "ProcessQueue 15");
  SetProcessStep(480);
  Step([&] {
    // A page must not claim a colour layer that was never written.
    if (!item.page || !result) return;
    item.page->SetContainsColorInfo(false);
    item.page->SetContainsColorJPEG(true);
  });
  SetProcessStep(482);
  Step([&] { host.ClearImageControl(HiddenImage::Color); });
  SetProcessStep(484);
  Step([&] {
    if (!item.page) return;
    const std::string picture = host.GetUniqueTmpFileName();
    if (picture.empty()) zt::Raise(zt::errnum::kPathFileAccess, "no temporary file name");
    try {
      host.SaveBkgdTextPicture(picture);
      SetProcessStep(495);
      item.page->CopyTextPictureToPage(picture, true);
    } catch (...) {
      Quietly([&] { host.SafeKill(picture); });
      throw;
    }
    // The store has read the file; the copy is ours to remove.
    host.SafeKill(picture);
  });
  SetProcessStep(496);
  Step([&] { host.ClearImageControl(HiddenImage::Background); });
  SetProcessStep(497);
  EndTaskAtOnce();
}

void StartTask(const OCRQueueItem& item) {
  switch (Queue().CurrentTask) {
    case kDeskew:
      StartDeskew(item);
      break;
    case kColorRotate:
      StartColorRotate(item);
      break;
    case kRecognize:
      StartRecognize(item);
      break;
    case kColorComp:
      StartColorComp(item);
      break;
    default:
      Trace("ProcessQueue 16");
      break;
  }
}

// The host of the queue a run without one works on: no program stands
// behind it, so every answer is "none" and every request is dropped.
class NoProgram final : public QueueHost {
 public:
  int16_t CurrentDocTag() override { return 0; }
  void SetNoTextState() override {}
  void ClearNoTextState() override {}
  bool WindowShowsPageImage(int16_t) override { return false; }
  bool PageContainsColorInfo(const PagePtr&) override { return false; }
  bool LoadColorAsBlackAndWhite() override { return false; }
  int16_t PageOrientationCode() override { return 0; }
  int32_t PageRotationSetting() override { return 0; }
  ColorSettingsSnapshot ColorSettings() override { return {}; }
  bool RecognizeColumnsOn() override { return true; }
  bool IsMouseHourglass() override { return false; }
  void SetMousePointer(int16_t) override {}
  void SetStatusBarText(const std::string&) override {}
  void ApplyDefaultFit(int16_t, bool) override {}
  bool ImgControlLoadCompressedColorPicture(int16_t, const PagePtr&, int16_t, bool) override { return false; }
  void ImgControlOpenTiffFile(const std::string&, bool, int16_t, bool) override {}
  void ClearImageControl(HiddenImage) override {}
  int32_t ImgControlLoadFile(HiddenImage, const std::string&, int32_t) override { return -1; }
  void ImgControlRotate(HiddenImage, int32_t) override {}
  bool ImgControlSaveFile(HiddenImage, const std::string&) override { return false; }
  int32_t BackgroundPictureWidth() override { return 0; }
  int32_t BackgroundPictureHeight() override { return 0; }
  double HuevaneDeskewAngle(int16_t, int32_t) override { return 0.0; }
  bool HuevaneReadRaw(const std::string&, int32_t, int32_t) override { return false; }
  bool HuevaneCompressImage(int16_t, int16_t, const PagePtr&) override { return false; }
  bool BkgdImgControlLoadCPCPicture(const PagePtr&) override { return false; }
  bool SaveBkgdTextPicture(const std::string&) override { return false; }
  void WindowControlTakeBackgroundPicture(int16_t) override {}
  void WindowControlGiveBackPicture(int16_t) override {}
  std::string GetUniqueTmpFileName() override { return {}; }
  void SafeKill(const std::string&) override {}
  void SaveTextPictureToPageViaBkgd(const PagePtr&, const std::string&) override {}
  void UpdatePageSelection(int16_t) override {}
  void CreateThumbnailForPage(int16_t, const PagePtr&) override {}
  bool ShowNewScans() override { return false; }
  bool IsDocOpen(int16_t) override { return false; }
  bool DocWindowFree(int16_t) override { return false; }
  std::vector<int16_t> OpenDocTags() override { return {}; }
  int16_t ImageBackColorNumber() override { return 15; }
  void SetImageControlBackColor(int16_t, int16_t) override {}
  void SetCurrentDocument(int16_t) override {}
  void ResetReadingAfterOCR() override {}
  void HighlightImageSelection(int16_t, int16_t) override {}
  void ApplyActiveDocumentState() override {}
  void AnnotateNotes(int16_t) override {}
  void SpeakControlText(const std::string&) override {}
  void EnableTool(const std::string&, bool) override {}
  void UpdateThumbnail() override {}
  void BeginNextQueuedPage() override {}
  void ClearKeepZoomAfterRotation() override {}
  std::string NoImagesPicturePath() override { return {}; }
  std::string StatFileName() override { return {}; }
  void UncacheOCREdits(int16_t) override {}
  void CacheOCREdits(int16_t) override {}
  bool ScanOptimizationRunning() override { return false; }
  void ProcessScanOptimization(int16_t, const PagePtr&) override {}
  bool TwoPageSplitDone() override { return true; }
  void SetTwoPageSplitDone(bool) override {}
  bool TwoPageSplitPending() override { return false; }
  void StartTwoPageSplitTimer() override {}
  void PutZones(int16_t, int16_t) override {}
  void ZoneEditorCleanup() override {}
  std::string GetOCREngineName() override { return {}; }
  std::string DifferingScanLanguageName() override { return {}; }
  void ShowMessage(const std::string&) override {}
};

}  // namespace

PageQueue::PageQueue(QueueHost& host, OcrPagePool& pool) : host_(&host), previous_(gLive) {
  (void)pool;  // the pool procedures reach the live pool
  gLive = this;
}
PageQueue::PageQueue() {
  static NoProgram none;
  host_ = &none;
}
PageQueue::~PageQueue() {
  if (zt::EventLoop* loop = zt::EventLoop::UiOrNull(); loop && timerOCRDone) loop->StopTimer(timerOCRDone);
  if (gLive == this) gLive = previous_;
}

PageQueue& Queue() {
  static PageQueue none;
  return gLive ? *gLive : none;
}

QueueHost& GetQueueHost() { return Queue().Host(); }

int16_t QueueHeadDoc() { return Queue().OCRQueue.empty() ? 0 : Queue().OCRQueue.front().doc; }

void SetProcessStep(int32_t step) {
  Queue().ProcessStep = step;
  if (app::DebugMessagesOn) Debug("Step " + std::to_string(step));
}

SkewSplit SplitDeskewAngle(double angle) {
  SkewSplit split{0, 0};
  split.skew = RoundToInt(angle + 45) % 90 - 45;
  split.orientation = RoundToInt(angle - split.skew);
  return split;
}

int16_t NumQueueItems() { return static_cast<int16_t>(Queue().OCRQueue.size()); }

bool IsQueued(int16_t doc, const PagePtr& page) {
  if (!page) return false;
  const int32_t number = page->PageNumber();
  for (const OCRQueueItem& item : Queue().OCRQueue) {
    if (item.doc == doc && item.page && item.page->PageNumber() == number) return true;
  }
  return false;
}

int16_t NewQueueSlot() {
  return zt::GuardValue("NewQueueSlot", int16_t{0}, [&]() -> int16_t {
    if (Queue().OCRQueue.size() >= static_cast<std::size_t>(std::numeric_limits<int16_t>::max())) return 0;
    Queue().OCRQueue.emplace_back();
    return static_cast<int16_t>(Queue().OCRQueue.size());
  });
}

void OCRQueueDelete() {
  if (Queue().OCRQueue.empty()) {
    AssertQueue(false, "OCRQueueDelete 1");
    return;
  }
  zt::Guard("OCRQueueDelete 2", [&] { Queue().OCRQueue.erase(Queue().OCRQueue.begin()); });
}

bool IsPageCurrent(const OCRQueueItem& item) {
  if (!item.page) return true;
  ScanOcrHost* scan = GetScanOcrHost();
  if (!scan) return false;
  for (const int16_t doc : GetQueueHost().OpenDocTags()) {
    if (scan->CurrentPage(doc) == item.page) return true;
  }
  return false;
}

int16_t NumOCRPages() {
  return OCR::Pool().OCRPagePool.empty() ? 0 : static_cast<int16_t>(OCR::Pool().OCRPagePool.size() - 1);
}

bool ReadPage(int16_t doc, const PagePtr& page, bool isCurrent, bool force, bool applyFit,
              int32_t& rotation, bool zones, const std::string& fileName) {
  try {
    QueueHost& host = GetQueueHost();
    ScanOcrHost& scan = Scan();
    Queue().OCRDocTag = doc;
    Debug("ReadPage " + std::to_string(doc));
    const PagePtr windowPage = scan.CurrentPage(doc);
    const bool noText = doc == host.CurrentDocTag() && windowPage && !windowPage->ContainsOCRInfo();
    if (noText) host.SetNoTextState();
    AssertQueue(isCurrent == (page == windowPage), "ReadPage 1");
    {
      OCRQueueItem probe;
      probe.page = page;
      AssertQueue(isCurrent == IsPageCurrent(probe), "ReadPage 2");
    }
    const bool autoRotate = page && !force && host.PageOrientationCode() == 5;
    if (scan.NumOcrPage(doc) != 0 && page == windowPage) {
      Debug("ReadPage calling ReleaseOCRPage");
      ReleaseOCRPage(doc);
    }

    if (page && !force && page->ContainsOCRInfo()) {
      if (isCurrent) {
        host.SetMousePointer(11);
        if (host.PageContainsColorInfo(page) && !host.LoadColorAsBlackAndWhite()) {
          const bool second = page->ContainsOCRInfo2();
          if (second) {
            LoadDocumentOCRPage2(doc, page);
          } else {
            LoadDocumentOCRPage(doc, page);
          }
          host.ImgControlLoadCompressedColorPicture(doc, page, scan.NumOcrPage(doc), applyFit);
          if (second) {
            ReleaseOCRPage(doc);
            LoadDocumentOCRPage(doc, page);
          }
        } else {
          LoadDocumentOCRPage(doc, page);
        }
      }
      host.SetMousePointer(0);
      return true;
    }

    if (isCurrent) host.ApplyDefaultFit(doc, false);
    bool colourWork = false;
    if (!fileName.empty()) {
      AssertQueue(page != nullptr, "ReadPage 6");
      colourWork = true;
    } else if (page && !zones && !host.LoadColorAsBlackAndWhite() &&
               host.PageContainsColorInfo(page) && (!page->ContainsOCRInfo() || force)) {
      colourWork = true;
      Trace("ReadPage 7");
    }
    std::array<bool, 5> tasks{};
    tasks[kDeskew] = page != nullptr;
    tasks[kColorRotate] = tasks[kDeskew] && colourWork;
    tasks[kRecognize] = true;
    tasks[kColorComp] = colourWork;
    if (!force) rotation = host.PageRotationSetting();

    if (IsQueued(doc, page)) {
      AssertQueue(fileName.empty(), "ReadPage 9");
      Debug("ReadPage QueueDuplicate");
    } else {
      const int16_t slot = NewQueueSlot();
      if (slot == 0) {
        Trace("ReadPage Error");
        return false;
      }
      const ColorSettingsSnapshot colour = host.ColorSettings();
      OCRQueueItem& item = Queue().OCRQueue[static_cast<std::size_t>(slot - 1)];
      item.page = page;
      item.doc = doc;
      item.autoRotate = autoRotate;
      item.force = force;
      item.fileName = fileName;
      item.rotation = rotation;
      item.colorQualityFlag = colour.colorQualityFlag;
      item.removeCrease = colour.removeCrease;
      item.solidBackground = colour.solidBackground;
      item.jpegQuality = colour.jpegQuality;
      item.zones = zones;
      item.addedBehind = !isCurrent;
      item.tasks = tasks;
    }
    // Applied again now that the page is queued, the no-text set sees its
    // recognition under way: Read stays on and reads once the text is there.
    if (noText) {
      host.ClearNoTextState();
      host.SetNoTextState();
    }

    if (OCR::Pool().bDoingOCR) {
      Debug("ReadPage: bDoingOCR is True");
    } else {
      ProcessQueue(OCR::Pool().BkgdNumOcrPage, 0);
      if (!OCR::Pool().bDoingOCR) host.BeginNextQueuedPage();
    }
    return true;
  } catch (...) {
    zt::ReportCurrentException("ReadPage Error");
    return false;
  }
}

bool ReadCurrentPage(int16_t doc, const PagePtr& page, bool applyFit, const std::string& fileName) {
  int32_t rotation = 0;
  return ReadPage(doc, page, true, false, applyFit, rotation, false, fileName);
}

bool ReadAddedPage(int16_t doc, const PagePtr& page, const std::string& fileName) {
  int32_t rotation = 0;
  return ReadPage(doc, page, false, false, false, rotation, false, fileName);
}

bool ReadRotatedPage(int16_t doc, const PagePtr& page, int32_t rotation,
                     const std::string& fileName) {
  return ReadPage(doc, page, true, true, true, rotation, false, fileName);
}

bool ReadPageWithZones(int16_t doc, const PagePtr& page) {
  int32_t rotation = 0;
  return ReadPage(doc, page, true, true, true, rotation, true, std::string());
}

bool ReadPageForReRecognize(int16_t doc, const PagePtr& page) {
  int32_t rotation = 0;
  return ReadPage(doc, page, true, true, false, rotation, false, std::string());
}

void ProcessQueue(int16_t ocrPageNumber, int32_t angle) {
  QueueHost& host = GetQueueHost();
  const int16_t tagAtEntry = Queue().OCRDocTag;
  Queue().endPending = false;
  SetProcessStep(10);
  Debug("ProcessQueue");
  Step([&] { host.SetStatusBarText("Image processing in progress..."); });
  AssertQueue(ocrPageNumber == OCR::Pool().BkgdNumOcrPage, "ProcessQueue 1");
  if (Queue().OCRQueue.empty()) {
    Trace("ProcessQueue 2");
    Step([&] { host.SetStatusBarText(std::string()); });
    // Nothing is left to run: a set flag would keep every later page
    // waiting for a task end that never comes.
    OCR::Pool().bDoingOCR = false;
    return;
  }
  bool hourglass = false;
  Step([&] {
    hourglass = host.IsMouseHourglass();
    if (!hourglass) host.SetMousePointer(11);
  });
  auto restore = [&] {
    Step([&] {
      if (!hourglass) host.SetMousePointer(0);
      host.SetStatusBarText(std::string());
    });
  };

  bool moreTasks = false;
  if (OCR::Pool().bDoingOCR) {
    AssertQueue(!Queue().TempTextPicture.empty(), "ProcessQueue 3");
    const OCRQueueItem item = Queue().OCRQueue.front();
    AssertQueue(item.doc == tagAtEntry, "ProcessQueue: tag mismatch");
    FinishTask(item, angle);
    for (int16_t k = static_cast<int16_t>(Queue().CurrentTask + 1); k <= kColorComp; ++k) {
      if (k >= 1 && item.tasks[static_cast<std::size_t>(k)]) moreTasks = true;
    }
    if (!moreTasks) CompleteItem(item);
  }

  SetProcessStep(170);
  bool newItem = false;
  if (!OCR::Pool().bDoingOCR) {
    AssertQueue(NumQueueItems() == 1,
           "ProcessQueue 4: NumQueueItems = " + std::to_string(NumQueueItems()));
    OCR::Pool().bDoingOCR = true;
    Queue().CurrentTask = kDeskew;
    newItem = true;
    Step([&] {
      host.EnableTool("mnuRotateLeft", false);
      host.EnableTool("mnuRotateRight", false);
      host.EnableTool("mnuRotate180", false);
    });
  } else if (moreTasks) {
    ++Queue().CurrentTask;
    newItem = false;
    AssertQueue(Queue().CurrentTask <= kColorComp, "ProcessQueue 5");
  } else {
    SetProcessStep(180);
    const int16_t doneDoc = Queue().OCRQueue.empty() ? 0 : Queue().OCRQueue.front().doc;
    OCRQueueDelete();
    bool windowFree = false;
    Step([&] { windowFree = host.DocWindowFree(doneDoc); });
    while (!Queue().OCRQueue.empty() && windowFree) {
      DropColourFile(Queue().OCRQueue.front());
      OCRQueueDelete();
      Step([&] { windowFree = host.DocWindowFree(doneDoc); });
    }
    if (Queue().OCRQueue.empty()) {
      OCR::Pool().bDoingOCR = false;
      restore();
      return;
    }
    Queue().CurrentTask = kDeskew;
    newItem = true;
  }

  SetProcessStep(190);
  const OCRQueueItem item = Queue().OCRQueue.front();
  while (Queue().CurrentTask <= kColorComp && !item.tasks[static_cast<std::size_t>(Queue().CurrentTask)]) {
    ++Queue().CurrentTask;
  }
  AssertQueue(OCR::Pool().bDoingOCR, "ProcessQueue 6");
  SetProcessStep(200);
  if (newItem) PrepareTempTextPicture(item);
  StartTask(item);
  // A task whose start failed would leave the queue waiting for an end
  // that never comes; end it here so the item goes on.
  if (!Queue().endPending) EndTaskAtOnce();
  restore();
}

void ReadingPageDone(int16_t ocrPageNumber, int32_t angle) {
  QueueHost& host = GetQueueHost();
  AssertQueue(ocrPageNumber == OCR::Pool().BkgdNumOcrPage, "ReadingPageDone: wrong page");
  Debug("ReadingPageDone ocrpagenum = " + std::to_string(ocrPageNumber) +
        " angle = " + std::to_string(angle));
  if (OCR::Pool().nRemoveOCRPage != 0) {
    OCR::Pool().bDoingOCR = false;
    const int16_t released = OCR::Pool().nRemoveOCRPage;
    ReleaseOCRPage(released);
    // The background page belongs to the head item being dropped; left
    // bound it would give the next item this page's recognition.
    if (OCR::Pool().BkgdNumOcrPage != 0) ReleaseOCRPage(0);
    OCR::Pool().nRemoveOCRPage = 0;
    const bool hadPage = !Queue().OCRQueue.empty() && Queue().OCRQueue.front().page;
    if (!Queue().OCRQueue.empty()) DropColourFile(Queue().OCRQueue.front());
    OCRQueueDelete();
    // The no-images picture of a page-less item is the program's own file.
    if (!Queue().TempTextPicture.empty() && hadPage) {
      Quietly([&] { host.SafeKill(Queue().TempTextPicture); });
    }
    Queue().TempTextPicture.clear();
    // Pages of a window that is gone can no longer be shown; the others
    // would wait for good if nothing else started the queue again.
    bool closed = false;
    zt::Guard("ReadingPageDone", [&] { closed = host.DocWindowFree(released); });
    if (closed) {
      for (std::size_t i = 0; i < Queue().OCRQueue.size();) {
        if (Queue().OCRQueue[i].doc != released) {
          ++i;
          continue;
        }
        DropColourFile(Queue().OCRQueue[i]);
        Queue().OCRQueue.erase(Queue().OCRQueue.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (!Queue().OCRQueue.empty()) ProcessQueue(OCR::Pool().BkgdNumOcrPage, 0);
  } else {
    ProcessQueue(ocrPageNumber, angle);
    zt::Guard("ReadingPageDone", [&] { host.UpdateThumbnail(); });
  }
  if (!OCR::Pool().bDoingOCR) zt::Guard("ReadingPageDone", [&] { host.BeginNextQueuedPage(); });
}

void OCRTimerDone() {
  QueueHost& host = GetQueueHost();
  const int16_t page = Queue().OcrDonePageNumber;
  Queue().OcrDonePageNumber = -1;
  ReadingPageDone(page, Queue().OrientationAngle);
  zt::Guard("OCRTimerDone", [&] {
    host.ClearKeepZoomAfterRotation();
    if (!Scan().TwoPageMode() || host.TwoPageSplitDone()) return;
    if (Queue().OCRDocTag < 1) {
      AssertQueue(false, "OCRTimerDone: no tag");
      return;
    }
    if (Scan().NumOcrPage(Queue().OCRDocTag) == 0) return;
    zt::Guard("OCRTimerDone", [&] { host.StartTwoPageSplitTimer(); });
    host.SetTwoPageSplitDone(true);
  });
}

void EnableTimerOCRDone() {
  zt::EventLoop& loop = zt::EventLoop::Ui();
  if (Queue().timerOCRDone != 0 && loop.TimerActive(Queue().timerOCRDone)) return;
  Queue().timerOCRDone = loop.StartTimer(
      1, false,
      [] {
        Queue().timerOCRDone = 0;
        zt::Guard("TimerOCRDone_Timer", [] { OCRTimerDone(); });
      },
      "TimerOCRDone");
}

bool TimerOCRDoneEnabled() {
  zt::EventLoop* loop = zt::EventLoop::UiOrNull();
  return loop && Queue().timerOCRDone != 0 && loop->TimerActive(Queue().timerOCRDone);
}

void QueueEvents::EngineFailed(int32_t page, int16_t flag) {
  if (flag != 0) return;
  GetQueueHost().ShowMessage("OCR engine failed on page " + std::to_string(page) +
                             ". Consider trying a different OCR engine.");
}

void QueueEvents::Angle(int32_t /*page*/, int32_t degrees) { Queue().OrientationAngle = degrees; }

void QueueEvents::RotateProgress(int32_t /*page*/, int32_t percent) {
  GetQueueHost().SetStatusBarText(percent < 100 ? "Auto-Rotate " + std::to_string(percent) +
                                                      "% complete..."
                                                : std::string("Auto-Rotate Done..."));
}

std::string RecognitionProgressText(int32_t percent) {
  QueueHost& host = GetQueueHost();
  std::string text = host.GetOCREngineName() + " recognition ";
  const std::string language = host.DifferingScanLanguageName();
  if (!language.empty()) text += " (" + language + ") ";
  if (!host.RecognizeColumnsOn()) text += "(Find Columns off) ";
  return text + std::to_string(percent) + "% complete...";
}

void QueueEvents::RecognizeProgress(int32_t /*page*/, int32_t percent) {
  GetQueueHost().SetStatusBarText(RecognitionProgressText(percent));
}

void QueueEvents::TasksDone(int32_t position) {
  zt::Guard("ocrControl_AsyncMultipleTasksDone", [&] {
    AssertQueue(Queue().OcrDonePageNumber == -1, "ocrControl_AsyncMultipleTasksDone: OcrDonePageNumber");
    Queue().OcrDonePageNumber = GetOCRPageNum(position);
    EnableTimerOCRDone();
  });
  // Saving is possible again once the page's tasks are done.
  zt::Guard("ocrControl_AsyncMultipleTasksDone", [] {
    for (const char* id : {"mnuSave", "mnuSaveAs", "mnuSavePartial"}) GetQueueHost().EnableTool(id, true);
  });
}

QueueEvents& OcrQueueEvents() {
  static QueueEvents events;
  return events;
}

}  // namespace OCR
