// Zandrel Tessaly - GPL-3.0-or-later
// The router's desktop on the forms runtime.  The two file dialogs and the
// keyboard state are not offered by the forms runtime yet, so they are
// asked of Qt here.
#include "router/routerdesktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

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
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("tif");
    dialog.setNameFilters({"TIFF Files (*.tif)", "All Files (*)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }

  std::optional<std::string> AskProgramPath() override {
    if (!HasScreen()) return std::nullopt;
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Executables (*)", "All Files (*)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }

  bool ControlKeyDown() override {
    if (!zt::forms::Runtime::Started()) return false;
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  }
};

}  // namespace

RouterDesktop& Desktop() {
  static FormsDesktop desktop;
  return desktop;
}

}  // namespace router
