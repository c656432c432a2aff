// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_FRMDOCPROPS_H
#define APP_DOCPROPS_FRMDOCPROPS_H

// "Document Properties": what is stored inside the active document rather
// than in the user's settings.  The General pane adds the one-way
// permissions "Prevent Printing" and "Prevent Copying" (a set permission is
// shown checked and disabled, so it can never be removed here), keeps the
// toolbar set and the feature locks in the document, and opens the File
// Encryption dialog.  Everything goes into the document window's model and
// the document tag at once and reaches the file at the next save.

#include <cstdint>
#include <string>

#include "app/docprops/docpropsports.h"
#include "app/toolbars/toolbarsface.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/treeview.h"

namespace DocProps {
// The category shown last in this run of the program.
extern int16_t CurrentPropsCategory;
}  // namespace DocProps

namespace app {
class PrintingModes;
class SpeechPorts;
class StatusLine;
}  // namespace app

namespace DocProps {
// The reading-order text stored for a shown one and back: one of the
// known texts in its own letter case, "" for any other.
std::string TranslateReadingOrder(const std::string& text);
std::string UnTranslateReadingOrder(const std::string& text);
}  // namespace DocProps

class frmDocProps : public zt::forms::Form {
 public:
  // All outlive the dialog; modes: the command states, which follow the
  // permissions set; status: the frame's status line, emptied as the
  // dialog closes; speech: the spoken feedback; toolbars: the document's
  // own toolbar set.
  frmDocProps(DocProps::DocPropsPorts& ports, app::PrintingModes& modes, app::StatusLine& status,
              app::SpeechPorts& speech, Toolbars::DocumentToolbarSet& toolbars);
  ~frmDocProps() override;

  void OnLoad() override;

  void InitValues();
  void InitGeneral();
  void InitToolbars();
  void ShowTab(int16_t n);
  void UpdateCaption(int16_t n);
  // False keeps the dialog open.
  bool SaveChanges();
  bool SaveGeneral();

  zt::forms::TreeView& tvCategories;
  zt::forms::Frame& fraGeneral;
  zt::forms::CheckBox& chkSaveToolbars;
  zt::forms::CheckBox& chkSaveLockFeatures;
  zt::forms::CheckBox& chkNoCopy;
  zt::forms::CheckBox& chkNoPrint;
  zt::forms::CommandButton& cmdEncryption;
  // A note pane: "Sticky" or "Text" in the control names; the text pane
  // has no background colour.
  struct NotePane {
    NotePane(frmDocProps& form, const std::string& kind, bool background);
    zt::forms::Frame& frame;
    zt::forms::Label& lblFont;
    zt::forms::ComboBox& comboFont;
    zt::forms::Label& lblFontSize;
    zt::forms::ComboBox& comboFontSize;
    zt::forms::CheckBox& chkFontBold;
    zt::forms::CheckBox& chkFontItalic;
    zt::forms::Label& lblForeColor;
    zt::forms::ComboBox& comboForeColor;
    zt::forms::Label* lblBackColor;
    zt::forms::ComboBox* comboBackColor;
    zt::forms::Frame& fraSample;
    zt::forms::TextBox& txtSample;
    zt::forms::Label& lblReadingOrder;
    zt::forms::ComboBox& comboReadingOrder;
  };
  NotePane fraSticky;
  NotePane fraText;
  zt::forms::Frame& fraDirections;
  zt::forms::Label& lblDirections;

  void InitNotes();
  void SaveNotes();
  void UpdateSampleDisplays();

  zt::forms::CommandButton& cmdOptionsOK;
  zt::forms::CommandButton& cmdOptionsCancel;
  zt::forms::CommandButton& cmdOptionsHelp;

  int16_t DocTag() const { return docTag_; }

 private:
  void OptSpeakButton(const std::string& text);
  void WireNotePane(NotePane& pane, const std::string& words);
  void EncryptionClick();
  void OKClick();
  void OptionsCancel();
  bool ConfirmSavePassword();

  DocProps::DocPropsPorts& ports_;
  app::PrintingModes& modes_;
  app::StatusLine& status_;
  app::SpeechPorts& speech_;
  Toolbars::DocumentToolbarSet& toolbars_;
  int16_t docTag_ = 0;
  bool initialising_ = false;
  int initialCopy_ = 0;
  int initialPrint_ = 0;
  int initialToolbars_ = 0;
};

#endif  // APP_DOCPROPS_FRMDOCPROPS_H
