// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_HFEDITOR_H
#define APP_ZONES_HFEDITOR_H

// The header/footer editor: a mode of an image window in which the user
// marks the page's headers and footers as rectangles, adjusts them with
// the rubber band, applies one to all pages as a group and unmarks them.
// The marks are written when the page or the mode is left.  Qt-free; UI
// thread only.

#include <cstdint>

#include "app/zones/editorports.h"
#include "app/zones/hfstore.h"

namespace HFEditor {

// The store's view of a window's document through the editor's ports.
class PortsDocument final : public HFDocument {
 public:
  PortsDocument(zones::EditorPorts& ports, int16_t doc) : ports_(ports), doc_(doc) {}
  int16_t DocTag() override { return doc_; }
  int32_t CurrentPage() override { return ports_.CurrentPageNumber(doc_); }
  int32_t PageCount() override { return ports_.PageCount(doc_); }
  std::string PageValue(int32_t page, const std::string& key) override {
    return ports_.PageTagValueAt(doc_, page, key);
  }
  void SetPageValue(int32_t page, const std::string& key, const std::string& value) override {
    ports_.SetPageTagValueAt(doc_, page, key, value);
  }
  std::string DocValue(const std::string& key) override { return ports_.DocTagValue(doc_, key); }
  void SetDocValue(const std::string& key, const std::string& value) override {
    ports_.SetDocTagValue(doc_, key, value);
  }
  int32_t PageWidth() override { return ports_.ImageWidth(doc_); }
  int32_t PageHeight() override { return ports_.ImageHeight(doc_); }
  void MarkVeryDirty() override { ports_.MarkVeryDirty(doc_); }

 private:
  zones::EditorPorts& ports_;
  int16_t doc_;
};

class Editor {
 public:
  explicit Editor(zones::EditorPorts& ports) : ports_(ports) {}

  HFStore& Store() { return store_; }
  int16_t HFDocTag() const { return docTag_; }
  int16_t SelectedHF() const { return selected_; }
  int16_t ResumeHF() const { return resume_; }
  bool PageHFsChanged() const { return changed_; }
  bool Adjusting() const { return adjusting_; }
  bool CommandsChecked() const { return checked_; }

  void Toggle();
  bool HFEditorOn();
  void HFEditorOff();
  void HFEditorQuit();
  // The mode's window lost the focus or closes: the mode ends unless the
  // window is active again.
  void WindowDeactivated();
  void HFEditorCleanup();
  void HFNew();
  void HFAdjustStart();
  void HFAdjustFinish();
  void HFAdjustCancel();
  void HFDelete();
  void HFDeleteAll();
  void HFApplyAll();
  void HFShowHelp();
  void HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y);
  bool HFKeyCapHandler(int16_t key, int16_t shift);
  void HFSelectNext();
  void HFSelectPrevious();
  int16_t HFHitTest(int32_t x, int32_t y) const;
  void DisplayHFs();

  bool PageChanging(int16_t doc);
  void PageChanged(int16_t doc);

 private:
  void SetHFEditorMenus(bool on);
  void HFEditorLoad();
  void HFUpdate();
  void HFRemoveGroup();
  void HFApplyAdjust(bool applyToOthers);
  bool AskApplyToOtherPages(const char* verb);
  HFRect* Selected();

  zones::EditorPorts& ports_;
  HFStore store_;
  int16_t docTag_ = 0;
  int16_t selected_ = 0;
  int16_t resume_ = 0;
  bool changed_ = false;
  bool adjusting_ = false;
  bool adjustJustFinished_ = false;
  bool checked_ = false;
  // A page turn in the mode: it enters the new page.
  bool reenter_ = false;
};

}  // namespace HFEditor

#endif  // APP_ZONES_HFEDITOR_H
