// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_GETFILE_H
#define APP_DOCUMENTS_MODEL_GETFILE_H

// Every file choice of the program: the open and save dialogs with the
// folder offered first (never an unwritable one for saving), the proposed
// name, and the folder remembered for the next dialog (never the shipped
// sample documents).

#include <cstdint>
#include <string>

namespace app {
class Documents;
}

namespace GetFile {

inline constexpr int16_t kOpen = 0;
inline constexpr int16_t kSave = 1;
inline constexpr int16_t kPrinter = 2;
inline constexpr int kOpenFlags = 2101252;
inline constexpr int kSaveFlags = 2097158;

// The chosen path, or "" when cancelled.  The folder offered first and the
// one remembered are those of docs; its ports tell whether dialogs are
// shown large and show it.
std::string FileDialog(app::Documents& docs, int16_t mode, std::string filter, int16_t filterIndex,
                       const std::string& defaultPath, std::string firstFolder);
// The printer dialog; true when cancelled or failed.  printer names the
// printer offered and receives the one chosen; pdfFile the file chosen
// when printing to a file.
bool ShowPrinterDialog(app::Documents& docs, std::string* printer = nullptr,
                       std::string* pdfFile = nullptr);
std::string StripExtension(const std::string& name);

}  // namespace GetFile

#endif  // APP_DOCUMENTS_MODEL_GETFILE_H
