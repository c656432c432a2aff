// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/usersettings.h"

#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace app {

// Loads the stored settings of the user and the machine into global variables by walking a table
// of numbered rows. BuildTable describes the rows, Load reads and converts one value, and
// LoadSettings runs them in order, calling a row's follow-up once its values are in. The order
// matters, because later defaults and follow-ups read variables that earlier rows filled. Writes
// gather in a SettingsWrites and are committed after the last row. InitStrings must run first, as
// row 66 takes its value names from RMBItemNames; SettingsRows walks the same table to list names
// and defaults.
UserSettings Settings;
DerivedSettings Derived;
ProgramPaths HelpPaths;
std::array<std::string, kRmbItemCount> RMBItemNames;
std::string LineFeed;

}  // namespace app

namespace varModule {
namespace {

using app::Settings;
using zt::vb::TextValue;

// kUser values go through PrefFiles and kMachine values through GetRegistrySetting, and each store
// has its own list of gathered writes.
enum class Store { kUser, kMachine };
// How the stored text becomes the variable: read as Boolean or int by the
// store's typed reader, or read as text and converted here.
enum class Type { kBool, kInt, kText, kTextBool, kTextInt, kTextLong, kTextReal, kTextIntReal, kColor };
using Target = std::variant<std::monostate, bool*, int16_t*, int32_t*, double*, std::string*>;

// Whom a load hands its follow-ups and asks its checks and defaults, and
// where its writes gather.
struct Around {
  // Row 9 tests this before building the dictionary menus and row 65 before setting captions; the
  // rest of the load does not need a bar.
  app::CommandBarPorts* menus;  // null: no command bar
  const app::SettingsOwners& owners;
  // Shared by the whole walk, so that defaults and converted numbers from different rows are
  // committed together at the end.
  SettingsWrites& writes;
  PrefFileModule::PrefFiles& prefs;
};

// One stored value and the variable it fills. The default is a function rather than a value, so it
// is worked out when the row loads and not when the table is built.
struct Value {
  std::string name;
  Store store;
  Type type;
  std::function<TextValue(const app::SettingsOwners&)> defaultValue;
  Target target;
};

// A row with an empty group and no values is a pure step: it exists for its follow-up and its
// place in the order.
struct Row {
  // Row 66 is recognised by this number in NameOf and LoadSettings, so renumbering it means
  // changing those tests as well.
  int number;
  std::string group;
  std::string key;  // SettingsKey(group)
  std::vector<Value> values;
  // What follows at once; given the texts the row read, in order.
  std::function<void(const std::vector<std::string>&, const Around&)> then;
};

// For a fixed default: the value is moved into the function and handed out unchanged at each load.
Value V(std::string name, Store store, Type type, TextValue def, Target target) {
  return Value{std::move(name), store, type,
               [def = std::move(def)](const app::SettingsOwners&) { return def; }, target};
}
// For a default that depends on the program's state. It runs inside the row, so it sees what
// earlier rows loaded, as row 7 does with the result of row 6.
Value VF(std::string name, Store store, Type type, std::function<TextValue()> def,
         Target target) {
  return Value{std::move(name), store, type,
               [def = std::move(def)](const app::SettingsOwners&) { return def(); }, target};
}
// A default one of the owners of a rule answers.
Value VQ(std::string name, Store store, Type type,
         std::function<TextValue(const app::SettingsOwners&)> def, Target target) {
  return Value{std::move(name), store, type, std::move(def), target};
}

// Short names that keep the table's lines readable; U and M say which store a value lives in.
constexpr Store U = Store::kUser;
constexpr Store M = Store::kMachine;

// The tables of highlighters run in parallel: index i means the same highlighter here, in the
// names, defaults and commands, and in Settings.HighlightIndent, HighlightEnable and
// HighlightInsert. The fifth is stored as "Peach" in these stems but as "Orange" in its name
// value, and changing either spelling would lose what users have stored.
const char* const kHighlightStems[app::kHighlightCount] = {
    "YellowHighlight", "GreenHighlight", "CyanHighlight", "MagentaHighlight",
    "PeachHighlight",  "GrayHighlight",  "RedCircle",     "BlueCircle"};
const char* const kHighlightNameValues[app::kHighlightCount] = {
    "YellowHighlightName", "GreenHighlightName", "CyanHighlightName", "MagentaHighlightName",
    "OrangeHighlightName", "GrayHighlightName",  "RedCircleName",     "BlueCircleName"};
const char* const kHighlightNameDefaults[app::kHighlightCount] = {
    "Yellow highlight", "Green highlight", "Cyan highlight", "Magenta highlight",
    "Orange highlight", "Gray highlight",  "Red circle",     "Blue circle"};
// The bar's ids of the highlighters' commands, which the settings caption.
const char* const kHighlightCommands[app::kHighlightCount] = {
    "mnuHighlightYellow",  "mnuHighlightGreen",  "mnuHighlightCyan",
    "mnuHighlightMagenta", "mnuHighlightColorX", "mnuHighlightColorY",
    "mnuHighlightCircleRed", "mnuHighlightCircleBlue"};

// The text kept when it equals one of the list (without regard to case),
// written as the list writes it; otherwise the fallback.
std::string OneOf(const std::string& text, std::initializer_list<const char*> list,
                  const char* fallback) {
  // Both sides are folded for the comparison but the list's own item is returned, so a stored
  // "word" becomes "Word" and later code can compare exactly.
  for (const char* item : list) {
    if (zt::text::Fold(text) == zt::text::Fold(item)) return item;
  }
  return fallback;
}

void ReportRow() { LexicalModule::ErrorReporter(false, "LoadSettings"); }

// A converted text; the default (converted) when the text does not convert.
template <typename T, typename F>
T Converted(const std::string& text, const std::string& fallback, F convert) {
  // The error is captured before the report and cleared after it, so the load goes on with no
  // pending error. The second conversion stands outside the try: a default that does not convert
  // throws to the caller and ends the row.
  try {
    return convert(text);
  } catch (const zt::Error&) {
    zt::CaptureCurrentException();
    ReportRow();
    zt::ClearPendingError();
    return convert(fallback);
  }
}

// Both stores get the default and the list for gathered writes, so nothing read here has to be
// committed on its own.
std::string ReadText(const Row& row, const Value& v, const TextValue& def, const Around& a) {
  if (v.store == Store::kMachine) return GetRegistrySetting(row.key, v.name, def, false, &a.writes.machine);
  return a.prefs.GetFromPrefFile(row.key, v.name, def, &a.writes.user);
}

// The caller passes the value in three forms and the type of the target picks one. The 16-bit and
// 32-bit targets convert the number again, so the target's own range holds whatever the Type of
// the value said.
void Assign(const Target& target, bool b, double number, const std::string& text) {
  // The lambda is compiled once for each pointer type, and if constexpr drops the branches that
  // would not fit that type.
  std::visit(
      [&](auto p) {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, bool*>) *p = b;
        else if constexpr (std::is_same_v<P, int16_t*>) *p = zt::vb::CInt(number);
        else if constexpr (std::is_same_v<P, int32_t*>) *p = zt::vb::CLng(number);
        else if constexpr (std::is_same_v<P, double*>) *p = number;
        else if constexpr (std::is_same_v<P, std::string*>) *p = text;
        // std::monostate: the row passes the text on and keeps nothing.
      },
      target);
}

// Reads one value into its variable; the text it stands for is returned.
std::string Load(const Row& row, const Value& v, const Around& a) {
  // The default is worked out before the store is read, even when a stored value exists. So
  // defaults that ask an owner, such as the scanner's, are asked at each load.
  const TextValue def = v.defaultValue(a.owners);
  // Left as a function so that the cases using a typed reader do not also read the text.
  auto readText = [&] { return ReadText(row, v, def, a); };
  // Refers to text obtained from def, which therefore has to live as long as this function uses d.
  const std::string& d = def.Text();
  std::string text;
  bool b = false;
  double number = 0;
  switch (v.type) {
    // The user's store has its own Boolean reader, while the machine's store gives text that is
    // converted here. The returned text is written afresh from the result, so callers see one
    // spelling.
    case Type::kBool:
      if (v.store == Store::kUser) {
        b = a.prefs.GetBoolFromPrefFile(row.key, v.name, zt::vb::CBool(d), &a.writes.user);
      } else {
        b = Converted<bool>(readText(), d,
                            [](const std::string& s) { return zt::vb::CBool(s); });
      }
      text = zt::vb::BoolText(b);
      break;
    case Type::kInt:
      if (v.store == Store::kUser) {
        number = a.prefs.GetIntFromPrefFile(row.key, v.name, zt::vb::CInt(d), &a.writes.user);
      } else {
        number = Converted<int16_t>(readText(), d,
                                    [](const std::string& s) { return zt::vb::CInt(s); });
      }
      text = zt::vb::CStr(number);
      break;
    case Type::kText:
      text = readText();
      break;
    case Type::kTextBool:
      b = Converted<bool>(readText(), d,
                          [](const std::string& s) { return zt::vb::CBool(s); });
      text = zt::vb::BoolText(b);
      break;
    // Both types convert in the same way, to a whole number of 16 bits; the target then decides
    // how the number is kept.
    case Type::kTextInt:
    case Type::kTextIntReal:
      number = Converted<int16_t>(readText(), d,
                                  [](const std::string& s) { return zt::vb::CInt(s); });
      text = zt::vb::CStr(number);
      break;
    // The 32-bit conversion, for values such as window positions that can pass 32767.
    case Type::kTextLong:
      number = Converted<int32_t>(readText(), d,
                                  [](const std::string& s) { return zt::vb::CLng(s); });
      text = zt::vb::CStr(number);
      break;
    // Does not go through Converted, so there is no fallback to the default: the number is what
    // Val makes of the text, and the text itself is returned as read.
    case Type::kTextReal:
      text = readText();
      number = zt::vb::Val(text);
      break;
    // ColorNumberSetting may first map an old colour number, and text it cannot map comes back
    // unchanged, so that the conversion here reports it and takes the default. It reads the user's
    // store whatever the value's store says.
    case Type::kColor:
      number = Converted<int16_t>(ColorNumberSetting(a.prefs, row.key, v.name, zt::vb::CInt(d), &a.writes.user), d,
                                  [](const std::string& s) { return zt::vb::CInt(s); });
      text = zt::vb::CStr(number);
      break;
  }
  // Comes after the conversions, so a value that throws on the way leaves its variable as it was.
  Assign(v.target, b, number, text);
  return text;
}

// The rows in load order, made afresh for each walk over them: they point
// at the setting variables and keep nothing between loads.
std::vector<Row> BuildTable() {
  using T = Type;
  // Refers to the global Settings, which is why the lambdas below can keep &s after this function
  // has returned.
  auto& s = Settings;
  std::vector<Row> rows;
  // The general way to add a row, for a follow-up that needs the owners, the gathered writes or
  // the menus.
  auto addWith = [&](int n, std::string group, std::vector<Value> values,
                     std::function<void(const std::vector<std::string>&, const Around&)> then) {
    // Made before the next line moves group away. Steps have no group and get an empty key.
    std::string key = group.empty() ? std::string() : SettingsKey(group);
    rows.push_back(Row{n, std::move(group), std::move(key), std::move(values), std::move(then)});
  };
  // For follow-ups that need the texts at most; the wrapper drops the Around argument.
  auto add = [&](int n, std::string group, std::vector<Value> values,
                 std::function<void(const std::vector<std::string>&)> then = {}) {
    std::function<void(const std::vector<std::string>&, const Around&)> alone;
    // An empty follow-up must stay empty. Wrapped, it would pass the test for row.then in
    // LoadSettings and throw when called.
    if (then) {
      alone = [then = std::move(then)](const std::vector<std::string>& texts, const Around&) {
        then(texts);
      };
    }
    addWith(n, std::move(group), std::move(values), std::move(alone));
  };
  auto step = [&](int n, std::function<void()> then) {
    add(n, "", {}, [then = std::move(then)](const std::vector<std::string>&) { then(); });
  };
  auto stepWith = [&](int n, std::function<void(const Around&)> then) {
    addWith(n, "", {}, [then = std::move(then)](const std::vector<std::string>&, const Around& a) {
      then(a);
    });
  };

  // Row 1, the recent-files menu, is the toolbars': they load it as they
  // are built, right after every load of the settings.
  add(2, "User", {V("LogEvents", U, T::kBool, false, &app::LogEvents)});
  add(3, "User", {V("LogMaxDays", U, T::kInt, 5, &app::LogMaxDays)});
  // Reports a missing user name but does not stop the load; the rows after it still run.
  step(4, [] {
    if (app::CurrentUserName.empty())
      LexicalModule::ErrorReporter(false, "LoadSettings: No user name");
  });
  // Stands after rows 2 and 3, so LogEvents and LogMaxDays already hold this user's values when
  // the log-on is recorded.
  stepWith(5, [](const Around& a) {
    UserLog::logUserEventError(kUsageLoggedIn, app::CurrentUserName, "");
    a.owners.users.LogServerEvent(kUsageLoggedIn, app::CurrentUserName);
  });
  // A stored number that does not belong to language 9 becomes 0, and so does one whose check
  // throws, because keep starts as false. For example, 12 lies in the range 10 to 14 of language
  // 12 and is replaced by 0.
  add(6, "User", {V("DictionaryInUse", U, T::kInt, 0, &s.DictionaryInUse)},
      [&s](const std::vector<std::string>&) {
        bool keep = false;
        zt::Guard("LoadSettings", [&] { keep = DictionaryMatchesLanguage(s.DictionaryInUse, 9); });
        if (!keep) s.DictionaryInUse = 0;
      });
  // Without a stored value the English dictionary follows DictionaryInUse as row 6 left it, so
  // this row cannot move above that one.
  add(7, "Dictionary",
      {VF("EnglishDictionary", U, T::kInt, [&s] { return TextValue(int(s.DictionaryInUse)); },
          &s.EnglishDictionary)});
  // Each default is the first number of a range that DictionaryMatchesLanguage accepts for its
  // language, such as 36 for German, whose ranges begin with 36 to 38.
  add(8, "Dictionary",
      {V("FrenchDictionary", U, T::kInt, 10, &s.FrenchDictionary),
       V("GermanDictionary", U, T::kInt, 36, &s.GermanDictionary),
       V("ItalianDictionary", U, T::kInt, 42, &s.ItalianDictionary),
       V("SpanishDictionary", U, T::kInt, 20, &s.SpanishDictionary),
       V("DutchDictionary", U, T::kInt, 30, &s.DutchDictionary)});
  // Needs rows 6 to 8, which fill the dictionary numbers. The menus are built between choosing the
  // current dictionary and loading the picture dictionaries.
  addWith(9, "", {}, [](const std::vector<std::string>&, const Around& a) {
    a.owners.dictionaries.SetCurrentDictionary(-1);
    if (a.menus) BuildDictMenus(*a.menus);
    a.owners.dictionaries.LoadPictureDictionaries(true, &a.writes.user);
  });
  // The six primary language numbers that DictionaryMatchesLanguage also knows. It comes before
  // row 12, which takes the English voice from LanguageVoiceChoice.
  stepWith(10, [](const Around& a) {
    for (int32_t lang : {9, 12, 10, 7, 19, 16}) a.owners.voices.LoadLanguageVoice(lang, &a.writes.user);
  });
  add(11, "User", {V("Volume", M, T::kInt, 70, &s.Volume)});
  // The message voice is set from the English choice whatever the reading language is. The voice
  // for the reading language is activated last, after the speaker has been switched to that
  // language.
  addWith(12, "Speech", {V("ReadingLanguage_v8", U, T::kInt, 9, &s.ReadingLanguage_v8)},
      [&s](const std::vector<std::string>&, const Around& a) {
        const int32_t lang = s.ReadingLanguage_v8;
        auto& sink = a.owners.voices;
        sink.ChangeReadingLanguage(lang);
        sink.SetMessageVoice(app::LanguageVoiceChoice.English.voice);
        sink.SpeakMessage("");
        sink.SwitchSpeakerLanguage(lang);
        sink.ActivateVoiceForLanguage(Language::GetLanguageVoice(lang, a.owners.languages, a.prefs), lang);
      });
  add(13, "View", {V("ImageDefaultFitCode", U, T::kInt, 3, &s.ImageDefaultFitCode)});
  // "Continuous" is not in the list because it is the fallback: a different case of it and an
  // unknown mode both end up as exactly "Continuous".
  add(14, "Speech", {V("ReadMode", U, T::kText, "Continuous", &s.ReadMode)},
      [&s](const std::vector<std::string>&) {
        s.ReadMode = OneOf(s.ReadMode, {"Word by word", "Self-paced"}, "Continuous");
      });
  // Works like row 14: a stored "line" becomes "Line", and text outside the list becomes
  // "Sentence".
  add(15, "Speech", {V("ReadUnit", U, T::kText, "Sentence", &s.ReadUnit)},
      [&s](const std::vector<std::string>&) {
        s.ReadUnit = OneOf(s.ReadUnit, {"Word", "Line", "Phrase", "Paragraph"}, "Sentence");
      });
  add(16, "Speech",
      {V("ReadNoteWhenOpened", U, T::kBool, true, &s.ReadNoteWhenOpened),
       V("ReadVoiceNote", U, T::kBool, false, &s.ReadVoiceNote),
       V("ReadDoubleClick", U, T::kBool, false, &s.ReadDoubleClick)});
  // Has to load before the colours, since ColorNumberSetting looks at NewColors to decide whether
  // a stored number is an old one.
  add(17, "Colors", {V("NewColors", U, T::kBool, false, &s.NewColors)});
  // The follow-up runs after the mapping. With NewColors off, a stored highlight 4 is read as 12
  // and then becomes 14, and a stored 12 ends as 14 as well.
  addWith(18, "Colors",
      {V("TextColorNumber", U, T::kColor, 0, &s.TextColorNumber),
       V("BackgroundColorNumber", U, T::kColor, 15, &s.BackgroundColorNumber),
       V("WordColorNumber", U, T::kColor, 10, &s.WordColorNumber),
       V("SectionColorNumber", U, T::kColor, 14, &s.SectionColorNumber),
       V("SelectionColorNumber", U, T::kColor, 11, &s.SelectionColorNumber),
       V("ImageBackgroundColor", U, T::kColor, 15, &s.ImageBackgroundColor),
       V("HighlightColorNumber", U, T::kColor, 14, &s.HighlightColorNumber)},
      [&s](const std::vector<std::string>&, const Around& a) {
        a.owners.highlighter.CancelHighlighter(0);
        if (s.HighlightColorNumber == 12) s.HighlightColorNumber = 14;
      });
  // Also goes through the mapping of old numbers, so it must stay above row 20, which turns
  // NewColors on.
  add(19, "Magnifier",
      {V("MagnifierTextColorNumber", U, T::kColor, 0, &s.MagnifierTextColorNumber),
       V("MagnifierBackgroundColorNumber", U, T::kColor, 15, &s.MagnifierBackgroundColorNumber)});
  // Changes a user's stored colours to the new numbers once. Rows 18 and 19 have already mapped
  // them in memory; this step writes them back and sets the flag that ends the mapping. It does
  // nothing when the flag was already stored as true.
  stepWith(20, [&s](const Around& a) {
    if (s.NewColors) return;
    bool valid = false;
    // A check that throws leaves valid false, so text and background then fall back to 0 on 15 as
    // a pair.
    zt::Guard("LoadSettings", [&] { valid = a.owners.textColours.ValidTextColorNumber(s.TextColorNumber); });
    if (!valid) {
      s.TextColorNumber = 0;
      s.BackgroundColorNumber = 15;
    }
    const std::string colors = SettingsKey("Colors");
    const std::string magnifier = SettingsKey("Magnifier");
    // Filled after the check above and after row 18, so the file gets the corrected numbers and
    // not those first read.
    const std::pair<const char*, int16_t> mapped[] = {
        {"TextColorNumber", s.TextColorNumber},         {"BackgroundColorNumber", s.BackgroundColorNumber},
        {"WordColorNumber", s.WordColorNumber},         {"SectionColorNumber", s.SectionColorNumber},
        {"SelectionColorNumber", s.SelectionColorNumber}, {"ImageBackgroundColor", s.ImageBackgroundColor},
        {"HighlightColorNumber", s.HighlightColorNumber}};
    PrefFileModule::PendingWrites* user = &a.writes.user;
    for (const auto& [name, value] : mapped)
      a.prefs.SaveToPrefFile(colors, name, zt::vb::CStr(int(value)), user);
    a.prefs.SaveToPrefFile(magnifier, "MagnifierTextColorNumber",
                           zt::vb::CStr(int(s.MagnifierTextColorNumber)), user);
    a.prefs.SaveToPrefFile(magnifier, "MagnifierBackgroundColorNumber",
                           zt::vb::CStr(int(s.MagnifierBackgroundColorNumber)), user);
    // The flag joins the same gathered writes as the numbers. Without it the next load would map
    // again, and a new colour from 1 to 7 chosen later would be raised by 8.
    a.prefs.SaveToPrefFile(colors, "NewColors", "True", user);
    s.NewColors = true;  // the numbers in memory are the new ones now
  });
  // The stored number is kept as read; SetImageColorScheme acts on 1 to 4 and otherwise leaves the
  // derived colours alone.
  add(21, "Colors", {V("ImageColorSchemeNumber", U, T::kInt, 1, &s.ImageColorSchemeNumber)},
      [&s](const std::vector<std::string>&) { SetImageColorScheme(s.ImageColorSchemeNumber); });
  add(22, "Fonts", {V("FontName", U, T::kText, "Arial", &s.FontName)});
  add(23, "Fonts",
      {V("FontSize", U, T::kInt, 18, &s.FontSize), V("FontBold", U, T::kBool, true, &s.FontBold),
       V("FontItalic", U, T::kBool, false, &s.FontItalic),
       V("FontUnderline", U, T::kBool, false, &s.FontUnderline)});
  // The window state is handed on once the three flags are loaded; the position and size come in
  // the next row.
  addWith(24, "View",
      {V("StatusBarOn", U, T::kBool, true, &s.StatusBarOn),
       V("MainWindowMaximized", U, T::kBool, true, &s.MainWindowMaximized),
       V("MainWindowMinimized", U, T::kBool, false, &s.MainWindowMinimized)},
      [](const std::vector<std::string>&, const Around& a) { a.owners.frame.KeepWindowStateBeforeReadTheWeb(-1); });
  // Read as 32-bit numbers because twips outgrow 16 bits: at 15 twips to a pixel, a width of 2560
  // pixels is 38400. Height and width default to the screen's size at the time of the load.
  add(25, "View",
      {V("MainWindowTop", U, T::kTextLong, 0, &s.MainWindowTop),
       VF("MainWindowHeight", U, T::kTextLong,
          [] { return TextValue(long(app::State.Screen.HeightTwips)); }, &s.MainWindowHeight),
       V("MainWindowLeft", U, T::kTextLong, 0, &s.MainWindowLeft),
       VF("MainWindowWidth", U, T::kTextLong,
          [] { return TextValue(long(app::State.Screen.WidthTwips)); }, &s.MainWindowWidth)});
  add(26, "View", {V("TextWordSpacing", U, T::kInt, 0, &s.TextWordSpacing)});
  add(27, "HiddenSettings",
      {V("EnableOldWordSpacingUI", U, T::kBool, false, &s.EnableOldWordSpacingUI),
       V("EnableHTMLImages", U, T::kBool, true, &s.EnableHTMLImages)});
  // The flag is kept in two places, and this follow-up makes them agree after each load.
  add(28, "User", {V("MarathonModeOn", M, T::kTextBool, false, &s.MarathonModeOn)},
      [&s](const std::vector<std::string>&) { app::MarathonModeOn = s.MarathonModeOn; });
  add(29, "User", {V("EncartaLanguage_v8", M, T::kTextInt, 9, &s.EncartaLanguage_v8)});
  add(30, "User", {V("BookmarksAlphabetical", U, T::kBool, true, &s.BookmarksAlphabetical)});
  // Accepts 0 to 100 with both ends and replaces other numbers by 65. The scanner loads its block
  // threshold after that correction.
  addWith(31, "User", {V("ColorThreshold", M, T::kTextInt, 65, &s.ColorThreshold)},
      [&s](const std::vector<std::string>&, const Around& a) {
        if (s.ColorThreshold < 0 || s.ColorThreshold > 100) s.ColorThreshold = 65;
        a.owners.scanner.LoadBlockThreshold();
      });
  add(32, "User",
      {V("StopReadingOnForwardRewind", U, T::kBool, true, &s.StopReadingOnForwardRewind)});
  add(33, "View", {V("ScrollModeCode", U, T::kInt, 0, &s.ScrollModeCode)});
  add(34, "Scan", {V("RecognizeColumnsOn", U, T::kBool, true, &s.RecognizeColumnsOn)});
  // Engine 0 is the one code that is checked, and it gives way to 1 when it is not available or
  // the check throws. Other codes are kept as stored.
  addWith(35, "Scan", {V("OCREngineCode", U, T::kInt, 1, &s.OCREngineCode)},
      [&s](const std::vector<std::string>&, const Around& a) {
        if (s.OCREngineCode != 0) return;
        bool available = false;
        zt::Guard("LoadSettings", [&] { available = a.owners.recognition.OcrEngineAvailable(s.OCREngineCode); });
        if (!available) s.OCREngineCode = 1;
      });
  // A command-line value of 0 or more takes the place of the stored code, in memory and without a
  // write. Codes 1 to 4 give a fixed turn, so 2 means 90 degrees without automatic rotation, while
  // 5 turns automatic rotation on. Other codes leave the derived values as they were.
  add(36, "Scan", {V("PageOrientationCode", U, T::kInt, 5, &s.PageOrientationCode)},
      [&s](const std::vector<std::string>&) {
        if (app::CommandLine.PageOrientationOverride >= 0)
          s.PageOrientationCode = static_cast<int16_t>(app::CommandLine.PageOrientationOverride);
        auto& d = app::Derived;
        switch (s.PageOrientationCode) {
          case 1: d.ScanRotation = 0; d.AutoRotation = false; break;
          case 2: d.ScanRotation = 90; d.AutoRotation = false; break;
          case 3: d.ScanRotation = 180; d.AutoRotation = false; break;
          case 4: d.ScanRotation = 270; d.AutoRotation = false; break;
          case 5: d.ScanRotation = 0; d.AutoRotation = true; break;
          default: break;
        }
      });
  add(37, "Speech",
      {V("WordHighlightOn", U, T::kBool, true, &s.WordHighlightOn),
       V("SkipHFOn", U, T::kBool, true, &s.SkipHFOn)});
  // The default name is looked up when the row loads. The follow-up passes on the name now in
  // force, whether stored or default.
  addWith(38, "Scan",
      {VF("ScanLanguageName", U, T::kText, [] { return TextValue(Language::GetLangNameFromID(9)); },
          &app::ScanLanguageName)},
      [](const std::vector<std::string>&, const Around& a) { a.owners.recognition.ChangeScanLanguage(app::ScanLanguageName); });
  add(39, "Scan",
      {V("ScanLanguageFollowsReadingLanguage", U, T::kBool, true,
         &s.ScanLanguageFollowsReadingLanguage)});
  add(40, "Magnifier", {V("MagnifierFont", U, T::kText, "Arial", &s.MagnifierFont)});
  add(41, "Magnifier", {V("MagnifyImageOn", U, T::kBool, false, &s.MagnifyImageOn)});
  add(42, "Colors",
      {V("BoxesAroundImageHighlights", U, T::kBool, false, &s.BoxesAroundImageHighlights)});
  add(43, "User", {V("CopyLineBreaks", U, T::kBool, false, &s.CopyLineBreaks)});
  add(44, "View", {V("HelpZoom", U, T::kInt, 100, &s.HelpZoom)});
  // The two speaking flags live in namespace app rather than in Settings. The voices are told
  // after all three are loaded.
  addWith(45, "Speech",
      {V("VoiceCommandsOn", U, T::kTextBool, false, &s.VoiceCommandsOn),
       V("SpeakMessagesOn", U, T::kTextBool, false, &app::SpeakMessagesOn),
       V("SpeakButtonsOn", U, T::kTextBool, false, &app::SpeakButtonsOn)},
      [](const std::vector<std::string>&, const Around& a) { a.owners.voices.ApplyVoiceCommandsSetting(); });
  add(46, "User",
      {V("MagnifyWindowTop", U, T::kInt, 300, &s.MagnifyWindowTop),
       V("MagnifyWindowLeft", U, T::kInt, 150, &s.MagnifyWindowLeft),
       V("MagnifyWindowHeight", U, T::kInt, 2325, &s.MagnifyWindowHeight),
       V("MagnifyWindowWidth", U, T::kInt, 7700, &s.MagnifyWindowWidth),
       V("MagnifyWindowHistoryLength", U, T::kInt, 1, &s.MagnifyWindowHistoryLength)});
  add(47, "HiddenSettings",
      {V("ZoneEditorWarningDisabled", U, T::kBool, false, &s.ZoneEditorWarningDisabled),
       V("DeleteNoteWarningDisabled", U, T::kBool, false, &s.DeleteNoteWarningDisabled)});
  add(48, "User", {V("LargeMessageBoxes", U, T::kBool, true, &s.LargeMessageBoxes)});
  addWith(49, "View",
      {V("MyZoomValue", U, T::kInt, 100, &s.MyZoomValue),
       V("ShowThumbnail", U, T::kBool, false, &s.ShowThumbnail)},
      [](const std::vector<std::string>&, const Around& a) { a.owners.typing.LoadSpeakTypingSettings(&a.writes.user); });
  add(50, "View",
      {V("ShowRuler", U, T::kBool, false, &s.ShowRuler),
       V("RulerUnits", U, T::kInt, 0, &s.RulerUnits)});
  add(51, "Scan", {V("BatchModeInterval", U, T::kInt, 15, &s.BatchModeInterval)});
  // The colour JPEG choice stays as stored, where the page processing
  // reads it: a fixed 2 here wrote over the user's choice at every start.
  addWith(52, "Scan",
      {V("IllegibleCharacter", U, T::kText, "", &s.IllegibleCharacter),
       V("ColorImageQuality", U, T::kInt, 2, &s.ColorImageQuality)},
      [&s](const std::vector<std::string>&, const Around& a) { a.owners.recognition.SetIllegibleCharacter(s.IllegibleCharacter); });
  add(53, "Scan",
      {V("RemoveCrease", U, T::kTextBool, false, &s.RemoveCrease),
       V("SolidBackground", U, T::kTextBool, true, &s.SolidBackground)});
  add(54, "View",
      {V("LoadColorAsBlackAndWhite", U, T::kTextBool, false, &s.LoadColorAsBlackAndWhite)});
  add(55, "Scan", {V("SaveScanBrightness", U, T::kBool, true, &s.SaveScanBrightness)});
  // Without a stored brightness the scanner's own default applies.
  add(56, "Scan",
      {VQ("ScanBrightness", U, T::kTextInt,
          [](const app::SettingsOwners& o) { return TextValue(int(o.scanner.ScannerDefaultBrightness())); },
          &s.ScanBrightness)});
  add(57, "Speech", {V("SilentWhenMinimized", U, T::kTextBool, false, &s.SilentWhenMinimized)});
  add(58, "View", {V("ImageCaretWidth", U, T::kInt, 3, &s.ImageCaretWidth)});
  // The two overrides take effect when they are 0 or more: 0 turns the option off, another number
  // turns it on, and a negative one keeps the stored choice. They change memory alone, so the
  // user's stored settings survive the run.
  addWith(59, "Scan",
      {V("WhiteOnBlack", U, T::kBool, false, &s.WhiteOnBlack),
       V("Despeckle", U, T::kBool, false, &s.Despeckle), V("Deskew", U, T::kBool, true, &s.Deskew)},
      [&s](const std::vector<std::string>&, const Around& a) {
        if (app::CommandLine.DespeckleOverride >= 0) s.Despeckle = app::CommandLine.DespeckleOverride != 0;
        if (app::CommandLine.DeskewOverride >= 0) s.Deskew = app::CommandLine.DeskewOverride != 0;
        a.owners.scanner.LoadScannerTWAINUISetting();
      });
  add(60, "Scan", {V("MyConfidenceValue", U, T::kInt, 95, &s.MyConfidenceValue)});
  // The machine-wide answer has to load first, because the next row uses it as the default for the
  // user's own setting.
  add(61, "User",
      {V("DefaultEnableEditingDefault", M, T::kTextBool, true, &s.DefaultEnableEditingDefault)});
  // Reads DefaultEnableEditingDefault when the row loads, so a user without a stored choice
  // follows the machine's.
  add(62, "User",
      {VF("EnableEditingDefault", U, T::kBool,
          [&s] { return TextValue(s.DefaultEnableEditingDefault); }, &s.EnableEditingDefault)});
  add(63, "Online", {V("CacheAge", M, T::kTextInt, 7, &s.CacheAge)});
  add(64, "User", {V("TipOfTheDay", U, T::kTextBool, true, &s.TipOfTheDay)});
  {
    // These names have no variable, hence the empty target; the texts read go straight to the
    // follow-up.
    std::vector<Value> names;
    for (int i = 0; i < app::kHighlightCount; ++i)
      names.push_back(V(kHighlightNameValues[i], U, T::kText, kHighlightNameDefaults[i], {}));
    addWith(65, "StudySkills", std::move(names),
            [](const std::vector<std::string>& texts, const Around& a) {
              // Without a command bar the loop does not start, though the names have still been
              // read. The first caption becomes "&1 Yellow highlight" by default, where the
              // ampersand marks the digit as the access key.
              app::CommandBarPorts* bar = a.menus;
              for (std::size_t i = 0; bar && i < texts.size(); ++i)
                bar->SetCaption(kHighlightCommands[i], "&" + std::to_string(i + 1) + " " + texts[i]);
            });
  }
  {
    // The values are added without names, and NameOf supplies them from RMBItemNames during the
    // walk. The position in this list is therefore the item's identity, both there and in
    // RMBItemShown.
    std::vector<Value> rmb;
    for (int i = 0; i < app::kRmbItemCount; ++i) {
      // The names come from InitStrings, which runs first; read them late.
      rmb.push_back(VF("", U, T::kBool, [i] { return TextValue(RMBItemShownByDefault(i)); },
                       &s.RMBItemShown[static_cast<std::size_t>(i)]));
    }
    add(66, "RightMouseButton", std::move(rmb));
  }
  add(67, "Colors",
      {V("CaretColorNumber", U, T::kInt, 12, &s.CaretColorNumber),
       V("TextHighlightMode", U, T::kInt, 1, &s.TextHighlightMode)});
  // The page view receives the user's gathered writes, so what it saves is committed with the rest
  // of the load.
  addWith(68, "View", {V("ThumbnailSize", U, T::kInt, 3, &s.ThumbnailSize)},
      [&s](const std::vector<std::string>&, const Around& a) { a.owners.pageView.SetThumbnailSize(s.ThumbnailSize, &a.writes.user); });
  // Locks and server features gather their writes for the machine, and the spelling setting
  // gathers its writes for the user.
  stepWith(69, [](const Around& a) {
    a.owners.locks.LoadLockSettingsFromMachine(&a.writes.machine);
    a.owners.server.GetServerLockFeatures(&a.writes.machine);
    PostHelpCompanionSettings();
    a.owners.spelling.LoadAutoSpellSetting(&a.writes.user);
  });
  add(70, "User", {V("SuppressHP8200Check", M, T::kTextBool, false, &s.SuppressHP8200Check)});
  add(71, "Speech",
      {V("PauseAtBookmarks", U, T::kBool, false, &s.PauseAtBookmarks),
       V("PauseAtEmptyNotes", U, T::kBool, true, &s.PauseAtEmptyNotes)});
  {
    // One loop fills three rows, so that the texts of a highlighter share a stem: index 0 gives
    // "YellowHighlightIndent", "YellowHighlightEnable" and "YellowHighlightInsert". Each kind
    // still loads as a row of its own, so a failure in one does not stop the other two.
    std::vector<Value> indent, enable, insert;
    for (std::size_t i = 0; i < app::kHighlightCount; ++i) {
      const std::string stem = kHighlightStems[i];
      indent.push_back(V(stem + "Indent", U, T::kTextReal, 0, &s.HighlightIndent[i]));
      enable.push_back(V(stem + "Enable", U, T::kInt, 1, &s.HighlightEnable[i]));
      insert.push_back(V(stem + "Insert", U, T::kText, "", &s.HighlightInsert[i]));
    }
    add(72, "StudySkills", std::move(indent));
    add(73, "StudySkills", std::move(enable));
    // Insert texts are stored in double quotes so that their blanks
    // survive; the text is what stands between them.
    add(74, "StudySkills", std::move(insert), [&s](const std::vector<std::string>&) {
      // The length test keeps a text that is one lone quote from counting as both the opening and
      // the closing one. Text without quotes at both ends stays as read, and quotes inside the
      // text are kept.
      for (std::string& text : s.HighlightInsert)
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    });
  }
  addWith(75, "StudySkills", {V("AnchorSize", U, T::kInt, 0, &s.AnchorSize)},
      [&s](const std::vector<std::string>&, const Around& a) { a.owners.pageView.SetAnchorSize(s.AnchorSize, &a.writes.user); });
  add(76, "StudySkills", {V("EmptyNoteSize", U, T::kInt, 32, &s.EmptyNoteSize)});
  // Stored as a number but used as a switch: a value other than 0 becomes 1.
  add(77, "StudySkills",
      {V("HighlightLineBreaksEnable", U, T::kInt, 0, &s.HighlightLineBreaksEnable)},
      [&s](const std::vector<std::string>&) {
        if (s.HighlightLineBreaksEnable != 0) s.HighlightLineBreaksEnable = 1;
      });
  // An empty margin takes the default "1.0", which is written back.
  add(78, "Printing",
      {V("TopMargin", U, T::kTextReal, "1.0", &s.TopMargin),
       V("BottomMargin", U, T::kTextReal, "1.0", &s.BottomMargin),
       V("LeftMargin", U, T::kTextReal, "1.0", &s.LeftMargin),
       V("RightMargin", U, T::kTextReal, "1.0", &s.RightMargin)});
  add(79, "StudySkills", {V("MaxSoundLength", M, T::kTextIntReal, 120, &s.MaxSoundLength)});
  add(80, "StudySkills",
      {V("SpellingLimitSuggestions", U, T::kBool, false, &s.SpellingLimitSuggestions),
       V("SpellingLimitSuggestionsButton", U, T::kBool, false, &s.SpellingLimitSuggestionsButton),
       V("OldStickyNotesAutoWidth", U, T::kBool, true, &s.OldStickyNotesAutoWidth),
       V("WPAutoDictionary", U, T::kBool, true, &s.WPAutoDictionary),
       V("WPTrainAskMisspelled", U, T::kBool, false, &s.WPTrainAskMisspelled),
       V("WPTrainAddToSpellingDictionary", U, T::kBool, true, &s.WPTrainAddToSpellingDictionary)});
  add(81, "StudySkills", {V("WPMaxChoices", M, T::kTextInt, 40, &s.WPMaxChoices)});
  add(82, "StudySkills",
      {V("WPPhoneticSpelling", U, T::kBool, false, &s.WPPhoneticSpelling),
       V("WPTrackCursor", U, T::kBool, false, &s.WPTrackCursor),
       V("WPTrainOnTyping", U, T::kBool, true, &s.WPTrainOnTyping)});
  add(83, "User",
      {V("RMBEnabled", U, T::kBool, true, &s.RMBEnabled),
       V("EnableDragDrop", U, T::kBool, true, &s.EnableDragDrop)});
  addWith(84, "StudySkills", {V("AnchorSize", U, T::kInt, 0, &s.AnchorSize)},
      [&s](const std::vector<std::string>&, const Around& a) { a.owners.pageView.SetAnchorSize(s.AnchorSize, &a.writes.user); });
  add(85, "User",
      {V("AutoBackupText", U, T::kBool, true, &s.AutoBackupText),
       V("AutoBackupTextInterval", U, T::kInt, 5, &s.AutoBackupTextInterval)});
  add(86, "User", {V("Browser", U, T::kText, "", &s.Browser)});
  add(87, "User",
      {V("ReadAltText", U, T::kBool, false, &s.ReadAltText),
       V("AppBar", U, T::kBool, false, &s.AppBar)});
  // ZndlReaderPort is still read, as stored settings hold it, but no longer
  // decides the add-on's link: that is a local socket of a fixed name (a
  // port below 1024 could never be opened by a student).
  add(88, "Installed",
      {V("ZndlReaderPort", M, T::kTextInt, 1007, &s.ZndlReaderPort),
       V("ZndlReaderStartPort", M, T::kTextInt, 5003, &s.ZndlReaderStartPort)});
  // The folder is read when the row loads, so the default paths follow ProgramDataFolder as it
  // stands then and not as it stood when the program was built.
  add(89, "Installed",
      {VF("WelcomeFileName", M, T::kText,
          [] { return TextValue(app::Paths.ProgramDataFolder + "/Welcome to Zandrel Tessaly.rtf"); },
          &s.WelcomeFileName),
       VF("HomepageFileName", M, T::kText,
          [] { return TextValue(app::Paths.ProgramDataFolder + "/Zandrel Tessaly Homepage.rtf"); },
          &s.HomepageFileName)});
  stepWith(90, [](const Around& a) { a.owners.notes.LoadNoteOptionsFromUserPrefs(&a.writes.user); });
  return rows;
}

// Row 66 is the exception because its values carry empty names. The reference points into the row
// or into the global array, so a caller may use it while the row exists.
const std::string& NameOf(const Row& row, std::size_t i) {
  if (row.number == 66) return app::RMBItemNames[i];
  return row.values[i].name;
}

}  // namespace

// Runs the table from top to bottom. A row that throws ends alone: the rows after it still run,
// and the writes gathered so far, its own included, are committed at the end.
void LoadSettings(app::CommandBarPorts* menus, const app::SettingsOwners& owners,
                  PrefFileModule::PrefFiles& prefs) {
  SettingsWrites writes;
  const Around around{menus, owners, writes, prefs};
  for (const Row& row : BuildTable()) {
    // Fresh for each row, since a follow-up relies on texts[i] belonging to the row's value i.
    std::vector<std::string> texts;
    texts.reserve(row.values.size());
    // A failing row is reported and keeps its old values; the next row runs.
    zt::Guard("LoadSettings", [&] {
      // Variables are filled one at a time, so when a later value throws, those before it in the
      // row already hold what was read, and the follow-up is skipped.
      for (std::size_t i = 0; i < row.values.size(); ++i) {
        if (row.number == 66) {
          // The table's rows are const here, so the late name goes into a copy; the copy has the
          // same target and fills the same variable.
          Value named = row.values[i];
          named.name = NameOf(row, i);
          texts.push_back(Load(row, named, around));
        } else {
          texts.push_back(Load(row, row.values[i], around));
        }
      }
      if (row.then) row.then(texts, around);
    });
  }
  // Reached after the whole walk, so that defaults written back and converted colours go out in
  // one commit for each store.
  writes.user.Commit();
  writes.machine.Commit();
}

// Does not read the stores or run the follow-ups, but it does work out the defaults. Those depend
// on the present state: EnglishDictionary shows the current DictionaryInUse, and the scanner is
// asked for its brightness. There is no guard here, so an owner that throws ends the listing.
std::vector<SettingsRowInfo> SettingsRows(const app::SettingsOwners& owners) {
  std::vector<SettingsRowInfo> out;
  for (const Row& row : BuildTable()) {
    SettingsRowInfo info{row.number, row.group, {}, {}, {}};
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      // The three lists grow together, so index i means the same value in names, machine and
      // defaults.
      info.names.push_back(NameOf(row, i));
      info.machine.push_back(row.values[i].store == Store::kMachine);
      info.defaults.push_back(row.values[i].defaultValue(owners).Text());
    }
    out.push_back(std::move(info));
  }
  return out;
}

// Needs app::Paths to be filled already, because the help and tips folders are built from it, and
// has to run before LoadSettings so that the menu names exist.
void InitStrings(app::VoiceSettings& voices) {
  // The order is fixed by use elsewhere: RMBItemShownByDefault and RMBItemShown go by position, so
  // a name inserted in the middle would shift the defaults of those behind it. A list shorter than
  // kRmbItemCount would leave null pointers, from which the loop below cannot make strings.
  static const char* const kNames[app::kRmbItemCount] = {
      "RMBShowCut", "RMBShowCopy", "RMBShowPaste", "RMBShowEditUnderlyingText",
      "RMBShowChangeSpokenWord", "RMBShowReadPause", "RMBShowGetDefinition",
      "RMBShowGetSyllables", "RMBShowGetSynonyms", "RMBShowGetPicture", "RMBShowSpell",
      "RMBShowSpellCheck", "RMBShowZoom", "RMBShowZoomIn10", "RMBShowZoomOut10",
      "RMBShowZoomToMyZoom", "RMBShowZoomTo75", "RMBShowZoomTo100", "RMBShowZoomTo200",
      "RMBShowZoomTo300", "RMBShowZoomTo400", "RMBShowZoomTo500", "RMBShowNote",
      "RMBShowStickyNote", "RMBShowTextNote", "RMBShowCloseNote", "RMBShowSoundNote",
      "RMBShowDeleteNote", "RMBShowWPTrain", "RMBShowZoneEditor", "RMBShowImageSelector",
      "RMBShowImageFill", "RMBShowImageFillWhite", "RMBShowImageFillBlack",
      "RMBShowImageFillGray", "RMBShowImageFillBlue", "RMBShowImageFillGreen",
      "RMBShowImageFillCyan", "RMBShowImageFillRed", "RMBShowImageFillMagenta",
      "RMBShowImageFillYellow", "RMBShowImageFillDarkBlue", "RMBShowImageFillDarkGreen",
      "RMBShowImageFillDarkCyan", "RMBShowImageFillDarkRed", "RMBShowImageFillDarkMagenta",
      "RMBShowImageFillDarkYellow", "RMBShowImageFillDarkGray", "RMBShowImageFillPick",
      "RMBShowHFEditor"};
  for (int i = 0; i < app::kRmbItemCount; ++i) app::RMBItemNames[i] = kNames[i];
  // Guarded so that a failure in the voices does not keep the paths below from being set.
  zt::Guard("InitStrings", [&voices] { voices.ClearVoiceCommandSet(); });
  app::LineFeed = std::string(1, '\n');
  // The help pages and tips ship with the program's data.
  const std::string& data =
      app::Paths.ProgramDataFolder.empty() ? app::Paths.ProgramFolder : app::Paths.ProgramDataFolder;
  app::HelpPaths.HelpFolder = data + "/help";
  app::HelpPaths.TipsFolder = data + "/tips";
  // Without a registered help program the default is xdg-open, which opens a file in the desktop's
  // preferred application.
  app::HelpPaths.HelpProgram =
      GetRegistrySetting(SettingsKey("Installed"), "ZandrelHelpPath", "xdg-open");
}

// Reads a colour as text and, while NewColors is off, maps an old number: below 1 gives 0, 1 to 7
// rise by 8, and 8 or more stays. So "3" becomes "11" and "-2" becomes "0". The defaults in rows
// 18 and 19 are 0 or above 7, so the mapping leaves them as they are. The stored text is not
// changed here; row 20 does that.
std::string ColorNumberSetting(PrefFileModule::PrefFiles& prefs, std::string_view keyPath,
                               std::string_view valueName, int16_t defaultValue,
                               PrefFileModule::PendingWrites* pending) {
  std::string text = prefs.GetFromPrefFile(keyPath, valueName, int(defaultValue), pending);
  // Text that is not a number is passed on as it stands, so that Load's conversion reports it and
  // takes the default.
  if (Settings.NewColors || !zt::vb::IsNumeric(text)) return text;  // the caller converts
  int16_t n = 0;
  try {
    n = zt::vb::CInt(text);
  } catch (const zt::Error&) {
    return text;  // out of range: the caller's conversion reports it
  }
  int16_t mapped = n;
  if (n < 1) mapped = 0;
  else if (n <= 7) mapped = static_cast<int16_t>(n + 8);
  return zt::vb::CStr(int(mapped));
}

// Sets the pair of colours for the word and for the unit around it. A scheme outside 1 to 4 keeps
// the pair set before.
void SetImageColorScheme(int16_t scheme) {
  auto& d = app::Derived;
  switch (scheme) {
    case 1: d.ImageWordHighlightColor = 10; d.ImageUnitHighlightColor = 14; break;
    case 2: d.ImageWordHighlightColor = 10; d.ImageUnitHighlightColor = 11; break;
    case 3: d.ImageWordHighlightColor = 9; d.ImageUnitHighlightColor = 13; break;
    case 4: d.ImageWordHighlightColor = 12; d.ImageUnitHighlightColor = 13; break;
    default: break;
  }
}

// Goes by the position in InitStrings' list. Hidden at first are "RMBShowChangeSpokenWord" (4),
// the items from "RMBShowGetSyllables" to "RMBShowSpell" (7 to 10), and those from "RMBShowNote"
// to the end (22 to 49); editing, reading, spell-check and zoom items are shown.
bool RMBItemShownByDefault(int index) {
  return !(index == 4 || (index >= 7 && index <= 10) || (index >= 22 && index <= 49));
}

// Tells whether dictionary number n belongs to a language. The language is first reduced to its
// primary number, so regional variants share a set: 1033, English of the United States, counts as
// 9. The sets do not overlap, and 48 and 49 are in none of them.
bool DictionaryMatchesLanguage(int16_t n, int32_t language) {
  // Both ends of a range count, so a single number is written as a range from itself to itself,
  // such as {55, 55}.
  auto in = [n](std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [lo, hi] : ranges)
      if (n >= lo && n <= hi) return true;
    return false;
  };
  switch (Language::PrimaryLangID(language)) {
    case 9: return in({{0, 9}, {15, 19}, {25, 29}, {33, 35}, {39, 41}, {45, 47}, {55, 55}, {64, 64}});
    case 7: return in({{36, 38}, {57, 57}, {63, 63}});
    case 10: return in({{20, 24}, {66, 66}});
    case 12: return in({{10, 14}, {56, 56}, {58, 62}});
    case 16: return in({{42, 44}, {65, 65}});
    case 19: return in({{30, 32}, {50, 54}});
    default: return false;
  }
}

}  // namespace varModule
