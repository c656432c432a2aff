// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/filedialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/forms/dialogscript.h"
#include "platform/forms/dialogscript_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {

namespace {

// Pieces between separators are kept even when empty, but an empty last piece is dropped: "a|b|"
// gives "a" and "b", "a||" gives "a" and "". ParseFilter relies on this, as the "|" that closes
// its last pair then adds no part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  for (char c : s) {
    if (c == sep) {
      out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

// "Name (pattern pattern)": the form the toolkit reads; the pattern part
// is hidden from the user, who sees the program's description.
QString QtFilter(const NameFilter& f) {
  // Patterns are joined by spaces, so "Images" with "*.znd" and "*.ZND" becomes "Images (*.znd
  // *.ZND)". ShowFileDialog looks this whole string up again to tell which filter was chosen.
  QStringList patterns;
  for (const std::string& p : f.patterns) patterns << QString::fromStdString(p);
  return QString::fromStdString(f.description) + " (" + patterns.join(' ') + ")";
}

// The font grows first because the size hint read below depends on it: 10 points become 15, and
// the window is measured with that text.
void Enlarge(QWidget& w) {
  QFont font = w.font();
  font.setPointSizeF(font.pointSizeF() * 1.5);
  w.setFont(font);
  // Half as big again, but within the screen: a dialog taller than the
  // screen hides its type list and its buttons below the edge.
  QSize size = w.sizeHint() * 1.5;
  // Before the dialog is shown, the active window tells which screen the user is on. Without one
  // the primary screen counts, and with no screen at all the size stays unbounded.
  const QWidget* active = QApplication::activeWindow();
  if (const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  // The minimum is applied last and so wins over the screen bound. A hint of 800x600 grows to
  // 1200x900, is cut to 1152x720 on an available area of 1280x800, and is widened again only if
  // the controls need more.
  w.resize(size.expandedTo(w.minimumSizeHint()));
}

// The details list's size, type and date columns are as wide as what they
// show in the dialog's own font (a large one too); the name takes the rest.
void FitDetailColumns(QFileDialog& dialog) {
  // The list is found by the object name the toolkit gives it, which needs the dialog built from
  // widgets; when it is not found the columns stay as they are.
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  if (!tree) return;
  QHeaderView* header = tree->header();
  // Otherwise the last column would stretch as well and take spare width meant for the name.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int i = 1; i < header->count(); ++i)
    header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
}

}  // namespace

std::vector<NameFilter> ParseFilter(const std::string& filter) {
  std::vector<NameFilter> out;
  const std::vector<std::string> parts = Split(filter, '|');
  // Testing i + 1 skips a description left without a pattern list, and with no parts at all the
  // loop does not run.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    NameFilter f;
    f.description = parts[i];
    for (std::string p : Split(parts[i + 1], ';')) {
      if (p == "*.*") p = "*";  // every file, with a dot or without
      f.patterns.push_back(p);
      // The upper-case twin is added only when it differs: "*.tif" gives "*.tif" and "*.TIF",
      // while "*" is listed once.
      const QString upper = QString::fromStdString(p).toUpper();
      if (upper.toStdString() != p) f.patterns.push_back(upper.toStdString());
    }
    out.push_back(std::move(f));
  }
  return out;
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request, int* chosenIndex) {
  const std::vector<NameFilter> filters = ParseFilter(request.filter);
  if (RunningDialogScript()) {
    // Under a script the requested index is handed back as it came, not clamped, even when the
    // answer is a cancel.
    if (chosenIndex) *chosenIndex = request.filterIndex;
    return ScriptInputAnswer({request.save ? "save" : "open", request.title, request.initialFolder,
                              request.fileName, request.large, request.speak != nullptr});
  }
  Runtime::Start();
  QFileDialog dialog(nullptr, QString::fromStdString(request.title));
  // Enlarge, FitDetailColumns and the spoken focus changes all work on the dialog's own widgets,
  // which a native dialog would not offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The must-exist flag counts only for opening; a save has to accept new names.
  dialog.setFileMode(request.save ? QFileDialog::AnyFile
                     : (request.flags & fileflags::kFileMustExist) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
  // The toolkit's option is the negative one: it asks before overwriting unless told not to, hence
  // the inverted flag.
  dialog.setOption(QFileDialog::DontConfirmOverwrite,
                   !(request.flags & fileflags::kOverwritePrompt));
  QStringList names;
  for (const NameFilter& f : filters) names << QtFilter(f);
  // Keeps the list from being empty, which the clamp and the index below depend on.
  if (names.isEmpty()) names << "All Files (*)";
  dialog.setNameFilters(names);
  // With three filters, 0 becomes 1 and 7 becomes 3.
  const int index = std::clamp(request.filterIndex, 1, static_cast<int>(names.size()));
  dialog.selectNameFilter(names[index - 1]);
  if (!request.initialFolder.empty())
    dialog.setDirectory(QString::fromStdString(request.initialFolder));
  // Comes after the folder is set, so that a bare name is taken within it.
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  // A name is taken as typed: the caller decides what a name without an
  // extension means (the program's Save As refuses it).
  if (request.large) Enlarge(dialog);
  FitDetailColumns(dialog);
  if (request.speak) {
    if (!request.title.empty()) request.speak(request.title);
    // What the focus comes to: a button's or a box's own words, a field's
    // label and its text.
    QObject::connect(qApp, &QApplication::focusChanged, &dialog,
                     [&dialog, speak = request.speak](QWidget*, QWidget* now) {
                       // The signal covers the whole application, and the new widget is null when
                       // the focus leaves it.
                       if (!now || !dialog.isAncestorOf(now)) return;
                       // Stays as the spoken text for other kinds of control; a button "&Open" is
                       // read as "Open button".
                       QString said = now->accessibleName();
                       if (auto* button = qobject_cast<QAbstractButton*>(now))
                         said = button->text().remove('&') + " button";
                       else if (auto* field = qobject_cast<QLineEdit*>(now))
                         said = (said.isEmpty() ? QString("File name") : said) + " " + field->text();
                       else if (auto* box = qobject_cast<QComboBox*>(now))
                         said = box->currentText();
                       if (!said.trimmed().isEmpty()) speak(said.trimmed().toStdString());
                     });
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                     [speak = request.speak](const QString& path) {
                       // Empty for a path that ends in a slash, and then nothing is said.
                       const QString name = QFileInfo(path).fileName();
                       if (!name.isEmpty()) speak(name.toStdString());
                     });
  }
  // Acceptance without a file counts as cancelled; chosenIndex is then left untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf counts from 0 and gives -1 for no match, so the result starts at 1, with 0 for a
  // filter not in the list. Of identical entries the first is reported.
  if (chosenIndex) *chosenIndex = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().front().toStdString();
}

bool ShowPrinterDialog(bool large, std::string* chosen, std::string* pdfFile) {
  if (RunningDialogScript()) {
    // The scripted answer names the printer chosen.
    const std::optional<std::string> answer =
        ScriptInputAnswer({"printer", "", "", chosen ? *chosen : std::string(), large});
    // An empty answer still confirms, but keeps the printer that was offered.
    if (answer && chosen && !answer->empty()) *chosen = *answer;
    if (answer && pdfFile) pdfFile->clear();
    return answer.has_value();
  }
  Runtime::Start();
  // The dialog writes the user's choices into this object, so it is declared first and read after
  // exec returns.
  QPrinter printer;
  if (chosen && !chosen->empty()) printer.setPrinterName(QString::fromStdString(*chosen));
  QPrintDialog dialog(&printer);
  if (large) Enlarge(dialog);
  // On cancel neither output string is changed.
  if (dialog.exec() != QDialog::Accepted) return false;
  if (chosen) *chosen = printer.printerName().toStdString();
  if (pdfFile) *pdfFile = printer.outputFileName().toStdString();
  return true;
}

std::optional<std::string> ShowFolderDialog(const std::string& title,
                                            const std::string& initialFolder) {
  if (RunningDialogScript())
    return ScriptInputAnswer({"folder", title, initialFolder, ""});
  Runtime::Start();
  QFileDialog dialog(nullptr, QString::fromStdString(title),
                     QString::fromStdString(initialFolder));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // ShowDirsOnly takes effect only in this mode, so the two belong together.
  dialog.setFileMode(QFileDialog::Directory);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace zt::forms
