// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_RTFPARSER_H
#define CONTROLS_SPEECH_RTFPARSER_H

// The speech control's name for the program's one RTF reader
// (platform/rtf/parser.h).

#include "platform/rtf/parser.h"

namespace vocalon {

using CRTFParser = zt::rtf::Parser;

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_RTFPARSER_H
