// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_VOCABULARYLISTS_H
#define APP_VOCABULARY_VOCABULARYLISTS_H

// The vocabulary lists in use, for the whole run: loaded from the
// registry into the word prediction engine (each list under its name) and
// onto the Highlight and Find menus, asked by the prediction window for a
// word's colour, help text and list, and highlighting every word of a
// list in the active document.  A load with menusOnly touches no engine;
// a full load happens once, until everything is unloaded again.  The
// speech of the open Vocabulary dialog reports back here.  The lists
// answer the frame and their commands themselves, and open their dialogs
// over themselves.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/modeactions.h"
#include "app/frameface/speaker.h"
#include "app/prediction/predictionports.h"
#include "app/vocabulary/registry.h"
#include "app/vocabulary/vocabularyface.h"
#include "app/vocabulary/vocabularyports.h"

namespace Vocabulary {

class frmVocabularySearch;

inline constexpr const char* kHighlightPrefix = "VLHighlight_";
inline constexpr const char* kSearchPrefix = "VLSearch_";

// A registered list whose file the engine refused, and why.
struct RefusedList {
  VocabularyListInfo info;
  std::string problem;
};

class VocabularyLists final : public WPModule::PredictionVocabulary,
                              public app::SpeechListener,
                              public app::ListMenus,
                              public FrameVocabulary,
                              public HighlightInterrupt {
 public:
  // Every port is needed (a missing one is error 5).
  explicit VocabularyLists(VocabularyPorts ports);

  const std::vector<VocabularyListInfo>& LoadedLists() const { return loaded_; }
  // Registered lists that exist but could not be read at the last full load.
  const std::vector<RefusedList>& RefusedLists() const { return refused_; }
  bool ListsLoaded() const { return listsLoaded_; }
  const VocabularyListInfo* Find(const std::string& name) const;

  void VLLoadLists(bool menusOnly) override;
  void VLUnloadAll() override;
  // Menus and table emptied, every list dropped from the engine.
  void DropAll();
  void VLEnableHighlightMenu(bool enable) override;

  // Of the first list marked for the prediction window that holds the word.
  std::string VLWordPredictionHelpString(const std::string& word) override;
  int16_t VLWordPredictionColor(const std::string& word) override;
  std::string VLWordPredictionHelpListName(const std::string& word) override;
  // The list's word-choice pop-up below (or above) a line; the word taken.
  std::string WordChoice(const std::string& word, const std::string& listName, int32_t top,
                         int32_t lineHeight, int32_t left) override;

  bool SpellVocabularyWords() const { return spellWords_; }
  bool ReadVocabularyWordHelp() const { return readHelp_; }
  bool WPReadVocabularyWordHelp() const override { return wpReadHelp_; }

  // "VLHighlight_" + a list name.
  void VLHighlightMenuClick(const std::string& menuID);
  void highlightWords(const std::string& list, int16_t colour);
  // True while a highlight runs; stop asks it to end.
  bool vocabularyHighlightInterrupt(bool stop) override;
  bool HighlightRunning() override { return highlightRunning_; }

  // FrameVocabulary: the menus only (the frame's load, a change of user);
  // the lists dialog, modal; a Highlight or Find menu's list entry.
  void LoadListMenus() override;
  void ShowVocabularyLists() override;
  void HighlightMenuClick(const std::string& id) override;
  void SearchMenuClick(const std::string& id) override;

  // The vocabulary dialog open now hears the speech control's marks and
  // end through these; nothing happens without one.  A dialog sets itself
  // while it lives (was: the dialog it replaces, null for any).
  void SetOpenSearchDialog(frmVocabularySearch* dialog, frmVocabularySearch* was);
  void Bookmark(int32_t markNum) override;
  void SpeechStopped() override;

  ListRegistry& Registry() { return registry_; }
  VocabularyPorts& Ports() { return ports_; }
  FORESELLibCtl::Predictor& Engine();
  VocabularyFrame& Frame();
  app::Voice& Voice();
  VocabularyDocuments& Documents();
  ImageHighlights& Images() { return *ports_.images; }

 private:
  void loadList(const VocabularyListInfo& record, bool menusOnly);
  void removeListMenus();
  void AddMenuEntry(const std::string& id, const std::string& name, const char* band,
                    app::CommandId separator);
  app::BarTools& Menus();
  int32_t HighlightPages(int16_t doc, const std::string& list, int16_t colour);
  int32_t HighlightText(int16_t doc, const std::string& first, int16_t colour);
  void Progress(int32_t count);

  VocabularyPorts ports_;
  ListRegistry registry_;
  std::vector<VocabularyListInfo> loaded_;
  std::vector<RefusedList> refused_;
  bool listsLoaded_ = false;
  bool spellWords_ = true, readHelp_ = true, wpReadHelp_ = true;
  bool highlightRunning_ = false;
  bool highlightInterrupted_ = false;
  frmVocabularySearch* openSearch_ = nullptr;  // not owned
};

// Words of an image page: a word ending in a hyphen joined with the next
// (the hyphen dropped after a lower-case letter when the word has three
// characters or more); then trimmed of non-alphanumerics at both ends.
// taken is the number of page words used (1 or 2).
std::string PageWordAt(VocabularyDocuments& docs, int16_t doc, int32_t index, int32_t count,
                       int32_t& taken);
std::string StripNonAlphanumerics(const std::string& text);

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_VOCABULARYLISTS_H
