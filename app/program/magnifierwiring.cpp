// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/magnifierwiring.h"

#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/frmhighlightdisplay.h"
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

struct ProgramMagnifier::Impl {
  Impl(pageview::PageViewSite& site, mainframe::FrameSide& side) : frame(side), source(site, frame) {}
  CommandFrame frame;
  pageview::WindowMagnifierSource source;
  pageview::MagnifierWindow window{source};
};

ProgramMagnifier::ProgramMagnifier(pageview::PageViewSite& site, mainframe::FrameSide& side)
    : d_(std::make_unique<Impl>(site, side)) {}
ProgramMagnifier::~ProgramMagnifier() = default;

void ProgramMagnifier::AddCommands(app::CommandRegistry& commands) {
  pageview::AddMagnifierCommands(commands, *this, d_->frame);
}

bool ProgramMagnifier::Loaded() const { return d_->window.Loaded(); }
bool ProgramMagnifier::MagnifySpokenWordOn() { return Loaded(); }
void ProgramMagnifier::ToggleMagnifySpokenWord() { d_->window.Toggle(); }
void ProgramMagnifier::Unload() { d_->window.Unload(); }

void ProgramMagnifier::MagnifyImageWord(int32_t word) { d_->window.DisplayImageWord(word); }
void ProgramMagnifier::MagnifyTextWord(int32_t first, int32_t last, const std::u32string& readingText) {
  d_->window.DisplayTextWord(first, last, readingText);
}
void ProgramMagnifier::MagnifyWordString(const std::string& text) { d_->window.DisplayWordString(text); }
void ProgramMagnifier::RaiseMagnifier() { d_->window.SetTopmost(); }
void ProgramMagnifier::ApplyChangedSettings() { d_->window.ApplyChangedSettings(); }
void ProgramMagnifier::HideMagnifier(bool force) { d_->window.HideMagnifier(force); }

bool ProgramMagnifier::MagnifierShown() { return d_->window.Loaded(); }
void ProgramMagnifier::InvalidateMagPicture() { d_->window.InvalidateMagPicture(); }
void ProgramMagnifier::ClearMagnifier() { d_->window.ClearMagnifier(); }
void ProgramMagnifier::ShowMagnifier() { d_->window.ShowMagnifier(); }
void ProgramMagnifier::BringToTop() { d_->window.ShowMagnifier(); }
void ProgramMagnifier::HideMagnifier() { HideMagnifier(false); }

}  // namespace program
