// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_FRMEXTRACT_H
#define APP_EXTRACTION_FRMEXTRACT_H

// "Extract Annotations": what to take from the active document into a new
// text document (notes of chosen kinds, bookmarks, or highlights of chosen
// colours) and the per-colour options of the highlight extraction, kept
// per user.  In highlight-options mode (the options dialog's and the print
// options' set-up buttons) only the colour options show and OK saves them.

#include <array>
#include <cstdint>
#include <string>

#include "app/extraction/extraction.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class Dialogs;
}
namespace PrefFileModule {
class PrefFiles;
}

namespace Extraction {

// What the dialog asks of the program.
class ExtractPorts {
 public:
  virtual ~ExtractPorts() = default;
  virtual int16_t ActiveDocTag() = 0;
  virtual std::string Caption(int16_t doc) = 0;
  virtual void FocusDocument(int16_t doc) = 0;
  // The extractions on the active document, each into a new text document
  // beside it.
  virtual NoteCounts ExtractNotes(NoteKinds kinds) = 0;
  virtual bool HasBookmarks(int16_t doc) = 0;
  virtual void ExtractBookmarks() = 0;
  virtual int32_t ExtractHighlights() = 0;
  // The text of the active document; 0 when nothing was extracted.
  virtual int32_t ExtractText(bool notes, bool secondary, bool primary) = 0;
  virtual void StartAutoSpell(int16_t doc) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The message box the dialogs' messages show in.
  virtual app::Dialogs& Dialogs() = 0;
  // The developer's menu shortcut report instead of an extraction: debug
  // messages on, Shift held at the last key, an empty text document.
  virtual bool ShortcutReportWanted(int16_t doc) = 0;
  virtual void WriteShortcutReport(int16_t doc) = 0;
  // The user's preference files, where the choices are kept.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
};

// The message of an empty notes extraction; "" when there is none to give
// (every kind ticked and notes met).
std::string NoNotesMessage(const std::string& caption, int32_t seen, NoteKinds kinds);

class frmExtract : public zt::forms::Form {
 public:
  explicit frmExtract(ExtractPorts& ports);
  ~frmExtract() override;

  // The two ways in; both modal.
  void showExtractDialog(zt::forms::Form* owner = nullptr);
  void showHighlightOptions(int16_t flavor, zt::forms::Form* owner = nullptr);

  void OnLoad() override;

  zt::forms::Frame& fraExtract;
  zt::forms::OptionButton& optAnnotations;  // OptionExtractWhat(1)
  zt::forms::CheckBox& CheckAnnoBubble;
  zt::forms::CheckBox& CheckAnnoFoot;
  zt::forms::CheckBox& CheckAnnoSticky;
  zt::forms::CheckBox& CheckAnnoText;
  zt::forms::OptionButton& optBookmarks;   // OptionExtractWhat(2)
  zt::forms::OptionButton& optHighlights;  // OptionExtractWhat(3)
  zt::forms::Frame& FrameHighlightOptions;
  zt::forms::Label& LabelIndent;
  zt::forms::Label& LabelInsert;
  std::array<zt::forms::CheckBox*, kSlotCount> colourCheck{};
  std::array<zt::forms::TextBox*, kSlotCount> indentBox{};
  std::array<zt::forms::Label*, kSlotCount> unitLabel{};
  std::array<zt::forms::TextBox*, kSlotCount> prefixBox{};
  zt::forms::CheckBox& CheckBlanks;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& CancelButton;
  zt::forms::CommandButton& HelpButton;

  bool HighlightOptionsMode() const { return highlightOptionsMode_; }

 private:
  void OKButtonClick();
  void HelpButtonClick();
  void OptionExtractWhatClick();
  void EnableNoteKindChecks(bool on);
  void EnableHighlightOptions(bool on);
  bool ValidIndent(zt::forms::TextBox& box);
  bool ReadIndent(zt::forms::TextBox& box, double& inches);
  void Tell(const std::string& text);

  ExtractPorts& ports_;
  bool highlightOptionsMode_ = false;
  int16_t flavor_ = 0;
  std::string optionsCaption_;
  bool loading_ = false;
  bool whatChanged_ = false, noteKindsChanged_ = false, highlightChecksChanged_ = false,
       indentChanged_ = false, prefixChanged_ = false;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_FRMEXTRACT_H
