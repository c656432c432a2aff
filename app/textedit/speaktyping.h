// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_SPEAKTYPING_H
#define APP_TEXTEDIT_SPEAKTYPING_H

// Speak-as-you-type: each typed character, each word finished with a
// blank key and each finished sentence, in the text box of a text
// document and in a note typed on a page image.  A blank key is a typed
// code below 33 (Enter arrives as 13 and stands in the box as CR LF).
// Both hooks share one state, so typing moves between the box and a note
// without losing it.  The hooks return without waiting for the speech.
// UI thread only.

#include <cstdint>
#include <string>

#include "app/core/settingsowners.h"

namespace ATX45Lib {
class TextDocument;
}
namespace app {
class DocumentFocus;
class Voice;
}
namespace PrefFileModule {
class PrefFiles;
}
namespace TextBoxModule {
class FormattingWindows;
}

namespace SpeakTyping {

// The language tags of a document's text as the typing asks them, to
// speak in the voice of the language in force (the writing row's text
// windows answer).
class TypingLanguages {
 public:
  virtual ~TypingLanguages() = default;
  // The language at the caret, or at a position (0-based); fallback
  // without one, or without a text.
  virtual int32_t LanguageAtCaret(int16_t doc, int32_t fallback) = 0;
  virtual int32_t LanguageAt(int16_t doc, int32_t position, int32_t fallback) = 0;
};

// The sentences of a document as the typing asks them (reading's).
class TypingSentences {
 public:
  virtual ~TypingSentences() = default;
  // The reading offset (1-based) where the sentence that holds a reading
  // offset begins, the document's reading string built afresh first: the
  // typed text may not be in it yet.
  virtual int32_t SentenceBegin(int16_t doc, int32_t offset) = 0;
};

struct Settings {
  bool characters = false;  // "SpeakTypedCharacters"
  bool words = false;       // "SpeakTypedWords"
  bool sentences = false;   // "SpeakTypedSentences"
};

// A note being typed: its caret (0-based, just after the typed key) and
// its whole text.
struct NoteText {
  int32_t caret = 0;
  std::string text;
};

// A document window's typing as the window tells it: a key typed into
// its text box, and one typed into a note of its page image with the
// note's caret (0-based, just after the key) and whole text.
class WindowTyping {
 public:
  virtual ~WindowTyping() = default;
  virtual void SpeakWindowTyping(int16_t doc, int code) = 0;
  virtual void SpeakNoteTyping(int16_t doc, int code, int32_t caret, const std::string& noteText) = 0;
};

class SpeakTyping final : public WindowTyping, public app::TypingSettings {
 public:
  // All outlive this object; boxes: the text boxes of the windows that
  // show text, which the typing is in; voice speaks a character in its
  // proofreading form and the rest through the pronunciation lists;
  // prefs hold the three settings.
  SpeakTyping(TypingLanguages& languages, TextBoxModule::FormattingWindows& boxes,
              TypingSentences& sentences, app::DocumentFocus& documents, app::Voice& voice,
              PrefFileModule::PrefFiles& prefs)
      : languages_(languages),
        boxes_(boxes),
        sentences_(sentences),
        documents_(documents),
        voice_(voice),
        prefs_(prefs) {}

  // The three settings, and the state cleared.
  void LoadSpeakTypingSettings(const Settings& settings);
  // The same from the "Speech" settings (their defaults, off, written back
  // into pending when handed it): the settings load's follow-up.
  void LoadSpeakTypingSettings(PrefFileModule::PendingWrites* pending) override;
  void ResetSpeakTypingState();
  const Settings& Current() const { return settings_; }

  // A character typed into the active document's text box.
  void SpeakTypingHook(int code);
  // A character typed into a note on a page image; note null: none.
  void SpeakNoteTypingHook(int16_t doc, int code, const NoteText* note);
  // ---- WindowTyping: a window's text box speaks while it is the active
  // one, where the typing is.
  void SpeakWindowTyping(int16_t doc, int code) override;
  void SpeakNoteTyping(int16_t doc, int code, int32_t caret, const std::string& noteText) override;

  bool AfterBlank() const { return afterBlank_; }
  int16_t EnterCount() const { return enterCount_; }

 private:
  bool Off() const { return !settings_.characters && !settings_.words && !settings_.sentences; }
  // The voice of the language in force at the caret, or at a position; the
  // reading language's where none is tagged.
  void SwitchToLanguageAtCaret(int16_t doc);
  void SwitchToLanguageAt(int16_t doc, int32_t position);
  void SpeakCharacter(int16_t doc, int code);
  void SpeakWord(int16_t doc, ATX45Lib::TextDocument& box, int back);
  void SpeakSentence(int16_t doc, ATX45Lib::TextDocument& box, int code);

  TypingLanguages& languages_;
  TextBoxModule::FormattingWindows& boxes_;
  TypingSentences& sentences_;
  app::DocumentFocus& documents_;
  app::Voice& voice_;
  PrefFileModule::PrefFiles& prefs_;
  Settings settings_;
  bool afterBlank_ = false;
  int16_t enterCount_ = 0;
};

}  // namespace SpeakTyping

#endif  // APP_TEXTEDIT_SPEAKTYPING_H
