// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_OCRQUEUE_H
#define APP_SCANOCR_OCRQUEUE_H

// The background page queue.  Every page that needs work (deskew, colour
// rotation, recognition, colour compression) is appended to one queue and
// processed one item at a time, task after task.  Each task ends
// asynchronously: the OCR control's task-done event (or a task that needed
// no engine) sets OcrDonePageNumber and arms a 1 ms one-shot timer, whose
// tick runs OCRTimerDone -> ReadingPageDone -> ProcessQueue, so the next
// task never starts from inside the control's event handler.
//
// bDoingOCR is the re-entrancy guard: set from the first task of the
// first item until the queue is empty; ReadPage only appends while it is
// set.  BkgdNumOcrPage is the pool page being processed; it passes to
// the window when the item of its shown page completes, else it is
// released.
//
// Everything outside the subsystem goes through QueuePorts (below) and the
// ScanOcrPorts of the pool (the OCR control, NumOcrPage, SetNumOcrPage, the
// window's current page, Displaying150DPIColor, TwoPageMode).  UI thread
// only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frameface/commandids.h"
#include "app/scanocr/ocrpagepool.h"
#include "outside/ocr/glyphor.h"

namespace zt::docstore {
class Page;
}

namespace OCR {

using PagePtr = std::shared_ptr<zt::docstore::Page>;

// Task numbers of an item; index 0 of OCRQueueItem::tasks is not used.
enum QueueTask : int16_t { kDeskew = 1, kColorRotate = 2, kRecognize = 3, kColorComp = 4 };

struct OCRQueueItem {
  PagePtr page;  // null: no page image, the no-images picture is processed
  int16_t doc = 0;
  bool autoRotate = false;
  bool force = false;
  std::string fileName;  // separate colour image ("*.tif" / "*.raw"), or empty
  std::array<bool, 5> tasks{};
  int32_t rotation = 0;
  bool colorQualityFlag = false;
  bool removeCrease = false;
  bool solidBackground = true;
  int32_t jpegQuality = 75;
  bool zones = false;
};

// The settings an item takes a snapshot of when it is queued.
struct ColorSettingsSnapshot {
  bool colorQualityFlag = false;
  bool removeCrease = false;
  bool solidBackground = true;
  int32_t jpegQuality = 75;
};

// The two hidden page image controls of the background processing.
enum class HiddenImage { Background, Color };

// What the queue asks of the rest of the program.
class QueuePorts {
 public:
  virtual ~QueuePorts() = default;

  // Reading.CurrentDocTag; 0 none.
  virtual int16_t CurrentDocTag() = 0;
  // StateModule.SetNoTextState / ClearNoTextState.
  virtual void SetNoTextState() = 0;
  virtual void ClearNoTextState() = 0;
  // The document's window shows a page image.
  virtual bool WindowShowsPageImage(int16_t doc) = 0;

  // Imaging.PageContainsColorInfo.
  virtual bool PageContainsColorInfo(const PagePtr& page) = 0;
  // View setting LoadColorAsBlackAndWhite.
  virtual bool LoadColorAsBlackAndWhite() = 0;
  // The PageOrientationCode setting; 5 = automatic.
  virtual int16_t PageOrientationCode() = 0;
  // The page rotation setting: 0, 90, 180 or 270.
  virtual int32_t PageRotationSetting() = 0;
  // Colour quality flag, RemoveCrease, SolidBackground, JPEG quality now.
  virtual ColorSettingsSnapshot ColorSettings() = 0;
  // Scan setting RecognizeColumnsOn (default true).
  virtual bool RecognizeColumnsOn() = 0;

  // Main window mouse pointer (0 default, 11 hourglass, 13 arrow+hourglass).
  virtual bool IsMouseHourglass() = 0;
  virtual void SetMousePointer(int16_t pointer) = 0;
  // Status bar text; empty clears it.
  virtual void SetStatusBarText(const std::string& text) = 0;

  // Imaging.ApplyDefaultFit.
  virtual void ApplyDefaultFit(int16_t doc, bool textFitAllowed) = 0;
  // Imaging.ImgControlLoadCompressedColorPicture into the window.
  virtual bool ImgControlLoadCompressedColorPicture(int16_t doc, const PagePtr& page, int16_t poolPage,
                                                    bool applyFit) = 0;
  // Imaging.ImgControlOpenTiffFile into the document's window (page 1).
  virtual void ImgControlOpenTiffFile(const std::string& file, bool applyFit, int16_t doc, bool lastFlag) = 0;

  // The hidden image controls.
  virtual void ClearImageControl(HiddenImage which) = 0;
  // Status 0 on success.
  virtual int32_t ImgControlLoadFile(HiddenImage which, const std::string& file, int32_t page) = 0;
  virtual void ImgControlRotate(HiddenImage which, int32_t degrees) = 0;
  virtual bool ImgControlSaveFile(HiddenImage which, const std::string& file) = 0;
  // Width and height of the background control's picture; 0 when empty.
  virtual int32_t BackgroundPictureWidth() = 0;
  virtual int32_t BackgroundPictureHeight() = 0;
  // Imaging.HuevaneDeskewAngle on a pool page with an orientation hint.
  virtual double HuevaneDeskewAngle(int16_t poolPage, int32_t hint) = 0;
  // Imaging.HuevaneReadRaw into the colour control.
  virtual bool HuevaneReadRaw(const std::string& file, int32_t width, int32_t height) = 0;
  // Imaging.HuevaneCompressImage of the colour control into the page.
  virtual bool HuevaneCompressImage(int16_t doc, int16_t poolPage, const PagePtr& page) = 0;
  // Imaging.BkgdImgControlLoadCPCPicture.
  virtual bool BkgdImgControlLoadCPCPicture(const PagePtr& page) = 0;
  // fileModule.SaveBkgdTextPicture: the background control's picture.
  virtual bool SaveBkgdTextPicture(const std::string& file) = 0;
  // The window control takes the background control's picture (after
  // clearing), and gives its picture back afterwards.
  virtual void WindowControlTakeBackgroundPicture(int16_t doc) = 0;
  virtual void WindowControlGiveBackPicture(int16_t doc) = 0;

  // fileModule.GetUniqueTmpFileName; empty on failure.
  virtual std::string GetUniqueTmpFileName() = 0;
  // fileModule.SafeKill.
  virtual void SafeKill(const std::string& file) = 0;
  // fileModule.SaveTextPictureToPageViaBkgd.
  virtual void SaveTextPictureToPageViaBkgd(const PagePtr& page, const std::string& file) = 0;
  // vocalonModule.UpdatePageSelection.
  virtual void UpdatePageSelection(int16_t doc) = 0;
  // ThumbnailModule.CreateThumbnailForPage and the "Show New Scans" option.
  virtual void CreateThumbnailForPage(int16_t doc, const PagePtr& page) = 0;
  virtual bool ShowNewScans() = 0;

  // The document is open / its window slot is free (the window was closed).
  // Nothing reaches a window the host does not report open.
  virtual bool IsDocOpen(int16_t doc) = 0;
  virtual bool DocWindowFree(int16_t doc) = 0;
  // Doc tags of the open document windows.
  virtual std::vector<int16_t> OpenDocTags() = 0;
  // The image background colour number (15 = white) and
  // Imaging.SetImageControlBackColor with it (the host turns the number
  // into a colour with viewerModule.ColorNumberToRGB).
  virtual int16_t ImageBackColorNumber() = 0;
  virtual void SetImageControlBackColor(int16_t doc, int16_t colorNumber) = 0;

  // Completion of the shown page.
  virtual void SetCurrentDocument(int16_t doc) = 0;
  virtual void ResetReadingAfterOCR() = 0;
  virtual void HighlightImageSelection(int16_t doc, int16_t scrollMode) = 0;
  virtual void ApplyActiveDocumentState() = 0;
  virtual void AnnotateNotes(int16_t doc) = 0;
  virtual void SpeakControlText(const std::string& text) = 0;
  // StateModule.EnableTool, EnableToolbarButton and DocCopyAllowed.
  virtual void EnableTool(app::CommandId id, bool enabled) = 0;
  virtual void EnableToolbarButton(int16_t number, bool enabled) = 0;
  virtual bool DocCopyAllowed(int16_t doc) = 0;
  // Imaging.UpdateThumbnail of the active document.
  virtual void UpdateThumbnail() = 0;
  // OCR.BeginNextQueuedPage of the file recognition queue.
  virtual void BeginNextQueuedPage() = 0;
  // The page view's keep-zoom-after-rotation flag.
  virtual void ClearKeepZoomAfterRotation() = 0;
  // The no-images picture for the user-interface language.
  virtual std::string NoImagesPicturePath() = 0;
  // The file named by "-stat" on the command line; empty when none.
  virtual std::string StatFileName() = 0;
  // CacheOCREditsModule.UncacheOCREdits.
  virtual void UncacheOCREdits(int16_t doc) = 0;
  // CacheOCREditsModule.CacheOCREdits: before the shown page of doc is
  // recognised again, its words are kept to compare.
  virtual void CacheOCREdits(int16_t doc) = 0;
  // frmScanOptimization running / ProcessScanOptimization.
  virtual bool ScanOptimizationRunning() = 0;
  virtual void ProcessScanOptimization(int16_t doc, const PagePtr& page) = 0;
  // Two-page scanning.
  virtual bool TwoPageSplitDone() = 0;
  virtual void SetTwoPageSplitDone(bool done) = 0;
  virtual bool TwoPageSplitPending() = 0;
  virtual void StartTwoPageSplitTimer() = 0;
  // Zones: PutZones into a pool page, ZoneEditorCleanup without saving.
  virtual void PutZones(int16_t doc, int16_t poolPage) = 0;
  virtual void ZoneEditorCleanup() = 0;
  // OCR.GetOCREngineName: the engine's display name.
  virtual std::string GetOCREngineName() = 0;
  // The display name of the scanning language when it differs from the
  // reading language; empty when they are the same.
  virtual std::string DifferingScanLanguageName() = 0;
  // A message to the user (the program's message box, information icon).
  virtual void ShowMessage(const std::string& text) = 0;
};

// The skew left after the whole quarter turns, -45..44, and the quarter
// turns themselves (orientation) of a deskew angle.
struct SkewSplit {
  int32_t skew = 0;
  int32_t orientation = 0;
};
SkewSplit SplitDeskewAngle(double angle);

class PageQueue;

// The OCR control's event handlers of the start-up form, over one queue;
// the program installs them on its control.
class QueueEvents : public zt::ocr::GlyphorEvents {
 public:
  explicit QueueEvents(PageQueue& queue) : queue_(queue) {}
  void EngineFailed(int32_t page, int16_t flag) override;
  void Angle(int32_t page, int32_t degrees) override;
  void RotateProgress(int32_t page, int32_t percent) override;
  void RecognizeProgress(int32_t page, int32_t percent) override;
  void TasksDone(int32_t position) override;

 private:
  PageQueue& queue_;
};

// The background page queue of this run: its items, the task under way,
// the host it reaches and the page pool it works on.  The program makes
// one over its pool and hands it to those who queue pages or ask about
// them.
class PageQueue {
 public:
  // Both outlive the queue.
  PageQueue(QueuePorts& host, OcrPagePool& pool);
  ~PageQueue();
  PageQueue(const PageQueue&) = delete;
  PageQueue& operator=(const PageQueue&) = delete;

  QueuePorts& Ports() const { return host_; }
  // The handlers to install on the pool's OCR control.
  QueueEvents& Events() { return events_; }

  std::vector<OCRQueueItem> OCRQueue;  // head first
  int16_t OCRDocTag = 0;
  int16_t OcrDonePageNumber = -1;  // -1 none
  int32_t OrientationAngle = 0;
  std::string TempTextPicture;
  int16_t CurrentTask = 0;
  double DeskewAngle = 0.0;
  int32_t ProcessStep = 0;
  // TimerOCRDone while armed; whether the task just started ends by itself.
  uint64_t timerOCRDone = 0;  // a zt::TimerId
  bool endPending = false;

  bool ReadPage(int16_t doc, const PagePtr& page, bool isCurrent, bool force, bool applyFit,
                int32_t& rotation, bool zones, const std::string& fileName);
  bool ReadCurrentPage(int16_t doc, const PagePtr& page, bool applyFit, const std::string& fileName);
  bool ReadAddedPage(int16_t doc, const PagePtr& page, const std::string& fileName);
  bool ReadRotatedPage(int16_t doc, const PagePtr& page, int32_t rotation,
                       const std::string& fileName);
  bool ReadPageWithZones(int16_t doc, const PagePtr& page);
  bool ReadPageForReRecognize(int16_t doc, const PagePtr& page);

  int16_t NumQueueItems() const;
  // The document of the head item; 0 when the queue is empty (what
  // ScanOcrPorts::QueueHeadDoc answers).
  int16_t QueueHeadDoc() const;
  bool IsQueued(int16_t doc, const PagePtr& page) const;
  int16_t NewQueueSlot();
  void OCRQueueDelete();
  bool IsPageCurrent(const OCRQueueItem& item);
  int16_t NumOCRPages() const;

  void OCRTimerDone();
  void ReadingPageDone(int16_t ocrPageNumber, int32_t angle);
  void ProcessQueue(int16_t ocrPageNumber, int32_t angle);
  void SetProcessStep(int32_t step);

  // Arms the one-shot 1 ms TimerOCRDone (its tick disarms it, then runs
  // OCRTimerDone).
  void EnableTimerOCRDone();
  bool TimerOCRDoneEnabled() const;

  // The status text of a recognition at percent.
  std::string RecognitionProgressText(int32_t percent);

 private:
  friend class QueueEvents;
  template <typename F>
  void Step(F&& body);
  ScanOcrPorts& Scan() const;
  std::shared_ptr<zt::ocr::OcrPage> BkgdPage();
  void EndTaskAtOnce();
  void StartEngine(int16_t tasks);
  void LoadTempIntoBkgd();
  void Status(const std::string& text);
  bool WindowOpen(int16_t doc);
  void DropColourFile(const OCRQueueItem& item);
  void FinishTask(const OCRQueueItem& item, int32_t angle);
  // Whether the item's window shows its black-and-white page as it stands
  // in TempTextPicture (no deskew or turn, no colour task), so that opening
  // the file again would repaint the same page.
  bool ShowsTempTextPicture(const OCRQueueItem& item);
  void CompleteItem(const OCRQueueItem& item);
  void PrepareTempTextPicture(const OCRQueueItem& item);
  void StartDeskew(const OCRQueueItem& item);
  void StartColorRotate(const OCRQueueItem& item);
  void StartRecognize(const OCRQueueItem& item);
  void StartColorComp(const OCRQueueItem& item);
  void StartTask(const OCRQueueItem& item);

  QueuePorts& host_;
  OcrPagePool& pool_;
  QueueEvents events_{*this};
};

}  // namespace OCR

#endif  // APP_SCANOCR_OCRQUEUE_H
