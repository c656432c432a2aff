// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_COMMANDBARPORTS_H
#define APP_FRAME_COMMANDBARPORTS_H

// The core's command-bar ports (app/core/programstate.h) on the frame's
// command-bar control: the settings' captions and the run-time dictionary
// and language menus reach the real tools.  The frame's command bar holds
// one and hands it to those procedures.

#include "app/core/programstate.h"

namespace zt::commandbar {
class Tavrix;
}

namespace mainframe {

class TavrixCommandBarPorts final : public app::CommandBarPorts {
 public:
  explicit TavrixCommandBarPorts(zt::commandbar::Tavrix& bar);
  TavrixCommandBarPorts(const TavrixCommandBarPorts&) = delete;
  TavrixCommandBarPorts& operator=(const TavrixCommandBarPorts&) = delete;

  bool MenuHasTools(const std::string& menu) override;
  void AddMenuTool(const std::string& menu, const std::string& id, const std::string& caption,
                   int type) override;
  void SetCaption(const std::string& id, const std::string& caption) override;
  void ShowTool(const std::string& id, bool show) override;
  void EnableTool(const std::string& id, bool enable) override;
  void CheckTool(const std::string& id, bool check) override;

 private:
  zt::commandbar::Tavrix& bar_;
};

}  // namespace mainframe

#endif  // APP_FRAME_COMMANDBARPORTS_H
