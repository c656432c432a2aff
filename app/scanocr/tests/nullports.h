// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_NULLPORTS_H
#define APP_SCANOCR_TESTS_NULLPORTS_H

// Do-nothing answers to what scanning and recognition ask of the rest of
// the program, for the tests' fakes to start from: a fake overrides what
// its test looks at.

#include <string>
#include <vector>

#include "app/core/networkprefs.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/frameface/busypointers.h"
#include "app/frameface/messagebox.h"
#include "app/scanocr/capture.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrqueue.h"

namespace OCR::testing {

// A program with no window, no settings and no engine: every answer is
// "none".
class NullQueuePorts : public QueuePorts {
 public:
  // Tag 0 goes with the empty list from OpenDocTags() and the false from IsDocOpen(): no document
  // is current and none is open. A fake that opens a document has to override these together, or
  // the code under test gets answers that disagree.
  int16_t CurrentDocTag() override { return 0; }
  void SetNoTextState() override {}
  void ClearNoTextState() override {}
  bool WindowShowsPageImage(int16_t) override { return false; }
  bool PageContainsColorInfo(const PagePtr&) override { return false; }
  bool LoadColorAsBlackAndWhite() override { return false; }
  int16_t PageOrientationCode() override { return 0; }
  int32_t PageRotationSetting() override { return 0; }
  ColorSettingsSnapshot ColorSettings() override { return {}; }
  // One of the few answers that is not "none": column recognition counts as on unless a fake turns
  // it off.
  bool RecognizeColumnsOn() override { return true; }
  bool IsMouseHourglass() override { return false; }
  // The pointer asked for here is dropped, so IsMouseHourglass() keeps answering false even
  // straight after a request for an hourglass. A test that follows the pointer needs a fake that
  // stores it.
  void SetMousePointer(int16_t) override {}
  void SetStatusBarText(const std::string&) override {}
  void ApplyDefaultFit(int16_t, bool) override {}
  bool ImgControlLoadCompressedColorPicture(int16_t, const PagePtr&, int16_t, bool) override { return false; }
  void ImgControlOpenTiffFile(const std::string&, bool, int16_t, bool) override {}
  void ClearImageControl(HiddenImage) override {}
  // The failure answer is -1, not 0, and the sizes below stay 0 by 0. A path that needs a loaded
  // picture therefore needs a fake that overrides the load and both sizes.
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
  // Each call gives the same empty name, and SafeKill() below deletes nothing. A test whose code
  // writes temporary files must supply real names and do its own removal.
  std::string GetUniqueTmpFileName() override { return {}; }
  void SafeKill(const std::string&) override {}
  void SaveTextPictureToPageViaBkgd(const PagePtr&, const std::string&) override {}
  void UpdatePageSelection(int16_t) override {}
  void CreateThumbnailForPage(int16_t, const PagePtr&) override {}
  bool ShowNewScans() override { return false; }
  bool IsDocOpen(int16_t) override { return false; }
  bool DocWindowFree(int16_t) override { return false; }
  // An empty list makes a loop over the open documents run zero times, so work done per document
  // is skipped without further overrides.
  std::vector<int16_t> OpenDocTags() override { return {}; }
  int16_t ImageBackColorNumber() override { return 15; }
  void SetImageControlBackColor(int16_t, int16_t) override {}
  void SetCurrentDocument(int16_t) override {}
  void ResetReadingAfterOCR() override {}
  void HighlightImageSelection(int16_t, int16_t) override {}
  void ApplyActiveDocumentState() override {}
  void AnnotateNotes(int16_t) override {}
  void SpeakControlText(const std::string&) override {}
  void EnableTool(app::CommandId, bool) override {}
  void EnableToolbarButton(int16_t, bool) override {}
  // Copying is allowed by default, so a test of the refusal has to override this with false.
  bool DocCopyAllowed(int16_t) override { return true; }
  void UpdateThumbnail() override {}
  // Asking for the next page starts nothing, so a queue under test moves on only if the fake does
  // it.
  void BeginNextQueuedPage() override {}
  void ClearKeepZoomAfterRotation() override {}
  std::string NoImagesPicturePath() override { return {}; }
  std::string StatFileName() override { return {}; }
  void UncacheOCREdits(int16_t) override {}
  void CacheOCREdits(int16_t) override {}
  bool ScanOptimizationRunning() override { return false; }
  void ProcessScanOptimization(int16_t, const PagePtr&) override {}
  // The split reads as already done and, below, as not pending, so nothing has to wait for it.
  // SetTwoPageSplitDone(false) is dropped and does not change this answer; a fake that overrides
  // one of the pair should override the other.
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

}  // namespace OCR::testing

namespace captureModule::testing {

// Scanning's side requests ignored: no hourglass, no two-page mode, no
// timers, no network.  The scanner, the documents and the settings are
// each test's own.
class NullCapturePorts : public PrefFileModule::GroupSettings,
                         public varModule::MachineSettings,
                         public app::NetworkMachine,
                         public app::BusyPointers,
                         public CaptureFrame,
                         public CaptureWindows,
                         public app::ScanningModes,
                         public CaptureRecognition,
                         public TwoPageScanning {
 public:
  // The object is its own two-page interface. What a derived fake overrides, such as
  // TwoPageMode(), is therefore also what callers reach through TwoPage(), with no second object
  // to set up.
  TwoPageScanning& TwoPage() override { return *this; }
  app::Dialogs messageBox;  // standing alone
  void RedisplayCurrentPage(int16_t) override {}
  // The return type is a reference, so the name must live in a member. Returning {} as the other
  // string answers do would leave the caller with a reference to a destroyed temporary.
  const std::string& MachineName() const override { return noComputer_; }
  void LeaveThumbnailView(int16_t) override {}
  int32_t CurrentPageNumber(int16_t) override { return 0; }
  std::string ChooseImageFile() override { return {}; }
  void OpenFile(const std::string&) override {}
  void RefreshState() override {}
  void EnableTool(app::CommandId, bool) override {}
  void CheckTool(app::CommandId, bool) override {}
  void ShowTool(app::CommandId, bool) override {}
  void EnableToolbarButton(int16_t, bool) override {}
  void ShowToolbarButton(int16_t, bool) override {}
  void SetScanButtons(bool) override {}
  void ShowHourglass(bool) override {}
  void FocusFrame() override {}
  void WarnScanLanguageMismatch() override {}
  bool TwoPageMode() const override { return false; }
  void SetTwoPageMode(bool) override {}
  // True here, while NullQueuePorts answers false to the method of the same name. A test that uses
  // both has to set them to agree if the code under test compares them.
  bool ShowNewScans() override { return true; }
  // This one is const, unlike its namesake in NullQueuePorts. An override in a fake must match
  // that, or it declares a different method.
  bool TwoPageSplitPending() const override { return false; }
  void SetTwoPageSplitPending(bool) override {}
  void SetTwoPageSplitDone(bool) override {}
  void LeaveHighlighter(int16_t) override {}
  void LoadOCREngineCode() override {}
  void ArmBatchTimer() override {}
  // The argument is ignored and the answer is false for both values, so a batch test that needs
  // the countdown accepted overrides this.
  bool ShowBatchCountdown(bool) override { return false; }
  void SetScanRun(int16_t, bool) override {}
  void ArmMarathonTimer() override {}

 private:
  // Being const, it keeps its empty value for the object's life, and it also takes copy assignment
  // away from the class.
  const std::string noComputer_;
};

// A file intake that takes nothing in.
class NullFileIntake : public OCR::FileIntake {
 public:
  // The arguments are dropped unseen. A test that has to know which files were handed over derives
  // from this and records them.
  void QueueTIFFFile(int16_t, const std::string&, const std::string&, bool, int16_t,
                     int16_t) override {}
  void QueueOpenedFile(int16_t, const std::string&, bool) override {}
};

}  // namespace captureModule::testing

#endif  // APP_SCANOCR_TESTS_NULLPORTS_H
