// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/backcolor.h"

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/catalogue.h"
#include "platform/core/errors.h"

namespace BackColorModule {
namespace {

// Steps the background colour of text documents or page images and keeps the toolbar button's
// picture in line with it. The state shared by the methods is a cycle position: for text it is the
// colour number itself, for page images the colour number less 15. TweakBackColorButton and
// ShowBackColorOnButton set the position from the user's settings, and CycleBackColor moves it on
// from there without reading them again. The button is redrawn from position plus offset, while
// the settings hold full colour numbers, so each crossing between the two has to add or take off
// the 15.
constexpr int16_t kTextLast = 21;
constexpr int16_t kImageFirst = 15;
constexpr int16_t kImageLast = 6;  // positions 0-6: colours 15-21

// The picture of colour n is that of colour n + 1.
constexpr const char* kPictures[22] = {
    "BackColorDkBlue", "BackColorDkGreen", "BackColorDkCyan",  "BackColorDkRed",   "BackColorDkMagenta",
    "BackColorDkYellow", "BackColorGray",  "BackColorDkGray",  "BackColorBlue",    "BackColorGreen",
    "BackColorCyan",   "BackColorRed",     "BackColorMagenta", "BackColorYellow",  "BackColorWhite",
    "BackColorRose",   "BackColorPeach",   "BackColorSky",     "BackColorGray208", "BackColorSlate",
    "BackColorGranite", "BackColorBlack"};

}  // namespace

// The table is already shifted by one, so the colour indexes it directly: text colour 21 gives the
// last entry, black, which is the picture of colour 0. Page images wrap from 21 to 15 instead, and
// the picture of 15 is white, hence the special case.
std::string PictureForColour(int16_t colour, bool textDocument) {
  if (colour < 0 || colour > kTextLast) return {};
  // The last colour shows where the cycle wraps to.
  if (colour == kTextLast && !textDocument) return "BackColorWhite";
  return kPictures[colour];
}

BackColorButton::BackColorButton(Toolbars::ToolbarFrame& frame,
                                 Toolbars::ToolbarWindows& windows,
                                 Toolbars::ToolbarDocuments& documents, app::Modes& modes,
                                 PrefFileModule::PrefFiles& prefs)
    : frame_(frame), windows_(windows), documents_(documents), modes_(modes), prefs_(prefs) {}

void BackColorButton::EnableBackColorButton(bool enable) {
  zt::Guard("BackColorModule::EnableBackColorButton()",
            [&] { modes_.EnableToolbarButton(Toolbars::kBackColorButton, enable); });
}

void BackColorButton::SetBackColorButtonImage(int16_t colour, bool textDocument) {
  const std::string picture = PictureForColour(colour, textDocument);
  // A colour outside 0 to 21 leaves the buttons with the picture they have.
  if (picture.empty()) return;
  // Both button bars exist in a large and a small form, so up to four controls take the picture. A
  // form may be absent, or the user's layout may lack this button.
  for (int bar : {0, 1}) {
    for (bool small : {false, true}) {
      try {
        Toolbars::BarControl* c = frame_.ButtonBarControl(bar, small);
        if (c && c->HasButton("tlbBackColor")) c->SetImage("tlbBackColor", picture);
      } catch (const std::exception&) {
        // A bar that cannot take the picture keeps its own.
      }
    }
  }
}

// Expects a cycle position, not a colour number: position 3 is colour 3 for a text document and 18
// for a page image. It redraws the button without changing position_ or the settings.
void BackColorButton::ToggleBackColorButton(int16_t doc, int16_t cyclePosition) {
  zt::Guard("BackColorModule::ToggleBackColorButton()", [&] {
    if (doc <= 0) {
      EnableBackColorButton(false);
      return;
    }
    EnableBackColorButton(true);
    const bool picture = windows_.IsDisplayingPicture(doc);
    SetBackColorButtonImage(static_cast<int16_t>(cyclePosition + (picture ? kImageFirst : 0)), !picture);
  });
}

void BackColorButton::TweakBackColorButton() {
  zt::Guard("BackColorModule::TweakBackColorButton()", [&] {
    const int16_t doc = windows_.ActiveDocTag();
    if (doc > 0) {
      // An image colour of 18 becomes position 3, and ToggleBackColorButton adds the 15 back. With
      // no active document the old position is kept and the button is disabled.
      position_ = windows_.IsDisplayingPicture(doc)
                      ? static_cast<int16_t>(app::Settings.ImageBackgroundColor - kImageFirst)
                      : app::Settings.BackgroundColorNumber;
      EnableBackColorButton(true);
    } else {
      EnableBackColorButton(false);
    }
    ToggleBackColorButton(doc, position_);
  });
}

// The caller names the kind of document, so no window is asked, and whether the button is enabled
// stays as it was.
void BackColorButton::ShowBackColorOnButton(bool textDocument) {
  zt::Guard("BackColorModule::ShowBackColorOnButton()", [&] {
    const int16_t colour = textDocument ? app::Settings.BackgroundColorNumber : app::Settings.ImageBackgroundColor;
    position_ = textDocument ? colour : static_cast<int16_t>(colour - kImageFirst);
    SetBackColorButtonImage(colour, textDocument);
  });
}

void BackColorButton::CycleBackColor() {
  zt::Guard("BackColorModule::CycleBackColor()", [&] {
    const int16_t doc = windows_.ActiveDocTag();
    if (doc <= 0) return;
    const bool image = windows_.IsDisplayingPicture(doc);
    // Text position 21 steps to 22 and wraps to 0; image position 6 steps to 7 and wraps to 0,
    // which is colour 15. A stored image colour of 3 gives position -12, steps to -11 and also
    // restarts at 0.
    ++position_;
    // A stored colour outside the image cycle (an old numbering) starts it
    // again rather than stepping through colours that are not in it.
    if (image && (position_ > kImageLast || position_ < 0)) position_ = 0;
    if (!image && (position_ > kTextLast || position_ < 0)) position_ = 0;
    // Must follow the wrap, since a position past the end would find no picture and leave the old
    // one showing.
    ToggleBackColorButton(doc, position_);
    if (image) {
      app::Settings.ImageBackgroundColor = static_cast<int16_t>(position_ + kImageFirst);
      documents_.SetImageBackgroundColor(app::Settings.ImageBackgroundColor);
      return;
    }
    app::Settings.BackgroundColorNumber = position_;
    prefs_.SaveToPrefFile(varModule::SettingsKey("Colors"), "BackgroundColorNumber",
                          std::to_string(position_));
    for (int16_t w : windows_.OpenDocs()) {
      // Each window has a Guard of its own, so one that fails does not keep the rest from getting
      // the colour. Windows showing a page image are passed over, as the text colour is not
      // theirs.
      zt::Guard("BackColorModule::CycleBackColor()", [&] {
        if (!windows_.IsDisplayingPicture(w)) windows_.SetTextBackColor(w, position_);
      });
    }
  });
}

}  // namespace BackColorModule
