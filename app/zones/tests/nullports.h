// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_TESTS_NULLPORTS_H
#define APP_ZONES_TESTS_NULLPORTS_H

// Do-nothing answers to what the zone and header/footer editors ask of
// the program, for the tests' fakes to start from.

#include <memory>
#include <string>
#include <vector>

#include "app/frameface/messagebox.h"
#include "app/zones/editorports.h"
#include "app/zones/framezones.h"
#include "app/zones/hfstore.h"
#include "app/zones/zonecommands.h"
#include "app/zones/zonesface.h"

namespace zones::testing {

// No window and no page; questions are answered OK or Yes.
class NullEditorPorts : public EditorPorts {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool QueueRecognizing() override { return false; }
  bool KeysResting() override { return false; }
  bool ZoneEditorWarningDisabled() override { return false; }
  void StopReading() override {}
  void HideMagnifier() override {}
  void WarnScanLanguageMismatch() override {}
  void Speak(const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
  // Hands out the member below, so the reference is good only as long as this object lives.
  app::Dialogs& Dialogs() override { return dialogs; }
  app::Dialogs dialogs;  // standing alone
  // Only a buttons value of 3 is answered with 6, the Yes; any other value gets 1, the OK. A test
  // that needs another answer overrides this.
  int16_t Ask(const std::string&, int buttons, int) override {
    return static_cast<int16_t>(buttons == 3 ? 6 : 1);
  }
  void CheckZoneCommands(bool) override {}
  void CheckHFCommands(bool) override {}
  void SetZoneEditorState(bool) override {}
  void SetHFEditorState(bool) override {}
  void EnableCommand(app::CommandId, bool) override {}
  void ShowCommand(app::CommandId, bool) override {}
  void ShowZoneHelp() override {}
  void ShowHFHelp() override {}
  void ShowZoneProps() override {}
  // With this answer no window ever counts as active, so a test of a mode that should outlast a
  // loss of focus has to override it.
  bool WindowActive(int16_t) override { return false; }
  bool Displaying150DPIColor(int16_t) override { return false; }
  void EnterWindowMode(int16_t) override {}
  void LeaveWindowMode(int16_t) override {}
  void CacheOCREdits(int16_t) override {}
  // This answer and the next have opposite values for the same effect: false refuses nothing, and
  // true confirms.
  bool RefuseIfPageMarked(int16_t) override { return false; }
  bool ConfirmLoseLangTags(int16_t) override { return true; }
  void RemoveTempAnnotations(int16_t) override {}
  void AddRectangle(int16_t, const Box&, uint32_t) override {}
  void AddZoneLabel(int16_t, const Box&, const std::string&) override {}
  void SetToolTip(int16_t, const std::string&) override {}
  void ImageViewChanged(int16_t) override {}
  void StartRubberBand(int16_t, const Box&, int16_t) override {}
  // The state is fixed, and SetRubberBandState below keeps nothing, so a state that was set is not
  // read back. A fake that needs a working band overrides both, and RubberBand for its box.
  int16_t RubberBandState() override { return kBandOff; }
  void SetRubberBandState(int16_t) override {}
  Box RubberBand() override { return {}; }
  ViewArea ShownArea(int16_t) override { return {}; }
  void ScrollViewTo(int16_t, int32_t) override {}
  void ScrollPage(int16_t, Scroll) override {}
  void GoToPage(int16_t, int32_t) override {}
  void RightButtonPopup(int16_t) override {}
  void MarkVeryDirty(int16_t) override {}
  void ResetPageSelection(int16_t) override {}
  // An empty pointer, so code under test that uses the page must check it first or be given a fake
  // that returns one.
  std::shared_ptr<zt::ocr::OcrPage> OcrPage(int16_t) override { return nullptr; }
  // Tags are not stored: a value set through any of the setters here still reads back as "". A
  // fake that tests saving overrides the getter and its setter together.
  std::string PageTagValue(int16_t, const std::string&) override { return ""; }
  void SetPageTagValue(int16_t, const std::string&, const std::string&) override {}
  std::string DocTagValue(int16_t, const std::string&) override { return ""; }
  void SetDocTagValue(int16_t, const std::string&, const std::string&) override {}
  // With no pages, the loops in HFStore that run from 1 to PageCount do nothing when they come
  // here through PortsDocument.
  int32_t PageCount(int16_t) override { return 0; }
  // Page 0 lies outside the range 1..PageCount, so a fake that looks its pages up by number must
  // override this as well as PageCount.
  int32_t CurrentPageNumber(int16_t) override { return 0; }
  // PortsDocument reads and writes page tags through this pair, which takes a page number, and not
  // through PageTagValue. A fake for the header/footer editor has to supply these two.
  std::string PageTagValueAt(int16_t, int32_t, const std::string&) override { return ""; }
  void SetPageTagValueAt(int16_t, int32_t, const std::string&, const std::string&) override {}
  // PortsDocument passes these on as the page size, and 0 makes GetHFs leave the groups'
  // rectangles uncut. Both must be above 0 before any cutting is done.
  int32_t ImageWidth(int16_t) override { return 0; }
  int32_t ImageHeight(int16_t) override { return 0; }
  std::vector<ZoneEditor::OverrideNote> InvisibleNotes(int16_t) override { return {}; }
  void ReplaceInvisibleNotes(int16_t, const std::vector<ZoneEditor::OverrideNote>&) override {}
  void KeepOriginalRecognition(int16_t) override {}
  bool QueueWithZones(int16_t) override { return false; }
};

// Editors that do nothing, and no document open for the fills.
class NullFrameZones : public FrameZones {
 public:
  void ZoneEditorToggle() override {}
  void ZoneShowHelp() override {}
  void ZoneRestoreAll() override {}
  void ZoneDelete() override {}
  void ZoneDeleteAll() override {}
  void ZoneProps() override {}
  void ZoneNew() override {}
  void ZoneAdjustStart() override {}
  void HFEditorToggle() override {}
  void HFShowHelp() override {}
  void HFNew() override {}
  void HFAdjustStart() override {}
  void HFApplyAll() override {}
  void HFDelete() override {}
  void HFDeleteAll() override {}
  // Neither fill reports anything back, so a test that wants to know whether one was asked for has
  // to override it and record the call.
  void ImageFill(int16_t, int32_t) override {}
  void ImageFillPick(int16_t) override {}
};

// Gives 0 as the active document's tag, the same answer as NullEditorPorts, so fakes built on the
// two agree until one of them is overridden.
class NullZoneCommandDocuments : public ZoneCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
};

// No editor takes a key.
class NullEditorKeys : public EditorKeys {
 public:
  // False tells the caller that the key was not taken. The two handlers answer separately, so a
  // test can let one editor take a key and leave the other as it is.
  bool ZoneKeyCapHandler(int16_t, int16_t) override { return false; }
  bool HFKeyCapHandler(int16_t, int16_t) override { return false; }
};

}  // namespace zones::testing

namespace HFEditor::testing {

// A document whose page size is unknown; marking it changed does nothing.
class NullHFDocument : public HFDocument {
 public:
  // Only the size and the dirty mark are answered here. The tag, page and value methods of
  // HFDocument stay pure virtual, so a fake must supply them before it can be created.
  int32_t PageWidth() override { return 0; }
  int32_t PageHeight() override { return 0; }
  // HFStore calls this from HFClearAll, so a test that checks for the dirty mark overrides it.
  void MarkVeryDirty() override {}
};

}  // namespace HFEditor::testing

#endif  // APP_ZONES_TESTS_NULLPORTS_H
