// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_FRMNETSEARCH_H
#define APP_NETWORK_FRMNETSEARCH_H

// The "Connecting" window, shown without waiting while network mode starts
// and unloaded when it has started or failed.

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmNetSearch : public zt::forms::Form {
 public:
  explicit frmNetSearch(std::string serverName);

  // "Loading User List" in place of the server name.
  void ShowLoadingMessage();

  void OnLoad() override;

  zt::forms::Label& lblSearching;
  zt::forms::Label& lblServerName;
  zt::forms::Label& lblWait;

 private:
  std::string serverName_;
};

#endif  // APP_NETWORK_FRMNETSEARCH_H
