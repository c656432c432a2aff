// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_READINGLANGUAGE_H
#define APP_READING_VOICES_READINGLANGUAGE_H

// The reading language, the switch to the voice of a language just before
// its text is spoken, and the two pronunciation lists every text read aloud
// passes through: the open document's own list ("pronunciations.srp" in its
// folder) first, then the list of the active voice and its language.
//
// List files: the voice's list is "<engine> <Language>.srp" (engine: the
// manufacturer, and the product when it differs) in the user folder, copied
// at first use from the factory copy in the common files folder.  The
// document's list is read only; the editors alone change lists.
//
// The procedures that switch a voice or use the lists are members of the
// program's Voices (voices.h), which owns the lists.
//
// The lists work on plain text (list mode false) or on text in the speech
// tag language (true: tags are passed over and every replacement comes
// back with its backslashes doubled).  Text that will be spoken is
// escaped and run in tag mode, so no list can make a live tag.

#include <cstdint>
#include <string>

namespace swaplex {
class CSwaplexCtrl;
}

namespace vocalonModule {

struct PronunciationListState {
  bool PronListOpen = false;
  std::string PronListEngine;
  int32_t PronListLanguage = 0;
  bool LocalPronListOpen = false;
  std::string LocalPronListFile;
};
// A language id as the reading language keeps it: English 9; German,
// Spanish, French, Italian, Dutch and Swedish their full ids; else as given.
int32_t MapReadingLanguage(int32_t language);
int32_t LanguageIdFromName(const std::string& name);
std::string GetLanguageName(int32_t id);
std::string GetLanguageDisplayName(int32_t id);
// One list applied to a text: every match spliced in, a replacement never
// searched again.
std::string RewriteWithList(const swaplex::CSwaplexCtrl& list, const std::string& text);

}  // namespace vocalonModule

namespace app {
// The reading language (Settings.ReadingLanguage_v8 holds it).
int32_t ReadingLanguage();
}  // namespace app

#endif  // APP_READING_VOICES_READINGLANGUAGE_H
