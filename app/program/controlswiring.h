// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_CONTROLSWIRING_H
#define APP_PROGRAM_CONTROLSWIRING_H

// The in-process controls the program holds for its commands: the
// conversion control (foreign documents to RTF), the scanner control, the
// online books control and the online reference control.  Each is made at
// its first use, on the UI thread, and lives to the end of the program:
// making the scanner control reads the scanner quirks, the others nothing
// until asked, so none of them costs the start-up.

#include <memory>
#include <string>

#include "app/documents/model/docwindows.h"

namespace capturon {
class CCapturonCtrl;
}
namespace transmuto {
class CTransmutoCtrl;
}
namespace bibliant {
class CBibliantCtrl;
}
namespace lexiqua {
class CLexiquaCtrl;
struct LexiquaCtrlOptions;
}

namespace program {

class ProgramControls final : public app::DocConversion {
 public:
  ProgramControls();
  // The reference control is made with these (a test's sites).
  explicit ProgramControls(lexiqua::LexiquaCtrlOptions reference);
  ~ProgramControls() override;
  ProgramControls(const ProgramControls&) = delete;
  ProgramControls& operator=(const ProgramControls&) = delete;

  transmuto::CTransmutoCtrl& Conversion();
  capturon::CCapturonCtrl& Scanner();
  bibliant::CBibliantCtrl& Books();
  lexiqua::CLexiquaCtrl& Reference();

  // A foreign document converted to RTF in the temp folder of docs, with the
  // input format found by the converter: the .rtf written, or its .txt
  // twin when only that was; "" and the converter's reason when nothing
  // was written.
  app::ConvertedDocument ConvertToRtf(app::Documents& docs, const std::string& path) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_CONTROLSWIRING_H
