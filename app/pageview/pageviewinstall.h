// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGEVIEWINSTALL_H
#define APP_PAGEVIEW_PAGEVIEWINSTALL_H

// The page view in the program: the document windows seen as PageWindow,
// the host over the open-documents table, the windows' neighbours and the
// thumbnails, the frame's controls, and the document window's page-view
// ports filled with the page view's procedures.  UI thread only.

#include <cstdint>
#include <string>
#include <memory>

#include "app/frameface/modeactions.h"
#include "app/options/optionsports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Documents;
}
namespace docwindow {
class DocWindowPorts;
class WindowPageViewPorts;
struct WindowState;
}  // namespace docwindow
namespace ThumbnailModule {
class ViewThumbnails;
}

namespace pageview {

class FrameControls;
class PageViewPorts;
class PageViewSite;

// What the page view asks of the program's parts that the document
// windows' neighbours do not reach.  The program implements it.
class PageViewProgramPorts {
 public:
  virtual ~PageViewProgramPorts() = default;
  // The zone and header/footer editors drop an adjustment under way.
  virtual void CancelRectangleAdjustments() = 0;
  // The find-and-replace dialog's search: running, asked to stop (it
  // stops at its next check).
  virtual bool SearchRunning() = 0;
  virtual void RequestSearchStop() = 0;
  // The find-and-replace or the find-object dialog is open.
  virtual bool FindDialogsOpen() = 0;
  // The pointer on every window (2 cross-hair, 11 hourglass) and back.
  virtual void SetMousePointer(int16_t pointer) = 0;
  virtual void RestoreMousePointer() = 0;
  // Reading after text was pasted into the active text document.
  virtual void UpdateReadingAfterPaste() = 0;
  // The windows' spoken feedback: a control's name or state.
  virtual void SpeakButtonName(const std::string& text) = 0;
  // The user's preference files, where the page view's settings are kept.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
};

// The document window's calls into the page view over the site and the
// open-documents table, which outlive it.
std::unique_ptr<docwindow::WindowPageViewPorts> MakeWindowPageViewPorts(PageViewSite& site,
                                                                        app::Documents& documents);

class ProgramPageView final : public Options::OptionsPages, public app::ViewActions {
 public:
  // The open-documents table, the frame's controls and the program's
  // window state outlive this object; the windows' neighbours, the
  // thumbnails and the program's neighbours are made after it and used
  // only while the whole program stands.
  ProgramPageView(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                  ThumbnailModule::ViewThumbnails& thumbnails, FrameControls& frame,
                  docwindow::WindowState& state, PageViewProgramPorts& program);
  // Lets the hidden controls go; before the program's end, while the UI
  // loop still stands.
  ~ProgramPageView() override;
  ProgramPageView(const ProgramPageView&) = delete;
  ProgramPageView& operator=(const ProgramPageView&) = delete;

  PageViewPorts& Ports();
  // The site over the host, the frame's controls and the colour decoder,
  // which the program hands to the page view's callers.
  PageViewSite& Site();

  // ---- Options::OptionsPages
  uint32_t ColorNumberToRGB(int16_t number) override;
  void SetImageBackgroundColor(int16_t number) override;
  int16_t AnchorSize() override;
  void SetAnchorSize(int16_t size) override;
  bool ImageScrollFrozen() override;
  void SetImageScrollFrozen(bool frozen) override;

  // ---- app::ViewActions, as the command sets ask them
  void BuildZoomCombos(bool forImage) override;
  void UpdateThumbnail(int16_t doc) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGEVIEWINSTALL_H
