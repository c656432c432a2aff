// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_FAKEQUEUEPORTS_H
#define APP_SCANOCR_TESTS_FAKEQUEUEPORTS_H

// The rest of the program as the page queue sees it: settings answered
// from fields, windows open or closed by hand, and every action recorded
// as a line of text.  Temporary files are real, so a test can see that
// none is left.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/scanocr/ocrqueue.h"
#include "app/scanocr/tests/fakescanocrports.h"
#include "app/scanocr/tests/nullports.h"
#include "outside/docstore/page.h"

namespace OCR::testing {

// The pool's fake host with the real head of the queue it is handed.
class QueueScanOcrPorts : public FakeScanOcrPorts {
 public:
  using FakeScanOcrPorts::FakeScanOcrPorts;
  // Asks the queue afresh on each call, so the pool sees the head as it stands at that moment.
  // Without a queue the answer is 0, and the inherited queueHead field has no effect here.
  int16_t QueueHeadDoc() override { return queue ? queue->QueueHeadDoc() : 0; }
  const PageQueue* queue = nullptr;
};

// These words become part of the recorded lines, such as "Clear Background", so tests that compare
// lines depend on their spelling.
inline const char* Name(HiddenImage which) {
  return which == HiddenImage::Background ? "Background" : "Color";
}

// A test sets the public fields first, runs the queue, then compares calls or searches it with
// Called and CallsStarting. Arguments left out of a recorded line, such as file names, cannot be
// checked from it.
class FakeQueuePorts : public NullQueuePorts {
 public:
  int16_t CurrentDocTag() override { return currentDoc; }
  void SetNoTextState() override { Call("SetNoTextState"); }
  void ClearNoTextState() override { Call("ClearNoTextState"); }
  // An open window counts as showing its page image; there is no separate state for it.
  bool WindowShowsPageImage(int16_t doc) override { return IsDocOpen(doc); }
  bool PageContainsColorInfo(const PagePtr& page) override {
    return page && page->ContainsColorInfo();
  }
  bool LoadColorAsBlackAndWhite() override { return colorAsBlackAndWhite; }
  int16_t PageOrientationCode() override { return orientationCode; }
  int32_t PageRotationSetting() override { return rotationSetting; }

  void ApplyDefaultFit(int16_t doc, bool textFit) override {
    Call("ApplyDefaultFit " + std::to_string(doc) + (textFit ? " text" : " notext"));
  }
  bool ImgControlLoadCompressedColorPicture(int16_t doc, const PagePtr&, int16_t poolPage,
                                            bool applyFit) override {
    Call("LoadCompressedColor " + std::to_string(doc) + (applyFit ? " fit" : " keep"));
    // Runs after the line is recorded and before the queue gets its answer, so a test can change
    // the pool page in the middle of a load.
    if (onLoadCompressed) onLoadCompressed(poolPage);
    return true;
  }
  void ImgControlOpenTiffFile(const std::string&, bool, int16_t doc, bool last) override {
    Call("OpenTiff " + std::to_string(doc) + (last ? " rotated" : " deskewed"));
  }
  void ClearImageControl(HiddenImage which) override { Call(std::string("Clear ") + Name(which)); }
  int32_t ImgControlLoadFile(HiddenImage which, const std::string&, int32_t page) override {
    Call(std::string("Load ") + Name(which) + " " + std::to_string(page));
    return 0;
  }
  void ImgControlRotate(HiddenImage which, int32_t degrees) override {
    Call(std::string("Rotate ") + Name(which) + " " + std::to_string(degrees));
  }
  // Reports success without writing anything, so no file appears under the given name because of
  // this call.
  bool ImgControlSaveFile(HiddenImage which, const std::string&) override {
    Call(std::string("Save ") + Name(which));
    return true;
  }
  int32_t BackgroundPictureWidth() override { return 2400; }
  int32_t BackgroundPictureHeight() override { return 3200; }
  double HuevaneDeskewAngle(int16_t poolPage, int32_t hint) override {
    Call("DeskewAngle hint " + std::to_string(hint));
    // Keeps the queue's temporary picture name as it is during the call, because the queue's own
    // field may have changed by the time the test looks.
    deskewTemp = queue ? queue->TempTextPicture : std::string();
    // The page's own angle takes precedence over deskewAngle when this is set; a missing pool or
    // pool page then gives 0.0, not deskewAngle.
    if (deskewFromPage) {
      const auto ocr = pool ? pool->PoolPage(poolPage) : nullptr;
      return ocr ? ocr->RotationAngle() : 0.0;
    }
    return deskewAngle;
  }
  bool HuevaneReadRaw(const std::string&, int32_t width, int32_t height) override {
    Call("ReadRaw " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  bool HuevaneCompressImage(int16_t, int16_t, const PagePtr&) override {
    Call("CompressImage");
    return true;
  }
  bool SaveBkgdTextPicture(const std::string& file) override {
    Call("SaveBkgdTextPicture");
    // This overload throws when the copy fails, so picture must name an existing file. Overwriting
    // is asked for because the target may already exist, which would otherwise be an error.
    std::filesystem::copy_file(picture, file, std::filesystem::copy_options::overwrite_existing);
    return true;
  }
  void WindowControlTakeBackgroundPicture(int16_t) override { Call("WindowTakesBackground"); }
  void WindowControlGiveBackPicture(int16_t) override { Call("WindowGivesBack"); }

  std::string GetUniqueTmpFileName() override {
    // The number is the count of names given so far: first zt0.tmp, then zt1.tmp. As temps only
    // grows here, names do not repeat within one fake, but two fakes sharing a tmpDir would hand
    // out the same ones. No file is created.
    temps.push_back(tmpDir + "/zt" + std::to_string(temps.size()) + ".tmp");
    return temps.back();
  }
  void SafeKill(const std::string& file) override {
    // Recorded before the removal and whatever its outcome, so killed lists what was asked for,
    // not what was deleted. The error code keeps a file that does not exist from throwing.
    killed.push_back(file);
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  void SaveTextPictureToPageViaBkgd(const PagePtr&, const std::string&) override {
    Call("SaveTextPictureViaBkgd");
  }
  void UpdatePageSelection(int16_t doc) override {
    Call("UpdatePageSelection " + std::to_string(doc));
  }
  void CreateThumbnailForPage(int16_t doc, const PagePtr&) override {
    Call("Thumbnail " + std::to_string(doc));
  }
  bool ShowNewScans() override { return showNewScans; }

  bool IsDocOpen(int16_t doc) override { return open.count(doc) != 0; }
  // Zero and negative numbers are never free, although they are normally not open either.
  bool DocWindowFree(int16_t doc) override { return doc > 0 && open.count(doc) == 0; }
  // Tags come in ascending order, as the set keeps them, not in the order the windows were opened.
  std::vector<int16_t> OpenDocTags() override { return {open.begin(), open.end()}; }

  // Only recorded: currentDoc stays as the test set it, so CurrentDocTag does not follow this
  // call.
  void SetCurrentDocument(int16_t doc) override {
    Call("SetCurrentDocument " + std::to_string(doc));
  }
  void ResetReadingAfterOCR() override { Call("ResetReadingAfterOCR"); }
  void SpeakControlText(const std::string& text) override { spoken.push_back(text); }
  // Kept in its own list, as spoken text is, so its order relative to the lines in calls is not
  // known.
  void EnableTool(app::CommandId id, bool enabled) override {
    enabledTools.emplace_back(id, enabled);
  }
  void EnableToolbarButton(int16_t number, bool enabled) override {
    Call("EnableToolbarButton " + std::to_string(number) + (enabled ? " on" : " off"));
  }
  bool DocCopyAllowed(int16_t doc) override { return copyForbidden.count(doc) == 0; }
  void BeginNextQueuedPage() override { Call("BeginNextQueuedPage"); }
  std::string NoImagesPicturePath() override { return noImages; }
  std::string StatFileName() override { return statFile; }
  void PutZones(int16_t doc, int16_t) override { Call("PutZones " + std::to_string(doc)); }
  void ZoneEditorCleanup() override { Call("ZoneEditorCleanup"); }
  std::string GetOCREngineName() override { return "Scripted"; }
  void ClearKeepZoomAfterRotation() override { Call("ClearKeepZoom"); }
  bool TwoPageSplitDone() override { return splitDone; }
  void SetTwoPageSplitDone(bool done) override { splitDone = done; }
  void StartTwoPageSplitTimer() override { Call("StartTwoPageSplitTimer"); }

  bool Called(const std::string& line) const {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }
  // The recorded lines that start with prefix, in order.
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // this a prefix test. An empty prefix returns every line.
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }

  int16_t currentDoc = 1;
  bool colorAsBlackAndWhite = false;
  int16_t orientationCode = 0;
  int32_t rotationSetting = 0;
  double deskewAngle = 0.0;
  bool deskewFromPage = false;
  bool showNewScans = false;
  bool splitDone = true;
  // Document 1 is open from the start, in step with the default of currentDoc.
  std::set<int16_t> open{1};
  std::set<int16_t> copyForbidden;
  std::string tmpDir, picture, noImages, statFile;
  std::string deskewTemp;
  std::vector<std::string> calls, temps, killed, spoken;
  std::vector<std::pair<app::CommandId, bool>> enabledTools;
  std::function<void(int16_t)> onLoadCompressed;
  // The queue and pool under test, which the deskew answer looks into.
  const PageQueue* queue = nullptr;
  // Neither pointer is owned; what they point to must outlive the calls made through this fake.
  const OcrPagePool* pool = nullptr;

 private:
  void Call(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace OCR::testing

#endif  // APP_SCANOCR_TESTS_FAKEQUEUEPORTS_H
