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

// The toolbar's Save button.
constexpr int16_t kSaveButton = 3;

void AssertQueue(bool condition, std::string_view text) {
  LexicalModule::ErrorReporter(condition, text);
}
void Trace(std::string_view text) { LexicalModule::ErrorReporter(false, text); }
void Debug(const std::string& text) { LexicalModule::DebugLog(text); }

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         zt::text::EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// Halves to even, as the engine's angles were always rounded.
int32_t RoundToInt(double value) {
  const double r = std::nearbyint(value);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // along with values too large for 32 bits. Converting either of them would be undefined.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
    zt::Raise(zt::errnum::kOverflow, "angle out of range");
  }
  return static_cast<int32_t>(r);
}

// Turns a negative angle into the same turn the other way round: -3 becomes 357.
int32_t PositiveDegrees(int32_t degrees) { return degrees < 0 ? degrees + 360 : degrees; }

// A step whose failure goes unreported.
template <typename F>
void Quietly(F&& body) {
  try {
    body();
  } catch (...) {
    zt::ClearPendingError();
  }
}

}  // namespace

// Runs one group of statements of ProcessQueue; a failure is logged with
// the task and the last step, and processing goes on with the next group.
template <typename F>
void PageQueue::Step(F&& body) {
  try {
    body();
  } catch (...) {
    zt::CaptureCurrentException();
    LexicalModule::ErrorReporter(false, "ProcessQueue Error. Task: " + std::to_string(CurrentTask) +
                                            " Step: " + std::to_string(ProcessStep));
    zt::ClearPendingError();
    // At these steps the background page is made or a picture is loaded into it, so the engine's
    // own error texts may tell why that failed.
    if (ProcessStep == 250 || ProcessStep == 320 || ProcessStep == 330) {
      if (const auto ocr = pool_.PoolPage(pool_.BkgdNumOcrPage)) {
        OCR::WriteLogLine("Image.ErrorText: " + ocr->Image().ErrorText());
        OCR::WriteLogLine("Page.ErrorText: " + ocr->ErrorText());
      }
    }
  }
}

// Raises instead of returning null, so callers can use the page unchecked but have to run inside a
// Step or another handler.
std::shared_ptr<zt::ocr::OcrPage> PageQueue::BkgdPage() {
  auto ocr = pool_.PoolPage(pool_.BkgdNumOcrPage);
  if (!ocr) zt::Raise(zt::errnum::kInvalidCall, "no background OCR page");
  return ocr;
}


// The end of a task that needs no engine. It takes the same way as an engine task, through the
// timer and ReadingPageDone, so the next task starts from the event loop after ProcessQueue has
// returned and not by calling it from within itself.
void PageQueue::EndTaskAtOnce() {
  OcrDonePageNumber = pool_.BkgdNumOcrPage;
  EnableTimerOCRDone();
  endPending = true;
}

// Starts the engine and returns; the end is reported through QueueEvents::TasksDone. endPending is
// set only after the call went through, so if it raises, ProcessQueue sees no end pending and ends
// the task itself. Columns are looked for when the setting is on or a two-page split is pending.
void PageQueue::StartEngine(int16_t tasks) {
  QueuePorts& host = host_;
  const bool noColumns = !host.TwoPageSplitPending() && !host.RecognizeColumnsOn();
  BkgdPage()->AsyncMultipleTasks(tasks, noColumns, false, false);
  endPending = true;
}

void PageQueue::LoadTempIntoBkgd() { BkgdPage()->Image().LoadImage(TempTextPicture, 1, 0); }

void PageQueue::Status(const std::string& text) {
  Step([&] { host_.SetStatusBarText(text); });
}

bool PageQueue::WindowOpen(int16_t doc) { return doc > 0 && host_.IsDocOpen(doc); }

// The item's colour file, which nothing reads once the item is dropped.
void PageQueue::DropColourFile(const OCRQueueItem& item) {
  if (!item.fileName.empty()) Quietly([&] { host_.SafeKill(item.fileName); });
}

// True when no skew was found, no colour task will change the picture and the window already shows
// this page's image. Loading the temporary picture into the window would then bring nothing new,
// and FinishTask leaves it out.
bool PageQueue::ShowsTempTextPicture(const OCRQueueItem& item) {
  return DeskewAngle == 0 && item.page && !item.tasks[kColorRotate] && !item.tasks[kColorComp] &&
         Scan().CurrentPage(item.doc) == item.page && host_.WindowShowsPageImage(item.doc);
}

// Does what follows the end of CurrentTask: takes over its result and brings the window up to
// date. It neither advances the task nor ends the item; ProcessQueue does both. angle matters to
// the deskew task alone.
void PageQueue::FinishTask(const OCRQueueItem& item, int32_t angle) {
  QueuePorts& host = host_;
  switch (CurrentTask) {
    case kDeskew:
      SetProcessStep(20);
      Step([&] {
        // The hint for the deskew measurement: 0 for a forced item, the engine's reported
        // orientation for an auto-rotated one, else the rotation stored with the item. An
        // auto-rotated page reported at 90 degrees is thus measured with the hint 90.
        const int32_t hint = item.force ? 0 : (item.autoRotate ? angle : item.rotation);
        DeskewAngle = host.HuevaneDeskewAngle(pool_.BkgdNumOcrPage, hint);
      });
      SetProcessStep(30);
      Step([&] {
        // Without a colour rotate task the engine's picture replaces the temporary file. With one
        // the file has to stay as it is, because StartColorRotate turns it by DeskewAngle itself.
        if (!item.tasks[kColorRotate] && DeskewAngle != 0) {
          BkgdPage()->Image().SaveImage(TempTextPicture);
        }
      });
      SetProcessStep(40);
      Step([&] {
        // Only into the window of the page: a new scan is current from its
        // adding on, and one the user has left (or that went in behind the
        // page in view) must not show its picture over another page.
        if (!item.zones && WindowOpen(item.doc) && !ShowsTempTextPicture(item) &&
            IsPageCurrent(item)) {
          host.ImgControlOpenTiffFile(TempTextPicture, true, item.doc, false);
        }
      });
      SetProcessStep(43);
      Debug("Deskew Task: finished");
      Status("Deskew complete");
      break;
    case kColorRotate:
      SetProcessStep(50);
      Step([&] {
        // At angle 0 StartColorRotate has not touched the file, so there is no new picture to
        // show.
        if (WindowOpen(item.doc) && IsPageCurrent(item) && DeskewAngle != 0) {
          host.ImgControlOpenTiffFile(TempTextPicture, true, item.doc, true);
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
        // Opened anew for each recognition and appended to, one line of five counts. The stream
        // does not throw on a failed open or write by default, so its state is tested after the
        // output.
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
          host.ImgControlLoadCompressedColorPicture(item.doc, item.page, pool_.BkgdNumOcrPage, true);
        }
      });
      Debug("ColorComp Task: finished");
      Status("Color compression complete");
      break;
    default:
      break;
  }
}

// Ends an item after its last task. The results are saved to the page first; then the background
// OCR page either passes to the window that shows the page or is released. The queue entry itself
// is deleted afterwards by ProcessQueue.
void PageQueue::CompleteItem(const OCRQueueItem& item) {
  QueuePorts& host = host_;
  if (item.page) {
    SetProcessStep(90);
    Step([&] { pool_.SaveBkgdOCRPage(item.page); });
    SetProcessStep(100);
    Step([&] {
      const int16_t colour = host.ImageBackColorNumber();
      if (WindowOpen(item.doc) && !Scan().Displaying150DPIColor(item.doc) && colour != 15) {
        host.SetImageControlBackColor(item.doc, colour);
      }
    });
    SetProcessStep(105);
    Step([&] { item.page->SetContainsModifiedOCRInfo(false); });
    // A turned text picture goes back into the page here only when there was no colour
    // compression, since StartColorComp stores the text picture itself. This has to come before
    // the temporary file is deleted below.
    if (item.tasks[kDeskew] && !item.tasks[kColorComp] && DeskewAngle != 0) {
      SetProcessStep(110);
      Step([&] { host.SaveTextPictureToPageViaBkgd(item.page, TempTextPicture); });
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
  if (item.page && !TempTextPicture.empty()) {
    SetProcessStep(120);
    Step([&] { host.SafeKill(TempTextPicture); });
  }
  // Cleared for items without a page too, because PrepareTempTextPicture expects an empty name
  // when the next item begins.
  TempTextPicture.clear();
  SetProcessStep(130);

  // A page-less item counts as current; its window must still be open to
  // take the OCR page, or the page would stay bound to a free slot.
  bool toWindow = false;
  Step([&] { toWindow = IsPageCurrent(item) && WindowOpen(item.doc); });
  if (toWindow) {
    SetProcessStep(140);
    // The OCR page stays in its slot and only the slot number changes hands. With BkgdNumOcrPage
    // back at 0, the next item makes a page of its own instead of writing into the one the window
    // now holds.
    Step([&] {
      Scan().SetNumOcrPage(item.doc, pool_.BkgdNumOcrPage);
      pool_.BkgdNumOcrPage = 0;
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
    AssertQueue(pool_.bDoingOCR, "ProcessQueue: bDoingOCR");
    // With bDoingOCR clear the release happens at once instead of being
    // deferred to the end of the task.
    pool_.bDoingOCR = false;
    Debug("ProcessQueue calling ReleaseOCRPage");
    pool_.ReleaseOCRPage(0);
    // Set again because ProcessQueue goes on from here: only with the flag set does it delete the
    // finished item. With it clear, it would take the same item for a new one and start it over.
    pool_.bDoingOCR = true;
  }
  Step([&] { host.SetMousePointer(0); });
  Debug("ProcessQueue: all done");
  Step([&] { host.UncacheOCREdits(item.doc); });
  Step([&] {
    if (host.ScanOptimizationRunning()) host.ProcessScanOptimization(item.doc, item.page);
  });
}

// Gives a new item the picture file that its tasks share: the no-images picture without a page, a
// fresh temporary file for a CPC picture, or a copy from the page. DeskewAngle is reset so that
// the angle of the item before does not carry over to one without a deskew task.
void PageQueue::PrepareTempTextPicture(const OCRQueueItem& item) {
  QueuePorts& host = host_;
  DeskewAngle = 0;
  if (!item.page) {
    AssertQueue(TempTextPicture.empty(), "ProcessQueue 7");
    Step([&] { TempTextPicture = host.NoImagesPicturePath(); });
  } else if (item.page->TextPictureIsCPC()) {
    SetProcessStep(210);
    AssertQueue(TempTextPicture.empty(), "ProcessQueue 8");
    Step([&] {
      if (host.BkgdImgControlLoadCPCPicture(item.page)) {
        // The name is kept before the file is written, so a partly written file is still found and
        // deleted when the item ends.
        TempTextPicture = host.GetUniqueTmpFileName();
        SetProcessStep(220);
        host.SaveBkgdTextPicture(TempTextPicture);
      }
    });
  } else {
    AssertQueue(TempTextPicture.empty(), "ProcessQueue 9");
    SetProcessStep(230);
    Step([&] {
      TempTextPicture = item.page->CopyTextPictureFromPage();
      Debug("ProcessQueue CopyTextPictureFromPage: " + TempTextPicture);
    });
  }
}

// The first task of an item with a page. It makes the background OCR page if there is none, loads
// the temporary picture into it and sets the engine to work with the mask from GetTasksToDo.
void PageQueue::StartDeskew(const OCRQueueItem& item) {
  QueuePorts& host = host_;
  SetProcessStep(240);
  Debug("Deskew Task: starting");
  Status("Deskew in progress...");
  AssertQueue(item.page != nullptr, "ProcessQueue 10");
  if (pool_.BkgdNumOcrPage == 0) {
    pool_.BkgdNumOcrPage = pool_.CreateOCRPage();
    Debug("BkgdNumOcrPage (Deskew) = " + std::to_string(pool_.BkgdNumOcrPage));
    SetProcessStep(250);
    Step([&] {
      auto ocr = BkgdPage();
      // The mask is stored on the OCR page, and both this start and StartRecognize read it back
      // from there.
      ocr->SetTasksToDo(pool_.GetTasksToDo(item.zones, item.autoRotate));
      LoadTempIntoBkgd();
    });
  }
  SetProcessStep(260);
  Step([&] { host.SetMousePointer(13); });
  SetProcessStep(265);
  Step([&] {
    const auto tasks = static_cast<int16_t>(BkgdPage()->TasksToDo());
    // The mask can be 0, for example with zones and all options off. There is nothing to start the
    // engine for, so the task ends at once.
    if (tasks != 0) {
      StartEngine(tasks);
    } else {
      EndTaskAtOnce();
    }
  });
  SetProcessStep(266);
}

// Turns the temporary text picture in the hidden background control and saves it over the same
// file. StartRecognize then loads the turned file into the OCR page. No engine is involved, so the
// task ends at once.
void PageQueue::StartColorRotate(const OCRQueueItem& item) {
  QueuePorts& host = host_;
  SetProcessStep(270);
  Debug("ColorRotate Task: starting");
  Status("Color rotate in progress...");
  AssertQueue(item.tasks[kDeskew], "ProcessQueue 12");
  int32_t skew = 0, orientation = 0;
  Step([&] {
    const SkewSplit split = SplitDeskewAngle(DeskewAngle);
    skew = split.skew;
    // The quarter turns are applied only to an auto-rotated item that is not forced; the skew is
    // applied in either case. At an angle of 92.3 an auto-rotated page is turned by 90 and then by
    // 2, another one by 2 only.
    orientation = item.autoRotate && !item.force ? split.orientation : 0;
  });
  // An angle that rounds to no turn at all, such as 0.4, leaves the file unopened and unsaved.
  if (skew != 0 || orientation != 0) {
    SetProcessStep(280);
    Step([&] { host.ClearImageControl(HiddenImage::Background); });
    SetProcessStep(282);
    Step([&] {
      const int32_t status = host.ImgControlLoadFile(HiddenImage::Background, TempTextPicture, 0);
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
    Step([&] { host.ImgControlSaveFile(HiddenImage::Background, TempTextPicture); });
    SetProcessStep(315);
    Step([&] { host.ClearImageControl(HiddenImage::Background); });
    SetProcessStep(316);
  }
  EndTaskAtOnce();
}

// After a deskew task the background page already exists and holds the picture. An item without a
// page has no deskew task, so its OCR page is made and filled here.
void PageQueue::StartRecognize(const OCRQueueItem& item) {
  QueuePorts& host = host_;
  Debug("RecognizeTask: starting");
  Status("Recognize in progress...");
  SetProcessStep(320);
  if (item.tasks[kDeskew]) {
    SetProcessStep(330);
    Step([&] {
      // The colour rotate task changed the file and not the OCR page, which still holds the
      // picture loaded for the deskew. Without this load the engine would read the unturned
      // picture.
      if (item.tasks[kColorRotate] && DeskewAngle != 0) LoadTempIntoBkgd();
    });
  } else if (pool_.BkgdNumOcrPage == 0) {
    pool_.BkgdNumOcrPage = pool_.CreateOCRPage();
    Debug("BkgdNumOcrPage (Recognize) = " + std::to_string(pool_.BkgdNumOcrPage));
    Step([&] { LoadTempIntoBkgd(); });
  }
  SetProcessStep(340);
  // Stays 0 when the step below fails, and the task is then ended at once instead of starting the
  // engine without its zones.
  int16_t tasks = 0;
  Step([&] {
    if (item.zones) {
      tasks = 8;
      host.PutZones(item.doc, pool_.BkgdNumOcrPage);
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

// Brings the text picture and the colour picture together in the two hidden controls, turns the
// colour picture to match the text, has the colour layer made and stores the text picture in the
// page. Each step is guarded apart, so result alone tells whether there is a colour layer.
void PageQueue::StartColorComp(const OCRQueueItem& item) {
  QueuePorts& host = host_;
  SetProcessStep(360);
  Debug("ColorComp Task: starting");
  Status("Color compression in progress...");
  SetProcessStep(370);
  Step([&] { host.ClearImageControl(HiddenImage::Background); });
  SetProcessStep(372);
  Step([&] {
    const int32_t status = host.ImgControlLoadFile(HiddenImage::Background, TempTextPicture, 0);
    if (status != 0) Trace("Step 372 Status: " + std::to_string(status));
  });
  SetProcessStep(374);
  int32_t skew = 0, orientation = 0;
  Step([&] {
    const SkewSplit split = SplitDeskewAngle(DeskewAngle);
    skew = split.skew;
    // Unlike in StartColorRotate, the orientation is taken here whatever autoRotate and force say.
    orientation = split.orientation;
    host.ClearImageControl(HiddenImage::Color);
  });
  SetProcessStep(380);
  Step([&] {
    // The ending of the name, in either case of letters, decides how the colour file is read. With
    // an empty name or another ending nothing is loaded here.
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
    // No later step of this item reads the colour file, so it is deleted here even if its loading
    // failed.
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
    // A page that already holds its colour JPEG, and whose item carries no rotation, is shown from
    // that layer instead of being compressed again.
    if (item.rotation == 0 && item.page->ContainsColorJPEG()) {
      host.WindowControlTakeBackgroundPicture(item.doc);
      host.ImgControlLoadCompressedColorPicture(item.doc, item.page, pool_.BkgdNumOcrPage, true);
      host.WindowControlGiveBackPicture(item.doc);
      result = true;
    } else {
      SetProcessStep(470);
      result = host.HuevaneCompressImage(item.doc, pool_.BkgdNumOcrPage, item.page);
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
    // The text picture goes through a temporary file of its own, because the store takes a file
    // name. It comes from the background control, which therefore must not be cleared before step
    // 496.
    const std::string picture = host.GetUniqueTmpFileName();
    if (picture.empty()) zt::Raise(zt::errnum::kPathFileAccess, "no temporary file name");
    try {
      host.SaveBkgdTextPicture(picture);
      SetProcessStep(495);
      item.page->CopyTextPictureToPage(picture, true);
    } catch (...) {
      // The file is removed even when saving or storing fails. The exception is passed on so that
      // the enclosing Step logs it, with step 495 telling a failed store from a failed save.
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

void PageQueue::StartTask(const OCRQueueItem& item) {
  switch (CurrentTask) {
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


PageQueue::PageQueue(QueuePorts& host, OcrPagePool& pool) : host_(host), pool_(pool) {}
// The timer's callback holds this object, so a pending one is stopped. The event loop may already
// be gone by then, which is why it is asked for with UiOrNull.
PageQueue::~PageQueue() {
  if (zt::EventLoop* loop = zt::EventLoop::UiOrNull(); loop && timerOCRDone) loop->StopTimer(timerOCRDone);
}

ScanOcrPorts& PageQueue::Scan() const { return pool_.Ports(); }

int16_t PageQueue::QueueHeadDoc() const { return OCRQueue.empty() ? 0 : OCRQueue.front().doc; }

// The number is what a failing Step writes to the log, so it has to be set before the statements
// it stands for.
void PageQueue::SetProcessStep(int32_t step) {
  ProcessStep = step;
  if (app::DebugMessagesOn) Debug("Step " + std::to_string(step));
}

// Splits an angle into quarter turns and the small rest. For 92.3 the sum 137.3 rounds to 137, 137
// % 90 is 47, so the skew is 2 and the orientation 90. For 268 it is 313, then 43, giving -2 and
// 270. Adding 45 first is what puts a rest just below a quarter turn on the negative side. An
// angle too large for 32 bits raises, so callers run it inside a Step.
SkewSplit SplitDeskewAngle(double angle) {
  SkewSplit split{0, 0};
  split.skew = RoundToInt(angle + 45) % 90 - 45;
  split.orientation = RoundToInt(angle - split.skew);
  return split;
}

int16_t PageQueue::NumQueueItems() const { return static_cast<int16_t>(OCRQueue.size()); }

// Compares document and page number, not the page objects. An item without a page never counts as
// queued, so several of them can wait side by side.
bool PageQueue::IsQueued(int16_t doc, const PagePtr& page) const {
  if (!page) return false;
  const int32_t number = page->PageNumber();
  for (const OCRQueueItem& item : OCRQueue) {
    if (item.doc == doc && item.page && item.page->PageNumber() == number) return true;
  }
  return false;
}

// Returns the number of the new last item, counted from 1, so its index is one less. 0 means
// failure: the item numbers are 16-bit, and the queue takes no more than 32767.
int16_t PageQueue::NewQueueSlot() {
  return zt::GuardValue("NewQueueSlot", int16_t{0}, [&]() -> int16_t {
    if (OCRQueue.size() >= static_cast<std::size_t>(std::numeric_limits<int16_t>::max())) return 0;
    OCRQueue.emplace_back();
    return static_cast<int16_t>(OCRQueue.size());
  });
}

void PageQueue::OCRQueueDelete() {
  if (OCRQueue.empty()) {
    AssertQueue(false, "OCRQueueDelete 1");
    return;
  }
  zt::Guard("OCRQueueDelete 2", [&] { OCRQueue.erase(OCRQueue.begin()); });
}

// Looks through all open windows, not just the item's own. An item without a page always counts as
// current.
bool PageQueue::IsPageCurrent(const OCRQueueItem& item) {
  if (!item.page) return true;
  for (const int16_t doc : host_.OpenDocTags()) {
    if (Scan().CurrentPage(doc) == item.page) return true;
  }
  return false;
}

int16_t PageQueue::NumOCRPages() const {
  return pool_.OCRPagePool.empty() ? 0 : static_cast<int16_t>(pool_.OCRPagePool.size() - 1);
}

// The common way in for the Read methods below. A page that has its text is loaded from the store
// unless force is set; another is queued, and started at once when nothing is running. rotation is
// the caller's value when force is set and otherwise receives the program's setting. True also
// when the page was queued already; false when the queue is full or something raised.
bool PageQueue::ReadPage(int16_t doc, const PagePtr& page, bool isCurrent, bool force, bool applyFit,
              int32_t& rotation, bool zones, const std::string& fileName) {
  try {
    QueuePorts& host = host_;
    ScanOcrPorts& scan = Scan();
    OCRDocTag = doc;
    Debug("ReadPage " + std::to_string(doc));
    const PagePtr windowPage = scan.CurrentPage(doc);
    const bool noText = doc == host.CurrentDocTag() && windowPage && !windowPage->ContainsOCRInfo();
    if (noText) host.SetNoTextState();
    AssertQueue(isCurrent == (page == windowPage), "ReadPage 1");
    {
      // IsPageCurrent takes an item, so a bare one is made to carry the page. Both checks only
      // compare the caller's isCurrent with the windows; it is used below as it was given.
      OCRQueueItem probe;
      probe.page = page;
      AssertQueue(isCurrent == IsPageCurrent(probe), "ReadPage 2");
    }
    const bool autoRotate = page && !force && host.PageOrientationCode() == 5;
    // The window is about to get another OCR page. Its present one has to go first, or its slot
    // would stay filled with no window naming it.
    if (scan.NumOcrPage(doc) != 0 && page == windowPage) {
      Debug("ReadPage calling ReleaseOCRPage");
      pool_.ReleaseOCRPage(doc);
    }

    // The text is there already. A page in view gets it loaded; for one out of view nothing is
    // done, and the call still succeeds.
    if (page && !force && page->ContainsOCRInfo()) {
      if (isCurrent) {
        host.SetMousePointer(11);
        if (host.PageContainsColorInfo(page) && !host.LoadColorAsBlackAndWhite()) {
          // A second stream serves only the loading of the colour picture. Afterwards that OCR
          // page is released and the one from OCRStream loaded, so the window ends up with the
          // words of the first stream either way.
          const bool second = page->ContainsOCRInfo2();
          if (second) {
            pool_.LoadDocumentOCRPage2(doc, page);
          } else {
            pool_.LoadDocumentOCRPage(doc, page);
          }
          host.ImgControlLoadCompressedColorPicture(doc, page, scan.NumOcrPage(doc), applyFit);
          if (second) {
            pool_.ReleaseOCRPage(doc);
            pool_.LoadDocumentOCRPage(doc, page);
          }
        } else {
          pool_.LoadDocumentOCRPage(doc, page);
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
    // A page without colour work gets deskew and recognition, and one with colour work gets all
    // four tasks. An item with neither page nor colour file gets recognition alone.
    std::array<bool, 5> tasks{};
    tasks[kDeskew] = page != nullptr;
    tasks[kColorRotate] = tasks[kDeskew] && colourWork;
    tasks[kRecognize] = true;
    tasks[kColorComp] = colourWork;
    if (!force) rotation = host.PageRotationSetting();

    // A page that is waiting or being read is not queued twice. The item in the queue stands with
    // the settings it was given.
    if (IsQueued(doc, page)) {
      AssertQueue(fileName.empty(), "ReadPage 9");
      Debug("ReadPage QueueDuplicate");
    } else {
      const int16_t slot = NewQueueSlot();
      if (slot == 0) {
        Trace("ReadPage Error");
        return false;
      }
      // Copied into the item now, so a change of the settings while it waits does not alter what
      // it carries.
      const ColorSettingsSnapshot colour = host.ColorSettings();
      OCRQueueItem& item = OCRQueue[static_cast<std::size_t>(slot - 1)];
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
      item.tasks = tasks;
    }
    // Applied again now that the page is queued, the no-text set sees its
    // recognition under way: Read stays on and reads once the text is there.
    if (noText) {
      host.ClearNoTextState();
      host.SetNoTextState();
    }

    // While a task runs, the new item just waits; the end of the running item leads ProcessQueue
    // on to it. Otherwise it is started here, and the file queue gets its turn only if that left
    // nothing running.
    if (pool_.bDoingOCR) {
      Debug("ReadPage: bDoingOCR is True");
    } else {
      ProcessQueue(pool_.BkgdNumOcrPage, 0);
      if (!pool_.bDoingOCR) host.BeginNextQueuedPage();
    }
    return true;
  } catch (...) {
    zt::ReportCurrentException("ReadPage Error");
    return false;
  }
}

bool PageQueue::ReadCurrentPage(int16_t doc, const PagePtr& page, bool applyFit, const std::string& fileName) {
  int32_t rotation = 0;
  return ReadPage(doc, page, true, false, applyFit, rotation, false, fileName);
}

// For a page that went in without being shown: isCurrent is false, so no text is loaded into the
// window and its fit stays as it is.
bool PageQueue::ReadAddedPage(int16_t doc, const PagePtr& page, const std::string& fileName) {
  int32_t rotation = 0;
  return ReadPage(doc, page, false, false, false, rotation, false, fileName);
}

// force does two things here: it keeps the given rotation from being replaced by the program's
// setting, and it has the page read again although it may already hold text.
bool PageQueue::ReadRotatedPage(int16_t doc, const PagePtr& page, int32_t rotation,
                     const std::string& fileName) {
  return ReadPage(doc, page, true, true, true, rotation, false, fileName);
}

// Forced, so that text the page already holds does not end the call before the zones are used.
bool PageQueue::ReadPageWithZones(int16_t doc, const PagePtr& page) {
  int32_t rotation = 0;
  return ReadPage(doc, page, true, true, true, rotation, true, std::string());
}

bool PageQueue::ReadPageForReRecognize(int16_t doc, const PagePtr& page) {
  int32_t rotation = 0;
  return ReadPage(doc, page, true, true, false, rotation, false, std::string());
}

// Moves the queue on by one task. With bDoingOCR clear it begins the first item; with it set it
// finishes CurrentTask and goes on to the item's next task, or to the next item after the last
// one. It starts a single task and returns; the end of that task brings the next call through the
// timer and ReadingPageDone.
void PageQueue::ProcessQueue(int16_t ocrPageNumber, int32_t angle) {
  QueuePorts& host = host_;
  const int16_t tagAtEntry = OCRDocTag;
  endPending = false;
  SetProcessStep(10);
  Debug("ProcessQueue");
  Step([&] { host.SetStatusBarText("Image processing in progress..."); });
  AssertQueue(ocrPageNumber == pool_.BkgdNumOcrPage, "ProcessQueue 1");
  if (OCRQueue.empty()) {
    Trace("ProcessQueue 2");
    Step([&] { host.SetStatusBarText(std::string()); });
    // Nothing is left to run: a set flag would keep every later page
    // waiting for a task end that never comes.
    pool_.bDoingOCR = false;
    return;
  }
  bool hourglass = false;
  Step([&] {
    hourglass = host.IsMouseHourglass();
    if (!hourglass) host.SetMousePointer(11);
  });
  // Resets the pointer only if it was not already an hourglass on entry, so a wait begun elsewhere
  // keeps its pointer.
  auto restore = [&] {
    Step([&] {
      if (!hourglass) host.SetMousePointer(0);
      host.SetStatusBarText(std::string());
    });
  };

  bool moreTasks = false;
  if (pool_.bDoingOCR) {
    AssertQueue(!TempTextPicture.empty(), "ProcessQueue 3");
    // A copy, not a reference, so the item stays valid whatever the host calls below do to the
    // queue.
    const OCRQueueItem item = OCRQueue.front();
    AssertQueue(item.doc == tagAtEntry, "ProcessQueue: tag mismatch");
    FinishTask(item, angle);
    for (int16_t k = static_cast<int16_t>(CurrentTask + 1); k <= kColorComp; ++k) {
      if (k >= 1 && item.tasks[static_cast<std::size_t>(k)]) moreTasks = true;
    }
    if (!moreTasks) CompleteItem(item);
  }

  SetProcessStep(170);
  bool newItem = false;
  if (!pool_.bDoingOCR) {
    AssertQueue(NumQueueItems() == 1,
           "ProcessQueue 4: NumQueueItems = " + std::to_string(NumQueueItems()));
    // From here on ReadPage only adds to the queue and starts nothing, until the queue has run
    // empty or a release has ended the item.
    pool_.bDoingOCR = true;
    CurrentTask = kDeskew;
    newItem = true;
    Step([&] {
      host.EnableTool(app::CommandId::mnuRotateLeft, false);
      host.EnableTool(app::CommandId::mnuRotateRight, false);
      host.EnableTool(app::CommandId::mnuRotate180, false);
    });
  } else if (moreTasks) {
    // This may land on a task the item does not have; the loop further down passes over it. A page
    // without colour goes from deskew over colour rotate to recognition in this way.
    ++CurrentTask;
    newItem = false;
    AssertQueue(CurrentTask <= kColorComp, "ProcessQueue 5");
  } else {
    SetProcessStep(180);
    const int16_t doneDoc = OCRQueue.empty() ? 0 : OCRQueue.front().doc;
    OCRQueueDelete();
    bool windowFree = false;
    Step([&] { windowFree = host.DocWindowFree(doneDoc); });
    while (!OCRQueue.empty() && windowFree) {
      DropColourFile(OCRQueue.front());
      OCRQueueDelete();
      Step([&] { windowFree = host.DocWindowFree(doneDoc); });
    }
    if (OCRQueue.empty()) {
      pool_.bDoingOCR = false;
      restore();
      return;
    }
    CurrentTask = kDeskew;
    newItem = true;
  }

  SetProcessStep(190);
  const OCRQueueItem item = OCRQueue.front();
  // The bound is tested before the array is read. ReadPage sets the recognize task for all its
  // items, so at the start of an item the loop stops there at the latest.
  while (CurrentTask <= kColorComp && !item.tasks[static_cast<std::size_t>(CurrentTask)]) {
    ++CurrentTask;
  }
  AssertQueue(pool_.bDoingOCR, "ProcessQueue 6");
  SetProcessStep(200);
  // Once per item: its later tasks work on the same file, which may have been turned in the
  // meantime.
  if (newItem) PrepareTempTextPicture(item);
  StartTask(item);
  // A task whose start failed would leave the queue waiting for an end
  // that never comes; end it here so the item goes on.
  if (!endPending) EndTaskAtOnce();
  restore();
}

// Comes at the end of each task. If a release was asked for while the task ran, the item is
// dropped with its OCR page and files; otherwise ProcessQueue carries on. When nothing is running
// afterwards, the file queue may add its next page.
void PageQueue::ReadingPageDone(int16_t ocrPageNumber, int32_t angle) {
  QueuePorts& host = host_;
  AssertQueue(ocrPageNumber == pool_.BkgdNumOcrPage, "ReadingPageDone: wrong page");
  Debug("ReadingPageDone ocrpagenum = " + std::to_string(ocrPageNumber) +
        " angle = " + std::to_string(angle));
  if (pool_.nRemoveOCRPage != 0) {
    // Cleared first, since ReleaseOCRPage would otherwise only note the release again instead of
    // carrying it out. It also makes ProcessQueue below treat the next item as a new one.
    pool_.bDoingOCR = false;
    const int16_t released = pool_.nRemoveOCRPage;
    // Only the background page is released here. The window under that tag
    // may show a page of its own by now (or be a document opened again in
    // the same slot), and that page keeps its words. Left bound, the
    // background page would give the next item this page's recognition.
    if (pool_.BkgdNumOcrPage != 0) pool_.ReleaseOCRPage(0);
    pool_.nRemoveOCRPage = 0;
    // Read before the item is deleted, because the decision about the temporary picture below
    // still needs it.
    const bool hadPage = !OCRQueue.empty() && OCRQueue.front().page;
    if (!OCRQueue.empty()) DropColourFile(OCRQueue.front());
    OCRQueueDelete();
    // The no-images picture of a page-less item is the program's own file.
    if (!TempTextPicture.empty() && hadPage) {
      Quietly([&] { host.SafeKill(TempTextPicture); });
    }
    TempTextPicture.clear();
    // Pages of a window that is gone can no longer be shown; the others
    // would wait for good if nothing else started the queue again.
    bool closed = false;
    zt::Guard("ReadingPageDone", [&] { closed = host.DocWindowFree(released); });
    if (closed) {
      // Erasing moves the following item to index i, so i advances only past items that stay. With
      // documents 2, 5, 2 and 2 released, the items at 0 and then at 1 go, and the one of document
      // 5 remains.
      for (std::size_t i = 0; i < OCRQueue.size();) {
        if (OCRQueue[i].doc != released) {
          ++i;
          continue;
        }
        DropColourFile(OCRQueue[i]);
        OCRQueue.erase(OCRQueue.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (!OCRQueue.empty()) ProcessQueue(pool_.BkgdNumOcrPage, 0);
  } else {
    ProcessQueue(ocrPageNumber, angle);
    zt::Guard("ReadingPageDone", [&] { host.UpdateThumbnail(); });
  }
  if (!pool_.bDoingOCR) zt::Guard("ReadingPageDone", [&] { host.BeginNextQueuedPage(); });
}

void PageQueue::OCRTimerDone() {
  QueuePorts& host = host_;
  const int16_t page = OcrDonePageNumber;
  // Reset before ReadingPageDone runs, because that call may end the next task at once and store a
  // new number. Resetting afterwards would wipe that number out, while TasksDone expects to find
  // -1.
  OcrDonePageNumber = -1;
  ReadingPageDone(page, OrientationAngle);
  zt::Guard("OCRTimerDone", [&] {
    host.ClearKeepZoomAfterRotation();
    // In two-page mode the split is started once, when the window of OCRDocTag has its OCR page.
    // The done flag is set even if the timer could not be started, so the start is not tried again
    // at the next task end.
    if (!Scan().TwoPageMode() || host.TwoPageSplitDone()) return;
    if (OCRDocTag < 1) {
      AssertQueue(false, "OCRTimerDone: no tag");
      return;
    }
    if (Scan().NumOcrPage(OCRDocTag) == 0) return;
    zt::Guard("OCRTimerDone", [&] { host.StartTwoPageSplitTimer(); });
    host.SetTwoPageSplitDone(true);
  });
}

// A timer already running is left alone, so one task end leads to one call however often this is
// asked for.
void PageQueue::EnableTimerOCRDone() {
  zt::EventLoop& loop = zt::EventLoop::Ui();
  if (timerOCRDone != 0 && loop.TimerActive(timerOCRDone)) return;
  timerOCRDone = loop.StartTimer(
      1, false,
      [this] {
        // The number of the spent timer is dropped before the work starts, since OCRTimerDone may
        // itself ask for the next timer.
        timerOCRDone = 0;
        zt::Guard("TimerOCRDone_Timer", [this] { OCRTimerDone(); });
      },
      "TimerOCRDone");
}

bool PageQueue::TimerOCRDoneEnabled() const {
  zt::EventLoop* loop = zt::EventLoop::UiOrNull();
  return loop && timerOCRDone != 0 && loop->TimerActive(timerOCRDone);
}

// Only a failure with flag 0 is shown to the user. The queue is not touched here.
void QueueEvents::EngineFailed(int32_t page, int16_t flag) {
  if (flag != 0) return;
  queue_.host_.ShowMessage("OCR engine failed on page " + std::to_string(page) +
                           ". Consider trying a different OCR engine.");
}

// Kept until the task's end, when OCRTimerDone passes it on; for an auto-rotated item it becomes
// the hint for the deskew measurement.
void QueueEvents::Angle(int32_t /*page*/, int32_t degrees) { queue_.OrientationAngle = degrees; }

void QueueEvents::RotateProgress(int32_t /*page*/, int32_t percent) {
  queue_.host_.SetStatusBarText(percent < 100
                                    ? "Auto-Rotate " + std::to_string(percent) + "% complete..."
                                    : std::string("Auto-Rotate Done..."));
}

// Puts together the engine's name, a differing scan language and a note when columns are not
// looked for. With no such language and columns off, the name is followed by "recognition (Find
// Columns off) 40% complete...".
std::string PageQueue::RecognitionProgressText(int32_t percent) {
  std::string text = host_.GetOCREngineName() + " recognition ";
  const std::string language = host_.DifferingScanLanguageName();
  if (!language.empty()) text += " (" + language + ") ";
  if (!host_.RecognizeColumnsOn()) text += "(Find Columns off) ";
  return text + std::to_string(percent) + "% complete...";
}

void QueueEvents::RecognizeProgress(int32_t /*page*/, int32_t percent) {
  queue_.host_.SetStatusBarText(queue_.RecognitionProgressText(percent));
}

void QueueEvents::TasksDone(int32_t position) {
  zt::Guard("ocrControl_AsyncMultipleTasksDone", [&] {
    AssertQueue(queue_.OcrDonePageNumber == -1,
                "ocrControl_AsyncMultipleTasksDone: OcrDonePageNumber");
    // The engine names a position in its collection, which a later removal could shift, so it is
    // turned into the lasting slot number right away. The remaining work is left to the timer and
    // so runs after this event has returned to the engine.
    queue_.OcrDonePageNumber = queue_.pool_.GetOCRPageNum(position);
    queue_.EnableTimerOCRDone();
  });
  // Saving is possible again once the page's tasks are done, from the
  // toolbar too; mailing it only where its document may be copied.
  zt::Guard("ocrControl_AsyncMultipleTasksDone", [this] {
    QueuePorts& host = queue_.host_;
    for (app::CommandId id :
         {app::CommandId::mnuSave, app::CommandId::mnuSaveAs, app::CommandId::mnuSavePartial})
      host.EnableTool(id, true);
    host.EnableToolbarButton(kSaveButton, true);
    if (host.DocCopyAllowed(queue_.QueueHeadDoc())) {
      host.EnableTool(app::CommandId::mnuMailRecipText, true);
      host.EnableTool(app::CommandId::mnuMailRecipAttach, true);
    }
  });
}

}  // namespace OCR
