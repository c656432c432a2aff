// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINECONTROLS_H
#define APP_ONLINE_FRONT_ONLINECONTROLS_H

// The two in-process controls of the online front-ends: the online books
// control and the online reference control.  Each is made at its first
// use, on the UI thread, and lives as long as this object: neither reads
// anything until asked, so neither costs the start-up.

#include <memory>

#include "app/online/front/onlinebooks.h"
#include "app/online/front/reference.h"
#include "controls/onlinereference/lexiquactrl.h"

namespace Online {

class OnlineControls final : public BooksControlSource, public ReferenceControlSource {
 public:
  OnlineControls();
  // The reference control is made with these (a test's sites).
  explicit OnlineControls(lexiqua::LexiquaCtrlOptions reference);
  ~OnlineControls() override;
  OnlineControls(const OnlineControls&) = delete;
  OnlineControls& operator=(const OnlineControls&) = delete;

  bibliant::CBibliantCtrl& Books() override;
  lexiqua::CLexiquaCtrl& Reference() override;

 private:
  std::unique_ptr<bibliant::CBibliantCtrl> books_;
  std::shared_ptr<lexiqua::CLexiquaCtrl> reference_;
  lexiqua::LexiquaCtrlOptions referenceOptions_;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINECONTROLS_H
