// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/magnifierwiring.h"

#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/magnifiercommands.h"
#include "app/pageview/windowmagnifiersource.h"

namespace program {
namespace {

// The frame's preparing of the page, as the magnifier's command asks it,
// and its window, to which the magnifier's keys go on.
class CommandFrame final : public pageview::MagnifierCommandFrame,
                           public pageview::MagnifierMainWindow {
 public:
  explicit CommandFrame(mainframe::FrameSide& side) : side_(side) {}
  void PrepareForCommand() override { side_.PrepareForCommand(); }
  zt::forms::Form* MainWindow() override { return side_.Frame(); }

 private:
  mainframe::FrameSide& side_;
};

}  // namespace

struct MagnifierParts::Impl {
  Impl(pageview::PageViewSite& site, mainframe::FrameSide& side) : frame(side), source(site, frame) {}
  CommandFrame frame;
  pageview::WindowMagnifierSource source;
};

MagnifierParts::MagnifierParts(pageview::PageViewSite& site, mainframe::FrameSide& side)
    : parts(std::make_unique<Impl>(site, side)) {}
MagnifierParts::~MagnifierParts() = default;

ProgramMagnifier::ProgramMagnifier(pageview::PageViewSite& site, mainframe::FrameSide& side)
    : MagnifierParts(site, side), pageview::MagnifierWindow(parts->source) {}
ProgramMagnifier::~ProgramMagnifier() = default;

void ProgramMagnifier::AddCommands(app::CommandRegistry& commands) {
  pageview::AddMagnifierCommands(commands, *this, parts->frame);
}

}  // namespace program
