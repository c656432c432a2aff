// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/mainframecontrols.h"

#include "app/mainframe/combobars.h"
#include "app/mainframe/frmmdi.h"
#include "app/pageview/pageviewhost.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/statusbar.h"

#include <string>
#include <vector>

namespace pageview {
namespace {

using mainframe::ComboBars;
using mainframe::frmMDI;

// Carries the page view's requests to the live main window. Status text, the navigator holder,
// client sizes and the mouse pointer go to frmMDI, while the page and zoom boxes go to ComboBars.
// Neither pointer is stored: it is fetched through Current() at the moment of the call and tested,
// so a query made too early gets a zero, false or empty value. InstallMainFrameControls hands one
// such object to SetFrameControls.
class MainFrameControls : public FrameControls {
 public:
  void SetStatusPanel(const std::string& panel, const std::string& text) override {
    if (frmMDI* f = frmMDI::Current()) f->sbrStatusBar.SetPanelText(panel, text);
  }
  void EnablePageControls(bool enable) override {
    if (ComboBars* b = ComboBars::Current()) b->EnablePageControls(enable);
  }
  void SetPageCaptions(const std::string& first, const std::string& last) override {
    if (ComboBars* b = ComboBars::Current()) b->SetPageCaptions(first, last);
  }
  void SetPageBoxText(const std::string& text) override {
    if (ComboBars* b = ComboBars::Current()) b->SetPageText(text);
  }
  void EnableZoomControls(bool enable) override {
    if (ComboBars* b = ComboBars::Current()) b->SetZoomEnabled(enable);
  }
  void SetZoomText(const std::string& text) override {
    if (ComboBars* b = ComboBars::Current()) b->SetZoomText(text);
  }
  std::string ZoomText() override {
    ComboBars* b = ComboBars::Current();
    // An empty string means either that there are no bars or that the box is empty; a caller
    // cannot tell the two apart.
    return b ? b->ZoomText() : std::string();
  }
  void SetZoomList(const std::vector<std::string>& entries) override {
    if (ComboBars* b = ComboBars::Current()) b->SetZoomList(entries);
  }
  void ShowNavigator(bool show) override {
    if (frmMDI* f = frmMDI::Current()) f->pctThumbHolder.SetVisible(show);
  }
  Rect ShrinkPicture() override {
    // The navigator picture is not drawn yet: the holder's own area.
    frmMDI* f = frmMDI::Current();
    if (!f) return {};
    return {0, 0, f->pctThumbHolder.Width(), f->pctThumbHolder.Height()};
  }
  void MoveViewRect(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t ClientHeight() override {
    frmMDI* f = frmMDI::Current();
    return f ? f->CalcClientHeight() : 0;
  }
  int32_t ClientWidth() override {
    frmMDI* f = frmMDI::Current();
    return f ? f->CalcClientWidth() : 0;
  }
  bool Minimized() override {
    frmMDI* f = frmMDI::Current();
    // The null test must stay first, since the window state is read through the dereferenced
    // frame. Without a frame the answer is false.
    return f && zt::forms::GetWindowState(*f) == zt::forms::WindowState::Minimized;
  }
  int16_t MousePointer() override {
    frmMDI* f = frmMDI::Current();
    return f ? static_cast<int16_t>(f->GetMousePointer()) : 0;
  }
  void SetMousePointer(int16_t pointer) override {
    if (frmMDI* f = frmMDI::Current()) {
      // Only 11 gives the hourglass. Any other number, 0 included, gives the default pointer.
      f->SetMousePointer(pointer == 11 ? zt::forms::MousePointer::Hourglass
                                       : zt::forms::MousePointer::Default);
    }
  }

};

}  // namespace

void InstallMainFrameControls() {
  // The object is static because its address is handed out and used after this function returns. A
  // second call passes the same object again.
  static MainFrameControls controls;
  SetFrameControls(&controls);
}

}  // namespace pageview
