// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_BACKCOLOR_H
#define APP_TOOLBARS_BACKCOLOR_H

// The background-colour button (catalogue button 38, "tlbBackColor"):
// each click steps the background of the documents on through a cycle -
// every open text document through colours 0-21, the black-and-white page
// images through 15-21 - and stores it as the user's colour; the button's
// picture shows the colour the next click applies.  UI thread only.

#include <cstdint>
#include <string>

#include "app/frameface/modeactions.h"
#include "app/options/optionsports.h"
#include "app/toolbars/toolbarports.h"

namespace BackColorModule {

// The picture shown while colour number n is current (0-21); "" outside.
std::string PictureForColour(int16_t colour, bool textDocument);

class BackColorButton final : public app::BackColorSwitch, public Options::OptionsBackColor {
 public:
  // All outlive this object.
  BackColorButton(Toolbars::ToolbarFrame& frame, Toolbars::ToolbarWindows& windows,
                  Toolbars::ToolbarDocuments& documents, app::Modes& modes, PrefFileModule::PrefFiles& prefs);

  void CycleBackColor();
  // The button from the active document's colour.
  void TweakBackColorButton() override;
  void ToggleBackColorButton(int16_t doc, int16_t cyclePosition);
  void ShowBackColorOnButton(bool textDocument) override;
  void SetBackColorButtonImage(int16_t colour, bool textDocument);
  void EnableBackColorButton(bool enable) override;

  int16_t CyclePosition() const { return position_; }

 private:
  Toolbars::ToolbarFrame& frame_;
  Toolbars::ToolbarWindows& windows_;
  Toolbars::ToolbarDocuments& documents_;
  app::Modes& modes_;
  PrefFileModule::PrefFiles& prefs_;
  int16_t position_ = 0;
};

}  // namespace BackColorModule

#endif  // APP_TOOLBARS_BACKCOLOR_H
