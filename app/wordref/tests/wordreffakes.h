// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_TESTS_WORDREFFAKES_H
#define APP_WORDREF_TESTS_WORDREFFAKES_H

// Stand-ins for the word reference's neighbours that record what they are
// asked, and the program's word data over the installed packages with
// phonemes from a table.

#include <deque>
#include <functional>
#include <string_view>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frameface/tests/nullbartools.h"
#include "app/frameface/tests/nullvoice.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/tests/nullwordrefports.h"
#include "outside/lexical/glossane.h"
#include "outside/lexical/lexicon.h"
#include "outside/lexical/phonetics.h"
#include "outside/lexical/wordane.h"

namespace wordreftest {

using LexicalModule::DictionaryPage;
using LexicalModule::DocTag;

// The state of one pretend window. A test fills in the fields the look-up will ask about, such as
// boxText or selectedWord, and reads back those the look-up changes: page, caption, shown, closed
// and the selection. By default it is an open text window with nothing in it.
struct FakeDoc {
  bool text = true;
  bool picture = false;
  std::string boxText;
  // The start counts from 0 and the length is in the same units; length 0 is a bare caret.
  int32_t selStart = 0, selLength = 0;
  std::string selectedWord;  // what GetSelWord gives
  int32_t socket = 0;
  int32_t languageAtCaret = 0;  // 0: the reading language
  bool dictionary = false;
  std::string caption;
  DictionaryPage page;
  bool shown = false;
  // Closing sets this flag and keeps the entry, so a test can still inspect the window's page
  // afterwards.
  bool closed = false;
};

// Keeps its windows in one map from tag to FakeDoc: the queries answer from it and the actions
// write to it. Nothing is drawn. Actions that concern no single window, such as tiling or opening
// a browser page, are added to lists for the test to compare.
class FakeWindows : public NullLookupWindows {
 public:
  // The new window takes over active, so a test that opens several and wants an earlier one active
  // must set active itself.
  DocTag Open(FakeDoc doc);  // a document window, made the active one
  // The reference stays good while further windows are opened, since std::map does not move its
  // elements. A tag not yet known gets a blank entry.
  FakeDoc& Doc(DocTag tag) { return docs[tag]; }
  // The dictionary windows opened, in order.
  std::vector<DocTag> DictionaryWindows() const;

  DocTag ActiveDocTag() override { return active; }
  // The count test comes first because docs[d] would otherwise create a FakeDoc, whose text is
  // true by default, and an unknown tag would then claim to display text.
  bool IsDisplayingText(DocTag d) override { return docs.count(d) && docs[d].text; }
  bool IsDisplayingPicture(DocTag d) override { return docs.count(d) && docs[d].picture; }
  // This and the similar reads below go through operator[], so an unknown tag is answered from a
  // blank FakeDoc, and that entry then stays in docs.
  std::string ReadingText(DocTag d) override { return docs[d].boxText; }
  int32_t SelStart(DocTag d) override { return docs[d].selStart; }
  int32_t SelLength(DocTag d) override { return docs[d].selLength; }
  void Select(DocTag d, int32_t start, int32_t length) override;
  std::string SelText(DocTag d) override;
  // The prepared word is returned as it is, whether or not a selection is required. It is
  // independent of boxText and the selection, so a test that uses both sets both.
  std::string SelectedWord(DocTag d, bool) override { return docs[d].selectedWord; }
  int32_t BrowserSocket(DocTag d) override { return docs.count(d) ? docs[d].socket : 0; }
  int32_t LanguageAtCaret(DocTag d, int32_t reading) override {
    return docs[d].languageAtCaret ? docs[d].languageAtCaret : reading;
  }
  bool AllowAnotherDoc() override { return allowAnother; }
  bool IsHourglass() override { return hourglass; }
  void SetHourglass(bool on) override { hourglass = on; }
  DocTag NewDictionaryWindow(const std::string& caption) override;
  bool ShowDictionaryPage(DocTag d, const DictionaryPage& page) override;
  // active is left alone, so closing the active window does not make another one active.
  void CloseWindow(DocTag d) override { docs[d].closed = true; }
  DocTag OpenReadOnlyDocument(const std::string& path, const std::string& title) override;
  void TileDocs(DocTag master, DocTag sub) override { tiles.push_back({master, sub}); }
  // Logged as the socket number, a space and the path, for example "3 /tmp/page.html".
  void OpenInBrowserAddOn(int32_t socket, const std::string& path) override {
    browserPages.push_back(std::to_string(socket) + " " + path);
  }

  std::map<DocTag, FakeDoc> docs;
  // 0 until the first Open, meaning that no document is active.
  DocTag active = 0;
  DocTag next = 1;
  // Only the answer of AllowAnotherDoc. NewDictionaryWindow does not consult it, so to have the
  // opening itself fail a test sets refuseWindows.
  bool allowAnother = true;
  bool hourglass = false;
  bool refuseWindows = false;
  std::vector<std::pair<DocTag, DocTag>> tiles;
  std::vector<std::string> browserPages;
  std::vector<std::string> openedDocuments;
};

struct Message {
  std::string text;
  int style;
};

// The frame, its command bar and the voice commands.
class FakeFrame : public NullLookupFrame,
                  public NullLookupVoiceCommands,
                  public app::testing::NullBarTools {
 public:
  // Takes its reply from answers, so a test queues the replies in the order the boxes will come
  // up, before the look-up runs.
  int MessageBox(const std::string& text, const std::string&, int style, zt::forms::Form*) override;
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void ShowHelpTopic(const std::string& topic) override { help.push_back(topic); }
  bool DictionaryEnabled() override { return dictionaryEnabled; }
  bool VoiceCommandsOn() override { return voiceCommands; }
  // Both voice command calls write to one list, so a test can check their order, for instance
  // "off" followed by "on" around a dialog.
  void DeactivateCommandSet() override { voiceCommandChanges.push_back("off"); }
  void RefreshASRCommandSet() override { voiceCommandChanges.push_back("on"); }
  bool SynonymsEnabled() override { return synonymsEnabled; }
  void SetStateForDocument(DocTag d, bool) override { commandStates.push_back(d); }
  // A catalogue command goes to tools, an entry of the program's own to menu.
  void AddMenuTool(const std::string& band, const std::string& id, const std::string& caption) override {
    if (const auto command = app::FindCommand(id)) {
      tools.emplace_back(band, *command);
    } else {
      // The entry reads "add band:id:caption". Additions, removals and enabling share the menu
      // list, which keeps their relative order visible.
      menu.push_back("add " + band + ":" + id + ":" + caption);
      // try_emplace does nothing when the id is already there: an entry disabled earlier and added
      // again stays disabled, where a plain assignment would enable it.
      addedEnabled.try_emplace(id, true);  // a new tool stands enabled; a kept one keeps its state
    }
  }
  void RemoveMenuTool(const std::string& band, const std::string& id) override {
    // Removing a catalogue command leaves no trace here. For the other entries only the removal is
    // logged; their state in addedEnabled goes when RemoveListEntry is called.
    if (!app::FindCommand(id)) menu.push_back("remove " + band + ":" + id);
  }
  // Once the state is forgotten, adding the same id again starts it as enabled.
  void RemoveListEntry(const std::string& id) override { addedEnabled.erase(id); }
  // Catalogue commands are kept by CommandId, apart from the entries known by a string id, and the
  // latest state replaces the one before.
  void EnableTool(app::CommandId id, bool on) override { enabledTools[id] = on; }
  void EnableAddedTool(std::string_view id, bool on) override {
    // The flag is written as 1 or 0, as in "enable someId:1". The list shows each change,
    // addedEnabled just the last.
    menu.push_back("enable " + std::string(id) + ":" + std::to_string(on));
    addedEnabled[std::string(id)] = on;
  }
  void CheckAddedTool(std::string_view id, bool on) override { checks[std::string(id)] = on; }
  void LetEventsRun() override {
    // The count goes up before the hook runs, so onEvents sees 1 on the first pass and can choose
    // which pass to act on. This lets a test change something in the middle of a look-up, at the
    // point where a real program would handle events.
    ++eventPasses;
    if (onEvents) onEvents();
  }
  bool OpenAddress(const std::string& url) override {
    addresses.push_back(url);
    return true;
  }

  std::vector<Message> messages;
  // Replies for MessageBox, first in, first out.
  std::deque<int> answers;
  std::vector<std::string> status, help, menu, addresses;
  std::map<std::string, bool> checks;  // the dictionaries' entries
  // The tools of the program's own on the bar, enabled or not.
  std::map<std::string, bool> addedEnabled;
  // The catalogue's tools added to a band, and enabled.
  std::vector<std::pair<std::string, app::CommandId>> tools;
  std::map<app::CommandId, bool> enabledTools;
  std::vector<DocTag> commandStates;
  int eventPasses = 0;
  bool dictionaryEnabled = true, synonymsEnabled = true, voiceCommands = false;
  std::vector<std::string> voiceCommandChanges;
  std::function<void()> onEvents;
};

// Speech, reading aloud and the voice.
class FakeSpeech : public NullLookupSpeech, public NullLookupReading, public app::testing::NullVoice {
 public:
  int32_t ReadingLanguage() override { return readingLanguage; }
  int32_t InterfaceLanguage() override { return interfaceLanguage; }
  void ShutUpAll() override { ++shutUps; }
  bool Speak(const std::string& text, app::Speaker who) override {
    spoken.push_back(text);
    // Every text goes to spoken whoever the speaker is; the count tells how many of them came with
    // Speaker::Syllables.
    if (who == app::Speaker::Syllables) ++syllablesTexts;
    return true;
  }
  // The switch is recorded and reported as done, but voiceLanguage and readingLanguage keep their
  // values. A test that needs the voice to have changed sets them itself.
  bool SwitchSpeakerLanguage(int32_t language) override {
    switches.push_back(language);
    return true;
  }
  bool SilentReading() override { return silent; }
  void SetVolume(int32_t percent) override { volumes.push_back(percent); }
  std::string GetActiveVoiceProductName() override { return productName; }
  int32_t GetActiveVoiceLanguage() override { return voiceLanguage; }
  bool VoiceSupportsPhoTag() override { return phoTag; }
  void StopReadingIfActive() override { ++readingStops; }

  int syllablesTexts = 0;  // of spoken, those of the syllables dialog
  int32_t readingLanguage = 9, interfaceLanguage = 9, voiceLanguage = 1033;
  std::string productName = "eSpeak NG";
  bool phoTag = true, silent = false;
  std::vector<std::string> spoken;
  std::vector<int32_t> switches, volumes;
  int shutUps = 0, readingStops = 0;
};

// Keeps settings, recent words and event logs in memory, so each store starts fresh and nothing
// carries over from one test to the next. Only the folders made by the constructor touch the disk.
class FakeStore : public NullLookupStore {
 public:
  FakeStore();
  std::vector<LexicalModule::AvailableDictionary> Dictionaries() override { return dictionaries; }
  int16_t LanguageDictionary(int32_t language) override {
    // The count test keeps a mere question from adding a language to chosen, so the map holds just
    // what was saved or set. A language without a choice gives 0, the same result as one for which
    // 0 was saved.
    return chosen.count(language) ? chosen[language] : 0;
  }
  void SaveLanguageDictionary(int32_t language, int16_t number) override { chosen[language] = number; }
  void SaveDictionaryInUse(int16_t number) override { inUse = number; }
  std::string LocalValue(const std::string& group, const std::string& key, const std::string& d,
                         PrefFileModule::PendingWrites* pending) override;
  void SaveLocalValue(const std::string& group, const std::string& key, const std::string& value) override;
  void DeleteLocalValue(const std::string& group, const std::string& key) override;
  std::string SharedDataFolder() override { return shared; }
  std::string TempFolder() override { return temp; }
  std::vector<std::string> RecentWords() override { return recent; }
  void AddRecentWord(const std::string& w) override;
  // Logged as "code|a|b"; an empty part leaves its bars in place, so code 5 with two empty texts
  // gives "5||".
  void UsageEvent(int16_t code, const std::string& a, const std::string& b) override {
    usage.push_back(std::to_string(code) + "|" + a + "|" + b);
  }
  void ServerEvent(int16_t code, const std::string& text) override {
    server.push_back(std::to_string(code) + "|" + text);
  }
  void Log(const std::string& text) override { logs.push_back(text); }
  int16_t TextHighlightMode() override { return highlightMode; }
  int32_t EncyclopediaLanguage() override { return encyclopediaLanguage; }

  std::vector<LexicalModule::AvailableDictionary> dictionaries;
  std::map<int32_t, int16_t> chosen;
  // Stays -1 until a dictionary in use is saved, which tells no save apart from a save of 0.
  int16_t inUse = -1;
  std::map<std::string, std::string> local;  // "key" -> value (one group)
  std::vector<std::string> localWrites;
  std::string shared, temp;
  std::vector<std::string> recent, usage, server, logs;
  int16_t highlightMode = 1;
  int32_t encyclopediaLanguage = 9;
};

// Phonemes of a few words as espeak-ng gives them.
class TablePhonemes : public zt::lexical::PhonemeSource {
 public:
  std::string SeparatedIpa(std::string_view text) override;
};

// Lets a test find out whether the installed word data it needs is there before it builds a Bench
// on it.
bool HaveWordData();

// Everything a look-up needs, over the installed data.
struct Bench {
  // With false the look-up runs over a lexicon that has no data, for the cases where a word or a
  // dictionary cannot be found.
  explicit Bench(bool withData = true);
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;
  // The four fakes are declared before lookup, which is wired to them. Members are destroyed in
  // reverse order, so the look-up goes first while everything it uses still exists.
  FakeWindows windows;
  FakeFrame frame;
  FakeSpeech speech;
  FakeStore store;
  // The installed data is read once for every bench of the test program.
  zt::lexical::Lexicon* lexicon = nullptr;
  // Set only for a bench without data, and then lexicon points into it. It stands before
  // dictionary and lexical so that it outlives both.
  std::unique_ptr<zt::lexical::Lexicon> missing;
  std::unique_ptr<GLOSSANELib::GlossaneCtrl> dictionary;
  std::unique_ptr<WORDANELib::Wordane> lexical;
  std::unique_ptr<LexicalModule::Lookup> lookup;
  // Can be called again to get a Lookup with fresh state over the same fakes, whose settings and
  // records are kept, much like a restart of the program.
  void MakeLookup();
};

}  // namespace wordreftest

#endif  // APP_WORDREF_TESTS_WORDREFFAKES_H
