// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/vocabularylists.h"

#include "app/textedit/textsearch.h"
#include "app/vocabulary/frmvocabularysearch.h"
#include "app/vocabulary/listdialogs.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Vocabulary {
namespace {

// Loads the registered word lists into the prediction engine and the menus, answers lookups about
// single words, and highlights a list's words in the active document. The table loaded_ ties this
// together: a load fills it, lookups and menu clicks read it, and menu removal walks it, so the
// entries must go before the table is cleared. A click on a Highlight entry turns the id back into
// a list name and runs over either the text box or the image pages. Both runs let window events
// in, and an interrupt arriving that way only sets a flag that their loops poll.
constexpr int16_t kListWordsHighlighted = 334;
constexpr const char* kHighlightBand = "Highlight Menu";
constexpr const char* kFindBand = "Find Menu";
constexpr app::CommandId kHighlightSeparator = app::CommandId::mnuVLHighlightSeparator;
constexpr app::CommandId kFindSeparator = app::CommandId::mnuVLFindSeparator;
constexpr const char* kStudySkills = "StudySkills";

// The registry of complete ports; a missing neighbour is error 5.
RegistryStore& Required(const VocabularyPorts& p) {
  if (!p.registry || !p.engine || !p.menus || !p.frame || !p.documents || !p.voice || !p.spelling ||
      !p.pointer || !p.prediction || !p.status || !p.images)
    zt::Raise(zt::errnum::kInvalidCall, "VocabularyLists: a neighbour is missing from its ports");
  return *p.registry;
}

bool IsAlphanumeric(char32_t c) { return zt::text::IsLetter(c) || zt::text::IsDigit(c); }

// The prefix, compared without regard to case, and what follows it.
bool AfterPrefix(const std::string& id, const std::string& prefix, std::string& rest) {
  // An id that is nothing but the prefix is refused, so callers never look up an empty list name.
  // The rest keeps its case, which matters because Find compares names exactly.
  if (id.size() < prefix.size() || !zt::text::StartsWithNoCase(id, prefix)) return false;
  rest = id.substr(prefix.size());
  return !rest.empty();
}

// A hyphen-minus or a not sign (a soft hyphen as a recognised page shows it).
bool EndsWithHyphen(const std::u32string& w) { return !w.empty() && (w.back() == U'-' || w.back() == U'\u00AC'); }

}  // namespace

// Works on decoded characters, so a multi-byte letter is tested whole. Only the ends are trimmed:
// "(don't)" gives "don't", and a text with no letter or digit gives an empty string.
std::string StripNonAlphanumerics(const std::string& text) {
  const std::u32string w = zt::text::Decode(text);
  std::size_t first = 0, last = w.size();
  while (first < last && !IsAlphanumeric(w[first])) ++first;
  while (last > first && !IsAlphanumeric(w[last - 1])) --last;
  return zt::text::Encode(w.substr(first, last - first));
}

std::string PageWordAt(VocabularyDocuments& docs, int16_t doc, int32_t index, int32_t count, int32_t& taken) {
  // Set before any early return, since the caller advances by this amount even when the word is
  // blank.
  taken = 1;
  const PageWord word = docs.Word(doc, index);
  if (word.id < 1 || word.text.empty()) return {};
  std::u32string w = zt::text::Decode(word.text);
  // The last word of a page has no partner, so its hyphen stays here and is trimmed at the end. A
  // following word that is empty or belongs to a merged note is not joined either.
  if (EndsWithHyphen(w) && index < count) {
    const PageWord next = docs.Word(doc, index + 1);
    if (!next.text.empty() && next.id >= 1) {
      taken = 2;
      // "exam-" and "ple" give "example", because the letter before the hyphen is lower case. "X-"
      // and "ray" keep it as "X-ray", being only two characters long, and "A4-" keeps it because a
      // digit precedes it.
      if (w.size() >= 3 && zt::text::IsLower(w[w.size() - 2])) w.pop_back();
      w += zt::text::Decode(next.text);
    }
  }
  return StripNonAlphanumerics(zt::text::Encode(w));
}

// The ports are checked while registry_ is being initialised, so the check comes before any method
// can follow a port pointer.
VocabularyLists::VocabularyLists(VocabularyPorts ports) : ports_(ports), registry_(Required(ports)) {}

FORESELLibCtl::Predictor& VocabularyLists::Engine() { return ports_.engine->WordPredictor(); }
VocabularyFrame& VocabularyLists::Frame() { return *ports_.frame; }
app::Voice& VocabularyLists::Voice() { return *ports_.voice; }

void VocabularyLists::SetOpenSearchDialog(frmVocabularySearch* dialog, frmVocabularySearch* was) {
  // With a non-null was, the pointer changes only if that dialog is still the current one; a
  // dialog that has already been replaced cannot displace its successor.
  if (was == nullptr || openSearch_ == was) openSearch_ = dialog;
}
void VocabularyLists::Bookmark(int32_t markNum) {
  if (openSearch_) openSearch_->vocabularyBookmark(markNum);
}
void VocabularyLists::SpeechStopped() {
  if (openSearch_) openSearch_->vocabularySpeechStopped();
}
std::string VocabularyLists::WordChoice(const std::string& word, const std::string& listName,
                                        int32_t top, int32_t lineHeight, int32_t left) {
  // The empty string is the fallback, so a pop-up that fails looks to the caller like one where no
  // word was taken.
  return zt::GuardValue("frmVocabularySearch.wordChoiceDlg", std::string(), [&] {
    frmVocabularySearch dialog(*this);
    return dialog.wordChoiceDlg(word, listName, top, lineHeight, left);
  });
}
VocabularyDocuments& VocabularyLists::Documents() { return *ports_.documents; }
app::BarTools& VocabularyLists::Menus() { return *ports_.menus; }

const VocabularyListInfo* VocabularyLists::Find(const std::string& name) const {
  for (const VocabularyListInfo& l : loaded_) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

void VocabularyLists::VLLoadLists(bool menusOnly) {
  // A full load blocks later loads of either kind until DropAll clears the flag. A menus-only load
  // leaves the flag unset, so a full load can still follow and rebuild the same entries.
  if (listsLoaded_) return;
  VocabularyFrame& frame = Frame();
  spellWords_ = frame.StudySkill("SpellVocabularyWords", true);
  readHelp_ = frame.StudySkill("ReadVocabularyWordHelp", true);
  wpReadHelp_ = frame.StudySkill("WPReadVocabularyWordHelp", true);
  highlightRunning_ = false;
  // Must run before loaded_ is cleared, because the ids of the entries to remove are built from
  // that table.
  removeListMenus();
  loaded_.clear();
  // A menus-only load never asks the engine, so it has no new refusals and keeps those of the last
  // full load.
  if (!menusOnly) refused_.clear();
  const bool ok = zt::GuardValue("VLLoadLists", false, [&] {
    int32_t count = registry_.Count();
    // A count of -1 leads to the factory setup, whose result becomes the count; a count of 0
    // simply loads nothing.
    if (count == -1) {
      const ListFolders f = frame.Folders();
      count = FactoryInit(registry_, frame, f.commonFiles, f.userSettings, frame.ReadingLanguageFamily());
    }
    for (int32_t i = 1; i <= count; ++i) {
      if (const auto record = ParseRecord(registry_.Record(i))) loadList(*record, menusOnly);
    }
    return true;
  });
  // Marked loaded only once the engine holds the lists: a load that failed
  // half-way may run again.
  if (!menusOnly && ok) listsLoaded_ = true;
}

void VocabularyLists::loadList(const VocabularyListInfo& record, bool menusOnly) {
  zt::Guard("loadList", [&] {
    // Of two records with the same name the first wins. The name is the key in the engine, in the
    // menu ids and in Find, so it has to be unique.
    if (zt::text::Length(record.path) < 5 || record.name.empty() || Find(record.name)) return;
    if (menusOnly) {
      if (!Exists(record.path)) return;
    } else if (Engine().LoadList(record.name, record.path, record.predict ? FORESELLibCtl::kListPredicts : 0) == 0) {
      // A file that exists but was refused is remembered with the engine's reason; a missing file
      // is passed over without a record.
      if (Exists(record.path)) refused_.push_back({record, Engine().LastProblem()});
      return;
    }
    // The record enters the table before its menu entries are made, so removeListMenus can find
    // them even if adding one fails part-way.
    loaded_.push_back(record);
    if (record.highMenu) AddMenuEntry(kHighlightPrefix + record.name, record.name, kHighlightBand, kHighlightSeparator);
    if (record.search) AddMenuEntry(kSearchPrefix + record.name, record.name, kFindBand, kFindSeparator);
  });
}

void VocabularyLists::AddMenuEntry(const std::string& id, const std::string& name, const char* band,
                                   app::CommandId separator) {
  Menus().AddListEntry(id, name, band);
  // Repeated for each entry; the separator is thus visible only once its menu has at least one
  // list.
  Menus().ShowBarTool(separator, true);
}

void VocabularyLists::removeListMenus() {
  for (const VocabularyListInfo& l : loaded_) {
    if (l.highMenu) Menus().RemoveListEntry(kHighlightPrefix + l.name);
    if (l.search) Menus().RemoveListEntry(kSearchPrefix + l.name);
  }
  Menus().ShowBarTool(kHighlightSeparator, false);
  Menus().ShowBarTool(kFindSeparator, false);
}

void VocabularyLists::VLUnloadAll() {
  if (!listsLoaded_) return;
  DropAll();
}

// Unlike VLUnloadAll this does not ask whether a full load took place, so it also clears a table
// filled for the menus only. Resetting listsLoaded_ at the end lets the next full load run.
void VocabularyLists::DropAll() {
  removeListMenus();
  loaded_.clear();
  Engine().StopListPredictions();
  Engine().DropAllLists();
  listsLoaded_ = false;
}

// A list on both menus has two entries with different prefixes, so each menu gets its own pass.
void VocabularyLists::VLEnableHighlightMenu(bool enable) {
  for (const VocabularyListInfo& l : loaded_) {
    if (l.highMenu) Menus().EnableBarTool(kHighlightPrefix + l.name, enable);
  }
  for (const VocabularyListInfo& l : loaded_) {
    if (l.search) Menus().EnableBarTool(kSearchPrefix + l.name, enable);
  }
}

std::string VocabularyLists::VLWordPredictionHelpString(const std::string& word) {
  if (word.empty()) return {};
  for (const VocabularyListInfo& l : loaded_) {
    std::string help;
    // A list for which the engine returns 0 is skipped and the next one asked, so table order
    // decides between lists that share a word.
    if (l.highWP && Engine().ListHelpText(l.name, word, help) != 0) return help;
  }
  return {};
}

int16_t VocabularyLists::VLWordPredictionColor(const std::string& word) {
  for (const VocabularyListInfo& l : loaded_) {
    if (l.highWP && Engine().IsInList(l.name, word) != 0) return l.clr;
  }
  // 0 stands for no colour: no list marked for the prediction window holds the word.
  return 0;
}

std::string VocabularyLists::VLWordPredictionHelpListName(const std::string& word) {
  if (word.empty()) return {};
  for (const VocabularyListInfo& l : loaded_) {
    if (l.highWP && Engine().IsInList(l.name, word) != 0) return l.name;
  }
  return {};
}

// ---- highlighting the words of a list -------------------------------------

bool VocabularyLists::vocabularyHighlightInterrupt(bool stop) {
  if (!highlightRunning_) return false;
  // Only raises a flag. The run ends when its loop next tests it, and what is already highlighted
  // stays.
  if (stop) highlightInterrupted_ = true;
  return true;
}

void VocabularyLists::LoadListMenus() { VLLoadLists(true); }

void VocabularyLists::ShowVocabularyLists() { ListDialogs(*this).ShowLists(); }

void VocabularyLists::HighlightMenuClick(const std::string& id) { VLHighlightMenuClick(id); }

void VocabularyLists::SearchMenuClick(const std::string& id) {
  zt::Guard("frmVocabularySearch.searchMenuClick", [&] {
    frmVocabularySearch dialog(*this);
    dialog.searchMenuClick(id);
  });
}

void VocabularyLists::VLHighlightMenuClick(const std::string& menuID) {
  std::string name;
  if (!AfterPrefix(menuID, kHighlightPrefix, name)) return;
  const VocabularyListInfo* list = Find(name);
  // A list taken off the Highlight menu, or one without a positive colour, is not run even if its
  // id arrives.
  if (!list || !list->highMenu || list->clr <= 0) return;
  const VocabularyListInfo copy = *list;  // the run lets events reach the table
  highlightWords(copy.name, copy.clr);
  // highlightWords sets this flag and returns without clearing it on any path, so the caller
  // clears it here.
  highlightRunning_ = false;
}

void VocabularyLists::Progress(int32_t count) {
  app::HeldStatusLine& status = *ports_.status;
  // The line is released just long enough to write the count, then held again so that the events
  // run next do not replace it.
  status.LockStatusText(false);
  status.SetStatusText(std::to_string(count) + " words highlighted. Hit <ESC> to cancel.");
  status.LockStatusText(true);
  Frame().DoEvents();
}

void VocabularyLists::highlightWords(const std::string& list, int16_t colour) {
  VocabularyDocuments& docs = Documents();
  VocabularyFrame& frame = Frame();
  const int16_t doc = docs.ActiveDocTag();
  if (doc <= 0) return;
  frame.LogUsage(kListWordsHighlighted, list + ", file: " + docs.CaptionName(doc));
  ports_.engine->InitWordPrediction();
  // Cleared before the run is announced, so an interrupt left from an earlier run cannot stop this
  // one.
  highlightInterrupted_ = false;
  highlightRunning_ = true;
  // Starts the engine's walk through the list, which HighlightText continues with NextListWord.
  // For image pages the word only shows that the list is not empty.
  const std::string first = Engine().FirstListWord(list);
  if (first.empty()) return;
  const bool onText = docs.OnTextBox(doc);
  // A text box must be editable and present; this is settled before the hourglass is shown, so
  // returning here leaves nothing to undo.
  if (onText && (!docs.IsEditable(doc) || !docs.TextBox(doc))) return;
  ports_.pointer->SetMousePointer(app::kHourglassPointer);
  int32_t count = 0;
  const bool ok = zt::GuardValue("highlightWords", false, [&] {
    count = onText ? HighlightText(doc, first, colour) : HighlightPages(doc, list, colour);
    return true;
  });
  // Pointer and status line are put back before the result is tested, so a failed run restores
  // them too; it then ends without a message.
  ports_.pointer->RestoreMousePointer();
  ports_.status->LockStatusText(false);
  ports_.status->ClearStatusText();
  if (!ok) return;
  std::string text;
  if (count == 0) {
    text = "No " + list + " occurrences found";
  } else if (count == 1) {
    text = "1 " + list + " occurrence found";
  } else {
    text = std::to_string(count) + " " + list + " occurrences found";
  }
  // With two matches in a list named Biology, an interrupted run reports "2 Biology occurrences
  // found (interrupted)."
  text += highlightInterrupted_ ? " (interrupted)." : ".";
  frame.MessageBox(text, "", 64);
}

int32_t VocabularyLists::HighlightPages(int16_t doc, const std::string& list, int16_t colour) {
  VocabularyDocuments& docs = Documents();
  ports_.status->LockStatusText(true);
  const int32_t page0 = docs.CurrentPage(doc);
  const int32_t start0 = docs.SelectStart(doc);
  const int32_t scroll0 = docs.YScroll(doc);
  int32_t count = 0;
  // The saved view comes back also when a step fails.
  struct Restore {
    VocabularyDocuments& docs;
    int16_t doc;
    int32_t page, start, scroll;
    ~Restore() {
      // The page comes first, since the saved selection and scroll position belong to it.
      docs.GoToPage(doc, page);
      docs.SetSelection(doc, start, 0);
      docs.SetYScroll(doc, scroll);
    }
  } restore{docs, doc, page0, start0, scroll0};
  docs.SetSelection(doc, start0, 0);
  const int32_t pages = docs.PageCount(doc);
  for (int32_t p = 1; !highlightInterrupted_ && p <= pages; ++p) {
    docs.GoToPage(doc, p);
    // Read after the page change, because word counts and indexes are those of the current page.
    const int32_t n = docs.WordCount(doc);
    int32_t taken = 1;
    // The step is the number of page words just used: a hyphenated pair at 5 and 6 moves on to 7,
    // so its second half is not tested again by itself.
    for (int32_t c = 1; !highlightInterrupted_ && c <= n; c += taken) {
      const std::string w = PageWordAt(docs, doc, c, n, taken);
      if (w.empty() || Engine().IsInList(list, w) == 0) continue;
      docs.SetSelection(doc, c, taken);
      docs.Highlight(doc, colour);
      docs.SetSelection(doc, c, 0);
      if (++count % 100 == 0) Progress(count);
    }
  }
  return count;
}

int32_t VocabularyLists::HighlightText(int16_t doc, const std::string& first, int16_t colour) {
  VocabularyDocuments& docs = Documents();
  ATX45Lib::TextDocument* box = docs.TextBox(doc);
  const int32_t start0 = box->SelStart();
  const int32_t scroll0 = box->ScrollVert();
  const int16_t protect0 = box->WriteProtect();
  // Lets the program change the text for the run; the former protection is saved above and put
  // back by Restore.
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  int32_t count = 0;
  struct Restore {
    ATX45Lib::TextDocument* box;
    int32_t start, scroll;
    int16_t protect;
    ~Restore() {
      // A window closed during the run leaves no box, and then nothing can be restored.
      if (!box) return;
      box->SetScrollVert(scroll);
      box->SetSelect(false);
      box->SetSelStart(start);
      box->SetSelLength(0);
      box->SetWriteProtect(protect);
    }
  } restore{box, start0, scroll0, protect0};
  bool firstProgress = true;
  // Each word of the list gets its own search from the top of the text, unlike the page run, which
  // looks up each page word in the list.
  for (std::string word = first; !word.empty(); word = Engine().NextListWord()) {
    // Runs once per list word, so an interrupt is noticed even while no matches are found.
    Frame().DoEvents();
    // The events may have closed the window: ask for its box again.
    box = restore.box = docs.TextBox(doc);
    if (!box || highlightInterrupted_) break;
    box->SetWriteProtect(ATX45Lib::kProgramWrites);
    box->SetSelect(false);
    box->SetSelStart(0);
    box->SetSelLength(0);
    const int32_t length = static_cast<int32_t>(zt::text::Length(word));
    search::FindRequest find{word, false, true, true, search::kAnyLanguage};
    while (!highlightInterrupted_ && search::FindTextInTextDoc(*box, find)) {
      const int32_t at = box->SelStart();
      docs.Highlight(doc, colour);
      box->SetSelect(false);
      // Continues behind the match, so the same occurrence is not found again: a five-letter word
      // found at 10 resumes at 15.
      box->SetSelStart(at + length);
      box->SetSelLength(0);
      if (++count % 100 == 0) {
        // The status line is first held at the 100th match; a shorter run shows no count there.
        if (firstProgress) ports_.status->LockStatusText(true);
        firstProgress = false;
        Progress(count);
        // Progress runs events as well, so the box is fetched again before the search goes on.
        // Without one, this break ends the search and the test below ends the walk through the
        // list.
        box = restore.box = docs.TextBox(doc);
        if (!box) break;
        box->SetWriteProtect(ATX45Lib::kProgramWrites);
      }
    }
    if (!box) break;
  }
  // Marked as changed only if something was highlighted and the box still exists; an interrupted
  // run with matches counts too.
  if (box && count > 0) {
    docs.SetContainsComplexText(doc);
    docs.MarkDirty(doc);
  }
  return count;
}

}  // namespace Vocabulary
