// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/lexicallookup.h"

#include <unistd.h>

#include "app/core/application.h"
#include "app/wordref/frmgetword.h"
#include "app/wordref/frmlexoptions.h"
#include "app/wordref/frmmatchlist.h"
#include "app/wordref/frmsyllables.h"
#include "app/wordref/lookupword.h"
#include "app/wordref/windowtext.h"
#include "app/wordref/picturedictionary.h"
#include "outside/lexical/glossane.h"
#include "outside/lexical/wordane.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/net/urlencoding.h"
#include "platform/shell/process.h"

namespace LexicalModule {
namespace {

constexpr int kInformation = 64;
const std::string kQuote = "\"";

// Command names are compared without regard to case, so "definition" and "Definition" take the
// same road.
bool Is(const std::string& command, const char* name) { return zt::text::EqualsNoCase(command, name); }

// "DefinitionNoDialog" gets no caption: LookupCommandWord returns before it would prompt for that
// command.
std::string PromptCaption(const std::string& command) {
  if (Is(command, "Definition")) return "Get Definition";
  if (Is(command, "Synonyms")) return "Get Synonyms";
  if (Is(command, "Picture")) return "Get Picture";
  return {};
}

// The hourglass while a command runs, unless it showed already.
class Hourglass {
 public:
  // set_ records whether this object turned the hourglass on, and only then does the destructor
  // turn it off. With two nested, the inner one finds the pointer set and leaves it alone, so it
  // stays up until the outer one ends.
  explicit Hourglass(LookupWindows& windows) : windows_(windows), set_(!windows.IsHourglass()) {
    if (set_) windows_.SetHourglass(true);
  }
  ~Hourglass() {
    if (set_) windows_.SetHourglass(false);
  }
  // A copy would carry set_ along, and the first of the two destroyed would end the hourglass too
  // early.
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  LookupWindows& windows_;
  bool set_;
};

// Wikipedia and Wiktionary of the encyclopedia's language.
std::string EncyclopediaSite(int32_t language) {
  // The low ten bits of a Windows language identifier are the primary language, so regional
  // variants fall together: 3079 (German, Austria) & 0x3FF is 7 and gives "de", and 2058 (Spanish,
  // Mexico) gives 10 and "es". Other languages get the English site.
  switch (language & 0x3FF) {
    case 7: return "de";
    case 10: return "es";
    case 12: return "fr";
    case 16: return "it";
    case 19: return "nl";
    default: return "en";
  }
}

}  // namespace

// PictureDictionaries receives a Lookup still under construction. ports_ and s_ are ready by then
// because they are declared before pictures_; syllables_ and pronunciationProblem_ come after it
// and are not. Keep that in mind before reordering the members.
Lookup::Lookup(WordRefPorts ports)
    : ports_(ports), pictures_(std::make_unique<pictureDictionary::PictureDictionaries>(*this)) {}

// Defined here and not in the header, where PictureDictionaries is only forward-declared:
// unique_ptr needs the complete type to delete it.
Lookup::~Lookup() = default;

pictureDictionary::PictureDictionaries& Lookup::Pictures() { return *pictures_; }

// --- the road ----------------------------------------------------------------

void Lookup::LexicalCommand(const std::string& command) {
  // Settles the language and, for a document showing text, the word, then dispatches. With no
  // active document the reading language is used and no word is passed.
  zt::Guard("LexicalCommand", [&] {
    LookupWindows& w = Windows();
    const DocTag doc = w.ActiveDocTag();
    int32_t language = Speech().ReadingLanguage();
    if (doc <= 0) {
      DispatchLexicalCommand(command, language);
      return;
    }
    w.SavePosition(doc);
    if (w.IsDisplayingText(doc)) {
      // Must come before SelText: with nothing selected, CheckForSelectedWord gets its chance to
      // select a word, which the next line then reads.
      if (w.SelLength(doc) < 1) CheckForSelectedWord(w, doc);
      const std::string word = w.SelText(doc);
      // For a page from the browser add-on, an empty selection ends the command here. Other
      // documents go on with the empty word, which leads LookupCommandWord to ask for one.
      if (w.BrowserSocket(doc) > 0 && word.empty()) return;
      language = w.LanguageAtCaret(doc, language);
      DispatchLexicalCommand(command, language, word);
    } else {
      w.EndNoteEditing(doc);
      language = w.LanguageAtCaret(doc, language);
      // No word is passed here, which differs from passing an empty one: LookupCommandWord then
      // reads the document's selected word itself.
      DispatchLexicalCommand(command, language);
    }
  });
}

// Runs one command under the hourglass. "Syllables" opens a dialog and no document, so it is dealt
// with before the test for room for another document and before a dictionary is selected; the
// other commands need both.
void Lookup::DispatchLexicalCommand(const std::string& command, int32_t language,
                                    std::optional<std::string> word) {
  // Stands outside the try block so that the pointer is restored on every way out, the early
  // returns and a caught exception included.
  Hourglass pointer(Windows());
  try {
    Magnifier().HideMagnifier();
    if (Is(command, "Syllables")) {
      if (VoiceCommands().VoiceCommandsOn()) VoiceCommands().DeactivateCommandSet();
      // A dialog that is already open is told to take the word; a second one is not made.
      if (syllables_) syllables_->GetSyllablesWord();
      else ShowSyllablesDialog();
      if (VoiceCommands().VoiceCommandsOn()) VoiceCommands().RefreshASRCommandSet();
      return;
    }
    if (!Windows().AllowAnotherDoc()) return;
    SelectDictionary(GetLanguageDictionary(language), language);
    const DocTag active = Windows().ActiveDocTag();
    // LexicalCommand has saved the position before it passes a word, so it is saved here only for
    // calls that come without one.
    if (!word && active > 0) Windows().SavePosition(active);
    LookupCommandWord(active, command, language, std::move(word));
    // The active document is asked for again because the look-up may have opened a window and made
    // it active.
    if (const DocTag now = Windows().ActiveDocTag(); now > 0) Windows().Refresh(now);
  } catch (...) {
    // The command ends quietly; the pointer comes back (above).
  }
}

void Lookup::ShowSyllablesDialog() {
  zt::Guard("DispatchLexicalCommand", [&] {
    // The dialog lives on this stack frame, while syllables_ is a plain pointer that owns nothing.
    // It must be null again by the time this returns, as SyllabBookmark and DispatchLexicalCommand
    // use it after no more than a null test.
    frmSyllables dialog(*this);
    app::ModalDialogGuard modal;
    dialog.Show(true);
  });
}

// Finds the word in this order: the one passed in, the document's selected word, then the prompt.
// An empty word passed in skips the document and goes straight to the prompt.
void Lookup::LookupCommandWord(DocTag doc, const std::string& command, int32_t language,
                               std::optional<std::string> word) {
  DocumentsReading().StopReadingIfActive();
  std::string w = word ? *word : (doc > 0 ? Windows().SelectedWord(doc, false) : std::string());
  // Emptiness is tested after the cleaning, so a selection of which nothing remains counts as no
  // word.
  w = StripQuoteChars(CleanLookupWord(w, false));
  if (w.empty()) {
    if (Is(command, "DefinitionNoDialog")) return;
    w = PromptForLookupWord(PromptCaption(command));
  }
  if (!w.empty()) LookupWord(w, command, 0, language, nullptr);
}

// Chooses the source by the dictionary number stored for the language, not by the dictionary now
// current. Numbers up to 9 go to newDictionaryLookup; above that, definitions from 95 on go to the
// encyclopedia, and the rest is laid out here as a page.
void Lookup::LookupWord(const std::string& word, const std::string& command, int16_t fromDialog,
                        int32_t language, zt::forms::Form* owner) {
  if (Is(command, "Picture")) {
    Pictures().LookUpWordPicture(word, fromDialog != 0);
    return;
  }
  if (language == -1) language = Speech().ReadingLanguage();
  const int16_t number = GetLanguageDictionary(language);
  if (number <= 9) {
    // A word typed into a dialog may come before any command made the
    // language's dictionary current.
    SelectDictionary(number, language);
    newDictionaryLookup(word, command, fromDialog, owner);
    return;
  }
  // The length limit applies from here on; newDictionaryLookup above receives the word uncut.
  const std::string w = zt::text::Left(word, kMaxLookupWord);
  LookupWindows& win = Windows();
  LookupStore& store = Store();
  // Taken before the new window is made, since TileDocs needs the document the user came from.
  const DocTag source = win.CurrentDocTag();
  if (source > 0 && win.IsDisplayingPicture(source)) win.RemoveTemporaryMarks(source);
  const bool definition = !Is(command, "Synonyms");
  // Only definitions leave for the browser. With dictionary 95, "Synonyms" still goes on to the
  // thesaurus page below.
  if (definition && (Is(command, "Definition") || Is(command, "DefinitionNoDialog")) && number >= 95) {
    store.UsageEvent(kEventEncyclopedia, w, "");
    store.ServerEvent(kEventEncyclopedia, w);
    LookupInEncarta(1, w);
    return;
  }
  Windows().SetHourglass(true);
  SelectDictionary(number, language);
  const std::string name = CurrentDictionaryName();
  const std::string caption = definition ? "Definition of '" + w + "' from " + name
                                         : "Synonyms for '" + w + "'";
  // The window is opened before the word is looked up, so a word without an entry is reported on
  // the page in that window, where newDictionaryLookup uses a message box.
  const DocTag doc = win.NewDictionaryWindow(caption);
  if (doc <= 0) {
    Windows().SetHourglass(false);
    return;
  }
  DictionaryPage page;
  page.caption = caption;
  if (!definition) {
    page.plainText = DisplaySynonyms(w);
    if (!page.plainText.empty()) {
      store.UsageEvent(kEventSynonyms, w, "");
      store.ServerEvent(kEventSynonyms, w);
    } else {
      page.plainText = "Sorry!!\nThere are no thesaurus entries for '" + w + "'.";
      const std::string text = kQuote + w + kQuote + " not found.";
      store.UsageEvent(kEventNoSynonyms, text, "");
      store.ServerEvent(kEventNoSynonyms, text);
    }
  } else {
    // s_.current was set by SelectDictionary just above, so its program flag and path belong to
    // the dictionary chosen for this language.
    page.html = s_.current.program ? DisplayDefinitionExternal(w, s_.current.path, name)
                                   : DisplayDefinition(w);
    if (!page.html.empty()) {
      store.UsageEvent(kEventDefinition, "definition of '" + w + "' in " + name, "");
      store.ServerEvent(kEventDefinition, w);
    } else {
      page.plainText = "Sorry!!\nThere is no dictionary entry for '" + w + "' in " + name + ".";
      const std::string text = kQuote + w + kQuote + " not in " + name + ".";
      store.UsageEvent(kEventNoDefinition, text, "");
      store.ServerEvent(kEventNoDefinition, text);
    }
  }
  win.ShowDictionaryPage(doc, page);
  // A look-up from a dialog passes a value other than 0 and leaves the windows where they are.
  if (fromDialog == 0) win.TileDocs(source, doc);
  Windows().SetHourglass(false);
  CommandState().SetStateForDocument(doc, false);
}

// Works on the current dictionary, so SelectDictionary must have run first: key and name both come
// from it. The answer arrives as a page file, which goes to the browser add-on or into a new
// dictionary window.
void Lookup::newDictionaryLookup(const std::string& word, const std::string& command,
                                 int16_t fromDialog, zt::forms::Form* owner) {
  if (word.empty()) return;
  LookupWindows& win = Windows();
  LookupStore& store = Store();
  LookupFrame& frame = Frame();
  const DocTag source = win.CurrentDocTag();
  const std::string w = StripQuoteChars(word);
  s_.lookupHasWildcards = HasWildcards(w);
  const std::string key = DictionaryKeyOf(CurrentDictionaryPath());
  const std::string name = CurrentDictionaryName();
  const std::string fontTag = DictionaryFontTag(store.FontName(), store.FontSize());
  const bool synonyms = Is(command, "Synonyms");
  // Kept in s_ because frmMatchList is constructed with nothing but this Lookup; it must be set
  // before GetMatchList opens that dialog.
  s_.matchListForSynonyms = synonyms;
  // Synonyms are looked up under the thesaurus key that belongs to the dictionary, while messages
  // about definitions use the dictionary's name.
  const std::string objectKey = synonyms ? ThesaurusKeyFor(key) : key;
  if (s_.lookupHasWildcards) {
    GetMatchList(w, objectKey, owner);
    return;
  }
  GLOSSANELib::GlossaneDictionary* object =
      ports_.dictionary ? ports_.dictionary->DictionaryByKey(objectKey) : nullptr;
  if (!object) {
    store.Log("newDictionaryLookup: unknown dictionary");
    frame.MessageBox("The dictionary \"" + name + "\" has no data this program can read.", "",
                     kInformation, owner);
    return;
  }
  int32_t status = 0;
  std::string error;
  object->LookUp(w, fontTag, status, error);
  // A word without an entry is an ordinary outcome and is recorded as a usage event. A status
  // above zero means trouble with the data: it goes to the log and is not counted as a missing
  // word.
  if (status == GLOSSANELib::kNoEntry) {
    if (synonyms) {
      frame.MessageBox("Sorry! There are no thesaurus entries for '" + w + "'.", "", kInformation, owner);
      store.UsageEvent(kEventNoSynonyms, w, objectKey);
      store.ServerEvent(kEventNoSynonyms, kQuote + w + kQuote + " not in the Thesaurus.");
    } else {
      frame.MessageBox("No entry for '" + w + "' in " + name + ".", "", kInformation, owner);
      store.UsageEvent(kEventNoDefinition, w, name);
      store.ServerEvent(kEventNoDefinition, kQuote + w + kQuote + " not in " + name + ".");
    }
    return;
  }
  if (status > 0) {
    // Missing data among others: logged, and the user is told what is wrong.
    store.Log("newDictionaryLookup: " + error);
    frame.MessageBox(error, "", kInformation, owner);
    return;
  }
  // LookUp returns no page text through its parameters; the page is read from this file.
  // ports_.dictionary cannot be null here, since object came from it.
  const std::string page = ports_.dictionary->PageFolder() + "/" + GLOSSANELib::kResultPage;
  if (source > 0 && fromDialog == 0) {
    // The add-on is handed the file's path, so this way returns before the unlink below and opens
    // no window.
    if (const int32_t socket = win.BrowserSocket(source); socket > 0) {
      win.OpenInBrowserAddOn(socket, page);
      return;
    }
  }
  const std::string caption = synonyms ? "Synonyms for '" + w + "'"
                                       : "Definition of '" + w + "' from " + name;
  // OpenDictFile has read the whole file into memory when it returns, so the file can be deleted
  // at once, whether or not a window opened.
  const DocTag doc = OpenDictFile(page, caption);
  ::unlink(page.c_str());
  if (doc <= 0) return;
  if (fromDialog == 0) win.TileDocs(source, doc);
  if (synonyms) {
    store.UsageEvent(kEventSynonyms, w, "");
    store.ServerEvent(kEventSynonyms, w);
  } else {
    store.UsageEvent(kEventDefinition, w, name);
    store.ServerEvent(kEventDefinition, w);
  }
  CommandState().SetStateForDocument(doc, false);
}

// The window's tag is above zero only when the page is showing in it; callers treat zero or less
// as failure.
DocTag Lookup::OpenDictFile(const std::string& path, const std::string& caption) {
  LookupWindows& win = Windows();
  if (!win.AllowAnotherDoc()) return 0;
  if (path.empty() || !zt::files::IsRegularFile(path)) return 0;
  app::StatusLine& status = Status();
  status.SetStatusText("Opening dictionary, please wait...");
  DocTag doc = 0;
  zt::Guard("OpenDictFile", [&] {
    // Read before the window is made, so an unreadable file leaves no empty window behind.
    auto html = zt::files::ReadFile(path, nullptr, 16u << 20);
    if (!html) return;
    doc = win.NewDictionaryWindow(caption);
    if (doc <= 0) return;
    DictionaryPage page;
    page.caption = caption;
    page.html = std::move(*html);
    if (!win.ShowDictionaryPage(doc, page)) {
      // A window that cannot show the page is closed again, and the zero tag keeps it from being
      // focused below or tiled by the caller.
      win.CloseWindow(doc);
      doc = 0;
    }
  });
  // Outside the guarded block, so the early returns within it also clear the "please wait" text.
  status.SetStatusText("");
  if (doc > 0) win.Focus(doc);
  return doc;
}

// --- dictionaries ------------------------------------------------------------

int16_t Lookup::GetLanguageDictionary(int32_t language) {
  // The choice is stored under a slot derived from the language. SetLanguageDictionary must use
  // the same mapping, or a saved choice would not be found again.
  return Store().LanguageDictionary(DictionaryLanguageSlot(language));
}

void Lookup::SetLanguageDictionary(int32_t language, int16_t number) {
  Store().SaveLanguageDictionary(DictionaryLanguageSlot(language), number);
}

// Ticks the menu and makes the dictionary current, with a fallback when it is not installed. With
// dictionaries 0, 1 and 12 installed and 1 chosen for English, asking for 40 leaves found at -1
// and fallback at 1, so dictionary 1 becomes current. An empty list changes nothing.
void Lookup::SelectDictionary(int16_t number, int32_t language) {
  zt::Guard("SelectDictionary", [&] {
    const std::vector<AvailableDictionary> list = Store().Dictionaries();
    if (list.empty()) return;
    const int16_t english = GetLanguageDictionary(9);
    int found = -1, fallback = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The entries are added as the menu is built, one for each
      // dictionary installed, so the bar's id names them.
      const std::string id = "mnuDictChoice" + std::to_string(i);
      // Each item is cleared first, so a tick left from an earlier choice goes away.
      Bar().CheckAddedTool(id, false);
      if (list[i].number == number) {
        found = static_cast<int>(i);
        Bar().CheckAddedTool(id, true);
      }
      if (list[i].number == english) fallback = static_cast<int>(i);
    }
    // Placed after the loop so that the menu ticks are brought up to date even when the dictionary
    // stays the same.
    if (number == s_.current.number) return;
    int index = found;
    if (found < 0) {
      // The English choice; when that is not installed either, the first
      // dictionary, so that number, path and name agree.
      index = fallback >= 0 ? fallback : 0;
      number = list[static_cast<std::size_t>(index)].number;
    }
    const AvailableDictionary& d = list[static_cast<std::size_t>(index)];
    s_.current.number = number;
    s_.current.path = d.path;
    s_.current.name = d.name;
    s_.current.program = IsDefinitionProgram(d.path);
    if (ports_.lexical) {
      // The path of an outside definition program is no dictionary data, so the lexical control is
      // not given it.
      if (!s_.current.program) ports_.lexical->SetDictionaryPath(d.path);
      ports_.lexical->SetLexicalDataFile(LexicalDataFile(Store().SharedDataFolder(), language));
    }
    const DictionaryLanguages languages = LanguagesOf(number);
    if (!languages.listed) Store().Log("SelectDictionary: unknown dictionary number");
    s_.current.entryLanguage = languages.entry;
    s_.current.definitionLanguage = languages.definition;
  });
}

// The index is a position in the Store's list, the same one that numbers the "mnuDictChoice"
// items, so both must follow the same order. An index outside the list is ignored.
void Lookup::DictionaryChoiceCommand(int index) {
  zt::Guard("DictionaryChoiceCommand", [&] {
    const std::vector<AvailableDictionary> list = Store().Dictionaries();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const int16_t number = list[static_cast<std::size_t>(index)].number;
    const int32_t language = Speech().ReadingLanguage();
    SetLanguageDictionary(language, number);
    SelectDictionary(number, language);
    // Saves the number SelectDictionary settled on, not the one asked for.
    Store().SaveDictionaryInUse(s_.current.number);
  });
}

int Lookup::DictionaryIndexOf(int16_t number) {
  const std::vector<AvailableDictionary> list = Store().Dictionaries();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].number == number) return static_cast<int>(i);
  return -1;
}

std::string Lookup::CurrentDictionaryPath() {
  // Searches the Store's list afresh by the current number instead of using s_.current.path, so a
  // dictionary that has left the list gives "".
  for (const AvailableDictionary& d : Store().Dictionaries())
    if (d.number == s_.current.number) return d.path;
  return {};
}

std::string Lookup::CurrentDictionaryName() {
  for (const AvailableDictionary& d : Store().Dictionaries())
    if (d.number == s_.current.number) return d.name;
  return {};
}

// --- words and pages ---------------------------------------------------------

std::string Lookup::PromptForLookupWord(const std::string& caption) {
  Magnifier().HideMagnifier();
  // wordPromptText carries text both ways: the caption goes in, and the typed word is expected in
  // it once the dialog closes.
  s_.wordPromptText = caption;
  {
    app::ModalDialogGuard modal;
    zt::Guard("PromptForLookupWord", [&] {
      frmGetWord dialog(*this);
      dialog.Show(true);
    });
  }
  // Empty text ends the prompt without a message, whereas text that cleaning reduces to nothing is
  // reported as invalid. Both return "", on which LookupCommandWord makes no look-up.
  if (s_.wordPromptText.empty()) return {};
  const std::string cleaned = CleanLookupWord(s_.wordPromptText, true);
  s_.wordPromptText.clear();
  if (cleaned.empty()) Frame().MessageBox("Invalid word.", "", kInformation, nullptr);
  return cleaned;
}

// Tries the whole text, then its first word: if "quick fox" has no entry, the blank at 5 gives
// "quick". w is replaced along the way, so the page names the word that was actually found.
std::string Lookup::DisplaySynonyms(const std::string& word) {
  std::string page;
  zt::Guard("DisplaySynonyms", [&] {
    if (!ports_.lexical) return;
    std::string w = word;
    auto meanings = ports_.lexical->Thesaurus(w);
    if (meanings.empty()) {
      const std::size_t blank = w.find(' ');
      if (blank == std::string::npos) return;
      w = CleanLookupWord(w.substr(0, blank), false);
      meanings = ports_.lexical->Thesaurus(w);
      if (meanings.empty()) return;
    }
    std::vector<Meaning> list;
    for (const auto& m : meanings) {
      Meaning entry{m.PrimaryText, {}};
      for (const auto& s : m.Synonyms) entry.synonyms.push_back(s.PrimaryText);
      list.push_back(std::move(entry));
    }
    page = SynonymsPageText(w, list);
  });
  return page;
}

// Searches for a wildcard pattern and shows the hits in a modal dialog. Data trouble, no match and
// too many matches each end in a message instead.
void Lookup::GetMatchList(const std::string& pattern, const std::string& key, zt::forms::Form* owner) {
  zt::Guard("GetMatchList", [&] {
    std::string p;
    for (char c : pattern)
      if (c != '\n' && c != '\r') p += c;
    GLOSSANELib::GlossaneDictionary* object =
        ports_.dictionary ? ports_.dictionary->DictionaryByKey(key) : nullptr;
    if (!object) {
      // An unknown key makes no search and shows no dialog.
      Store().Log("GetMatchList: unknown dictionary " + key);
      return;
    }
    std::vector<std::string> matches;
    int32_t status = 0;
    std::string error;
    object->MatchList(p, matches, status, error);
    if (status > 0) {
      Store().Log("GetMatchList: " + error);
      Frame().MessageBox(error, "", kInformation, owner);
      return;
    }
    if (status == GLOSSANELib::kNoEntry) {
      Frame().MessageBox("Sorry! No matches were found for '" + p + "'.", "", kInformation, owner);
      return;
    }
    if (status == GLOSSANELib::kTooManyMatches) {
      Frame().MessageBox("Sorry! Too many matches were found for '" + p + "'." +
                             "Please redefine your search.",
                         "", kInformation, owner);
      return;
    }
    // Filled before the dialog is constructed, which reaches the matches through this Lookup. A
    // search that fails leaves the earlier list in place.
    s_.matchList = std::move(matches);
    app::ModalDialogGuard modal;
    frmMatchList dialog(*this);
    dialog.Show(true);
  });
}

void Lookup::LookupInEncarta(int16_t kind, const std::string& word) {
  zt::Guard("LookupInEncarta", [&] {
    // Other kinds do nothing; 0 searches Wikipedia and 1 Wiktionary, so kind 1 with language 12
    // searches the French Wiktionary.
    if (kind != 0 && kind != 1) return;
    const std::string site = EncyclopediaSite(Store().EncyclopediaLanguage());
    // The word is encoded because a blank or "&" in it would otherwise break up the query.
    const std::string address = "https://" + site + (kind == 0 ? ".wikipedia.org" : ".wiktionary.org") +
                                "/wiki/Special:Search?search=" + zt::net::EncodeQueryValue(word);
    if (!Frame().OpenAddress(address))
      Frame().MessageBox("The web browser could not be started to look up '" + word + "'.", "",
                         kInformation, nullptr);
  });
}

void Lookup::LookupInEncartaCommand() {
  std::string word;
  zt::Guard("LookupInEncarta", [&] {
    const DocTag doc = Windows().ActiveDocTag();
    if (doc > 0) word = CleanLookupWord(Windows().SelectedWord(doc, false), false);
  });
  // Without an active document the word is still empty, and the search is opened with an empty
  // value.
  LookupInEncarta(0, word);
}

// Looks for the desktop's opener, as the encyclopedia is reached through the user's browser and
// needs no data of its own.
bool Lookup::EncartaInstalled() { return !zt::shell::FindProgram("xdg-open").empty(); }

void Lookup::SpellWordCommand() {
  zt::Guard("SpellWordCommand", [&] {
    DocumentsReading().StopReadingIfActive();
    Hourglass pointer(Windows());
    Magnifier().HideMagnifier();
    // The command set is switched off while the spelling dialog is up and refreshed once it
    // closes.
    if (VoiceCommands().VoiceCommandsOn()) VoiceCommands().DeactivateCommandSet();
    {
      // The inner block ends the modal state before the voice commands are refreshed.
      app::ModalDialogGuard modal;
      Spelling().ShowWordSpelling();
    }
    if (VoiceCommands().VoiceCommandsOn()) VoiceCommands().RefreshASRCommandSet();
  });
  if (const DocTag doc = Windows().ActiveDocTag(); doc > 0) Windows().Focus(doc);
}

void Lookup::LookUpTypedWordCommand() {
  // Asked once and remembered, so the refresh at the end matches the deactivation even if the
  // setting changes while the dialog is open.
  const bool voiceCommands = VoiceCommands().VoiceCommandsOn();
  if (voiceCommands) VoiceCommands().DeactivateCommandSet();
  Magnifier().HideMagnifier();
  zt::Guard("mnuSpecificLexical", [&] {
    frmLexOptions dialog(*this);
    dialog.GetWord();
  });
  if (voiceCommands) VoiceCommands().RefreshASRCommandSet();
}

// --- pronunciations ----------------------------------------------------------

void Lookup::PronunciationLookup(const std::string& word, std::string& syllabified) {
  // Both results are cleared first, so a failed look-up cannot show the previous word's
  // pronunciations or problem.
  s_.pronunciationList.clear();
  pronunciationProblem_.clear();
  // Handed over as thirty blanks for the dictionary to fill. Each failure below empties it, so
  // callers can take "" as nothing found.
  syllabified.assign(30, ' ');
  // Pronunciations come from dictionary 1, whichever dictionary is current.
  GLOSSANELib::GlossaneDictionary* object = ports_.dictionary ? ports_.dictionary->Dictionary(1) : nullptr;
  if (!object) {
    syllabified.clear();
    return;
  }
  std::vector<std::string> list;
  int32_t status = 0;
  std::string error;
  object->Pronunciations(word, syllabified, list, status, error);
  if (status > 0) {
    syllabified.clear();
    // Set only for trouble with the data. A word without an entry leaves it empty, which lets the
    // caller tell the two apart.
    pronunciationProblem_ = error;
    Store().Log("PronunciationLookup: " + error);
    return;
  }
  if (status == GLOSSANELib::kNoEntry) {
    syllabified.clear();
    return;
  }
  for (const std::string& p : list) s_.pronunciationList.push_back(zt::text::Trim(p));
}

// A bookmark that arrives when no syllables dialog is open is dropped.
void Lookup::SyllabBookmark(int32_t markNum) {
  if (syllables_) syllables_->SyllabBookmark(markNum);
}

}  // namespace LexicalModule
