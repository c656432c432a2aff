// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_MODALDEPTH_H
#define APP_ONLINE_FRONT_MODALDEPTH_H

// What the online windows share: the settings group and the modal depth
// raised for the time of a dialog.

#include "app/core/application.h"

namespace Online {

inline constexpr const char* kOnlineGroup = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Online";

// Raises the modal depth (the global hot keys stay quiet) on every way out.
struct ModalDepth {
  ModalDepth() { ++app::ModalDialogDepth; }
  ~ModalDepth() { --app::ModalDialogDepth; }
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_MODALDEPTH_H
