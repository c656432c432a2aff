// Zandrel Tessaly - GPL-3.0-or-later
// The router's desktop on the forms runtime: its message boxes, file
// dialogs and keyboard state.
#include "router/routerdesktop.h"

#include <cstdlib>
#include <cstring>

#include "platform/forms/filedialogs.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"

namespace router {
namespace {

bool WindowSystemThere() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // The offscreen platform draws where no one looks: nothing to ask there.
  if (platform && std::strncmp(platform, "offscreen", 9) == 0) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

class FormsDesktop final : public RouterDesktop {
 public:
  bool HasScreen() override {
    if (!WindowSystemThere()) return false;
    zt::forms::Runtime::Start();
    return true;
  }

  void ShowMessage(const std::string& text, const std::string& caption, int style) override {
    if (!HasScreen()) return;
    zt::forms::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.style = style;
    zt::forms::MsgBox(request);
  }

  std::optional<std::string> AskSavePath() override {
    if (!HasScreen()) return std::nullopt;
    zt::forms::FileDialogRequest request;
    request.save = true;
    // A name typed without an extension gets ".tif".
    request.filter = "TIFF Files (*.tif)|*.tif|All Files (*)|*|";
    request.flags = zt::forms::fileflags::kOverwritePrompt;
    return zt::forms::ShowFileDialog(request);
  }

  std::optional<std::string> AskProgramPath() override {
    if (!HasScreen()) return std::nullopt;
    zt::forms::FileDialogRequest request;
    request.filter = "Executables (*)|*|All Files (*)|*|";
    request.flags = zt::forms::fileflags::kFileMustExist;
    return zt::forms::ShowFileDialog(request);
  }

  bool ControlKeyDown() override { return (zt::forms::Runtime::KeyboardShiftState() & 2) != 0; }
};

}  // namespace

RouterDesktop& Desktop() {
  static FormsDesktop desktop;
  return desktop;
}

}  // namespace router
