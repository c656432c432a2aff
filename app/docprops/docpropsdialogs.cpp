// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/docpropsdialogs.h"

#include "app/core/application.h"
#include "app/docprops/frmdocprops.h"
#include "app/docprops/frmfilejoin.h"
#include "app/docprops/frmpictureprops.h"
#include "app/docprops/frmsaverange.h"

namespace DocProps {

namespace {

// Marks a dialog as up for its lifetime.
class Showing {
 public:
  explicit Showing(bool& flag) : flag_(flag) { flag_ = true; }
  // Clearing in the destructor covers every way out, an exception included; a flag left set would
  // turn away later commands.
  ~Showing() { flag_ = false; }
  // A copy's destructor would clear the flag while the original's dialog is still up.
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void DocPropsDialogs::ShowFileProps() {
  if (showing_) return;
  // Declared before the dialog and so destroyed after it: the flag stays set until the dialog is
  // gone.
  Showing up(showing_);
  frmDocProps dialog(ports_, modes_, status_, speech_, toolbars_);
  app::ModalDialogGuard modal;
  dialog.Show(true, frame_.MainWindow());
}

bool DocPropsDialogs::ShowPictureProps() {
  if (showing_) return true;
  if (!SinglePictureSelected(ports_.Documents())) return false;
  Showing up(showing_);
  frmPictureProps dialog(ports_);
  app::ModalDialogGuard modal;
  dialog.Show(true, frame_.MainWindow());
  return true;
}

void DocPropsDialogs::ShowFileJoin() {
  if (showing_) return;
  Showing up(showing_);
  frmFileJoin dialog(ports_, speech_);
  app::ModalDialogGuard modal;
  dialog.Show(true, frame_.MainWindow());
}

void DocPropsDialogs::SavePageRange() {
  if (showing_) return;
  Showing up(showing_);
  // The qualified name reaches the namespace's function; the bare name would find this member,
  // which takes no arguments.
  DocProps::SavePageRange(ports_, status_, speech_, frame_.MainWindow());
}

}  // namespace DocProps
