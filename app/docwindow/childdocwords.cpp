// Zandrel Tessaly - GPL-3.0-or-later
// The page word under the mouse, and the switches that allow or forbid
// dragging, resizing, editing and dropping on the page's sticky and text
// notes and dropping text on the window's text boxes.
#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/windowstate.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"

int32_t frmChildDoc::GetMouseOverVirWordNum() {
  const int16_t doc = DocTag();
  const docwindow::Point p = PageEvents().MouseOverPoint();
  const docwindow::WindowPageViewPorts::WordHit hit = n_.PageView().GetWordXY(doc, p.x, p.y);
  if (hit.position == -1 || hit.nearestOnly) return -1;
  const int32_t n = (hit.position + 1) / 2;
  return n <= n_.PageView().WordCount(doc) ? n : -1;
}

bool frmChildDoc::GetMouseOverWordRect(int32_t n, int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) {
  top = left = bottom = right = 0;
  if (n < 0 || !data_ || data_->Fields.NumOcrPage < 0) return false;
  // A word that cannot be read is logged; the answer stays True.
  int32_t t = 0, l = 0, b = 0, r = 0;
  if (n_.PageView().WordRect(DocTag(), n, t, l, b, r)) {
    top = t, left = l, bottom = b, right = r;
  } else {
    zt::Report(false, "frmChildDoc::GetMouseOverWordRect()");
  }
  return true;
}

std::string frmChildDoc::GetMouseOverWordText(int32_t n) {
  if (n < 0) return {};
  return zt::GuardValue("frmChildDoc::GetMouseOverWordText()", std::string(),
                        [&] { return n_.PageView().WordText(DocTag(), n); });
}

void frmChildDoc::CheckAllTextDragDropEnabled() {
  const bool on = app::Settings.EnableDragDrop;
  zt::Guard("frmChildDoc::CheckAllTextDragDropEnabled()", [&] { TextBox1().EnableDragDrop(on); });
  zt::Guard("frmChildDoc::CheckAllTextDragDropEnabled()", [&] {
    d_->ToLower(Impl::kLowerDragDrop, [on](ATX45Lib::ATX45& box) { box.EnableDragDrop(on); });
  });
}

void frmChildDoc::CheckDragDropEnabled() {
  Notes().CheckNoteEditingEnabled();
  CheckAllTextDragDropEnabled();
}

