// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_TESTS_NULLREADING_H
#define APP_READING_ENGINE_TESTS_NULLREADING_H

// The reading engine's ports as parts that have nothing: no window, no
// speech heard, no bookmarks, notes or language tags, no bubble notes, a
// frame that reads by sentence in Continuous mode.  Test fakes derive from
// them and answer what their test is about.

#include <cstdint>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/text/tests/nulltext.h"
#include "app/reading/voices/tests/nullvoicemoduleports.h"
#include "app/reading/voices/voices.h"

namespace Reading::testing {

// Answers the reading interfaces with fixed values, so an engine can be built and run with no real
// window, voice or frame. The port structs hold no state: a setter changes nothing a later getter
// returns, and a test that must see its own selection or scrolling again needs a fake with fields.
// NullReadingVoices differs, building a real Voices object over null neighbours. NullReadingParts
// joins several of the structs by multiple inheritance, so one object can be passed for many
// interface parameters; documents, speech and frame ports are not among its bases and are supplied
// separately.
struct NullReadingDocuments : ReadingDocuments {
  // Tag 0 stands for no active document: with it a Read speaks nothing, so a fake meant to be read
  // from must return another tag.
  int16_t ActiveDocTag() override { return 0; }
  ReadingMagnifier* Magnifier() override { return nullptr; }
  // False makes the window a text document, whose words come from TextBoxText and not from Page.
  bool IsDisplayingPicture(int16_t) override { return false; }
  bool InEditUnderlyingText(int16_t) override { return false; }
  std::string EditUnderlyingSelectedWord(int16_t) override { return {}; }
  std::string Caption(int16_t) override { return {}; }
  bool BrowserDoc(int16_t) override { return false; }
  bool IsHelpFile(int16_t) override { return false; }
  bool IsDictionaryWindow(int16_t) override { return false; }
  bool HasAttachedApp(int16_t) override { return false; }
  std::string SelectedWord(int16_t) override { return {}; }
  std::string TextBoxText(int16_t) override { return {}; }
  // Text positions count characters from 0, so 0 is a caret before the first character; in "One
  // two three four." the word "two" starts at 4.
  int32_t TextSelStart(int16_t) override { return 0; }
  int32_t TextSelLength(int16_t) override { return 0; }
  void TextSelect(int16_t, int32_t, int32_t) override {}
  void TextHighlight(int16_t, int32_t, int32_t, uint32_t) override {}
  std::string SaveTextRange(int16_t, int32_t, int32_t) override { return {}; }
  void RestoreTextRange(int16_t, int32_t, int32_t, const std::string&) override {}
  // A test whose reading resumes from the caret has to store this position, as CaretDocs in
  // reading_test.cpp does by setting selStart.
  void HideCaretAt(int16_t, int32_t) override {}
  // Without line data the engine steps over the text as one line: in a 23-character text the next
  // line step goes to 23, where line starts {0, 11} would stop it at 11.
  TextLines* LinesOf(int16_t) override { return nullptr; }
  void LentHighlight(int16_t, int32_t, int32_t, int16_t, bool) override {}
  void LentUnHighlight(int16_t, int32_t, int32_t, bool) override {}
  // False tells the caller that no lender has shown the message.
  bool LentMessage(int16_t, const std::string&) override { return false; }
  int32_t TextScrollVert(int16_t) override { return 0; }
  void SetTextScrollVert(int16_t, int32_t) override {}
  int32_t TextAreaHeight(int16_t) override { return 0; }
  void ImageViewChangedNoNote(int16_t) override {}
  void SetTextColorKeepHighlights(int16_t, int32_t, int32_t, uint32_t) override {}
  void ForceCloseStickyOrTextNoteEdit(int16_t) override {}
  void ResetAppSelection(int16_t) override {}
  void ReplaceAppSelection(int16_t, int32_t, int32_t) override {}
  void SetTextCaretWidth(int16_t) override {}
  // Stays true even after SetSelectionExtendsForward(false), since that call stores nothing.
  bool SelectionExtendsForward() override { return true; }
  void SetSelectionExtendsForward(bool) override {}
  int32_t TextCaretTop(int16_t) override { return 0; }
  bool LowerPaneActive(int16_t) override { return false; }
  // An empty page is neither recognised nor being recognised, so a Read reports that there is no
  // text and does not wait for recognition.
  ReadingPage Page(int16_t) override { return {}; }
  // Image selections count words from 1, unlike the 0-based text positions: 1 with length 0 is a
  // caret at the first word.
  int32_t ImageSelStart(int16_t) override { return 1; }
  int32_t ImageSelLength(int16_t) override { return 0; }
  void SetImageSelection(int16_t, int32_t, int32_t) override {}
  void StoreImageSelection(int16_t, int32_t, int32_t) override {}
  void RemoveImageSelection(int16_t) override {}
  void HighlightImageSelection(int16_t) override {}
  void AddImageHighlight(int16_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int16_t) override {}
  void RemoveImageAnnotations(int16_t, int16_t) override {}
  ImageView ImageViewOf(int16_t) override { return {}; }
  void ScrollImageToX(int16_t, int32_t) override {}
  void ScrollImageToY(int16_t, int32_t) override {}
  bool IsPageBased(int16_t) override { return false; }
  int32_t CurrentPage(int16_t) override { return 0; }
  int32_t PageCount(int16_t) override { return 0; }
  void GoToPage(int16_t, int32_t) override {}
};

// Speech nobody hears.
struct NullReadingSpeech : ReadingSpeech {
  void Speak(const std::string&) override {}
  void ShutUpAll() override {}
  bool IsSpeaking() override { return false; }
  // Goes through the virtual Speak, so a derived fake that overrides Speak alone also receives
  // what is sent here.
  void SpeakText(const std::string& text) override { Speak(text); }
  void SwitchSpeakerLanguage(int32_t) override {}
  // Hands the text back as it came; an empty string here would lose the words to be spoken.
  std::string ChangePronunciation(const std::string& text) override { return text; }
  void SetVolume(int32_t) override {}
  int32_t ReadingLanguage() override { return 9; }
  bool SilentReading() override { return false; }
};

struct NullReadingAnnotations : ReadingAnnotations {
  // Two values mean "none" in this struct, kNoStop and -1. An override should keep the one its
  // method uses here.
  int32_t NextBookmarkPosInImage(int16_t, int32_t) override { return kNoStop; }
  // Positions are 0-based while the engine's NextStopPos is 1-based: a fake returning 10 gives a
  // NextStopPos of 11.
  int32_t NextBookmarkPosInText(int16_t, int32_t) override { return kNoStop; }
  int32_t NextEmptyNoteOrSoundPosInImage(int16_t, int32_t) override { return -1; }
  int32_t NextEmptyFootnoteOrSoundPosInText(int16_t, int32_t) override { return -1; }
  int32_t NextSoundPosInImage(int16_t, int32_t, int16_t&) override { return -1; }
  // The tag is left as the caller set it, so it means nothing when kNoStop comes back.
  int32_t NextSoundPosInText(int16_t, int32_t, int32_t&) override { return kNoStop; }
  int16_t GetSoundIdent(int16_t, int16_t) override { return 0; }
  int32_t NextPageWithHighlights(int16_t, int32_t) override { return 0; }
  // Returning the caller's own fallback means that no language tag covers the position; the two
  // methods below do the same.
  int32_t ForeignLangAtImagePos(int16_t, int32_t, int32_t fallback) override { return fallback; }
  int32_t ForeignLangAtTextPos(int16_t, int32_t, int32_t fallback) override { return fallback; }
  int32_t ForeignLangAtCaret(int16_t, int32_t fallback) override { return fallback; }
  // Decides the speaking unit: self-paced reading by "Phrase" speaks phrases on false, but
  // language runs if this query throws.
  bool HasLanguageChanges(int16_t) override { return false; }
};

struct NullReadingBubbleNotes : ReadingBubbleNotes {
  // The answer is -1 because 0 can be a real place in the text variant. Option and index stay
  // untouched, so the result has to be tested before they are used.
  int32_t NextTeacherNoteInImage(int16_t, int32_t, int32_t, int16_t&, int16_t&) override { return -1; }
  int32_t NextTeacherNoteInText(int16_t, int32_t, int32_t, int16_t&, int16_t&, int32_t&) override {
    return -1;
  }
  bool PopupBubbleHelp(int16_t, int16_t, int32_t, int32_t) override { return false; }
};

struct NullReadingFrame : ReadingFrame {
  // The text must match exactly: the engine takes "word" in small letters as reading by sentence.
  // With Continuous mode, "Sentence" highlights by sentence but sends speech a paragraph at a
  // time.
  std::string ReadByText() override { return "Sentence"; }
  bool ContinuousMode() override { return true; }
  // Has to agree with ContinuousMode; a fake that turns this on should turn the other off.
  bool WordByWordMode() override { return false; }
  bool ShiftHeld() override { return false; }
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
  void SetReadingState(bool) override {}
  void Message(const std::string&) override {}
  void LogEvent(int16_t, const std::string&) override {}
  // False is the reading lock, under which neither a Read nor a double-clicked word is spoken.
  bool ReadingEnabled() override { return true; }
  void ShowBusyPointer(bool) override {}
};

// The program's voices without a frame, a document or a word said, and
// the mode state they and reading are handed.
struct NullReadingVoices : modes_test::NullModes {
  voicetests::NullVoiceModulePorts voiceNeighbours;
  vocalonModule::VoiceParts noParts;
  vocalonModule::SpeechControl speech;
  PrefFileModule::PrefFiles prefs;
  // Must stay the last member: members are constructed in declaration order, and this one is built
  // from the four above and from modes of the base, which is ready before them. Destruction runs
  // in reverse, so voices goes first, while its parts still exist.
  vocalonModule::Voices voices{voiceNeighbours, noParts, speech, modes, prefs};
};

// A window's page without words, highlights, view or scrolling.
struct NullWindowPagePorts : WindowPagePorts {
  // These ports take the window itself where ReadingDocuments takes a tag, but the empty page
  // means the same: no words to read.
  ReadingPage PageWords(frmChildDoc&) override { return {}; }
  void AddHighlight(frmChildDoc&, int32_t, int32_t, int32_t, int32_t, uint32_t, int16_t) override {}
  ReadingDocuments::ImageView ViewOf(frmChildDoc&) override { return {}; }
  void ScrollImage(frmChildDoc&, bool, int32_t) override {}
  bool SelectionForward() override { return true; }
  void SetSelectionForward(bool) override {}
  void ImageViewChanged(frmChildDoc&) override {}
};

// No window's text is lent.
struct NullLendingPorts : LendingPorts {
  // With no application attached, the highlight and selection calls below have no lender to reach
  // and do nothing.
  bool AttachedApp(int16_t) override { return false; }
  void LentHighlight(int16_t, int32_t, int32_t, int16_t, bool) override {}
  void LentUnHighlight(int16_t, int32_t, int32_t, bool) override {}
  bool LentMessage(int16_t, const std::string&) override { return false; }
  void ResetLentSelection(int16_t) override {}
  void ReplaceLentSelection(int16_t, int32_t, int32_t) override {}
};

// Every neighbour of the program's reading at once, for a test that
// reads documents without bookmarks, notes, highlights, language tags,
// a page view or a lender:
//   NullReadingParts none;
//   Reading::ProgramReading reading{docs, none, none, none, none, none.voices, none.modes,
//                                   none, nullptr, nullptr};
struct NullReadingParts : NullReadingAnnotations,
                          NullHighlighterRuns,
                          NullLanguageTags,
                          NullReadingBubbleNotes,
                          NullWindowPagePorts,
                          NullLendingPorts,
                          NullReadingVoices {};

}  // namespace Reading::testing

#endif  // APP_READING_ENGINE_TESTS_NULLREADING_H
