// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_PRONUNCIATIONLISTS_H
#define APP_READING_VOICES_PRONUNCIATIONLISTS_H

// The two pronunciation lists a Voices object owns, with their state;
// seen only by the voices' own files.

#include "app/reading/voices/readinglanguage.h"
#include "controls/replacelist/cswaplexctrl.h"

namespace vocalonModule {

struct PronunciationLists {
  swaplex::CSwaplexCtrl voice;
  swaplex::CSwaplexCtrl local;
  PronunciationListState state;
};

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_PRONUNCIATIONLISTS_H
