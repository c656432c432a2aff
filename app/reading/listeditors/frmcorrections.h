// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_FRMCORRECTIONS_H
#define APP_READING_LISTEDITORS_FRMCORRECTIONS_H

// "Corrections": the OCR correction list of the scanning language, with
// "Add New..." opening scanning's add-correction dialog.

#include "app/reading/listeditors/listeditor.h"

namespace listeditors {

class frmCorrections : public ListEditor {
 public:
  explicit frmCorrections(ListEditors& editors);

  // The list loader under the name the text import knows it by.
  void LoadCorrectionList(swaplex::CSwaplexCtrl& from) { LoadList(from); }

  zt::forms::CommandButton& cmdAddNew;

 protected:
  std::string StatusText() override;
  const char* HelpTopic() const override { return "dboxes/tools_menu/db_corrections"; }
  // No teacher's lock, no word handed over, no built-in corrections, no
  // test to stop.
  bool Locked() override { return false; }
  void AfterOpening() override {}
  void AddBuiltInDefaults(swaplex::CSwaplexCtrl&) override {}
  bool StopRunningTest() override { return false; }

 private:
  void AddNew();
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_FRMCORRECTIONS_H
