// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MODEACTIONS_H
#define APP_FRAMEFACE_MODEACTIONS_H

// What the command sets of the modes ask of the parts beside them, each
// part its own small interface, which the object that does the work
// implements: the document windows, the text boxes, the writing row, the
// page view, the recent files, the background-colour button, word
// prediction, the footnotes and voice notes, the browser link, the
// vocabulary lists, the online books, spell-as-you-type and the reading
// language.  The program hands each in
// (app::StateActions).  UI thread only.

#include <cstdint>
#include <string>

namespace app {

// One document window: its ruler, its note commands, the focus.  A tag
// that is no open window is left alone.  The document windows answer.
class WindowActions {
 public:
  virtual ~WindowActions() = default;
  virtual void ShowEnabledRuler(int16_t doc) = 0;
  virtual void ShowDisabledRuler(int16_t doc) = 0;
  virtual void HideRuler(int16_t doc) = 0;
  virtual void CheckNoteEditingEnabled(int16_t doc) = 0;
  virtual void CheckStickyOrTextNoteEditOptions(int16_t doc) = 0;
  virtual void FocusDocument(int16_t doc) = 0;
};

// A document's text boxes, locked while reading or a mode bars typing.
class TextBoxLocks {
 public:
  virtual ~TextBoxLocks() = default;
  virtual void LockTextBoxes(int32_t doc) = 0;
  virtual void UnlockTextBoxes(int32_t doc) = 0;
};

// The writing row's language box, which follows the caret's language.
class LanguageControl {
 public:
  virtual ~LanguageControl() = default;
  virtual void UpdateLanguageControl(int16_t doc) = 0;
};

// The page view's zoom combos and a window's page thumbnail.
class ViewActions {
 public:
  virtual ~ViewActions() = default;
  virtual void BuildZoomCombos(bool forImage) = 0;
  // Tag 0 or less: the active window.
  virtual void UpdateThumbnail(int16_t doc) = 0;
};

// The File menu's recent files.
class QuickPickSwitch {
 public:
  virtual ~QuickPickSwitch() = default;
  virtual void EnableQuickPicks(bool enable) = 0;
};

// The background-colour button of the writing row.
class BackColorSwitch {
 public:
  virtual ~BackColorSwitch() = default;
  virtual void EnableBackColorButton(bool enable) = 0;
  // Its picture follows the active document's background.
  virtual void TweakBackColorButton() = 0;
};

// The footnotes of the document windows: one closed, one's anchor drawn
// selected (flag) or not.
class FootnoteActions {
 public:
  virtual ~FootnoteActions() = default;
  virtual void CloseFootnote(int16_t doc) = 0;
  virtual void SelectFootnote(int16_t doc, int32_t id, bool flag) = 0;
};

// The voice notes on a page: one's anchor drawn selected or not.
class SoundSelection {
 public:
  virtual ~SoundSelection() = default;
  virtual void SelectSound(int16_t doc, int32_t id, bool selected) = 0;
};

// The browser add-on's socket of a window that lends it its text.
class BrowserSocket {
 public:
  virtual ~BrowserSocket() = default;
  virtual void MozSendData(int16_t socket, const std::string& command) = 0;
};

// The vocabulary lists' Highlight menu.
class ListMenus {
 public:
  virtual ~ListMenus() = default;
  virtual void VLEnableHighlightMenu(bool enable) = 0;
};

// The online books' menus.
class OnlineMenus {
 public:
  virtual ~OnlineMenus() = default;
  virtual void EnableOnlineMenus(bool enable) = 0;
};

// Word prediction, switched off as a command set asks.
class PredictionOff {
 public:
  virtual ~PredictionOff() = default;
  virtual void TurnOffWordPrediction() = 0;
};

// Spell-as-you-type: on (or off) in every open document and in the user's
// preferences.  The spelling's automatic check answers.
class SpellAsYouType {
 public:
  virtual ~SpellAsYouType() = default;
  virtual void SwitchEverywhere(bool on) = 0;
};

// The reading language (its voice, speed and setting follow).  The voices
// answer.
class ReadingLanguageChoice {
 public:
  virtual ~ReadingLanguageChoice() = default;
  virtual void ChangeReadingLanguage(int32_t language) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_MODEACTIONS_H
