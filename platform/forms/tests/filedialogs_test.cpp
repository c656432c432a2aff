// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/filedialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/roots.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

TEST(FileDialogs, FiltersReadBothLetterCasesAndEveryFile) {
  const auto f = ParseFilter("Image Files (*.TIF; *.BMP)|*.tif;*.bmp|All Files (*.*)|*.*|");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Image Files (*.TIF; *.BMP)");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.tif", "*.TIF", "*.bmp", "*.BMP"}));
  EXPECT_EQ(f[1].patterns, std::vector<std::string>{"*"});
  EXPECT_TRUE(ParseFilter("").empty());
}

TEST(FileDialogs, AScriptAnswersWithoutAWindow) {
  DialogScript script;
  script.AnswerInput(std::string("/tmp/chosen.znd"));
  script.AnswerInput(std::nullopt);
  FileDialogRequest r;
  r.filter = "ZNDL File (*.ZND)|*.znd|";
  EXPECT_EQ(ShowFileDialog(r), std::optional<std::string>("/tmp/chosen.znd"));
  EXPECT_EQ(ShowFileDialog(r), std::nullopt);
}

// Save As answers the name the student typed: a name without an extension
// gets none from the chosen type, so the program can refuse it.
TEST(FileDialogs, ANameTypedWithoutAnExtensionComesBackAsTyped) {
  Runtime::Start();
  const std::string folder = zt::roots::TempDir() + "/bare";
  std::filesystem::create_directories(folder);
  FileDialogRequest r;
  r.title = "Save As";
  r.save = true;
  r.filter = "Rich Text Format (*.RTF)|*.rtf|Text File (*.TXT)|*.txt|";
  r.filterIndex = 2;
  r.initialFolder = folder;
  r.fileName = "Essay";
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  EXPECT_EQ(ShowFileDialog(r), std::optional<std::string>(folder + "/Essay"));
  EXPECT_TRUE(shown) << "the dialog never showed";
}

// With a voice to speak it, the dialog says its title as it opens and the
// file name field's label and text as the field takes the focus.
TEST(FileDialogs, ASpokenDialogSaysItsTitleAndTheFieldThatTakesTheFocus) {
  Runtime::Start();
  FileDialogRequest r;
  r.title = "Save As";
  r.save = true;
  r.filter = "Text File (*.TXT)|*.txt|";
  r.initialFolder = zt::roots::TempDir();
  r.fileName = "Essay";
  std::vector<std::string> said;
  r.speak = [&said](const std::string& text) { said.push_back(text); };
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->activateWindow();
    if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit")) {
      dialog->findChild<QTreeView*>("treeView")->setFocus();
      QApplication::processEvents();
      field->setFocus();
      QApplication::processEvents();
    }
    dialog->reject();
  });
  EXPECT_EQ(ShowFileDialog(r), std::nullopt);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Save As");
  EXPECT_NE(std::find(said.begin(), said.end(), "File name Essay"), said.end())
      << ::testing::PrintToString(said);
}

// A large dialog with a list about 1100 pixels wide shows a file's size,
// type and date whole, beside its name.
TEST(FileDialogs, TheDetailColumnsShowTheirTextWhole) {
  Runtime::Start();
  const std::string folder = zt::roots::TempDir() + "/details";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/essay.txt") << "abc";
  FileDialogRequest r;
  r.title = "Open";
  r.filter = "Text Files (*.txt)|*.txt|";
  r.initialFolder = folder;
  r.large = true;
  int looks = 0;
  std::vector<std::pair<int, int>> columns;  // (section width, width of what it shows)
  std::function<void()> look = [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* tree = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
    if (tree && tree->model()->rowCount(tree->rootIndex()) > 0) {
      dialog->resize(1100 + dialog->width() - tree->width(), dialog->height());
      QApplication::processEvents();
      const QModelIndex first = tree->model()->index(0, 0, tree->rootIndex());
      for (int i = 1; i < 4; ++i)
        columns.emplace_back(tree->header()->sectionSize(i),
                             tree->sizeHintForIndex(first.siblingAtColumn(i)).width());
      dialog->reject();
    } else if (++looks < 5000) {
      QTimer::singleShot(2, look);  // the folder is read on the toolkit's own thread
    } else if (dialog) {
      dialog->reject();
    }
  };
  QTimer::singleShot(0, look);
  EXPECT_EQ(ShowFileDialog(r), std::nullopt);
  ASSERT_EQ(columns.size(), 3u) << "the file never showed";
  for (const auto& [width, needed] : columns) EXPECT_GE(width, needed);
}

// The large Save As is half as big again, yet never past the screen's
// edge, where its type list and its Cancel button would be out of reach.
TEST(FileDialogs, ALargeDialogStaysWithinTheScreen) {
  Runtime::Start();
  FileDialogRequest r;
  r.title = "Save As";
  r.save = true;
  r.filter = "ZNDL File Format (*.ZND)|*.znd|Rich Text Format (*.RTF)|*.rtf|";
  r.initialFolder = zt::roots::TempDir();
  r.large = true;
  QSize shown, normal, screen;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = dialog->size();
    screen = dialog->screen()->availableGeometry().size();
    QFont font = dialog->font();
    font.setPointSizeF(font.pointSizeF() / 1.5);
    dialog->setFont(font);
    normal = dialog->sizeHint();
    dialog->reject();
  });
  EXPECT_EQ(ShowFileDialog(r), std::nullopt);
  ASSERT_TRUE(shown.isValid()) << "the dialog never showed";
  EXPECT_LE(shown.width(), screen.width());
  EXPECT_LE(shown.height(), screen.height());
  EXPECT_GT(shown.height(), normal.height()) << "no longer large";
}

}  // namespace
}  // namespace zt::forms
