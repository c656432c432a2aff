// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_TESTS_NULLPORTS_H
#define APP_PREDICTION_TESTS_NULLPORTS_H

// Do-nothing neighbours of word prediction for the tests, one per port:
// no document, nothing said, every word spelled right, no vocabulary
// lists, a question answered No (Cancel where it is offered).  Fakes
// derive from them; NullPredictionPorts fills the ports a test leaves
// empty.

#include <cstdint>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/tests/nullbartools.h"
#include "app/frameface/tests/nullvoice.h"
#include "app/prediction/predictionports.h"

namespace WPModule::testing {

// Answers as if no document were open: tag 0, no text box and no pages. Fakes override only what
// their tests need.
class NullPredictionDocuments : public PredictionDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool IsDisplayingPicture(int16_t) override { return false; }
  // Callers must be ready for a null box, the same answer that FakeDocuments gives for a tag that
  // is not its own.
  ATX45Lib::TextDocument* TextBox(int16_t) override { return nullptr; }
  bool TextBoxVisible(int16_t) override { return false; }
  void FocusTextBox(int16_t) override {}
  void FocusImageControl(int16_t) override {}
  void FocusWindow(int16_t) override {}
  void MarkDirty(int16_t) override {}
  void TextReplaced(int16_t, int32_t, int32_t) override {}
  // Returns false without touching the two coordinates, so a caller may read them only after true.
  bool CaretOnScreen(int16_t, int32_t&, int32_t&) override { return false; }
  int32_t ImageSelectionLength(int16_t) override { return 0; }
  std::string SelectedWords(int16_t) override { return {}; }
  int32_t PageCount(int16_t) override { return 0; }
  bool PageHasText(int16_t, int32_t) override { return false; }
  std::string PageText(int16_t, int32_t) override { return {}; }
  void RestoreShownPage(int16_t) override {}
  void RemoveImageSelection(int16_t) override {}
  NoteBox* SelectedNote(int16_t) override { return nullptr; }
  void StoreNoteText(int16_t, NoteBox&) override {}
  void SelectWordAtCaret(int16_t) override {}
};

// The frame, its message box, the user's settings, the file dialog, its
// status bar, the pointer over its windows and the classroom server's log.
class NullPredictionFrame : public PredictionFrame,
                            public app::MessageBoxes,
                            public PrefFileModule::GroupSettings,
                            public app::FileChooser,
                            public app::StatusLine,
                            public app::MousePointer,
                            public app::ServerLog {
 public:
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  int MessageBox(const app::BoxMessage& message) override {
    // The low three bits of the style name the set of buttons. 0 has only OK and gets 1; 3 is Yes,
    // No and Cancel and gets 2, Cancel. Style 36 keeps 4, Yes and No, and gets 7, No.
    return (message.style & 7) == 0 ? 1 : (message.style & 7) == 3 ? 2 : 7;
  }
  void SetMousePointer(int16_t) override {}
  void RestoreMousePointer() override {}
  bool IsMouseHourglass() override { return false; }
  std::string Setting(const std::string&, const std::string&, const std::string& fallback) override {
    // Every setting reads as the caller's default. Saving keeps nothing, so a value written here
    // cannot be read back; FakeFrame is the one that remembers.
    return fallback;
  }
  void SaveSetting(const std::string&, const std::string&, const std::string&) override {}
  PredictionFolders Folders() override { return {}; }
  WorkArea DesktopWorkArea() override { return {}; }
  void LogUserEvent(int16_t, const std::string&, const std::string&) override {}
  void LogServerEvent(int, const std::string&) override {}
  std::string FileDialog(int, const std::string&, int, const std::string&,
                         const std::string&) override {
    // An empty name stands for no file chosen.
    return {};
  }
  void ShowHelpTopic(const std::string&) override {}
  void DoEvents() override {}
};

using NullPredictionSpeech = app::testing::NullVoice;

// The spelling engine, every word spelled right.
class NullPredictionSpelling : public app::WordCheck {
 public:
  void SpellCheckInit() override {}
  bool IsWordCorrect(const std::string&) override { return true; }
  void AddWordToDictionaryOnly(const std::string&) override {}
};

class NullPredictionVocabulary : public PredictionVocabulary {
 public:
  void VLLoadLists(bool) override {}
  void VLUnloadAll() override {}
  int16_t VLWordPredictionColor(const std::string&) override { return 0; }
  std::string VLWordPredictionHelpListName(const std::string&) override { return {}; }
  std::string VLWordPredictionHelpString(const std::string&) override { return {}; }
  std::string WordChoice(const std::string&, const std::string&, int32_t, int32_t, int32_t) override {
    return {};
  }
  // Reading help aloud is on, though there are no help texts here. A fake that supplies only the
  // texts, like the one in the window tests, is thus heard without overriding this.
  bool WPReadVocabularyWordHelp() const override { return true; }
};

// One null of each port, for the ports a test leaves empty.
struct NullPredictionPorts {
  // Works on a copy and replaces only null pointers, so the ports a test has set stay. The
  // pointers lead into this object, which must therefore outlive whatever uses the result.
  PredictionPorts Fill(PredictionPorts ports) {
    if (!ports.documents) ports.documents = &documents;
    if (!ports.frame) ports.frame = &frame;
    if (!ports.speech) ports.speech = &speech;
    if (!ports.vocabulary) ports.vocabulary = &vocabulary;
    if (!ports.bar) ports.bar = &bar;
    if (!ports.check) ports.check = &spelling;
    // Each port is filled by itself: a test that sets only the frame still gets the null frame
    // here. To record status, messages, settings or files it must name its own frame for each of
    // them, as the list manager's fixture does.
    if (!ports.status) ports.status = &frame;
    if (!ports.pointer) ports.pointer = &frame;
    if (!ports.serverLog) ports.serverLog = &frame;
    if (!ports.boxes) ports.boxes = &frame;
    if (!ports.settings) ports.settings = &frame;
    if (!ports.files) ports.files = &frame;
    return ports;
  }
  NullPredictionDocuments documents;
  // One object serves seven ports, since its class implements the frame and the six smaller
  // interfaces around it.
  NullPredictionFrame frame;
  NullPredictionSpeech speech;
  NullPredictionSpelling spelling;
  NullPredictionVocabulary vocabulary;
  app::testing::NullBarTools bar;
};

}  // namespace WPModule::testing

#endif  // APP_PREDICTION_TESTS_NULLPORTS_H
