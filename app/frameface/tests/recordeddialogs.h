// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_TESTS_RECORDEDDIALOGS_H
#define APP_FRAMEFACE_TESTS_RECORDEDDIALOGS_H

// What the message box and the file dialogs ask of the program, in a test:
// the voices record what would be said ("stop" marks each ShutUpAll), the
// magnifier the modal depth it was last hidden at (-1 while it never
// was), and the main window is the test's form (null: none).  A test
// hands the parts it makes an app::Dialogs over it.

#include <string>

#include "app/core/application.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/messagebox.h"

namespace app::testing {

struct RecordedDialogParts : DialogMagnifier, MainWindowSource {
  void HideMagnifier() override { depthSeen = ModalDialogDepth(); }
  zt::forms::Form* MainWindow() override { return frame; }

  SpeechRecorder speech{true};
  int depthSeen = -1;
  zt::forms::Form* frame = nullptr;
};
struct RecordedDialogs final : RecordedDialogParts, DialogPorts {
  RecordedDialogs() : DialogPorts{speech, *this, *this} {}
};

}  // namespace app::testing

#endif  // APP_FRAMEFACE_TESTS_RECORDEDDIALOGS_H
