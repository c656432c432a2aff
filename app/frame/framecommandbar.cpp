// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framecommandbar.h"

#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/frame/commandbarevents.h"
#include "app/frame/commandbarports.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarview.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace mainframe {

// Builds the command bar control from its catalogue and joins it to a view on the frame, a binder,
// an event receiver and the menu seam, all owned here. Load makes the control first, since the
// view and the seam are built on a reference to it. The destructor takes the links apart again
// before the members go. Members die in reverse order of declaration, so the control outlives the
// others.
struct FrameCommandBar::Impl {
  explicit Impl(CommandDispatcher& dispatcher) : events(dispatcher) {}
  std::unique_ptr<zt::commandbar::Tavrix> bar;
  std::unique_ptr<zt::commandbar::CommandBarView> view;
  CommandBarEvents events;
  CommandBinder binder;
  // The core's captions and run-time menus on this bar.
  std::unique_ptr<TavrixCommandBarPorts> seam;
};

FrameCommandBar::FrameCommandBar(CommandDispatcher& dispatcher)
    : d_(std::make_unique<Impl>(dispatcher)) {}

// The seam and the view go before the control they refer to. The events and the binder are
// destroyed before the control, so it must let go of both first. The control is null when the
// catalogue could not be read.
FrameCommandBar::~FrameCommandBar() {
  d_->seam.reset();
  if (d_->bar) {
    d_->bar->Unadvise(&d_->events);
    d_->bar->SetBinder(nullptr);
  }
  d_->view.reset();
}

std::unique_ptr<FrameCommandBar> FrameCommandBar::Load(zt::forms::MdiForm& frame,
                                                       const std::string& cataloguePath,
                                                       const std::string& iconFolder,
                                                       CommandDispatcher& dispatcher) {
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<FrameCommandBar> result(new FrameCommandBar(dispatcher));
  try {
    result->d_->bar =
        std::make_unique<zt::commandbar::Tavrix>(zt::commandbar::ReadCatalogue(cataloguePath));
  } catch (const zt::Error& e) {
    const std::string text = "The menus cannot be built: " + e.Description();
    // Without a message box the core's message goes to the log by itself.
    if (zt::GetNoticeSink()) OCR::WriteLogLine(text);
    app::ShowCoreMessage(text, app::kMbOk | app::kMbCritical);
    return nullptr;
  }
  // From here the control exists, which Bar, View and Menus rely on when they dereference without
  // a check.
  Impl& d = *result->d_;
  d.view = std::make_unique<zt::commandbar::CommandBarView>(*d.bar, frame, iconFolder);
  d.bar->SetBinder(&d.binder);
  d.bar->Advise(&d.events);
  d.seam = std::make_unique<TavrixCommandBarPorts>(*d.bar);
  return result;
}

zt::commandbar::Tavrix& FrameCommandBar::Bar() const { return *d_->bar; }
zt::commandbar::CommandBarView& FrameCommandBar::View() const { return *d_->view; }
app::CommandBarPorts& FrameCommandBar::Menus() const { return *d_->seam; }

}  // namespace mainframe
