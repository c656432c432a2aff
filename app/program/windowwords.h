// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WINDOWWORDS_H
#define APP_PROGRAM_WINDOWWORDS_H

// What spelling, word prediction and extraction read of a document
// window's words: the document windows' own (app/docwindow/windowwords.h),
// named here for the wiring files that hand them on.

#include "app/docwindow/windowwords.h"

namespace program {

using docwindow::PageHasRecognisedText;
using docwindow::RecognisedTextOfPage;
using docwindow::RestoreShownPage;
using docwindow::SelectedWordsOf;

}  // namespace program

#endif  // APP_PROGRAM_WINDOWWORDS_H
