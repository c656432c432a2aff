// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_WRITINGPANES_H
#define APP_OPTIONS_WRITINGPANES_H

// The study and writing panes: the highlighters' names, spell checking
// and word prediction.

#include <array>
#include <cstdint>
#include <string>

#include "app/options/frmoptions.h"
#include "platform/forms/lists.h"

namespace Options {

// Three groups of option controls, each an OptionsPane built from the options form and a frame,
// with its own Init and Save. The control references must be bound when a pane is constructed and
// can't be rebound; each pane also holds the form by reference, so the form has to outlive it.
class HighlightersPane : public OptionsPane {
 public:
  HighlightersPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;
  // Sizes boxes, names and nameChanged_ alike, so one index, 0 to 7, fits all three arrays. The
  // boxes start as null pointers.
  static constexpr int kCount = 8;
  // txtYellow, txtGreen, txtCyan, txtMagenta, txtPeach, txtGray,
  // txtRedCircle, txtBlueCircle.
  std::array<zt::forms::TextBox*, kCount> boxes{};
  zt::forms::CommandButton& CmdHighlightOptions;
  std::array<std::string, kCount> names;

 private:
  frmOptions& f_;
  std::array<bool, kCount> nameChanged_{};
};

class SpellCheckPane : public OptionsPane {
 public:
  SpellCheckPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;
  zt::forms::Label &lblSuggestions, &lblDialect;
  zt::forms::ComboBox &comboSpellSuggestions, &comboEnglishSpellCheckDialect;
  zt::forms::CheckBox& chkAutoSpell;
  zt::forms::CommandButton& cmdEditPrivateSpellCheckDictionary;
  int16_t SuggestionMode = 0;
  int16_t DialectIndex = 0;

 private:
  void InitSpellCheckCombos();
  frmOptions& f_;
  // Both start false, one for each combo's setting, so a change to one can be told from the other.
  bool suggestionsChanged_ = false, dialectChanged_ = false;
};

class WordPredictionPane : public OptionsPane {
 public:
  WordPredictionPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;
  zt::forms::CheckBox &chkWPTrainOnTyping, &chkWPDictAuto, &chkWPAskSpell, &chkWPAddToSpell,
      &chkWPPhoneticSpelling;
  zt::forms::CommandButton& cmdWPEditList;

 private:
  frmOptions& f_;
};

}  // namespace Options

#endif  // APP_OPTIONS_WRITINGPANES_H
