// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/library.h"

#include <sys/stat.h>

#include "app/core/registrysettings.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/filedialogs.h"

namespace fileFormats {

using namespace zt::forms;

namespace {

// Opens documents from, and saves them to, one shared folder whose path is a setting, and offers
// the dialog that edits that setting. Opening and saving both begin with CheckedLibrary, which
// tells the user and returns an empty path when the folder cannot be used. Both also hold a
// KeepDocumentFolder, so that browsing the library does not move the user's own document folder.
// The dialog stores the path only on OK, and then shows or hides the two library commands to
// match.
constexpr const char* kNone = "<None Specified>";

void Inform(app::Documents& docs, const std::string& text, int icon = 64) {
  std::string prompt;
  docs.Dialogs().ZNDLBox(text, &prompt, 0, icon);
}

// The library folder, or "" after telling why it cannot be used.
std::string CheckedLibrary(app::Documents& docs) {
  const std::string lib = UniversalLibPath();
  if (lib.empty()) {
    Inform(docs,
           "This system has not been configured to use the Zandrel Tessaly Universal Library.");
    return {};
  }
  struct stat st{};
  // stat follows links, so a link to a folder passes, while a plain file or a missing path counts
  // as unavailable.
  if (::stat(lib.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Inform(docs, "The Zandrel Tessaly Universal Library is not currently available.");
    return {};
  }
  return lib;
}

// Puts the table's DocumentFolder back on every way out.
struct KeepDocumentFolder {
  explicit KeepDocumentFolder(app::Documents& d) : docs(d), kept(d.DocumentFolder) {}
  ~KeepDocumentFolder() {
    // Trailing slashes are dropped, but a lone "/" stays: "/home/a/" is put back as "/home/a", and
    // "/" as "/".
    std::string folder = kept;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    docs.DocumentFolder = folder;
  }
  app::Documents& docs;
  std::string kept;
};

}  // namespace

// An empty result means that no library is configured; callers test for that rather than for an
// error.
std::string UniversalLibPath() {
  return varModule::GetRegistrySettingQuiet(varModule::SettingsKey("Installed"),
                                            "UniversalLibPath", "", true);
}

void OpenFromLibrary(FormatsPorts& ports) {
  app::Documents& docs = ports.documents;
  // Made outside the guard, so the folder is put back after an error too, and kept is still there
  // when the save place is built below.
  KeepDocumentFolder keep(docs);
  zt::Guard("fileModule::OpenFromLibrary()", [&] {
    const std::string lib = CheckedLibrary(docs);
    if (lib.empty()) return;
    const std::string path =
        docs.Answers().FileDialog(GetFile::kOpen, fileModule::GetOpenFilter(), 0, "", lib);
    if (path.empty()) return;
    const std::string name = fileModule::FileNameFromPath(path);
    // Only the presence of a dot is tested: "notes" is refused here, while "notes.xyz" goes on to
    // OpenDocument.
    if (name.find('.') == std::string::npos) {
      Inform(docs, "The selected file type is not supported.\r\n" + path, 48);
      return;
    }
    const int16_t result = ports.windows.OpenDocument(path, false, "", false);
    // With nothing opened, the active document is one the user already had, and it must not be
    // marked untitled.
    if (result == 0) return;
    if (app::DocModel* doc = docs.Doc(docs.ActiveDocTag())) {
      doc->MarkUntitled();
      // Built from the folder kept at the start, not from DocumentFolder, which may have changed
      // since: "maths.znd" with "/home/a" kept gives "/home/a/maths.znd".
      doc->strFormFile = keep.kept + "/" + name;
    }
  });
}

void SaveToLibrary(app::Documents& docs) {
  KeepDocumentFolder keep(docs);
  zt::Guard("fileModule::SaveToLibrary()", [&] {
    const std::string lib = CheckedLibrary(docs);
    if (lib.empty()) return;
    const int16_t tag = docs.ActiveDocTag();
    // Tested after the library itself, so an unusable library is reported first even when no
    // document is open.
    if (tag <= 0) {
      Inform(docs, "There is no document open to save to the Zandrel Tessaly Universal Library.");
      return;
    }
    std::string name;
    // The library folder is passed for this save only; keep puts the usual folder back afterwards.
    fileModule::SaveFileAs(docs, tag, name, false, lib);
  });
}

frmUniversalLibrary::frmUniversalLibrary(app::Modes& modes)
    : Form("frmUniversalLibrary"),
      lblPath(Add<Label>("lblPath")),
      txtPath(Add<TextBox>("txtPath")),
      cmdClear(Add<CommandButton>("cmdClear")),
      cmdChangePath(Add<CommandButton>("cmdChangePath")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      modes_(modes) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Configure Universal Library");
  Resize(6300, 1900);
  lblPath.Move(120, 120, 3000, 255);
  lblPath.SetCaption("Universal Library Path:");
  txtPath.Move(120, 420, 4700, 330);
  // Locked against typing, so the text comes only from OnLoad, Clear or the folder dialog.
  txtPath.SetLocked(true);
  cmdClear.Move(4980, 90, 1095, 375);
  cmdClear.SetCaption("C&lear");
  cmdChangePath.Move(4980, 525, 1095, 375);
  cmdChangePath.SetCaption("C&hange");
  cmdOK.Move(2520, 1020, 1095, 375);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3720, 1020, 1095, 375);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  // Changes the box alone; the stored path stays until OK, so Cancel still undoes a Clear.
  cmdClear.Click = [this] {
    zt::Guard("frmUniversalLibrary::cmdClear_Click()", [this] { txtPath.SetText(kNone); });
  };
  cmdChangePath.Click = [this] {
    zt::Guard("frmUniversalLibrary::cmdChangePath_Click()", [this] {
      // The placeholder is not a folder, so browsing then starts from an empty path. A cancelled
      // or empty choice leaves the box as it was.
      const std::string current = txtPath.Text() == kNone ? std::string() : txtPath.Text();
      if (auto folder = ShowFolderDialog("Browse for Folder", current); folder && !folder->empty())
        txtPath.SetText(*folder);
    });
  };
  cmdOK.Click = [this] {
    zt::Guard("frmUniversalLibrary::cmdOK_Click()", [this] {
      std::string path = txtPath.Text();
      // The placeholder is stored as an empty path, which UniversalLibPath's callers read as not
      // configured.
      if (zt::text::Fold(path) == zt::text::Fold(kNone)) path.clear();
      varModule::SaveRegistrySetting(varModule::SettingsKey("Installed"), "UniversalLibPath",
                                     path);
      // The commands follow whether a path is set, not whether it exists; CheckedLibrary tests the
      // folder at each use.
      modes_.ShowTool(app::CommandId::mnuOpenFromLibrary, !path.empty());
      modes_.ShowTool(app::CommandId::mnuSaveToLibrary, !path.empty());
    });
    // Outside the guard, so the dialog closes even when storing the path fails.
    Unload();
  };
  cmdCancel.Click = [this] { Unload(); };
}

// Shows the stored path, or the placeholder when there is none, the reverse of what OK does.
void frmUniversalLibrary::OnLoad() {
  zt::Guard("frmUniversalLibrary::Form_Load()", [this] {
    const std::string lib = UniversalLibPath();
    txtPath.SetText(lib.empty() ? kNone : lib);
  });
}

}  // namespace fileFormats
