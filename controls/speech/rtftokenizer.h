// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_RTFTOKENIZER_H
#define CONTROLS_SPEECH_RTFTOKENIZER_H

// The speech control's names for the program's one RTF tokenizer
// (platform/rtf/tokenizer.h).

#include "platform/rtf/tokenizer.h"

namespace vocalon {

using CRTFTokenizer = zt::rtf::Tokenizer;
using RTFToken = zt::rtf::Token;
using RTFTokenType = zt::rtf::TokenType;

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_RTFTOKENIZER_H
