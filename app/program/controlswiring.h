// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_CONTROLSWIRING_H
#define APP_PROGRAM_CONTROLSWIRING_H

// The in-process controls the program holds for its commands: the
// conversion control (foreign documents to RTF), the online books control
// and the online reference control (scanning holds the scanner control).
// Each is made at its first use, on the UI thread, and lives to the end of
// the program: none reads anything until asked, so none of them costs the
// start-up.  The conversion
// control's first use is the program's making the formats, which hold it.

#include <memory>

#include "app/online/front/onlinebooks.h"
#include "app/online/front/reference.h"

namespace transmuto {
class CTransmutoCtrl;
}
namespace lexiqua {
class CLexiquaCtrl;
struct LexiquaCtrlOptions;
}

namespace program {

class ProgramControls final : public Online::BooksControlSource,
                              public Online::ReferenceControlSource {
 public:
  ProgramControls();
  // The reference control is made with these (a test's sites).
  explicit ProgramControls(lexiqua::LexiquaCtrlOptions reference);
  ~ProgramControls();
  ProgramControls(const ProgramControls&) = delete;
  ProgramControls& operator=(const ProgramControls&) = delete;

  transmuto::CTransmutoCtrl& Conversion();
  bibliant::CBibliantCtrl& Books() override;
  lexiqua::CLexiquaCtrl& Reference() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_CONTROLSWIRING_H
