// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_LISTEDITOR_H
#define APP_READING_LISTEDITORS_LISTEDITOR_H

// What the two list editors ("Pronunciations" and "Corrections") share:
// the rows of the edited list sorted by word, the replacement box and the
// case box of the selected row, the commit of a changed row, delete,
// delete all, factory defaults, and OK (the list saved) or Cancel (the
// list reopened from its file, every change thrown away).  Edits go
// straight into the program's list control; the editor's rows follow.
//
// Rows are sorted by word without regard to case, a case-sensitive entry
// before a case-insensitive one of the same word, as the list's text
// export orders them.

#include <string>
#include <vector>

#include "controls/replacelist/cswaplexctrl.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/listview.h"
#include "platform/forms/textcontrols.h"

namespace listeditors {

class EditedList;
class ListEditors;

// One row of the editor.
struct ListEditorEntry {
  std::string word;  // the find text as the list has it (lower-cased when not case-sensitive)
  std::string replacement;
  bool caseSensitive = false;
  bool operator==(const ListEditorEntry&) const = default;
};

class ListEditor : public zt::forms::Form {
 public:
  enum class Kind { kPronunciations, kCorrections };

  // The list control being edited, for the text import and export.
  swaplex::CSwaplexCtrl& EditedControl();
  // Fills the rows from a list control (the edited one or the scratch one).
  void LoadList(swaplex::CSwaplexCtrl& from);
  void ShowStatus();
  // The selected row's replacement and case flag into their boxes.
  void ShowSelectedEntry();
  // After the text import added entries: change pending, the rows loaded
  // again, the status and the selected entry shown.
  void AfterImport();
  // The list's text export into a file the user picks, and the import of
  // one (the entries it adds are pending until OK); each tells the count.
  void ExportList();
  void ImportList();
  // Puts a changed row into the list; false (after telling the user) when
  // the list refuses it, which leaves the change pending.
  bool CommitChange();

  const std::vector<ListEditorEntry>& Entries() const { return entries_; }
  bool ChangePending() const { return changePending_; }
  Kind GetKind() const { return kind_; }

  zt::forms::Label& lblWord;
  zt::forms::ListView& lvwWord;
  zt::forms::Label& lblReplacement;
  zt::forms::TextBox& txtReplacement;  // txtPronounce, txtCorrection
  zt::forms::CheckBox& boxCase;
  zt::forms::CommandButton& cmdDelete;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::CommandButton& cmdAdvanced;
  zt::forms::CommandButton& cmdDeleteAll;
  zt::forms::CommandButton& cmdImport;
  zt::forms::CommandButton& cmdExport;
  zt::forms::CommandButton& cmdDefaults;
  zt::forms::Label& LabelLangProd;

 protected:
  ListEditor(std::string name, Kind kind, ListEditors& editors, EditedList& list);

  void OnLoad() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;

  // The teacher's lock (pronunciations only).
  virtual bool Locked() = 0;
  virtual std::string StatusText() = 0;
  virtual const char* HelpTopic() const = 0;
  // A row to select after opening (pronunciations: the word handed over).
  virtual void AfterOpening() = 0;
  // Entries for an empty factory list.
  virtual void AddBuiltInDefaults(swaplex::CSwaplexCtrl& list) = 0;
  // Cancel and the close box only stop a running test (pronunciations);
  // true when one was stopped.
  virtual bool StopRunningTest() = 0;

  void SelectRow(int row);
  void DeleteEntry();
  void DeleteAll();
  void Defaults();
  void ToggleAdvanced();
  void EnableButtons();
  void ShowAdvancedButtons(bool show);
  void Message(const std::string& text);
  // An information box without owner; "%%" stands for the count.
  void Tell(std::string message, int32_t count);

  ListEditors& editors_;
  EditedList& list_;
  Kind kind_;
  swaplex::CSwaplexCtrl scratch_;  // srPronounceTemp, srCorrectTemp
  std::vector<ListEditorEntry> entries_;
  std::vector<zt::forms::CommandButton*> advancedButtons_;
  bool updating_ = false;
  bool changePending_ = false;
  bool advancedView_ = false;
  bool closing_ = false;
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_LISTEDITOR_H
