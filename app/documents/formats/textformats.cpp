// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/textformats.h"

#include <algorithm>

#include "app/core/help.h"
#include "app/core/programstate.h"
#include "app/documents/formats/newdocs.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "app/textedit/textboxmodule.h"
#include "controls/conversion/conversion.h"
#include "controls/conversion/textconversion.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace fileFormats {

using namespace zt::forms;

namespace {

// Imports a foreign text file into a new document window and exports the active document, both by
// way of a temporary RTF file. Each dialog fills its list from the converter on load and keeps the
// matching formats in a vector, so a list position leads back to a converter identifier. The OK
// handlers then run in a fixed order: check the choice, hide, ask for a file, convert, tell the
// result, delete the temporary RTF and unload. Import goes by whether the RTF file exists
// afterwards, while export goes by a result above zero.
constexpr int kBoxExclamation = 48;
constexpr int kBoxInformation = 64;

void LookOfFormatDialog(Form& f, const char* caption, Label& label, const char* labelText,
                        ComboBox& list, const char* tip, CommandButton& ok,
                        CommandButton& cancel, CommandButton& help) {
  f.SetFont({"MS Sans Serif", 8.25});
  f.SetBorderStyle(BorderStyle::FixedSingle);
  f.SetMinMaxButtons(false);
  f.SetShowInTaskbar(false);
  f.SetStartUpPosition(StartUpPosition::CenterOwner);
  f.SetCaption(caption);
  f.Resize(5400, 1700);
  label.Move(120, 120, 3800, 255);
  label.SetCaption(labelText);
  list.Move(120, 420, 3800, 315);
  list.SetToolTipText(tip);
  ok.Move(4140, 90, 1095, 375);
  ok.SetCaption("&OK");
  ok.SetDefault(true);
  cancel.Move(4140, 525, 1095, 375);
  cancel.SetCaption("&Cancel");
  cancel.SetCancel(true);
  help.Move(4140, 960, 1095, 375);
  help.SetCaption("&Help");
}

// The dialog's message: not topmost while the box shows.
void TellOver(app::Dialogs& dialogs, Form& owner, const std::string& text, int icon) {
  owner.SetTopmost(false);
  std::string prompt;
  dialogs.ZNDLBox(text, &prompt, 0, icon, 0, &owner);
  // Both dialogs make themselves topmost on load, so this puts back the state they had before the
  // box.
  owner.SetTopmost(true);
}

// The conversion, once more without flags when it fails.
int32_t Convert(transmuto::TextConversion& conversion, const std::string& from,
                const std::string& to, int32_t fromId, int32_t toId, int32_t flags) {
  int32_t r = conversion.ConvertFileEx(from, to, fromId, toId, flags);
  // Only a negative answer causes the second try. A 0 is passed on as it is, because it can still
  // mean that a file was written.
  if (r < 0) r = conversion.ConvertFileEx(from, to, fromId, toId, 0);
  return r;
}

// Gives the part after the last dot, without the dot: "/x/report.rtf" gives "rtf". A dot that
// belongs to a folder does not count, so "/x.d/report" gives an empty string.
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

// A bare name such as "report.rtf" gives ".", the current folder, so the result can be joined with
// a file name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

int32_t ConversionFlags() { return varModule::UseWordForConversionsSetting(); }

}  // namespace

// Converts into a part file in the target's folder and renames it over the target at the end, so a
// failed conversion leaves an existing target as it was. The result is above zero only when the
// target was replaced; otherwise it is 0 or the converter's negative answer. A converter exception
// is passed on after the part file is removed, and a failed rename raises an error.
int32_t ConvertBesideTarget(FormatsPorts& ports, transmuto::TextConversion& conversion,
                            const std::string& rtf, const std::string& target, int32_t toId,
                            int32_t flags) {
  // The same extension, so a converter that goes by the name writes the
  // same format.
  const std::string ext = ExtensionOf(target);
  uint32_t counter = 1;
  const std::string part = fileModule::GetUniqueFileNameInDir(
      ports.documents, FolderOf(target), "Z~TX", ext.empty() ? "part" : ext, counter);
  int32_t r = 0;
  try {
    r = Convert(conversion, rtf, part, conversion.RTFInputIdentifier(), toId, flags);
  } catch (...) {
    fileModule::SafeKill(part);
    throw;
  }
  // A converter that writes through the office suite may answer 0 with
  // the file written: the file decides, as for the import.
  if (r >= 0 && zt::files::IsRegularFile(part)) {
    int error = 0;
    // The export dialog takes only a result above zero as success, so a 0 with the file in place
    // becomes 1, while a 5 stays 5.
    if (zt::files::RenameOver(part, target, &error)) return std::max<int32_t>(r, 1);
    fileModule::SafeKill(part);
    zt::Raise(zt::errnum::kPathFileAccess,
              "The file " + target + " cannot be replaced: " + zt::files::ErrorText(error));
  }
  fileModule::SafeKill(part);
  // A positive answer with no file behind it becomes 0, so that the caller does not announce a
  // saved file.
  return r > 0 ? 0 : r;
}

// --- Import -------------------------------------------------------------------

frmImport::frmImport(FormatsPorts& ports, transmuto::TextConversion& conversion)
    : Form("frmImport"),
      lblInputFormat(Add<Label>("lblInputFormat")),
      comboInputFormats(Add<ComboBox>("comboInputFormats", nullptr, ComboStyle::DropDownList)),
      cmdImportOK(Add<CommandButton>("cmdImportOK")),
      cmdImportCancel(Add<CommandButton>("cmdImportCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports),
      conversion_(conversion) {
  SetFollowsMainWindow(true);
  LookOfFormatDialog(*this, "Import File", lblInputFormat, "&Select Import Format:",
                     comboInputFormats, "Select Import Format", cmdImportOK, cmdImportCancel,
                     cmdHelp);
  cmdImportOK.Click = [this] { Ok(); };
  cmdImportCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/file_menu/db_import"); };
}

// Cleared here and not on hiding, so the flag stays set while the hidden dialog is still
// converting.
frmImport::~frmImport() { varModule::SetImportDialogLoaded(false); }

void frmImport::OnLoad() {
  varModule::SetImportDialogLoaded(true);
  SetTopmost(true);
  zt::Guard("frmImport.Load", [this] {
    formats_ = ListedFormats(conversion_.TextInputFormats(false));
    // This entry takes position 0 and shifts the others by one: formats_[0] stands at list
    // position 1. The OK handler relies on that shift.
    comboInputFormats.AddItem("Auto-Detect");
    for (const TextFormat& f : formats_) comboInputFormats.AddItem(f.description);
    comboInputFormats.SetListIndex(0);
  });
}

void frmImport::Ok() {
  const int index = comboInputFormats.ListIndex();
  // A negative index means nothing is selected. The dialog stays open for another try.
  if (index < 0) {
    TellOver(ports_.documents.Dialogs(), *this, "You must select an import file format.",
             kBoxInformation);
    comboInputFormats.SetFocus();
    return;
  }
  // Hidden but not yet unloaded, because the form is still the owner of the messages below.
  Hide();
  const std::string source = ports_.documents.Answers().FileDialog(GetFile::kOpen, "", 0, "", "");
  if (source.empty()) {
    Unload();
    return;
  }
  // The name is reserved by an empty file; only what the converter
  // writes may stand there afterwards.
  const std::string rtf =
      fileModule::GetUniqueFileNameInTemp(ports_.documents, "ZNDConverted", "rtf");
  fileModule::SafeKill(rtf);
  // Position 0 passes identifier 0 to the converter. Position 3 takes formats_[2], and a position
  // past the end also falls back to 0.
  const int32_t fromId =
      index == 0 || index > static_cast<int>(formats_.size()) ? 0 : formats_[index - 1].identifier;
  try {
    // A conversion through the office suite takes its moment.
    const fileModule::HourglassWhile busy(ports_.documents);
    // The answer is ignored on purpose of the test below: whether it fails by number or by
    // exception, the presence of the RTF file decides.
    Convert(conversion_, source, rtf, fromId, conversion_.RTFOutputIdentifier(), ConversionFlags());
  } catch (...) {
    zt::ReportCurrentException("frmImport: cmdImportOK_Click");
  }
  if (!zt::files::IsRegularFile(rtf)) {
    fileModule::SafeKill(rtf);
    // Which file, and why.
    const std::string why = conversion_.FailureReason();
    TellOver(ports_.documents.Dialogs(), *this,
             "File conversion failed!\r\n" +
                 fileModule::FileAndReason(source,
                                           why.empty() ? "The file could not be converted." : why),
             kBoxExclamation);
    Unload();
    return;
  }
  try {
    const int16_t tag = NewTextFile(ports_);
    // Without a new window nothing is loaded, imported_ keeps its value, and control goes on to
    // the cleanup.
    if (tag > 0) {
      app::DocModel& doc = *ports_.documents.Doc(tag);
      ATX45Lib::TextDocument& box = doc.View().TextBox();
      box.ClearAll();
      if (!TextBoxModule::TextBoxLoadFile(box, rtf, ATX45Lib::kDataRtf)) {
        TellOver(ports_.documents.Dialogs(), *this, "Error opening file!", kBoxExclamation);
      }
      box.SetSelStart(0);
      box.SetUnDoAction(0);
      doc.TextPages = ports_.documents.TextPages().TextBoxPageCount(tag);
      // Comes after the loading and the other changes to the box, so that they do not leave the
      // new document marked as changed.
      doc.MarkClean();
      imported_ = tag;
    }
  } catch (...) {
    zt::ReportCurrentException("frmImport: cmdImportOK_Click");
    TellOver(ports_.documents.Dialogs(), *this, "Error opening converted RTF file!",
             kBoxExclamation);
  }
  // Reached after success and after a caught exception alike. The text box has finished reading
  // the file by now.
  fileModule::SafeKill(rtf);
  Unload();
}

// --- Export -------------------------------------------------------------------

frmExport::frmExport(FormatsPorts& ports, transmuto::TextConversion& conversion)
    : Form("frmExport"),
      lblExportFormat(Add<Label>("lblExportFormat")),
      comboExportFormats(Add<ComboBox>("comboExportFormats", nullptr, ComboStyle::DropDownList)),
      cmdExportOK(Add<CommandButton>("cmdExportOK")),
      cmdExportCancel(Add<CommandButton>("cmdExportCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports),
      conversion_(conversion) {
  SetFollowsMainWindow(true);
  LookOfFormatDialog(*this, "Export File", lblExportFormat, "&Select Export Format:",
                     comboExportFormats, "Select Export Format", cmdExportOK, cmdExportCancel,
                     cmdHelp);
  cmdExportOK.Click = [this] { Ok(); };
  cmdExportCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/file_menu/db_export"); };
}

frmExport::~frmExport() { varModule::SetExportDialogLoaded(false); }

void frmExport::OnLoad() {
  varModule::SetExportDialogLoaded(true);
  SetTopmost(true);
  zt::Guard("frmExport.Load", [this] {
    formats_ = ListedFormats(conversion_.TextOutputFormats(false));
    // There is no extra first entry here, so list position and formats_ index are the same, unlike
    // in the import dialog.
    for (const TextFormat& f : formats_) comboExportFormats.AddItem(f.description);
    comboExportFormats.SetListIndex(0);
  });
}

void frmExport::Ok() {
  const int index = comboExportFormats.ListIndex();
  // The upper bound protects the indexing below, for instance when formats_ is empty because
  // loading the list failed.
  if (index < 0 || index >= static_cast<int>(formats_.size())) {
    TellOver(ports_.documents.Dialogs(), *this, "You must select an export file format.",
             kBoxInformation);
    comboExportFormats.SetFocus();
    return;
  }
  const TextFormat format = formats_[index];
  Hide();
  // The save dialog asks before an existing file is replaced.
  app::Documents& docs = ports_.documents;
  const std::string target = docs.Answers().FileDialog(GetFile::kSave, "", 0, "", "");
  // A tag below 1 means there is no document to export, and the dialog then closes without a
  // message, as it does for an empty file name.
  const int16_t tag = docs.ActiveDocTag();
  if (target.empty() || tag < 1) {
    Unload();
    return;
  }
  const std::string rtf = fileModule::GetUniqueFileNameInTemp(docs, "ZNDRTFExport", "rtf");
  int32_t r = 0;
  try {
    const fileModule::HourglassWhile busy(docs);
    // If the document cannot be saved as RTF, the conversion is skipped and r stays 0, which leads
    // to the failure message.
    if (fileModule::TextBoxSaveFile(docs, tag, rtf, ATX45Lib::kDataRtf))
      r = ConvertBesideTarget(ports_, conversion_, rtf, target, format.identifier,
                              ConversionFlags());
  } catch (...) {
    // A failed replacement of the target also arrives here as an exception. The details go to the
    // report, and the user then sees the general failure message.
    zt::ReportCurrentException("frmExport: cmdExportOK_Click");
    r = 0;
  }
  fileModule::SafeKill(rtf);
  if (r > 0) {
    TellOver(ports_.documents.Dialogs(), *this,
             "File saved as " + target + " (" + format.description + " format).", kBoxInformation);
  } else {
    TellOver(ports_.documents.Dialogs(), *this, "File conversion failed!", kBoxExclamation);
  }
  Unload();
}

// Copies the converter's collection, which counts from 1, into a vector that counts from 0. Null
// items are left out, so positions can shift: with three items and the second null, the third
// lands at index 1. The identifier is therefore stored with each entry and used for converting,
// not the position.
std::vector<TextFormat> ListedFormats(const transmuto::CFormatCollection& list) {
  std::vector<TextFormat> out;
  for (int32_t i = 1; i <= list.Count(); ++i) {
    if (transmuto::ConversionPtr c = list.Item(i))
      out.push_back({c->Description(), c->Extension(), c->Identifier()});
  }
  return out;
}

}  // namespace fileFormats
