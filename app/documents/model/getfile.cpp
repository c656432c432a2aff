// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/getfile.h"

#include <sys/stat.h>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/forms/filedialogs.h"

namespace GetFile {

namespace {

// An unset (empty) setting counts as on. The match is exact, so any spelling not listed here, such
// as "TRUE", turns it off.
bool Large(app::Documents& docs) {
  const std::string v = docs.Answers().ReadSetting("LargeMessageBoxes");
  return v.empty() || v == "1" || v == "True" || v == "true" || v == "-1";
}

bool DirExists(const std::string& folder) {
  struct stat st{};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Splits at the last slash: "/a/b.txt" gives "/a" and "b.txt". A file directly under the root,
// "/b.txt", gives an empty folder, just as a bare name does.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Takes a name without its folder, as a dot in a folder name would be cut at too. Only the last
// extension goes: "a.b.txt" gives "a.b", and ".txt" gives "".
std::string StripExtension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Returns the chosen path, or an empty string on cancel, which leaves DocumentFolder as it was.
std::string FileDialog(app::Documents& docs, int16_t mode, std::string filter, int16_t filterIndex,
                       const std::string& defaultPath, std::string firstFolder) {
  if (docs.DocumentFolder.empty()) docs.DocumentFolder = docs.userFolder;
  if (filter.empty()) filter = "All Files (*.*)|*.*|";
  // Must be read before the next line fills firstFolder in.
  const bool callerFolder = !firstFolder.empty();
  if (firstFolder.empty()) firstFolder = docs.DocumentFolder;
  zt::Guard("FileDialog", [&] {
    if (mode == kSave && firstFolder != docs.userFolder && !varModule::DirIsWritable(firstFolder))
      firstFolder = docs.userFolder;
  });
  zt::forms::FileDialogRequest request;
  request.save = mode == kSave;
  request.initialFolder = firstFolder;
  if (!defaultPath.empty()) {
    std::string folder, name;
    SplitPath(defaultPath, folder, name);
    if (mode == kSave) {
      zt::Guard("FileDialog", [&] {
        // When saving, the default path's folder yields to one the caller gave.
        if (!callerFolder && !folder.empty() && DirExists(folder) &&
            varModule::DirIsWritable(folder) && folder.find("Sample Documents") == std::string::npos)
          request.initialFolder = folder;
      });
      request.fileName = StripExtension(name);
    } else {
      // When opening, the default path's folder wins even over the caller's, unchecked.
      if (!folder.empty()) request.initialFolder = folder;
      request.fileName = name;
    }
  }
  request.filter = filter;
  request.filterIndex = filterIndex;
  request.flags = mode == kSave ? kSaveFlags : kOpenFlags;
  request.large = Large(docs);
  request.title = mode == kSave ? "Save As" : "Open";
  const std::optional<std::string> chosen = docs.Dialogs().FileDialog(request);
  if (!chosen || chosen->empty()) return {};
  std::string folder, name;
  SplitPath(*chosen, folder, name);
  // Both modes share this folder as the next call's starting point.
  if (folder.find("Sample Documents") == std::string::npos && !folder.empty())
    docs.DocumentFolder = folder;
  return *chosen;
}

// The result is inverted: true means the dialog answered false.
bool ShowPrinterDialog(app::Documents& docs, std::string* printer, std::string* pdfFile) {
  // Declared outside the lambda, so it lasts until the guarded call has ended.
  app::ModalDialogGuard modal;
  return zt::GuardValue("ShowCommonDialog", true, [&] {
    return !zt::forms::ShowPrinterDialog(Large(docs), printer, pdfFile);
  });
}

}  // namespace GetFile
