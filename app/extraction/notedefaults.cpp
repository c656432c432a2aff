// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/notedefaults.h"

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Extraction {

// Carries the default note options between a NoteDefaultOptions and the user's preference file.
// Loading fills the struct entry by entry and saving writes the same entries back as text, under
// one key for sticky notes and one for text notes. The two sides share nothing but these keys and
// entry names, so a name changed in one must change in the other. A separate lookup brings
// reading-order texts to their list spelling; neither loading nor saving runs it.
NoteDefaultOptions::NoteDefaultOptions() {
  values.stickyFontName = "Times New Roman";
  values.textFontName = "Times New Roman";
}

namespace {

// Built at each call, not held in a static, so a load or save uses the key SettingsKey gives at
// that moment.
std::string StickyKey() { return varModule::SettingsKey("StickyNotes"); }
std::string TextKey() { return varModule::SettingsKey("TextNotes"); }

// Each read gets a guard call of its own, all under the one label, so the label alone does not
// tell which entry was being read.
template <typename F>
void Step(F&& f) {
  zt::Guard("Imaging::LoadNoteOptionsFromUserPrefs()", std::forward<F>(f));
}

}  // namespace

// The fallback font names and widths repeat those set by the constructor and the header's
// initialisers; change them together. Sticky notes have eight entries and text notes seven, as
// text notes have no BackgroundColor.
void LoadNoteOptionsFromUserPrefs(NoteDefaultOptions& m, PrefFileModule::PrefFiles& prefs,
                                  PrefFileModule::PendingWrites* p) {
  app::NoteOptionValues& v = m.values;
  const std::string s = StickyKey(), t = TextKey();
  Step([&] { v.stickyFontName = prefs.GetFromPrefFile(s, "FontName", "Times New Roman", p); });
  Step([&] { v.stickyFontSize = prefs.GetIntFromPrefFile(s, "FontSize", 12, p); });
  Step([&] { v.stickyFontBold = prefs.GetBoolFromPrefFile(s, "FontBold", true, p); });
  Step([&] { v.stickyFontItalic = prefs.GetBoolFromPrefFile(s, "FontItalic", false, p); });
  Step([&] { v.stickyForeColor = prefs.GetIntFromPrefFile(s, "TextColor", 0, p); });
  Step([&] { v.stickyBackColor = prefs.GetIntFromPrefFile(s, "BackgroundColor", 14, p); });
  Step([&] { v.stickyReadingOrder = prefs.GetFromPrefFile(s, "ReadingOrder", "After Secondary Text", p); });
  // 600 is above 0, so the fallback is a fixed width of 600 / 300 = 2 inches.
  Step([&] { m.StickyAnnInitialWidth = prefs.GetIntFromPrefFile(s, "InitialWidth", 600, p); });
  Step([&] { v.textFontName = prefs.GetFromPrefFile(t, "FontName", "Times New Roman", p); });
  Step([&] { v.textFontSize = prefs.GetIntFromPrefFile(t, "FontSize", 12, p); });
  Step([&] { v.textFontBold = prefs.GetBoolFromPrefFile(t, "FontBold", true, p); });
  Step([&] { v.textFontItalic = prefs.GetBoolFromPrefFile(t, "FontItalic", false, p); });
  Step([&] { v.textForeColor = prefs.GetIntFromPrefFile(t, "TextColor", 9, p); });
  Step([&] { v.textReadingOrder = prefs.GetFromPrefFile(t, "ReadingOrder", "In Place", p); });
  // The negative fallback means automatic width, while its magnitude still holds 2 inches.
  Step([&] { m.TextAnnInitialWidth = prefs.GetIntFromPrefFile(t, "InitialWidth", -600, p); });
}

void SaveNoteOptionsToUserPrefs(const NoteDefaultOptions& m, PrefFileModule::PrefFiles& prefs) {
  const app::NoteOptionValues& v = m.values;
  const std::string s = StickyKey(), t = TextKey();
  // Values arrive here already turned into text; the widths keep their sign, since "-600" and
  // "600" differ in mode and not in size.
  auto save = [&prefs](const std::string& key, const char* name, const std::string& value) {
    zt::Guard("Imaging::SaveNoteOptionsToUserPrefs()",
              [&] { prefs.SaveToPrefFile(key, name, value); });
  };
  save(s, "FontName", v.stickyFontName);
  save(s, "FontSize", std::to_string(v.stickyFontSize));
  save(s, "FontBold", zt::vb::BoolText(v.stickyFontBold));
  save(s, "FontItalic", zt::vb::BoolText(v.stickyFontItalic));
  save(s, "TextColor", std::to_string(v.stickyForeColor));
  save(s, "BackgroundColor", std::to_string(v.stickyBackColor));
  save(s, "ReadingOrder", v.stickyReadingOrder);
  save(s, "InitialWidth", std::to_string(m.StickyAnnInitialWidth));
  save(t, "FontName", v.textFontName);
  save(t, "FontSize", std::to_string(v.textFontSize));
  save(t, "FontBold", zt::vb::BoolText(v.textFontBold));
  save(t, "FontItalic", zt::vb::BoolText(v.textFontItalic));
  save(t, "TextColor", std::to_string(v.textForeColor));
  save(t, "ReadingOrder", v.textReadingOrder);
  save(t, "InitialWidth", std::to_string(m.TextAnnInitialWidth));
}

// Compares without regard to case but returns the table's own spelling, so "in place" gives "In
// Place". Callers must be ready for the empty result.
std::string TranslateReadingOrder(const std::string& text) {
  static const char* const kOrders[] = {"In Place",           "Before Primary Text", "After Primary Text",
                                        "Before Secondary Text", "After Secondary Text", "Manual",
                                        "Never Read"};
  for (const char* o : kOrders)
    if (zt::text::EqualsNoCase(text, o)) return o;
  return {};
}

}  // namespace Extraction
