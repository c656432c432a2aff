// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_FRMPICTUREDICTIONARIES_H
#define APP_WORDREF_FRMPICTUREDICTIONARIES_H

// The "Picture Dictionaries" dialog: edits a copy of the list of picture
// dictionaries (add, change, remove, order) and the show-all choice, and
// adds the picture samples of the shared data folder.  Nothing is stored
// before OK.  The properties page (name, folder, include subfolders) is a
// mode of the same dialog.  A folder is picked from the places of the
// machine (the root, the home folder, mounted media) and their folders.

#include <string>
#include <vector>

#include "app/wordref/picturedictionary.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace LexicalModule {
class Lookup;
}

class frmPictureDictionaries : public zt::forms::Form {
 public:
  explicit frmPictureDictionaries(LexicalModule::Lookup& lookup);
  void OnLoad() override;

  // Whether the place of a path is there (mounted media present); place
  // gets its name.
  static bool DriveIsReady(const std::string& path, std::string& place);

  // The working copy (tests).
  const std::vector<pictureDictionary::PictureDictionaryEntry>& Dictionaries() const { return dictionaries_; }
  bool ListChanged() const { return listChanged_; }
  // The folder the folder list shows.
  const std::string& FolderShown() const { return folder_; }

  zt::forms::Frame& listFrame;
  zt::forms::ListBox& listBoxDict;
  zt::forms::CommandButton& cmdDetails;
  zt::forms::CommandButton& cmdNew;
  zt::forms::CommandButton& cmdRemove;
  zt::forms::CommandButton& cmdMoveUp;
  zt::forms::CommandButton& cmdMoveDown;
  zt::forms::OptionButton& optShowAll0;
  zt::forms::OptionButton& optShowAll1;
  zt::forms::CommandButton& cmdSample;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::CommandButton& CancelButton;
  zt::forms::Frame& detailFrame;
  zt::forms::Label& lblName;
  zt::forms::TextBox& nameTextBox;
  zt::forms::Label& lblLocation;
  zt::forms::TextBox& pathTextBox;
  zt::forms::ListBox& pathDirListBox;
  zt::forms::Label& lblDrives;
  zt::forms::ComboBox& pathDriveListBox;
  zt::forms::CheckBox& checkRecursive;
  zt::forms::CommandButton& cmdDetailsOK;
  zt::forms::CommandButton& cmdDetailsCancel;
  zt::forms::CommandButton& cmdDetailsHelp;

 private:
  void SelectionChanged();
  void MoveEntry(int delta);
  void NewClick();
  void DetailsClick();
  void DetailsOK();
  void ShowListPage();
  void RemoveClick();
  void SampleClick();
  void OKClick();
  void DriveChanged();
  void ShowFolder(const std::string& folder);
  void FolderChosen();
  int SelectedIndex() const;
  void Append(pictureDictionary::PictureDictionaryEntry entry);

  LexicalModule::Lookup& lookup_;
  std::vector<pictureDictionary::PictureDictionaryEntry> dictionaries_;
  bool isNewDictionary_ = false;
  bool listChanged_ = false;
  bool settingControls_ = false;
  std::string lastGoodDrive_ = "/";
  std::string folder_ = "/";
};

#endif  // APP_WORDREF_FRMPICTUREDICTIONARIES_H
