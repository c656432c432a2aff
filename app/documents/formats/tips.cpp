// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/tips.h"

#include "app/core/usersettings.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/messagebox.h"
#include "app/documents/model/filemodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace fileModule {

namespace {
// Cuts one tip out of a marker-separated list, turns it into a formatted rich-text file, and
// routes links followed in a window's text. GetTipOfTheDay joins the steps: it finds the list by
// interface language, brings its bytes to UTF-8, has TipFromList pick the tip, and saves it
// through a text box of its own. OpenURL stands apart and works on the window's model.
constexpr std::string_view kSeparator = "^^^^^";
}

// Skips n - 1 separators, then takes the text up to the next one. In "A\n^^^^^\nB\n^^^^^\n" with n
// = 2, the first separator is at 2 and its line end at 7, so the tip runs from 8 to 10: "B\n", its
// own line end included.
std::optional<std::string> TipFromList(std::string_view list, int n) {
  if (n < 1) return std::nullopt;
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t sep = list.find(kSeparator, start);
    if (sep == std::string_view::npos) return std::nullopt;
    // The tip after a separator begins on the next line.
    std::size_t eol = list.find('\n', sep);
    // Without a line end after the separator, start goes to the end of the list and the search
    // below finds nothing; npos + 1 would wrap to 0 and give the first tip again.
    start = eol == std::string_view::npos ? list.size() : eol + 1;
  }
  const std::size_t end = list.find(kSeparator, start);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(list.substr(start, end - start));
}

std::string TipsFolder(const app::Documents& docs) {
  std::string folder = app::HelpPaths.TipsFolder;
  const std::string& ui = docs.uiLanguage;
  if (ui == "Dutch" || ui == "French") folder += "/" + ui;
  return folder;
}

std::string GetTipOfTheDay(const app::Documents& docs, int n) {
  return zt::GuardValue<std::string>("fileModule::GetTipOfTheDay()", {}, [&]() -> std::string {
    const std::string list = TipsFolder(docs) + "/TipList.txt";
    if (!zt::files::IsRegularFile(list)) return {};
    std::optional<std::string> bytes = zt::files::ReadFile(list);
    if (!bytes) return {};
    // The shipped lists are UTF-8; an older 8-bit list is Windows-1252.
    const std::string text =
        zt::text::IsValidUtf8(*bytes) ? *bytes : zt::text::FromCp1252(*bytes);
    std::optional<std::string> tip = TipFromList(text, n);
    if (!tip) return {};
    std::string folder = docs.tempFolder;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    uint32_t counter = 1;
    const std::string file = GetUniqueFileNameInDir(docs, folder, "TipOfTheDay", "rtf", counter);
    ATX45Lib::TextDocument box;
    box.SetDocWidth(5700);
    box.SetText(*tip);
    // The selection is set after the text because its length is measured from it; the font calls
    // then apply to the whole tip.
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetFontName("Arial");
    box.SetFontSize(12);
    box.SetSelLength(0);
    box.SetFileName(file);
    box.SetDataType(ATX45Lib::kDataRtf);
    box.SetFileSave(1);
    // Anything but 0 is a failed save, and what was written goes. On success the file stays on
    // disk under the returned path.
    if (box.FileSave() != 0) {
      SafeKill(file);
      return {};
    }
    return file;
  });
}

}  // namespace fileModule

namespace fileFormats {

bool OpenURL(FormatsPorts& ports, int16_t tag, const std::string& link) {
  return zt::GuardValue("OpenURL", false, [&] {
    // Lower case serves the tests only; the link is passed on as it was written.
    const std::string lower = zt::text::LCase(link);
    auto endsWith = [&](std::string_view e) {
      // The length test comes first, since the unsigned subtraction would wrap for a link shorter
      // than the ending.
      return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    if (lower.rfind("http:", 0) == 0) {
      ports.web.ReadTheWeb(link);
      return false;
    }
    if (endsWith(".znd") || endsWith(".htm") || endsWith(".html")) {
      std::string path = link;
      if (path.empty() || path.front() != '/') {
        // Relative to the folder of the window's own file.
        app::DocModel* doc = ports.documents.Doc(tag);
        const std::string own = doc ? doc->GetMyFileName() : std::string();
        const std::size_t slash = own.rfind('/');
        // From "/docs/book.znd" the link "ch2.htm" becomes "/docs/ch2.htm". With no model, or no
        // folder in its file name, the link is used as it stands.
        if (slash != std::string::npos) path = own.substr(0, slash) + "/" + link;
      }
      return ports.windows.OpenDocument(path, false, "", false) != 0;
    }
    std::string prompt;
    ports.documents.Dialogs().ZNDLBox("Cannot open \"" + link + "\".", &prompt);
    return false;
  });
}

}  // namespace fileFormats
