// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_NOTEDEFAULTS_H
#define APP_EXTRACTION_NOTEDEFAULTS_H

// The user's default note options: font, colours and reading order of new
// sticky and text notes, and their initial widths (magnitude in 1/300
// inch; > 0 a fixed width, 0 or less automatic).  Loaded from the user's
// preference file with the user's settings, saved by the note options
// dialog; a document without note options of its own takes them.  The
// setters only assign.  UI thread only.

#include <cstdint>

#include "app/docwindow/data/noteoptions.h"

namespace PrefFileModule {
class PendingWrites;
class PrefFiles;
}

namespace Extraction {

struct NoteDefaultOptions {
  NoteDefaultOptions();
  app::NoteOptionValues values;
  int16_t StickyAnnInitialWidth = 600;
  int16_t TextAnnInitialWidth = -600;
};

// The user's default note options as the document windows ask them: a
// document without note options of its own takes the values, a new note
// its kind's initial width.
class WindowNoteDefaults {
 public:
  virtual ~WindowNoteDefaults() = default;
  virtual app::NoteOptionValues UserNoteDefaults() = 0;
  virtual int16_t StickyInitialWidth() = 0;
  virtual int16_t TextInitialWidth() = 0;
};

// The fifteen values in their order; a missing value is written back as
// its default (into pending when handed it), one that does not read as its
// type gives the default.
void LoadNoteOptionsFromUserPrefs(NoteDefaultOptions& model, PrefFileModule::PrefFiles& prefs,
                                  PrefFileModule::PendingWrites* pending = nullptr);
void SaveNoteOptionsToUserPrefs(const NoteDefaultOptions& model, PrefFileModule::PrefFiles& prefs);

// What a reading-order text stands for, written as the lists show it; ""
// for a text that is none of them.
std::string TranslateReadingOrder(const std::string& text);

}  // namespace Extraction

#endif  // APP_EXTRACTION_NOTEDEFAULTS_H
