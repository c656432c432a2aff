// Zandrel Tessaly - GPL-3.0-or-later
// The start-up benchmark's plain peer where no viewer is installed: a Qt
// Widgets main window as a plain viewer shows it (menus, a toolbar, a text
// area and a status bar), made and shown at once.
//
//   zt_plainwindow
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Plain Qt window");
  const char* menus[] = {"&File", "&Edit", "&View", "&Help"};
  const char* items[] = {"Open", "Save", "Print", "Close"};
  for (const char* m : menus) {
    QMenu* menu = window.menuBar()->addMenu(m);
    for (const char* i : items) menu->addAction(i);
  }
  QToolBar* bar = window.addToolBar("Main");
  const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
                                          QStyle::SP_ArrowBack, QStyle::SP_ArrowForward};
  for (QStyle::StandardPixmap icon : icons) bar->addAction(window.style()->standardIcon(icon), "");
  auto* text = new QPlainTextEdit;
  text->setPlainText("A plain window.");
  window.setCentralWidget(text);
  window.statusBar()->showMessage("Ready");
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
