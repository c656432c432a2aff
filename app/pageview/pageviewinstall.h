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
#include "app/toolbars/directinput.h"
#include "app/toolbars/toolbarports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Documents;
class MousePointer;
class SpeechPorts;
}
namespace docwindow {
class DocWindowPorts;
class WindowPageViewPorts;
struct WindowState;
}  // namespace docwindow
namespace ThumbnailModule {
class ViewThumbnails;
}
namespace zones {
class ZonesFace;
}

namespace pageview {

class FrameControls;
class PageViewPorts;
class PageViewSite;

// The find-and-replace dialog as the page view's Esc and key handling
// see it.
class PageViewSearch {
 public:
  virtual ~PageViewSearch() = default;
  // Its search runs; asked to stop, it stops at its next check.
  virtual bool SearchRunning() const = 0;
  virtual void InterruptSearch() = 0;
  // It or the find-object dialog is open.
  virtual bool FindDialogsOpen() const = 0;
};

// The program's parts the page view asks that the document windows'
// neighbours do not reach; all outlive the page view.
struct PageViewProgramParts {
  // The zone and header/footer editors: an adjustment under way dropped.
  zones::ZonesFace& zones;
  PageViewSearch& search;
  app::MousePointer& pointers;
  // The windows' spoken feedback: a control's name or state.
  app::SpeechPorts& feedback;
  // The user's preference files, where the page view's settings are kept.
  PrefFileModule::PrefFiles& prefs;
};

// The document window's calls into the page view over the site and the
// open-documents table, which outlive it.
std::unique_ptr<docwindow::WindowPageViewPorts> MakeWindowPageViewPorts(PageViewSite& site,
                                                                        app::Documents& documents);

class ProgramPageView final : public Options::OptionsPages,
                              public Toolbars::ToolbarDocuments,
                              public app::ViewActions,
                              public DirectInputModule::GamePadPage {
 public:
  // The open-documents table, the frame's controls and the program's
  // window state outlive this object; the windows' neighbours, the
  // thumbnails and the program's neighbours are made after it and used
  // only while the whole program stands.
  ProgramPageView(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                  ThumbnailModule::ViewThumbnails& thumbnails, FrameControls& frame,
                  docwindow::WindowState& state, const PageViewProgramParts& program);
  // Lets the hidden controls go; before the program's end, while the UI
  // loop still stands.
  ~ProgramPageView() override;
  ProgramPageView(const ProgramPageView&) = delete;
  ProgramPageView& operator=(const ProgramPageView&) = delete;

  PageViewPorts& Ports();
  // The site over the host, the frame's controls and the colour decoder,
  // which the program hands to the page view's callers.
  PageViewSite& Site();

  // ---- Options::OptionsPages (and Toolbars::ToolbarDocuments: the
  // background-colour button's)
  uint32_t ColorNumberToRGB(int16_t number) override;
  void SetImageBackgroundColor(int16_t number) override;
  int16_t AnchorSize() override;
  void SetAnchorSize(int16_t size) override;
  bool ImageScrollFrozen() override;
  void SetImageScrollFrozen(bool frozen) override;

  // ---- app::ViewActions, as the command sets ask them
  void BuildZoomCombos(bool forImage) override;
  void UpdateThumbnail(int16_t doc) override;

  // ---- DirectInputModule::GamePadPage: the game pad on the active
  // window's page and on the thumbnails of a window
  void ThumbnailButton(int16_t doc, int button, bool pressed) override;
  void ThumbnailDirection(int16_t doc, int direction) override;
  void ActivateNextDocument() override;
  void MoveSelectionUpDown(bool up) override;
  void MoveSelectionRight() override;
  void MoveSelectionLeft() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGEVIEWINSTALL_H
