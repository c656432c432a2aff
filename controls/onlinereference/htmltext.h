// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_HTMLTEXT_H
#define CONTROLS_ONLINEREFERENCE_HTMLTEXT_H

// The text a reader sees in a word of a page: character references decoded
// by the HTML library's one decoder (htmlentities.h), everything else as
// it stands.

#include "controls/common/html/htmlentities.h"

namespace lexiqua {

using ctlcommon::DecodeHtmlText;
using ctlcommon::DecodeReference;

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_HTMLTEXT_H
