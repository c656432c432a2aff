// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_FRMMP3WORKING_H
#define APP_READING_AUDIOEXPORT_FRMMP3WORKING_H

// The notice on screen while a job is queued: a small fixed window above
// every other, without a close box or a task bar entry.

#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace audioexport {

class frmMP3Working : public zt::forms::Form {
 public:
  frmMP3Working();
  void OnLoad() override;
  void OnActivate() override;

  zt::forms::Label& lblWorking;
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_FRMMP3WORKING_H
