// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OTHERPANES_H
#define APP_OPTIONS_OTHERPANES_H

// The panes beside the General pane, made by number.

#include <cstdint>
#include <memory>
#include <string>

#include "app/options/frmoptions.h"

namespace Options {

std::unique_ptr<OptionsPane> MakeOtherPane(int16_t pane, frmOptions& form, zt::forms::Frame& frame);
// The text pane's working text and background colours are the same.
bool TextColoursClash(OptionsPane& textPane);
void SetMagnifierPreviewText(frmOptions& form, const std::string& text);

}  // namespace Options

#endif  // APP_OPTIONS_OTHERPANES_H
