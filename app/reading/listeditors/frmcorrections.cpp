// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/frmcorrections.h"

#include "app/reading/listeditors/listeditors.h"
#include "app/spelling/spellingface.h"

using namespace zt::forms;

namespace listeditors {

// Sets up the corrections editor on the ListEditor base, handing it the corrections list and
// adding one button of its own. A click on that button runs AddNew, which shows the add dialog,
// then refills the rows and renews the status line.
frmCorrections::frmCorrections(ListEditors& editors)
    : ListEditor("frmCorrections", Kind::kCorrections, editors, *editors.Ports().corrections),
      cmdAddNew(Add<CommandButton>("cmdAddNew")) {
  cmdAddNew.SetCaption("&Add New...");
  cmdAddNew.Move(3000, 1320, 1560, 375);
  struct Place {
    CommandButton* button;
    int32_t left, top;
  };
  for (const Place& p : {Place{&cmdDeleteAll, 3000, 2880}, Place{&cmdImport, 4680, 2880},
                         Place{&cmdExport, 3000, 3360}, Place{&cmdDefaults, 4680, 3360}}) {
    p.button->Move(p.left, p.top, 1560, 375);
    advancedButtons_.push_back(p.button);
  }
  cmdAddNew.Click = [this] { AddNew(); };
}

std::string frmCorrections::StatusText() {
  return std::to_string(list_.List().Count()) +
         " entries.  Language: " + editors_.Ports().scan->ScanLanguageDisplayName();
}

// The dialog opens over the editor, which takes the rows from the list
// again afterwards.
void frmCorrections::AddNew() {
  editors_.Ports().correctionAdd->ShowCorrectionAdd(*this);
  EditorWindow& window = *editors_.Ports().window;
  window.SetMousePointer(11);
  // The flag spans the refill, the selection and the entry shown, and falls only after all three.
  updating_ = true;
  LoadList(list_.List());
  // Rows count from 1. An empty list selects none, yet ShowSelectedEntry still runs.
  if (!entries_.empty()) SelectRow(1);
  ShowSelectedEntry();
  updating_ = false;
  window.RestoreMousePointer();
  ShowStatus();
}

}  // namespace listeditors
