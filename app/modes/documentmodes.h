// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_DOCUMENTMODES_H
#define APP_MODES_DOCUMENTMODES_H

// The mode state as the documents meet it: the tools set for a document
// shown, and who follows a document's locks in the program's windows.
// The modes implement it.  UI thread only.

#include <cstdint>

#include "app/frameface/documentstate.h"

namespace app {

class ModeProgramPorts;

class DocumentModes : public DocumentCommandState {
 public:
  // The toolbar toggles and the help companion.
  virtual ModeProgramPorts& TheModeProgramPorts() = 0;
};

}  // namespace app

#endif  // APP_MODES_DOCUMENTMODES_H
