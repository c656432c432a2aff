// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_FILEDIALOGS_H
#define PLATFORM_FORMS_FILEDIALOGS_H

// The open and save dialogs and the printer dialog.  The file dialog is
// the toolkit's own (never the desktop's), so that it can be shown large
// and its texts read aloud.  Filters come as the program writes them:
// pairs of a description and a pattern list ("*.znd;*.tif"), each followed
// by "|".  While a DialogScript is active the next queued input answers
// (the chosen path; nothing cancels) and no window is shown.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt::forms {

namespace fileflags {
inline constexpr int kOverwritePrompt = 2;
inline constexpr int kHideReadOnly = 4;
inline constexpr int kFileMustExist = 4096;
inline constexpr int kLongNames = 2097152;
}  // namespace fileflags

struct FileDialogRequest {
  bool save = false;
  std::string filter;
  int filterIndex = 1;  // from 1
  std::string initialFolder;
  std::string fileName;  // proposed; may be a bare name
  int flags = 0;
  bool large = false;  // the accessible form: bigger text
  std::string title;
  // With spoken messages: says the dialog's title as it opens, then each
  // control as it takes the focus and each file as it is picked (nothing
  // while a DialogScript answers, as no window shows).
  std::function<void(const std::string&)> speak;
};

// One filter of the list: what the dialog shows, and the patterns it
// matches (both letter cases, since file names here are case-sensitive).
struct NameFilter {
  std::string description;
  std::vector<std::string> patterns;
};
std::vector<NameFilter> ParseFilter(const std::string& filter);

// The chosen path, or nullopt when cancelled; a name is returned as typed,
// without an extension added.  chosenIndex receives the filter chosen
// (from 1).
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request,
                                          int* chosenIndex = nullptr);

// A folder chosen by the user (folders of the file system only), or
// nullopt when cancelled.  Under a dialog script: its next input answer.
std::optional<std::string> ShowFolderDialog(const std::string& title,
                                            const std::string& initialFolder);

// The printer dialog; true when the user confirmed it.  printer, when
// given, names the printer offered first and receives the one chosen;
// pdfFile receives the file chosen when the user printed to a file ("" for
// a printer).
bool ShowPrinterDialog(bool large = false, std::string* printer = nullptr,
                       std::string* pdfFile = nullptr);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_FILEDIALOGS_H
