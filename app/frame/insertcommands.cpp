// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/insertcommands.h"

#include <string>

#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/getfile.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"

namespace mainframe {

// Registers the handler of the Insert Picture command with the frame's dispatcher. When the
// command runs, it looks up the active document's window, asks for an image file and hands the
// path to the window's text box as an object, then flags the model and marks the window changed.
void FillInsertCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FramePorts& n = d.Ports();
  d.Fill(Cmd::mnuInsertPic, [&n](const CommandCall&) {
    zt::Guard("mnuInsertPic_Click", [&n] {
      const int16_t doc = n.documents.ActiveDocTag();
      frmChildDoc* w = docwindow::Window(doc);
      // Only an editable text document takes a picture.
      if (!w || !w->IsDisplayingText() || !w->IsEditable()) return;
      const std::string path = GetFile::FileDialog(
          GetFile::kOpen,
          "All Image Files|*.bmp;*.jpg;*.jpeg;*.wmf;*.ico;*.gif|Bitmap Files (*.bmp)|*.bmp|GIF Files "
          "(*.gif)|*.gif|Icon Files (*.ico)|*.ico|JPEG Files (*.jpg; *.jpeg)|*.jpg;*.jpeg|WMF Files "
          "(*.wmf)|*.wmf",
          1, "", "");
      // An empty path counts as no choice, and leaving here keeps the selection, the model and the
      // changed mark as they were.
      if (path.empty()) return;
      ATX45Lib::ATX45& box = w->TextBox();
      box.SetSelect(false);
      box.SetOLEObject("atxpic:" + path);
      box.SetSelect(true);
      // The model is looked up apart from the window, so it is tested before the flag is set.
      if (app::DocModel* m = app::Docs().Doc(doc)) m->ContainsComplexText = true;
      w->MarkDirty();
    });
  });
}

}  // namespace mainframe
