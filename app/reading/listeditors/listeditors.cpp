// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/listeditors.h"

#include "app/reading/listeditors/frmcorrections.h"
#include "app/reading/listeditors/frmpronounce.h"
#include "app/reading/listeditors/frmpronouncenew.h"
#include "platform/core/errors.h"

namespace listeditors {
namespace {

// A modal dialog counted among the program's open ones while it shows.
template <typename F>
void ShowCounted(EditorFrame& frame, F&& show) {
  frame.ModalDialogOpened(true);
  try {
    show();
  } catch (...) {
    frame.ModalDialogOpened(false);
    throw;
  }
  frame.ModalDialogOpened(false);
}

}  // namespace

ListEditors::ListEditors(ListEditorPorts ports) : ports_(ports) {}

void ListEditors::EditPronunciation() {
  zt::Guard("frmMDI.mnuEditPronounce_Click", [&] {
    ports_.frame->StopReading();
    ports_.pronunciations->SaveAndReopen();
    bool edit = false;
    ShowCounted(*ports_.frame, [&] {
      frmPronounceNew dialog(*this);
      dialog.Show(true);
      edit = dialog.EditRequested();
    });
    if (!edit) return;
    ShowCounted(*ports_.frame, [&] {
      frmPronounce editor(*this);
      editor.Show(true);
    });
  });
}

void ListEditors::EditCorrections() {
  zt::Guard("frmMDI.mnuEditCorrections_Click", [&] {
    ports_.frame->StopReading();
    ports_.corrections->SaveAndReopen();
    ShowCounted(*ports_.frame, [&] {
      frmCorrections editor(*this);
      editor.Show(true);
    });
  });
}

void ListEditors::SetPronunciationTestRunning(bool running) {
  PronunciationTestRunning = running;
  ports_.frame->PronunciationTestRunning(running);
}

void ListEditors::PronunciationSpeechStopped() {
  if (OpenPronounce) OpenPronounce->pronunciationSpeechStopped();
}

}  // namespace listeditors
