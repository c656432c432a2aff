// Zandrel Tessaly - GPL-3.0-or-later
// The main program.
#include "app/docwindow/childdocs.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/programmain.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/richtext/textservices.h"

int main(int argc, char** argv) {
  // The page image's text notes draw through the windowless text box; its
  // annotation kinds come from their own library.
  zt::richtext::RegisterWindowlessTextServices();
  Docuvant::InstallAnnotationKinds();
  // The document windows: the frame's calls into them and the files, and
  // the dispatcher's view of them.  The frame's load gives them the user's
  // folders ("Reading.InitDocWindows"); its first activation restores the
  // crash backups and clears the temporary pictures, its exit deletes the
  // temporary files.
  docwindow::RegisterDocWindowWorkers();
  mainframe::SetDispatchSeam(&docwindow::DocWindowDispatchSeam());
  return mainframe::RunProgram(argc, argv);
}
