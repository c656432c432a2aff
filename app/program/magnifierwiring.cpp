// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/magnifierwiring.h"

#include "app/pageview/frmhighlightdisplay.h"
#include "app/pageview/windowmagnifiersource.h"

namespace program {

struct ProgramMagnifier::Impl {
  pageview::WindowMagnifierSource source;
  pageview::MagnifierWindow window{source};
};

ProgramMagnifier::ProgramMagnifier() : d_(std::make_unique<Impl>()) {}
ProgramMagnifier::~ProgramMagnifier() = default;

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

}  // namespace program
