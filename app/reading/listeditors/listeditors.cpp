// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/listeditors.h"

#include "app/core/application.h"
#include "app/reading/listeditors/frmcorrections.h"
#include "app/reading/listeditors/frmpronounce.h"
#include "app/reading/listeditors/frmpronouncenew.h"
#include "platform/core/errors.h"

namespace listeditors {

// Runs the two list commands and routes speech for a running test. A command stops reading aloud,
// saves and reopens its list, then shows its dialog modally; for pronunciations the full editor
// follows only when the first dialog asked for it. The PronunciationTestRunning flag ties the rest
// together: it picks the speaker under which Speak sends text, and it decides whether the end of
// speech is passed to the open editor.
ListEditors::ListEditors(ListEditorPorts ports) : ports_(ports) {}

void ListEditors::EditPronunciation() {
  zt::Guard("frmMDI.mnuEditPronounce_Click", [&] {
    ports_.reading->StopReading();
    ports_.pronunciations->SaveAndReopen();
    bool edit = false;
    {
      app::ModalDialogGuard modal;
      frmPronounceNew dialog(*this);
      dialog.Show(true);
      edit = dialog.EditRequested();
    }
    if (!edit) return;
    {
      app::ModalDialogGuard modal;
      frmPronounce editor(*this);
      editor.Show(true);
    }
  });
}

void ListEditors::EditCorrections() {
  zt::Guard("frmMDI.mnuEditCorrections_Click", [&] {
    ports_.reading->StopReading();
    ports_.corrections->SaveAndReopen();
    {
      app::ModalDialogGuard modal;
      frmCorrections editor(*this);
      editor.Show(true);
    }
  });
}

void ListEditors::SetPronunciationTestRunning(bool running) { PronunciationTestRunning = running; }

void ListEditors::Speak(const std::string& text) {
  ports_.voice->SpeakPlainText(text, PronunciationTestRunning ? app::Speaker::PronunciationTest
                                                              : app::Speaker::Reading);
}

void ListEditors::SpeechStopped() {
  zt::Guard("frmPronounce.pronunciationSpeechStopped", [&] {
    if (PronunciationTestRunning && OpenPronounce) OpenPronounce->pronunciationSpeechStopped();
  });
}

void ListEditors::Bookmark(int32_t) {}

}  // namespace listeditors
