// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_FRMCHILDDOC_P_H
#define APP_DOCWINDOW_FRMCHILDDOC_P_H

// The document window's controls and private state, shared by its files.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/textedit/ruler.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/containers.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"

struct frmChildDoc::Impl {
  Impl(frmChildDoc& w, const docwindow::DocWindowPorts& n);

  // Made on first use: printing and the underlying-text editor are rare,
  // and a rich-text box is the dearest control of the window to build.
  ATX45Lib::ATX45& TextPrint();
  ATX45Lib::ATX45& EditOcrBox();
  void SetPrintBoxOptions();
  // The two text boxes, each made when the window shows it or a caller
  // first needs it: a picture document may never show its text.  What the
  // window sets on a box before then is kept, the last of each kind, and
  // given to the box when it is made.
  ATX45Lib::ATX45& Upper();
  ATX45Lib::ATX45& Lower();
  enum BoxSetting { kBoxLoad, kBoxDefaults, kBoxDocWidth, kBoxDragDrop, kBoxPointer, kBoxWriteProtect, kBoxSettings };
  using Setting = std::function<void(ATX45Lib::ATX45&)>;
  void ToUpper(BoxSetting kind, Setting set);
  void ToLower(BoxSetting kind, Setting set);
  void ToBoth(BoxSetting kind, const Setting& set) {
    ToUpper(kind, set);
    ToLower(kind, set);
  }
  // Whether the box is made and shown.
  bool UpperVisible() const;

  frmChildDoc& window;
  std::unique_ptr<Docuvant::CDocuvantCtrl> image;
  std::unique_ptr<Docuvant::CDocuvantCtrl> imagePrint;
  std::shared_ptr<Docuvant::DocuvantEvents> imageSink;
  ATX45Lib::ATX45* text1 = nullptr;  // through Upper()
  ATX45Lib::ATX45* text2 = nullptr;  // through Lower()
  std::array<Setting, kBoxSettings> upperPending, lowerPending;
  ATX45Lib::ATX45* textPrint = nullptr;  // through TextPrint()
  std::unique_ptr<zt::forms::HostedControlHandler> separatorHandler;
  zt::forms::HostedControl* separator = nullptr;
  zt::forms::PictureBox* closeBox = nullptr;
  ATX45Lib::ATX45* editOcrBox = nullptr;  // through EditOcrBox()
  zt::forms::Label* editOcrLabel = nullptr;
  zt::forms::TextBox* editOcrField = nullptr;
  zt::forms::PictureBox* ruler = nullptr;
  zt::forms::Timer* textBackupTimer = nullptr;
  zt::forms::Timer* soundScrollTimer = nullptr;
  std::unique_ptr<docwindow::ThumbnailControl> thumbnails;
  // The page view's part; it reaches the controls above.
  std::unique_ptr<docwindow::WindowPageView> pageView;
  docwindow::PageImageEvents pageEvents;
  docwindow::TextBoxEvents textEvents;
  std::shared_ptr<Docuvant::CAnnotationBase> rubberBand;
  bool imageShown = false;   // the page image control shows a page
  bool painted = false;
  int32_t backupMinutes = 0;
  // The ruler's scale (built once for the screen, again when the units
  // change), the paragraph's markers, and the margin line being dragged
  // (0 none, 1 left, 2 right).
  std::vector<Ruler::Tick> rulerTicks;
  int16_t rulerTickUnits = -1;
  Ruler::Markers rulerMarkers;
  int rulerDrag = 0;
  int32_t rulerLastX = 0;  // where the dragged margin line last followed the mouse
  // The separator line's place (twips of the window) and border (pixels).
  int32_t separatorY = 0;
  static constexpr int32_t kSeparatorBorder = 4;
  static constexpr int32_t kCloseBoxPixels = 14;
  static constexpr int32_t kRulerHeight = 420;
};

#endif  // APP_DOCWINDOW_FRMCHILDDOC_P_H
