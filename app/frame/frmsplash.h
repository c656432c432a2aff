// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMSPLASH_H
#define APP_FRAME_FRMSPLASH_H

// The splash window, shown without waiting while the main frame loads.

#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmSplash : public zt::forms::Form {
 public:
  frmSplash();
  void OnLoad() override;

  zt::forms::PictureBox& Image1;
  zt::forms::Label& lblNowLoading;
  zt::forms::Label& lblProductName;
  zt::forms::Label& lblPleaseWait;
  zt::forms::Label& lblNotice1;
  zt::forms::Label& lblNotice2;
  zt::forms::Label& lblNotice3;
};

#endif  // APP_FRAME_FRMSPLASH_H
