// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OPTIONSPORTS_H
#define APP_OPTIONS_OPTIONSPORTS_H

// What the Options dialog asks of the rest of the program while it loads,
// announces and applies the user's choices.  The program implements it
// over the voices, the frame, the toolbars and the document windows.

#include <cstdint>
#include <string>
#include <vector>

namespace Options {

class OptionsPorts {
 public:
  virtual ~OptionsPorts() = default;

  // Spoken feedback: speaks only while "Speak Buttons" is on and nothing
  // is read aloud.
  virtual void SpeakButtonName(const std::string& text) = 0;
  virtual void ShutUpAll() = 0;
  // The main window's status panel.
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The hourglass (true) or the default pointer on the active document
  // window, while the dialog loads or saves.
  virtual void SetDocumentBusy(bool busy) = 0;
  // Around the saves: the main window's handlers ignore the values being
  // applied (true on entry, false on exit).
  virtual void ProgramUpdates(bool begin) = 0;

  // The toolbars: the user's names of bars 0-3, a bar to build again, and
  // the layout of the bars (and the ruler) applied again.
  virtual std::string ToolbarName(int bar) = 0;
  virtual void SetTBDirty(int bar) = 0;
  virtual void ApplyToolbarLayout(bool save) = 0;
  virtual void UpdateRulers() = 0;
  virtual void SetStatusBarVisible(bool visible) = 0;
  // The recent-files list: how many names it keeps (stores and trims).
  virtual int16_t RecentFilesToSave() = 0;
  virtual void SetRecentFilesToSave(int16_t count) = 0;

  // Speak-as-you-type reads its three settings again.
  virtual void ResetSpeakTypingState() = 0;
  // Every open document window takes the drag-and-drop setting.
  virtual void CheckDragDropEnabled() = 0;
  virtual void ApplyVoiceCommandsSetting() = 0;
  virtual bool VoiceCommandsAvailable() = 0;
  virtual void EnableTool(const std::string& tool, bool enabled) = 0;

  // Word prediction: the phonetic map loaded or let go (and the
  // predictions refreshed while prediction is on); the list manager.
  virtual void SetPhoneticSpelling(bool on) = 0;
  virtual void ShowPredictionListManager() = 0;
  // Spelling: the English dialect code (128 American, 64 British),
  // spell-as-you-type in every open editable text document, and the
  // personal dictionary's editor.
  virtual int16_t EnglishSpellCheckDialect() = 0;
  virtual void SetEnglishSpellCheckDialect(int16_t code) = 0;
  virtual bool AutoSpellOn() = 0;
  virtual void SetAutoSpell(bool on) = 0;
  virtual void EditPersonalDictionary() = 0;
  // Highlighters: the command bar's tool names ("&1 Yellow highlight"),
  // the frame toolbars' tool tips by button key, and the extraction set-up
  // of highlights where the program has one.
  virtual std::string ToolName(const std::string& id) = 0;
  virtual void SetToolName(const std::string& id, const std::string& name) = 0;
  virtual void SetToolbarTip(const std::string& key, const std::string& tip) = 0;
  virtual bool ExtractSetupAvailable() = 0;
  virtual void ShowExtractSetup() = 0;

  // Colour numbers as RGB (0x00BBGGRR).
  virtual uint32_t ColorNumberToRGB(int16_t number) = 0;
  // The Text pane: the main window's writing font and size lists, the font
  // of the active text document's text pane (a member is -4096 where its
  // selection mixes values; false when no text document is active), the
  // stored text settings applied to the open documents and the main
  // window's writing controls, the reading highlight taken off, the text
  // backup timers started again, and the background-colour button.
  struct TextFont {
    std::string name;
    int32_t size = -4096, bold = -4096, italic = -4096, underline = -4096;
  };
  virtual std::vector<std::string> WritingFontNames() = 0;
  virtual std::vector<std::string> WritingFontSizes() = 0;
  virtual bool ActiveTextFont(TextFont& font) = 0;
  virtual void ApplyTextOptions() = 0;
  virtual void UnHighlightAll() = 0;
  virtual void UpdateAutoBackupTextOptions() = 0;
  // The background-colour button shows the colour of text documents
  // (true) or of page images (false).
  virtual void ShowBackColorOnButton(bool textDocument) = 0;

  // The Image pane: the page background colour (stored and shown on the
  // open black-and-white pages), the highlights and notes of the active
  // page drawn again, and the note-marker size with every window's
  // markers drawn again at it.
  virtual void SetImageBackgroundColor(int16_t number) = 0;
  virtual void RefreshImageHighlightsAndNotes() = 0;
  virtual int16_t AnchorSize() = 0;
  virtual void SetAnchorSize(int16_t size) = 0;
  // The Magnifier pane: the fonts it offers, and the magnifier window and
  // the active document window given the stored colours and font.
  virtual std::vector<std::string> MagnifierFontNames() = 0;
  virtual void ApplyMagnifierSettings() = 0;

  // Cancel: the voice and speed of the reading language become active
  // again, undoing what a pane tried.
  virtual void RestoreReadingVoice() = 0;
};

// The frame's way to the dialog: the Options command.
class FrameOptions {
 public:
  virtual ~FrameOptions() = default;
  // Shows the dialog modally; returns when it has closed.
  virtual void ShowOptions() = 0;
  // While it shows, Ctrl+Tab turns to the next pane (back: with Shift).
  virtual bool Showing() = 0;
  virtual void TurnTab(bool back) = 0;
};

}  // namespace Options

#endif  // APP_OPTIONS_OPTIONSPORTS_H
