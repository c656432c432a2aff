// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/editors.h"

#include <filesystem>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/shell/launch.h"
#include "platform/shell/office.h"
#include "platform/shell/process.h"

namespace fileModule {

namespace {

// Starts outside programs from argument lists that EditorCommand builds. An empty list means the
// program was not found, so callers test for it before starting anything. A missing program ends
// in a message box, while a failed start raises error 5; OpenWithEditor catches that and shows a
// message, but a direct caller of OpenInWord receives the error itself.
constexpr int kCritical = 16;

// Uses the error_code form so that a failure does not throw; the path then comes back as given.
// With /home/u as the current directory, notes.rtf becomes /home/u/notes.rtf.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

void TellCannotLaunch(app::Dialogs& dialogs) {
  std::string prompt;
  dialogs.ZNDLBox("Unable to launch external editor!", &prompt, 0, kCritical);
}

}  // namespace

std::vector<std::string> EditorCommand(int16_t which, const std::string& path) {
  if (which == kEditorWord) {
    const std::string office = zt::shell::OfficeProgram();
    if (office.empty()) return {};
    return {office, "--writer", Absolute(path)};
  }
  // Every value of which other than kEditorWord ends here, at the desktop opener.
  const std::string opener = GetWordPadPath();
  if (opener.empty()) return {};
  return {opener, Absolute(path)};
}

bool WordIsAvailable() { return zt::shell::OfficeAvailable(); }
bool WordPadIsAvailable() { return !GetWordPadPath().empty(); }
std::string GetWordPadPath() { return zt::shell::FindProgram("xdg-open"); }

bool OpenInWord(app::Dialogs& dialogs, const std::string& path) {
  const std::vector<std::string> command = EditorCommand(kEditorWord, path);
  if (command.empty()) {
    std::string prompt;
    dialogs.ZNDLBox("LibreOffice Writer is not installed on this system.", &prompt, 0, kCritical);
    return false;
  }
  const zt::shell::StartResult r = zt::shell::StartProgram(command);
  if (!r.Started()) zt::Raise(5, r.error);
  return true;
}

void OpenWithEditor(app::Documents& docs, int16_t which) {
  try {
    const std::string path =
        docs.Answers().FileDialog(GetFile::kOpen, "Supported Files (*.RTF; *.TXT; *.DOC; *.DOCX)|"
                                                "*.rtf;*.txt;*.doc;*.docx|",
                                0, "", docs.DocumentFolder);
    // An empty path means no file was chosen, so it ends without a message.
    if (path.empty()) return;
    if (which == kEditorWord) {
      // The result can be dropped: OpenInWord has already shown its message when it returns false,
      // and a failed start arrives in the catch below.
      OpenInWord(docs.Dialogs(), path);
      return;
    }
    const std::vector<std::string> command = EditorCommand(which, path);
    if (command.empty()) {
      TellCannotLaunch(docs.Dialogs());
      return;
    }
    const zt::shell::StartResult r = zt::shell::StartProgram(command);
    if (!r.Started()) zt::Raise(5, r.error);
  } catch (...) {
    zt::ReportCurrentException("OpenWithEditor");
    TellCannotLaunch(docs.Dialogs());
  }
}

}  // namespace fileModule
